#include "usage_reports/group_usage_figures.h"

#include "data/values.h"
#include "store/phones.h"
#include "store/usage.h"
#include "usage_reports/pool_figures.h"

#include <QHash>

#include <optional>

namespace usage_reports {

namespace {

struct MinuteType
{
    const char *name;
    store::usage::Minutes column;
};

// The minute type at a position of the wizard's list; none for any other text.
std::optional<MinuteType> minuteType(const QString &tpe)
{
    const double position = data::LeadingNumber(tpe);
    if (position == 0) return MinuteType{"Peak", store::usage::Minutes::Peak};
    if (position == 1) return MinuteType{"OffPeak", store::usage::Minutes::Offpeak};
    if (position == 2) return MinuteType{"M2M", store::usage::Minutes::M2m};
    return std::nullopt;
}

std::optional<store::phones::ScopeKind> scopeKind(const QString &grp)
{
    const double position = data::LeadingNumber(grp);
    if (position == 0) return store::phones::ScopeKind::All;
    if (position == 1) return store::phones::ScopeKind::Company;
    if (position == 2) return store::phones::ScopeKind::Account;
    return std::nullopt;
}

bool wholeYear(const GroupUsageSelection &s)
{
    return s.month == QLatin1String("0");
}

} // namespace

QString GroupUsageTitle(const GroupUsageSelection &s)
{
    const std::optional<MinuteType> type = minuteType(s.Tpe);
    const QString name = type ? QLatin1String(type->name) : QString();
    const QString scope = QStringLiteral("  (") + s.tl + QLatin1Char(')');
    if (wholeYear(s))
        return QStringLiteral("Avg. ") + name + QStringLiteral(" Usage For The Year ") + s.year + scope;
    return name + QStringLiteral(" Usage For The Month Of ") + s.month + QLatin1Char('/') + s.year + scope;
}

void GroupUsageCells(GroupUsageRow &row)
{
    const double a = data::LeadingNumber(row.alloted);
    const double u = data::LeadingNumber(row.used);
    const bool unlimited = store::phones::isUnlimited(row.alloted);
    const QString zero = QStringLiteral("0");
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

GroupUsageReport LoadGroupUsage(data::Connection &c, const GroupUsageSelection &s)
{
    GroupUsageReport report;
    report.title = GroupUsageTitle(s);
    const std::optional<MinuteType> type = minuteType(s.Tpe);
    const std::optional<store::phones::ScopeKind> kind = scopeKind(s.Grp);
    if (!type || !kind) {
        GroupUsageTotals(report);
        return report;
    }

    const QList<store::phones::Planned> phones = store::phones::plannedInScope(c, *kind, s.id);
    QHash<QString, Pool> pools;
    bool poolsRead = false;
    QHash<QString, int> rowOf;
    for (const store::phones::Planned &phone : phones) {
        GroupUsageRow row;
        row.alias = phone.alias;
        row.phoneId = phone.phoneId;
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
        rowOf.insert(row.phoneId, int(report.rows.size()));
        report.rows << row;
    }

    // A usage row refers to its phone by the key's text; the sums follow the rows of each phone.
    QList<double> sums(report.rows.size(), 0);
    QList<int> counts(report.rows.size(), 0);
    if (!report.rows.isEmpty()) {
        std::optional<store::phones::Selection> scope;
        if (*kind == store::phones::ScopeKind::Company) scope = store::phones::Selection::ofCompany(s.id);
        if (*kind == store::phones::ScopeKind::Account) scope = store::phones::Selection::ofAccount(s.id);
        const std::optional<QString> month = wholeYear(s) ? std::nullopt : std::optional<QString>(s.month);
        store::usage::forEachInPeriod(c, scope, type->column, s.year, month,
                                      [&](const QString &phoneid, const QString &, const QString &minutes) {
                                          const auto it = rowOf.constFind(phoneid);
                                          if (it == rowOf.constEnd()) return;
                                          sums[*it] += data::LeadingNumber(minutes);
                                          ++counts[*it];
                                      });
    }
    for (int i = 0; i < report.rows.size(); ++i) {
        GroupUsageRow &row = report.rows[i];
        row.used =
            counts[i] > 0 ? data::NumberText(data::NearestEven(sums[i] / counts[i], 0)) : QStringLiteral("0");
        GroupUsageCells(row);
    }
    GroupUsageTotals(report);
    return report;
}

} // namespace usage_reports
