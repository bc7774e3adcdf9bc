/*
 * Implements the repair log's stored changes. Each change opens its own local connection.
 * AddProblem and FixProblem first check, inside a transaction, that the phone and, for a fix, the
 * issue still exist, and return a StoreOutcome instead of writing when they do not. FixProblem
 * adds the cost row before marking the issue, because marking needs the new row's key.
 */
#include "monthly/problem_records.h"

#include "data/clock.h"
#include "data/database.h"
#include "store/common.h"
#include "store/costs.h"
#include "store/phones.h"

namespace monthly {

QString ProblemListLine(const store::problems::Row &row)
{
    // Example: a row with month "3", year "2025" and description "Screen" gives "3/2025 - Screen".
    return row.month + QLatin1Char('/') + row.year + QStringLiteral(" - ") + row.description;
}

StoreOutcome AddProblem(const store::problems::NewProblem &p)
{
    data::Connection c = data::Connection::local();
    // The existence check and the insert share one transaction.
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
    const QString costId = store::costs::add(c, {.phoneid = f.phoneId,
                                                 .companyid = f.companyId,
                                                 .accountid = f.accountId,
                                                 .month = QString::number(today.month()),
                                                 .year = QString::number(today.year()),
                                                 .amount = f.amount,
                                                 .type = store::costs::types::Repair,
                                                 .description = f.fixText});
    // The fix text is written both as the cost row's description and onto the issue.
    store::problems::markFixed(c, f.repairId, f.fixText, costId);
    t.commit();
    return StoreOutcome::Stored;
}

void RemoveProblem(const QString &repairId)
{
    data::Connection c = data::Connection::local();
    // No existence check and no outcome: the caller treats every return as stored.
    store::problems::remove(c, repairId);
}

} // namespace monthly
