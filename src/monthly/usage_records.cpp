#include "monthly/usage_records.h"

#include "data/database.h"
#include "data/phone_numbers.h"

#include <QStringList>

namespace monthly {

QList<CompanyPhone> companyPhones(const QString &companyId)
{
    QList<CompanyPhone> phones;
    if (companyId.isEmpty()) return phones;
    data::Connection c = data::Connection::local();
    QSqlQuery q = c.exec(QStringLiteral("SELECT phoneid, alias, phonenumber FROM Phone WHERE companyid = ? "
                                        "ORDER BY phoneid"),
                         {companyId});
    while (q.next())
        phones << CompanyPhone{data::text(q, "phoneid"), data::text(q, "alias"),
                               data::text(q, "phonenumber")};
    return phones;
}

QString monthRowText(const QString &alias, const QString &phonenumber)
{
    const data::PhoneNumberParts parts = data::SplitPhoneNumber(phonenumber);
    if (parts.prefix.isEmpty() || parts.line.isEmpty()) return alias + QStringLiteral(" (NA)");
    return alias + QStringLiteral(" (") + parts.prefix + QLatin1Char('-') + parts.line + QLatin1Char(')');
}

bool monthAlreadyUpdated(const QString &companyId, const QString &month, const QString &year)
{
    data::Connection c = data::Connection::local();
    return c.scalar(
                QStringLiteral("SELECT COUNT(*) FROM Usage WHERE companyid = ? AND month = ? AND year = ?"),
                {companyId, month, year})
               .toLongLong() > 0;
}

namespace {

bool rowExists(data::Connection &c, const QString &table, const QString &keyColumn, const QString &keyText)
{
    if (keyText.isEmpty()) return false;
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, keyColumn),
                    {data::key(keyText)})
               .toLongLong() > 0;
}

// Rewrites the row with the given key, or stores a new one; returns the key holding the row.
QString putRow(data::Connection &c, const QString &table, const QString &keyColumn, const QString &kept,
               const data::Fields &fields)
{
    if (!rowExists(c, table, keyColumn, kept)) return data::AddRowAndReadId(c, table, fields, keyColumn);
    QStringList sets;
    QVariantList binds;
    for (const auto &[column, value] : fields) {
        sets << column + QStringLiteral(" = ?");
        binds << QVariant(value);
    }
    binds << data::key(kept);
    c.exec(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(table, sets.join(QLatin1String(", ")), keyColumn),
        binds);
    return kept;
}

} // namespace

MonthKeys storeMonth(const MonthEntry &e, const MonthKeys &kept)
{
    data::Connection c = data::Connection::local();
    data::Transaction t(c);
    MonthKeys keys;
    keys.costid = putRow(c, QStringLiteral("Cost"), QStringLiteral("costid"), kept.costid,
                         {{"phoneid", e.phoneid},
                          {"companyid", e.companyid},
                          {"accountid", e.accountid},
                          {"month", e.month},
                          {"year", e.year},
                          {"amount", e.amount},
                          {"type", QStringLiteral("Service")},
                          {"description", e.description}});
    keys.usageid = putRow(c, QStringLiteral("Usage"), QStringLiteral("usageid"), kept.usageid,
                          {{"phoneid", e.phoneid},
                           {"companyid", e.companyid},
                           {"month", e.month},
                           {"year", e.year},
                           {"costid", keys.costid},
                           {"peak", e.peak},
                           {"offpeak", e.offpeak},
                           {"m2m", e.m2m}});
    t.commit();
    return keys;
}

} // namespace monthly
