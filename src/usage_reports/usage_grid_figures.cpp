/*
 * Checks a picked range of months and builds the two usage grids from it. A refusal function runs
 * before Generate. monthColumns then turns the four picker texts into month columns. Each builder
 * reads its phones, then their Usage rows for those columns in one pass; it places each row by
 * month and year through columnIndex and keeps the first row per cell. The user grid shows one
 * phone's three kinds of minutes. The group grid lists every phone of a scope with one kind of
 * minutes, puts pool shares in place of pooled phones' allotments, and reports progress as it
 * goes.
 */
#include "usage_reports/usage_grid_figures.h"

#include "data/values.h"
#include "store/phones.h"
#include "store/usage.h"
#include "usage_reports/pool_figures.h"

#include <QHash>

#include <optional>

namespace usage_grids {

namespace {

const QString EndBeforeStart = QStringLiteral("Ending Date Is Greater Than Starting Date...");
const QString SixMonths =
    QStringLiteral("6 Months Is The Maximum Time Period, Please Adjust Start/End Dates...");
const QString TwelveMonths =
    QStringLiteral("12 Months Is The Maximum Time Period, Please Adjust Start/End Dates...");

struct Numbers
{
    // Start month, start year, end month and end year, each read as the leading number of its
    // picker text.
    double sm, sy, em, ey;
};

Numbers numbersOf(const store::ReportPeriod &p)
{
    return {data::LeadingNumber(p.month), data::LeadingNumber(p.year), data::LeadingNumber(p.endMonth),
            data::LeadingNumber(p.endYear)};
}

bool endsBeforeStart(const Numbers &n)
{
    // Years compare first and months decide only within one year, so 12/2010 to 1/2011 is in
    // order.
    return n.sy > n.ey || (n.sy == n.ey && n.sm > n.em);
}

QString periodText(const store::ReportPeriod &p)
{
    return p.month + QLatin1Char('/') + p.year + QStringLiteral(" to ") + p.endMonth + QLatin1Char('/') +
           p.endYear;
}

QList<store::usage::MonthOfYear> monthsOf(const QList<MonthColumn> &columns)
{
    QList<store::usage::MonthOfYear> months;
    for (const MonthColumn &column : columns)
        months << store::usage::MonthOfYear{.month = column.month, .year = column.year};
    return months;
}

// Which column a Usage row's month and year fall in.
QHash<QPair<QString, QString>, int> columnIndex(const QList<MonthColumn> &columns)
{
    // Keyed by the month and year texts exactly as the columns hold them, so a Usage row matches
    // only when both texts are equal, e.g. "3" and "2011".
    QHash<QPair<QString, QString>, int> index;
    for (int i = 0; i < columns.size(); ++i)
        index.insert({columns[i].month, columns[i].year}, i);
    return index;
}

const QString &minutesOf(const store::usage::Row &row, store::MinuteType topic)
{
    // Peak, and any value the switch does not list, fall through to the peak minutes.
    switch (topic) {
    case store::MinuteType::OffPeak:
        return row.offpeak;
    case store::MinuteType::M2M:
        return row.m2m;
    case store::MinuteType::Peak:
        break;
    }
    return row.peak;
}

} // namespace

QString userPeriodRefusal(const store::ReportPeriod &period)
{
    const Numbers n = numbersOf(period);
    if (endsBeforeStart(n)) return EndBeforeStart;
    // Across two years the span is 13 - sm + em months, at most six only when sm - em is at least
    // 7. So 8/2010 to 1/2011 (6 months) passes, 7/2010 to 1/2011 (7) is refused, and so is any
    // span of more than one year.
    if (n.ey > n.sy && (n.ey - n.sy > 1 || n.sm < 8 || n.em > 5 || n.sm - n.em < 7)) return SixMonths;
    // Within one year, 1 to 6 is six months and passes; 1 to 7 is refused.
    if (n.sy == n.ey && n.em - n.sm > 5) return SixMonths;
    return {};
}

QString groupPeriodRefusal(const store::ReportPeriod &period)
{
    const Numbers n = numbersOf(period);
    if (endsBeforeStart(n)) return EndBeforeStart;
    // Across two years, sm <= em means thirteen months or more: 3/2010 to 2/2011 (twelve) passes,
    // 3/2010 to 3/2011 is refused. A single year never exceeds twelve.
    if (n.ey > n.sy && (n.ey - n.sy > 1 || n.sm <= n.em)) return TwelveMonths;
    return {};
}

QList<MonthColumn> monthColumns(const store::ReportPeriod &period, int maxColumns)
{
    const Numbers n = numbersOf(period);
    QList<MonthColumn> columns;
    auto add = [&](double month, const QString &year) {
        const QString m = data::NumberText(month);
        columns << MonthColumn{.month = m, .year = year, .heading = m + QLatin1Char('/') + year};
    };
    // Within one year the columns run to the end month; across two, to December, then on in the
    // end year. A month text outside 1 to 12 never makes more columns than the grid has.
    const double lastOfStartYear = n.sy == n.ey ? n.em : 12;
    // Example: 11/2010 to 2/2011 adds 11/2010 and 12/2010 here, then 1/2011 and 2/2011 below; both
    // loops stop once maxColumns is reached.
    for (int k = 0; columns.size() < maxColumns && n.sm + k <= lastOfStartYear; ++k)
        add(n.sm + k, period.year);
    if (n.sy != n.ey)
        for (int m = 1; columns.size() < maxColumns && m <= n.em; ++m)
            add(m, period.endYear);
    return columns;
}

QString minutesHeading(store::MinuteType type)
{
    static const QStringList headings{QStringLiteral("Peak Minutes"), QStringLiteral("OffPeak Minutes"),
                                      QStringLiteral("M2M Minutes")};
    // Indexed by the enum's integer value, in the same order as UsageChartTypeText.
    return headings.at(int(type));
}

QString groupScopeTitle(const store::ReportScope &scope)
{
    return store::shownScopeTitle(scope, u"Acc. #: ");
}

QString userTitle(const store::ReportSelection &selection)
{
    return selection.scope.title + QStringLiteral(" Usage From ") + periodText(selection.period);
}

QString groupTitle(const store::ReportSelection &selection)
{
    return groupScopeTitle(selection.scope) + QLatin1Char(' ') + minutesHeading(selection.minutes) +
           QStringLiteral(" From ") + periodText(selection.period);
}

UserGrid buildUserGrid(data::Connection &c, const store::ReportSelection &selection)
{
    const QString &phoneId = selection.scope.id;
    UserGrid grid;
    grid.title = userTitle(selection);
    grid.columns = monthColumns(selection.period, UserColumns);
    // A phone removed since the picker opened shows no figures and no minutes.
    if (const auto phone = store::phones::byId(c, phoneId)) {
        grid.phonenumber = phone->phonenumber;
        grid.dcid = phone->dcid;
        grid.pkmins = phone->pkmins;
        grid.opkmins = phone->opkmins;
        grid.m2mins = phone->m2mins;
    }
    const QString zero = QStringLiteral("0");
    // Each column starts as three "0" texts, and found marks the columns already filled, so only
    // the first row returned for a month is kept.
    grid.minutes = QList<QStringList>(grid.columns.size(), QStringList{zero, zero, zero});
    QList<bool> found(grid.columns.size(), false);
    const auto index = columnIndex(grid.columns);
    store::usage::forEachInMonths(c, store::phones::Selection::ofPhone(phoneId), monthsOf(grid.columns),
                                  [&](const store::usage::Row &row) {
                                      // A row whose month and year match no column gives -1 and is
                                      // dropped.
                                      const int column = index.value({row.month, row.year}, -1);
                                      if (column < 0 || found[column]) return;
                                      found[column] = true;
                                      grid.minutes[column] = QStringList{row.peak, row.offpeak, row.m2m};
                                  });
    return grid;
}

GroupGrid buildGroupGrid(data::Connection &c, const store::ReportSelection &selection,
                         const std::function<void(double percent)> &progress)
{
    GroupGrid grid;
    grid.title = groupTitle(selection);
    grid.columns = monthColumns(selection.period, GroupColumns);
    progress(20);

    const QList<store::phones::Scoped> phones = store::phones::inScope(
        c, selection.scope.kind, selection.scope.id, store::phones::ScopeOrder::ByPlace);
    const QStringList noMinutes(grid.columns.size(), QStringLiteral("0"));
    QHash<QString, int> rowOf;
    for (const store::phones::Scoped &phone : phones) {
        // A group id other than "0" marks a pooled phone. Rows keep the order inScope returns, and
        // rowOf maps each phone id to its row for the usage pass.
        const bool pooled = phone.row.groupid != QLatin1String("0");
        grid.anyPooled = grid.anyPooled || pooled;
        rowOf.insert(phone.phoneId, int(grid.rows.size()));
        grid.rows << GroupRow{.phoneId = phone.phoneId,
                              .mark = pooled ? QStringLiteral("*") : QStringLiteral(" "),
                              .alias = phone.row.alias,
                              .allotment = phone.row.pkmins,
                              .minutes = noMinutes,
                              .groupid = phone.row.groupid};
    }
    progress(40);

    // A pooled phone's allotment is its share of the pool, in whole minutes, over the phones
    // carrying its number in every company; an unlimited pool is "U" for each of them, as every
    // other report shows it, and a group without a Groups row has no minutes to share.
    if (grid.anyPooled) {
        // Every pool is read in one call rather than per phone; pools.value gives a default Pool
        // for a group id without an entry.
        const QHash<QString, usage_reports::Pool> pools = usage_reports::readPools(c);
        for (GroupRow &row : grid.rows)
            if (row.mark == QLatin1String("*"))
                row.allotment = usage_reports::PooledAllotment(pools.value(row.groupid), 0);
    }
    progress(60);

    // The months of every phone in one statement, grouped by phone: a phone is complete once
    // the rows have moved on to another (or have ended), and the bar takes a step for it.
    const int n = int(grid.rows.size());
    int complete = 0;
    auto stepTo = [&](int done) {
        while (complete < done) {
            ++complete;
            progress(60 + 40.0 * complete / n);
        }
    };
    const auto index = columnIndex(grid.columns);
    // One flag per cell, row by row: cell (r, column) sits at r * columns + column, so only the
    // first Usage row of each phone's month is kept.
    QList<bool> found(n * grid.columns.size(), false);
    std::optional<QString> current;
    int r = -1; // the row of the current phone; -1 for a phone the grid does not list
    store::usage::forEachInMonths(c,
                                  store::phones::Selection::ofScope(selection.scope.kind, selection.scope.id),
                                  monthsOf(grid.columns), [&](const store::usage::Row &row) {
                                      // A change of phone id completes the previous phone only if
                                      // it was a listed one, so rows of unlisted phones advance no
                                      // progress.
                                      if (!current || row.phoneid != *current) {
                                          if (r >= 0) stepTo(complete + 1);
                                          current = row.phoneid;
                                          r = rowOf.value(row.phoneid, -1);
                                      }
                                      if (r < 0) return;
                                      const int column = index.value({row.month, row.year}, -1);
                                      if (column < 0 || found[r * grid.columns.size() + column]) return;
                                      found[r * grid.columns.size() + column] = true;
                                      grid.rows[r].minutes[column] = minutesOf(row, selection.minutes);
                                  });
    // Completes the last phone and any listed phones that had no Usage rows, bringing the bar to
    // 100.
    stepTo(n);
    return grid;
}

} // namespace usage_grids
