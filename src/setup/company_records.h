#pragma once

#include "data/database.h"

#include <QList>
#include <QString>

#include <optional>

// The company, account and dealer rows that the set-up windows store. Every function opens its
// own connection and throws data::DbError when the database fails.
namespace setup {

// The nine text columns of a Company row, as the window gives them (defaults already applied).
struct CompanyDetails
{
    QString companyname, addressline1, addressline2, phonenumber, contactname, city, state, zip, email;
};

// An Account row's values; the password as typed (it is protected here, before it is stored).
struct AccountDetails
{
    QString account, password, service, billcycle;
};

struct NewCompanyKeys
{
    QString companyId;
    QString accountId;
};

// The company step's rows, all or none: the default dealer row from the settings, the company,
// its first account and the two starter accessory rows.
NewCompanyKeys storeCompanyStep(const CompanyDetails &company, const AccountDetails &account);

// A further account of an existing company; returns the new account's key.
QString addAccount(const QString &companyId, const AccountDetails &account);

struct CompanyChoice
{
    QString id;
    QString name;
};
// Every company in the table's order.
QList<CompanyChoice> listCompanies();
bool companyExists(const QString &companyId);

struct AccountRow
{
    QString accountId, companyId, account, password, service, billcycle;
};
// One account by its key, the password given back as typed (SecretError when it cannot be).
std::optional<AccountRow> readAccount(const QString &accountId);

// Whether any account's password is stored protected (its key is then needed to read it).
bool anyProtectedPassword(data::Connection &c);

} // namespace setup
