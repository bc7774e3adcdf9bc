#include "app/frmMain.h"
#include "data/database.h"
#include "data/money.h"
#include "data/secret_box.h"
#include "data/settings.h"
#include "monthly/Repairs.h"
#include "support/dealer_peers.h"
#include "support/fixture_test.h"
#include "support/gui.h"
#include "support/regional_amounts.h"
#include "support/wait_watch.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QSqlRecord>
#include <QTimer>
#include <QtTest>

using testsupport::Fixture;
using testsupport::TdsPeer;
using namespace testsupport;

// The repair log driven as the user drives it, opened the way the main window opens it.
class tst_repairs : public testsupport::FixtureTest
{
    Q_OBJECT
private slots:
    void opensForTheUserWithItsPickers();
    void everyButtonButAddRefusesWithoutASelection();
    void addsCommonTypedAndOtherIssues();
    void typingIntoTheCombosIsNoChoice();
    void listsNewestFirstAsText();
    void fixStoresTheRepairRow_data();
    void fixStoresTheRepairRow();
    void fixCancelOrNoAmountStoresNothing_data();
    void fixCancelOrNoAmountStoresNothing();
    void fixCostUnderRegionalSettings_data() { testsupport::regionalAmountRows(); }
    void fixCostUnderRegionalSettings();
    void fixWithoutAFixTextStoresAnEmptyOne();
    void removeAnsweredNoThenYes();
    void detailsOfCurrentAndPastIssues();
    void reopenedForAnotherUserBeforeAnythingIsStored();
    void addOrFixForARemovedUserIsRefused();
    void fixOfAnIssueRemovedElsewhereSaysSo();
    void reportReachesTheDealer();
    void openedFromTheMainWindowAndReportingItsCompany();
    void reportThatCannotBeSentSaysWhy_data();
    void reportThatCannotBeSentSaysWhy();
    void reportWaitsForASilentDealerWithTheWindowsPainting();
    void otherBoxTakesAnyPaste();
    void reportHoldingANulIsRefusedAndStoredWhole();
    void commonIssuesShowWholeInBothLists();

private:
    // Keys of the rows addUser created, plus the alias shown in Label3.
    struct User
    {
        QString co, acc, phone, alias;
    };
    // Each call adds its own company, an account "555-1" with carrier "Verizon" and a protected
    // password, and a phone numbered 555-123-4567 with ESN9 and V60. The report test expects these
    // values inside the dealer message.
    User addUser(const QString &alias, const QString &company = "Acme");
    // What the main window hands over for a user selected in it.
    static ui::PhoneContext context(const User &u) { return {{u.co, u.acc, "", ""}, u.phone, u.alias, "-"}; }
    // Opens the log as the main window does (holders first, then shown) and waits for its load.
    void open(const User &u);
    // The log counts as loaded once Timer1 is no longer active; QTRY_VERIFY polls while events are
    // processed.
    void waitForLoad();
    // Clicks the item's centre so selection goes through the mouse path, then checks that the row
    // really became current.
    void pick(const char *listName, int row);
    // Select-all plus Delete empties the edit first, so an empty `text` leaves the combo empty.
    void typeIntoCombo(const char *comboName, const QString &text);
    // Logs one current issue of a new user and fixes it: "New battery", then the cost answer.
    void fixOneIssue(const std::optional<QString> &cost);
    // Visible text of every item in the named list.
    QStringList lines(const char *listName) { return items(control<QListWidget>(log, listName)); }
    QString comboText(const char *name) { return control<QComboBox>(log, name)->currentText(); }

    // Clears the pointer so no later test acts on a window from an earlier one.
    void finish() override { log = nullptr; }
    Repairs *log = nullptr;
};

tst_repairs::User tst_repairs::addUser(const QString &alias, const QString &company)
{
    User u;
    u.co = fx->addCompany(company);
    // The password is stored through secret_box::protect, as stored passwords are.
    u.acc = fx->addAccount(u.co, "555-1", "Verizon", "15", data::secret_box::protect("hunter2"));
    u.phone = fx->addPhone({u.co, u.acc, alias, "555-123-4567", "ESN9", "V60"});
    u.alias = alias;
    return u;
}

void tst_repairs::open(const User &u)
{
    // openFor hands back the log window. Opened again, it returns the same window (see
    // reopenedForAnotherUserBeforeAnythingIsStored).
    log = Repairs::openFor(context(u));
    waitForLoad();
}

void tst_repairs::waitForLoad()
{
    auto *timer = log->findChild<QTimer *>("Timer1");
    QVERIFY(timer);
    QTRY_VERIFY(!timer->isActive());
}

void tst_repairs::pick(const char *listName, int row)
{
    auto *list = control<QListWidget>(log, listName);
    QVERIFY(list && row < list->count());
    // A row past the end fails the QVERIFY before any click is made.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    QCOMPARE(list->currentRow(), row);
}

void tst_repairs::typeIntoCombo(const char *comboName, const QString &text)
{
    auto *combo = control<QComboBox>(log, comboName);
    QVERIFY(combo && combo->lineEdit());
    combo->lineEdit()->setFocus();
    combo->lineEdit()->selectAll();
    QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
    QTest::keyClicks(combo->lineEdit(), text);
}

// Queued answers are used in order: the fix text first, then `cost`. An empty optional answers
// Cancel on the cost box.
void tst_repairs::fixOneIssue(const std::optional<QString> &cost)
{
    const User u = addUser("Dave");
    fx->addProblem(u.phone, u.co, "9", "2005", "Dropped");
    open(u);
    pick("List2", 0);
    fx->dialogs.answerInput(QString("New battery"));
    fx->dialogs.answerInput(cost);
    click(log, "Command4");
}

void tst_repairs::opensForTheUserWithItsPickers()
{
    open(addUser("Dave O'Neil"));
    QCOMPARE(log->windowTitle(), QString("Repairs/Billing Issues"));
    QCOMPARE(labelText(log, "Label2"), QString("Repairs/Issues For:"));
    QCOMPARE(labelText(log, "Label3"), QString("Dave O'Neil"));
    QVERIFY(control<QLabel>(log, "Label3")->isVisible());
    // The holder labels, the two key lists and the "Other..." box start hidden.
    for (const char *hidden : {"Label4", "Label5", "Label8", "List3", "List4", "Text1"})
        QVERIFY2(!control<QWidget>(log, hidden)->isVisible(), hidden);
    QVERIFY(control<QLabel>(log, "Label1")->isVisible());
    QCOMPARE(control<QGroupBox>(log, "Frame3")->title(), QString("New Issue"));
    QCOMPARE(control<QGroupBox>(log, "Frame2")->title(), QString("Current Issues"));
    QCOMPARE(control<QGroupBox>(log, "Frame1")->title(), QString("Past Issues"));

    auto *issues = control<QComboBox>(log, "Combo1");
    QCOMPARE(items(issues),
             (QStringList{"Dropped\\Water Damaged", "Battery Not Holding Charge", "Phone Will Not Power-Up",
                          "Dropping\\Losing  Calls", "Will Not Place\\Recieve Calls", "Speaker\\Mic Problems",
                          "Other..."}));
    QCOMPARE(issues->currentText(), QString("Dropped\\Water Damaged"));
    QCOMPARE(items(control<QComboBox>(log, "Combo2")),
             (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
    // The expected default pickers are month 6 and year 2026, out of the year list 2025–2027.
    QCOMPARE(comboText("Combo2"), QString("6"));
    QCOMPARE(items(control<QComboBox>(log, "Combo3")), (QStringList{"2025", "2026", "2027"}));
    QCOMPARE(comboText("Combo3"), QString("2026"));

    // The QPointer goes null once deferred deletes run, which shows that Close deletes the window
    // and does not merely hide it.
    QPointer<Repairs> alive(log);
    trigger(log, "Close");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(alive.isNull());
}

void tst_repairs::everyButtonButAddRefusesWithoutASelection()
{
    const User u = addUser("Dave");
    // Points the dealer at a dead server, so the report button has no live dealer to reach.
    fx->useDeadDealerServer();
    open(u);
    // Each button's refusal text when no issue is chosen. Command4 fixes, Command5 removes,
    // Command2 and Command1 show details for the current and past lists, and Command6 reports.
    const QList<QPair<const char *, QString>> refusals{{"Command4", "Please select an issue to repair..."},
                                                       {"Command5", "Please select an issue..."},
                                                       {"Command2", "Please select an issue..."},
                                                       {"Command6", "Please Select An Issue To Report..."},
                                                       {"Command1", "Please select an issue..."}};
    for (const auto &[button, text] : refusals) {
        click(log, button);
        QCOMPARE(fx->dialogs.takeTexts(), QStringList{text});
    }

    // Lines listed but none chosen: the list holding focus is no choice either.
    fx->addProblem(u.phone, u.co, "1", "2026", "Open");
    fx->addProblem(u.phone, u.co, "2", "2026", "Done", "Yes", "Fixed", "NA");
    open(u);
    QCOMPARE(lines("List2"), QStringList{"1/2026 - Open"});
    // Focus passes over both lists without a row being chosen. Each button must still refuse, and
    // the solved flags and the empty Cost table show nothing was acted on.
    control<QListWidget>(log, "List2")->setFocus();
    control<QListWidget>(log, "List1")->setFocus();
    for (const auto &[button, text] : refusals) {
        click(log, button);
        QCOMPARE(fx->dialogs.takeTexts(), QStringList{text});
    }
    QCOMPARE(fx->rows("SELECT solved FROM Problem ORDER BY repairid"), (QList<QStringList>{{"No"}, {"Yes"}}));
    QCOMPARE(fx->count("Cost"), 0);
}

void tst_repairs::addsCommonTypedAndOtherIssues()
{
    const User u = addUser("Dave");
    open(u);
    auto *other = control<QPlainTextEdit>(log, "Text1");

    // Index 1 is "Battery Not Holding Charge"; Command3 adds the issue and starts a reload.
    choose(log, "Combo1", 1);
    click(log, "Command3");
    waitForLoad();

    // A typed issue, month and year are stored as typed; the pickers keep them afterwards.
    typeIntoCombo("Combo1", "Cracked screen");
    // Month 13 and year "04" are stored unchecked, as the Problem rows below show.
    typeIntoCombo("Combo2", "13");
    typeIntoCombo("Combo3", "04");
    click(log, "Command3");
    waitForLoad();
    QCOMPARE(comboText("Combo2"), QString("13"));
    QCOMPARE(comboText("Combo3"), QString("04"));
    // Sets the pickers back to index 5 ("6") and index 1 ("2026") for the adds that follow.
    choose(log, "Combo2", 5);
    choose(log, "Combo3", 1);

    // "Other...": the box shows, hides on another pick and keeps its text.
    choose(log, "Combo1", 6);
    QVERIFY(other->isVisible());
    QTest::keyClicks(other, "Lost it, twice");
    choose(log, "Combo1", 2);
    QVERIFY(!other->isVisible());
    QCOMPARE(other->toPlainText(), QString("Lost it, twice"));
    choose(log, "Combo1", 6);
    // Adding with "Other..." takes the box's text, then hides and empties the box and sets Combo1
    // back to its first item.
    click(log, "Command3");
    waitForLoad();
    QVERIFY(!other->isVisible());
    QCOMPARE(other->toPlainText(), QString());
    QCOMPARE(comboText("Combo1"), QString("Dropped\\Water Damaged"));

    // Text left in the box is ignored, and emptied, when another issue is added.
    choose(log, "Combo1", 6);
    QTest::keyClicks(other, "Ignored");
    choose(log, "Combo1", 0);
    click(log, "Command3");
    waitForLoad();
    QCOMPARE(other->toPlainText(), QString());

    // "Other..." with an empty box stores an empty description.
    choose(log, "Combo1", 6);
    click(log, "Command3");
    waitForLoad();

    // An empty issue text is refused with a message and stores nothing.
    typeIntoCombo("Combo1", "");
    click(log, "Command3");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"Please Select An Issue..."});

    // Five rows, in the order added. Every one is unsolved, with fix and costid "NA".
    QCOMPARE(fx->rows("SELECT phoneid, companyid, month, year, description, solved, fix, costid FROM Problem "
                      "ORDER BY repairid"),
             (QList<QStringList>{{u.phone, u.co, "6", "2026", "Battery Not Holding Charge", "No", "NA", "NA"},
                                 {u.phone, u.co, "13", "04", "Cracked screen", "No", "NA", "NA"},
                                 {u.phone, u.co, "6", "2026", "Lost it, twice", "No", "NA", "NA"},
                                 {u.phone, u.co, "6", "2026", "Dropped\\Water Damaged", "No", "NA", "NA"},
                                 {u.phone, u.co, "6", "2026", "", "No", "NA", "NA"}}));
    QCOMPARE(lines("List2").size(), 5);
    // The issues added at 6/2026 come ahead of "13/04", and the first one added is listed first.
    QCOMPARE(lines("List2").first(), QString("6/2026 - Battery Not Holding Charge"));
    QCOMPARE(lines("List2").last(), QString("13/04 - Cracked screen"));
}

// What is typed stays typed when the focus moves on: no item is chosen for it, even one whose
// text it matches in another letter case, and no year is completed from the list.
void tst_repairs::typingIntoTheCombosIsNoChoice()
{
    const User u = addUser("Dave");
    open(u);
    // A case-different "other..." must not select "Other..." (the box stays hidden), and "20" must
    // not be completed to a listed year. Moving focus to List2 gives the combos the chance to do
    // either.
    typeIntoCombo("Combo1", "other...");
    typeIntoCombo("Combo2", "1");
    typeIntoCombo("Combo3", "20");
    control<QListWidget>(log, "List2")->setFocus();
    QVERIFY(!control<QPlainTextEdit>(log, "Text1")->isVisible());
    QCOMPARE(comboText("Combo1"), QString("other..."));
    QCOMPARE(comboText("Combo3"), QString("20"));
    click(log, "Command3");
    waitForLoad();
    QCOMPARE(fx->rows("SELECT month, year, description FROM Problem"),
             (QList<QStringList>{{"1", "20", "other..."}}));
}

void tst_repairs::listsNewestFirstAsText()
{
    const User u = addUser("Dave");
    // Issues are added out of order. The three unsolved ones go to List2 and the two solved ones
    // to List1.
    const QString i12 = fx->addProblem(u.phone, u.co, "12", "2004", "twelve");
    const QString i9 = fx->addProblem(u.phone, u.co, "9", "2004", "nine");
    const QString p1 = fx->addProblem(u.phone, u.co, "1", "2004", "fixed one", "Yes", "done", "NA");
    const QString i5 = fx->addProblem(u.phone, u.co, "1", "2005", "next year");
    const QString p10 = fx->addProblem(u.phone, u.co, "10", "2004", "fixed ten", "Yes", "done", "NA");
    open(u);
    // Years descend, and months compare as text: "9" before "12" in 2004.
    QCOMPARE(lines("List2"), (QStringList{"1/2005 - next year", "9/2004 - nine", "12/2004 - twelve"}));
    // List4 and List3 hold the keys in the same order as the visible lines, so a row in one list
    // maps to the same row in the other.
    QCOMPARE(lines("List4"), (QStringList{i5, i9, i12}));
    QCOMPARE(lines("List1"), (QStringList{"10/2004 - fixed ten", "1/2004 - fixed one"}));
    QCOMPARE(lines("List3"), (QStringList{p10, p1}));
}

void tst_repairs::fixStoresTheRepairRow_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("amount");
    // The cost answer is stored with two decimals. Grouping commas, surrounding spaces and a
    // leading "$" are dropped: " $13.98 " becomes "13.98" and "1,250" becomes "1250.00".
    QTest::newRow("nothing") << "0.00"
                             << "0.00";
    QTest::newRow("a thousand") << "1000"
                                << "1000.00";
    QTest::newRow("grouped") << "1,250"
                             << "1250.00";
    QTest::newRow("currency") << " $13.98 "
                              << "13.98";
}

void tst_repairs::fixStoresTheRepairRow()
{
    QFETCH(QString, answer);
    QFETCH(QString, amount);
    const User u = addUser("Dave");
    fx->addProblem(u.phone, u.co, "9", "2004", "older");
    const QString issue = fx->addProblem(u.phone, u.co, "9", "2005", "Dropped");
    // The Cost row takes its month and year from the clock at fix time (3/2027), not from the
    // issue's 9/2005.
    fx->setNow(QDateTime(QDate(2027, 3, 2), QTime(9, 30)));
    open(u);
    typeIntoCombo("Combo1", "typed, then dropped by the reload");
    pick("List2", 0);
    fx->dialogs.answerInput(QString("New battery"));
    fx->dialogs.answerInput(answer);
    click(log, "Command4");
    const auto boxes = fx->dialogs.take();
    // Exactly the two input prompts, with their exact text and titles, spelling included.
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[0].text, QString("Breifly describe how was this issue fixed, repaired or resolved:"));
    QCOMPARE(boxes[0].title, QString("Fix Issue"));
    QCOMPARE(boxes[1].text, QString("How much did it cost to repair this issue?  If nothing, put 0.00"));
    QCOMPARE(boxes[1].title, QString("Fix Issue - Cost"));
    waitForLoad();

    const auto cost = fx->rows("SELECT costid, phoneid, companyid, accountid, month, year, amount, type, "
                               "description FROM Cost");
    QCOMPARE(cost.size(), 1);
    // The generated costid is skipped. The Problem row must point at that same costid and take the
    // fix text.
    QCOMPARE(cost[0].mid(1),
             (QStringList{u.phone, u.co, u.acc, "3", "2027", amount, "Repair", "New battery"}));
    QCOMPARE(fx->rows("SELECT solved, fix, costid FROM Problem WHERE repairid = ?", {data::key(issue)}),
             (QList<QStringList>{{"Yes", "New battery", cost[0][0]}}));
    // The fixed issue moves from the current list to the past list.
    QCOMPARE(lines("List2"), QStringList{"9/2004 - older"});
    QCOMPARE(lines("List1"), QStringList{"9/2005 - Dropped"});
    QCOMPARE(comboText("Combo1"), QString("Dropped\\Water Damaged"));
}

void tst_repairs::fixCancelOrNoAmountStoresNothing_data()
{
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QStringList>("said");
    // Cancel stores nothing and says nothing. An empty, wordy or text-trailed amount also stores
    // nothing but says "Please Enter A Cost Amount...".
    QTest::newRow("cancel") << std::optional<QString>() << QStringList{};
    QTest::newRow("empty") << std::optional<QString>("") << QStringList{"Please Enter A Cost Amount..."};
    QTest::newRow("words") << std::optional<QString>("free") << QStringList{"Please Enter A Cost Amount..."};
    QTest::newRow("trailing text") << std::optional<QString>("12 dollars")
                                   << QStringList{"Please Enter A Cost Amount..."};
}

void tst_repairs::fixCancelOrNoAmountStoresNothing()
{
    QFETCH(std::optional<QString>, answer);
    QFETCH(QStringList, said);
    fixOneIssue(answer);
    // mid(2) skips the two input prompts, leaving only what was said after them.
    QCOMPARE(fx->dialogs.takeTexts().mid(2), said);
    QCOMPARE(fx->count("Cost"), 0);
    QCOMPARE(fx->rows("SELECT solved, fix, costid FROM Problem"), (QList<QStringList>{{"No", "NA", "NA"}}));
    QCOMPARE(lines("List2"), QStringList{"9/2005 - Dropped"});
    // The current row stays at 0, which shows the list was not reloaded.
    QCOMPARE(control<QListWidget>(log, "List2")->currentRow(), 0); // nothing reloaded
}

void tst_repairs::fixCostUnderRegionalSettings()
{
    // Rows come from regionalAmountRows; an empty `stored` means the typed amount must be refused.
    QFETCH(QLocale, settings);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    data::setRegionalSettings(settings);
    fixOneIssue(typed);
    if (stored.isEmpty()) {
        QCOMPARE(fx->dialogs.takeTexts().mid(2), QStringList{"Please Enter A Cost Amount..."});
        QCOMPARE(fx->count("Cost"), 0);
        QCOMPARE(fx->rows("SELECT solved FROM Problem"), (QList<QStringList>{{"No"}}));
    } else {
        fx->dialogs.take();
        waitForLoad();
        QCOMPARE(fx->rows("SELECT amount FROM Cost"), (QList<QStringList>{{stored}}));
        QCOMPARE(fx->rows("SELECT solved FROM Problem"), (QList<QStringList>{{"Yes"}}));
    }
}

void tst_repairs::fixWithoutAFixTextStoresAnEmptyOne()
{
    const User u = addUser("Dave");
    fx->addProblem(u.phone, u.co, "9", "2005", "Dropped");
    open(u);
    pick("List2", 0);
    // Cancel on the fix text stores an empty fix and an empty Cost description, while "5" is
    // stored as "5.00".
    fx->dialogs.answerInput(std::nullopt); // Cancel on the fix text gives the empty text
    fx->dialogs.answerInput(QString("5"));
    click(log, "Command4");
    QCOMPARE(fx->dialogs.takeTexts().size(), 2);
    waitForLoad();
    QCOMPARE(fx->rows("SELECT solved, fix FROM Problem"), (QList<QStringList>{{"Yes", ""}}));
    QCOMPARE(fx->rows("SELECT amount, description FROM Cost"), (QList<QStringList>{{"5.00", ""}}));
}

void tst_repairs::removeAnsweredNoThenYes()
{
    const User u = addUser("Dave");
    fx->addProblem(u.phone, u.co, "9", "2005", "Dropped");
    fx->addProblem(u.phone, u.co, "8", "2005", "Kept");
    open(u);
    // Row 0 is "9/2005 - Dropped", since month 9 sorts ahead of 8.
    pick("List2", 0);
    // A No answer to the question leaves both rows; a Yes removes only the picked issue and
    // reloads the list.
    fx->dialogs.answerNo();
    click(log, "Command5");
    auto boxes = fx->dialogs.take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].kind, QString("question"));
    QCOMPARE(boxes[0].text, QString("Remove This Issue, Are You Sure?"));
    QCOMPARE(boxes[0].title, QString("Remove Issue?"));
    QCOMPARE(fx->count("Problem"), 2);

    fx->dialogs.answerYes();
    click(log, "Command5");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"Remove This Issue, Are You Sure?"});
    waitForLoad();
    QCOMPARE(fx->rows("SELECT description FROM Problem"), (QList<QStringList>{{"Kept"}}));
    QCOMPARE(lines("List2"), QStringList{"8/2005 - Kept"});
}

void tst_repairs::detailsOfCurrentAndPastIssues()
{
    const User u = addUser("Dave");
    fx->addProblem(u.phone, u.co, "9", "2005", "Won't ring");
    const QString cost = fx->addCost(u.phone, u.co, u.acc, "6", "2026", "1250.00", "Repair", "Swap");
    fx->addProblem(u.phone, u.co, "4", "2005", "Cracked", "Yes", "Swap", cost);
    open(u);

    pick("List2", 0);
    click(log, "Command2");
    auto boxes = fx->dialogs.take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QString("Airsteward"));
    // The details box joins its lines with '\r'. A current issue shows a date and description
    // followed by two empty lines.
    QCOMPARE(boxes[0].text.split('\r'), (QStringList{"Date: 9/2005", "", "Descr.: Won't ring", "", ""}));

    pick("List1", 0);
    click(log, "Command1");
    // A past issue adds its fix and the cost read from the Cost row its costid names.
    QCOMPARE(fx->dialogs.takeTexts().value(0).split('\r'),
             (QStringList{"Date: 4/2005", "", "Descr.: Cracked", "", "Fix: Swap", "Cost: $1250.00"}));

    // The expense ledger may delete the repair row: the rest still shows, and so does the window.
    fx->run("DELETE FROM Cost");
    click(log, "Command1");
    QCOMPARE(fx->dialogs.takeTexts().value(0).split('\r'),
             (QStringList{"Date: 4/2005", "", "Descr.: Cracked", "", "Fix: Swap", "Cost: NA"}));
    click(log, "Command1");
    QCOMPARE(fx->dialogs.takeTexts().size(), 1);
    QCOMPARE(fx->rows("SELECT solved FROM Problem ORDER BY repairid"), (QList<QStringList>{{"No"}, {"Yes"}}));
}

void tst_repairs::reopenedForAnotherUserBeforeAnythingIsStored()
{
    const User dave = addUser("Dave");
    const User eve = addUser("Eve", "Bolt");
    fx->addProblem(dave.phone, dave.co, "9", "2005", "Dave's");
    fx->addProblem(eve.phone, eve.co, "3", "2006", "Eve's");
    open(dave);
    // Index 0 sets the month picker to "1". After the reopen it must still read "1".
    choose(log, "Combo2", 0);
    pick("List2", 0);

    // The main window opens the log again for another user.
    QCOMPARE(Repairs::openFor(context(eve)), log);
    QCOMPARE(labelText(log, "Label3"), QString("Eve"));
    QVERIFY(lines("List2").isEmpty()); // Dave's line is gone before the load
    click(log, "Command4");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"Please select an issue to repair..."});
    waitForLoad();
    QCOMPARE(lines("List2"), QStringList{"3/2006 - Eve's"});
    QCOMPARE(comboText("Combo2"), QString("1")); // the pickers are kept

    pick("List2", 0);
    fx->dialogs.answerInput(QString("Reset"));
    fx->dialogs.answerInput(QString("0"));
    click(log, "Command4");
    QCOMPARE(fx->dialogs.takeTexts().size(), 2);
    waitForLoad();
    // The fix applies to Eve's issue only, and the Cost row carries her phone, company and account
    // keys.
    QCOMPARE(fx->rows("SELECT description, solved FROM Problem ORDER BY repairid"),
             (QList<QStringList>{{"Dave's", "No"}, {"Eve's", "Yes"}}));
    QCOMPARE(fx->rows("SELECT phoneid, companyid, accountid FROM Cost"),
             (QList<QStringList>{{eve.phone, eve.co, eve.acc}}));
}

void tst_repairs::addOrFixForARemovedUserIsRefused()
{
    const User u = addUser("Dave");
    fx->addProblem(u.phone, u.co, "9", "2005", "Dropped");
    open(u);
    // The phone row disappears after the log opened. An add is refused at once; a fix is refused
    // after its two prompts, with nothing stored.
    fx->run("DELETE FROM Phone");
    click(log, "Command3");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"This User Has Been Removed..."});
    pick("List2", 0);
    fx->dialogs.answerInput(QString("New battery"));
    fx->dialogs.answerInput(QString("10"));
    click(log, "Command4");
    QCOMPARE(fx->dialogs.takeTexts().mid(2), QStringList{"This User Has Been Removed..."});
    QCOMPARE(fx->count("Cost"), 0);
    QCOMPARE(fx->rows("SELECT description, solved FROM Problem"), (QList<QStringList>{{"Dropped", "No"}}));

    // The removal takes the phone's issues with it: the line still listed has nothing to show.
    fx->run("DELETE FROM Problem");
    click(log, "Command2");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"This Issue Has Been Removed..."});
}

// Another desk removed the issue while this log listed it; the user stays.
void tst_repairs::fixOfAnIssueRemovedElsewhereSaysSo()
{
    const User u = addUser("Dave");
    fx->addProblem(u.phone, u.co, "9", "2005", "Dropped");
    fx->addProblem(u.phone, u.co, "9", "2005", "Cracked");
    open(u);
    fx->run("DELETE FROM Problem WHERE description = ?", {QString("Dropped")});
    // The line is still listed, so it is found by its text. The fix prompts run, then report the
    // issue removed, and the other issue stays untouched.
    pick("List2", lines("List2").indexOf("9/2005 - Dropped"));
    fx->dialogs.answerInput(QString("New battery"));
    fx->dialogs.answerInput(QString("10"));
    click(log, "Command4");
    QCOMPARE(fx->dialogs.takeTexts().mid(2), QStringList{"This Issue Has Been Removed..."});
    QCOMPARE(fx->count("Cost"), 0);
    QCOMPARE(fx->rows("SELECT description, solved FROM Problem"), (QList<QStringList>{{"Cracked", "No"}}));
}

void tst_repairs::reportReachesTheDealer()
{
    QString why;
    // Skipped with the reason given when no dealer server can be used.
    if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
    const User u = addUser("Dave, Sales");
    fx->addDealer("D-7", "First");
    fx->addDealer("D-8", "Second");
    fx->addProblem(u.phone, u.co, "9", "2005", "Other one");
    fx->addProblem(u.phone, u.co, "9", "2006", "Won't charge");
    open(u);
    // Row 0 is the 9/2006 issue, since years descend.
    pick("List2", 0);
    click(log, "Command6");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"Problem Reported!"});

    data::Connection dealer = fx->dealerDirect();
    // The message is read straight from the dealer's database, not through the log.
    QSqlQuery q = dealer.exec("SELECT CompanyID, DealerID, Type, Header, oMsg, rMsg, rDate FROM DLRMessage");
    QVERIFY(q.next());
    QStringList row;
    for (int i = 0; i < q.record().count(); ++i)
        row << q.value(i).toString();
    // The main window is closed: the company the log was opened for.
    QCOMPARE(row,
             (QStringList{u.co, "D-7", "R", "Problem",
                          "Won't charge,Dave, Sales,555-123-4567,V60,ESN9,555-1,NA,Verizon", "NA", "NA"}));
    QVERIFY(!q.next());
    // Reporting changes nothing locally: the lines, the selection and both solved flags stay as
    // they were.
    QCOMPARE(lines("List2"), (QStringList{"9/2006 - Won't charge", "9/2005 - Other one"}));
    QCOMPARE(control<QListWidget>(log, "List2")->currentRow(), 0);
    QCOMPARE(fx->rows("SELECT solved FROM Problem"), (QList<QStringList>{{"No"}, {"No"}}));
}

void tst_repairs::openedFromTheMainWindowAndReportingItsCompany()
{
    QString why;
    if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
    const User ann = addUser("Ann", "Alpha");
    const QString bob = fx->addPhone({ann.co, ann.acc, "Bob"});
    const QString beta = fx->addCompany("Beta");
    fx->addAccount(beta, "B-1");
    fx->addDealer("D-7", "First");
    fx->addProblem(ann.phone, ann.co, "5", "2026", "Broken");
    fx->addProblem(bob, ann.co, "4", "2026", "Slow");

    // The main window fills its user list asynchronously, hence QTRY_COMPARE.
    frmMain *main = ui::openWindow<frmMain>();
    ui::bringToFront(main);
    auto *users = control<QListWidget>(main, "List1");
    QTRY_COMPARE(users->count(), 2);
    auto selectUser = [&](const QString &alias) {
        const QListWidgetItem *item = users->findItems(alias, Qt::MatchExactly).value(0);
        QVERIFY(item);
        QTest::mouseClick(users->viewport(), Qt::LeftButton, {}, users->visualItemRect(item).center());
    };

    selectUser("Ann");
    trigger(main, "Repair");
    log = ui::findWindow<Repairs>();
    QVERIFY(log && log->isVisible());
    waitForLoad();
    // The hidden holders carry the company, account and phone keys of the user picked in the main
    // window.
    QCOMPARE(holderText(log, "Label5"), ann.co);
    QCOMPARE(holderText(log, "Label8"), ann.acc);
    QCOMPARE(holderText(log, "Label4"), ann.phone);
    QCOMPARE(labelText(log, "Label3"), QString("Ann"));
    QCOMPARE(lines("List2"), QStringList{"5/2026 - Broken"});

    // Opened again for another user while open: nothing of Ann's stays to act on.
    selectUser("Bob");
    trigger(main, "Repair");
    QCOMPARE(ui::findWindow<Repairs>(), log);
    QVERIFY(lines("List2").isEmpty());
    waitForLoad();
    QCOMPARE(labelText(log, "Label3"), QString("Bob"));
    QCOMPARE(lines("List2"), QStringList{"4/2026 - Slow"});

    // The report carries the company current in the main window when it is sent.
    choose(main, "Combo1", 1);
    QCOMPARE(main->coId(), beta);
    pick("List2", 0);
    click(log, "Command6");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"Problem Reported!"});
    QCOMPARE(fx->dealerDirect().scalar("SELECT CompanyID FROM DLRMessage"), beta);
}

void tst_repairs::reportThatCannotBeSentSaysWhy_data()
{
    QTest::addColumn<QString>("dealer"); // "real", "down", "silent", "refused", "sign-in", "no table", "stalls"
    QTest::addColumn<QString>("emptied");
    QTest::addColumn<QString>("said");
    QTest::newRow("server down") << "down"
                                 << ""
                                 << "Problem Not Reported, The Dealer Cannot Be Reached...";
    QTest::newRow("server silent") << "silent"
                                   << ""
                                   << "Problem Not Reported, The Dealer Cannot Be Reached...";
    QTest::newRow("password its driver cannot be given")
        << "refused"
        << ""
        << "The Setting Dealer/Password Holds Characters That Cannot Be Passed To The Database Driver...";
    QTest::newRow("sign-in refused")
        << "sign-in"
        << ""
        << "Problem Not Reported, The Dealer Refused The Sign-In, Please Check The Dealer Settings...";
    QTest::newRow("dealer without its table")
        << "no table"
        << ""
        << "Problem Not Reported, The Dealer Refused It, Its Reason Is In The Log...";
    QTest::newRow("no answer once sent") << "stalls"
                                         << ""
                                         << "The Dealer Stopped Answering, The Report May Still Have Reached It...";
    QTest::newRow("account removed") << "real"
                                     << "Account"
                                     << "Problem Not Reported, The Account Record Is Missing...";
    QTest::newRow("no dealer") << "real"
                               << "Dealer"
                               << "Problem Not Reported, The Dealer Record Is Missing...";
}

void tst_repairs::reportThatCannotBeSentSaysWhy()
{
    QFETCH(QString, dealer);
    QFETCH(QString, emptied);
    QFETCH(QString, said);
    std::unique_ptr<TdsPeer> peer;
    std::unique_ptr<StallingProxy> proxy;
    // These three need a real dealer server. "no table" drops DLRMessage, and "stalls" puts a
    // proxy in front of it.
    if (dealer == "real" || dealer == "no table" || dealer == "stalls") {
        QString why;
        if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
        if (dealer == "no table") fx->dealerDirect().exec("DROP TABLE DLRMessage");
        if (dealer == "stalls") {
            // The proxy forwards to the configured dealer port, and the settings are pointed at
            // the proxy.
            proxy = std::make_unique<StallingProxy>(quint16(data::settings::dealerPort().toUInt()));
            data::settings::setValue("Dealer/Port", QString::number(proxy->port()));
            fx->shortenTimeBounds();
            // The proxy stalls once the report text has passed, so the failure comes after the
            // statement went out; hence "may still have reached it".
            proxy->stallAfter("Won't charge"); // the report's text, bound: the statement has gone out
        }
    } else if (dealer == "down") {
        fx->useDeadDealerServer();
    } else {
        peer = std::make_unique<TdsPeer>(dealer == "silent"    ? TdsPeer::Mode::Silent
                                         : dealer == "sign-in" ? TdsPeer::Mode::RefuseSignIn
                                                               : TdsPeer::Mode::Answer);
        fx->useStandInDealer(peer->port());
        fx->shortenTimeBounds();
        // The password the driver cannot be given; the `peer->connections()` check below expects
        // the refusal before any connection is made.
        if (dealer == "refused") data::settings::setDealerPassword("p};UID=sa");
    }
    const User u = addUser("Dave");
    fx->addDealer("D-7", "First");
    fx->addProblem(u.phone, u.co, "9", "2006", "Won't charge");
    open(u);
    // The Account or Dealer table is emptied after the log opened, so the report finds its record
    // missing.
    if (!emptied.isEmpty()) fx->run("DELETE FROM " + emptied);
    pick("List2", 0);
    click(log, "Command6");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{said});
    // Whatever the outcome, the busy cursor must be restored before the message box.
    QVERIFY(!QGuiApplication::overrideCursor()); // the busy cursor is gone once the dealer answered
    if (dealer == "real")
        QCOMPARE(fx->dealerDirect().scalar("SELECT COUNT(*) FROM DLRMessage"), QString("0"));
    if (dealer == "refused") QCOMPARE(peer->connections(), 0);
    QCOMPARE(fx->rows("SELECT solved FROM Problem"), (QList<QStringList>{{"No"}}));
}

void tst_repairs::reportWaitsForASilentDealerWithTheWindowsPainting()
{
    TdsPeer peer(TdsPeer::Mode::Silent);
    fx->useStandInDealer(peer.port());
    fx->shortenTimeBounds();
    const User u = addUser("Dave");
    fx->addDealer("D-7", "First");
    fx->addProblem(u.phone, u.co, "9", "2006", "Won't charge");
    open(u);
    pick("List2", 0);
    auto *report = control<QAbstractButton>(log, "Command6");
    // A second press while the dealer is waited for would send a second report, with a sentence of
    // its own.
    const WaitWatch watch(log, [&] { return peer.connections() > 0; },
                          [&] { QTest::mouseClick(report, Qt::LeftButton); });
    click(log, "Command6");
    QString why;
    QVERIFY2(watch.keptServing(&why), qPrintable(why));
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"Problem Not Reported, The Dealer Cannot Be Reached..."});
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(peer.logins().isEmpty());
    QCOMPARE(fx->rows("SELECT solved, fix FROM Problem"), (QList<QStringList>{{"No", "NA"}}));
}

void tst_repairs::otherBoxTakesAnyPaste()
{
    const User u = addUser("Dave");
    open(u);
    choose(log, "Combo1", 6); // "Other..."
    auto *other = control<QPlainTextEdit>(log, "Text1");
    QVERIFY(other->isVisible());
    // A 1 MB word must paste within three seconds. The stored description is cut to 32767
    // characters.
    QApplication::clipboard()->setText(QString(1024 * 1024, 'x')); // one word of 1 MB
    other->setFocus();
    QElapsedTimer timer;
    timer.start();
    other->paste();
    QCoreApplication::processEvents();
    QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed()) + " ms"));
    click(log, "Command3");
    waitForLoad();
    QCOMPARE(fx->rows("SELECT description FROM Problem"), (QList<QStringList>{{QString(32767, 'x')}}));
}

void tst_repairs::reportHoldingANulIsRefusedAndStoredWhole()
{
    QString why;
    if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
    const User u = addUser("Dave");
    fx->addDealer("D-7", "First");
    // A description with an embedded NUL is stored whole, but the report is refused and no dealer
    // row is written.
    const QString description = QStringLiteral("Won't charge") + QChar(0) + QStringLiteral(", at all");
    open(u);
    choose(log, "Combo1", 6);
    control<QPlainTextEdit>(log, "Text1")->setPlainText(description);
    click(log, "Command3");
    waitForLoad();
    QCOMPARE(fx->rows("SELECT description FROM Problem"), (QList<QStringList>{{description}})); // whole
    pick("List2", 0);
    click(log, "Command6");
    // The dealer's driver would end the text at the NUL: nothing is sent rather than half of it.
    QCOMPARE(fx->dialogs.takeTexts(),
             QStringList{"Problem Not Reported, It Holds A Character The Dealer Cannot Receive..."});
    QCOMPARE(fx->dealerDirect().scalar("SELECT COUNT(*) FROM DLRMessage"), QString("0"));
}

// A line of any common issue, with a two-digit month, shows whole among the current issues and
// among the past ones.
void tst_repairs::commonIssuesShowWholeInBothLists()
{
    const User u = addUser("Ann");
    // Each of the six common issues is added once as current and once as past with month 12. Both
    // lists must then hold six lines and rowsCut must report none.
    const QStringList common{"Dropped\\Water Damaged",        "Battery Not Holding Charge",
                             "Phone Will Not Power-Up",       "Dropping\\Losing  Calls",
                             "Will Not Place\\Recieve Calls", "Speaker\\Mic Problems"};
    for (const QString &issue : common) {
        fx->addProblem(u.phone, u.co, "12", "2026", issue);
        fx->addProblem(u.phone, u.co, "12", "2026", issue, "Yes", "Replaced", "NA");
    }
    open(u);
    for (const char *name : {"List2", "List1"}) {
        auto *list = control<QListWidget>(log, name);
        QCOMPARE(list->count(), common.size());
        QVERIFY2(rowsCut(list).isEmpty(), qPrintable(QString("%1: %2").arg(name, rowsCut(list).join(", "))));
    }
}

QTEST_MAIN(tst_repairs)
#include "tst_repairs.moc"
