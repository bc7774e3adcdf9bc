#pragma once

#include "data/dealer_opening.h"

#include <QString>

// The repair log's report of a current issue to the dealer: one "R" row of the dealer's
// DLRMessage. As every action that talks to the dealer, it returns each failure as its outcome.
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
    DealerFailed,    // see `dealer`: not sent, or (OutcomeUnknown) perhaps sent
    LocalUnreadable, // the working database cannot be read: nothing sent
    DealerRowMissing,
    PhoneRowMissing,
    IssueRowMissing,
    AccountRowMissing,
};
struct ReportResult
{
    ReportOutcome outcome = ReportOutcome::Reported;
    data::DealerOutcome dealer;
};

// Opens the dealer's database, then the working one, reads the first Dealer row, the phone, the
// issue and the account, and inserts the report row. Anything missing, or a report text the
// dealer would not receive whole, sends nothing.
ReportResult SendProblemReport(const ProblemReportRequest &request);

} // namespace monthly
