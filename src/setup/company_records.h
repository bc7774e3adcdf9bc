#pragma once

#include "store/accounts.h"
#include "store/companies.h"

#include <QString>

// The company and account rows the set-up windows store, each user action as one unit of work on
// its own connection.
namespace setup {

struct NewCompanyKeys
{
    QString companyId;
    QString accountId;
};

// The company step's rows, all or none (throws data::Error with nothing stored): the default
// dealer row, the company, its first account (the password protected) and the two starter
// accessory rows.
NewCompanyKeys storeCompanyStep(const store::companies::Details &company,
                                const store::accounts::Details &account);

// A further account of an existing company; returns the new account's key.
QString addAccount(const QString &companyId, const store::accounts::Details &account);

} // namespace setup
