#pragma once

#include "data/database.h"
#include "data/dealer_opening.h"
#include "store/accounts.h"
#include "store/companies.h"

#include <QString>

// The information update: the company's contact details (kept locally and sent to the dealer's
// copy), the carrier account's details (kept locally), and the refresh of the local accessory
// catalogue from the dealer's.
namespace dealer_link {

// The company details as the save writes them back into the boxes: "NA" in every empty one but
// the city, which may stay empty. The name is checked before (it must not be empty).
store::companies::Details companyWithDefaults(store::companies::Details company);
// What the dealer's copy receives: every value without its apostrophes.
store::companies::Details dealerCopy(const store::companies::Details &company);

// The account details as the save writes them back into the boxes: "NA" in every empty one.
store::accounts::Details accountWithDefaults(store::accounts::Details account);
// What the account save stores: the number, provider and billing day without their
// apostrophes; the password exactly as typed (a stripped one would not be the account's).
store::accounts::Details accountAsStored(const store::accounts::Details &account);

// The saves and the refresh return every failure as their outcome and throw nothing, as every
// action that talks to the dealer.

enum class CompanySaveOutcome {
    Saved,             // stored locally and at the dealer
    DealerNotReached,  // the dealer could not be opened: nothing saved (see `dealer`)
    LocalFailed,       // the working database could not store it: nothing saved
    CompanyGone,       // the company's row no longer exists: nothing saved
    DealerNotUpdated,  // stored locally; the dealer's update failed (see `dealer`)
    DealerHasNoRecord, // stored locally; the dealer holds no copy of this company
};
struct CompanySave
{
    CompanySaveOutcome outcome = CompanySaveOutcome::Saved;
    data::DealerOutcome dealer;
};
// Opens the dealer's database, then the working one; stores the company's row with the values as
// given, then updates the dealer's copy with them stripped and "recieved" set to "No". Values
// already carry their defaults (companyWithDefaults).
CompanySave saveCompany(const QString &companyId, const store::companies::Details &company);

enum class AccountSaveOutcome { Saved, AccountGone, LocalFailed };
// Stores the account's row (accountAsStored of the values given) in one transaction; LocalFailed
// when the working database or the password's protection fails.
AccountSaveOutcome saveAccount(const QString &accountId, const store::accounts::Details &account);

enum class CatalogueOutcome {
    Updated,      // the local catalogue now holds the dealer's rows for the dealer id
    NoDealer,     // there is no dealer id: nothing read, nothing changed
    DealerFailed, // the dealer could not be opened or read: nothing changed (see `dealer`)
    LocalFailed,  // the working database failed: the old catalogue was kept
};
struct CatalogueRefresh
{
    CatalogueOutcome outcome = CatalogueOutcome::Updated;
    data::DealerOutcome dealer;
    int rows = 0; // the rows copied
};
// Reads every dealer catalogue row of the dealer id first, then replaces the local catalogue with
// them in one transaction: the old catalogue stays whole unless the new one is stored whole.
CatalogueRefresh refreshCatalogue(const QString &dealerId);

} // namespace dealer_link
