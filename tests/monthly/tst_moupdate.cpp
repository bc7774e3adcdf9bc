/*
 * Tests the MoUpdate window by working its controls, to check how monthly minutes and service
 * charges are entered per phone and stored in pairs. Each test builds a company with accounts and
 * phones, then opens the window with open(), which waits until loading is done. It then types into
 * Text1 to Text4 (peak, offpeak, m2m, cost) and presses Command1 to save, Command2 to go back and
 * Command3 to go forward. Results are read from Label7 (the current phone), Label14 (the saved
 * count), the List1 to List8 columns and the Cost and Usage tables. Dialog texts are taken after a
 * step, so each assertion names exactly the messages that step raised.
 */
#include "data/money.h"
#include "monthly/MoUpdate.h"
#include "support/fixture_test.h"
#include "support/gui.h"
#include "support/regional_amounts.h"

#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

using namespace testsupport;

namespace {

// Every row column, List1 to List8, is fetched as a QListView by its object name.
QListView *column(QWidget *w, const char *name)
{
    return control<QListView>(w, name);
}

bool enabled(QWidget *w, const char *button)
{
    return control<QPushButton>(w, button)->isEnabled();
}

// "Save", "<-", "->" enabled as given.
QList<bool> moving(QWidget *w)
{
    return {enabled(w, "Command1"), enabled(w, "Command2"), enabled(w, "Command3")};
}
// The two patterns compared with moving(): all three buttons usable, or the window locked because
// the month is already updated or there are no phones.
const QList<bool> allOn{true, true, true};
const QList<bool> allOff{false, false, false};

void pickMonth(QWidget *w, const QString &month)
{
    // Picks the month by its position in the list, as a user would. typeInCombo is used instead
    // when a test needs a month the window does not check.
    auto *combo = control<QComboBox>(w, "Combo1");
    choose(w, "Combo1", combo->findText(month));
}

} // namespace

class tst_moupdate : public testsupport::FixtureTest
{
    Q_OBJECT
private slots:
    void threePhonesStoreThreeLinkedPairs();
    void monthAlreadyUpdated();
    void refusalsInOrder();
    void costsUnderRegionalSettings_data() { testsupport::regionalAmountRows(); }
    void costsUnderRegionalSettings();
    void movingThroughTheRows();
    void resavingRewritesOnlyItsOwnRows();
    void resaveAfterTheLedgerDeletedARow();
    void failedSaveStoresNothingAndTheNextStoresOnce();
    void pickedMonthStartsTheRowsAfresh();
    void nothingToEnter_data();
    void nothingToEnter();
    void openedAgainLoadsForTheNewHolders();
    void columnsFollowTheCurrentRow();
    void rowsShowWholeInLegibleColours();

private:
    // The last two fields of openFor are left empty. Loading runs off Timer1, so the helper polls
    // until that timer stops before any control is read.
    MoUpdate *open(const QString &companyId, const QString &accountId)
    {
        MoUpdate *w = MoUpdate::openFor({companyId, accountId, "", ""});
        auto *timer = w->findChild<QTimer *>("Timer1");
        // QTRY_VERIFY returns from the enclosing function when it fails. It sits in a void lambda
        // because open() returns a pointer.
        [&] { QTRY_VERIFY(!timer->isActive()); }();
        return w;
    }
    // Fills the four boxes in the order peak, offpeak, m2m, cost, then presses Command1, so each
    // call is one save of the current row.
    void save(QWidget *w, const QString &peak, const QString &offpeak, const QString &m2m,
              const QString &cost)
    {
        type(w, "Text1", peak);
        type(w, "Text2", offpeak);
        type(w, "Text3", m2m);
        type(w, "Text4", cost);
        click(w, "Command1");
    }
    // A company with phones on two accounts: Ann and Cy on the first, Bob on the second.
    void threePhones()
    {
        co = fx->addCompany("Alpha");
        acc1 = fx->addAccount(co, "111");
        acc2 = fx->addAccount(co, "222");
        ann = fx->addPhone({co, acc1, "Ann", "555-123-4567"});
        bob = fx->addPhone({co, acc2, "Bob", "NA"});
        cy = fx->addPhone({co, acc1, "Cy", "555-222-3333"});
    }
    // Keys returned when the rows are added. threePhones fills them, or a test sets co and acc1
    // itself.
    QString co, acc1, acc2, ann, bob, cy;
};

void tst_moupdate::threePhonesStoreThreeLinkedPairs()
{
    threePhones();
    MoUpdate *w = open(co, acc1);
    QCOMPARE(w->windowTitle(), QString("MoUpdate"));
    // List1 holds the phones of the whole company, so Bob from account 222 appears too. Each entry
    // shows the alias and the number from its second group on (555-123-4567 shows as 123-4567);
    // "NA" is shown as is.
    QCOMPARE(items(column(w, "List1")), (QStringList{"Ann (123-4567)", "Bob (NA)", "Cy (222-3333)"}));
    QCOMPARE(column(w, "List1")->currentIndex().row(), 0);
    QCOMPARE(labelText(w, "Label7"), QString("Ann (123-4567)"));
    QCOMPARE(items(control<QComboBox>(w, "Combo1")), QString("1 2 3 4 5 6 7 8 9 10 11 12").split(' '));
    // When left alone, these preset values (month 6, year 2026) are the ones every save below
    // stores.
    QCOMPARE(control<QComboBox>(w, "Combo1")->currentText(), QString("6"));
    QCOMPARE(items(control<QComboBox>(w, "Combo2")),
             QString("2023 2024 2025 2026 2027 2028 2029").split(' '));
    QCOMPARE(control<QComboBox>(w, "Combo2")->currentText(), QString("2026"));
    QCOMPARE(moving(w), allOn);

    // A save moves to the next phone, adds one to Label14 and clears the boxes for the next entry.
    save(w, "300", "100", "50", "$45");
    QCOMPARE(labelText(w, "Label7"), QString("Bob (NA)"));
    QCOMPARE(labelText(w, "Label14"), QString("1"));
    QCOMPARE(control<QLineEdit>(w, "Text1")->text(), QString());
    // Minute boxes take any text, even "U" or a single space. The cost "1,250" is accepted and
    // stored as 1250.00.
    save(w, "U", " ", "1,200", "1,250");
    // Saving on the last row raises End Of List and disables Command1, while the window stays on
    // Cy.
    save(w, "0", "0", "0", "12.5");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"End Of List..."});
    QVERIFY(!enabled(w, "Command1"));
    QCOMPARE(labelText(w, "Label7"), QString("Cy (222-3333)"));
    for (const char *box : {"Text1", "Text2", "Text3", "Text4"})
        QCOMPARE(control<QLineEdit>(w, box)->text(), QString());

    // The columns show what was typed; the cost as typed, not as stored.
    QCOMPARE(items(column(w, "List2")), (QStringList{"300", "U", "0"}));
    QCOMPARE(items(column(w, "List3")), (QStringList{"100", " ", "0"}));
    QCOMPARE(items(column(w, "List4")), (QStringList{"50", "1,200", "0"}));
    QCOMPARE(items(column(w, "List5")), (QStringList{"$45", "1,250", "12.5"}));

    // Every service charge carries the account the update was opened with, Bob's too.
    const auto costs = fx->rows("SELECT costid, phoneid, companyid, accountid, month, year, amount, type, "
                                "description FROM Cost ORDER BY costid");
    QCOMPARE(costs.size(), 3);
    // Amounts are stored with two decimals: "$45" becomes 45.00 and "12.5" becomes 12.50. The
    // description joins the List1 text onto a fixed prefix.
    const QList<QStringList> expectedCosts{
        {ann, co, acc1, "6", "2026", "45.00", "Service", "Monthly Service for Ann (123-4567)"},
        {bob, co, acc1, "6", "2026", "1250.00", "Service", "Monthly Service for Bob (NA)"},
        {cy, co, acc1, "6", "2026", "12.50", "Service", "Monthly Service for Cy (222-3333)"}};
    const auto usage = fx->rows("SELECT phoneid, companyid, month, year, costid, peak, offpeak, m2m, usageid "
                                "FROM Usage ORDER BY usageid");
    QCOMPARE(usage.size(), 3);
    const QList<QStringList> expectedUsage{{ann, co, "6", "2026", "300", "100", "50"},
                                           {bob, co, "6", "2026", "U", " ", "1,200"},
                                           {cy, co, "6", "2026", "0", "0", "0"}};
    // costs[i].mid(1) skips the cost key, and each Usage row is checked around its costid at index
    // 4. List7 and List8 hold the cost and usage keys of each row.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(costs[i].mid(1), expectedCosts[i]);
        QCOMPARE(usage[i].mid(0, 4), expectedUsage[i].mid(0, 4));
        QCOMPARE(usage[i][4], costs[i][0]); // linked to its own service charge
        QCOMPARE(usage[i].mid(5, 3), expectedUsage[i].mid(4));
        QCOMPARE(items(column(w, "List7")).at(i), costs[i][0]);
        QCOMPARE(items(column(w, "List8")).at(i), usage[i][8]);
    }
}

void tst_moupdate::monthAlreadyUpdated()
{
    threePhones();
    const QString other = fx->addCompany("Beta");
    // A month-5 usage row of another company is set up so that picking month 5 later must still be
    // allowed.
    fx->addUsage(fx->addPhone({other, "9", "Zed"}), other, "5", "2026", "1");
    fx->addUsage(bob, co, "6", "2026", "1"); // one row of any phone is enough
    // Ann's month-3 row makes picking 3 refused, with the month and year named in the message.
    fx->addUsage(ann, co, "3", "2026", "1");
    MoUpdate *w = open(co, acc1);
    // Bob's row for 6/2026 alone locks the window as soon as it opens.
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"Current Month Has Already Been Updated..."});
    QCOMPARE(moving(w), allOff);

    pickMonth(w, "3");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"3/2026 Has Already Been Updated..."});
    QCOMPARE(moving(w), allOff);
    pickMonth(w, "5"); // another company's month does not count
    QVERIFY(fx->dialogs.takeTexts().isEmpty());
    QCOMPARE(moving(w), allOn);

    // A month typed into the picker is not tested: it is stored as typed.
    typeInCombo(w, "Combo1", "6");
    save(w, "10", "0", "0", "1");
    // Only one Cost row exists, for the typed 6/2026, although Bob already had usage for that
    // month.
    QCOMPARE(fx->rows("SELECT month, year FROM Cost"), (QList<QStringList>{{"6", "2026"}}));
    QCOMPARE(fx->rows("SELECT COUNT(*) FROM Usage WHERE phoneid = ? AND month = '6'", {ann}),
             (QList<QStringList>{{"1"}}));

    // Closed and opened again in the same month: refused once more, however little was saved.
    w->close();
    // Lets any deletion that close() queued run, so open() below builds or finds the window
    // afresh.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Bob's row is removed, but Ann's month-6 pair saved above still locks the month.
    fx->rows("DELETE FROM Usage WHERE phoneid = ?", {bob});
    w = open(co, acc1);
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"Current Month Has Already Been Updated..."});
    QCOMPARE(moving(w), allOff);
}

void tst_moupdate::refusalsInOrder()
{
    threePhones();
    MoUpdate *w = open(co, acc1);
    // Each refusal shows exactly one message, writes no Cost or Usage row and leaves the saved
    // count at 0.
    auto refusedWith = [&](const QString &text) {
        click(w, "Command1");
        QCOMPARE(fx->dialogs.takeTexts(), QStringList{text});
        QCOMPARE(fx->count("Cost") + fx->count("Usage"), 0);
        QCOMPARE(labelText(w, "Label14"), QString("0"));
    };
    // With every field empty, the checks run in the order peak, month, year, offpeak, m2m, cost,
    // and each step below fills only the field just named.
    typeInCombo(w, "Combo1", "");
    typeInCombo(w, "Combo2", "");
    refusedWith("Please enter peak minutes...");
    type(w, "Text1", "300");
    refusedWith("Please enter a month...");
    typeInCombo(w, "Combo1", "6");
    refusedWith("Please enter a year...");
    typeInCombo(w, "Combo2", "2026");
    refusedWith("Please enter offpeak minutes...");
    // A single space counts as entered offpeak minutes.
    type(w, "Text2", " ");
    refusedWith("Please enter m2m minutes...");
    type(w, "Text3", "0");
    refusedWith("Please enter monthly cost...");
    // Text that is not an amount is refused, including a trailing suffix, two decimal points or a
    // bare currency sign.
    for (const char *cost : {"abc", "12abc", "1.2.3", "$"}) {
        type(w, "Text4", cost);
        refusedWith("Please enter monthly cost...");
    }
    QCOMPARE(control<QLineEdit>(w, "Text1")->text(), QString("300")); // a refusal keeps what was typed
    type(w, "Text4", "9");
    click(w, "Command1");
    // The space typed for offpeak is stored verbatim.
    QCOMPARE(fx->rows("SELECT offpeak FROM Usage"), (QList<QStringList>{{" "}}));
}

void tst_moupdate::costsUnderRegionalSettings()
{
    QFETCH(QLocale, settings);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    // The rows come from regionalAmountRows. An empty stored value marks a typed cost the window
    // must refuse under those settings.
    data::setRegionalSettings(settings);
    threePhones();
    MoUpdate *w = open(co, acc1);
    save(w, "300", "100", "50", typed);
    if (stored.isEmpty()) {
        QCOMPARE(fx->dialogs.takeTexts(), QStringList{"Please enter monthly cost..."});
        QCOMPARE(fx->count("Cost") + fx->count("Usage"), 0);
        // On refusal the window stays on the first phone instead of moving on.
        QCOMPARE(labelText(w, "Label7"), QString("Ann (123-4567)"));
    } else {
        QCOMPARE(fx->rows("SELECT phoneid, amount FROM Cost"), (QList<QStringList>{{ann, stored}}));
        QCOMPARE(fx->count("Usage"), 1);
    }
}

void tst_moupdate::movingThroughTheRows()
{
    threePhones();
    MoUpdate *w = open(co, acc1);
    // Going back from the first row only shows a message; the counter stays at 0.
    click(w, "Command2");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"Beginning Of List..."});
    QCOMPARE(labelText(w, "Label14"), QString("0"));
    click(w, "Command3");
    click(w, "Command3");
    QCOMPARE(labelText(w, "Label7"), QString("Cy (222-3333)"));
    QCOMPARE(column(w, "List1")->currentIndex().row(), 2);
    // Going forward from the last row shows End Of List but, unlike saving there, leaves all three
    // buttons on.
    click(w, "Command3");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"End Of List..."});
    QCOMPARE(moving(w), allOn);

    // Moving stores nothing: what was typed gives way to the next row's entries.
    save(w, "30", "3", "0", "5");
    // The save on Cy is stored, then End Of List disables Command1 until the row changes.
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"End Of List..."});
    QVERIFY(!enabled(w, "Command1"));
    click(w, "Command2");
    QVERIFY(enabled(w, "Command1"));
    QCOMPARE(labelText(w, "Label7"), QString("Bob (NA)"));
    // This text is typed on Bob's row and never saved.
    type(w, "Text1", "typed, not saved");
    click(w, "Command3");
    // Returning to Cy brings back Cy's saved entries, "30" and "5", in the boxes.
    QCOMPARE(control<QLineEdit>(w, "Text1")->text(), QString("30"));
    QCOMPARE(control<QLineEdit>(w, "Text4")->text(), QString("5"));
    QCOMPARE(fx->count("Cost"), 1);
}

void tst_moupdate::resavingRewritesOnlyItsOwnRows()
{
    threePhones();
    MoUpdate *w = open(co, acc1);
    click(w, "Command3");
    click(w, "Command3");
    // Cy is saved first, so Cy's rows get the lower keys.
    save(w, "30", "3", "0", "5"); // Cy first
    // Drops the End Of List message raised by saving the last row.
    fx->dialogs.takeTexts();
    click(w, "Command2");
    click(w, "Command2");
    save(w, "10", "1", "0", "2"); // then Ann; Bob comes next
    const auto before = fx->rows("SELECT costid, phoneid FROM Cost ORDER BY costid");
    QCOMPARE(before.size(), 2);

    click(w, "Command3"); // back to Cy: its entries come back, and saving rewrites its rows
    QCOMPARE(control<QLineEdit>(w, "Text1")->text(), QString("30"));
    type(w, "Text1", "31");
    // "$6.005" is stored as 6.01, rounded to two decimals.
    type(w, "Text4", "$6.005");
    click(w, "Command1");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"End Of List..."});
    click(w, "Command2");
    click(w, "Command2");
    type(w, "Text1", "11");
    click(w, "Command1");

    // The keys are unchanged, so both resaves updated their existing rows instead of adding new
    // ones.
    QCOMPARE(fx->rows("SELECT costid, phoneid FROM Cost ORDER BY costid"), before);
    QCOMPARE(fx->rows("SELECT phoneid, amount FROM Cost ORDER BY costid"),
             (QList<QStringList>{{cy, "6.01"}, {ann, "2.00"}}));
    // Each Usage row keeps its link to its own Cost row after the update.
    QCOMPARE(fx->rows("SELECT phoneid, peak, costid FROM Usage ORDER BY usageid"),
             (QList<QStringList>{{cy, "31", before[0][0]}, {ann, "11", before[1][0]}}));
}

void tst_moupdate::resaveAfterTheLedgerDeletedARow()
{
    threePhones();
    MoUpdate *w = open(co, acc1);
    save(w, "10", "1", "0", "2");
    // Cost rows are removed while the window still holds Ann's cost key in List7.
    fx->rows("DELETE FROM Cost");
    click(w, "Command2");
    // Resaving Ann adds a new Cost row and points the Usage row and List7 at the new key.
    click(w, "Command1");
    const auto cost = fx->rows("SELECT costid, amount FROM Cost");
    QCOMPARE(cost.size(), 1);
    QCOMPARE(fx->rows("SELECT costid, peak FROM Usage"), (QList<QStringList>{{cost[0][0], "10"}}));
    QCOMPARE(items(column(w, "List7")).at(0), cost[0][0]);

    // Now only the Usage row is gone. The resave keeps the Cost key and adds a Usage row linked to
    // it.
    fx->rows("DELETE FROM Usage");
    click(w, "Command2");
    type(w, "Text1", "12");
    click(w, "Command1");
    QCOMPARE(fx->rows("SELECT costid FROM Cost"), (QList<QStringList>{{cost[0][0]}}));
    QCOMPARE(fx->rows("SELECT costid, peak FROM Usage"), (QList<QStringList>{{cost[0][0], "12"}}));
}

void tst_moupdate::failedSaveStoresNothingAndTheNextStoresOnce()
{
    threePhones();
    MoUpdate *w = open(co, acc1);
    // The trigger aborts every insert into Usage, so the save fails partway through.
    fx->rows("CREATE TRIGGER no_usage BEFORE INSERT ON Usage BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    save(w, "10", "1", "0", "2");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"This Month Could Not Be Saved, Nothing Was Stored..."});
    // No Cost row remains, so the whole save was undone, not only the Usage insert.
    QCOMPARE(fx->count("Cost"), 0);
    QCOMPARE(labelText(w, "Label14"), QString("0"));
    // The typed values stay in the boxes, while the List2 column for the row stays blank.
    QCOMPARE(control<QLineEdit>(w, "Text1")->text(), QString("10"));
    QCOMPARE(items(column(w, "List2")).at(0), QString());

    fx->rows("DROP TRIGGER no_usage");
    // With the trigger dropped, pressing save again stores exactly one pair.
    click(w, "Command1");
    QCOMPARE(fx->count("Cost"), 1);
    QCOMPARE(fx->count("Usage"), 1);
    QCOMPARE(labelText(w, "Label14"), QString("1"));
}

void tst_moupdate::pickedMonthStartsTheRowsAfresh()
{
    threePhones();
    MoUpdate *w = open(co, acc1);
    save(w, "10", "1", "0", "2");
    type(w, "Text1", "kept");
    // Picking a month resets the counter, the current row and every column, but keeps what is in
    // the boxes.
    pickMonth(w, "5");
    QCOMPARE(labelText(w, "Label14"), QString("0"));
    QCOMPARE(labelText(w, "Label7"), QString("Ann (123-4567)"));
    QCOMPARE(column(w, "List1")->currentIndex().row(), 0);
    for (const char *list : {"List2", "List3", "List4", "List5", "List7", "List8"})
        QCOMPARE(items(column(w, list)), (QStringList{"", "", ""}));
    QCOMPARE(control<QLineEdit>(w, "Text1")->text(), QString("kept"));

    // The new month is saved as a separate pair; the month-6 pair stays.
    save(w, "20", "0", "0", "1");
    QCOMPARE(fx->rows("SELECT month, peak FROM Usage ORDER BY usageid"),
             (QList<QStringList>{{"6", "10"}, {"5", "20"}}));
    QCOMPARE(fx->count("Cost"), 2);
}

void tst_moupdate::nothingToEnter_data()
{
    // Runs once for a company that has no phones and once for an empty company key.
    QTest::addColumn<bool>("emptyKey");
    QTest::newRow("company without phones") << false;
    QTest::newRow("empty company key") << true;
}

void tst_moupdate::nothingToEnter()
{
    QFETCH(bool, emptyKey);
    const QString lonely = fx->addCompany("Lonely");
    // A phone and a usage row with an empty company key: neither may appear in the list or lock
    // the month when the key is empty.
    fx->addPhone({"", "1", "No company"});
    fx->addUsage("1", "", "6", "2026", "1");
    MoUpdate *w = open(emptyKey ? QString() : lonely, "1");
    QCOMPARE(column(w, "List1")->model()->rowCount(), 0);
    // With no rows, Label7 shows this placeholder instead of a phone.
    QCOMPARE(labelText(w, "Label7"), QString("-----------"));
    QCOMPARE(moving(w), allOff);
    pickMonth(w, "5");
    QCOMPARE(moving(w), allOff);
    // Opening and picking a month raise no message when there is nothing to enter.
    QVERIFY(fx->dialogs.takeTexts().isEmpty());
    QCOMPARE(fx->count("Cost"), 0);
}

void tst_moupdate::openedAgainLoadsForTheNewHolders()
{
    threePhones();
    const QString beta = fx->addCompany("Beta");
    const QString betaAcc = fx->addAccount(beta, "333");
    const QString zed = fx->addPhone({beta, betaAcc, "Zed", "555-999-0000"});
    MoUpdate *w = open(co, acc1);
    save(w, "10", "1", "0", "2");
    // Month 13 is typed into the picker so the next open can be seen to rebuild its items.
    typeInCombo(w, "Combo1", "13");

    // openFor returns the window already open and reloads it for the new company and account.
    QCOMPARE(open(beta, betaAcc), w);
    QCOMPARE(items(column(w, "List1")), QStringList{"Zed (999-0000)"});
    QCOMPARE(items(column(w, "List6")), QStringList{zed});
    // Zed has no cost yet, so List7 holds a single blank entry.
    QCOMPARE(items(column(w, "List7")), QStringList{""});
    QCOMPARE(labelText(w, "Label14"), QString("0"));
    // The typed 13 is gone: twelve months again, with 6 preset.
    QCOMPARE(control<QComboBox>(w, "Combo1")->count(), 12);
    QCOMPARE(control<QComboBox>(w, "Combo1")->currentText(), QString("6"));
    QCOMPARE(control<QComboBox>(w, "Combo2")->count(), 7);
    save(w, "40", "0", "0", "3");
    // Zed is the only phone, so this save reaches the end of the list.
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"End Of List..."});
    // The earlier save keeps its own company and account; the new pair carries Beta's.
    QCOMPARE(fx->rows("SELECT phoneid, companyid, accountid FROM Cost ORDER BY costid"),
             (QList<QStringList>{{ann, co, acc1}, {zed, beta, betaAcc}}));
    QCOMPARE(fx->rows("SELECT companyid FROM Usage ORDER BY usageid"), (QList<QStringList>{{co}, {beta}}));
}

void tst_moupdate::columnsFollowTheCurrentRow()
{
    const QString big = fx->addCompany("Big");
    // Forty phones, more than fit in the 320-pixel-high window set below, so List1 must scroll.
    for (int i = 0; i < 40; ++i)
        fx->addPhone({big, "1", QString("User %1").arg(i)});
    MoUpdate *w = open(big, "1");
    w->resize(700, 320);
    for (int i = 0; i < 35; ++i)
        click(w, "Command3");
    QListView *key = column(w, "List1");
    // List1 has scrolled to keep the current row in view.
    QVERIFY(key->verticalScrollBar()->value() > 0);
    // Every value column shares List1's scroll position, so each row lines up across the window.
    for (const char *list : {"List2", "List3", "List4", "List5"})
        QCOMPARE(column(w, list)->verticalScrollBar()->value(), key->verticalScrollBar()->value());
    for (const char *list : {"List1", "List2", "List3", "List4", "List5"})
        QVERIFY(!column(w, list)->isEnabled());
}

// The columns cannot be scrolled sideways, so each is wide enough for its rows; disabled, they
// still show their rows, the current one included, in legible colours.
void tst_moupdate::rowsShowWholeInLegibleColours()
{
    co = fx->addCompany("Alpha");
    acc1 = fx->addAccount(co, "111");
    for (const auto &[alias, number] :
         QList<QPair<QString, QString>>{{"Dana W", "503-555-0100"},
                                        {"Dana Whitfield-Moore", "503-555-0188"},
                                        {"Marcus Oyelaran-Smith Night Shift", "971-555-0177"},
                                        {"Li Wei", "NA"}})
        fx->addPhone({co, acc1, alias, number});
    MoUpdate *w = open(co, acc1);
    // Wide values in every column test that no row is cut short.
    save(w, "12500", "34000", "1200", "$1,234.56");
    save(w, "U", "S", "0", "39.99");
    // The longest alias is shown whole, with the number from its second group on.
    QCOMPARE(items(column(w, "List1")).at(2), QString("Marcus Oyelaran-Smith Night Shift (555-0177)"));
    for (const char *name : {"List1", "List2", "List3", "List4", "List5"}) {
        QListView *list = column(w, name);
        // rowsCut returns the rows not shown whole; the message lists them by name.
        QVERIFY2(rowsCut(list).isEmpty(), qPrintable(QString("%1: %2").arg(name, rowsCut(list).join(", "))));
        QVERIFY(!list->isEnabled());
        const QPalette &p = list->palette();
        // Disabled text needs a contrast of at least 4.5 against its background, and the
        // highlighted current row at least 3.
        QVERIFY2(contrastRatio(p.color(QPalette::Disabled, QPalette::Text),
                               p.color(QPalette::Disabled, QPalette::Base)) >= 4.5,
                 name);
        QVERIFY2(contrastRatio(p.color(QPalette::Disabled, QPalette::HighlightedText),
                               p.color(QPalette::Disabled, QPalette::Highlight)) >= 3,
                 name);
    }
    // After two saves the current row is the third.
    QCOMPARE(column(w, "List1")->currentIndex().row(), 2);
}

QTEST_MAIN(tst_moupdate)
#include "tst_moupdate.moc"
