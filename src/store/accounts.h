#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace data {
class Connection;
}

// Table Account: the carrier accounts of the companies. The password is kept protected at rest
// (data/secret_box): it is protected here on the way in and given back as typed on the way out.
namespace store::accounts {

// What the provider boxes show until a provider is chosen or typed.
inline const QString SelectYourProvider = QStringLiteral("Select Your Provider");

// A new account's values; the password as typed.
struct Details
{
    QString account, password, service, billcycle;
};

// A whole row, the password as typed.
struct Row
{
    QString accountId, companyId, account, password, service, billcycle;
};

// An account as the main window lists it (no password).
struct Listed
{
    QString id;
    QString account;
    QString billcycle;
    QString service;
};

// Stores an account of a company and returns its key.
QString add(data::Connection &c, const QString &companyId, const Details &account);
// The accounts of a company (companyid compared as text), in the order they were added.
QList<Listed> forCompany(data::Connection &c, const QString &companyId);
// One account by its key (compared as a number), without its password.
std::optional<Listed> listed(data::Connection &c, const QString &accountId);
// One account by its key, the password given back as typed (data::SecretError when it cannot be).
std::optional<Row> byId(data::Connection &c, const QString &accountId);
// Rewrites account, password (protected on the way in), service and billcycle of the account
// with this key (compared as a number); no row changes when there is none.
void update(data::Connection &c, const QString &accountId, const Details &account);
// Whether any account's password is stored protected (its key is then needed to read it).
bool anyProtectedPassword(data::Connection &c);

// Deletes the account whose key equals accountId (as a number).
void remove(data::Connection &c, const QString &accountId);
// Deletes every account whose companyid is companyId (as text).
void removeForCompany(data::Connection &c, const QString &companyId);

} // namespace store::accounts
