/*
 * Builds the group usage report for one selection. LoadGroupUsage lists the scope's phones with
 * their allotments, reads every phone's minutes for the period in one pass and turns each phone's
 * sum into a used figure. GroupUsageCells then fills each row's chart cells before
 * GroupUsageTotals reads those cells for the summary lines. The title and holder helpers derive
 * everything from the selection alone.
 */
#include "usage_reports/group_usage_figures.h"

#include "data/values.h"
#include "store/phones.h"
#include "store/usage.h"
#include "usage_reports/pool_figures.h"

#include <QHash>
#include <QStringList>

#include <optional>

namespace usage_reports {

namespace {

// The minute type as the wizard lists it and the title names it.
QString minuteName(store::MinuteType type)
{
    static const QStringList names{QStringLiteral("Peak"), QStringLiteral("OffPeak"), QStringLiteral("M2M")};
    // The minute type's value is the index into this list, so Peak, OffPeak and M2M must keep
    // positions 0, 1 and 2.
    return names.at(int(type));
}

} // namespace

QString GroupUsageScopeTitle(const store::ReportSelection &s)
{
    return store::shownScopeTitle(s.scope, u"Acc. #");
}

QString GroupUsageMonth(const store::ReportSelection &s)
{
    return s.period.kind == store::PeriodKind::Year ? store::WholeYearMonth : s.period.month;
}

QString GroupUsageTitle(const store::ReportSelection &s)
{
    const QString name = minuteName(s.minutes);
    const QString month = GroupUsageMonth(s);
    const QString &year = s.period.year;
    const QString scope = QStringLiteral("  (") + GroupUsageScopeTitle(s) + QLatin1Char(')');
    if (store::isWholeYear(month))
        return QStringLiteral("Avg. ") + name + QStringLiteral(" Usage For The Year ") + year + scope;
    return name + QStringLiteral(" Usage For The Month Of ") + month + QLatin1Char('/') + year + scope;
}

void GroupUsageCells(GroupUsageRow &row)
{
    const double a = data::LeadingNumber(row.alloted);
    const double u = data::LeadingNumber(row.used);
    const bool unlimited = store::phones::isUnlimited(row.alloted);
    const QString zero = QStringLiteral("0");
    // For example, allotment 300 and used 350 give within 300, left 0, over 50 and overage 50,
    // while allotment 300 and used 250 give within 250, left 50, over 0 and overage 0. An
    // unlimited allotment whose leading number falls below the use puts the whole use within and
    // nothing over.
    if (a < u) {
        row.within = data::NumberText(unlimited ? u : a);
        row.left = zero;
        row.over = unlimited ? zero : data::NumberText(u - a);
    } else {
        row.within = data::NumberText(u);
        row.left = data::NumberText(a - u);
        row.over = zero;
    }
    if (unlimited)
        row.overage = QStringLiteral("NA");
    else
        row.overage = a >= u ? zero : data::NumberText(u - a);
}

void GroupUsageTotals(GroupUsageReport &report)
{
    double most = 0;
    const GroupUsageRow *mostBy = nullptr;
    double used = 0, over = 0;
    for (const GroupUsageRow &row : report.rows) {
        const double overage = data::LeadingNumber(row.overage);
        // The comparison is strictly greater, so the first row reaching the largest overage keeps
        // the line, and rows with no overage never set it.
        if (overage > most) {
            most = overage;
            mostBy = &row;
        }
        used += data::LeadingNumber(row.used);
        over += overage;
    }
    report.mostOverage = mostBy ? mostBy->overage + QStringLiteral(" by ") + mostBy->alias
                                : QStringLiteral("No overage occurred");
    report.totalUsed = data::NumberText(used);
    report.totalOverage = data::NumberText(over);
}

GroupUsageReport LoadGroupUsage(data::Connection &c, const store::ReportSelection &s)
{
    GroupUsageReport report;
    report.title = GroupUsageTitle(s);
    const QList<store::phones::Planned> phones = store::phones::plannedInScope(c, s.scope.kind, s.scope.id);
    QHash<QString, Pool> pools;
    bool poolsRead = false;
    QHash<QString, int> rowOf;
    for (const store::phones::Planned &phone : phones) {
        GroupUsageRow row;
        row.alias = phone.alias;
        row.phoneId = phone.phoneId;
        // Pools are read once, and only when the scope has a pooled phone; each pooled phone then
        // gets its pool's share to one decimal.
        if (phone.groupid != QLatin1String("0")) {
            if (!poolsRead) {
                pools = readPools(c);
                poolsRead = true;
            }
            row.alloted = PooledAllotment(pools.value(phone.groupid), 1);
            row.mark = QStringLiteral("*");
            report.pooled = true;
        } else {
            row.alloted = phone.pkmins;
            row.mark = QStringLiteral(" ");
        }
        // If a key repeats, the later row takes its index, so the usage below adds only to that
        // row.
        rowOf.insert(row.phoneId, int(report.rows.size()));
        report.rows << row;
    }

    // A usage row refers to its phone by the key's text; the sums follow the rows of each phone.
    QList<double> sums(report.rows.size(), 0);
    QList<int> counts(report.rows.size(), 0);
    if (!report.rows.isEmpty()) {
        const QString shownMonth = GroupUsageMonth(s);
        const std::optional<QString> month =
            store::isWholeYear(shownMonth) ? std::nullopt : std::optional<QString>(shownMonth);
        store::usage::forEachInPeriod(c, store::phones::Selection::ofScope(s.scope.kind, s.scope.id),
                                      s.minutes, s.period.year, month,
                                      [&](const QString &phoneid, const QString &, const QString &minutes) {
                                          const auto it = rowOf.constFind(phoneid);
                                          // Usage of a phone that is not among the listed rows is
                                          // skipped.
                                          if (it == rowOf.constEnd()) return;
                                          sums[*it] += data::LeadingNumber(minutes);
                                          ++counts[*it];
                                      });
    }
    for (int i = 0; i < report.rows.size(); ++i) {
        GroupUsageRow &row = report.rows[i];
        row.used =
            counts[i] > 0 ? data::NumberText(data::NearestEven(sums[i] / counts[i], 0)) : QStringLiteral("0");
        // The cells must be filled before GroupUsageTotals runs, because it reads each row's
        // overage.
        GroupUsageCells(row);
    }
    GroupUsageTotals(report);
    return report;
}

} // namespace usage_reports
