/*
 * Drives the user and group usage grids through the main window's commands, as a user would: pick
 * a period and options in a picker, then check the grid window that opens. The user picker builds
 * its grid at once when Generate is clicked. The group picker first shows a please-wait window
 * with a progress bar and starts an 800 ms timer, and the grid is built when that timer fires. The
 * tests fire that timer directly instead of waiting for it. The fixture supplies a fixed clock,
 * the database rows, the captured dialog texts and the printer. The main window opens lazily on
 * first use and is forgotten in finish(), so every test starts with a fresh one.
 */
#include "app/frmMain.h"
#include "support/fixture_test.h"
#include "support/gui.h"
#include "ui_common/BuildAcc.h"
#include "usage_reports/GrpUsgDt.h"
#include "usage_reports/PreGrpUsgDt.h"
#include "usage_reports/PreUsrUsgDt.h"
#include "usage_reports/UsrUsgDt.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

using namespace testsupport;

namespace {
// The values a progress bar showed when it painted, each once.
struct PaintedValues : QObject
{
    QList<int> values;
    // Returns false so the paint still goes ahead. A value is added only when it differs from the
    // last one recorded, so repeated paints at the same value count once.
    bool eventFilter(QObject *bar, QEvent *e) override
    {
        // The value is read before the event type is checked, so this filter is only installed on
        // a QProgressBar.
        const int v = static_cast<QProgressBar *>(bar)->value();
        if (e->type() == QEvent::Paint && (values.isEmpty() || values.last() != v)) values << v;
        return false;
    }
};
} // namespace

// Both usage grids driven as the user drives them: opened through the main window's commands,
// periods chosen from the pickers, the grid checked as it shows.
class tst_usage_grids : public testsupport::FixtureTest
{
    Q_OBJECT
private slots:
    void userPickerOpensForTheSelectedUser();
    void userPickerRefusesInOrder_data();
    void userPickerRefusesInOrder();
    void userGridShowsTheMonthsAndThePhone();
    void userPickerAndGridReopened();
    void userGridOfARemovedUser();

    void groupPickerOpensWithTheContext();
    void groupPickerRefusesWithoutWaiting();
    void groupGridBuildsBehindThePleaseWaitWindow();
    void groupBarStepsToAHundred_data();
    void groupBarStepsToAHundred();
    void cancelOrCloseDuringTheWaitDropsTheBuild_data();
    void cancelOrCloseDuringTheWaitDropsTheBuild();
    void generateTwiceWhileWaitingBuildsOnce();
    void openGroupGridComesToTheFrontUnchanged();
    void groupScopesAndTheirTitles();
    void aliasColumnAloneSelectsAndScrolls();
    void failedBuildsSaySoAndKeepThePicker();

private:
    void prepare() override;
    void finish() override { main = nullptr; }
    // The main window filled with the first company and account.
    void openMain();
    void selectUser(int row);
    void pick(QWidget *window, const char *combo, const QString &text);
    void period(QWidget *picker, const QString &sm, const QString &sy, const QString &em, const QString &ey);
    PreUsrUsgDt *openUserPicker(int row);
    PreGrpUsgDt *openGroupPicker();
    // "Generate", then the 800 ms wait run out; the grid it built.
    GrpUsgDt *generateGroupGrid(PreGrpUsgDt *picker);
    QStringList column(QWidget *grid, const char *name) { return items(control<QListWidget>(grid, name)); }
    QStringList shownHeadings(QWidget *grid, int columns);

    frmMain *main = nullptr;
    QString acme, acc, ann, bob;
};

// Runs before each test. It gives every test the company Acme, one account and two phones. Ann is
// added first and Bob second, which puts them at rows 0 and 1 of the main window's alias list.
void tst_usage_grids::prepare()
{
    // The pickers offer three years either side of this one.
    fx->setNow(QDateTime(QDate(2011, 1, 20), QTime(10, 0)));
    // The ids returned here are kept as strings, because the pickers' hidden holder labels show
    // them as text.
    acme = fx->addCompany("Acme");
    acc = fx->addAccount(acme, "5551234");
    // Ann's extra fields are checked later, unchanged, in the user grid's phone information panel.
    Fixture::PhoneRow a{acme, acc, "Ann O'Hara", "555-123-4567"};
    a.dcid = "77*1234";
    a.pkmins = "U";
    a.opkmins = "S";
    a.m2mins = "250";
    ann = fx->addPhone(a);
    bob = fx->addPhone({acme, acc, "Bob"});
}

// The main window's Timer3 firing is taken as the sign that it has filled itself. The test fails
// if that does not happen within two seconds.
void tst_usage_grids::openMain()
{
    main = ui::openWindow<frmMain>();
    QSignalSpy filled(timer(main, "Timer3"), &QTimer::timeout);
    QVERIFY(filled.wait(2000));
    // Shown only after filling, so the later clicks land on a laid-out window.
    main->show();
}

// Clicks the centre of the row's rectangle in the viewport, so the selection goes through the
// list's normal mouse handling rather than setCurrentRow.
void tst_usage_grids::selectUser(int row)
{
    auto *aliases = control<QListWidget>(main, "List1");
    QTest::mouseClick(aliases->viewport(), Qt::LeftButton, {},
                      aliases->visualItemRect(aliases->item(row)).center());
}

// Looks the entry up by its exact text, so a missing month or year fails the test with that text
// as the message instead of choosing the wrong index.
void tst_usage_grids::pick(QWidget *window, const char *combo, const QString &text)
{
    auto *box = control<QComboBox>(window, combo);
    QVERIFY(box);
    const int at = box->findText(text, Qt::MatchExactly);
    QVERIFY2(at >= 0, qPrintable(text));
    choose(window, combo, at);
}

// The picker's combos pair up as Combo1/Combo3 for the start month and year and Combo2/Combo4 for
// the end month and year. That is why the calls do not follow the combo numbers.
void tst_usage_grids::period(QWidget *picker, const QString &sm, const QString &sy, const QString &em,
                             const QString &ey)
{
    pick(picker, "Combo1", sm);
    pick(picker, "Combo3", sy);
    pick(picker, "Combo2", em);
    pick(picker, "Combo4", ey);
}

// Opens the main window only if this test has not already done so. Calling it twice in one test
// therefore reuses the same main window and its current selection.
PreUsrUsgDt *tst_usage_grids::openUserPicker(int row)
{
    if (!main) openMain();
    selectUser(row);
    trigger(main, "UserUsageData");
    return ui::findWindow<PreUsrUsgDt>();
}

PreGrpUsgDt *tst_usage_grids::openGroupPicker()
{
    if (!main) openMain();
    trigger(main, "GroupUsageData");
    return ui::findWindow<PreGrpUsgDt>();
}

// The QPointer turns null once the picker is deleted. Firing Timer1 straight away skips the 800 ms
// wait. If the picker stays open, this only warns, leaving the caller's own checks to fail.
GrpUsgDt *tst_usage_grids::generateGroupGrid(PreGrpUsgDt *picker)
{
    QPointer<PreGrpUsgDt> alive = picker;
    click(picker, "Command1");
    fire(timer(picker, "Timer1"));
    if (!QTest::qWaitFor([&] { return alive.isNull(); }, 2000)) qWarning("the picker stayed open");
    return ui::findWindow<GrpUsgDt>();
}

// Checks that each numbered month heading is visible exactly when its list is. Only visible
// headings are returned, so for four months in six columns the result holds four texts. A hidden
// heading is expected to read "Date"; any other hidden text is reported as "hidden X" so the
// comparison fails.
QStringList tst_usage_grids::shownHeadings(QWidget *grid, int columns)
{
    QStringList out;
    for (int k = 0; k < columns; ++k) {
        const QByteArray heading = "Label2_" + QByteArray::number(k);
        const QByteArray list = "List2_" + QByteArray::number(k);
        auto *label = control<QLabel>(grid, heading.constData());
        const bool shown = label->isVisible();
        if (shown != control<QListWidget>(grid, list.constData())->isVisible())
            out << "heading and list differ";
        if (shown)
            out << label->text();
        else if (label->text() != "Date")
            out << "hidden " + label->text();
    }
    return out;
}

// Without a selected alias, the command shows a dialog and opens no picker.
void tst_usage_grids::userPickerOpensForTheSelectedUser()
{
    openMain();
    trigger(main, "UserUsageData");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"Please Select A User..."});
    QVERIFY(!ui::findWindow<PreUsrUsgDt>());

    // Row 1 is Bob. The picker keeps his id and alias in hidden labels.
    PreUsrUsgDt *picker = openUserPicker(1);
    QVERIFY(picker && picker->isVisible());
    QCOMPARE(picker->windowTitle(), QString("User Usage (Data Grid)"));
    QCOMPARE(holderText(picker, "PhoneID"), bob);
    QCOMPARE(holderText(picker, "Alias"), QString("Bob"));
    QVERIFY(!control<QLabel>(picker, "PhoneID")->isVisible() &&
            !control<QLabel>(picker, "Alias")->isVisible());
    QCOMPARE(control<QGroupBox>(picker, "Frame1")->title(), QString("Select Report Period: "));
    // Seven years, from three before to three after the fixture's 2011, and both start and end
    // default to January 2011.
    const QStringList years{"2008", "2009", "2010", "2011", "2012", "2013", "2014"};
    for (const char *name : {"Combo1", "Combo2", "Combo3", "Combo4"}) {
        auto *box = control<QComboBox>(picker, name);
        QVERIFY2(!box->isEditable(), name); // chosen from the list only
        const bool month = name == QByteArray("Combo1") || name == QByteArray("Combo2");
        QCOMPARE(box->currentText(), QString(month ? "1" : "2011"));
        if (!month) QCOMPARE(items(box), years);
    }
    QCOMPARE(items(control<QComboBox>(picker, "Combo1")).size(), 12);
    click(picker, "Command2");
    QTRY_VERIFY(!ui::findWindow<PreUsrUsgDt>());
}

// The end-before-start check comes before the length check. The refused lengths all span at least
// seven months counting both ends: June to December is 6 through 12, which is 7 months. July to
// December, which is six months, is accepted in userPickerAndGridReopened.
void tst_usage_grids::userPickerRefusesInOrder_data()
{
    QTest::addColumn<QStringList>("period");
    QTest::addColumn<QString>("refusal");
    const QString six = "6 Months Is The Maximum Time Period, Please Adjust Start/End Dates...";
    QTest::newRow("end before start")
        << QStringList{"3", "2010", "1", "2010"} << "Ending Date Is Greater Than Starting Date...";
    QTest::newRow("year before") << QStringList{"1", "2011", "12", "2010"}
                                 << "Ending Date Is Greater Than Starting Date...";
    QTest::newRow("june to december") << QStringList{"6", "2010", "12", "2010"} << six;
    QTest::newRow("november to may") << QStringList{"11", "2010", "5", "2011"} << six;
    QTest::newRow("two years apart") << QStringList{"12", "2009", "1", "2011"} << six;
}

// A refusal shows one dialog and leaves the picker open with the user's choices kept, and no grid
// is created.
void tst_usage_grids::userPickerRefusesInOrder()
{
    QFETCH(QStringList, period);
    QFETCH(QString, refusal);
    PreUsrUsgDt *picker = openUserPicker(0);
    this->period(picker, period[0], period[1], period[2], period[3]);
    click(picker, "Command1");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{refusal});
    QVERIFY(picker->isVisible());
    QVERIFY(!ui::findWindow<UsrUsgDt>());
    QCOMPARE(control<QComboBox>(picker, "Combo2")->currentText(), period[2]); // choices kept
}

// Ann has two rows for November 2010. Only the first, 120/30/5, is shown, so the 999 row must not
// appear. Bob's December row must not leak into Ann's grid.
void tst_usage_grids::userGridShowsTheMonthsAndThePhone()
{
    fx->addUsage(ann, acme, "11", "2010", "120", "30", "5");
    fx->addUsage(ann, acme, "11", "2010", "999", "999", "999");
    fx->addUsage(ann, acme, "2", "2011", "1,200", "0", "7.5");
    fx->addUsage(bob, acme, "12", "2010", "50", "50", "50");
    PreUsrUsgDt *picker = openUserPicker(0);
    QPointer<PreUsrUsgDt> alive = picker;
    period(picker, "11", "2010", "2", "2011");
    click(picker, "Command1");
    auto *grid = ui::findWindow<UsrUsgDt>();
    QVERIFY(grid && grid->isVisible());
    // The picker closes by itself once the grid is up; the QPointer sees that it was deleted.
    QTRY_VERIFY(alive.isNull());
    QCOMPARE(grid->windowTitle(), QString("User Usage (Data Grid)"));
    QCOMPARE(labelText(grid, "Label8"), QString("Ann O'Hara Usage From 11/2010 to 2/2011"));
    // From November 2010 to February 2011 is four months, so headings 0 to 3 are shown and the
    // rest stay hidden.
    QCOMPARE(shownHeadings(grid, 6), (QStringList{"11/2010", "12/2010", "1/2011", "2/2011"}));
    QCOMPARE(column(grid, "List1"), (QStringList{"Peak Minutes", "OffPeak Minutes", "M2M Minutes"}));
    QCOMPARE(column(grid, "List2_0"), (QStringList{"120", "30", "5"}));
    // Months with no row show zeros. Stored texts such as "1,200" and "7.5" come through
    // unchanged, and column 4, beyond the period, is empty.
    QCOMPARE(column(grid, "List2_1"), (QStringList{"0", "0", "0"}));
    QCOMPARE(column(grid, "List2_2"), (QStringList{"0", "0", "0"}));
    QCOMPARE(column(grid, "List2_3"), (QStringList{"1,200", "0", "7.5"}));
    QCOMPARE(column(grid, "List2_4"), QStringList{});
    QCOMPARE(control<QGroupBox>(grid, "Frame1")->title(), QString("Phone Information"));
    QCOMPARE((QStringList{labelText(grid, "PhoneNum"), labelText(grid, "DCID"), labelText(grid, "AllPK"),
                          labelText(grid, "AllOpk"), labelText(grid, "AllM2M")}),
             (QStringList{"555-123-4567", "77*1234", "U", "S", "250"}));
    // The grid copies the picker's user and period into hidden holder labels.
    const QStringList holders{"PhoneID", "Alias", "StrtMonth", "StrtYear", "EndMonth", "EndYear"};
    QStringList held;
    for (const QString &h : holders) {
        held << holderText(grid, h.toLatin1().constData());
        QVERIFY(!control<QLabel>(grid, h.toLatin1().constData())->isVisible());
    }
    QCOMPARE(held, (QStringList{ann, "Ann O'Hara", "11", "2010", "2", "2011"}));

    // Printing yields one document with two steps. The second step is an image the size of the
    // window below its menu bar.
    trigger(grid, "Print");
    const auto docs = fx->printer.take();
    QCOMPARE(docs.size(), 1);
    QCOMPARE(docs[0].name, QString("User Usage (Data Grid)"));
    QCOMPARE(outline(docs[0]).first(), QString("line \"\""));
    QCOMPARE(docs[0].steps.size(), 2);
    QCOMPARE(docs[0].steps[1].image.size(), belowMenuBar(grid).size());
    trigger(grid, "Close");
    QTRY_VERIFY(!ui::findWindow<UsrUsgDt>());
    // Four rows were added, and the count is still four after viewing and closing.
    QCOMPARE(fx->count("Usage"), 4); // the grid writes nothing
}

// Both users have July 2010 usage, so the figures show which user a grid was built for: 70 for
// Ann, 17 for Bob.
void tst_usage_grids::userPickerAndGridReopened()
{
    fx->addUsage(ann, acme, "7", "2010", "70");
    fx->addUsage(bob, acme, "7", "2010", "17");
    PreUsrUsgDt *picker = openUserPicker(0);
    period(picker, "7", "2010", "12", "2010");
    // Chosen again for another user while open: the period stays, the holders take the new user.
    selectUser(1);
    trigger(main, "UserUsageData");
    // Triggering the command again gives back the same picker, not a second one.
    QCOMPARE(ui::findWindow<PreUsrUsgDt>(), picker);
    QCOMPARE(holderText(picker, "Alias"), QString("Bob"));
    QCOMPARE(control<QComboBox>(picker, "Combo1")->currentText(), QString("7"));
    click(picker, "Command1");
    QPointer<UsrUsgDt> grid = ui::findWindow<UsrUsgDt>();
    QVERIFY(grid);
    QCOMPARE(labelText(grid, "Label8"), QString("Bob Usage From 7/2010 to 12/2010"));
    QCOMPARE(shownHeadings(grid, 6),
             (QStringList{"7/2010", "8/2010", "9/2010", "10/2010", "11/2010", "12/2010"}));
    QCOMPARE(column(grid, "List2_0"), (QStringList{"17", "0", "0"}));

    // A grid already open keeps its user, period and figures; the picker closes all the same.
    QTRY_VERIFY(!ui::findWindow<PreUsrUsgDt>());
    // Ann is picked again while Bob's grid is still open. Generate closes the picker but raises
    // the existing grid without rebuilding it, so Bob's title and figures stay.
    picker = openUserPicker(0);
    QCOMPARE(holderText(picker, "Alias"), QString("Ann O'Hara"));
    period(picker, "7", "2010", "7", "2010");
    QPointer<PreUsrUsgDt> alive = picker;
    click(picker, "Command1");
    QTRY_VERIFY(alive.isNull());
    QCOMPARE(ui::findWindow<UsrUsgDt>(), grid.data());
    QCOMPARE(labelText(grid, "Label8"), QString("Bob Usage From 7/2010 to 12/2010"));
    QCOMPARE(column(grid, "List2_0"), (QStringList{"17", "0", "0"}));
    QCOMPARE(holderText(grid, "PhoneID"), bob);
}

// The period left at the default, January 2011, still builds a grid after both the usage and the
// phone are gone.
void tst_usage_grids::userGridOfARemovedUser()
{
    fx->addUsage(ann, acme, "1", "2011", "10");
    PreUsrUsgDt *picker = openUserPicker(0);
    // Removed after the picker opened, as the main window's removal leaves it.
    fx->run("DELETE FROM Usage");
    fx->run("DELETE FROM Phone WHERE phoneid = ?", {ann.toLongLong()});
    click(picker, "Command1");
    auto *grid = ui::findWindow<UsrUsgDt>();
    QVERIFY(grid);
    QCOMPARE(shownHeadings(grid, 6), QStringList{"1/2011"});
    QCOMPARE(column(grid, "List2_0"), (QStringList{"0", "0", "0"}));
    // With no phone row, every phone information label is empty, so their joined text is empty.
    QCOMPARE(labelText(grid, "PhoneNum") + labelText(grid, "AllPK"), QString());
}

// A second company is added before the picker opens, so the main window's company combo has an
// entry at index 1 to switch to later.
void tst_usage_grids::groupPickerOpensWithTheContext()
{
    const QString beta = fx->addCompany("Beta");
    const QString betaAcc = fx->addAccount(beta, "777");
    PreGrpUsgDt *picker = openGroupPicker();
    QVERIFY(picker && picker->isVisible());
    QCOMPARE(picker->windowTitle(), QString("Group Usage (Data Grid)"));
    QCOMPARE(holderText(picker, "CoID"), acme);
    QCOMPARE(holderText(picker, "AccID"), acc);
    QCOMPARE(holderText(picker, "Company"), QString("Acme"));
    // The account holder carries the "Acc. #: " prefix, while the company holder is just the name.
    QCOMPARE(holderText(picker, "Account"), QString("Acc. #: 5551234"));
    for (const char *holder : {"CoID", "AccID", "Company", "Account"})
        QVERIFY2(!control<QLabel>(picker, holder)->isVisible(), holder);
    QCOMPARE(control<QGroupBox>(picker, "Frame1")->title(), QString("Select Report Period: "));
    QCOMPARE(control<QGroupBox>(picker, "Frame2")->title(), QString("Select Report Topic: "));
    QCOMPARE(control<QGroupBox>(picker, "Frame3")->title(), QString("Grouping: "));
    QCOMPARE(items(control<QComboBox>(picker, "Combo5")),
             (QStringList{"Peak Minutes", "OffPeak Minutes", "M2M Minutes"}));
    QCOMPARE(items(control<QComboBox>(picker, "Combo6")), (QStringList{"All", "Company", "Account"}));
    QCOMPARE(control<QComboBox>(picker, "Combo5")->currentIndex(), 0);
    // Grouping defaults to index 2, "Account". The Grp values checked later follow the same order:
    // 0 for All, 1 for Company, 2 for Account.
    QCOMPARE(control<QComboBox>(picker, "Combo6")->currentIndex(), 2);
    for (const char *name : {"Combo1", "Combo2", "Combo3", "Combo4", "Combo5", "Combo6"})
        QVERIFY2(!control<QComboBox>(picker, name)->isEditable(), name);
    QCOMPARE(control<QComboBox>(picker, "Combo4")->currentText(), QString("2011"));
    // Generate starts this 800 ms timer; until then it is idle.
    QCOMPARE(timer(picker, "Timer1")->interval(), 800);
    QVERIFY(!timer(picker, "Timer1")->isActive());

    // Chosen again while open: the choices stay, the holders take the main window's new context.
    pick(picker, "Combo5", "M2M Minutes");
    choose(main, "Combo1", 1);
    QCOMPARE(main->coId(), beta);
    trigger(main, "GroupUsageData");
    QCOMPARE(ui::findWindow<PreGrpUsgDt>(), picker);
    QCOMPARE(holderText(picker, "CoID"), beta);
    QCOMPARE(holderText(picker, "AccID"), betaAcc);
    QCOMPARE(holderText(picker, "Account"), QString("Acc. #: 777"));
    QCOMPARE(control<QComboBox>(picker, "Combo5")->currentText(), QString("M2M Minutes"));
}

// The group limit is twelve months counting both ends. February 2010 to February 2011 is 13
// months, so it is refused. Each refusal happens before the wait starts, so the timer stays idle
// and no visible wait window appears.
void tst_usage_grids::groupPickerRefusesWithoutWaiting()
{
    PreGrpUsgDt *picker = openGroupPicker();
    const QString twelve = "12 Months Is The Maximum Time Period, Please Adjust Start/End Dates...";
    const QList<QPair<QStringList, QString>> cases{
        {{"5", "2011", "4", "2011"}, "Ending Date Is Greater Than Starting Date..."},
        {{"1", "2012", "1", "2011"}, "Ending Date Is Greater Than Starting Date..."},
        {{"2", "2010", "2", "2011"}, twelve},
        {{"12", "2010", "12", "2011"}, twelve},
        {{"1", "2010", "1", "2012"}, twelve},
    };
    // All cases run on the same picker, and each is checked to leave its start month selected.
    for (const auto &[p, refusal] : cases) {
        period(picker, p[0], p[1], p[2], p[3]);
        click(picker, "Command1");
        QCOMPARE(fx->dialogs.takeTexts(), QStringList{refusal});
        QVERIFY(!timer(picker, "Timer1")->isActive());
        const BuildAcc *wait = ui::findWindow<BuildAcc>();
        QVERIFY(!wait || !wait->isVisible());
        QCOMPARE(control<QComboBox>(picker, "Combo1")->currentText(), p[0]);
    }
}

// Cy is in group "3" with subphone "1" but has no Groups row. Ann has two January rows; only the
// first's offpeak value, 110, is expected.
void tst_usage_grids::groupGridBuildsBehindThePleaseWaitWindow()
{
    Fixture::PhoneRow pooled{acme, acc, "Cy"};
    pooled.groupid = "3";
    pooled.subphoneid = "1";
    const QString cy = fx->addPhone(pooled);
    fx->addUsage(ann, acme, "1", "2011", "11", "110", "1100");
    fx->addUsage(ann, acme, "1", "2011", "22", "220", "2200"); // the month's second row
    fx->addUsage(bob, acme, "2", "2011", "33", "330", "3300");
    fx->addUsage(cy, acme, "11", "2010", "44", "440", "4400");

    PreGrpUsgDt *picker = openGroupPicker();
    period(picker, "11", "2010", "2", "2011");
    pick(picker, "Combo5", "OffPeak Minutes");
    pick(picker, "Combo6", "All");
    // With "All" grouping, the report spans both Acme phones and Cy.
    click(picker, "Command1");
    BuildAcc *wait = ui::findWindow<BuildAcc>();
    QVERIFY(wait && wait->isVisible());
    QCOMPARE(wait->message(), QString("Generating Report"));
    QVERIFY(wait->barVisible());
    QCOMPARE(wait->progress(), 0);
    QVERIFY(timer(picker, "Timer1")->isActive());
    QVERIFY(!ui::findWindow<GrpUsgDt>());
    // A short wait shows the please-wait window stays up until the timer fires.
    QTest::qWait(100);
    QVERIFY(wait->isVisible()); // held: it does not close itself

    QPointer<PreGrpUsgDt> alive = picker;
    fire(timer(picker, "Timer1"));
    auto *grid = ui::findWindow<GrpUsgDt>();
    QVERIFY(grid && grid->isVisible());
    QTRY_VERIFY(alive.isNull());
    // After the build, the wait window is hidden and its bar reset to 0.
    QVERIFY(!wait->isVisible());
    QCOMPARE(wait->progress(), 0);

    QCOMPARE(grid->windowTitle(), QString("Group Usage (Data Grid)"));
    QCOMPARE(labelText(grid, "Label8"), QString("All OffPeak Minutes From 11/2010 to 2/2011"));
    QVERIFY(control<QLabel>(grid, "Label8")->font().bold());
    // Twelve month columns are possible, and four are shown for November to February.
    QCOMPARE(shownHeadings(grid, 12), (QStringList{"11/2010", "12/2010", "1/2011", "2/2011"}));
    QCOMPARE(labelText(grid, "Label1"), QString("Alias"));
    QCOMPARE(labelText(grid, "Label3"), QString("Allotd."));
    // Own plans (group "0") before group "3".
    QCOMPARE(column(grid, "List1"), (QStringList{"Ann O'Hara", "Bob", "Cy"}));
    QCOMPARE(column(grid, "PhoneID"), (QStringList{ann, bob, cy}));
    QVERIFY(!control<QListWidget>(grid, "PhoneID")->isVisible());
    // Only the pooled phone is marked with "*", in red, and the note label after the twelve month
    // columns explains the mark.
    QCOMPARE(column(grid, "List4"), (QStringList{" ", " ", "*"}));
    QCOMPARE(control<QListWidget>(grid, "List4")->palette().color(QPalette::Text), QColor(Qt::red));
    // A pooled phone whose group has no Groups row has no minutes to share.
    QCOMPARE(column(grid, "List3"), (QStringList{"U", "500", "0"}));
    // Month 0 is November (Cy 440), month 2 is January (Ann 110) and month 3 is February (Bob
    // 330).
    QCOMPARE(column(grid, "List2_0"), (QStringList{"0", "0", "440"}));
    QCOMPARE(column(grid, "List2_2"), (QStringList{"110", "0", "0"}));
    QCOMPARE(column(grid, "List2_3"), (QStringList{"0", "330", "0"}));
    QCOMPARE(column(grid, "List2_4"), QStringList{});
    auto *note = control<QLabel>(grid, "Label2_12");
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), QString("* Note: This User Shares Minutes With Other Users.  For A More Accurate "
                                   "Breakdown Of Allocated Minutes, Use The Group Manager."));
    QCOMPARE(note->palette().color(QPalette::WindowText), QColor(Qt::red));
    QStringList held;
    for (const char *h :
         {"Grp", "id", "tl", "StrtMonth", "StrtYear", "EndMonth", "EndYear", "Topic", "TopicID"}) {
        held << holderText(grid, h);
        QVERIFY2(!control<QLabel>(grid, h)->isVisible(), h);
    }
    // TopicID "1" matches the index of "OffPeak Minutes" in Combo5, and Grp "0" matches the "All"
    // grouping.
    QCOMPARE(held, (QStringList{"0", "0", "All", "11", "2010", "2", "2011", "OffPeak Minutes", "1"}));

    QStringList menus;
    for (QAction *a : grid->menuBar()->actions())
        menus << caption(a);
    QCOMPARE(menus, (QStringList{"Close", "Print"}));
    trigger(grid, "Print");
    const auto docs = fx->printer.take();
    QCOMPARE(docs.size(), 1);
    QCOMPARE(outline(docs[0]).size(), 2);
    QCOMPARE(outline(docs[0]).first(), QString("line \"\""));
    QCOMPARE(docs[0].name, QString("Group Usage (Data Grid)"));
    trigger(grid, "Close");
    QTRY_VERIFY(!ui::findWindow<GrpUsgDt>());
    QCOMPARE(fx->count("Usage"), 4);
}

// Expected bar values go 20, 40, 60 and then, for each phone, 60 plus 40·i/n rounded, ending at
// 100 and then reset to 0. For three phones: 60 + 13.3 → 73, 86.7 → 87, 100. With no phones the
// bar goes from 60 straight back to 0.
void tst_usage_grids::groupBarStepsToAHundred_data()
{
    QTest::addColumn<int>("phones");
    QTest::addColumn<QList<int>>("values");
    QTest::newRow("three") << 3 << QList<int>{20, 40, 60, 73, 87, 100, 0};
    QTest::newRow("nine") << 9 << QList<int>{20, 40, 60, 64, 69, 73, 78, 82, 87, 91, 96, 100, 0};
    QTest::newRow("none") << 0 << QList<int>{20, 40, 60, 0};
}

void tst_usage_grids::groupBarStepsToAHundred()
{
    QFETCH(int, phones);
    QFETCH(QList<int>, values);
    // A separate company keeps Ann and Bob out of the count. Each Z phone gets one January row.
    const QString co = fx->addCompany("Zeta");
    const QString zacc = fx->addAccount(co, "999");
    for (int i = 0; i < phones; ++i)
        fx->addUsage(fx->addPhone({co, zacc, QString("Z%1").arg(i)}), co, "1", "2011", "5");
    PreGrpUsgDt *picker = openGroupPicker();
    // The account of the main window's context, written straight into the holders.
    control<QLabel>(picker, "AccID")->setText(zacc);
    click(picker, "Command1");
    // On the screen by the end of the wait.
    QVERIFY(QTest::qWaitForWindowExposed(ui::findWindow<BuildAcc>()));
    auto *bar = control<QProgressBar>(ui::findWindow<BuildAcc>(), "ProgressBar1");
    QList<int> seen;
    connect(bar, &QProgressBar::valueChanged, this, [&](int v) { seen << v; });
    // No event runs during the build: the bar is seen to move only where it is painted at once.
    PaintedValues painted;
    bar->installEventFilter(&painted);
    // The build runs inside this call, so valueChanged shows every step and the filter shows which
    // steps were painted.
    fire(timer(picker, "Timer1"));
    bar->removeEventFilter(&painted);
    QCOMPARE(seen, values);
    // The final 0 is set after the window is hidden, so it is never painted.
    QCOMPARE(painted.values, values.mid(0, values.size() - 1)); // all but the 0 of the hidden window
    auto *grid = ui::findWindow<GrpUsgDt>();
    QVERIFY(grid);
    QCOMPARE(control<QListWidget>(grid, "List1")->count(), phones);
    QCOMPARE(shownHeadings(grid, 12), QStringList{"1/2011"});
    // No Zeta phone is pooled, so the red note stays hidden.
    QVERIFY(!control<QLabel>(grid, "Label2_12")->isVisible());
}

void tst_usage_grids::cancelOrCloseDuringTheWaitDropsTheBuild_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("cancel") << false;
    QTest::newRow("close box") << true;
}

// Either Cancel or the picker's close box must stop the pending timer along with the picker.
void tst_usage_grids::cancelOrCloseDuringTheWaitDropsTheBuild()
{
    QFETCH(bool, closeBox);
    PreGrpUsgDt *picker = openGroupPicker();
    QPointer<PreGrpUsgDt> alive = picker;
    click(picker, "Command1");
    BuildAcc *wait = ui::findWindow<BuildAcc>();
    QVERIFY(wait->isVisible());
    if (closeBox)
        picker->close();
    else
        click(picker, "Command2");
    QTRY_VERIFY(alive.isNull());
    QVERIFY(!wait->isVisible());
    // 900 ms is past the 800 ms interval, so a timer left running would have built a grid by now.
    QTest::qWait(900); // past the wait: nothing comes of it
    QVERIFY(!ui::findWindow<GrpUsgDt>());
    QVERIFY(!wait->isVisible());
}

// The second Generate during the wait must not restart or queue a build. The grouping changed to
// "All" in between must be ignored.
void tst_usage_grids::generateTwiceWhileWaitingBuildsOnce()
{
    PreGrpUsgDt *picker = openGroupPicker();
    click(picker, "Command1");
    auto *bar = control<QProgressBar>(ui::findWindow<BuildAcc>(), "ProgressBar1");
    QSignalSpy values(bar, &QProgressBar::valueChanged);
    pick(picker, "Combo6", "All"); // changed during the wait: the accepted choice holds
    click(picker, "Command1");
    QTest::qWait(950);
    QTRY_VERIFY(!ui::findWindow<PreGrpUsgDt>());
    QVERIFY(ui::findWindow<GrpUsgDt>());
    // The default Account grouping covers Ann and Bob. Two phones give 20, 40, 60, 80, 100, 0,
    // which is six values for a single build.
    QCOMPARE(values.count(), 6); // 20, 40, 60, two steps to 100, then 0: one build
    QCOMPARE(holderText(ui::findWindow<GrpUsgDt>(), "Grp"), QString("2"));
    QVERIFY(!ui::findWindow<BuildAcc>()->isVisible());
}

// A grid is built, then Bob gets usage and the topic and grouping are changed. Generating again
// must return the same grid with its title, figures and Peak topic unchanged.
void tst_usage_grids::openGroupGridComesToTheFrontUnchanged()
{
    fx->addUsage(ann, acme, "1", "2011", "15");
    GrpUsgDt *grid = generateGroupGrid(openGroupPicker());
    QVERIFY(grid);
    const QString title = labelText(grid, "Label8");
    fx->addUsage(bob, acme, "1", "2011", "25");

    PreGrpUsgDt *picker = openGroupPicker();
    pick(picker, "Combo6", "All");
    pick(picker, "Combo5", "M2M Minutes");
    QCOMPARE(generateGroupGrid(picker), grid);
    QVERIFY(!ui::findWindow<PreGrpUsgDt>());
    QVERIFY(!ui::findWindow<BuildAcc>()->isVisible());
    QCOMPARE(labelText(grid, "Label8"), title);
    // Ann's 15 and a 0 for Bob: the 25 added later is not shown.
    QCOMPARE(column(grid, "List2_0"), (QStringList{"15", "0"}));
    QCOMPARE(holderText(grid, "Topic"), QString("Peak Minutes"));
}

// Each grouping gives its own title prefix, Grp value, id and alias set. The extra account and
// company show what each scope leaves out.
void tst_usage_grids::groupScopesAndTheirTitles()
{
    const QString other = fx->addAccount(acme, "5559999");
    fx->addPhone({acme, other, "Other"});
    const QString beta = fx->addCompany("Beta");
    fx->addPhone({beta, fx->addAccount(beta, "1"), "Bea"});
    struct Case
    {
        QString scope, topic, title, grp, id;
        QStringList aliases;
    };
    const QList<Case> cases{
        {"Account",
         "Peak Minutes",
         "Acc. #: 5551234 Peak Minutes From 3/2011 to 3/2011",
         "2",
         acc,
         {"Ann O'Hara", "Bob"}},
        {"Company",
         "M2M Minutes",
         "Acme M2M Minutes From 3/2011 to 3/2011",
         "1",
         acme,
         {"Ann O'Hara", "Bob", "Other"}},
        {"All",
         "Peak Minutes",
         "All Peak Minutes From 3/2011 to 3/2011",
         "0",
         "0",
         {"Ann O'Hara", "Bob", "Other", "Bea"}},
    };
    // Each case closes its grid, so the next Generate builds a new one instead of raising the old.
    for (const Case &c : cases) {
        PreGrpUsgDt *picker = openGroupPicker();
        period(picker, "3", "2011", "3", "2011");
        pick(picker, "Combo6", c.scope);
        pick(picker, "Combo5", c.topic);
        GrpUsgDt *grid = generateGroupGrid(picker);
        QVERIFY(grid);
        QCOMPARE(labelText(grid, "Label8"), c.title);
        QCOMPARE(holderText(grid, "Grp"), c.grp);
        QCOMPARE(holderText(grid, "id"), c.id);
        QCOMPARE(column(grid, "List1"), c.aliases);
        QCOMPARE(shownHeadings(grid, 12), QStringList{"3/2011"});
        QVERIFY(!control<QLabel>(grid, "Label2_12")->isVisible());
        // The test waits for the grid to be gone; otherwise the next case would find it and get it
        // back unchanged.
        grid->close();
        QTRY_VERIFY(!ui::findWindow<GrpUsgDt>());
    }
}

// Forty more phones make the alias list scroll. Scrolling or clicking the alias list moves the
// other columns with it.
void tst_usage_grids::aliasColumnAloneSelectsAndScrolls()
{
    for (int i = 0; i < 40; ++i)
        fx->addPhone({acme, acc, QString("User %1").arg(i, 2, 10, QChar('0'))});
    GrpUsgDt *grid = generateGroupGrid(openGroupPicker());
    QVERIFY(grid);
    auto *aliases = control<QListWidget>(grid, "List1");
    const QStringList others{"List4", "List3", "List2_0"};
    // The range is known only after layout, so the test waits for it before scrolling.
    QTRY_VERIFY(aliases->verticalScrollBar()->maximum() > 5);
    aliases->verticalScrollBar()->setValue(5);
    for (const QString &name : others)
        QCOMPARE(control<QListWidget>(grid, name.toLatin1().constData())->verticalScrollBar()->value(), 5);

    QTest::mouseClick(aliases->viewport(), Qt::LeftButton, {},
                      aliases->visualItemRect(aliases->item(7)).center());
    QCOMPARE(aliases->currentRow(), 7);
    for (const QString &name : others) {
        auto *list = control<QListWidget>(grid, name.toLatin1().constData());
        QCOMPARE(list->currentRow(), 7);
        QVERIFY(list->item(7)->isSelected());
        QCOMPARE(list->verticalScrollBar()->value(), aliases->verticalScrollBar()->value());
    }
    // Another column takes no click of its own.
    auto *month = control<QListWidget>(grid, "List2_0");
    // Through the window, as a real click comes, so that what lies under the pointer decides.
    const QPoint at = month->viewport()->mapTo(grid, month->visualItemRect(month->item(8)).center());
    QTest::mouseClick(grid->windowHandle(), Qt::LeftButton, {}, at);
    // Row 8 was clicked, yet both lists stay at row 7.
    QCOMPARE(aliases->currentRow(), 7);
    QCOMPARE(month->currentRow(), 7);
}

// With the Usage table dropped, the read fails. The user picker reports this and stays open, and
// no grid is created.
void tst_usage_grids::failedBuildsSaySoAndKeepThePicker()
{
    PreUsrUsgDt *user = openUserPicker(0);
    fx->run("DROP TABLE Usage");
    click(user, "Command1");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"The Usage Of This User Could Not Be Read..."});
    QVERIFY(!ui::findWindow<UsrUsgDt>());
    QVERIFY(ui::findWindow<PreUsrUsgDt>() == user && user->isVisible());

    PreGrpUsgDt *group = openGroupPicker();
    click(group, "Command1");
    // The group build fails when the timer fires. It shows its own message, hides the wait window
    // and keeps the picker open.
    fire(timer(group, "Timer1"));
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"The Report Could Not Be Generated..."});
    QVERIFY(!ui::findWindow<GrpUsgDt>());
    QVERIFY(!ui::findWindow<BuildAcc>()->isVisible()); // never left up
    QVERIFY(ui::findWindow<PreGrpUsgDt>() == group && group->isVisible());
}

// The moc include that follows is needed because the Q_OBJECT test class is declared in this
// source file.
QTEST_MAIN(tst_usage_grids)
#include "tst_usage_grids.moc"
