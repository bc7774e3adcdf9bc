/*
 * Drives the expense report windows as a user would: opens the main window, opens the group or
 * user wizard from its buttons, picks period, subject and report type in the combos, presses Build
 * and inspects the report that opens. prepare() seeds two companies with phones and costs,
 * including a month stored as "06" and a 2025 row, and every expected figure is traced from those
 * rows. The share chart and group data report load on Timer1, so the loaded* helpers fire it
 * instead of waiting. Printing goes to the fixture's printer, whose captured pages are compared
 * with the drawn chart; a few tests call loadShareChart and loadDataReport directly to compare
 * database backends.
 */
#include "app/frmMain.h"
#include "data/database.h"
#include "expense_reports/ExpReportWiz.h"
#include "expense_reports/ExpnsChrt.h"
#include "expense_reports/GrpExpData.h"
#include "expense_reports/GrpReportWiz.h"
#include "expense_reports/UsrExpData.h"
#include "expense_reports/UsrExpnsChrt.h"
#include "expense_reports/expense_figures.h"
#include "support/drawn_chart.h"
#include "support/fixture_test.h"
#include "support/gui.h"
#include "ui_common/chart_grid.h"

#include <QClipboard>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace testsupport;

namespace {

// The wizards' list positions.
namespace pos {
// Each combo lists its items in its enum's order, so the enum value cast to int is the index
// choose() picks.
constexpr int Month = int(store::PeriodKind::Month);
constexpr int Year = int(store::PeriodKind::Year);
constexpr int Monthly = int(store::Subject::Monthly);
constexpr int Chart = int(store::ReportType::Chart);
constexpr int Data = int(store::ReportType::Data);
} // namespace pos

QComboBox *combo(QWidget *w, const char *name)
{
    return control<QComboBox>(w, name);
}

// ChartGrid columns are numbered from 1 and these charts have a single row, so row 1 holds each
// column's value.
QStringList chartLabels(ChartGrid *g)
{
    QStringList out;
    for (int c = 1; c <= g->columnCount(); ++c)
        out << g->columnLabel(c);
    return out;
}
QStringList chartCells(ChartGrid *g)
{
    QStringList out;
    for (int c = 1; c <= g->columnCount(); ++c)
        out << g->cell(1, c);
    return out;
}
// Items of a report's named list, one list per report column.
QStringList column(QWidget *w, const char *list)
{
    return items(control<QListWidget>(w, list));
}

} // namespace

class tst_expense_reports : public testsupport::FixtureTest
{
    Q_OBJECT
private slots:
    void wizardsOpenAsTheMainWindowAsks();
    void periodPickEnablesMonthOrSubject();
    void buildOpensTheReportItAsks_data();
    void buildOpensTheReportItAsks();
    void shareChartOfAnAccount();
    void shareChartOfAllAndPrint();
    void shareChartShowsEveryNameAndShareWhole_data();
    void shareChartShowsEveryNameAndShareWhole();
    void shareChartReadsStoredYearsAsNumbers_data();
    void shareChartReadsStoredYearsAsNumbers();
    void readsTheSameThroughOdbc();
    void openReportsComeToTheFrontUnchanged();
    void groupDataReportByTypeAndByMonth();
    void reportMenuByTheKeyboard();
    void userDataReportComparesText();
    void userChartByTypeAndMonth();
    void userWizardReopenedForAnotherUser();
    void unreadableRowsShowOneSentence_data();
    void unreadableRowsShowOneSentence();

private:
    // Seeds the rows the expected figures rest on: in Alpha's account 111-222 Ann has 10 service
    // and 20 repair stored under month "06", Bob 30 accessory in June and 40 service in May; Cid
    // has 60 on account 333; Beta's Bea has 100 in June 2026 and 7 in 2025, both Other.
    void prepare() override
    {
        co = fx->addCompany("Alpha");
        acc = fx->addAccount(co, "111-222");
        ann = fx->addPhone({co, acc, "Ann"});
        bob = fx->addPhone({co, acc, "Bob"});
        const QString acc2 = fx->addAccount(co, "333");
        cid = fx->addPhone({co, acc2, "Cid"});
        beta = fx->addCompany("Beta");
        const QString betaAcc = fx->addAccount(beta, "B-1");
        bea = fx->addPhone({beta, betaAcc, "Bea"});

        fx->addCost(ann, co, acc, "6", "2026", "10.00");
        fx->addCost(ann, co, acc, "06", "2026", "20.00", "Repair");
        fx->addCost(bob, co, acc, "6", "2026", "30.00", "Accessory");
        fx->addCost(bob, co, acc, "5", "2026", "40.00");
        fx->addCost(cid, co, acc2, "6", "2026", "60.00");
        fx->addCost(bea, beta, betaAcc, "6", "2026", "100.00", "Other");
        fx->addCost(bea, beta, betaAcc, "6", "2025", "7.00", "Other");
    }
    frmMain *openMain(int selectRow = -1)
    {
        frmMain *main = ui::openWindow<frmMain>();
        // Timer3's first timeout is taken as the main window having filled its lists; after 3 s
        // the test goes on with a warning instead of failing.
        QSignalSpy filled(main->findChild<QTimer *>("Timer3"), &QTimer::timeout);
        if (!filled.wait(3000)) qWarning("main window not filled");
        main->show();
        // selectRow picks a row of the user list List1 by a real mouse click; row 0 is Ann and row
        // 1 is Bob in these tests.
        if (selectRow >= 0) {
            auto *aliases = control<QListWidget>(main, "List1");
            QTest::mouseClick(aliases->viewport(), Qt::LeftButton, {},
                              aliases->visualItemRect(aliases->item(selectRow)).center());
        }
        return main;
    }
    GrpReportWiz *groupWizard()
    {
        frmMain *main = openMain();
        // Image10 opens the group wizard without any user being selected.
        click(main, "Image10");
        return ui::findWindow<GrpReportWiz>();
    }
    // Picks the wizard's items by position; month and year typed.
    void pick(QWidget *wiz, int period, const QString &month, const QString &year, int subject,
              int reportType)
    {
        choose(wiz, "Combo1", period);
        // Month is typed only for a Month period and the subject chosen only when given, matching
        // which of the two combos the period leaves enabled.
        if (period == pos::Month) typeInCombo(wiz, "Combo4", month);
        typeInCombo(wiz, "Combo5", year);
        if (subject >= 0) choose(wiz, "Combo2", subject);
        choose(wiz, "Combo3", reportType);
    }
    ChartGrid *loadedShareChart()
    {
        auto *w = ui::findWindow<ExpnsChrt>();
        if (!w) return nullptr;
        QTimer *t = timer(w, "Timer1");
        // Firing a pending Timer1 loads the figures at once; an inactive timer is left alone.
        if (t && t->isActive()) fire(t);
        return w->findChild<ChartGrid *>("MSChart1");
    }
    // Closes a report and lets it go, as the user's next click would find it.
    void closeReport(QWidget *w)
    {
        QPointer<QWidget> alive(w);
        w->close();
        // The QPointer clears only when the window is deleted, so waiting for it makes the next
        // Build open a new report instead of finding this one.
        QTRY_VERIFY(!alive);
    }
    GrpExpData *loadedGroupData()
    {
        auto *w = ui::findWindow<GrpExpData>();
        if (!w) return nullptr;
        QTimer *t = timer(w, "Timer1");
        if (t && t->isActive()) fire(t);
        return w;
    }

    QString co, acc, ann, bob, cid, beta, bea;
};

void tst_expense_reports::wizardsOpenAsTheMainWindowAsks()
{
    frmMain *main = openMain();
    // The user wizard needs a selected user.
    click(main, "Image9");
    // Image9 without a selected user gives only the message and no wizard.
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"Please Select A User..."});
    QVERIFY(!ui::findWindow<ExpReportWiz>());

    click(main, "Image10");
    auto *g = ui::findWindow<GrpReportWiz>();
    QVERIFY(g && g->isVisible());
    QCOMPARE(g->windowTitle(), QString("Expense Report Wizard"));
    // The group wizard holds Alpha's and its account's ids and names, and starts on the Account
    // scope.
    QCOMPARE(holderText(g, "CoID"), co);
    QCOMPARE(holderText(g, "AccID"), acc);
    QCOMPARE(holderText(g, "Company"), QString("Alpha"));
    QCOMPARE(holderText(g, "Account"), QString("111-222"));
    QCOMPARE(items(combo(g, "Combo6")), (QStringList{"All", "Company", "Account"}));
    QCOMPARE(combo(g, "Combo6")->currentText(), QString("Account"));

    trigger(main, "UserExpense");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"Please Select A User..."});
    auto *aliases = control<QListWidget>(main, "List1");
    QTest::mouseClick(aliases->viewport(), Qt::LeftButton, {},
                      aliases->visualItemRect(aliases->item(1)).center());
    // After clicking Bob the UserExpense action opens the user wizard for him, holding his alias
    // and phone id.
    trigger(main, "UserExpense");
    auto *u = ui::findWindow<ExpReportWiz>();
    QVERIFY(u && u->isVisible());
    QCOMPARE(u->windowTitle(), QString("Expense Report Wizard"));
    QCOMPARE(holderText(u, "Label5"), QString("Bob"));
    QCOMPARE(holderText(u, "Label6"), bob);

    // Both wizards share these defaults: Month period, Type % subject disabled, Chart report,
    // month 6 and year 2026 from editable lists.
    for (QWidget *w : {static_cast<QWidget *>(g), static_cast<QWidget *>(u)}) {
        QCOMPARE(combo(w, "Combo1")->currentText(), QString("Month"));
        QCOMPARE(items(combo(w, "Combo1")), (QStringList{"Month", "Year"}));
        QCOMPARE(combo(w, "Combo2")->currentText(), QString("Type %"));
        QVERIFY(!combo(w, "Combo2")->isEnabled());
        QCOMPARE(items(combo(w, "Combo3")), (QStringList{"Chart", "Data"}));
        QCOMPARE(combo(w, "Combo3")->currentText(), QString("Chart"));
        QCOMPARE(items(combo(w, "Combo4")), QString("0 1 2 3 4 5 6 7 8 9 10 11 12").split(' '));
        QCOMPARE(combo(w, "Combo4")->currentText(), QString("6"));
        QVERIFY(combo(w, "Combo4")->isEnabled() && combo(w, "Combo4")->isEditable());
        QCOMPARE(items(combo(w, "Combo5")), QString("2023 2024 2025 2026 2027 2028 2029").split(' '));
        QCOMPARE(combo(w, "Combo5")->currentText(), QString("2026"));
        QVERIFY(combo(w, "Combo5")->isEditable());
        // Scope, period, subject and report type are picked only.
        QVERIFY(!combo(w, "Combo1")->isEditable() && !combo(w, "Combo2")->isEditable() &&
                !combo(w, "Combo3")->isEditable());
    }
    QVERIFY(!combo(g, "Combo6")->isEditable());
}

void tst_expense_reports::periodPickEnablesMonthOrSubject()
{
    GrpReportWiz *w = groupWizard();
    choose(w, "Combo1", pos::Year);
    QVERIFY(combo(w, "Combo2")->isEnabled());
    QVERIFY(!combo(w, "Combo4")->isEnabled());
    choose(w, "Combo2", pos::Monthly);
    choose(w, "Combo1", pos::Year); // picking "Year" again keeps the subject
    QCOMPARE(combo(w, "Combo2")->currentText(), QString("Monthly"));
    choose(w, "Combo1", pos::Month);
    // Going back to Month resets the subject to Type % and disables it again, enabling the month.
    QCOMPARE(combo(w, "Combo2")->currentText(), QString("Type %"));
    QVERIFY(!combo(w, "Combo2")->isEnabled());
    QVERIFY(combo(w, "Combo4")->isEnabled());
}

void tst_expense_reports::buildOpensTheReportItAsks_data()
{
    QTest::addColumn<bool>("group");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("subject");
    QTest::addColumn<int>("reportType");
    QTest::addColumn<QString>("opened");
    // Rows give the wizard (group or user), period index, subject index (-1 leaves it), report
    // type index, and the window class expected.
    QTest::newRow("group type chart") << true << 0 << -1 << 0 << "ExpnsChrt";
    QTest::newRow("group monthly chart") << true << 1 << 0 << 0 << "ExpnsChrt";
    QTest::newRow("group type data") << true << 0 << -1 << 1 << "GrpExpData";
    QTest::newRow("group monthly data") << true << 1 << 0 << 1 << "GrpExpData";
    QTest::newRow("user type chart") << false << 1 << 1 << 0 << "UsrExpnsChrt";
    QTest::newRow("user monthly chart") << false << 1 << 0 << 0 << "UsrExpnsChrt";
    QTest::newRow("user type data") << false << 0 << -1 << 1 << "UsrExpData";
    QTest::newRow("user monthly data") << false << 1 << 0 << 1 << "UsrExpData";
}

void tst_expense_reports::buildOpensTheReportItAsks()
{
    QFETCH(bool, group);
    QFETCH(int, period);
    QFETCH(int, subject);
    QFETCH(int, reportType);
    QFETCH(QString, opened);
    frmMain *main = openMain(0);
    click(main, group ? "Image10" : "Image9");
    QWidget *wiz = group ? static_cast<QWidget *>(ui::findWindow<GrpReportWiz>())
                         : static_cast<QWidget *>(ui::findWindow<ExpReportWiz>());
    QVERIFY(wiz);
    QPointer<QWidget> alive(wiz);
    pick(wiz, period, "6", "2026", subject, reportType);
    click(wiz, "Command1");
    QTRY_VERIFY(!alive); // the wizard closes after every "Build"

    QStringList open;
    if (ui::findWindow<ExpnsChrt>()) open << "ExpnsChrt";
    if (ui::findWindow<GrpExpData>()) open << "GrpExpData";
    if (ui::findWindow<UsrExpnsChrt>()) open << "UsrExpnsChrt";
    if (ui::findWindow<UsrExpData>()) open << "UsrExpData";
    // Exactly one report window must exist, of the class the row names.
    QCOMPARE(open, QStringList{opened});
    QWidget *report = QApplication::activeWindow();
    Q_UNUSED(report);
    auto *w = opened == "ExpnsChrt"      ? static_cast<QWidget *>(ui::findWindow<ExpnsChrt>())
              : opened == "GrpExpData"   ? static_cast<QWidget *>(ui::findWindow<GrpExpData>())
              : opened == "UsrExpnsChrt" ? static_cast<QWidget *>(ui::findWindow<UsrExpnsChrt>())
                                         : static_cast<QWidget *>(ui::findWindow<UsrExpData>());
    QVERIFY(w->isVisible());
    const QMap<QString, QString> captions = {{"ExpnsChrt", "Group Type % Expenses"},
                                             {"GrpExpData", "GrpExpData"},
                                             {"UsrExpnsChrt", "Expenses"},
                                             {"UsrExpData", "UsrExpData"}};
    QCOMPARE(w->windowTitle(), captions.value(opened));
    // The subject reaches the data reports and the user chart, which lay themselves out by it.
    if (opened == "GrpExpData") {
        loadedGroupData();
        // Subject 0 is the monthly layout, headed Month; otherwise the type layout, headed Exp.
        // Type.
        QCOMPARE(labelText(w, "Label7"), QString(subject == 0 ? "Month" : "Exp. Type"));
    }
    if (opened == "UsrExpData")
        QCOMPARE(labelText(w, "Label7"), QString(subject == 0 ? "Month" : "Exp. Type"));
    // The user chart has 12 columns by month and 5 by type.
    if (opened == "UsrExpnsChrt")
        QCOMPARE(w->findChild<ChartGrid *>("MSChart1")->columnCount(), subject == 0 ? 12 : 5);
}

void tst_expense_reports::shareChartOfAnAccount()
{
    GrpReportWiz *wiz = groupWizard();
    pick(wiz, pos::Month, "06", "2026", -1, pos::Chart); // "06" matches the stored "6"
    click(wiz, "Command1");
    auto *w = ui::findWindow<ExpnsChrt>();
    QVERIFY(w);
    // The typed "06" is passed on as typed and appears in the title, while it matches the stored
    // "6" as a number.
    QCOMPARE(holderText(w, "mnth"), QString("06"));
    QCOMPARE(holderText(w, "tl"), QString("Acc. #: 111-222"));
    QCOMPARE(holderText(w, "GroupID"), QString("2"));
    QCOMPARE(holderText(w, "id"), acc);
    QCOMPARE(timer(w, "Timer1")->interval(), 5);
    ChartGrid *g = loadedShareChart();
    QCOMPARE(g->title(), QString("06/2026 Expense Report For Acc. #: 111-222"));
    QCOMPARE(g->rowCount(), 1);
    QCOMPARE(g->rowLabel(1), QString());
    QCOMPARE(chartCells(g), (QStringList{"30", "30"}));
    // Ann's 10 + 20 make 30 and Bob's June accessory 30, so 50% each; Bob's May 40 and Cid on the
    // other account are left out.
    QCOMPARE(chartLabels(g), (QStringList{"Ann (50%)", "Bob (50%)"}));
}

void tst_expense_reports::shareChartOfAllAndPrint()
{
    GrpReportWiz *wiz = groupWizard();
    choose(wiz, "Combo6", 0);
    // Period "Month" with month "0": the whole year, titled as the year's chart.
    pick(wiz, pos::Month, "0", "2026", -1, pos::Chart);
    click(wiz, "Command1");
    ChartGrid *g = loadedShareChart();
    QVERIFY(g);
    QCOMPARE(g->title(), QString("2026 Expense Report For All"));
    QCOMPARE(chartCells(g), (QStringList{"30", "70", "60", "100"}));
    // Whole 2026 across all companies: Ann 30, Bob 30 + 40 = 70, Cid 60, Bea 100 with her 2025 row
    // out; of 260 that gives 11.5%, 26.9%, 23.1% and 38.5%.
    QCOMPARE(chartLabels(g), (QStringList{"Ann (11.5%)", "Bob (26.9%)", "Cid (23.1%)", "Bea (38.5%)"}));
    // A bar per phone along the axis, labelled there; no legend.
    const DrawnChart drawn = drawnChart(g);
    QCOMPARE(drawn.categories, chartLabels(g));
    QCOMPARE(drawn.values, (QList<QList<double>>{{30, 70, 60, 100}}));
    QVERIFY(!drawn.legend);

    QGuiApplication::clipboard()->setText("before");
    trigger(ui::findWindow<ExpnsChrt>(), "Print");
    const auto docs = fx->printer.take();
    QCOMPARE(docs.size(), 1);
    QCOMPARE(docs[0].name, QString("Group Type % Expenses"));
    QCOMPARE(outline(docs[0]).value(0), QString(R"(line " ")"));
    QVERIFY(outline(docs[0]).value(1).endsWith("at corner"));
    // Printing puts the chart's picture on the clipboard, replacing the text set before, and that
    // picture matches the printed image.
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
             docs[0].steps[1].image.convertToFormat(QImage::Format_RGB32));
    QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
}

void tst_expense_reports::shareChartShowsEveryNameAndShareWhole_data()
{
    QTest::addColumn<int>("phones");
    QTest::newRow("13 phones") << 13;
    QTest::newRow("20 phones") << 20;
}

void tst_expense_reports::shareChartShowsEveryNameAndShareWhole()
{
    // The account's two phones and more, with ordinary names of 10 to 20 characters.
    QFETCH(int, phones);
    const QStringList names = {"Dana Whitfield",    "Priya Raghunathan",  "Warehouse Floor 1",   "Warehouse Floor 2",
                               "Owen Fitzgerald",   "Marcus Delacroix",   "Sales Van North",     "Front Desk Lobby",
                               "Eleanor Vasquez",   "Tobias Lindqvist",   "Service Truck 12",    "Harriet Okonkwo",
                               "Conference Room B", "Receiving Dock East", "Genevieve Marchetti", "Maintenance Shop 3",
                               "Bartholomew Finch", "Night Security Desk", "Loading Bay Forklift"};
    // Adds phones - 2 more phones beside Ann and Bob, each with a June 2026 cost of 11.25, 18.25,
    // 25.25 and so on, so every share differs.
    for (int i = 0; i < phones - 2; ++i)
        fx->addCost(fx->addPhone({co, acc, names[i]}), co, acc, "6", "2026", QString::number(11 + 7 * i) + ".25");
    GrpReportWiz *wiz = groupWizard();
    pick(wiz, pos::Month, "6", "2026", -1, pos::Chart);
    click(wiz, "Command1");
    ChartGrid *g = loadedShareChart();
    QVERIFY(g);
    QCOMPARE(g->columnCount(), phones);
    QTest::qWait(50); // laid out at its outer size

    // Each label as Qt Charts drew it: the name and its share whole, none over another.
    const QList<DrawnLabel> drawn = drawnLabels(g);
    QStringList texts;
    for (const DrawnLabel &label : drawn)
        texts << label.text;
    QCOMPARE(texts, chartLabels(g));
    // Drawn label boxes must follow one another left to right without overlapping, one for each
    // name.
    for (qsizetype i = 1; i < drawn.size(); ++i)
        QVERIFY2(drawn[i - 1].box.right() <= drawn[i].box.left(), qPrintable(drawn[i].text));

    // The page prints the chart as drawn.
    trigger(ui::findWindow<ExpnsChrt>(), "Print");
    const auto docs = fx->printer.take();
    QCOMPARE(docs.size(), 1);
    // The printed image must equal the chart's picture, so printing uses the chart as drawn at
    // this size.
    QCOMPARE(docs[0].steps.value(1).image.convertToFormat(QImage::Format_RGB32),
             g->picture().convertToFormat(QImage::Format_RGB32));
}

void tst_expense_reports::shareChartReadsStoredYearsAsNumbers_data()
{
    QTest::addColumn<Fixture::Backend>("backend");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("month"); // "" for the year
    QTest::addColumn<QString>("total");
    const struct
    {
        const char *name;
        Fixture::Backend backend;
    } backends[] = {{"embedded", Fixture::Backend::Embedded},
                    {"odbc", Fixture::Backend::Odbc},
                    {"postgres", Fixture::Backend::Postgres}};
    // Amounts double row by row, so a total names exactly the years that matched: "26" matches
    // only 64, "20" only "20a6" (512), and text such as "abc" reads as 0 like the empty and NULL
    // years, 128 + 1024 = 1152; "02026" and the month "06" case both still give 287.
    const struct
    {
        const char *name, *chosen, *month, *total;
    } cases[] = {
        {"2026", "2026", "", "287"},      {"2026 in month 6", "2026", "06", "287"},
        {"typed 02026", "02026", "", "287"}, {"typed 26", "26", "", "64"},
        {"typed 20", "20", "", "512"},    {"typed text", "abc", "", "1152"},
    };
    // Every case runs on each backend, named "backend, case".
    for (const auto &b : backends)
        for (const auto &c : cases)
            QTest::newRow(qPrintable(QString("%1, %2").arg(b.name, c.name)))
                << b.backend << QString(c.chosen) << QString(c.month) << QString(c.total);
}

void tst_expense_reports::shareChartReadsStoredYearsAsNumbers()
{
    QFETCH(Fixture::Backend, backend);
    QFETCH(QString, chosen);
    QFETCH(QString, month);
    QFETCH(QString, total);
    QString why;
    if (!Fixture::available(backend, &why)) QSKIP(qPrintable(why));
    // Other backends are switched to and then seeded with prepare(), which also sets co, acc and
    // ann to that backend's ids.
    if (backend != Fixture::Backend::Embedded) {
        useBackend(backend);
        prepare();
    }
    // Only the eleven rows below are left to count.
    fx->run("DELETE FROM Cost");
    // Only LeadingNumber places the odd texts: the years reading 2026 make 1 + 2 + 4 + 8 + 16 + 256.
    const char *const years[] = {"2026", "02026", " 2026", "2.026e3", "2026x", "2025",
                                 "26",   "",      "+2026", "20a6",    "null"};
    double amount = 1;
    for (const char *year : years) {
        fx->addCost(ann, co, acc, "6", year, QString::number(amount));
        amount *= 2;
    }
    fx->run("UPDATE Cost SET year = NULL WHERE year = 'null'"); // read as ""
    store::ReportSelection s;
    s.scope = {store::ScopeKind::Account, acc, "111-222"};
    s.period = {month.isEmpty() ? store::PeriodKind::Year : store::PeriodKind::Month, month, chosen, {}, {}};
    data::Connection c = data::Connection::local();
    // loadShareChart runs the read directly, without the wizard, so each backend's reading of the
    // stored years is compared on its own.
    const expense::ShareChart chart = expense::loadShareChart(c, s);
    QCOMPARE(chart.columns.value(0).total, total);
}

void tst_expense_reports::readsTheSameThroughOdbc()
{
    useBackend(Fixture::Backend::Odbc);
    prepare();
    fx->addCost(ann, co, acc, "6", "02026", "1.00", "Other");
    store::ReportSelection s;
    s.scope = {store::ScopeKind::Company, co, "Alpha"};
    s.period = {store::PeriodKind::Month, "6", "2026", {}, {}};
    s.subject = store::Subject::TypePercent;
    data::Connection c = data::Connection::local();
    const expense::ShareChart chart = expense::loadShareChart(c, s);
    QStringList totals;
    for (const auto &col : chart.columns)
        totals << col.total;
    // The share chart compares by number: Ann's "06" repair and her year "02026" cost both count,
    // 10 + 20 + 1 = 31; Bob 30; Cid 60.
    QCOMPARE(totals, (QStringList{"31", "30", "60"}));
    // The data report compares text: Accessory $30, Service 10 + 60 = $70, and neither Ann's "06"
    // repair nor her "02026" Other counts.
    QCOMPARE(expense::loadDataReport(c, s).columns[1].rows, (QStringList{"$30", "$0", "$0", "$70", "$0"}));
    s.subject = store::Subject::Monthly;
    QCOMPARE(expense::loadDataReport(c, s).columns[5].rows.value(5), QString("$0"));
    // By month, June's Other stays $0 since "02026" is not "2026" as text, while Repair shows $20
    // as "06" counts as June by number.
    QCOMPARE(expense::loadDataReport(c, s).columns[3].rows.value(5), QString("$20"));
}

void tst_expense_reports::openReportsComeToTheFrontUnchanged()
{
    GrpReportWiz *wiz = groupWizard();
    // Built with the wizard's defaults: the account, June 2026, a chart.
    click(wiz, "Command1");
    ChartGrid *g = loadedShareChart();
    const QString title = g->title();
    const QStringList labels = chartLabels(g);

    frmMain *main = ui::findWindow<frmMain>();
    click(main, "Image10");
    wiz = ui::findWindow<GrpReportWiz>();
    choose(wiz, "Combo6", 0);
    choose(wiz, "Combo1", pos::Year);
    QPointer<QWidget> alive(wiz);
    click(wiz, "Command1");
    QTRY_VERIFY(!alive);
    // The second Build, with another scope and period, brings the open chart forward without
    // restarting its timer, so title and labels stay those of the first build.
    QVERIFY(!timer(ui::findWindow<ExpnsChrt>(), "Timer1")->isActive());
    QCOMPARE(g->title(), title);
    QCOMPARE(chartLabels(g), labels);

    // The same for a data report.
    click(main, "Image10");
    wiz = ui::findWindow<GrpReportWiz>();
    choose(wiz, "Combo3", pos::Data);
    click(wiz, "Command1");
    GrpExpData *data = loadedGroupData();
    const QString dataTitle = labelText(data, "lblTitle");
    click(main, "Image10");
    wiz = ui::findWindow<GrpReportWiz>();
    choose(wiz, "Combo6", 0);
    choose(wiz, "Combo3", pos::Data);
    click(wiz, "Command1");
    // Build with Data and All returns the data report already open.
    QCOMPARE(ui::findWindow<GrpExpData>(), data);
    QVERIFY(!timer(data, "Timer1")->isActive());
    QCOMPARE(labelText(data, "lblTitle"), dataTitle);
    // That report keeps its first scope, Account, though All was picked.
    QCOMPARE(holderText(data, "GroupFltr"), QString("Account"));
}

void tst_expense_reports::groupDataReportByTypeAndByMonth()
{
    fx->addCost(bob, co, acc, "6", "2026", "5.00", "service"); // counts nowhere
    GrpReportWiz *wiz = groupWizard();
    choose(wiz, "Combo6", 1);
    pick(wiz, pos::Month, "6", "2026", -1, pos::Data);
    click(wiz, "Command1");
    auto *w = ui::findWindow<GrpExpData>();
    QVERIFY(w);
    QCOMPARE(holderText(w, "ID"), co);
    QCOMPARE(holderText(w, "GroupFltr"), QString("Company"));
    QCOMPARE(holderText(w, "Group"), QString("Alpha"));
    QCOMPARE(holderText(w, "month"), QString("6"));
    QCOMPARE(holderText(w, "year"), QString("2026"));
    // The holders pass scope, group name, month and year; this report loads on a 10 ms timer.
    QCOMPARE(timer(w, "Timer1")->interval(), 10);
    loadedGroupData();
    QCOMPARE(labelText(w, "lblTitle"), QString("6/2026 Expense Report For Alpha"));
    QCOMPARE(column(w, "List1"), (QStringList{"Accessory", "Phone", "Repair", "Monthly Service", "Other"}));
    // The stored "06" is no "6" to a text compare; Bea's company is not in the scope.
    QCOMPARE(column(w, "List2"), (QStringList{"$30", "$0", "$0", "$70", "$0"}));
    // Alpha's counted rows are Bob's 30 accessory and Ann's 10 plus Cid's 60 service, so 30% and
    // 70%.
    QCOMPARE(column(w, "List4"), (QStringList{"30%", "0%", "0%", "70%", "0%"}));
    QCOMPARE(labelText(w, "Label3"), QString("Percentage"));
    // The by-type layout hides the unused lists and heads, with the amount list as wide as the
    // type list.
    for (const char *hidden : {"List3", "List5", "List6", "Label2", "Label4", "Label5"})
        QVERIFY2(!control<QWidget>(w, hidden)->isVisible(), hidden);
    QCOMPARE(control<QWidget>(w, "List2")->width(), control<QWidget>(w, "List1")->width());
    // Every figure shows whole.
    QVERIFY(rowsCut(control<QListWidget>(w, "List1")).isEmpty());
    QVERIFY(rowsCut(control<QListWidget>(w, "List4")).isEmpty());

    trigger(w, "Print");
    const auto docs = fx->printer.take();
    QCOMPARE(docs.size(), 1);
    QCOMPARE(docs[0].name, QString("GrpExpData"));
    // The data page starts with an empty line, where the share chart's starts with one blank, and
    // its image is the window below the menu bar.
    QCOMPARE(outline(docs[0]).value(0), QString(R"(line "")"));
    QCOMPARE(docs[0].steps[1].image, belowMenuBar(w));
    closeReport(w);

    // The monthly layout of the year, scope "All".
    wiz = groupWizard();
    choose(wiz, "Combo6", 0);
    pick(wiz, pos::Year, "", "2026", pos::Monthly, pos::Data);
    click(wiz, "Command1");
    w = loadedGroupData();
    QCOMPARE(labelText(w, "lblTitle"), QString("2026 Expense Report For All"));
    QStringList heads;
    for (const char *h : {"Label7", "Label1", "Label2", "Label3", "Label4", "Label5"})
        heads << labelText(w, h);
    QCOMPARE(heads, (QStringList{"Month", "Access.", "Phone", "Repair", "Service", "Other"}));
    // Row 5 is June: Bob's 30 accessory; Service May 40 from Bob and June 10 + 60 = 70, the
    // lowercase "service" 5 counting nowhere; Other June 100 from Bea, her 2025 row out.
    QCOMPARE(column(w, "List1").value(5), QString("June"));
    QCOMPARE(column(w, "List2").value(5), QString("$30"));
    QCOMPARE(column(w, "List4").value(5), QString("$20")); // "06" counts under June by number
    QCOMPARE(column(w, "List5").value(4), QString("$40"));
    QCOMPARE(column(w, "List5").value(5), QString("$70"));
    QCOMPARE(column(w, "List6").value(5), QString("$100"));
    QCOMPARE(column(w, "List6").value(0), QString("$0"));
    for (const char *list : {"List1", "List2", "List3", "List4", "List5", "List6"}) {
        QVERIFY2(control<QWidget>(w, list)->isVisible(), list);
        QCOMPARE(column(w, list).size(), 12);
    }
    // Column 4's head leaves column 5's readable.
    QVERIFY(control<QWidget>(w, "Label3")->geometry().right() <
            control<QWidget>(w, "Label4")->geometry().left());
    // Seven seeded rows plus the one added here: building reports writes nothing.
    QCOMPARE(fx->count("Cost"), 8); // nothing written
}

// Alt and the letter of "Print" or "Close" run it, as the menu bar's entry.
void tst_expense_reports::reportMenuByTheKeyboard()
{
    GrpReportWiz *wiz = groupWizard();
    pick(wiz, pos::Month, "6", "2026", -1, pos::Data);
    click(wiz, "Command1");
    QPointer<GrpExpData> w = loadedGroupData();
    // activate() brings the report to the front so the Alt keys reach its menu bar.
    QVERIFY(w && activate(w));
    QTest::keyClick(w, Qt::Key_P, Qt::AltModifier);
    const auto docs = fx->printer.take();
    QCOMPARE(docs.size(), 1);
    QCOMPARE(docs[0].name, QString("GrpExpData"));
    QTest::keyClick(w, Qt::Key_C, Qt::AltModifier);
    // Alt+C closes the report and it is deleted, which clears the QPointer.
    QTRY_VERIFY(!w);
}

void tst_expense_reports::userDataReportComparesText()
{
    fx->addCost(ann, co, acc, "6", "2026", "2.75", "Repair");
    frmMain *main = openMain(0);
    click(main, "Image9");
    auto *wiz = ui::findWindow<ExpReportWiz>();
    pick(wiz, pos::Month, "6", "2026", -1, pos::Data);
    click(wiz, "Command1");
    auto *w = ui::findWindow<UsrExpData>();
    QVERIFY(w);
    QCOMPARE(holderText(w, "Label6"), ann);
    QCOMPARE(labelText(w, "lblTitle"), QString("Ann Expense Report : 6/2026"));
    QCOMPARE(column(w, "List2"), (QStringList{"$0", "$0", "$2.75", "$10", "$0"}));
    // As text "06" is not "6", so Ann's Repair is only the new 2.75 and Service 10: 2.75 / 12.75 =
    // 21.6% and 10 / 12.75 = 78.4%.
    QCOMPARE(column(w, "List4"), (QStringList{"0%", "0%", "21.6%", "78.4%", "0%"}));
    closeReport(w);

    // Month "0": the whole year, titled as the year's report.
    click(main, "Image9");
    wiz = ui::findWindow<ExpReportWiz>();
    pick(wiz, pos::Month, "0", "2026", -1, pos::Data);
    click(wiz, "Command1");
    w = ui::findWindow<UsrExpData>();
    QCOMPARE(labelText(w, "lblTitle"), QString("Ann Expense Report : 2026"));
    // The whole year adds the "06" repair: 20 + 2.75 = $22.75.
    QCOMPARE(column(w, "List2"), (QStringList{"$0", "$0", "$22.75", "$10", "$0"}));
    closeReport(w);

    // A typed month that no row holds counts nothing.
    click(main, "Image9");
    wiz = ui::findWindow<ExpReportWiz>();
    pick(wiz, pos::Month, "June", "2026", -1, pos::Data);
    click(wiz, "Command1");
    w = ui::findWindow<UsrExpData>();
    // A month typed as a word matches no stored month.
    QCOMPARE(column(w, "List2"), QStringList(5, "$0"));
    QCOMPARE(column(w, "List4"), QStringList(5, "0%"));
}

void tst_expense_reports::userChartByTypeAndMonth()
{
    frmMain *main = openMain(0);
    click(main, "Image9");
    auto *wiz = ui::findWindow<ExpReportWiz>();
    pick(wiz, pos::Month, "6", "2026", -1, pos::Chart);
    click(wiz, "Command1");
    auto *w = ui::findWindow<UsrExpnsChrt>();
    QVERIFY(w);
    auto *g = w->findChild<ChartGrid *>("MSChart1");
    QCOMPARE(g->title(), QString("Ann Expense Breakdown For 6/2026"));
    // By type the month compares as text: the stored "06" is not "6".
    QCOMPARE(chartLabels(g),
             (QStringList{"Accessory($0)", "Phone($0)", "Repair($0)", "MRC($10)", "Other($0)"}));
    DrawnChart drawn = drawnChart(g);
    QCOMPARE(drawn.categories, chartLabels(g));
    QCOMPARE(drawn.values, (QList<QList<double>>{{0, 0, 0, 10, 0}}));
    QVERIFY(!drawn.legend);
    // The chart window holds the phone id and alias of the user it was built for.
    QCOMPARE(holderText(w, "PhoneID"), ann);
    QCOMPARE(holderText(w, "Alias"), QString("Ann"));

    trigger(w, "Print");
    const auto docs = fx->printer.take();
    QCOMPARE(docs.size(), 1);
    QCOMPARE(docs[0].name, QString("Expenses"));
    QVERIFY(outline(docs[0]).value(1).endsWith("at corner"));
    // As with the share chart, printing leaves the chart's picture on the clipboard.
    QVERIFY(!QGuiApplication::clipboard()->image().isNull());
    closeReport(w);

    click(main, "Image9");
    wiz = ui::findWindow<ExpReportWiz>();
    pick(wiz, pos::Year, "", "2026", pos::Monthly, pos::Chart);
    click(wiz, "Command1");
    g = ui::findWindow<UsrExpnsChrt>()->findChild<ChartGrid *>("MSChart1");
    QCOMPARE(g->title(), QString("Ann Expenses By Month For 2026"));
    QCOMPARE(g->columnCount(), 12);
    // June's 30 is Ann's 10 service plus her 20 repair stored under "06"; the May 40 is Bob's, not
    // hers.
    QCOMPARE(g->columnLabel(6), QString("Jun.($30)")); // by month "06" is June
    QCOMPARE(g->cell(1, 6), QString("30"));
    QCOMPARE(g->columnLabel(5), QString("May($0)"));
    // The twelve months along the axis, one set of bars: no longer twelve series told apart only
    // by colour.
    drawn = drawnChart(g);
    QCOMPARE(drawn.categories.size(), 12);
    QCOMPARE(drawn.categories, chartLabels(g));
    QCOMPARE(drawn.series.size(), 1);
    QCOMPARE(drawn.values.value(0).value(5), 30.0);
    QVERIFY(!drawn.legend);
}

void tst_expense_reports::userWizardReopenedForAnotherUser()
{
    frmMain *main = openMain(0);
    click(main, "Image9");
    auto *wiz = ui::findWindow<ExpReportWiz>();
    pick(wiz, pos::Year, "", "2026", pos::Monthly, pos::Data);
    auto *aliases = control<QListWidget>(main, "List1");
    QTest::mouseClick(aliases->viewport(), Qt::LeftButton, {},
                      aliases->visualItemRect(aliases->item(1)).center());
    click(main, "Image9");
    // Clicking Image9 for Bob brings the already open wizard back with its choices, and Build then
    // reports for Bob, whose May service is $40.
    QCOMPARE(ui::findWindow<ExpReportWiz>(), wiz);
    QCOMPARE(combo(wiz, "Combo2")->currentText(), QString("Monthly")); // the user's choices kept
    click(wiz, "Command1");
    auto *w = ui::findWindow<UsrExpData>();
    QCOMPARE(labelText(w, "lblTitle"), QString("Bob Expense Report : 2026"));
    QCOMPARE(column(w, "List5").value(4), QString("$40"));
}

void tst_expense_reports::unreadableRowsShowOneSentence_data()
{
    QTest::addColumn<QString>("report");
    QTest::newRow("share chart") << "ExpnsChrt";
    QTest::newRow("group data") << "GrpExpData";
    QTest::newRow("user chart") << "UsrExpnsChrt";
    QTest::newRow("user data") << "UsrExpData";
}

void tst_expense_reports::unreadableRowsShowOneSentence()
{
    QFETCH(QString, report);
    const bool group = report == "ExpnsChrt" || report == "GrpExpData";
    frmMain *main = openMain(0);
    click(main, group ? "Image10" : "Image9");
    QWidget *wiz = group ? static_cast<QWidget *>(ui::findWindow<GrpReportWiz>())
                         : static_cast<QWidget *>(ui::findWindow<ExpReportWiz>());
    choose(wiz, "Combo3", report.contains("Data") ? pos::Data : pos::Chart);
    // Dropping Cost after the wizard opened makes the report's read fail.
    fx->run("DROP TABLE Cost");
    click(wiz, "Command1");
    if (report == "ExpnsChrt") {
        ChartGrid *g = loadedShareChart();
        QCOMPARE(g->columnCount(), 0);
        QCOMPARE(g->title(), QString("6/2026 Expense Report For Acc. #: 111-222"));
    }
    if (report == "GrpExpData") {
        GrpExpData *w = loadedGroupData();
        // The group data report still titles itself and lists its five types, showing the account
        // name without the "Acc. #: " prefix the share chart uses; its amounts stay empty.
        QCOMPARE(labelText(w, "lblTitle"), QString("6/2026 Expense Report For 111-222"));
        QCOMPARE(column(w, "List1").size(), 5);
        QVERIFY(column(w, "List2").isEmpty());
    }
    if (report == "UsrExpData") QVERIFY(column(ui::findWindow<UsrExpData>(), "List2").isEmpty());
    // The user chart falls back to the plain title "User Expenses".
    if (report == "UsrExpnsChrt")
        QCOMPARE(ui::findWindow<UsrExpnsChrt>()->findChild<ChartGrid *>("MSChart1")->title(),
                 QString("User Expenses"));
    // Each report shows the one message, once.
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"The Expenses For This Report Could Not Be Read..."});
}

QTEST_MAIN(tst_expense_reports)
#include "tst_expense_reports.moc"
