/*
 * Tests the main window's commands: removing a user, an account or a company with its
 * confirmation, the refusals when nothing is selected, the copying of the current company, account
 * and phone into the windows it opens, and the reloads that follow. Most tests build the same data
 * through openFilledMain. Timer3's timeout is taken as the sign that the window has filled its
 * lists. Dialog answers are queued before a command and the shown texts are taken after it, so
 * each check sees exactly the boxes that command raised.
 */
#include "app/frmMain.h"
#include "monthly/Expense.h"
#include "monthly/MoUpdate.h"
#include "monthly/Repairs.h"
#include "support/fixture_test.h"
#include "support/gui.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace testsupport;

// The private helpers share one setup: openFilledMain fills the ids below, select clicks a user
// row, and waitForFill waits for the window to refill.
class tst_main_commands : public testsupport::FixtureTest
{
    Q_OBJECT
private slots:
    void removeUserNeedsASelectedUser();
    void removeUserAnsweredYesAndNo();
    void removeCompanyAndAccount();
    void removalsRefuseWithoutCompanyOrAccount();
    void failedRemovalKeepsEveryRowAndReloads();
    void guardedCommandsRefuseWithoutAUser_data();
    void guardedCommandsRefuseWithoutAUser();
    void commandsCopyTheContextIntoHolders();
    void averageShowsTheNewMonthAfterARefresh();
    void repairMarkFollowsTheLog();

private:
    frmMain *openFilledMain();
    void select(frmMain *main, int row);
    bool waitForFill(frmMain *main);
    // Ids returned when openFilledMain stores the company, its account and the two phones. Tests
    // compare window holders and table rows against them.
    QString co, acc, ann, bob;
};

// Builds company Alpha with account A-1 and phones Ann and Bob, usage for both in month 5 of 2026,
// and a cost and a problem for Ann only. The window opens after the data exists, and is shown once
// filled, so List2 reads 100 and 50 and List12 marks Ann with X.
frmMain *tst_main_commands::openFilledMain()
{
    co = fx->addCompany("Alpha");
    acc = fx->addAccount(co, "A-1");
    ann = fx->addPhone({co, acc, "Ann"});
    bob = fx->addPhone({co, acc, "Bob"});
    fx->addUsage(ann, co, "5", "2026", "100");
    fx->addCost(ann, co, acc, "5", "2026", "20.00");
    fx->addProblem(ann, co, "5", "2026", "Broken");
    fx->addUsage(bob, co, "5", "2026", "50");
    frmMain *main = ui::openWindow<frmMain>();
    waitForFill(main);
    main->show();
    return main;
}

// The spy counts only timeouts after it is made, so callers use this right after the action that
// starts a fill. Returns false if Timer3 does not fire within 2 seconds.
bool tst_main_commands::waitForFill(frmMain *main)
{
    QSignalSpy filled(main->findChild<QTimer *>("Timer3"), &QTimer::timeout);
    return filled.wait(2000);
}

// Clicks the middle of the given row in List1, the list of user names, so the window's own
// selection handling runs.
void tst_main_commands::select(frmMain *main, int row)
{
    auto *aliases = control<QListWidget>(main, "List1");
    QTest::mouseClick(aliases->viewport(), Qt::LeftButton, {},
                      aliases->visualItemRect(aliases->item(row)).center());
}

void tst_main_commands::removeUserNeedsASelectedUser()
{
    frmMain *main = openFilledMain();
    // Both the RemoveUser action and the picture Image2 refuse with the same sentence, and both
    // phones remain.
    trigger(main, "RemoveUser");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"Please Select A User..."});
    click(main, "Image2");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"Please Select A User..."});
    QCOMPARE(fx->count("Phone"), 2);
}

void tst_main_commands::removeUserAnsweredYesAndNo()
{
    frmMain *main = openFilledMain();
    select(main, 0);
    QCOMPARE(main->selectedPhoneId(), ann);
    // Answering No shows one question with its title, removes nothing and does not start Timer1,
    // so no reload follows. Yes is then given through the picture.
    fx->dialogs.answerNo();
    trigger(main, "RemoveUser");
    auto boxes = fx->dialogs.take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(
        boxes[0].text,
        QString(
            "Warning! This will completely remove this user from your system!  Would you like to continue?"));
    QCOMPARE(boxes[0].title, QString("Remove User?"));
    QCOMPARE(fx->count("Phone"), 2);
    QVERIFY(!main->findChild<QTimer *>("Timer1")->isActive()); // no reload

    fx->dialogs.answerYes();
    click(main, "Image2");
    // After Yes the question and the deleted notice are shown and a reload follows. Ann's usage,
    // cost and problem rows are gone, while Bob's usage and feature rows remain.
    QCOMPARE(fx->dialogs.takeTexts(), (QStringList{boxes[0].text, "User has been deleted!"}));
    QVERIFY(waitForFill(main));
    QCOMPARE(items(control<QListWidget>(main, "List1")), QStringList{"Bob"});
    QCOMPARE(fx->rows("SELECT phoneid FROM Usage"), (QList<QStringList>{{bob}}));
    QCOMPARE(fx->count("Cost") + fx->count("Problem"), 0);
    QCOMPARE(fx->rows("SELECT phoneid FROM Feature"), (QList<QStringList>{{bob}}));
}

void tst_main_commands::removeCompanyAndAccount()
{
    frmMain *main = openFilledMain();
    // A second company with its own account and phone, so each removal leaves something behind to
    // check.
    const QString beta = fx->addCompany("Beta");
    const QString betaAcc = fx->addAccount(beta, "B-1");
    fx->addPhone({beta, betaAcc, "Bea"});

    // Account removal is first answered No. Yes then removes A-1 only: both companies remain,
    // Alpha stays chosen, and the account id is empty.
    fx->dialogs.answerNo();
    trigger(main, "RemoveAcc");
    auto boxes = fx->dialogs.take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QString("Are You Sure You Want To Completely Remove This Account?"));
    QCOMPARE(boxes[0].title, QString("Remove Account?"));
    QCOMPARE(fx->count("Account"), 2);

    fx->dialogs.answerYes();
    trigger(main, "RemoveAcc");
    QCOMPARE(fx->dialogs.takeTexts(),
             QStringList{"Are You Sure You Want To Completely Remove This Account?"});
    QVERIFY(waitForFill(main));
    QCOMPARE(fx->rows("SELECT account FROM Account"), (QList<QStringList>{{"B-1"}}));
    QCOMPARE(fx->rows("SELECT companyname FROM Company ORDER BY companyid"),
             (QList<QStringList>{{"Alpha"}, {"Beta"}}));
    QCOMPARE(main->company(), QString("Alpha")); // a company without accounts
    QCOMPARE(main->accId(), QString());

    // Company removal asks under the title Airsteward. After the reload, Beta is the company and
    // its user Bea is listed.
    fx->dialogs.answerYes();
    trigger(main, "RemoveCo");
    boxes = fx->dialogs.take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QString("Are You Sure You Want To Completely Remove This Company?"));
    QCOMPARE(boxes[0].title, QString("Airsteward"));
    QVERIFY(waitForFill(main));
    QCOMPARE(main->company(), QString("Beta"));
    QCOMPARE(items(control<QListWidget>(main, "List1")), QStringList{"Bea"});
    QCOMPARE(fx->rows("SELECT companyname FROM Company"), (QList<QStringList>{{"Beta"}}));
}

// The company is added after the window opens but before the fill is awaited. With no account to
// select, RemoveAcc refuses.
void tst_main_commands::removalsRefuseWithoutCompanyOrAccount()
{
    frmMain *main = ui::openWindow<frmMain>();
    fx->addCompany("NoAccounts");
    waitForFill(main);
    main->show();
    trigger(main, "RemoveAcc");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"Please Select An Account..."});

    // Every company is deleted directly and the window refreshed, so RemoveCo refuses as well.
    data::Connection c = data::Connection::local();
    c.exec("DELETE FROM Company");
    trigger(main, "Refresh");
    QVERIFY(waitForFill(main));
    trigger(main, "RemoveCo");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"Please Select A Company..."});
}

void tst_main_commands::failedRemovalKeepsEveryRowAndReloads()
{
    frmMain *main = openFilledMain();
    {
        data::Connection c = data::Connection::local();
        // The trigger aborts any delete from Usage. The user removal therefore fails partway, and
        // the counts below show every Phone, Feature, Cost and Problem row kept. Company removal
        // fails the same way while the trigger stays.
        c.exec(
            "CREATE TRIGGER no_usage_delete BEFORE DELETE ON Usage BEGIN SELECT RAISE(ABORT, 'kept'); END");
    }
    select(main, 0);
    fx->dialogs.answerYes();
    trigger(main, "RemoveUser");
    const QStringList texts = fx->dialogs.takeTexts();
    // texts[0] is the confirmation and the second text is the failure; the window reloads even so.
    QCOMPARE(texts.size(), 2);
    QCOMPARE(texts[1], QString("The User Could Not Be Removed, Nothing Was Deleted..."));
    QVERIFY(waitForFill(main));
    QCOMPARE(fx->count("Phone"), 2);
    QCOMPARE(fx->count("Feature"), 2);
    QCOMPARE(fx->count("Cost"), 1);
    QCOMPARE(fx->count("Problem"), 1);

    fx->dialogs.answerYes();
    trigger(main, "RemoveCo");
    QCOMPARE(fx->dialogs.takeTexts(),
             (QStringList{"Are You Sure You Want To Completely Remove This Company?",
                          "The Company Could Not Be Removed, Nothing Was Deleted..."}));
    QVERIFY(waitForFill(main));
    QCOMPARE(fx->count("Company"), 1);
    QCOMPARE(fx->count("Account"), 1);
    QCOMPARE(main->company(), QString("Alpha"));
}

// Each row pairs a menu action with the picture that runs the same command. User Activity Grid has
// no picture, so only its action is tried.
void tst_main_commands::guardedCommandsRefuseWithoutAUser_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("picture");
    QTest::newRow("Edit User") << "EditUser"
                               << "Image4";
    QTest::newRow("Remove User") << "RemoveUser"
                                 << "Image2";
    QTest::newRow("Repair") << "Repair"
                            << "Image5";
    QTest::newRow("Expense") << "MnuExpense"
                             << "Image6";
    QTest::newRow("User Summary") << "UserSummary"
                                  << "Image7";
    QTest::newRow("Group Manager") << "GroupManager"
                                   << "Image8";
    QTest::newRow("User Expense") << "UserExpense"
                                  << "Image9";
    QTest::newRow("User Activity Grid") << "UserUsageData"
                                        << "";
    QTest::newRow("User Usage/Overage") << "UserUsage"
                                        << "Image11";
}

void tst_main_commands::guardedCommandsRefuseWithoutAUser()
{
    QFETCH(QString, action);
    QFETCH(QString, picture);
    frmMain *main = openFilledMain();
    auto *entry = main->findChild<QAction *>(action);
    QVERIFY(entry);
    // An entry without its command row is disabled: that is a dropped row, not a missing window.
    QVERIFY2(entry->isEnabled(), qPrintable(action + " has no command"));
    // Counting top-level widgets before and after shows that the refused command opened no window.
    const int windows = QApplication::topLevelWidgets().size();
    entry->trigger();
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"Please Select A User..."});
    if (!picture.isEmpty()) {
        click(main, qPrintable(picture));
        QCOMPARE(fx->dialogs.takeTexts(), QStringList{"Please Select A User..."});
    }
    QCOMPARE(QApplication::topLevelWidgets().size(), windows); // nothing was opened
}

void tst_main_commands::commandsCopyTheContextIntoHolders()
{
    frmMain *main = openFilledMain();
    const QString beta = fx->addCompany("Beta");
    fx->addAccount(beta, "B-1");
    // Bob, in row 1, is selected, and a second company exists for the switch at the end.
    select(main, 1);

    trigger(main, "MonthlyUpdate");
    auto *update = ui::findWindow<MoUpdate>();
    QVERIFY(update && update->isVisible());
    QCOMPARE(holderText(update, "id"), co);
    QCOMPARE(holderText(update, "acntid"), acc);

    trigger(main, "MnuExpense");
    auto *ledger = ui::findWindow<Expense>();
    QVERIFY(ledger && ledger->isVisible());
    QCOMPARE(holderText(ledger, "CoID"), co);
    QCOMPARE(holderText(ledger, "AccID"), acc);
    QCOMPARE(holderText(ledger, "PhoneID"), bob);

    // Image5 opens the repair log with the company id, account id, phone id and user name in its
    // holders.
    click(main, "Image5");
    auto *log = ui::findWindow<Repairs>();
    QVERIFY(log && log->isVisible());
    QCOMPARE(holderText(log, "Label5"), co);
    QCOMPARE(holderText(log, "Label8"), acc);
    QCOMPARE(holderText(log, "Label4"), bob);
    QCOMPARE(holderText(log, "Label3"), QString("Bob"));

    // the copies are snapshots: another company in the main window does not reach them
    trigger(main, "Refresh");
    QVERIFY(waitForFill(main));
    // After the refresh, index 1 of Combo1 is Beta, while the windows opened earlier keep Alpha's
    // ids and Bob's phone.
    choose(main, "Combo1", 1);
    QCOMPARE(main->coId(), beta);
    QCOMPARE(holderText(update, "id"), co);
    QCOMPARE(holderText(ledger, "PhoneID"), bob);
}

void tst_main_commands::averageShowsTheNewMonthAfterARefresh()
{
    frmMain *main = openFilledMain();
    QCOMPARE(items(control<QListWidget>(main, "List2")), (QStringList{"100", "50"}));
    // The clock is set to June 2026, so the update stores month 6. List2 keeps showing 100 and 50
    // until an explicit Refresh. After it, Ann reads 200, the mean of May's 100 and June's 300.
    fx->setNow(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    trigger(main, "MonthlyUpdate");
    auto *update = ui::findWindow<MoUpdate>();
    QTRY_VERIFY(control<QPushButton>(update, "Command1")->isEnabled());
    type(update, "Text1", "300");
    type(update, "Text2", "0");
    type(update, "Text3", "0");
    type(update, "Text4", "45.00");
    click(update, "Command1");
    QTRY_COMPARE(fx->rows("SELECT peak FROM Usage WHERE phoneid = ? AND month = '6'", {ann}),
                 (QList<QStringList>{{"300"}}));
    QVERIFY(!timer(main, "Timer1")->isActive() && !timer(main, "Timer3")->isActive()); // no refresh asked
    QCOMPARE(items(control<QListWidget>(main, "List2")), (QStringList{"100", "50"}));  // not refreshed
    trigger(main, "Refresh");
    QVERIFY(waitForFill(main));
    QCOMPARE(items(control<QListWidget>(main, "List2")), (QStringList{"200", "50"}));
}

void tst_main_commands::repairMarkFollowsTheLog()
{
    frmMain *main = openFilledMain();
    // List12 marks each phone that has a problem: Ann has one, Bob none.
    QCOMPARE(items(control<QListWidget>(main, "List12")), (QStringList{"X", " "}));
    select(main, 1);
    trigger(main, "Repair");
    auto *log = ui::findWindow<Repairs>();
    QVERIFY(log);
    QTRY_VERIFY(!log->findChild<QTimer *>("Timer1")->isActive());
    // Combo1 index 1 and Command3 store a problem for Bob, saved with solved set to No.
    choose(log, "Combo1", 1);
    click(log, "Command3");
    QVERIFY(waitForFill(main)); // the log asks the main window to reload
    QCOMPARE(items(control<QListWidget>(main, "List12")), (QStringList{"X", "X"}));
    QCOMPARE(fx->rows("SELECT solved FROM Problem WHERE phoneid = ?", {bob}), (QList<QStringList>{{"No"}}));
}

QTEST_MAIN(tst_main_commands)
#include "tst_main_commands.moc"
