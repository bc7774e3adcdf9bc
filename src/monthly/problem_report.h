#pragma once

#include <QString>

// The report of a current issue to the dealer: one "R" row of the dealer's DLRMessage.
namespace monthly {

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
