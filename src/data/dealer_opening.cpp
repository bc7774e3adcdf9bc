/*
 * Turns failures met on the way to the dealer's database into outcomes a window can show, and
 * opens either database without throwing. dealerOutcomeOf logs a data::Error and sorts it by its
 * type into a DealerFailure. onDealer sends thrown errors through it, so openDealer hands back an
 * outcome that says why its connection is absent. dealerFailureText then turns an outcome into the
 * sentence shown.
 */
#include "data/dealer_opening.h"

#include <QLocale>

namespace data {

DealerOutcome dealerOutcomeOf(const Error &e, const char *where)
{
    logFailure(e, where);
    DealerOutcome o;
    // Any data::Error that is none of these three kinds counts as the dealer not reached.
    if (const auto *setting = dynamic_cast<const SettingError *>(&e)) {
        o.failure = DealerFailure::SettingRefused;
        o.refusal = QString::fromUtf8(setting->what());
    } else if (dynamic_cast<const SecretError *>(&e)) {
        o.failure = DealerFailure::PasswordUnreadable;
    } else if (const auto *dealer = dynamic_cast<const DealerError *>(&e)) {
        o.failure = dealer->failure();
        o.limit = dealer->limit();
    } else {
        o.failure = DealerFailure::NotReached;
    }
    return o;
}

DealerOpening openDealer(const char *where)
{
    DealerOpening d;
    // The connection is set only once Connection::dealer() returns. On a throw d.dealer stays
    // empty and d.outcome holds the classified failure.
    d.outcome = onDealer(where, [&] { d.dealer.emplace(Connection::dealer()); });
    return d;
}

std::optional<Connection> openLocal(const char *where)
{
    try {
        return Connection::local();
    } catch (const Error &e) {
        // Only data::Error is caught and logged here; other exceptions still reach the caller.
        logFailure(e, where);
    }
    return std::nullopt;
}

QString dealerFailureText(const DealerOutcome &o, const QString &notDone, const QString &item)
{
    switch (o.failure) {
    case DealerFailure::None:
        break;
    case DealerFailure::NotReached:
        return notDone + QLatin1String(", The Dealer Cannot Be Reached...");
    case DealerFailure::SignInRefused:
        return notDone + QLatin1String(", The Dealer Refused The Sign-In, Please Check The Dealer Settings...");
    case DealerFailure::StatementRefused:
        return notDone + QLatin1String(", The Dealer Refused It, Its Reason Is In The Log...");
    case DealerFailure::OutcomeUnknown:
        // With no item, as for a read, the sentence starts with notDone like the other failures.
        if (item.isEmpty()) return notDone + QLatin1String(", The Dealer Stopped Answering...");
        return QLatin1String("The Dealer Stopped Answering, ") + item +
               QLatin1String(" May Still Have Reached It...");
    case DealerFailure::PasswordUnreadable:
        return passwordUnreadableText();
    case DealerFailure::SettingRefused:
        return o.refusal;
    case DealerFailure::NotWhole:
        return notDone + QLatin1String(", It Holds A Character The Dealer Cannot Receive...");
    case DealerFailure::TooLong:
        // The limit reads alike under every regional setting, as the program's other texts.
        return notDone + QLatin1String(", A Text Is Longer Than The Dealer's Limit Of ") +
               QLocale(QLocale::English, QLocale::UnitedStates).toString(o.limit) +
               QLatin1String(" Characters...");
    }
    // Reached for DealerFailure::None, which yields an empty text.
    return {};
}

QString passwordUnreadableText()
{
    return QStringLiteral("The Stored Password Cannot Be Read, Please Enter It Again...");
}

} // namespace data
