/*
 * Tests the group usage analysis, which is reached through its wizard. openWizard() opens the main
 * window, waits until its Label16 holds the first company's id, and triggers "UsageGroup". build()
 * picks scope, period and type by index in Combo5, Combo6 and Combo2, clicks Command1 and waits
 * for the report's Timer1 to stop. Each test seeds phones, group pools and usage rows, then
 * compares the report's parallel list columns, its summary labels and its ChartGrid. The indices
 * follow the wizard's lists: scope 0 All, 1 Company, 2 Account; period 0 Month, 1 Year; type 0
 * Peak, 1 OffPeak, 2 M2M.
 */
#include "app/frmMain.h"
#include "support/drawn_chart.h"
#include "support/fixture_test.h"
#include "support/gui.h"
#include "support/platform_hosts.h"
#include "ui_common/chart_grid.h"
#include "usage_reports/GroupUsage.h"
#include "usage_reports/GrpUsageWiz.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QtTest>

using namespace testsupport;

// The group usage analysis, opened through its wizard from the main window's command.
class tst_group_usage : public testsupport::FixtureTest
{
    Q_OBJECT
private slots:
    void wizardHandsOverTheSelection();
    void pooledSharesAndUnlimitedPlans();
    void scopeAllCountsEveryCompany();
    void emptyScope();
    void yearAveragesAndHalves();
    void typedMonthZeroIsTheWholeYear();
    void offPeakAgainstThePeakAllotment();
    void duplicateAliasesStayTwoRows();
    void chartOfOnePhoneNamesItsColumns();
    void everyNameShowsWhole_data();
    void everyNameShowsWhole();
    void typedMonthOfAMegabyte();
    void openReportOnlyComesToTheFront();
    void printsTheWindow();

private:
    void prepare() override;
    // Opens the main window and runs its Reports > Group Reports > "Usage/Overage".
    GrpUsageWiz *openWizard();
    // Picks the wizard's scope, period and type by position, then "Build"; the report loaded.
    GroupUsage *build(GrpUsageWiz *wizard, int scope, int period, int type);
    QStringList column(const char *name) { return items(control<QListWidget>(report, name)); }
    QStringList chartRow(int r);
    // Only the report is cleared, because openWizard() replaces main on every call.
    void finish() override { report = nullptr; }

    frmMain *main = nullptr;
    GroupUsage *report = nullptr;
    QString co, acc, other, otherAcc;
};

void tst_group_usage::prepare()
{
    co = fx->addCompany("Acme");
    acc = fx->addAccount(co, "555-1");
    other = fx->addCompany("Beta");
    otherAcc = fx->addAccount(other, "777-2");
}

GrpUsageWiz *tst_group_usage::openWizard()
{
    main = ui::openWindow<frmMain>();
    ui::bringToFront(main);
    // The wizard takes the main window's company and account when it opens, so the main window
    // must have loaded them first.
    if (!QTest::qWaitFor([&] { return labelText(main, "Label16") == co; })) return nullptr;
    trigger(main, "UsageGroup");
    return ui::findWindow<GrpUsageWiz>();
}

GroupUsage *tst_group_usage::build(GrpUsageWiz *wizard, int scope, int period, int type)
{
    // A null wizard passes through as null, so QVERIFY(build(openWizard(), ...)) fails instead of
    // dereferencing it.
    if (!wizard) return nullptr;
    choose(wizard, "Combo5", scope);
    choose(wizard, "Combo6", period);
    choose(wizard, "Combo2", type);
    click(wizard, "Command1");
    report = ui::findWindow<GroupUsage>();
    // A report whose load does not end within qWaitFor's default five seconds also yields null.
    if (!report || !QTest::qWaitFor([&] { return !timer(report, "Timer1")->isActive(); })) return nullptr;
    return report;
}

QStringList tst_group_usage::chartRow(int r)
{
    auto *chart = control<ChartGrid>(report, "MSChart1");
    // The row label, then the three value columns: used within allotment, allotment not used, and
    // overage. Rows are numbered from 1.
    return {chart->rowLabel(r), chart->cell(r, 1), chart->cell(r, 2), chart->cell(r, 3)};
}

void tst_group_usage::wizardHandsOverTheSelection()
{
    GrpUsageWiz *wizard = openWizard();
    QVERIFY(wizard && wizard->isVisible());
    QCOMPARE(wizard->windowTitle(), QString("Group Usage Report Wizard"));
    QCOMPARE(holderText(wizard, "CoID"), co);
    QCOMPARE(holderText(wizard, "AccID"), acc);
    QCOMPARE(holderText(wizard, "Company"), QString("Acme"));
    QCOMPARE(holderText(wizard, "Account"), QString("555-1"));
    for (const char *hidden : {"CoID", "AccID", "Company", "Account"})
        QVERIFY2(!control<QWidget>(wizard, hidden)->isVisible(), hidden);
    QCOMPARE(items(control<QComboBox>(wizard, "Combo5")), (QStringList{"All", "Company", "Account"}));
    QCOMPARE(items(control<QComboBox>(wizard, "Combo6")), (QStringList{"Month", "Year"}));
    QCOMPARE(items(control<QComboBox>(wizard, "Combo2")), (QStringList{"Peak", "OffPeak", "M2M"}));
    QCOMPARE(control<QComboBox>(wizard, "Combo5")->currentText(), QString("Account"));
    QCOMPARE(control<QComboBox>(wizard, "Combo6")->currentText(), QString("Month"));
    QCOMPARE(control<QComboBox>(wizard, "Combo2")->currentText(), QString("Peak"));
    QCOMPARE(control<QComboBox>(wizard, "Combo4")->currentText(), QString("6"));
    QCOMPARE(control<QComboBox>(wizard, "Combo1")->currentText(), QString("2026"));
    QCOMPARE(items(control<QComboBox>(wizard, "Combo1")).first(), QString("2023"));
    // Scope, period and type are picked, never typed.
    for (const char *picked : {"Combo5", "Combo6", "Combo2"})
        QVERIFY2(!control<QComboBox>(wizard, picked)->isEditable(), picked);

    // "Year" turns the month picker off and "Month" on again.
    choose(wizard, "Combo6", 1);
    QVERIFY(!control<QComboBox>(wizard, "Combo4")->isEnabled());
    choose(wizard, "Combo6", 0);
    QVERIFY(control<QComboBox>(wizard, "Combo4")->isEnabled());

    // Each scope's id and title; the month handed over is "0" for a year.
    const struct
    {
        int scope, period, type;
        QStringList holders; // Grp, id, tl, year, month, Tpe
    } cases[] = {
        {2, 1, 2, {"2", acc, "Acc. #555-1", "2026", "0", "2"}},
        {1, 0, 1, {"1", co, "Acme", "2026", "6", "1"}},
        {0, 0, 0, {"0", "0", "All", "2026", "6", "0"}},
    };
    // Build closes the wizard, so each case closes its report and opens the wizard again for the
    // next case.
    for (const auto &c : cases) {
        QVERIFY(build(wizard, c.scope, c.period, c.type));
        QTRY_VERIFY(!ui::findWindow<GrpUsageWiz>());
        QStringList holders;
        for (const char *h : {"Grp", "id", "tl", "year", "month", "Tpe"}) {
            holders << holderText(report, h);
            // The hidden holders carry the picks: the scope index, the company or account id ("0"
            // for All), the title, year, month and type index.
            QVERIFY2(!control<QWidget>(report, h)->isVisible(), h);
        }
        QCOMPARE(holders, c.holders);
        QCOMPARE(report->windowTitle(), QString("Group Usage Analysis"));
        // The report always comes up at a fixed 565x590 frame.
        QCOMPARE(report->frameGeometry().size(), QSize(565, 590));
        report->close();
        QTRY_VERIFY(!ui::findWindow<GroupUsage>());
        wizard = openWizard();
    }

    // Opened again while open: the pickers stay, the holders take the main window's context now.
    choose(wizard, "Combo5", 0);
    // Picking Beta in the main window changes its current company; a second "UsageGroup" then
    // hands that company to the wizard that is still open.
    choose(main, "Combo1", 1);
    QCOMPARE(main->coId(), other);
    trigger(main, "UsageGroup");
    // It is the same wizard object, and its Combo5 keeps the "All" picked before.
    QCOMPARE(ui::findWindow<GrpUsageWiz>(), wizard);
    QCOMPARE(control<QComboBox>(wizard, "Combo5")->currentText(), QString("All"));
    QCOMPARE(holderText(wizard, "CoID"), other);
    QCOMPARE(holderText(wizard, "AccID"), otherAcc);
    QCOMPARE(holderText(wizard, "Company"), QString("Beta"));
    QCOMPARE(holderText(wizard, "Account"), QString("777-2"));
    wizard->close();
}

void tst_group_usage::pooledSharesAndUnlimitedPlans()
{
    auto phone = [&](const QString &alias, const QString &pkmins, const QString &group,
                     const QString &company, const QString &account) {
        Fixture::PhoneRow p{company, account, alias};
        p.pkmins = pkmins;
        p.groupid = group;
        return fx->addPhone(p);
    };
    // Van and Truck share group 7's pool with Far, which sits under Beta. Sales Van and Boss are
    // group 0, with their own 400-minute and unlimited plans.
    const QString van = phone("Van", "S", "7", co, acc);
    const QString truck = phone("Truck", "S", "7", co, acc);
    const QString sales = phone("Sales Van", "400", "0", co, acc);
    const QString boss = phone("Boss", "U", "0", co, acc);
    const QString open = phone("Open", "S", "9", co, acc);  // its pool is unlimited
    const QString lost = phone("Lost", "S", "11", co, acc); // its group has no Groups row
    phone("Far", "S", "7", other, otherAcc);                // outside the scope, in the pool
    fx->addGroup("7", co, acc, "1000");
    fx->addGroup("9", co, acc, "U");
    fx->addUsage(van, co, "6", "2026", "400");
    fx->addUsage(truck, co, "6", "2026", "100");
    fx->addUsage(sales, co, "6", "2026", "550");
    fx->addUsage(sales, co, "5", "2026", "9999"); // another month
    fx->addUsage(boss, co, "6", "2026", "300");
    fx->addUsage(open, co, "6", "2026", "80");
    fx->addUsage(lost, co, "6", "2026", "5");

    QVERIFY(build(openWizard(), 2, 0, 0));
    // Far is left out because it is outside the chosen account.
    QCOMPARE(column("Alias"), (QStringList{"Van", "Truck", "Sales Van", "Boss", "Open", "Lost"}));
    QCOMPARE(column("PhoneID"), (QStringList{van, truck, sales, boss, open, lost}));
    // "*" marks each phone in a group other than "0", whether or not that group has a pool row.
    QCOMPARE(column("List1"), (QStringList{"*", "*", " ", " ", "*", "*"}));
    // Only June rows count, so Sales Van's 9999 for May is ignored.
    QCOMPARE(column("Used"), (QStringList{"400", "100", "550", "300", "80", "5"}));
    // 1000 minutes over the three phones of group 7, wherever they are.
    QCOMPARE(column("Alloted"), (QStringList{"333.3", "333.3", "400", "U", "U", "0"}));
    // Used minus allotment, floored at 0: Van 400 - 333.3 = 66.7, Sales Van 550 - 400 = 150, Lost
    // 5 - 0 = 5. Unlimited plans and pools give "NA".
    QCOMPARE(column("Overage"), (QStringList{"66.7", "0", "150", "NA", "NA", "5"}));
    QVERIFY(control<QLabel>(report, "Label2")->isVisible());
    QCOMPARE(labelText(report, "Label2"),
             QString("* Note: This User Shares Minutes With Other Users.  For A More Accurate Breakdown Of "
                     "Allocated Minutes, Use The Group Manager."));
    // The largest overage and the phone that ran it up.
    QCOMPARE(labelText(report, "Label9"), QString("150 by Sales Van"));
    // 400 + 100 + 550 + 300 + 80 + 5 = 1435 minutes used.
    QCOMPARE(labelText(report, "Label28"), QString("1435"));
    // The overages summed: 66.7 + 150 + 5 = 221.7.
    QCOMPARE(labelText(report, "Label8"), QString("221.7"));

    auto *chart = control<ChartGrid>(report, "MSChart1");
    QCOMPARE(chart->title(), QString("Peak Usage For The Month Of 6/2026  (Acc. #555-1)"));
    QCOMPARE(chart->rowCount(), 6);
    QCOMPARE(chart->columnCount(), 3);
    // "Within allotment" is the smaller of used and allotted, and "not used" is the rest of the
    // allotment; for Truck that is 100 and 333.3 - 100 = 233.3. An unlimited plan shows all its
    // use as within allotment, and Lost shows all of its use as overage.
    QCOMPARE(chartRow(1), (QStringList{"Van", "333.3", "0", "66.7"}));
    QCOMPARE(chartRow(2), (QStringList{"Truck", "100", "233.3", "0"}));
    QCOMPARE(chartRow(3), (QStringList{"Sales Van", "400", "0", "150"}));
    QCOMPARE(chartRow(4), (QStringList{"Boss", "300", "0", "0"}));
    QCOMPARE(chartRow(5), (QStringList{"Open", "80", "0", "0"}));
    QCOMPARE(chartRow(6), (QStringList{"Lost", "0", "0", "5"}));
    QCOMPARE(fx->count("Phone"), 7); // the report wrote nothing
}

void tst_group_usage::scopeAllCountsEveryCompany()
{
    // Two phones both 150 over: the first of them is named.
    auto phone = [&](const QString &alias, const QString &company, const QString &account,
                     const QString &used) {
        const QString id = fx->addPhone({company, account, alias});
        fx->addUsage(id, company, "6", "2026", used);
    };
    phone("North", co, acc, "650");
    // South is under Beta and is counted because the scope is All.
    phone("South", other, otherAcc, "650");
    phone("East", co, acc, "100");
    QVERIFY(build(openWizard(), 0, 0, 0));
    QCOMPARE(column("Alias"), (QStringList{"North", "South", "East"}));
    // Phones made without a plan get the fixture's 500 minutes, so 650 is 150 over and East's 100
    // is under.
    QCOMPARE(column("Overage"), (QStringList{"150", "150", "0"}));
    QCOMPARE(labelText(report, "Label9"), QString("150 by North"));
    // 650 + 650 + 100 = 1400 minutes used, and 150 + 150 = 300 over.
    QCOMPARE(labelText(report, "Label28"), QString("1400"));
    QCOMPARE(labelText(report, "Label8"), QString("300"));
    QCOMPARE(control<ChartGrid>(report, "MSChart1")->title(),
             QString("Peak Usage For The Month Of 6/2026  (All)"));
    // No phone is grouped, so the shared-minutes note stays hidden.
    QVERIFY(!control<QLabel>(report, "Label2")->isVisible());
}

void tst_group_usage::emptyScope()
{
    fx->addPhone({other, otherAcc, "Elsewhere"});
    // Account scope on Acme's account finds no phone; every column, the chart and the totals show
    // their empty values.
    QVERIFY(build(openWizard(), 2, 0, 0));
    for (const char *list : {"List1", "Alias", "Used", "Alloted", "Overage", "PhoneID"})
        QVERIFY2(column(list).isEmpty(), list);
    QCOMPARE(control<ChartGrid>(report, "MSChart1")->rowCount(), 0);
    QCOMPARE(labelText(report, "Label9"), QString("No overage occurred"));
    QCOMPARE(labelText(report, "Label28"), QString("0"));
    QCOMPARE(labelText(report, "Label8"), QString("0"));
    QVERIFY(!control<QLabel>(report, "Label2")->isVisible());
}

void tst_group_usage::yearAveragesAndHalves()
{
    const QString three = fx->addPhone({co, acc, "Three"});
    const QString none = fx->addPhone({co, acc, "None"});
    const QString low = fx->addPhone({co, acc, "Low"});
    const QString high = fx->addPhone({co, acc, "High"});
    for (const char *m : {"1", "2", "3"})
        fx->addUsage(three, co, m, "2026", QString::number(100 * QString(m).toInt()));
    fx->addUsage(three, co, "1", "2025", "5000");
    fx->addUsage(none, co, "1", "2025", "50");
    // Two rows of one month average, and the halves go to the even neighbour.
    fx->addUsage(low, co, "6", "2026", "2");
    fx->addUsage(low, co, "6", "2026", "3");
    fx->addUsage(high, co, "6", "2026", "3");
    fx->addUsage(high, co, "6", "2026", "4");

    QVERIFY(build(openWizard(), 2, 1, 0));
    // Year 2026 averages Three's 100, 200 and 300 to 200 and ignores its 2025 row. None has only
    // 2025 usage, so it shows 0. Low's (2 + 3) / 2 = 2.5 goes to 2 and High's 3.5 goes to 4.
    QCOMPARE(column("Used"), (QStringList{"200", "0", "2", "4"}));
    QCOMPARE(control<ChartGrid>(report, "MSChart1")->title(),
             QString("Avg. Peak Usage For The Year 2026  (Acc. #555-1)"));
    report->close();
    QTRY_VERIFY(!ui::findWindow<GroupUsage>());

    QVERIFY(build(openWizard(), 2, 0, 0));
    // June alone holds no rows for Three or None, so both show 0.
    QCOMPARE(column("Used"), (QStringList{"0", "0", "2", "4"}));
}

void tst_group_usage::typedMonthZeroIsTheWholeYear()
{
    const QString p = fx->addPhone({co, acc, "Typed"});
    fx->addUsage(p, co, "2", "2026", "100");
    fx->addUsage(p, co, "9", "2026", "300");
    GrpUsageWiz *wizard = openWizard();
    QVERIFY(wizard);
    // Typing "0" in the month box while Month is picked hands month "0" over. The report takes
    // that as the whole year: (100 + 300) / 2 = 200.
    typeInCombo(wizard, "Combo4", "0");
    QVERIFY(build(wizard, 2, 0, 0));
    QCOMPARE(holderText(report, "month"), QString("0"));
    QCOMPARE(column("Used"), QStringList{"200"});
    QCOMPARE(control<ChartGrid>(report, "MSChart1")->title(),
             QString("Avg. Peak Usage For The Year 2026  (Acc. #555-1)"));
}

void tst_group_usage::offPeakAgainstThePeakAllotment()
{
    Fixture::PhoneRow row{co, acc, "Night"};
    row.pkmins = "100";
    row.opkmins = "5000";
    const QString p = fx->addPhone(row);
    // The three usage figures for June: peak 10, OffPeak 250, M2M 7.
    fx->addUsage(p, co, "6", "2026", "10", "250", "7");
    QVERIFY(build(openWizard(), 2, 0, 1));
    QCOMPARE(column("Used"), QStringList{"250"});
    // OffPeak use is set against the 100-minute peak allotment, not the 5000 off-peak one: 250 -
    // 100 = 150.
    QCOMPARE(column("Alloted"), QStringList{"100"});
    QCOMPARE(column("Overage"), QStringList{"150"});
    QCOMPARE(control<ChartGrid>(report, "MSChart1")->title(),
             QString("OffPeak Usage For The Month Of 6/2026  (Acc. #555-1)"));
    report->close();
    QTRY_VERIFY(!ui::findWindow<GroupUsage>());
    QVERIFY(build(openWizard(), 2, 0, 2));
    // Type M2M shows the third usage figure.
    QCOMPARE(column("Used"), QStringList{"7"});
}

void tst_group_usage::duplicateAliasesStayTwoRows()
{
    const QString a = fx->addPhone({co, acc, "Van"});
    const QString b = fx->addPhone({co, acc, "Van"});
    fx->addUsage(a, co, "6", "2026", "100");
    fx->addUsage(b, co, "6", "2026", "700");
    QVERIFY(build(openWizard(), 2, 0, 0));
    // Two phones both named Van, each with the 500-minute default. The first uses 100 and leaves
    // 400 unused; the second uses 700, which is 500 within and 200 over.
    QCOMPARE(chartRow(1), (QStringList{"Van", "100", "400", "0"}));
    QCOMPARE(chartRow(2), (QStringList{"Van", "500", "0", "200"}));
    auto *chart = control<ChartGrid>(report, "MSChart1");
    // The axes are read after updateChart(). The category axis has two entries, so the shared name
    // is not merged into one bar.
    chart->updateChart();
    const auto axes = chart->chart()->axes(Qt::Horizontal);
    QCOMPARE(axes.size(), 1);
    QCOMPARE(qobject_cast<QBarCategoryAxis *>(axes.first())->count(), 2);
}

void tst_group_usage::chartOfOnePhoneNamesItsColumns()
{
    const QString p = fx->addPhone({co, acc, "Sales Van"});
    fx->addUsage(p, co, "6", "2026", "550"); // 50 over its 500
    QVERIFY(build(openWizard(), 2, 0, 0));
    const DrawnChart drawn = drawnChart(control<ChartGrid>(report, "MSChart1"));
    QCOMPARE(drawn.series, (QStringList{"Used Within Allotment", "Allotment Not Used", "Overage"}));
    QVERIFY(drawn.legend);
    QCOMPARE(drawn.categories, QStringList{"Sales Van"});
    // One value per series for the single category: 500 within, 0 unused, 50 over.
    QCOMPARE(drawn.values, (QList<QList<double>>{{500}, {0}, {50}}));
}

void tst_group_usage::everyNameShowsWhole_data()
{
    QTest::addColumn<int>("phones");
    QTest::newRow("13 phones") << 13;
    QTest::newRow("14 phones, the list scrolls") << 14;
    QTest::newRow("20 phones") << 20;
}

void tst_group_usage::everyNameShowsWhole()
{
    // Ordinary names of 10 to 20 characters, two alike but for their last one.
    QFETCH(int, phones);
    const QStringList names = {"Dana Whitfield",      "Priya Raghunathan",   "Warehouse Floor 1",
                               "Warehouse Floor 2",   "Owen Fitzgerald",     "Marcus Delacroix",
                               "Sales Van North",     "Front Desk Lobby",    "Eleanor Vasquez",
                               "Tobias Lindqvist",    "Service Truck 12",    "Harriet Okonkwo",
                               "Conference Room B",   "Receiving Dock East", "Genevieve Marchetti",
                               "Maintenance Shop 3",  "Bartholomew Finch",   "Night Security Desk",
                               "Loading Bay Forklift", "Cassandra Whitmore"};
    // Usage of 200, 240, 280 and so on, one distinct figure per phone.
    for (int i = 0; i < phones; ++i)
        fx->addUsage(fx->addPhone({co, acc, names[i]}), co, "6", "2026", QString::number(200 + 40 * i));
    QVERIFY(build(openWizard(), 2, 0, 0));
    QTest::qWait(50); // laid out at its outer size
    const QStringList shown = names.mid(0, phones);

    // The chart's labels as Qt Charts drew them: each name whole, in its place, none over another.
    const QList<DrawnLabel> drawn = drawnLabels(control<ChartGrid>(report, "MSChart1"));
    QStringList texts;
    for (const DrawnLabel &label : drawn)
        texts << label.text;
    QCOMPARE(texts, shown);
    // Each drawn label's box ends at or before the point where the next one begins.
    for (qsizetype i = 1; i < drawn.size(); ++i)
        QVERIFY2(drawn[i - 1].box.right() <= drawn[i].box.left(), qPrintable(drawn[i].text));

    // The names column shows each name whole, never scrolls sideways, and its last row, scrolled
    // to, lies whole in it and level with its figures.
    auto *alias = control<QListWidget>(report, "Alias");
    auto *used = control<QListWidget>(report, "Used");
    QCOMPARE(items(alias), shown);
    // No row of the names column may have its text cut.
    QCOMPARE(rowsCut(alias), QStringList());
    QVERIFY(!alias->horizontalScrollBar()->isVisible());
    alias->scrollToBottom();
    QCoreApplication::processEvents();
    // After scrolling to the bottom, the last row's rectangle must lie wholly inside the viewport.
    const QRect last = alias->visualItemRect(alias->item(phones - 1));
    QVERIFY2(alias->viewport()->rect().contains(last), qPrintable(QString("last row at %1, %2 high").arg(last.top()).arg(last.height())));
    // The Used list has followed the scroll: its last row has the same top as the names column's
    // last row.
    QCOMPARE(used->visualItemRect(used->item(phones - 1)).top(), last.top());
    QVERIFY(used->viewport()->rect().contains(used->visualItemRect(used->item(phones - 1))));
}

void tst_group_usage::typedMonthOfAMegabyte()
{
    fx->addUsage(fx->addPhone({co, acc, "Van"}), co, "6", "2026", "120");
    GrpUsageWiz *wizard = openWizard();
    QVERIFY(wizard);
    auto *months = control<QComboBox>(wizard, "Combo4");
    // 1 << 20 = 1,048,576 digit characters.
    months->setEditText(QString(1 << 20, QLatin1Char('6')));
    const QString month = months->currentText(); // as much as the box takes
    QElapsedTimer clock;
    clock.start();
    QVERIFY(build(wizard, 2, 0, 0));
    auto *chart = control<ChartGrid>(report, "MSChart1");
    chart->picture(); // drawn
    // Building the report and drawing its chart together must take less than a second.
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString("%1 ms").arg(clock.elapsed())));
    // The month text goes into the title unchanged.
    QCOMPARE(chart->title(), "Peak Usage For The Month Of " + month + "/2026  (Acc. #555-1)");
    QCOMPARE(column("Used"), QStringList{"0"}); // no row of that month
}

void tst_group_usage::openReportOnlyComesToTheFront()
{
    const QString p = fx->addPhone({co, acc, "Kept"});
    fx->addUsage(p, co, "6", "2026", "100");
    QVERIFY(build(openWizard(), 2, 0, 0));
    GroupUsage *first = report;
    // Shrunk so the final check shows that Build puts the report back at its fixed size.
    first->resize(300, 300);
    fx->addUsage(p, co, "6", "2026", "300"); // would make the average 200

    GrpUsageWiz *wizard = openWizard();
    QVERIFY(wizard);
    choose(wizard, "Combo5", 0);
    choose(wizard, "Combo6", 1);
    // All and Year are picked this time, but Build only brings the open report to the front. The
    // holders still say Account and June, Used stays 100, Timer1 is not restarted, and the frame
    // is back at 565x590.
    click(wizard, "Command1");
    QTRY_VERIFY(!ui::findWindow<GrpUsageWiz>());
    QCOMPARE(ui::findWindow<GroupUsage>(), first);
    QVERIFY(!timer(first, "Timer1")->isActive());
    QCOMPARE(holderText(first, "Grp"), QString("2"));
    QCOMPARE(holderText(first, "month"), QString("6"));
    QCOMPARE(column("Used"), QStringList{"100"});
    QCOMPARE(first->frameGeometry().size(), QSize(565, 590));
}

void tst_group_usage::printsTheWindow()
{
    fx->addPhone({co, acc, "Printed"});
    QVERIFY(build(openWizard(), 2, 0, 0));
    trigger(report, "Print");
    const QList<ui::PrintDocument> docs = fx->printer.take();
    QCOMPARE(docs.size(), 1);
    QCOMPARE(docs[0].name, QString("Group Usage Analysis"));
    const QSize size = belowMenuBar(report).size();
    // A single document: an empty line, then a picture of the window's area below its menu bar.
    QCOMPARE(outline(docs[0]),
             (QStringList{"line \"\"", QString("picture %1x%2 below").arg(size.width()).arg(size.height())}));
    trigger(report, "Close");
    QTRY_VERIFY(!ui::findWindow<GroupUsage>());
}

QTEST_MAIN(tst_group_usage)
#include "tst_group_usage.moc"
