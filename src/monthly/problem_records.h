#pragma once

#include <QList>
#include <QString>

#include <optional>

// The repair and billing issues of a phone (table Problem) and the "Repair" cost row of a fix.
// No widgets: the repair log and the user summary call these.
namespace monthly {

struct ProblemRow
{
    QString repairid, phoneid, companyid, month, year, description, solved, fix, costid;
};

// A phone's issues (phoneid compared as text), newest first: year, then month, both descending
// and compared as text, so that within one year 9 comes before 12 and 10 before 1.
QList<ProblemRow> PhoneProblems(const QString &phoneId);
// One issue by its key (compared as a number); none when the row is gone.
std::optional<ProblemRow> ProblemById(const QString &repairId);
// The amount of the cost row a fixed issue refers to; none when that row is gone.
std::optional<QString> RepairCostAmount(const QString &costId);

// A line of the repair log's lists: "month/year - description", each as stored.
QString ProblemListLine(const ProblemRow &row);

// How the detail text of an issue ends.
enum class DetailsEnding {
    Fixed,          // "Fix: ..." and "Cost: $..." ("Cost: NA" when the cost row is gone)
    Current,        // nothing after the description
    NotYetRepaired, // "Fix: Problem Not Yet Repaired."
};
// The detail text of one issue; lines are separated by a lone carriage return. costAmount is used
// by the Fixed ending only.
QString RepairDetailsText(const ProblemRow &row, DetailsEnding ending,
                          const std::optional<QString> &costAmount = std::nullopt);

enum class StoreOutcome { Stored, PhoneGone };

struct NewProblem
{
    QString phoneId, companyId, month, year, description;
};
// Stores a new current issue ("No", fix and costid "NA"), unless the phone no longer exists.
StoreOutcome AddProblem(const NewProblem &p);

struct ProblemFix
{
    QString repairId;                      // the issue fixed
    QString phoneId, companyId, accountId; // stamped on the "Repair" row
    QString fixText;                       // the fix, stored unchanged
    QString amount;                        // already in stored money form
};
// Stores the "Repair" cost row, dated today, and marks the issue fixed with that row's key, in
// one transaction: both or neither. PhoneGone when the phone or the issue no longer exists.
StoreOutcome FixProblem(const ProblemFix &f);

// Deletes one issue by its key; no other table is touched.
void RemoveProblem(const QString &repairId);

} // namespace monthly
