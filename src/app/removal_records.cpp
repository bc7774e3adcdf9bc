/*
 * Deletes a user, an account or a company together with the rows that hang off it. Each removal
 * runs in a Transaction on a connection opened with the Removal page cache. commit comes last, so
 * a throw from any statement leaves the transaction uncommitted.
 */
#include "app/removal_records.h"

#include "data/database.h"
#include "store/accounts.h"
#include "store/companies.h"
#include "store/costs.h"
#include "store/features.h"
#include "store/phones.h"
#include "store/problems.h"
#include "store/usage.h"

namespace app {

namespace {

data::Connection removalConnection()
{
    return data::Connection::local(data::Connection::PageCache::Removal);
}

// Every row that refers to the selected phones, table by table.
void removeRowsOf(data::Connection &c, const store::phones::Selection &phones)
{
    store::features::removeFor(c, phones);
    store::costs::removeFor(c, phones);
    store::problems::removeFor(c, phones);
    store::usage::removeFor(c, phones);
}

} // namespace

void removeUser(const QString &phoneId)
{
    data::Connection c = removalConnection();
    data::Transaction t(c);
    // The phone row can go first here, since the dependent rows are selected by the phone key
    // itself.
    store::phones::remove(c, phoneId);
    removeRowsOf(c, store::phones::Selection::ofPhone(phoneId));
    t.commit();
}

void removeCompany(const QString &coId)
{
    data::Connection c = removalConnection();
    data::Transaction t(c);
    store::companies::remove(c, coId);
    // Accounts are removed by their companyid rather than through the phones, so an account with
    // no phone goes too.
    store::accounts::removeForCompany(c, coId);
    const auto phones = store::phones::Selection::ofCompany(coId);
    removeRowsOf(c, phones); // before the phones that select them
    store::phones::remove(c, phones);
    t.commit();
}

void removeAccount(const QString &accId)
{
    data::Connection c = removalConnection();
    data::Transaction t(c);
    store::accounts::remove(c, accId);
    const auto phones = store::phones::Selection::ofAccount(accId);
    removeRowsOf(c, phones);
    // Last, because the account selection picks the dependent rows through these phone rows.
    store::phones::remove(c, phones);
    t.commit();
}

} // namespace app
