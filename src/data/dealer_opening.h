#pragma once

#include "data/database.h"

#include <QString>

#include <optional>

namespace data {

// Why the dealer's database could not be opened, so that the window says which.
enum class DealerFailure {
    None,
    Unreachable,        // the server or a statement failed
    PasswordUnreadable, // the protected dealer password cannot be read
    SettingRefused,     // a setting its driver cannot be given (the refusal names it)
};

struct DealerOpening
{
    std::optional<Connection> dealer;
    DealerFailure failure = DealerFailure::Unreachable;
    QString refusal; // the sentence naming the setting, when one was refused
};

// Opens the dealer's database; a failure is logged under `where` and classified, never thrown.
DealerOpening openDealer(const char *where);

} // namespace data
