/*
 * Reads and writes the Cost table: single charges by key, a phone's ledger, and the charge lists
 * the expense reports read for a scope and a period. The row readers ledgerLineOf and chargeOf are
 * also handed to data::ColumnReader::columnsOf to name the selected columns, so a statement's
 * column list and the fields it fills come from one place. Report queries are built in pieces, and
 * each piece appends its bind values in the same order as its placeholders, so the order of the
 * calls that build the SQL matters.
 */
#include "store/costs.h"

#include "data/column_reader.h"
#include "data/database.h"
#include "data/values.h"
#include "store/phones.h"

namespace store::costs {

namespace {

// add, put and allStored all use this list, so what is written and what is read back name the same
// eight columns in the same order.
data::Fields fieldsOf(const Row &r)
{
    return {{"phoneid", r.phoneid},     {"companyid", r.companyid},
            {"accountid", r.accountid}, {"month", r.month},
            {"year", r.year},           {"amount", r.amount},
            {"type", r.type},           {"description", r.description}};
}

} // namespace

QString add(data::Connection &c, const Row &row)
{
    return data::AddRowAndReadId(c, QStringLiteral("Cost"), fieldsOf(row), QStringLiteral("costid"));
}

bool allStored(data::Connection &c, const QStringList &keys, const QList<Row> &rows)
{
    QStringList columns;
    QList<QStringList> values;
    for (const Row &r : rows) {
        QStringList texts;
        // Every row yields the same columns, so the list is rebuilt for each row and the last one
        // is kept; values gets one text list per row, in the same order as keys.
        columns.clear();
        for (const auto &[column, value] : fieldsOf(r)) {
            columns << column;
            texts << value;
        }
        values << texts;
    }
    return data::AllStoredAsGiven(c, QStringLiteral("Cost"), QStringLiteral("costid"), columns, keys, values);
}

QString put(data::Connection &c, const QString &kept, const Row &row)
{
    return data::PutRow(c, QStringLiteral("Cost"), fieldsOf(row), QStringLiteral("costid"), kept);
}

std::optional<Row> byId(data::Connection &c, const QString &costId)
{
    QSqlQuery q = c.exec(QStringLiteral("SELECT phoneid, companyid, accountid, month, year, amount, type, "
                                        "description FROM Cost WHERE costid = ?"),
                         {data::key(costId)});
    if (!q.next()) return std::nullopt;
    return Row{.phoneid = data::text(q, "phoneid"),
               .companyid = data::text(q, "companyid"),
               .accountid = data::text(q, "accountid"),
               .month = data::text(q, "month"),
               .year = data::text(q, "year"),
               .amount = data::text(q, "amount"),
               .type = data::text(q, "type"),
               .description = data::text(q, "description")};
}

std::optional<QString> amountOf(data::Connection &c, const QString &costId)
{
    QSqlQuery q = c.exec(QStringLiteral("SELECT amount FROM Cost WHERE costid = ?"), {data::key(costId)});
    if (!q.next()) return std::nullopt;
    return data::text(q, "amount");
}

namespace {

LedgerLine ledgerLineOf(data::ColumnReader &r)
{
    return {.costid = r("costid"),
            .month = r("month"),
            .year = r("year"),
            .type = r("type"),
            .amount = r("amount")};
}

} // namespace

QList<LedgerLine> forPhone(data::Connection &c, const QString &phoneId)
{
    // Built once, on the first call, from ledgerLineOf, so the SELECT names exactly the columns
    // the reader asks for.
    static const QString columns = data::ColumnReader::columnsOf(ledgerLineOf);
    QSqlQuery q =
        c.exec(QStringLiteral("SELECT %1 FROM Cost WHERE phoneid = ? ORDER BY year DESC, month DESC, costid")
                   .arg(columns),
               {phoneId});
    QList<LedgerLine> lines;
    data::ColumnReader r(q);
    while (q.next())
        lines << r.row(ledgerLineOf);
    return lines;
}

QString ledgerLineText(const LedgerLine &l)
{
    const QString gap = QStringLiteral("    ");
    // Fields are joined as stored, so an empty month or year still leaves the slash and both
    // four-blank gaps.
    return l.month + QLatin1Char('/') + l.year + gap + l.type + gap + l.amount;
}

double yearTotal(const QList<LedgerLine> &lines, int year)
{
    double total = 0;
    for (const LedgerLine &l : lines)
        if (data::LeadingNumber(l.year) == year) total += data::LeadingNumber(l.amount);
    return total;
}

void remove(data::Connection &c, const QString &costId)
{
    c.exec(QStringLiteral("DELETE FROM Cost WHERE costid = ?"), {data::key(costId)});
}

void removeFor(data::Connection &c, const phones::Selection &phones)
{
    // The selection supplies both the condition and its single bound value, so the two stay
    // paired.
    c.exec(QStringLiteral("DELETE FROM Cost WHERE ") + phones.refersTo(), {phones.bind()});
}

namespace {

// A charge as its readers take it, by position: a report reads tens of thousands of them.
Charge chargeOf(data::ColumnReader &r)
{
    return {.phoneid = r("phoneid"),
            .month = r("month"),
            .year = r("year"),
            .amount = r("amount"),
            .type = r("type")};
}

QList<Charge> charges(QSqlQuery &q)
{
    QList<Charge> out;
    data::ColumnReader r(q);
    while (q.next())
        out << r.row(chargeOf);
    return out;
}

const QString &chargeColumns()
{
    // The same once-only list, shared by every statement whose rows go through charges().
    static const QString columns = data::ColumnReader::columnsOf(chargeOf);
    return columns;
}

// The charges booked to the scope: the row's own companyid, accountid or phoneid.
QString ownerCondition(ScopeKind kind, QVariantList &binds, const QString &id)
{
    // All adds no condition and no bind; any other kind appends the id to binds, matching the one
    // placeholder its condition adds.
    if (kind == ScopeKind::All) return QString();
    binds << id;
    switch (kind) {
    case ScopeKind::Company:
        return QStringLiteral(" AND companyid = ?");
    case ScopeKind::Account:
        return QStringLiteral(" AND accountid = ?");
    default:
        return QStringLiteral(" AND phoneid = ?");
    }
}

QString ofFiveTypes(QVariantList &binds)
{
    // The five type words are bound in the same order as the five placeholders; a row of any other
    // type is left out.
    binds << types::Accessory << types::Phone << types::Repair << types::Service << types::Other;
    return QStringLiteral(" AND type IN (?, ?, ?, ?, ?)");
}

} // namespace

QList<Charge> ofPhone(data::Connection &c, const QString &phoneId)
{
    QSqlQuery q =
        c.exec(QStringLiteral("SELECT %1 FROM Cost WHERE phoneid = ?").arg(chargeColumns()), {phoneId});
    return charges(q);
}

std::optional<QString> plainYearText(double year)
{
    // Rejects figures below 1000, above 9999 or with a fraction: 999.0 and 1000.5 give none,
    // 1000.0 gives "1000".
    if (year < 1000 || year > 9999 || year != double(qint64(year))) return std::nullopt;
    return QString::number(qint64(year));
}

QList<Charge> ofScopeMaybeInYear(data::Connection &c, ScopeKind kind, const QString &id, double year,
                                 bool withMonth)
{
    const std::optional<QString> plain = plainYearText(year);
    QVariantList binds;
    QString sql;
    if (plain) {
        // The year's own text is not read back: an empty year reads "" and any other as stored.
        sql = QStringLiteral("SELECT phoneid, amount, CASE WHEN year = ? THEN NULL ELSE COALESCE(year, '') END");
        binds << *plain;
    } else {
        sql = QStringLiteral("SELECT phoneid, amount, COALESCE(year, '')");
    }
    sql += withMonth ? QStringLiteral(", month FROM Cost WHERE 1 = 1") : QStringLiteral(" FROM Cost WHERE 1 = 1");
    if (plain) {
        // Of the plain four-digit years (four digits, the first not 0: what LeadingNumber reads
        // as that very number) only the chosen one can match.
        sql += QStringLiteral(" AND (year = ? OR year IS NULL OR NOT (LENGTH(year) = 4 AND year >= '1000' AND "
                              "TRIM(year, '0123456789') = ''))");
        binds << *plain;
    }
    // When ofScope gives no selection, no phone condition is added and every charge passing the
    // year filter is read.
    if (const std::optional<phones::Selection> phones = phones::Selection::ofScope(kind, id)) {
        sql += QStringLiteral(" AND ") + phones->refersTo();
        binds << phones->bind();
    }
    QSqlQuery q = c.exec(sql, binds);
    QList<Charge> out;
    // Without a plain year this is empty, but then column 2 is never NULL, so it is not used.
    const QString inYear = plain.value_or(QString());
    auto text = [&q](int column) {
        const QVariant v = q.value(column);
        return v.isNull() ? QString() : v.toString();
    };
    while (q.next()) {
        // Column 2 is the year; NULL here means the row matched the plain year, so with the figure
        // 1000.0 each such row gets the shared "1000".
        const QVariant year = q.value(2);
        out << Charge{.phoneid = text(0),
                      .month = withMonth ? text(3) : QString(),
                      .year = year.isNull() ? inYear : year.toString(),
                      .amount = text(1),
                      .type = QString()};
    }
    return out;
}

QList<Charge> ofTypesInPeriod(data::Connection &c, ScopeKind kind, const QString &id, const QString &year,
                              const std::optional<QString> &month)
{
    // year is the first bind because "year = ?" is the first placeholder; the month, the owner id
    // and the five types follow in the order their SQL is appended.
    QVariantList binds{year};
    QString sql = QStringLiteral("SELECT %1 FROM Cost WHERE year = ?").arg(chargeColumns());
    if (month) {
        sql += QStringLiteral(" AND month = ?");
        binds << *month;
    }
    sql += ownerCondition(kind, binds, id);
    sql += ofFiveTypes(binds) + QStringLiteral(" ORDER BY type");
    QSqlQuery q = c.exec(sql, binds);
    return charges(q);
}

QList<Charge> ofTypesInYear(data::Connection &c, ScopeKind kind, const QString &id, const QString &year)
{
    QVariantList binds{year};
    QString sql = QStringLiteral("SELECT %1 FROM Cost WHERE year = ?").arg(chargeColumns());
    sql += ownerCondition(kind, binds, id);
    // The month is compared as text, so in this descending order "9" comes before "12".
    sql += ofFiveTypes(binds) + QStringLiteral(" ORDER BY month DESC");
    QSqlQuery q = c.exec(sql, binds);
    return charges(q);
}

} // namespace store::costs
