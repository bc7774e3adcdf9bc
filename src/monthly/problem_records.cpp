#include "monthly/problem_records.h"

#include "data/clock.h"
#include "data/database.h"

namespace monthly {

namespace {

const QString CR = QStringLiteral("\r");

ProblemRow readRow(const QSqlQuery &q)
{
    return {data::text(q, "repairid"), data::text(q, "phoneid"), data::text(q, "companyid"),
            data::text(q, "month"),    data::text(q, "year"),    data::text(q, "description"),
            data::text(q, "solved"),   data::text(q, "fix"),     data::text(q, "costid")};
}

const char *const ProblemColumns =
    "repairid, phoneid, companyid, month, year, description, solved, fix, costid";

bool phoneExists(data::Connection &c, const QString &phoneId)
{
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM Phone WHERE phoneid = ?"), {data::key(phoneId)}) !=
           "0";
}

} // namespace

QList<ProblemRow> PhoneProblems(const QString &phoneId)
{
    data::Connection c = data::Connection::local();
    QSqlQuery q = c.exec(QStringLiteral("SELECT %1 FROM Problem WHERE phoneid = ? "
                                        "ORDER BY year DESC, month DESC, repairid")
                             .arg(QLatin1String(ProblemColumns)),
                         {phoneId});
    QList<ProblemRow> out;
    while (q.next())
        out << readRow(q);
    return out;
}

std::optional<ProblemRow> ProblemById(const QString &repairId)
{
    data::Connection c = data::Connection::local();
    QSqlQuery q =
        c.exec(QStringLiteral("SELECT %1 FROM Problem WHERE repairid = ?").arg(QLatin1String(ProblemColumns)),
               {data::key(repairId)});
    if (!q.next()) return std::nullopt;
    return readRow(q);
}

std::optional<QString> RepairCostAmount(const QString &costId)
{
    data::Connection c = data::Connection::local();
    QSqlQuery q = c.exec(QStringLiteral("SELECT amount FROM Cost WHERE costid = ?"), {data::key(costId)});
    if (!q.next()) return std::nullopt;
    return data::text(q, "amount");
}

QString ProblemListLine(const ProblemRow &row)
{
    return row.month + QLatin1Char('/') + row.year + QStringLiteral(" - ") + row.description;
}

QString RepairDetailsText(const ProblemRow &row, DetailsEnding ending,
                          const std::optional<QString> &costAmount)
{
    QString text = QStringLiteral("Date: ") + row.month + QLatin1Char('/') + row.year + CR + CR +
                   QStringLiteral("Descr.: ") + row.description + CR + CR;
    switch (ending) {
    case DetailsEnding::Fixed:
        // The expense ledger can delete the "Repair" row; the fix stays readable without it.
        text += QStringLiteral("Fix: ") + row.fix + CR + QStringLiteral("Cost: ") +
                (costAmount ? QStringLiteral("$") + *costAmount : QStringLiteral("NA"));
        break;
    case DetailsEnding::Current:
        break;
    case DetailsEnding::NotYetRepaired:
        text += QStringLiteral("Fix: Problem Not Yet Repaired.");
        break;
    }
    return text;
}

StoreOutcome AddProblem(const NewProblem &p)
{
    data::Connection c = data::Connection::local();
    data::Transaction t(c);
    if (!phoneExists(c, p.phoneId)) return StoreOutcome::PhoneGone;
    data::AddRowAndReadId(c, QStringLiteral("Problem"),
                          {{"month", p.month},
                           {"year", p.year},
                           {"phoneid", p.phoneId},
                           {"companyid", p.companyId},
                           {"costid", "NA"},
                           {"description", p.description},
                           {"solved", "No"},
                           {"fix", "NA"}});
    t.commit();
    return StoreOutcome::Stored;
}

StoreOutcome FixProblem(const ProblemFix &f)
{
    data::Connection c = data::Connection::local();
    data::Transaction t(c);
    if (!phoneExists(c, f.phoneId) ||
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM Problem WHERE repairid = ?"),
                 {data::key(f.repairId)}) == "0")
        return StoreOutcome::PhoneGone;
    // The cost is booked on the day of the fix, whatever the issue's own month.
    const QDate today = data::clock::today();
    const QString costId = data::AddRowAndReadId(c, QStringLiteral("Cost"),
                                                 {{"phoneid", f.phoneId},
                                                  {"companyid", f.companyId},
                                                  {"accountid", f.accountId},
                                                  {"month", QString::number(today.month())},
                                                  {"year", QString::number(today.year())},
                                                  {"amount", f.amount},
                                                  {"type", "Repair"},
                                                  {"description", f.fixText}},
                                                 QStringLiteral("costid"));
    c.exec(QStringLiteral("UPDATE Problem SET solved = ?, fix = ?, costid = ? WHERE repairid = ?"),
           {QStringLiteral("Yes"), f.fixText, costId, data::key(f.repairId)});
    t.commit();
    return StoreOutcome::Stored;
}

void RemoveProblem(const QString &repairId)
{
    data::Connection c = data::Connection::local();
    c.exec(QStringLiteral("DELETE FROM Problem WHERE repairid = ?"), {data::key(repairId)});
}

} // namespace monthly
