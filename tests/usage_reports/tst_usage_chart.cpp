/*
 * Drives the user usage chart through the GUI, end to end. Each test puts companies, phones, group
 * pools and monthly usage rows in the fixture. openWizard selects the user in the main window and
 * runs the per-user command. build fills the wizard's year and type, clicks Build and waits for
 * the chart's Timer1 to stop. Assertions then read the chart's hidden holder labels, its grid
 * rows, its figure labels and its drawn series. main and chart are shared by the helpers and
 * cleared in finish; prepare makes the company and account the phones default to.
 */
#include "app/frmMain.h"
#include "data/database.h"
#include "data/periods.h"
#include "support/drawn_chart.h"
#include "support/fixture_test.h"
#include "support/gui.h"
#include "support/platform_hosts.h"
#include "ui_common/chart_grid.h"
#include "usage_reports/UsageChrt.h"
#include "usage_reports/UsageReportWiz.h"

#include <QGroupBox>
#include <QtTest>

using namespace testsupport;

// The user usage chart, opened through its wizard from the main window's per-user command.
class tst_usage_chart : public testsupport::FixtureTest
{
    Q_OBJECT
private slots:
    void wizardListsEachStoredYearOnce();
    void wizardWithoutUsageShowsTheCurrentYear();
    void chartOfAYear();
    void pooledAndUnlimitedAllotments();
    void offPeakAgainstThePeakAllotment();
    void whatIfReadsNoTableAndDefaultReloads();
    void phoneWhoseRowIsGone();
    void openChartKeepsItsSelection();
    void printsTheWindow();

private:
    void prepare() override;
    // Empty company or account falls back to the ones made in prepare; returns the new phone's id,
    // which the usage rows refer to.
    QString phone(const QString &alias, const QString &pkmins, const QString &group = "0",
                  const QString &company = {}, const QString &account = {});
    // Selects a user in the main window and runs Reports > User Reports > "Usage/Overage".
    UsageReportWiz *openWizard(const QString &alias);
    // Picks the year text and the type position, then "Build"; the chart loaded.
    UsageChrt *build(UsageReportWiz *wizard, const QString &year, int type = 0);
    QStringList row(int m);
    QStringList figures();
    // Clearing the pointers makes the next test open its own main window, since openWizard only
    // opens one when main is null.
    void finish() override
    {
        chart = nullptr;
        main = nullptr;
    }

    // Opened lazily by openWizard and kept for the test, so later wizards come from the same
    // window.
    frmMain *main = nullptr;
    // Set by build and read by row and figures, which both assume a chart is loaded.
    UsageChrt *chart = nullptr;
    QString co, acc;
};

void tst_usage_chart::prepare()
{
    co = fx->addCompany("Acme");
    acc = fx->addAccount(co, "555-1");
}

QString tst_usage_chart::phone(const QString &alias, const QString &pkmins, const QString &group,
                               const QString &company, const QString &account)
{
    Fixture::PhoneRow p{company.isEmpty() ? co : company, account.isEmpty() ? acc : account, alias};
    p.pkmins = pkmins;
    p.groupid = group;
    return fx->addPhone(p);
}

UsageReportWiz *tst_usage_chart::openWizard(const QString &alias)
{
    if (!main) {
        main = ui::openWindow<frmMain>();
        ui::bringToFront(main);
    }
    // An alias not in List1 returns null, so build returns null too and the caller's QVERIFY
    // fails.
    if (!clickRowShowing(control<QListWidget>(main, "List1"), alias)) return nullptr;
    trigger(main, "UserUsage");
    return ui::findWindow<UsageReportWiz>();
}

UsageChrt *tst_usage_chart::build(UsageReportWiz *wizard, const QString &year, int type)
{
    if (!wizard) return nullptr;
    // The year is typed, not picked, so a year absent from the list, such as 2026 with no usage,
    // can still be built.
    typeInCombo(wizard, "Combo1", year);
    choose(wizard, "Combo2", type);
    click(wizard, "Command1");
    chart = ui::findWindow<UsageChrt>();
    // The chart loads on Timer1; reading before it stops would see an empty grid. Returns null if
    // no chart appears or the timer is still running when the wait times out.
    if (!chart || !QTest::qWaitFor([&] { return !timer(chart, "Timer1")->isActive(); })) return nullptr;
    return chart;
}

// m is the month from 1; the three cells are the stacked series in legend order: used within the
// allotment, allotment not used, overage.
QStringList tst_usage_chart::row(int m)
{
    auto *grid = control<ChartGrid>(chart, "MSChart1");
    return {grid->rowLabel(m), grid->cell(m, 1), grid->cell(m, 2), grid->cell(m, 3)};
}

// The order is fixed and matches the expected lists. In chartOfAYear these are 375, 400, 93.8%
// (375 of 400), 450 and its month 2/2005, then 0 and its month 3/2005.
QStringList tst_usage_chart::figures()
{
    QStringList out;
    for (const char *l : {"Label9", "Label10", "Label12", "Label24", "Label28", "Label26", "Label29"})
        out << labelText(chart, l);
    return out;
}

void tst_usage_chart::wizardListsEachStoredYearOnce()
{
    const QString truck = phone("Truck 3", "400");
    const QString van = phone("Van", "400");
    // 2005 is stored twice and the years arrive out of order, yet the wizard lists each year once,
    // ascending.
    for (const char *year : {"2005", "2004", "2006", "2005"})
        fx->addUsage(truck, co, "1", year, "1");
    UsageReportWiz *wizard = openWizard("Truck 3");
    QVERIFY(wizard && wizard->isVisible());
    QCOMPARE(wizard->windowTitle(), QString("Usage Report Wizard"));
    // Text1 is a hidden label holding the phone id, not the alias.
    QCOMPARE(holderText(wizard, "Text1"), truck);
    QVERIFY(!control<QLabel>(wizard, "Text1")->isVisible());
    QCOMPARE(items(control<QComboBox>(wizard, "Combo1")), (QStringList{"2004", "2005", "2006"}));
    // The edit text is "2026" even though no 2026 usage is stored.
    QCOMPARE(control<QComboBox>(wizard, "Combo1")->currentText(), QString("2026"));
    QCOMPARE(items(control<QComboBox>(wizard, "Combo2")), (QStringList{"Peak", "Off Peak", "M2M"}));
    QCOMPARE(control<QComboBox>(wizard, "Combo2")->currentText(), QString("Peak"));
    QVERIFY(!control<QComboBox>(wizard, "Combo2")->isEditable());

    // Opened again for another user: the user's choices and the lists stay, the phone changes.
    choose(wizard, "Combo2", 2);
    fx->addUsage(van, co, "1", "2030", "1");
    QCOMPARE(openWizard("Van"), wizard);
    QCOMPARE(holderText(wizard, "Text1"), van);
    QCOMPARE(items(control<QComboBox>(wizard, "Combo1")), (QStringList{"2004", "2005", "2006"}));
    QCOMPARE(control<QComboBox>(wizard, "Combo2")->currentText(), QString("M2M"));
    wizard->close();
}

void tst_usage_chart::wizardWithoutUsageShowsTheCurrentYear()
{
    phone("Truck 3", "400");
    UsageReportWiz *wizard = openWizard("Truck 3");
    QVERIFY(wizard);
    QVERIFY(items(control<QComboBox>(wizard, "Combo1")).isEmpty());
    QCOMPARE(control<QComboBox>(wizard, "Combo1")->currentText(), QString("2026"));
    wizard->close();
}

void tst_usage_chart::chartOfAYear()
{
    const QString truck = phone("Truck 3", "400");
    // Only the first row of each month counts, month "02" does not match "2", and 2004 rows stay
    // out of the 2005 chart.
    fx->addUsage(truck, co, "1", "2005", "300");
    fx->addUsage(truck, co, "2", "2005", "450");
    fx->addUsage(truck, co, "2", "2005", "999");  // a second row of February is not shown
    fx->addUsage(truck, co, "02", "2005", "777"); // nor a month written with a leading zero
    fx->addUsage(truck, co, "3", "2004", "888");  // nor another year

    QVERIFY(build(openWizard("Truck 3"), "2005"));
    // Building closes the wizard.
    QTRY_VERIFY(!ui::findWindow<UsageReportWiz>());
    QCOMPARE(chart->windowTitle(), QString("Usage Chart"));
    QCOMPARE(chart->frameGeometry().size(), QSize(653, 622));
    QCOMPARE(holderText(chart, "lblyear"), QString("2005"));
    QCOMPARE(holderText(chart, "lbltype"), QString("Peak"));
    QCOMPARE(holderText(chart, "Label4"), truck);
    QCOMPARE(holderText(chart, "Label3"), QString("400"));
    for (const char *hidden : {"lblyear", "lbltype", "Label4", "Label3", "Label1"})
        QVERIFY2(!control<QWidget>(chart, hidden)->isVisible(), hidden);

    QStringList months(12, "0");
    months[0] = "300";
    months[1] = "450";
    QCOMPARE(items(control<QListWidget>(chart, "List2")), months);
    QCOMPARE(items(control<QListWidget>(chart, "List1")),
             (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
    auto *grid = control<ChartGrid>(chart, "MSChart1");
    QCOMPARE(grid->title(), QString("Truck 3 Peak Minutes For 2005"));
    QCOMPARE(grid->rowCount(), 12);
    // With a 400 allotment, January's 300 is all used, with 100 unused. February's 450 is capped
    // at 400 used, with 50 overage. Empty March leaves all 400 unused.
    QCOMPARE(row(1), (QStringList{"Jan.", "300", "100", "0"}));
    QCOMPARE(row(2), (QStringList{"Feb.", "400", "0", "50"}));
    QCOMPARE(row(3), (QStringList{"Mar.", "0", "400", "0"}));
    // April is written out in full, unlike the abbreviated months.
    QCOMPARE(row(4)[0], QString("April"));
    QCOMPARE(row(12), (QStringList{"Dec.", "0", "400", "0"}));
    QCOMPARE(figures(), (QStringList{"375", "400", "93.8%", "450", "2/2005", "0", "3/2005"}));
    // The three stacked columns are named in a legend, the months along the axis.
    const DrawnChart drawn = drawnChart(grid);
    QCOMPARE(drawn.series, (QStringList{"Used Within Allotment", "Allotment Not Used", "Overage"}));
    QVERIFY(drawn.legend);
    QCOMPARE(drawn.categories, data::UsageChartMonthLabels());
    // Indexed by series, then month: the transpose of what row() returns.
    const QList<QList<double>> firstMonths = {{300, 400, 0}, {100, 0, 400}, {0, 50, 0}};
    for (int c = 0; c < 3; ++c)
        QCOMPARE(drawn.values.value(c).mid(0, 3), firstMonths[c]);

    // A year without usage: every month "0", all within the allotment.
    chart->close();
    QTRY_VERIFY(!ui::findWindow<UsageChrt>());
    QVERIFY(build(openWizard("Truck 3"), "2006"));
    QCOMPARE(items(control<QListWidget>(chart, "List2")), QStringList(12, "0"));
    QCOMPARE(row(7), (QStringList{"July", "0", "400", "0"}));
    // With no usage the percentage is "0%" and both extremes fall on January.
    QCOMPARE(figures(), (QStringList{"0", "400", "0%", "0", "1/2006", "0", "1/2006"}));
}

void tst_usage_chart::pooledAndUnlimitedAllotments()
{
    const QString beta = fx->addCompany("Beta");
    const QString betaAcc = fx->addAccount(beta, "777");
    // Pooled: phones Pooled, Second and Far share group 7's 1000, giving 333; March's 200 / 333 =
    // 60.06…, shown as 60.1%. Open sits in unlimited group 9. Lost's group 11 has no row, so its
    // allotment is 0 and its percentage NA. Own has its own "U" plan, so no sharing note appears.
    const struct
    {
        QString alias, pkmins, group, allotment, allocated, percentage;
        bool note;
    } cases[] = {
        {"Pooled", "S", "7", "333", "333", "60.1%", true}, // 1000 over three phones, one in Beta
        {"Open", "S", "9", "U", "Unlimited", "NA", true},
        {"Lost", "S", "11", "0", "0", "NA", true},
        {"Own", "U", "0", "U", "Unlimited", "NA", false},
    };
    phone("Second", "S", "7");
    phone("Far", "S", "7", beta, betaAcc);
    fx->addGroup("7", co, acc, "1000");
    fx->addGroup("7", beta, betaAcc, "50");
    fx->addGroup("9", co, acc, "U");
    for (const auto &c : cases)
        fx->addUsage(phone(c.alias, c.pkmins, c.group), co, "3", "2026", "200");
    for (const auto &c : cases) {
        QVERIFY(build(openWizard(c.alias), "2026"));
        QCOMPARE(holderText(chart, "Label3"), c.allotment);
        QCOMPARE(labelText(chart, "Label10"), c.allocated);
        QCOMPARE(labelText(chart, "Label12"), c.percentage);
        QCOMPARE(control<QLabel>(chart, "Label1")->isVisible(), c.note);
        if (c.note)
            QCOMPARE(
                labelText(chart, "Label1"),
                QString("Note: This User Shares Minutes With Other Users.  For A More Accurate Breakdown Of "
                        "Allocated Minutes, Use The Group Manager."));
        // An unlimited allotment puts all 200 in the used column, with nothing unused and no
        // overage.
        if (c.allotment == "U") QCOMPARE(row(3), (QStringList{"Mar.", "200", "0", "0"}));
        chart->close();
        QTRY_VERIFY(!ui::findWindow<UsageChrt>());
    }
}

void tst_usage_chart::offPeakAgainstThePeakAllotment()
{
    Fixture::PhoneRow p{co, acc, "Night"};
    p.pkmins = "100";
    p.opkmins = "5000";
    p.m2mins = "5000";
    const QString id = fx->addPhone(p);
    // The three figures are January's peak, off-peak and M2M minutes: 10, 250 and 7.
    fx->addUsage(id, co, "1", "2026", "10", "250", "7");
    QVERIFY(build(openWizard("Night"), "2026", 1));
    QCOMPARE(holderText(chart, "lbltype"), QString("Off Peak"));
    QCOMPARE(control<ChartGrid>(chart, "MSChart1")->title(), QString("Night Offpeak Minutes For 2026"));
    // Off-peak minutes are measured against the peak allotment of 100, not opkmins 5000: 250 gives
    // 100 used and 150 overage.
    QCOMPARE(row(1), (QStringList{"Jan.", "100", "0", "150"}));
    chart->close();
    QTRY_VERIFY(!ui::findWindow<UsageChrt>());
    QVERIFY(build(openWizard("Night"), "2026", 2));
    QCOMPARE(control<ChartGrid>(chart, "MSChart1")->title(), QString("Night M2M Minutes For 2026"));
    // M2M is also charted against the peak 100: 7 used, 93 left.
    QCOMPARE(row(1), (QStringList{"Jan.", "7", "93", "0"}));
}

void tst_usage_chart::whatIfReadsNoTableAndDefaultReloads()
{
    const QString truck = phone("Truck 3", "400");
    fx->addUsage(truck, co, "1", "2005", "300");
    fx->addUsage(truck, co, "2", "2005", "450");
    QVERIFY(build(openWizard("Truck 3"), "2005"));
    QCOMPARE(control<QGroupBox>(chart, "Frame1")->title(), QString("Plan Controls"));
    QVERIFY(control<QLineEdit>(chart, "Text1")->text().isEmpty());
    // Types an allotment and clicks Command1. The statement counter must not move, so the what-if
    // recalculates from the loaded months without touching the database. Timer2 drives that
    // recalculation.
    auto whatIf = [&](const QString &typed) {
        type(chart, "Text1", typed);
        const quint64 statements = data::Connection::statementsRun();
        click(chart, "Command1");
        QCOMPARE(holderText(chart, "Label3"), typed);
        QTRY_VERIFY(!timer(chart, "Timer2")->isActive());
        QCOMPARE(data::Connection::statementsRun(), statements);
    };
    whatIf("600");
    // 375 / 600 = 62.5%, and February's 450 now leaves 150 unused.
    QCOMPARE(figures(), (QStringList{"375", "600", "62.5%", "450", "2/2005", "0", "3/2005"}));
    QCOMPARE(row(2), (QStringList{"Feb.", "450", "150", "0"}));
    QCOMPARE(control<ChartGrid>(chart, "MSChart1")->title(), QString("Truck 3 Peak Minutes For 2005"));

    whatIf("U");
    QCOMPARE(figures(), (QStringList{"375", "Unlimited", "NA", "450", "2/2005", "0", "3/2005"}));
    // An unlimited what-if puts all of February's 450 in the used column, and the percentage
    // becomes NA.
    QCOMPARE(row(2), (QStringList{"Feb.", "450", "0", "0"}));

    whatIf("abc");
    QCOMPARE(figures(), (QStringList{"375", "abc", "NA", "450", "2/2005", "0", "3/2005"}));
    // Text that is no number is shown as typed, both as the allotment and as February's first
    // cell, and all 450 minutes become overage.
    QCOMPARE(row(2), (QStringList{"Feb.", "abc", "0", "450"}));

    // "Default" reads the plan again, as stored now; the typed text stays in the box.
    fx->run("UPDATE Phone SET pkmins = ? WHERE phoneid = ?", {"500", truck.toLongLong()});
    click(chart, "Command2");
    QTRY_VERIFY(!timer(chart, "Timer1")->isActive());
    QCOMPARE(holderText(chart, "Label3"), QString("500"));
    QCOMPARE(figures(), (QStringList{"375", "500", "75%", "450", "2/2005", "0", "3/2005"}));
    QCOMPARE(control<QLineEdit>(chart, "Text1")->text(), QString("abc"));
}

void tst_usage_chart::phoneWhoseRowIsGone()
{
    const QString gone = phone("Gone", "400");
    fx->addUsage(gone, co, "1", "2005", "300");
    UsageReportWiz *wizard = openWizard("Gone");
    QVERIFY(wizard);
    // The phone row is deleted after the wizard opened, so the chart finds no alias, giving a
    // title with a leading space. The allotment is 0, and January's 300 is all overage.
    fx->run("DELETE FROM Phone WHERE phoneid = ?", {gone.toLongLong()});
    QVERIFY(build(wizard, "2005"));
    QCOMPARE(control<ChartGrid>(chart, "MSChart1")->title(), QString(" Peak Minutes For 2005"));
    QCOMPARE(holderText(chart, "Label3"), QString("0"));
    QCOMPARE(row(1), (QStringList{"Jan.", "0", "0", "300"}));
    QCOMPARE(labelText(chart, "Label12"), QString("NA"));
}

void tst_usage_chart::openChartKeepsItsSelection()
{
    const QString a = phone("Ann", "400");
    const QString b = phone("Bob", "900");
    fx->addUsage(a, co, "1", "2005", "300");
    fx->addUsage(b, co, "1", "2005", "800");
    QVERIFY(build(openWizard("Ann"), "2005"));
    UsageChrt *first = chart;
    type(chart, "Text1", "350");
    click(chart, "Command1");
    QTRY_VERIFY(!timer(chart, "Timer2")->isActive());
    // The resize and the what-if value make it visible whether a second build would reload or
    // reset this chart.
    first->resize(300, 300);

    UsageReportWiz *wizard = openWizard("Bob");
    QVERIFY(wizard);
    typeInCombo(wizard, "Combo1", "2004");
    click(wizard, "Command1");
    QTRY_VERIFY(!ui::findWindow<UsageReportWiz>());
    // Building for Bob while Ann's chart is open closes the wizard but reuses that chart without
    // reloading it. The chart keeps Ann, 2005 and the typed 350, and is back at its 653x622 size.
    QCOMPARE(ui::findWindow<UsageChrt>(), first);
    QVERIFY(!timer(first, "Timer1")->isActive());
    QCOMPARE(holderText(first, "Label4"), a);
    QCOMPARE(holderText(first, "lblyear"), QString("2005"));
    QCOMPARE(holderText(first, "Label3"), QString("350"));
    QCOMPARE(control<ChartGrid>(first, "MSChart1")->title(), QString("Ann Peak Minutes For 2005"));
    QCOMPARE(first->frameGeometry().size(), QSize(653, 622));

    // "Default" reloads the selection the chart was built for.
    click(first, "Command2");
    QTRY_VERIFY(!timer(first, "Timer1")->isActive());
    QCOMPARE(holderText(first, "Label3"), QString("400"));
    QCOMPARE(control<ChartGrid>(first, "MSChart1")->title(), QString("Ann Peak Minutes For 2005"));
}

void tst_usage_chart::printsTheWindow()
{
    phone("Printed", "400");
    QVERIFY(build(openWizard("Printed"), "2026"));
    trigger(chart, "Print");
    // take() hands back the documents printed so far, so exactly one must come from the Print
    // command.
    const QList<ui::PrintDocument> docs = fx->printer.take();
    QCOMPARE(docs.size(), 1);
    QCOMPARE(docs[0].name, QString("Usage Chart"));
    const QSize size = belowMenuBar(chart).size();
    // The page is an empty text line, then a picture of the window's area below the menu bar.
    QCOMPARE(outline(docs[0]),
             (QStringList{"line \"\"", QString("picture %1x%2 below").arg(size.width()).arg(size.height())}));
    trigger(chart, "Close");
    QTRY_VERIFY(!ui::findWindow<UsageChrt>());
}

QTEST_MAIN(tst_usage_chart)
#include "tst_usage_chart.moc"
