/*
 * Joins and splits phone numbers kept as three parts separated by "-". A split gives back the
 * typed parts only when none of them holds a "-" itself.
 */
#include "data/phone_numbers.h"

#include <QStringList>

namespace data {

QString JoinPhoneNumber(const QString &area, const QString &prefix, const QString &line)
{
    return area + QLatin1Char('-') + prefix + QLatin1Char('-') + line;
}

PhoneNumberParts SplitPhoneNumber(const QString &stored)
{
    if (stored == QLatin1String("NA")) return {};
    const QStringList parts = stored.split(QLatin1Char('-'));
    PhoneNumberParts out;
    out.area = parts.value(0);
    out.prefix = parts.value(1);
    out.line = parts.value(2);
    return out;
}

} // namespace data
