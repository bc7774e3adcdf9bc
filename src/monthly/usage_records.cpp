/*
 * Supports the monthly update in three steps. It names a phone by alias and short number, checks a
 * typed month before a save, and stores the month as a Service cost row plus a usage row that
 * refers to it. checkMonth produces the charge in the stored form that MonthEntry::amount expects.
 * storeMonth writes both rows inside one transaction on the working database.
 */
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
    // The checks run peak, month, year, offpeak, m2m, then cost, so only the first failing box is
    // reported. The cost must also convert through AmountText, not merely be non-empty.
    if (t.peak.isEmpty()) return {.refusal = QStringLiteral("Please enter peak minutes..."), .amount = {}};
    if (t.month.isEmpty()) return {.refusal = QStringLiteral("Please enter a month..."), .amount = {}};
    if (t.year.isEmpty()) return {.refusal = QStringLiteral("Please enter a year..."), .amount = {}};
    if (t.offpeak.isEmpty())
        return {.refusal = QStringLiteral("Please enter offpeak minutes..."), .amount = {}};
    if (t.m2m.isEmpty()) return {.refusal = QStringLiteral("Please enter m2m minutes..."), .amount = {}};
    const std::optional<QString> amount = data::AmountText(t.cost);
    if (!amount) return {.refusal = QStringLiteral("Please enter monthly cost..."), .amount = {}};
    return {.refusal = QString(), .amount = *amount};
}

MonthKeys storeMonth(const MonthEntry &e, const MonthKeys &kept)
{
    data::Connection c = data::Connection::local();
    // Both puts share transaction t. An exception from either put leaves commit unreached.
    data::Transaction t(c);
    MonthKeys keys;
    // The cost row is written first because the usage row stores its key.
    keys.costid = store::costs::put(c, kept.costid,
                                    {.phoneid = e.phoneid,
                                     .companyid = e.companyid,
                                     .accountid = e.accountid,
                                     .month = e.month,
                                     .year = e.year,
                                     .amount = e.amount,
                                     .type = store::costs::types::Service,
                                     .description = e.description});
    // kept.usageid picks the usage row to rewrite, but its costid always comes from the cost row
    // just put, so the two stay linked even when the cost row was stored again.
    keys.usageid = store::usage::put(c, kept.usageid,
                                     {.phoneid = e.phoneid,
                                      .companyid = e.companyid,
                                      .month = e.month,
                                      .year = e.year,
                                      .costid = keys.costid,
                                      .peak = e.peak,
                                      .offpeak = e.offpeak,
                                      .m2m = e.m2m});
    t.commit();
    return keys;
}

} // namespace monthly
