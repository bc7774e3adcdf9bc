#include "monthly/problem_records.h"

#include "data/clock.h"
#include "data/database.h"
#include "data/dealer_opening.h"
#include "store/accounts.h"
#include "store/common.h"
#include "store/costs.h"
#include "store/dealer.h"
#include "store/dealer_database.h"
#include "store/phones.h"

#include <QStringList>

namespace monthly {

QString ProblemListLine(const store::problems::Row &row)
{
    return row.month + QLatin1Char('/') + row.year + QStringLiteral(" - ") + row.description;
}

StoreOutcome AddProblem(const store::problems::NewProblem &p)
{
    data::Connection c = data::Connection::local();
    data::Transaction t(c);
    if (!store::phones::exists(c, p.phoneId)) return StoreOutcome::PhoneGone;
    store::problems::add(c, p);
    t.commit();
    return StoreOutcome::Stored;
}

StoreOutcome FixProblem(const ProblemFix &f)
{
    data::Connection c = data::Connection::local();
    data::Transaction t(c);
    if (!store::phones::exists(c, f.phoneId)) return StoreOutcome::PhoneGone;
    if (!store::problems::exists(c, f.repairId)) return StoreOutcome::IssueGone;
    // The cost is booked on the day of the fix, whatever the issue's own month.
    const QDate today = data::clock::today();
    const QString costId = store::costs::add(
        c, {f.phoneId, f.companyId, f.accountId, QString::number(today.month()),
            QString::number(today.year()), f.amount, store::costs::types::Repair, f.fixText});
    store::problems::markFixed(c, f.repairId, f.fixText, costId);
    t.commit();
    return StoreOutcome::Stored;
}

void RemoveProblem(const QString &repairId)
{
    data::Connection c = data::Connection::local();
    store::problems::remove(c, repairId);
}

QString ProblemReportText(const ProblemReportFacts &facts)
{
    return QStringList{facts.description, facts.alias,   facts.phonenumber, facts.model,
                       facts.esn,         facts.account, store::NA,         facts.service}
        .join(QLatin1Char(','));
}

namespace {

// What a report that could not open the dealer's database says.
ReportOutcome unopened(const data::DealerOpening &opening, QString *refusal)
{
    if (opening.failure == data::DealerFailure::SettingRefused && refusal) *refusal = opening.refusal;
    return opening.failure == data::DealerFailure::PasswordUnreadable ? ReportOutcome::PasswordUnreadable
                                                                      : ReportOutcome::DealerUnreachable;
}

struct ReportRead
{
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
        r.item = {request.companyId,
                  dealer->dealerid,
                  store::dealer_database::kinds::ProblemReport,
                  QStringLiteral("Problem"),
                  ProblemReportText(facts),
                  data::clock::generalDateText(data::clock::now()),
                  store::NA,
                  store::NA};
    } catch (const data::Error &e) {
        data::logFailure(e, "problem report, working database");
        return {ReportOutcome::LocalUnreadable, {}};
    }
    return r;
}

ReportOutcome sendReport(data::Connection &dealer, const store::dealer_database::Item &item)
{
    try {
        store::dealer_database::send(dealer, item);
    } catch (const data::Error &e) {
        data::logFailure(e, "problem report, dealer");
        return ReportOutcome::DealerUnreachable;
    }
    return ReportOutcome::Reported;
}

} // namespace

ReportOutcome SendProblemReport(const ProblemReportRequest &request, QString *refusal)
{
    data::DealerOpening opened = data::openDealer("problem report, dealer");
    if (!opened.dealer) return unopened(opened, refusal);
    const ReportRead read = readReport(request);
    if (read.outcome != ReportOutcome::Reported) return read.outcome;
    if (!data::dealerCarriesWhole(read.item.message)) return ReportOutcome::TextNotWhole;
    return sendReport(*opened.dealer, read.item);
}

} // namespace monthly
