#pragma once

#include "data/database.h"

#include <QString>

#include <optional>

namespace data {

// What became of a step on the dealer's database: the one outcome every dealer action reports,
// and the window tells with dealerFailureText().
struct DealerOutcome
{
    DealerFailure failure = DealerFailure::None;
    QString refusal; // SettingRefused: the sentence naming the setting
    int limit = 0;   // TooLong: the dealer column's width, in characters
    bool ok() const { return failure == DealerFailure::None; }
};

// The outcome of a failure met on the way to the dealer, logged under `where`.
DealerOutcome dealerOutcomeOf(const Error &e, const char *where);

// Runs dealer work: a data::Error it throws becomes its outcome (logged under `where`).
template <class Work>
DealerOutcome onDealer(const char *where, Work &&work)
{
    try {
        work();
    } catch (const Error &e) {
        return dealerOutcomeOf(e, where);
    }
    return {};
}

struct DealerOpening
{
    std::optional<Connection> dealer;
    DealerOutcome outcome;
};

// Opens the dealer's database; a failure is logged under `where` and classified, never thrown.
DealerOpening openDealer(const char *where);
// Its twin for the working database at the start of a dealer action: none when it cannot be
// opened (logged under `where`, never thrown).
std::optional<Connection> openLocal(const char *where);

// The sentence a window shows for a dealer step that did not succeed. `notDone` starts the
// sentence of a step known not to have been carried out ("Message Not Sent"); `item` names what
// may have reached the dealer when the outcome is unknown ("The Message"), empty for a read.
QString dealerFailureText(const DealerOutcome &outcome, const QString &notDone, const QString &item);
// What a window says of a protected password (the dealer's, or a carrier account's) it cannot read.
QString passwordUnreadableText();

} // namespace data
