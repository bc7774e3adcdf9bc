/*
 * Reads and computes the individual user summary and stores its two edits. readSummary reads the
 * phone first and stops if it is gone. It then reads the company, account, problems, usage,
 * features and charges on the one connection, deriving the usage and charge figures from the rows
 * it has just read. No read here catches a data::Error, so a failure is left to the caller. The
 * two saves each open their own local connection and transaction.
 */
#include "usage_reports/summary_records.h"

#include "data/database.h"
#include "data/values.h"
#include "store/accounts.h"
#include "store/common.h"
#include "store/companies.h"

namespace usage_reports::summary {

QString problemLine(const store::problems::Row &row)
{
    const QString gap = QStringLiteral(" - ");
    return row.month + QLatin1Char('/') + row.year + gap + row.description + gap + row.solved;
}

QString usageDate(const store::usage::Row &row)
{
    return row.month + QLatin1Char('-') + row.year;
}

namespace {

// The average of a column in whole minutes, as shown.
QString averageText(const QList<store::usage::Row> &rows, QString store::usage::Row::*column)
{
    double sum = 0;
    for (const store::usage::Row &r : rows)
        sum += data::LeadingNumber(r.*column);
    // Callers pass a non-empty list, since usageFigures returns early when there are no rows, so
    // the divisor is always at least one.
    return data::NumberText(data::NearestEven(sum / rows.size(), 0));
}

QString money(double figure)
{
    return data::DollarText(data::NearestEven(figure, 2));
}

} // namespace

std::optional<UsageFigures> usageFigures(const QList<store::usage::Row> &rows, const QString &pkmins)
{
    if (rows.isEmpty()) return std::nullopt;
    UsageFigures f;
    f.avgPeak = averageText(rows, &store::usage::Row::peak);
    f.avgOffPeak = averageText(rows, &store::usage::Row::offpeak);
    f.avgM2m = averageText(rows, &store::usage::Row::m2m);

    // Both walks start at the last entry, so on a tie the entry nearest the end stays.
    qsizetype highest = rows.size() - 1, lowest = highest;
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        const double peak = data::LeadingNumber(rows.at(i).peak);
        // Strict comparisons while walking backwards keep the later entry on a tie: peaks 50, 80,
        // 80 leave the highest at the last index.
        if (peak > data::LeadingNumber(rows.at(highest).peak)) highest = i;
        if (peak < data::LeadingNumber(rows.at(lowest).peak)) lowest = i;
    }
    f.highest = rows.at(highest).peak;
    f.lowest = rows.at(lowest).peak;

    if (!store::phones::isPercentBasis(pkmins)) {
        f.percentage = store::NA;
    } else {
        // Taken from the average as shown, after it was brought to whole minutes.
        const double p =
            data::NearestEven(data::LeadingNumber(f.avgPeak) / data::LeadingNumber(pkmins) * 100, 1);
        f.percentage = data::NumberText(p) + QLatin1Char('%');
        f.overAllotment = p > 100;
    }
    return f;
}

ChargeFigures chargeFigures(const QList<store::costs::LedgerLine> &lines, const QDate &today)
{
    const double total = store::costs::yearTotal(lines, today.year());
    // The month runs from 1 to 12, so the divisor is never zero: a total of 300 in the fourth
    // month averages 75.
    return {.total = money(total), .monthlyAverage = money(total / today.month())};
}

std::optional<Summary> readSummary(data::Connection &c, const QString &phoneId, const QDate &today)
{
    const std::optional<store::phones::Details> phone = store::phones::byId(c, phoneId);
    if (!phone) return std::nullopt;
    Summary s;
    s.phone = *phone;
    s.company = store::companies::nameOf(c, phone->companyId);
    if (const auto account = store::accounts::listed(c, phone->accountId)) s.account = account->account;
    s.problems = store::problems::forPhoneAsStored(c, phoneId);
    s.usage = store::usage::forPhoneByYear(c, phoneId);
    s.usageFigures = usageFigures(s.usage, phone->pkmins);
    s.features = store::features::forPhone(c, phoneId);
    s.charges = store::costs::forPhone(c, phoneId);
    s.chargeFigures = chargeFigures(s.charges, today);
    return s;
}

std::optional<QString> problemDetails(data::Connection &c, const QString &repairId)
{
    const std::optional<store::problems::Row> row = store::problems::byId(c, repairId);
    if (!row) return std::nullopt;
    using store::problems::DetailsEnding;
    using store::problems::RepairDetailsText;
    // A cost key of NA means there is no cost row yet, so the amount is looked up only for a
    // repaired problem.
    if (row->costid == store::NA) return RepairDetailsText(*row, DetailsEnding::NotYetRepaired);
    return RepairDetailsText(*row, DetailsEnding::Fixed, store::costs::amountOf(c, row->costid));
}

SaveOutcome saveFeatures(const QString &phoneId, const store::features::Flags &flags)
{
    data::Connection c = data::Connection::local();
    data::Transaction t(c);
    // The feature update is tried only when the phone exists; either failure returns before the
    // commit.
    if (!store::phones::exists(c, phoneId) || !store::features::update(c, phoneId, flags))
        return SaveOutcome::RowGone;
    t.commit();
    return SaveOutcome::Stored;
}

SaveOutcome savePlan(const QString &phoneId, const store::phones::Plan &plan)
{
    data::Connection c = data::Connection::local();
    data::Transaction t(c);
    if (!store::phones::exists(c, phoneId)) return SaveOutcome::RowGone;
    store::phones::updatePlan(c, phoneId, plan);
    t.commit();
    return SaveOutcome::Stored;
}

} // namespace usage_reports::summary
