#pragma once

#include "store/problems.h"

#include <QString>

#include <optional>

// The repair log of one phone: its user actions and what it shows. The detail text of an issue,
// which the user summary shows as well, is store::problems::RepairDetailsText. A failure of the
// working database throws data::Error. The report to the dealer is problem_report_records.
namespace monthly {

// A line of the repair log's lists: "month/year - description", each as stored.
QString ProblemListLine(const store::problems::Row &row);

enum class StoreOutcome { Stored, PhoneGone, IssueGone };

// Stores a new current issue ("No", fix and costid "NA"), unless the phone no longer exists.
StoreOutcome AddProblem(const store::problems::NewProblem &p);

struct ProblemFix
{
    QString repairId;                      // the issue fixed
    QString phoneId, companyId, accountId; // stamped on the "Repair" row
    QString fixText;                       // the fix, stored unchanged
    QString amount;                        // already in stored money form
};
// Stores the "Repair" cost row, dated today, and marks the issue fixed with that row's key, in
// one transaction: both or neither. PhoneGone when the phone no longer exists, else IssueGone
// when the issue does not (removed elsewhere meanwhile).
StoreOutcome FixProblem(const ProblemFix &f);

// Deletes one issue by its key; no other table is touched.
void RemoveProblem(const QString &repairId);

} // namespace monthly
