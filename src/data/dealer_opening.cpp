#include "data/dealer_opening.h"

namespace data {

DealerOpening openDealer(const char *where)
{
    DealerOpening d;
    try {
        d.dealer.emplace(Connection::dealer());
        d.failure = DealerFailure::None;
    } catch (const SettingError &e) {
        logFailure(e, where);
        d.failure = DealerFailure::SettingRefused;
        d.refusal = QString::fromUtf8(e.what());
    } catch (const SecretError &e) {
        logFailure(e, where);
        d.failure = DealerFailure::PasswordUnreadable;
    } catch (const Error &e) {
        logFailure(e, where);
        d.failure = DealerFailure::Unreachable;
    }
    return d;
}

} // namespace data
