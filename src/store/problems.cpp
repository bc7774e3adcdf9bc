/*
 * Reads and writes the Problem table through a data::Connection. New problems go in open, with NA
 * in fix and costid, and markFixed later sets solved, fix and costid in one statement. Every
 * full-row read uses the shared Columns list and turns each result row into a Row through rowFrom.
 * The two per-phone lists share forPhoneOrdered and differ only in the ordering they pass. The
 * selection-based query and delete put a phones::Selection's condition and bind value into the
 * statement, while RepairDetailsText builds display text from a Row without touching the database.
 */
#include "store/problems.h"

#include "data/database.h"
#include "store/common.h"
#include "store/phones.h"

namespace store::problems {

namespace {

// Columns is the one select list behind forPhoneOrdered and byId, so every name that rowFrom reads
// is in the result.
const char *const Columns = "repairid, phoneid, companyid, month, year, description, solved, fix, costid";

Row rowFrom(const QSqlQuery &q)
{
    // Each field is read by column name as text, so numeric columns such as repairid arrive as
    // their text form.
    return {.repairid = data::text(q, "repairid"),
            .phoneid = data::text(q, "phoneid"),
            .companyid = data::text(q, "companyid"),
            .month = data::text(q, "month"),
            .year = data::text(q, "year"),
            .description = data::text(q, "description"),
            .solved = data::text(q, "solved"),
            .fix = data::text(q, "fix"),
            .costid = data::text(q, "costid")};
}

// A phone's problems in the order given (its phoneid compared as text).
QList<Row> forPhoneOrdered(data::Connection &c, const QString &phoneId, const char *order)
{
    // The order is put into the statement text rather than bound, so only the fixed orderings
    // below are passed. phoneId is bound as given, while byId and the updates bind their key
    // through data::key.
    QSqlQuery q = c.exec(QStringLiteral("SELECT %1 FROM Problem WHERE phoneid = ? ORDER BY %2")
                             .arg(QLatin1String(Columns), QLatin1String(order)),
                         {phoneId});
    QList<Row> out;
    while (q.next())
        out << rowFrom(q);
    return out;
}

} // namespace

void add(data::Connection &c, const NewProblem &p)
{
    data::AddRowAndReadId(c, QStringLiteral("Problem"),
                          {{"month", p.month},
                           {"year", p.year},
                           {"phoneid", p.phoneId},
                           {"companyid", p.companyId},
                           {"costid", NA},
                           {"description", p.description},
                           {"solved", Open},
                           {"fix", NA}});
}

void markFixed(data::Connection &c, const QString &repairId, const QString &fix, const QString &costId)
{
    c.exec(QStringLiteral("UPDATE Problem SET solved = ?, fix = ?, costid = ? WHERE repairid = ?"),
           {Solved, fix, costId, data::key(repairId)});
}

QList<Row> forPhoneAsStored(data::Connection &c, const QString &phoneId)
{
    return forPhoneOrdered(c, phoneId, "repairid");
}

QList<Row> forPhone(data::Connection &c, const QString &phoneId)
{
    // repairid breaks ties, so two problems of the same month and year keep the order they were
    // stored in.
    return forPhoneOrdered(c, phoneId, "year DESC, month DESC, repairid");
}

std::optional<Row> byId(data::Connection &c, const QString &repairId)
{
    QSqlQuery q =
        c.exec(QStringLiteral("SELECT %1 FROM Problem WHERE repairid = ?").arg(QLatin1String(Columns)),
               {data::key(repairId)});
    // No matching row, for example after remove deleted it, gives nullopt rather than a Row of
    // empty texts.
    if (!q.next()) return std::nullopt;
    return rowFrom(q);
}

bool exists(data::Connection &c, const QString &repairId)
{
    return data::RowExists(c, QStringLiteral("Problem"), QStringLiteral("repairid"), repairId);
}

QSet<QString> phonesWithOpenProblem(data::Connection &c, const phones::Selection &phones)
{
    // The bind values follow the placeholders: Open fills solved, which comes before the
    // selection's condition, then the selection's value.
    QSqlQuery q = c.exec(QStringLiteral("SELECT DISTINCT phoneid FROM Problem WHERE solved = ? AND ") +
                             phones.refersTo(),
                         {Open, phones.bind()});
    // DISTINCT already leaves one row per phone, so a phone with several open problems appears
    // once.
    QSet<QString> out;
    while (q.next())
        out.insert(q.value(0).toString());
    return out;
}

void remove(data::Connection &c, const QString &repairId)
{
    c.exec(QStringLiteral("DELETE FROM Problem WHERE repairid = ?"), {data::key(repairId)});
}

void removeFor(data::Connection &c, const phones::Selection &phones)
{
    // The selection supplies both the condition and its one bind value, as in
    // phonesWithOpenProblem.
    c.exec(QStringLiteral("DELETE FROM Problem WHERE ") + phones.refersTo(), {phones.bind()});
}

QString RepairDetailsText(const Row &row, DetailsEnding ending, const std::optional<QString> &costAmount)
{
    // The month and year are shown as stored, with no padding, and each of the two blocks is
    // followed by an empty line.
    const QString CR = QStringLiteral("\r");
    QString text = QStringLiteral("Date: ") + row.month + QLatin1Char('/') + row.year + CR + CR +
                   QStringLiteral("Descr.: ") + row.description + CR + CR;
    switch (ending) {
    case DetailsEnding::Fixed:
        // The expense ledger can delete the "Repair" row; the fix stays readable without it.
        text += QStringLiteral("Fix: ") + row.fix + CR + QStringLiteral("Cost: ") +
                (costAmount ? QStringLiteral("$") + *costAmount : NA);
        break;
    // Nothing is added, so the text ends with the two carriage returns after the description.
    case DetailsEnding::Current:
        break;
    case DetailsEnding::NotYetRepaired:
        text += QStringLiteral("Fix: Problem Not Yet Repaired.");
        break;
    }
    return text;
}

} // namespace store::problems
