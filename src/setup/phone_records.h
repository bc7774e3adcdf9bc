#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The Phone, Groups and Feature rows that the set-up windows store. Each store runs in one
// transaction: a failure stores none of its rows. Every function opens its own connection and
// throws data::DbError when the database fails.
namespace setup {

// A Phone row's text columns (defaults already applied, the number already joined).
struct PhoneDetails
{
    QString companyId, accountId, alias, phonenumber, esn, model, planname, email, dcid;
    QString pkmins, opkmins, m2mins, groupid, subphoneid;
};

// The phone step: the Phone row, then, when the phone opens a pool, its Groups row (without an
// account), then the Feature row with every flag off. Returns the new phone's key.
QString storeWizardPhone(const PhoneDetails &phone, bool opensPool);

// The user window's "Add": a Groups row (with the account) when the phone's group number has no
// row yet anywhere, then the Phone row and its Feature row. Returns the new phone's key.
QString addUserPhone(const PhoneDetails &phone);

// The user window's "Update": the same Groups rule, then the phone's row rewritten. When the
// phone's row is gone nothing at all is stored and false is returned.
bool updateUserPhone(const QString &phoneId, const PhoneDetails &phone);

// One phone's row by its key.
std::optional<PhoneDetails> readPhone(const QString &phoneId);

// The choices of the set-up windows' number-of-phones boxes: "1" to "1000", then ">1000".
QStringList phoneCountChoices();

// A number of phones as the set-up windows take it: a whole number of 1 or more, digits only.
std::optional<int> phoneCount(const QString &text);

} // namespace setup
