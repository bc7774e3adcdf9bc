#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace data {
class Connection;
}

// Table Company: one row per customer company.
namespace store::companies {

// The nine text columns of a row, as given (defaults already applied).
struct Details
{
    QString companyname, addressline1, addressline2, phonenumber, contactname, city, state, zip, email;
};

// A company as the selectors list it.
struct Listed
{
    QString id;
    QString name;
};

enum class Order { ByName, AsStored };

// Stores a company and returns its key.
QString add(data::Connection &c, const Details &company);
// Every company, by name or in the order they were added.
QList<Listed> list(data::Connection &c, Order order);
// Whether a company with this key (compared as a number) exists.
bool exists(data::Connection &c, const QString &companyId);
// The nine text columns of the company with this key (compared as a number), as stored (NULL as
// ""); none when there is no such row.
std::optional<Details> byId(data::Connection &c, const QString &companyId);
// Rewrites the nine text columns of the company with this key (compared as a number); no row
// changes when there is none.
void update(data::Connection &c, const QString &companyId, const Details &company);
int count(data::Connection &c);
// The name of the company with this key (compared as a number); none when it is gone.
std::optional<QString> nameOf(data::Connection &c, const QString &companyId);
// Deletes the company whose key equals companyId (as a number); no other table is touched.
void remove(data::Connection &c, const QString &companyId);

} // namespace store::companies
