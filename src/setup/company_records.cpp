/*
 * Stores the set-up's company and account rows through data::Connection::local. storeCompanyStep
 * wraps its rows in one data::Transaction and commits only after the last add. addAccount runs a
 * single add without a transaction.
 */
#include "setup/company_records.h"

#include "data/database.h"
#include "store/accessories.h"
#include "store/dealer.h"

namespace setup {

NewCompanyKeys storeCompanyStep(const store::companies::Details &company,
                                const store::accounts::Details &account)
{
    data::Connection c = data::Connection::local();
    data::Transaction t(c);
    store::dealer::add(c, store::dealer::defaultRow());
    NewCompanyKeys keys;
    keys.companyId = store::companies::add(c, company);
    // The account needs the company's new key, so the company row must be added first.
    keys.accountId = store::accounts::add(c, keys.companyId, account);
    store::accessories::addStarterRows(c);
    // The commit is the last step, so a throw from any earlier add leaves the transaction
    // uncommitted.
    t.commit();
    return keys;
}

QString addAccount(const QString &companyId, const store::accounts::Details &account)
{
    data::Connection c = data::Connection::local();
    return store::accounts::add(c, companyId, account);
}

} // namespace setup
