/*
 * Reads and writes the Usage table. Full rows go through a data::ColumnReader driven by rowOf, and
 * rowColumns derives the select list from that same function. put hands its fields to
 * data::PutRow, keyed on usageid. The forEach functions pass each row to a callback as it is read
 * instead of collecting the rows. An optional phones::Selection adds its condition and its bind
 * value to the query. forEachInMonths groups the wanted months by year into a single OR of
 * per-year conditions.
 */
#include "store/usage.h"

#include "data/column_reader.h"
#include "data/database.h"
#include "store/phones.h"

namespace store::usage {

namespace {

// A Usage row as every read of whole rows takes it, by position: a scope's months can be tens of
// thousands of rows.
Row rowOf(data::ColumnReader &r)
{
    // This one function serves both to list the columns (through rowColumns) and to read each row,
    // so a field added here is added to every full-row select.
    return {.phoneid = r("phoneid"),
            .companyid = r("companyid"),
            .month = r("month"),
            .year = r("year"),
            .costid = r("costid"),
            .peak = r("peak"),
            .offpeak = r("offpeak"),
            .m2m = r("m2m")};
}

const QString &rowColumns()
{
    // A function-local static, built on the first call and reused by every later query.
    static const QString columns = data::ColumnReader::columnsOf(rowOf);
    return columns;
}

} // namespace

QString put(data::Connection &c, const QString &kept, const Row &r)
{
    const data::Fields fields = {
        {"phoneid", r.phoneid}, {"companyid", r.companyid}, {"month", r.month},     {"year", r.year},
        {"costid", r.costid},   {"peak", r.peak},           {"offpeak", r.offpeak}, {"m2m", r.m2m}};
    return data::PutRow(c, QStringLiteral("Usage"), fields, QStringLiteral("usageid"), kept);
}

bool monthStored(data::Connection &c, const QString &companyId, const QString &month, const QString &year)
{
    // Counts rows instead of fetching them, and any count above zero means the month is stored.
    return c.scalar(
                QStringLiteral("SELECT COUNT(*) FROM Usage WHERE companyid = ? AND month = ? AND year = ?"),
                {companyId, month, year})
               .toLongLong() > 0;
}

QList<Row> forPhoneByYear(data::Connection &c, const QString &phoneId)
{
    // Within one year, usageid keeps the rows in the order they were stored.
    QSqlQuery q = c.exec(QStringLiteral("SELECT %1 FROM Usage WHERE phoneid = ? ORDER BY year DESC, usageid")
                             .arg(rowColumns()),
                         {phoneId});
    QList<Row> out;
    // The reader is built once for the query, before the loop, and then reads each row with rowOf.
    data::ColumnReader r(q);
    while (q.next())
        out << r.row(rowOf);
    return out;
}

void forEachPeak(data::Connection &c, const phones::Selection &phones,
                 const std::function<void(const QString &phoneid, const QString &peak)> &take)
{
    // There is no ORDER BY, so rows arrive in whatever order the database returns them.
    QSqlQuery q =
        c.exec(QStringLiteral("SELECT phoneid, peak FROM Usage WHERE ") + phones.refersTo(), {phones.bind()});
    while (q.next())
        take(q.value(0).toString(), q.value(1).toString());
}

void forEachInPeriod(data::Connection &c, const std::optional<phones::Selection> &phones, MinuteType column,
                     const QString &year, const std::optional<QString> &month,
                     const std::function<void(const QString &, const QString &, const QString &)> &take)
{
    // Any value other than Peak or OffPeak selects m2m. The name is put into the statement text,
    // but only ever as one of these three literals.
    const char *name = column == MinuteType::Peak      ? "peak"
                       : column == MinuteType::OffPeak ? "offpeak"
                                                       : "m2m";
    QString sql =
        QStringLiteral("SELECT phoneid, month, %1 FROM Usage WHERE year = ?").arg(QLatin1String(name));
    // Bind values are appended in the same order as the conditions below: year, then month, then
    // the selection's value.
    QVariantList binds = {year};
    if (month) {
        sql += QStringLiteral(" AND month = ?");
        binds << *month;
    }
    if (phones) {
        sql += QStringLiteral(" AND ") + phones->refersTo();
        binds << phones->bind();
    }
    // The ordering is appended only after every optional condition has been added.
    QSqlQuery q = c.exec(sql + QStringLiteral(" ORDER BY usageid"), binds);
    while (q.next())
        take(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
}

QStringList storedYears(data::Connection &c)
{
    QSqlQuery q = c.exec(QStringLiteral("SELECT DISTINCT year FROM Usage ORDER BY year"));
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

void forEachInMonths(data::Connection &c, const std::optional<phones::Selection> &phones,
                     const QList<MonthOfYear> &months, const std::function<void(const Row &row)> &take)
{
    // With no months the function returns without querying, because an empty IN list or an empty
    // OR group is not valid SQL.
    if (months.isEmpty()) return;
    // One condition per year: (year = ? AND month IN (?, ...)), in the order the years come.
    QStringList years;
    QList<QStringList> monthsOfYear;
    for (const MonthOfYear &m : months) {
        // Example: months 11 and 12 of one year and month 1 of the next give two groups, (year = ?
        // AND month IN (?, ?)) OR (year = ? AND month IN (?)).
        qsizetype at = years.indexOf(m.year);
        if (at < 0) {
            at = years.size();
            years << m.year;
            monthsOfYear << QStringList();
        }
        monthsOfYear[at] << m.month;
    }
    QStringList period;
    QVariantList binds;
    // The selection's bind value comes first because its condition comes before the period in the
    // WHERE built below.
    if (phones) binds << phones->bind();
    for (qsizetype i = 0; i < years.size(); ++i) {
        // One placeholder per month of this year, matching the month values bound just after the
        // year.
        QStringList marks(monthsOfYear[i].size(), QStringLiteral("?"));
        period << QStringLiteral("(year = ? AND month IN (%1))").arg(marks.join(QStringLiteral(", ")));
        binds << years[i];
        for (const QString &month : monthsOfYear[i])
            binds << month;
    }
    // The period is wrapped in parentheses so that its ORs do not combine with the selection's
    // AND.
    const QString where = (phones ? phones->refersTo() + QStringLiteral(" AND ") : QString()) +
                          QLatin1Char('(') + period.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    QSqlQuery q = c.exec(QStringLiteral("SELECT %1 FROM Usage WHERE ").arg(rowColumns()) + where +
                             QStringLiteral(" ORDER BY phoneid, usageid"),
                         binds);
    data::ColumnReader r(q);
    while (q.next())
        take(r.row(rowOf));
}

void removeFor(data::Connection &c, const phones::Selection &phones)
{
    c.exec(QStringLiteral("DELETE FROM Usage WHERE ") + phones.refersTo(), {phones.bind()});
}

} // namespace store::usage
