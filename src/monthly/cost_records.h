#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace data {
class Connection;
}

// Every charge booked to a phone: monthly service, ledger expenses and credits, repairs and
// accessory orders.
namespace monthly {

struct CostRow
{
    QString phoneid, companyid, accountid, month, year, amount, type, description;
};

// Stores one charge and returns its key; the first form on the caller's connection, so that it
// can belong to the caller's transaction.
QString addCost(data::Connection &c, const CostRow &row);
QString addCost(const CostRow &row);

// A phone's charges as the ledger lists them: latest year first, then latest month, both
// compared as text (within a year 9 comes before 12, 10 before 1).
struct LedgerLine
{
    QString costid, month, year, type, amount;
};
QList<LedgerLine> phoneCosts(const QString &phoneId);

// One charge by its key; none when it is gone.
std::optional<CostRow> costById(const QString &costId);

void deleteCost(const QString &costId);

// The company key of a phone's own row, its key compared as written; empty when the phone is gone.
QString phoneCompanyId(const QString &phoneId);

// The ledger's monthly average for the year of `today`: the year's amounts summed and divided by
// the month's number, to two decimals with a tie to the even cent; "$", the figure, " For ", the
// year ("$14.17 For 2026").
QString monthlyAverageText(const QList<LedgerLine> &lines, const QDate &today);

} // namespace monthly
