/*
 * Writes a data-layer failure to the log, prefixed with where it happened.
 */
#include "data/errors.h"

Q_LOGGING_CATEGORY(lcData, "airsteward.data")

namespace data {

void logFailure(const Error &e, const char *where)
{
    qCWarning(lcData, "%s: %s", where, e.what());
}

} // namespace data
