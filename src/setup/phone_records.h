#pragma once

#include "store/phones.h"

#include <QString>
#include <QStringList>

#include <optional>

// The phones the set-up windows store, each as one unit of work on its own connection: a failure
// stores none of its rows (throws data::Error).
namespace setup {

// The phone step: the Phone row, then, when the phone opens a pool, its Groups row (without an
// account), then the Feature row with every flag off. Returns the new phone's key.
QString storeWizardPhone(const store::phones::Details &phone, bool opensPool);

// The user window's "Add": a Groups row (with the account) when the phone's group number has no
// row yet anywhere, then the Phone row and its Feature row. Returns the new phone's key.
QString addUserPhone(const store::phones::Details &phone);

// The user window's "Update": the same Groups rule, then the phone's row rewritten. When the
// phone's row is gone nothing at all is stored and false is returned.
bool updateUserPhone(const QString &phoneId, const store::phones::Details &phone);

// The choices of the set-up windows' number-of-phones boxes: "1" to "1000", then ">1000".
QStringList phoneCountChoices();

// A number of phones as the set-up windows take it: a whole number of 1 or more, digits only.
std::optional<int> phoneCount(const QString &text);

// The user entry panel's checks, in order, on the texts as typed: the refusal of the first that
// fails, none when the entry may be stored.
struct TypedEntry
{
    QString alias, area, prefix, line, peak;
};
std::optional<QString> entryRefusal(const TypedEntry &typed);

} // namespace setup
