#include "monthly/usage_records.h"

#include "data/database.h"
#include "data/money.h"
#include "data/phone_numbers.h"
#include "store/costs.h"
#include "store/usage.h"

namespace monthly {

QString monthRowText(const QString &alias, const QString &phonenumber)
{
    const data::PhoneNumberParts parts = data::SplitPhoneNumber(phonenumber);
    if (parts.prefix.isEmpty() || parts.line.isEmpty()) return alias + QStringLiteral(" (NA)");
    return alias + QStringLiteral(" (") + parts.prefix + QLatin1Char('-') + parts.line + QLatin1Char(')');
}

MonthCheck checkMonth(const TypedMonth &t)
{
    if (t.peak.isEmpty()) return {QStringLiteral("Please enter peak minutes..."), {}};
    if (t.month.isEmpty()) return {QStringLiteral("Please enter a month..."), {}};
    if (t.year.isEmpty()) return {QStringLiteral("Please enter a year..."), {}};
    if (t.offpeak.isEmpty()) return {QStringLiteral("Please enter offpeak minutes..."), {}};
    if (t.m2m.isEmpty()) return {QStringLiteral("Please enter m2m minutes..."), {}};
    const std::optional<QString> amount = data::AmountText(t.cost);
    if (!amount) return {QStringLiteral("Please enter monthly cost..."), {}};
    return {QString(), *amount};
}

MonthKeys storeMonth(const MonthEntry &e, const MonthKeys &kept)
{
    data::Connection c = data::Connection::local();
    data::Transaction t(c);
    MonthKeys keys;
    keys.costid = store::costs::put(c, kept.costid,
                                    {e.phoneid, e.companyid, e.accountid, e.month, e.year, e.amount,
                                     store::costs::types::Service, e.description});
    keys.usageid = store::usage::put(
        c, kept.usageid, {e.phoneid, e.companyid, e.month, e.year, keys.costid, e.peak, e.offpeak, e.m2m});
    t.commit();
    return keys;
}

} // namespace monthly
