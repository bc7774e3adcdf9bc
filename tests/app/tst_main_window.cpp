/*
 * Qt Test cases that seed a fixture database through fx, start the program or open single windows,
 * and check what the start-up window, the main window, the please-wait window and the menus show
 * and do. Timers are driven by hand: the start-up window decides between the first-run wizard and
 * the main window on Timer1, and shows the main window on Timer2. The main window fills its lists
 * after a Timer3 timeout, so most tests open it through openFilledMain and check only after that
 * fill. Dialog texts and program ends are recorded on the fixture, so tests read them instead of
 * seeing real message boxes.
 */
#include "../setup/setup_gui.h"
#include "app/frmMain.h"
#include "app/frmSplash.h"
#include "app/main_window_records.h"
#include "app/startup.h"
#include "data/settings.h"
#include "dealer_link/FrmAccessories.h"
#include "dealer_link/FrmMessages.h"
#include "expense_reports/ExpnsChrt.h"
#include "expense_reports/GrpExpData.h"
#include "expense_reports/UsrExpData.h"
#include "expense_reports/UsrExpnsChrt.h"
#include "monthly/Expense.h"
#include "monthly/MoUpdate.h"
#include "monthly/Repairs.h"
#include "setup/AddAccount.h"
#include "setup/AddNewUser.h"
#include "setup/Aliases.h"
#include "setup/Company.h"
#include "setup/Congrats.h"
#include "support/fixture_test.h"
#include "support/gui.h"
#include "ui_common/BuildAcc.h"
#include "ui_common/FrmTerminology.h"
#include "ui_common/main_window_link.h"
#include "ui_common/please_wait.h"
#include "usage_reports/GroupUsage.h"
#include "usage_reports/GrpManager.h"
#include "usage_reports/GrpUsgDt.h"
#include "usage_reports/IndvSummary.h"
#include "usage_reports/UsageChrt.h"
#include "usage_reports/UsrUsgDt.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace testsupport;

// Uses the fixture fx from FixtureTest to add rows, to collect dialog texts through
// dialogs.takeTexts() and to count program ends in programEnded.
class tst_main_window : public testsupport::FixtureTest
{
    Q_OBJECT
private slots:
    // Qt Test runs averagePeak once for each row that this data function adds, fetching the
    // columns by name.
    void averagePeak_data();
    void averagePeak();
    void normalRunShowsFilledMainWindow();
    void firstRunWalksTheWizardAndTheNextStartIsNormal();
    void addAdditionalCompanyClosesTheMainWindow();
    void addAdditionalAccountPreselectsTheCompany();
    void unreadableDatabaseIsNoFirstRun();
    void fillListsCompaniesByNameAndUsersByGroup();
    void companyWithoutAccountsAndNoCompany();
    void accountAndCompanyChoice();
    void refreshCoalescesAndEmptiesFirst();
    void pleaseWaitStates();
    void scrollingAliasColumnMovesTheOthers();
    void displayColumnsKeepTheirLookAndTakeNoClicks();
    void menusAndToolbarAsLaidOut();
    void menusOpenByTheKeyboard();
    void everyWindowsMenusHaveMnemonics();
    void exitEndsTheProgram();
    void refreshWhileClosedCreatesHiddenMainWindow();
    void rowsLineUpAcrossColumns();
    void startUpTextsShowWhole();

private:
    // Opens the main window, waits for its first fill and shows it.
    frmMain *openFilledMain();
};

// The spy counts Timer3 timeouts, which stand for the fill having run. After 2 s without one it
// only warns, so the calling test goes on and fails on its own checks. The window is shown after
// the fill, so tests never see it half filled.
frmMain *tst_main_window::openFilledMain()
{
    frmMain *main = ui::openWindow<frmMain>();
    QSignalSpy filled(main->findChild<QTimer *>("Timer3"), &QTimer::timeout);
    if (!filled.wait(2000)) qWarning("the main window did not fill itself");
    main->show();
    return main;
}

// Each peak string becomes one usage row of its own year, and the expected text is the average as
// the user list shows it.
void tst_main_window::averagePeak_data()
{
    QTest::addColumn<QStringList>("peaks");
    QTest::addColumn<QString>("shown");
    // (120 + 80 + 101) / 3 = 100.333..., shown to one decimal place.
    QTest::newRow("plain") << QStringList{"120", "80", "101"} << "100.3";
    // 24.5 / 2 = 12.25 shows as 12.2, while 12.75 in the next row shows as 12.8: a half goes to
    // the even digit.
    QTest::newRow("tie down") << QStringList{"12", "12.5"} << "12.2";
    QTest::newRow("tie up") << QStringList{"12", "13.5"} << "12.8";
    // A whole average is shown without a decimal point.
    QTest::newRow("whole") << QStringList{"250"} << "250";
    // "U" counts as 0, so (100 + 0) / 2 = 50.
    QTest::newRow("text counts as 0") << QStringList{"100", "U"} << "50";
    // Only the leading number counts: "200min" reads as 200 and "1,000" as 1, giving 201 / 2 =
    // 100.5.
    QTest::newRow("leading number") << QStringList{"200min", "1,000"} << "100.5";
    // With no usage rows there is nothing to average, and the text is NA.
    QTest::newRow("none") << QStringList{} << "NA";
    // Peaks at the largest double: their sum overflows a double, the average does not.
    QTest::newRow("largest") << QStringList{"1.7976931348623157e308", "1.7976931348623157e308"}
                             << "1.79769313486232E+308";
    // (-max - max + 0) / 3 is two thirds of the most negative double. Like the row above, it is
    // shown with 15 significant digits in exponent form.
    QTest::newRow("most negative") << QStringList{"-1.7976931348623157e308", "-1.7976931348623157e308", "0"}
                                   << "-1.19846208990821E+308";
}

// Adds one company, account and phone, and one usage row per peak. It then checks that the
// account's single user row carries the expected average text.
void tst_main_window::averagePeak()
{
    QFETCH(QStringList, peaks);
    QFETCH(QString, shown);
    const QString co = fx->addCompany("Alpha");
    const QString acc = fx->addAccount(co, "1001");
    const QString phone = fx->addPhone({co, acc, "Ann"});
    int year = 2020;
    for (const QString &peak : peaks)
        fx->addUsage(phone, co, "1", QString::number(year++), peak); // every year counts
    // Reads through the local connection, the database the fixture rows were added to.
    data::Connection c = data::Connection::local();
    const auto rows = app::readUserRows(c, acc, store::phones::Order::ByGroup);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().avgPeak, shown);
}

// A database with a company takes the normal way: start-up window, then a hidden main window, a
// fill, and only then the main window shown.
void tst_main_window::normalRunShowsFilledMainWindow()
{
    const QString co = fx->addCompany("Alpha");
    const QString acc = fx->addAccount(co, "1001");
    fx->addPhone({co, acc, "Ann"});

    // The start-up window opens, but nothing is decided until Timer1 runs.
    app::startProgram();
    QPointer<frmSplash> splash = ui::findWindow<frmSplash>();
    QVERIFY(splash && splash->isVisible());
    QCOMPARE(timer(splash, "Timer1")->interval(), 2000); // the decision comes 2 s after start
    QVERIFY(!ui::findWindow<frmMain>());
    // Running Timer1 by hand makes the decision at once instead of after 2 s.
    fire(timer(splash, "Timer1"));
    frmMain *main = ui::findWindow<frmMain>();
    QVERIFY(main);
    // The main window is made hidden, with "0" ids until its fill runs.
    QVERIFY(!main->isVisible());
    QCOMPARE(main->coId(), QString("0")); // until the fill replaces them
    QCOMPARE(main->accId(), QString("0"));
    // The fill is asynchronous; 500 ms is the time allowed for it.
    QTRY_COMPARE_WITH_TIMEOUT(main->coId(), co, 500);
    QVERIFY(!main->isVisible());
    QCOMPARE(timer(splash, "Timer2")->interval(), 1000); // shown a second after the decision
    // Timer2 is what makes the main window visible.
    fire(timer(splash, "Timer2"));
    QVERIFY(main->isVisible());
    QCOMPARE(main->company(), QString("Alpha"));
    QCOMPARE(main->account(), QString("1001"));
    QCOMPARE(items(control<QListWidget>(main, "List1")), QStringList{"Ann"});
    // The QPointer only becomes null when the window is destroyed, so a merely hidden start-up
    // window would fail here.
    QTRY_VERIFY(splash.isNull()); // closed for good
    QCOMPARE(fx->programEnded, 0);
}

// An empty database sends the first start through the Company, Aliases and Congrats steps, which
// end on a filled main window. A second start on the same database then takes the normal way.
void tst_main_window::firstRunWalksTheWizardAndTheNextStartIsNormal()
{
    app::startProgram();
    QPointer<frmSplash> splash = ui::findWindow<frmSplash>();
    QCOMPARE(timer(splash, "Timer1")->interval(), 2000);
    QVERIFY(!ui::findWindow<Company>());
    // With no company stored, Timer1 opens the Company step instead of the main window.
    fire(timer(splash, "Timer1"));
    QVERIFY(ui::findWindow<Company>() && ui::findWindow<Company>()->isVisible());
    QTRY_VERIFY(splash.isNull()); // closed for good, nothing of it left
    QVERIFY(!ui::findWindow<frmMain>());

    Company *step1 = ui::findWindow<Company>();
    type(step1, "company", "Acme Wireless");
    type(step1, "Account", "ACC-1");
    // Index 0 of Combo2 chooses a single phone, so the next step loads one row.
    choose(step1, "Combo2", 0); // one phone
    click(step1, "Command1");
    QTRY_VERIFY(ui::findWindow<Aliases>() && ui::findWindow<Aliases>()->isVisible());
    Aliases *step2 = ui::findWindow<Aliases>();
    QTRY_COMPARE(setuptest::boxText(step2, "Text1"), QString("1")); // loaded for one phone
    // Fills the one phone row of the Aliases step with these field values in order.
    setuptest::enter(step2, {"Boss", "312", "555", "0100", "", "", "", "", "", "450", "", ""});
    click(step2, "Command1");
    click(step2, "Command4");
    QTRY_VERIFY(ui::findWindow<Congrats>() && ui::findWindow<Congrats>()->isVisible());
    // Congrats leads to the main window, already listing the phone entered as Boss.
    click(ui::findWindow<Congrats>(), "Command1");
    frmMain *main = ui::findWindow<frmMain>();
    QVERIFY(main && main->isVisible());
    QTRY_COMPARE(items(control<QListWidget>(main, "List1")), QStringList{"Boss"});

    // The next start finds a company and takes the normal way.
    ui::closeAllWindows();
    // Timer1 and Timer2 are both run by hand to reach the visible main window without waiting.
    app::startProgram();
    fire(timer(ui::findWindow<frmSplash>(), "Timer1"));
    fire(timer(ui::findWindow<frmSplash>(), "Timer2"));
    QVERIFY(ui::findWindow<frmMain>() && ui::findWindow<frmMain>()->isVisible());
    QVERIFY(!ui::findWindow<Company>());
    QTRY_COMPARE(ui::findWindow<frmMain>()->company(), QString("Acme Wireless"));
}

// The Add Additional Company/Account entry opens the Company step and destroys the main window
// without asking first.
void tst_main_window::addAdditionalCompanyClosesTheMainWindow()
{
    fx->addAccount(fx->addCompany("Alpha"), "A-1");
    QPointer<frmMain> main = openFilledMain();
    trigger(main, "AddCompany");
    QVERIFY(ui::findWindow<Company>() && ui::findWindow<Company>()->isVisible());
    QTRY_VERIFY(main.isNull());
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{}); // no question
}

// Combo1 index 1 is Beta because companies are listed by name. The AddAccount window opens with
// that company chosen while the main window stays open.
void tst_main_window::addAdditionalAccountPreselectsTheCompany()
{
    fx->addAccount(fx->addCompany("Alpha"), "A-1");
    fx->addAccount(fx->addCompany("Beta"), "B-1");
    frmMain *main = openFilledMain();
    choose(main, "Combo1", 1);
    trigger(main, "AdditionalAccount");
    AddAccount *w = ui::findWindow<AddAccount>();
    QVERIFY(w && w->isVisible());
    QCOMPARE(control<QComboBox>(w, "Combo1")->currentText(), QString("Beta"));
    QVERIFY(main->isVisible());
}

// The database path leads through an ordinary file, so the database cannot be opened. The start-up
// window then shows a single message and ends the program without making a main window.
void tst_main_window::unreadableDatabaseIsNoFirstRun()
{
    QFile blocker(fx->dir() + "/blocker");
    QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where a folder would have to be
    blocker.close();
    // Points the database setting below the file, where no folder can be made.
    data::settings::setValue("Local/File", fx->dir() + "/blocker/db.sqlite");

    auto *splash = ui::openWindow<frmSplash>();
    splash->show();
    // Timer1 is not run by hand here, so its own 2 s must pass; the 3 s timeout allows for that.
    QTRY_COMPARE_WITH_TIMEOUT(fx->programEnded, 1, 3000);
    const QStringList texts = fx->dialogs.takeTexts();
    QCOMPARE(texts.size(), 1);
    QVERIFY(texts.first().startsWith("The Data Source "));
    QVERIFY(texts.first().contains("blocker/db.sqlite"));
    QVERIFY(texts.first().endsWith(" Cannot Be Opened..."));
    QVERIFY(!ui::findWindow<frmMain>());
}

// Checks how a fill orders and shows its data. Companies come by name with their ids in List5 in
// the same order, and the first company and its first account are chosen. The users are listed by
// group, with one column each for group, repair mark, average peak, number and the phone's ids.
void tst_main_window::fillListsCompaniesByNameAndUsersByGroup()
{
    const QString beta = fx->addCompany("Beta");
    const QString alpha = fx->addCompany("Alpha");
    fx->addAccount(beta, "B-1");
    const QString acc = fx->addAccount(alpha, "A-1", "Sprint PCS", "7");
    fx->addAccount(alpha, "A-2");
    // Builds a phone of Alpha's account A-1 with the given group and sub-phone, and a dcid of its
    // alias plus "-ptt".
    auto phone = [&](const char *alias, const char *group, const char *sub,
                     const char *number = "555-1234-0000") {
        Fixture::PhoneRow p{alpha, acc, alias};
        p.groupid = group;
        p.subphoneid = sub;
        p.phonenumber = number;
        p.dcid = QString(alias) + "-ptt";
        return fx->addPhone(p);
    };
    phone("G2", "2", "1");
    const QString own = phone("Own", "0", "-1");
    phone("G10", "10", "0");
    phone("G12", "12", "0");
    phone("Own2", "0", "0", "NA");
    // An open problem, marked "No", for Own.
    fx->addProblem(own, alpha, "5", "2026", "Cracked screen", "No");
    const QString fixedOnly = phone("Fixed", "3", "1");
    // Fixed has only a problem marked "Yes", so its repair column stays blank.
    fx->addProblem(fixedOnly, alpha, "4", "2026", "Billing", "Yes");

    frmMain *main = openFilledMain();
    QCOMPARE(items(control<QComboBox>(main, "Combo1")), (QStringList{"Alpha", "Beta"}));
    QCOMPARE(items(control<QListWidget>(main, "List5")), (QStringList{alpha, beta}));
    QCOMPARE(items(control<QComboBox>(main, "Combo2")), (QStringList{"A-1", "A-2"}));
    QCOMPARE(main->coId(), alpha);
    QCOMPARE(main->accId(), acc);
    QCOMPARE(main->company(), QString("Alpha"));
    QCOMPARE(main->account(), QString("A-1"));
    // Label3 and Label17 show the two extra values given to addAccount for A-1.
    QCOMPARE(labelText(main, "Label3"), QString("7"));
    QCOMPARE(labelText(main, "Label17"), QString("Sprint PCS"));
    // groupid, then subphoneid, both as text: "-1" < "0", "10" < "12" < "2" < "3"
    QCOMPARE(items(control<QListWidget>(main, "List1")),
             (QStringList{"Own", "Own2", "G10", "G12", "G2", "Fixed"}));
    // Each entry is "group.sub", and group 0 shows as "-".
    QCOMPARE(items(control<QListWidget>(main, "List8")),
             (QStringList{"-", "-", "10.0", "12.0", "2.1", "3.1"}));
    // Only Own's open problem gives an X; every other row holds a space.
    QCOMPARE(items(control<QListWidget>(main, "List12")), (QStringList{"X", " ", " ", " ", " ", " "}));
    // No phone has usage rows, so every average peak is NA.
    QCOMPARE(items(control<QListWidget>(main, "List2")), (QStringList{"NA", "NA", "NA", "NA", "NA", "NA"}));
    // Row 1 is Own2, the phone stored with the number NA.
    QCOMPARE(control<QListWidget>(main, "List3")->item(1)->text(), QString("NA"));
    QCOMPARE(control<QListWidget>(main, "List4")->item(0)->text(), QString("Own-ptt"));
    QCOMPARE(control<QListWidget>(main, "List9")->item(0)->text(), own);
    // A fill selects no phone.
    QCOMPARE(main->selectedPhoneId(), QString());
}

// A company with no accounts leaves every account field and the user list empty. With no company
// at all, the company fields and Combo1 are empty too.
void tst_main_window::companyWithoutAccountsAndNoCompany()
{
    const QString co = fx->addCompany("Lonely");
    frmMain *main = openFilledMain();
    QCOMPARE(main->coId(), co);
    QCOMPARE(main->company(), QString("Lonely"));
    QCOMPARE(main->accId(), QString());
    QCOMPARE(main->account(), QString());
    QCOMPARE(labelText(main, "Label3"), QString());
    QCOMPARE(labelText(main, "Label17"), QString());
    QCOMPARE(control<QComboBox>(main, "Combo2")->count(), 0);
    QCOMPARE(control<QListWidget>(main, "List1")->count(), 0);
    main->close();
    // Closing destroys the main window, so the next call opens a new one.
    QTRY_VERIFY(!ui::findWindow<frmMain>());

    data::Connection c = data::Connection::local();
    // Deletes every Company row directly. Accounts and phones are left as they are.
    c.exec("DELETE FROM Company");
    main = openFilledMain();
    QCOMPARE(main->coId(), QString());
    QCOMPARE(main->company(), QString());
    QCOMPARE(control<QComboBox>(main, "Combo1")->count(), 0);
}

// Choosing an account refills the user list under a please-wait window. Choosing a company
// switches to that company's first account and its phones.
void tst_main_window::accountAndCompanyChoice()
{
    const QString alpha = fx->addCompany("Alpha");
    const QString beta = fx->addCompany("Beta");
    const QString a1 = fx->addAccount(alpha, "A-1", "Verizon", "1");
    const QString a2 = fx->addAccount(alpha, "A-2", "Cingular", "22");
    const QString b1 = fx->addAccount(beta, "B-1", "T-Mobile", "9");
    fx->addAccount(beta, "B-2");
    Fixture::PhoneRow p{alpha, a2, "Second"};
    p.groupid = "5";
    p.subphoneid = "1";
    fx->addPhone(p);
    p.alias = "First";
    p.subphoneid = "0";
    fx->addPhone(p);
    fx->addPhone({beta, b1, "Bea"});

    frmMain *main = openFilledMain();
    // Combo2 index 1 is A-2, Alpha's second account.
    choose(main, "Combo2", 1);
    QCOMPARE(main->accId(), a2);
    QCOMPARE(main->account(), QString("A-2"));
    QCOMPARE(labelText(main, "Label3"), QString("22"));
    QCOMPARE(labelText(main, "Label17"), QString("Cingular"));
    // the account choice lists the phones as stored, not by group
    QCOMPARE(items(control<QListWidget>(main, "List1")), (QStringList{"Second", "First"}));
    // The account change shows the please-wait window with its message and no progress bar.
    auto *wait = ui::findWindow<BuildAcc>();
    QVERIFY(wait && wait->isVisible());
    QCOMPARE(wait->message(), QString("Filtering Users..."));
    QVERIFY(!wait->barVisible());

    // Combo1 index 1 is Beta, so B-1, Beta's first account, becomes the chosen one.
    choose(main, "Combo1", 1);
    QCOMPARE(main->coId(), beta);
    QCOMPARE(main->company(), QString("Beta"));
    QCOMPARE(main->accId(), b1);
    QCOMPARE(main->account(), QString("B-1"));
    QCOMPARE(labelText(main, "Label17"), QString("T-Mobile"));
    QCOMPARE(items(control<QComboBox>(main, "Combo2")), (QStringList{"B-1", "B-2"}));
    QCOMPARE(items(control<QComboBox>(main, "Combo1")), (QStringList{"Alpha", "Beta"}));
    QCOMPARE(items(control<QListWidget>(main, "List1")), QStringList{"Bea"});
    // a1 is only there to give Alpha an account ahead of A-2.
    Q_UNUSED(a1);
}

// Two refresh requests in a row give a single fill. The lists empty before it while the labels
// keep their old values, and the fill then picks up the company added since.
void tst_main_window::refreshCoalescesAndEmptiesFirst()
{
    const QString alpha = fx->addCompany("Alpha");
    const QString acc = fx->addAccount(alpha, "A-1");
    fx->addPhone({alpha, acc, "Ann"});
    frmMain *main = openFilledMain();
    // This spy is made after the first fill, so it counts only the fills that refreshes cause.
    QSignalSpy fills(main->findChild<QTimer *>("Timer3"), &QTimer::timeout);
    fx->addCompany("Aardvark");

    ui::RefreshMainWindow();
    // The second request comes while the first is still pending on Timer1.
    ui::RefreshMainWindow();
    QVERIFY(main->findChild<QTimer *>("Timer1")->isActive());
    QTRY_COMPARE(control<QComboBox>(main, "Combo1")->count(), 0);
    // between the refresh and the fill: lists empty, labels as they were
    QCOMPARE(control<QListWidget>(main, "List1")->count(), 0);
    QCOMPARE(main->company(), QString("Alpha"));
    QCOMPARE(ui::findWindow<BuildAcc>()->message(), QString("Refreshing..."));
    QTRY_COMPARE(fills.count(), 1);
    QVERIFY(!timer(main, "Timer1")->isActive() && !timer(main, "Timer3")->isActive()); // no second fill
    QCOMPARE(fills.count(), 1);
    // Aardvark sorts first, so the refresh chooses it. It has no account, hence the empty account
    // id.
    QCOMPARE(main->company(), QString("Aardvark"));
    QCOMPARE(main->accId(), QString());
    QCOMPARE(items(control<QComboBox>(main, "Combo1")), (QStringList{"Aardvark", "Alpha"}));

    // Edit > "Refresh" is the same request
    trigger(main, "Refresh");
    QTRY_COMPARE(fills.count(), 2);
}

// Shows that a show call reuses a living please-wait window. A self-closing show closes it after
// Timer2's 750 ms, while a held show keeps it open. Progress is a whole number, and hiding keeps
// the window for later shows.
void tst_main_window::pleaseWaitStates()
{
    using ui::PleaseWaitClosing;
    // The last argument true shows the window without its progress bar.
    ui::ShowPleaseWait("Filtering Users...", PleaseWaitClosing::SelfClosing, true);
    QPointer<BuildAcc> first = ui::findWindow<BuildAcc>();
    QVERIFY(first->isVisible());
    QVERIFY(!first->barVisible());
    // A second show reuses the window that is open instead of making another one.
    ui::ShowPleaseWait("Refreshing...", PleaseWaitClosing::SelfClosing, false);
    QCOMPARE(ui::findWindow<BuildAcc>(), first.data());
    QVERIFY(!first->barVisible()); // hidden while this window lives
    QCOMPARE(timer(first, "Timer2")->interval(), 750);
    // Running Timer2 closes the window and destroys it.
    fire(timer(first, "Timer2"));
    QTRY_VERIFY(first.isNull());

    // A new window shows the bar at 0.
    ui::ShowPleaseWait("Refreshing...", PleaseWaitClosing::SelfClosing, false);
    QPointer<BuildAcc> second = ui::findWindow<BuildAcc>();
    QVERIFY(second->barVisible());
    QCOMPARE(second->progress(), 0);

    // a held show switches off an earlier self-close
    ui::ShowPleaseWait("Generating Report", PleaseWaitClosing::Held, false);
    // 40 + 40/3*3 + 0.0001 is just above 80 in floating point and shows as 80.
    ui::setPleaseWaitProgress(40 + 40.0 / 3 * 3 + 0.0001);
    QCOMPARE(second->progress(), 80);
    // 100.7 shows as 100; plain rounding would give 101.
    ui::setPleaseWaitProgress(100.7);
    QCOMPARE(second->progress(), 100);
    QVERIFY(!timer(second, "Timer2")->isActive()); // it does not close itself
    QVERIFY(second && second->isVisible());
    QCOMPARE(second->message(), QString("Generating Report"));
    // Hiding keeps the window but sets its progress back to 0, and the next show finds the same
    // window.
    ui::HidePleaseWait();
    QVERIFY(second && !second->isVisible());
    QCOMPARE(second->progress(), 0);
    ui::ShowPleaseWait("Refreshing...", PleaseWaitClosing::SelfClosing, false);
    QCOMPARE(ui::findWindow<BuildAcc>(), second.data());
    QVERIFY(second->barVisible());
    QCOMPARE(second->progress(), 0);
}

// 60 phones make the user list scroll. Moving the alias column's scroll bar to 10 must move the
// five other columns to 10 too.
void tst_main_window::scrollingAliasColumnMovesTheOthers()
{
    const QString co = fx->addCompany("Alpha");
    const QString acc = fx->addAccount(co, "A-1");
    data::Connection c = data::Connection::local();
    {
        // The transaction makes the 60 inserts one commit. The zero-padded aliases User 00 to User
        // 59 sort as text in number order.
        data::Transaction t(c);
        for (int i = 0; i < 60; ++i)
            data::AddRowAndReadId(c, "Phone",
                                  {{"companyid", co},
                                   {"accountid", acc},
                                   {"alias", QString("User %1").arg(i, 2, 10, QChar('0'))},
                                   {"phonenumber", "NA"},
                                   {"dcid", "NA"},
                                   {"groupid", "0"},
                                   {"subphoneid", "0"}});
        t.commit();
    }
    frmMain *main = openFilledMain();
    auto *aliases = control<QListWidget>(main, "List1");
    // The scroll range is only known once the list is filled and laid out, so the test waits for
    // it.
    QTRY_VERIFY(aliases->verticalScrollBar()->maximum() > 10);
    aliases->verticalScrollBar()->setValue(10);
    for (const char *name : {"List8", "List2", "List3", "List4", "List12"})
        QCOMPARE(control<QListWidget>(main, name)->verticalScrollBar()->value(), 10);
    QCOMPARE(aliases->selectedItems().size(), 0); // scrolling selects nothing
}

// The repair column keeps its red text and ignores clicks, while a click on the alias column
// selects the phone. The column headings keep their fonts and centring.
void tst_main_window::displayColumnsKeepTheirLookAndTakeNoClicks()
{
    const QString co = fx->addCompany("Alpha");
    const QString acc = fx->addAccount(co, "A-1");
    const QString phone = fx->addPhone({co, acc, "Ann"});
    // One problem row for Ann, so the repair column holds a mark for her.
    fx->addProblem(phone, co, "1", "2026", "Broken");
    frmMain *main = openFilledMain();
    auto *repair = control<QListWidget>(main, "List12");
    QVERIFY(repair->isEnabled()); // a disabled list would grey the red mark
    QCOMPARE(repair->palette().color(QPalette::Text), QColor(Qt::red));
    // A click on the repair column selects nothing and chooses no phone.
    QTest::mouseClick(repair->viewport(), Qt::LeftButton, {},
                      repair->visualItemRect(repair->item(0)).center());
    QCOMPARE(repair->selectedItems().size(), 0);
    QCOMPARE(main->selectedPhoneId(), QString());

    auto *aliases = control<QListWidget>(main, "List1");
    // A click on the alias column chooses Ann's phone.
    QTest::mouseClick(aliases->viewport(), Qt::LeftButton, {},
                      aliases->visualItemRect(aliases->item(0)).center());
    QCOMPARE(main->selectedPhoneId(), phone);

    // Headings: "Group" and "Repair" plain, the others bold at 9.75 pt, all centred.
    for (const char *name : {"Label9", "Label1", "Label4", "Label5", "Label6", "Label8"}) {
        auto *heading = control<QLabel>(main, name);
        // Group and Repair are the plain headings; the rest must be bold at 9.75 pt.
        const bool plain = heading->text() == "Group" || heading->text() == "Repair";
        QCOMPARE(heading->font().bold(), !plain);
        if (!plain) QCOMPARE(heading->font().pointSizeF(), 9.75);
        QVERIFY(heading->alignment() & Qt::AlignHCenter);
    }
    QCOMPARE(main->selectedAlias(), QString("Ann"));
}

// Checks the whole menu tree, the toolbar strip in order, the icons, the window title and the
// help-site label.
void tst_main_window::menusAndToolbarAsLaidOut()
{
    frmMain *main = ui::openWindow<frmMain>();
    QStringList tops;
    for (QAction *a : main->menuBar()->actions())
        tops << caption(a);
    QCOMPARE(tops, (QStringList{"File", "Edit", "Tools", "Reports", "Interact", "Administrative", "Help"}));
    // Lists a menu as caption=name entries, using the submenu's object name for a submenu entry.
    // That name is then passed back to check the nested menu.
    auto entries = [&](const char *menu) {
        QStringList out;
        for (QAction *a : control<QMenu>(main, menu)->actions())
            out << caption(a) + "=" + (a->menu() ? a->menu()->objectName() : a->objectName());
        return out;
    };
    QCOMPARE(entries("File"), QStringList{"Exit=FileExit"});
    QCOMPARE(entries("Edit"), (QStringList{"Add User=AddUser", "Edit User=EditUser", "Remove User=RemoveUser",
                                           "Refresh=Refresh"}));
    QCOMPARE(entries("Tools"), (QStringList{"Repair=Repair", "Expense=MnuExpense", "User Summary=UserSummary",
                                            "Group Manager=GroupManager"}));
    QCOMPARE(entries("Reports"), (QStringList{"User Reports=ReportsUser", "Group Reports=ReportsGroup"}));
    QCOMPARE(entries("ReportsUser"),
             (QStringList{"Expense=UserExpense", "Activity Grid=UserUsageData", "Usage/Overage=UserUsage"}));
    QCOMPARE(entries("ReportsGroup"), (QStringList{"Expense=ExpenseGroup", "Activity Grid=GroupUsageData",
                                                   "Usage/Overage=UsageGroup"}));
    QCOMPARE(entries("Interact"),
             (QStringList{"Buy Accessories=BuyAccessories", "Message Center=MessageCenter"}));
    QCOMPARE(entries("Administrative"),
             (QStringList{"Add=Add", "Remove=Remove", "Update Information=OptionsUpdate",
                          "Monthly Update=MonthlyUpdate"}));
    QCOMPARE(entries("Add"), (QStringList{"Add Additional Company/Account=AddCompany",
                                          "Add Additional Account=AdditionalAccount"}));
    QCOMPARE(entries("Remove"), (QStringList{"Remove Company=RemoveCo", "Remove Account=RemoveAcc"}));
    QCOMPARE(entries("Help"), (QStringList{"Terminology=Terminology", "Dealer Information=DlrInformation",
                                           "Program Information=DealerInformation"}));
    // No menu caption of the main window may lack a usable keyboard letter.
    QCOMPARE(mnemonicFaults(main), QStringList{});

    QStringList strip;
    // The strip holds buttons and separator lines in order. Only the buttons have tooltips,
    // appended after a colon.
    auto *row = main->findChild<QHBoxLayout *>("toolbarStrip");
    for (int i = 0; i < row->count(); ++i)
        if (QWidget *w = row->itemAt(i)->widget())
            strip << w->objectName() + (w->toolTip().isEmpty() ? QString() : ":" + w->toolTip());
    QCOMPARE(strip, (QStringList{"Image3:Add New User", "Image2:Remove User", "Image4:Edit User", "Line3",
                                 "Image5:Repair", "Image6:Expense", "Image7:User Summary",
                                 "Image8:Group Summary", "Line2", "Image9:User Expense Chart",
                                 "Image10:Group Expense Chart", "Image11:User Usage Graph",
                                 "Image12:Group Usage Graph", "Line1", "Image1:Message Center"}));
    // Each of Image1 to Image12 must carry an icon.
    for (int i = 1; i <= 12; ++i) {
        auto *image = control<QToolButton>(main, qPrintable(QString("Image%1").arg(i)));
        QVERIFY(!image->icon().isNull());
    }
    QCOMPARE(main->windowTitle(), QString("Airsteward"));
    // Label14 shows the help-site address taken from the settings.
    QCOMPARE(labelText(main, "Label14"), data::settings::helpSiteAddress());
}

// Alt and a title's letter open its menu; an entry's letter runs it, in a submenu too.
void tst_main_window::menusOpenByTheKeyboard()
{
    const QString co = fx->addCompany("Alpha");
    // A company with an account, so the Edit entries have something to work on.
    fx->addAccount(co, "111");
    frmMain *main = openFilledMain();
    // The window must be active for the Alt key presses to reach its menu bar.
    QVERIFY(activate(main));
    QTest::keyClick(main, Qt::Key_E, Qt::AltModifier);
    QTRY_COMPARE(QApplication::activePopupWidget(), control<QMenu>(main, "Edit"));
    // A runs "Add User", the Edit entry with that letter.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_A); // "Add User"
    QTRY_VERIFY(ui::findWindow<AddNewUser>() && ui::findWindow<AddNewUser>()->isVisible());
    QCOMPARE(ui::findWindow<AddNewUser>()->windowTitle(), QString("Add New User"));

    QVERIFY(activate(main));
    QTest::keyClick(main, Qt::Key_R, Qt::AltModifier);
    QTRY_COMPARE(QApplication::activePopupWidget(), control<QMenu>(main, "Reports"));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_U);
    QTRY_COMPARE(QApplication::activePopupWidget(), control<QMenu>(main, "ReportsUser"));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_A); // "Activity Grid", which needs a user
    // With no user selected, Activity Grid only shows this message, and the menus close.
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"Please Select A User..."});
    QVERIFY(!QApplication::activePopupWidget());
}

namespace {
// Opens each window type in the pack in turn, collects what mnemonicFaults reports for it and
// closes it. The comma fold runs the lambdas left to right.
template <class... Window> QStringList mnemonicFaultsOf()
{
    QStringList faults;
    (
        [&] {
            Window *w = ui::openWindow<Window>();
            faults << mnemonicFaults(w);
            w->close();
        }(),
        ...);
    return faults;
}
} // namespace

// Each listed window is opened on its own, and none may report a menu without keyboard letters.
void tst_main_window::everyWindowsMenusHaveMnemonics()
{
    QCOMPARE((mnemonicFaultsOf<frmMain, Company, Aliases, FrmTerminology, MoUpdate, Expense, Repairs,
                               IndvSummary, GrpManager, UsageChrt, GroupUsage, UsrUsgDt, GrpUsgDt, ExpnsChrt,
                               UsrExpnsChrt, GrpExpData, UsrExpData, FrmAccessories, FrmMessages>()),
             QStringList{});
}

// Exit counts one program end at once when triggered. The window itself is destroyed later, which
// QTRY_VERIFY waits for.
void tst_main_window::exitEndsTheProgram()
{
    frmMain *main = openFilledMain();
    QPointer<frmMain> guard = main;
    trigger(main, "FileExit");
    QCOMPARE(fx->programEnded, 1);
    QTRY_VERIFY(guard.isNull());
}

// A refresh with no main window makes one and fills it, but keeps it hidden until showMainWindow.
void tst_main_window::refreshWhileClosedCreatesHiddenMainWindow()
{
    fx->addAccount(fx->addCompany("Alpha"), "A-1");
    QVERIFY(!ui::findWindow<frmMain>());
    ui::RefreshMainWindow();
    frmMain *main = ui::findWindow<frmMain>();
    QVERIFY(main && !main->isVisible());
    QTRY_COMPARE(main->company(), QString("Alpha"));
    QVERIFY(!ui::mainWindowShown());
    ui::showMainWindow();
    QVERIFY(ui::mainWindowShown());
}

// Row i of every column stands at the same height in the window, before and after a scroll.
void tst_main_window::rowsLineUpAcrossColumns()
{
    const QString co = fx->addCompany("Alpha");
    const QString acc = fx->addAccount(co, "A-1");
    // Every third phone is in group 3, every fourth has a problem and every fifth has usage. The
    // columns therefore mix marks and texts of different lengths.
    for (int i = 0; i < 30; ++i) {
        Fixture::PhoneRow p{co, acc, QString("User %1").arg(i)};
        p.phonenumber = QString("503-555-%1").arg(100 + i, 4, 10, QChar('0'));
        p.dcid = QString("152*118*%1").arg(4400 + i);
        p.groupid = i % 3 ? "0" : "3";
        const QString phone = fx->addPhone(p);
        if (i % 4 == 0) fx->addProblem(phone, co, "1", "2026", "Broken");
        if (i % 5 == 0) fx->addUsage(phone, co, "5", "2026", "812.5");
    }
    frmMain *main = openFilledMain();
    auto *aliases = control<QListWidget>(main, "List1");
    QTRY_COMPARE(aliases->count(), 30);
    // Maps each column's item rect into window coordinates, so a column placed lower or with
    // taller rows shows up as a mismatch.
    auto rowsAt = [&](int row) {
        QStringList out; // "name top height" of the row in each column, in window coordinates
        for (const char *name : {"List8", "List12", "List1", "List2", "List3", "List4"}) {
            auto *list = control<QListWidget>(main, name);
            const QRect r = list->visualItemRect(list->item(row));
            out << QString("%1 %2").arg(list->viewport()->mapTo(main, r.topLeft()).y()).arg(r.height());
        }
        return out;
    };
    // Checks twelve rows from the top at scroll 0 and again at scroll 10.
    for (int scroll : {0, 10}) {
        aliases->verticalScrollBar()->setValue(scroll);
        for (int row = scroll; row < scroll + 12; ++row) {
            const QStringList at = rowsAt(row);
            // All six strings must be equal: the first one's count equals the list size.
            QVERIFY2(at.count(at.first()) == at.size(),
                     qPrintable(QString("row %1: %2").arg(row).arg(at.join(" | "))));
        }
    }
}

// The start-up window shows every text whole, its slogan on two lines.
void tst_main_window::startUpTextsShowWhole()
{
    // Timer1 is stopped so the start-up decision does not run while the labels are measured.
    frmSplash *splash = ui::openWindow<frmSplash>();
    splash->findChild<QTimer *>("Timer1")->stop();
    splash->show();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    for (QLabel *label : splash->findChildren<QLabel *>()) {
        // What the label needs by its own font: one line of its width, or its wrapped lines.
        const QSize need(label->wordWrap() ? label->minimumSizeHint().width() : label->sizeHint().width(),
                         label->wordWrap() ? label->heightForWidth(label->width())
                                           : label->sizeHint().height());
        QVERIFY2(label->width() >= need.width() && label->height() >= need.height(),
                 qPrintable(label->text()));
        // Label2, the slogan, takes two lines and every other label one.
        QCOMPARE(shownLines(label), label->objectName() == "Label2" ? 2 : 1);
    }
    splash->close();
}

// QTEST_MAIN provides main and runs each private slot as a test. The moc include is needed because
// this Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(tst_main_window)
#include "tst_main_window.moc"
