#pragma once

#include "store/problems.h"

#include <QString>

#include <optional>

// The repair log of one phone: its user actions and what it shows. The detail text of an issue,
// which the user summary shows as well, is store::problems::RepairDetailsText.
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

// The report of a current issue to the dealer: one "R" row of the dealer's DLRMessage.
struct ProblemReportFacts
{
    QString description, alias, phonenumber, model, esn, account, service;
};

// The report's text: description, alias, phone number, model, serial number, account number,
// account password and provider, joined by "," as they stand. The carrier account's password
// never leaves the machine: its place always holds "NA".
QString ProblemReportText(const ProblemReportFacts &facts);

struct ProblemReportRequest
{
    QString repairId;  // the issue reported
    QString phoneId;   // its phone
    QString accountId; // the carrier account
    QString alias;     // as the repair log shows it
    QString companyId; // sent as the row's CompanyID
};

enum class ReportOutcome {
    Reported,
    DealerUnreachable,  // the dealer's database cannot be opened, or refused the row
    PasswordUnreadable, // the stored dealer password cannot be unprotected
    TextNotWhole,       // the report holds a character the dealer connection cannot carry
    LocalUnreadable,    // the working database cannot be read
    DealerRowMissing,
    PhoneRowMissing,
    IssueRowMissing,
    AccountRowMissing,
};

// Opens the dealer's database, then the working one, reads the first Dealer row, the phone, the
// issue and the account, and inserts the report row. Anything missing, or a report text that
// would not reach the dealer whole, sends nothing. Where a dealer setting cannot be passed to its
// driver, the outcome is DealerUnreachable and *refusal, when given, receives the sentence that
// names the setting.
ReportOutcome SendProblemReport(const ProblemReportRequest &request, QString *refusal = nullptr);

} // namespace monthly
