/*
 * Sends a problem report for one issue to the dealer's database. SendProblemReport opens the
 * dealer connection first. readReport then gathers the first Dealer row, the phone, the issue and
 * the carrier account from the working database and builds the row to insert. Only a fully read
 * row is sent. Each failure comes back as a ReportOutcome rather than an exception, with the
 * dealer's outcome attached when the dealer side failed.
 */
#include "monthly/problem_report_records.h"

#include "data/clock.h"
#include "data/database.h"
#include "store/accounts.h"
#include "store/common.h"
#include "store/dealer.h"
#include "store/dealer_database.h"
#include "store/phones.h"
#include "store/problems.h"

#include <QStringList>

namespace monthly {

QString ProblemReportText(const ProblemReportFacts &facts)
{
    // The eight fields keep this fixed order, and the seventh is always store::NA. For example,
    // description "No signal" and alias "Van" start the text as "No signal,Van,...".
    return QStringList{facts.description, facts.alias,   facts.phonenumber, facts.model,
                       facts.esn,         facts.account, store::NA,         facts.service}
        .join(QLatin1Char(','));
}

namespace {

struct ReportRead
{
    // Stays Reported when every row is found; each early return replaces it with the outcome of
    // the first missing row and leaves item empty.
    ReportOutcome outcome = ReportOutcome::Reported;
    store::dealer_database::Item item;
};

// The report row from the working database's rows; the first one missing names the outcome.
ReportRead readReport(const ProblemReportRequest &request)
{
    ReportRead r;
    ProblemReportFacts facts;
    facts.alias = request.alias;
    try {
        data::Connection local = data::Connection::local();
        const auto dealer = store::dealer::first(local);
        // The lookups run in this order and stop at the first absent row, so a missing dealer row
        // hides any missing phone, issue or account.
        if (!dealer) return {ReportOutcome::DealerRowMissing, {}};
        const auto phone = store::phones::byId(local, request.phoneId);
        if (!phone) return {ReportOutcome::PhoneRowMissing, {}};
        const auto issue = store::problems::byId(local, request.repairId);
        if (!issue) return {ReportOutcome::IssueRowMissing, {}};
        // The password is not read: it is never sent.
        const auto account = store::accounts::listed(local, request.accountId);
        if (!account) return {ReportOutcome::AccountRowMissing, {}};
        facts.phonenumber = phone->phonenumber;
        facts.model = phone->model;
        facts.esn = phone->esn;
        facts.description = issue->description;
        facts.account = account->account;
        facts.service = account->service;
        // messageDate is taken when the row is built, before the dealer database is written to;
        // both reply fields start as NA.
        r.item = {.companyId = request.companyId,
                  .dealerId = dealer->dealerid,
                  .type = store::dealer_database::kinds::ProblemReport,
                  .header = QStringLiteral("Problem"),
                  .message = ProblemReportText(facts),
                  .messageDate = data::clock::generalDateText(data::clock::now()),
                  .reply = store::NA,
                  .replyDate = store::NA};
    } catch (const data::Error &e) {
        // Any database error while reading ends as LocalUnreadable, and the caller then returns
        // before the dealer is written to.
        data::logFailure(e, "problem report, working database");
        return {ReportOutcome::LocalUnreadable, {}};
    }
    return r;
}

} // namespace

ReportResult SendProblemReport(const ProblemReportRequest &request)
{
    // The dealer is opened before the working database is read, so a dealer that cannot be opened
    // returns DealerFailed without any local reads.
    data::DealerOpening opened = data::openDealer("problem report, dealer");
    if (!opened.dealer) return {ReportOutcome::DealerFailed, opened.outcome};
    const ReportRead read = readReport(request);
    if (read.outcome != ReportOutcome::Reported) return {read.outcome, {}};
    // Only the insert runs inside onDealer, and its failure comes back with the DealerOutcome that
    // describes it.
    const data::DealerOutcome sent = data::onDealer(
        "problem report, dealer", [&] { store::dealer_database::send(*opened.dealer, read.item); });
    if (!sent.ok()) return {ReportOutcome::DealerFailed, sent};
    // A default ReportResult has the outcome Reported.
    return {};
}

} // namespace monthly
