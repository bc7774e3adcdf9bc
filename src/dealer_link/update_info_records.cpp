/*
 * Turns the information window's edited company and account details into stored rows, and replaces
 * the local accessory catalogue with the dealer's. The WithDefaults helpers put store::NA in blank
 * fields, and dealerCopy and accountAsStored strip values before they are written. saveCompany
 * reaches the dealer first, commits the local company row, and only then updates the dealer's
 * copy. saveAccount writes only locally. refreshCatalogue reads the whole dealer catalogue before
 * changing anything locally. Each function catches and logs data::Error and reports failure
 * through its outcome.
 */
#include "dealer_link/update_info_records.h"

#include "data/database.h"
#include "data/dealer_opening.h"
#include "data/values.h"
#include "store/accessories.h"
#include "store/common.h"
#include "store/dealer_database.h"

#include <optional>

namespace dealer_link {

namespace {

// Only a truly empty value becomes NA; a value made only of blanks is not empty and is kept as it
// is.
void naIfEmpty(QString &value)
{
    if (value.isEmpty()) value = store::NA;
}

} // namespace

// Only these seven fields get the NA default; companyname and city are passed on unchanged, even
// when empty.
store::companies::Details companyWithDefaults(store::companies::Details co)
{
    for (QString *value : {&co.addressline1, &co.addressline2, &co.state, &co.zip, &co.phonenumber,
                           &co.contactname, &co.email})
        naIfEmpty(*value);
    return co;
}

// Every field goes through stripstring; any Details member not named here is value-initialized.
store::companies::Details dealerCopy(const store::companies::Details &co)
{
    using data::stripstring;
    return {.companyname = stripstring(co.companyname),
            .addressline1 = stripstring(co.addressline1),
            .addressline2 = stripstring(co.addressline2),
            .phonenumber = stripstring(co.phonenumber),
            .contactname = stripstring(co.contactname),
            .city = stripstring(co.city),
            .state = stripstring(co.state),
            .zip = stripstring(co.zip),
            .email = stripstring(co.email)};
}

store::accounts::Details accountWithDefaults(store::accounts::Details a)
{
    for (QString *value : {&a.service, &a.account, &a.password, &a.billcycle})
        naIfEmpty(*value);
    return a;
}

// The password is the only field not stripped, so it is stored exactly as given.
store::accounts::Details accountAsStored(const store::accounts::Details &a)
{
    using data::stripstring;
    return {.account = stripstring(a.account),
            .password = a.password,
            .service = stripstring(a.service),
            .billcycle = stripstring(a.billcycle)};
}

CompanySave saveCompany(const QString &companyId, const store::companies::Details &company)
{
    CompanySave result;
    // The dealer first: when it cannot be reached, nothing is stored anywhere.
    data::DealerOpening opened = data::openDealer("information update, dealer");
    if (!opened.dealer) {
        result.outcome = CompanySaveOutcome::DealerNotReached;
        result.dealer = opened.outcome;
        return result;
    }
    try {
        data::Connection local = data::Connection::local();
        data::Transaction t(local);
        // The existence check runs inside the transaction, so a company removed in the meantime
        // returns CompanyGone before any update or commit.
        if (!store::companies::exists(local, companyId)) {
            result.outcome = CompanySaveOutcome::CompanyGone;
            return result;
        }
        store::companies::update(local, companyId, company);
        t.commit();
    } catch (const data::Error &e) {
        data::logFailure(e, "information update, company");
        result.outcome = CompanySaveOutcome::LocalFailed;
        return result;
    }
    // A value the dealer would not take whole is not sent at all.
    int changed = 0;
    result.dealer = data::onDealer("information update, dealer's company", [&] {
        changed = store::dealer_database::updateCompany(*opened.dealer, companyId, dealerCopy(company));
    });
    // A successful call that changed no rows means the dealer holds no row for this company id.
    if (!result.dealer.ok())
        result.outcome = CompanySaveOutcome::DealerNotUpdated;
    else if (changed == 0)
        result.outcome = CompanySaveOutcome::DealerHasNoRecord;
    return result;
}

AccountSaveOutcome saveAccount(const QString &accountId, const store::accounts::Details &account)
{
    try {
        data::Connection c = data::Connection::local();
        data::Transaction t(c);
        // An account that is not listed returns AccountGone before any update, and the transaction
        // is left uncommitted.
        if (!store::accounts::listed(c, accountId)) return AccountSaveOutcome::AccountGone;
        store::accounts::update(c, accountId, accountAsStored(account));
        t.commit();
    } catch (const data::Error &e) {
        data::logFailure(e, "information update, account");
        return AccountSaveOutcome::LocalFailed;
    }
    return AccountSaveOutcome::Saved;
}

CatalogueRefresh refreshCatalogue(const QString &dealerId)
{
    CatalogueRefresh result;
    // An empty dealer id stops here, before either database is opened.
    if (dealerId.isEmpty()) {
        result.outcome = CatalogueOutcome::NoDealer;
        return result;
    }
    std::optional<data::Connection> local = data::openLocal("catalogue refresh, working database");
    if (!local) {
        result.outcome = CatalogueOutcome::LocalFailed;
        return result;
    }
    data::DealerOpening opened = data::openDealer("catalogue refresh, dealer");
    if (!opened.dealer) {
        result.outcome = CatalogueOutcome::DealerFailed;
        result.dealer = opened.outcome;
        return result;
    }
    // Every dealer row is read before the local catalogue is touched.
    QList<store::accessories::Row> rows;
    result.dealer = data::onDealer("catalogue refresh, dealer's catalogue",
                                   [&] { rows = store::dealer_database::catalogue(*opened.dealer, dealerId); });
    if (!result.dealer.ok()) {
        result.outcome = CatalogueOutcome::DealerFailed;
        return result;
    }
    try {
        data::Transaction t(*local);
        // The removal and the insert commit together, so the catalogue is swapped in a single
        // commit. A dealer catalogue with no rows empties the local one.
        store::accessories::removeAll(*local);
        store::accessories::addAll(*local, rows);
        t.commit();
    } catch (const data::Error &e) {
        data::logFailure(e, "catalogue refresh, local catalogue");
        result.outcome = CatalogueOutcome::LocalFailed;
        return result;
    }
    // The count is the number of rows read from the dealer, which can be 0.
    result.rows = int(rows.size());
    return result;
}

} // namespace dealer_link
