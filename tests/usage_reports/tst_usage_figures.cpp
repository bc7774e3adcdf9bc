/*
 * Checks the usage report figures with Qt Test, using texts alone and no database. The cases cover
 * how one group row's allotment and usage split into cells, how a report's rows add up to totals
 * and a largest overage, how a group title is built, how a year of month texts becomes chart cells
 * and summary figures, and how member averages compare with a shared pool. Each data-driven slot
 * is paired with a _data function that declares named, typed columns. The body must fetch those
 * columns under the same names and types. Most checks compare whole string lists, so the order of
 * the fields in each list matters.
 */
#include "usage_reports/group_manager_figures.h"
#include "usage_reports/group_usage_figures.h"
#include "usage_reports/usage_chart_figures.h"

#include <QtTest>

using namespace usage_reports;

// The figures of the usage reports, from texts alone: the group analysis's cells and totals, the
// user chart's cells and figures, and the group manager's total and overage.
class tst_usage_figures : public QObject
{
    Q_OBJECT
private slots:
    void groupCells_data();
    void groupCells();
    void groupTotals();
    void groupTitles();
    void chartCells();
    void chartFigures_data();
    void chartFigures();
    void managerTotals_data();
    void managerTotals();
};

void tst_usage_figures::groupCells_data()
{
    QTest::addColumn<QString>("alloted");
    QTest::addColumn<QString>("used");
    QTest::addColumn<QStringList>("cells"); // within, left, over, then the overage text
    QTest::newRow("400 over a share of 333.3") << "333.3"
                                               << "400" << QStringList{"333.3", "0", "66.7", "66.7"};
    QTest::newRow("within") << "500"
                            << "300" << QStringList{"300", "200", "0", "0"};
    QTest::newRow("exactly the allotment") << "300"
                                           << "300" << QStringList{"300", "0", "0", "0"};
    QTest::newRow("unlimited") << "U"
                               << "300" << QStringList{"300", "0", "0", "NA"};
    QTest::newRow("unlimited, unused") << "U"
                                       << "0" << QStringList{"0", "0", "0", "NA"};
    QTest::newRow("allotment 0") << "0"
                                 << "50" << QStringList{"0", "0", "50", "50"};
    QTest::newRow("shared text read as 0") << "S"
                                           << "20" << QStringList{"0", "0", "20", "20"};
    QTest::newRow("lower-case u is no unlimited") << "u"
                                                  << "20" << QStringList{"0", "0", "20", "20"};
}

// The row goes in with only alloted and used set, and its four cell fields are read back from it
// after the call.
void tst_usage_figures::groupCells()
{
    QFETCH(QString, alloted);
    QFETCH(QString, used);
    QFETCH(QStringList, cells);
    GroupUsageRow row;
    row.alloted = alloted;
    row.used = used;
    GroupUsageCells(row);
    QCOMPARE((QStringList{row.within, row.left, row.over, row.overage}), cells);
}

void tst_usage_figures::groupTotals()
{
    // Builds a row that carries only alias, used and overage, the fields this test sets.
    auto row = [](const QString &alias, const QString &used, const QString &overage) {
        GroupUsageRow r;
        r.alias = alias;
        r.used = used;
        r.overage = overage;
        return r;
    };
    // An empty report still yields figures: the totals are "0" and mostOverage is the fixed
    // no-overage text.
    GroupUsageReport none;
    GroupUsageTotals(none);
    QCOMPARE((QStringList{none.mostOverage, none.totalUsed, none.totalOverage}),
             (QStringList{"No overage occurred", "0", "0"}));

    // The first of two equal overages wins; "NA" counts nothing.
    GroupUsageReport tie;
    // Used adds to 300 + 550 + 400 + 650 = 1900. Overage adds to 150 + 66.7 + 150 = 366.7, with
    // the "NA" skipped. Sales Van and Van both have 150, and Sales Van is listed first.
    tie.rows = {row("Boss", "300", "NA"), row("Sales Van", "550", "150"), row("Truck", "400", "66.7"),
                row("Van", "650", "150")};
    GroupUsageTotals(tie);
    QCOMPARE((QStringList{tie.mostOverage, tie.totalUsed, tie.totalOverage}),
             (QStringList{"150 by Sales Van", "1900", "366.7"}));

    // An overage of "0" does not count as overage having occurred, and neither does "NA".
    GroupUsageReport within;
    within.rows = {row("Boss", "300", "NA"), row("Van", "100", "0")};
    GroupUsageTotals(within);
    QCOMPARE(within.mostOverage, QString("No overage occurred"));
}

void tst_usage_figures::groupTitles()
{
    using store::MinuteType;
    using store::PeriodKind;
    using store::ScopeKind;
    // Packs scope, period and minute type into a nested selection; the two empty braces are the
    // end month and year, which a month or year period leaves empty.
    auto title = [](ScopeKind kind, const QString &id, const QString &scopeTitle, PeriodKind period,
                    const QString &month, const QString &year, MinuteType type) {
        return GroupUsageTitle({{kind, id, scopeTitle}, {period, month, year, {}, {}}, type});
    };
    // Account scope puts "Acc. #" before the scope title, and a month period gives "month/year".
    // Note the two spaces before the parenthesis.
    QCOMPARE(title(ScopeKind::Account, "4", "555-1", PeriodKind::Month, "6", "2026", MinuteType::Peak),
             QString("Peak Usage For The Month Of 6/2026  (Acc. #555-1)"));
    // A year period prefixes "Avg.", shows only the year and drops the month "6".
    QCOMPARE(title(ScopeKind::All, "0", "All", PeriodKind::Year, "6", "2025", MinuteType::OffPeak),
             QString("Avg. OffPeak Usage For The Year 2025  (All)"));
    // Company scope shows the scope title alone in the parentheses.
    QCOMPARE(title(ScopeKind::Company, "3", "Acme", PeriodKind::Month, "12", "2025", MinuteType::M2M),
             QString("M2M Usage For The Month Of 12/2025  (Acme)"));
    // A month "0" is the whole year as well.
    QCOMPARE(title(ScopeKind::All, "0", "All", PeriodKind::Month, "0", "2025", MinuteType::OffPeak),
             QString("Avg. OffPeak Usage For The Year 2025  (All)"));
}

// January 300, February 450, March 400, the rest 0, against 400. Each triple is usage up to the
// allotment, what is left, then the excess. January gives 300/100/0, February 400/0/50, March
// 400/0/0, and unused April 0/400/0.
void tst_usage_figures::chartCells()
{
    QStringList months(12, "0");
    months[0] = "300";
    months[1] = "450";
    months[2] = "400";
    UsageChartFigures f = ComputeUsageChart(months, "400", "2005");
    QCOMPARE((QStringList{f.cells[0].begin(), f.cells[0].end()}), (QStringList{"300", "100", "0"}));
    QCOMPARE((QStringList{f.cells[1].begin(), f.cells[1].end()}), (QStringList{"400", "0", "50"}));
    QCOMPARE((QStringList{f.cells[2].begin(), f.cells[2].end()}), (QStringList{"400", "0", "0"}));
    QCOMPARE((QStringList{f.cells[3].begin(), f.cells[3].end()}), (QStringList{"0", "400", "0"}));

    // Against "U" a month shows its usage as is, with nothing left and nothing over, even when it
    // is zero.
    f = ComputeUsageChart(months, "U", "2005");
    QCOMPARE((QStringList{f.cells[1].begin(), f.cells[1].end()}), (QStringList{"450", "0", "0"}));
    QCOMPARE((QStringList{f.cells[3].begin(), f.cells[3].end()}), (QStringList{"0", "0", "0"}));

    // Zero allotment: every month with usage is all overage; a text allotment stands in column 1.
    f = ComputeUsageChart(months, "0", "2005");
    QCOMPARE((QStringList{f.cells[1].begin(), f.cells[1].end()}), (QStringList{"0", "0", "450"}));
    f = ComputeUsageChart(months, "abc", "2005");
    QCOMPARE((QStringList{f.cells[1].begin(), f.cells[1].end()}), (QStringList{"abc", "0", "450"}));
    // An unused month also shows the text allotment in the first column.
    QCOMPARE((QStringList{f.cells[3].begin(), f.cells[3].end()}), (QStringList{"abc", "0", "0"}));
}

// The average counts only months with usage, and the lowest is the first month that has none.
// Trace of the first row: (300 + 450) / 2 = 375, and 375 / 400 = 93.75, shown as "93.8%". For
// equal months, the sum 1390 / 12 = 115.8 shows as "116" and 11.6%, and the earlier 500 and 10
// win. For 1 and 2, the average 1.5 shows as "2", but 1.5 / 3 gives 50%. For " 12" and "1e1", (12
// + 10) / 2 = 11, and the highest keeps its leading space.
void tst_usage_figures::chartFigures_data()
{
    QTest::addColumn<QStringList>("months"); // the months from January, the rest "0"
    QTest::addColumn<QString>("allotment");
    // average, allocated, percentage, highest, on, lowest, on
    QTest::addColumn<QStringList>("figures");
    QTest::newRow("two months against 400")
        << QStringList{"300", "450"} << "400"
        << QStringList{"375", "400", "93.8%", "450", "2/2005", "0", "3/2005"};
    QTest::newRow("numbers, not texts, compared")
        << QStringList{"900", "1200"} << "1000"
        << QStringList{"1050", "1000", "105%", "1200", "2/2005", "0", "3/2005"};
    QTest::newRow("the earlier of equal months")
        << QStringList{"20", "500", "10", "500", "10", "20", "30", "40", "50", "60", "70", "80"} << "1000"
        << QStringList{"116", "1000", "11.6%", "500", "2/2005", "10", "3/2005"};
    QTest::newRow("unlimited") << QStringList{"300"} << "U"
                               << QStringList{"300", "Unlimited", "NA", "300", "1/2005", "0", "2/2005"};
    QTest::newRow("allotment 0") << QStringList{"300"} << "0"
                                 << QStringList{"300", "0", "NA", "300", "1/2005", "0", "2/2005"};
    QTest::newRow("no usage at all") << QStringList{} << "300"
                                     << QStringList{"0", "300", "0%", "0", "1/2005", "0", "1/2005"};
    QTest::newRow("no usage, allotment 0 says NA first")
        << QStringList{} << "0" << QStringList{"0", "0", "NA", "0", "1/2005", "0", "1/2005"};
    // "0.0" and "00" count as used months, so 300 / 3 = 100. The lowest is "0.0" on January, kept
    // as typed.
    QTest::newRow("0.0 and 00 count, 0 does not")
        << QStringList{"0.0", "00", "300", "0"} << "300"
        << QStringList{"100", "300", "33.3%", "300", "3/2005", "0.0", "1/2005"};
    QTest::newRow("percentage from the unrounded average")
        << QStringList{"1", "2"} << "3" << QStringList{"2", "3", "50%", "2", "2/2005", "0", "3/2005"};
    QTest::newRow("what-if abc") << QStringList{"300"} << "abc"
                                 << QStringList{"300", "abc", "NA", "300", "1/2005", "0", "2/2005"};
    QTest::newRow("what-if empty") << QStringList{"300"} << ""
                                   << QStringList{"300", "", "NA", "300", "1/2005", "0", "2/2005"};
    QTest::newRow("what-if lower-case u")
        << QStringList{"300"} << "u" << QStringList{"300", "u", "NA", "300", "1/2005", "0", "2/2005"};
    QTest::newRow("highest keeps the text as stored")
        << QStringList{" 12", "1e1"} << "20"
        << QStringList{"11", "20", "55%", " 12", "1/2005", "0", "3/2005"};
}

// The months are padded with "0" to a full year. The year text "2005" supplies the year in the
// highestOn and lowestOn dates.
void tst_usage_figures::chartFigures()
{
    QFETCH(QStringList, months);
    QFETCH(QString, allotment);
    QFETCH(QStringList, figures);
    while (months.size() < 12)
        months << "0";
    const UsageChartFigures f = ComputeUsageChart(months, allotment, "2005");
    QCOMPARE(
        (QStringList{f.average, f.allocated, f.percentage, f.highest, f.highestOn, f.lowest, f.lowestOn}),
        figures);
}

// The averages are added and compared with the shared pool. For example, 450 + 0 + 620 = 1070
// against 1000 gives an overage of 70 and red. A total equal to or below the pool gives 0 and no
// red. 100.2 + 100.3 = 200.5 is 0.5 over. A shared text of dashes counts as 0, so the whole total
// is overage. "U" gives "NA" without red.
void tst_usage_figures::managerTotals_data()
{
    QTest::addColumn<QStringList>("averages");
    QTest::addColumn<QString>("shared");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("overage");
    QTest::addColumn<bool>("red");
    QTest::newRow("70 over 1000") << QStringList{"450", "0", "620"} << "1000"
                                  << "1070"
                                  << "70" << true;
    QTest::newRow("exactly the pool") << QStringList{"450", "0", "620"} << "1070"
                                      << "1070"
                                      << "0" << false;
    QTest::newRow("below the pool") << QStringList{"450", "0", "620"} << "1100"
                                    << "1070"
                                    << "0" << false;
    QTest::newRow("shown values added") << QStringList{"100.2", "100.3"} << "200"
                                        << "200.5"
                                        << "0.5" << true;
    QTest::newRow("no Groups row counts 0") << QStringList{"5"} << "---------"
                                            << "5"
                                            << "5" << true;
    QTest::newRow("unlimited pool") << QStringList{"450", "620"} << "U"
                                    << "1070"
                                    << "NA" << false;
    QTest::newRow("no members") << QStringList{} << "1000"
                                << "0"
                                << "0" << false;
}

// QTEST compares each result with the current row's column of that name, so the "red" column holds
// the expected overPool.
void tst_usage_figures::managerTotals()
{
    QFETCH(QStringList, averages);
    QFETCH(QString, shared);
    QList<GroupMember> members;
    for (const QString &a : averages)
        members << GroupMember{"m", a};
    const GroupManagerTotals t = GroupManagerTotal(members, shared);
    QTEST(t.total, "total");
    QTEST(t.overage, "overage");
    QTEST(t.overPool, "red");
}

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is declared
// inside this source file.
QTEST_MAIN(tst_usage_figures)
#include "tst_usage_figures.moc"
