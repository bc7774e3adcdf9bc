/*
 * Tests the Expense window end to end by driving its named controls and then checking the Cost
 * rows, the message boxes and the list and label contents. Each test opens the window for the
 * phone added in prepare. It waits until Timer1 stops, because the list, List2 and the Label2
 * yearly average are only filled once that timer has run. The expectations pin down several rules:
 * list order by year and then month compared as text, credits flipping the sign, validation order,
 * and the average of the selected year divided over six months.
 */
#include "data/money.h"
#include "monthly/Expense.h"
#include "support/fixture_test.h"
#include "support/gui.h"
#include "support/regional_amounts.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

using namespace testsupport;

namespace {

// Returns what the named combo box currently displays, which may be typed text that is not one of
// its items.
QString shown(QWidget *w, const char *comboName)
{
    return control<QComboBox>(w, comboName)->currentText();
}

} // namespace

// Each slot exercises one behaviour of Expense against a fresh company, account and phone built in
// prepare. Data tests fetch locale or backend rows from the shared support helpers.
class tst_expense : public testsupport::FixtureTest
{
    Q_OBJECT
private slots:
    void opensEmpty();
    void listOrderAndAverage();
    void addCostsAndCredits();
    void refusalsInOrder();
    void amountsUnderRegionalSettings_data() { testsupport::regionalAmountRows(); }
    void amountsUnderRegionalSettings();
    void detailsLineByLine();
    void deleteAsksNothingAndLeavesUsage();
    void openedAgainForAnotherUser();
    void phoneGoneStoresEmptyCompany();
    void unreadableLedgerShowsOneMessage();
    void lockedDatabaseGivesUpInSeconds_data();
    void lockedDatabaseGivesUpInSeconds();

private:
    // Builds one company, account and phone "Ann" and keeps their ids.
    // lockedDatabaseGivesUpInSeconds repeats these three steps after useBackend, so its ids come
    // from the chosen backend.
    void prepare() override
    {
        co = fx->addCompany("Alpha");
        acc = fx->addAccount(co, "111");
        phone = fx->addPhone({co, acc, "Ann"});
    }
    // The company passed defaults to "999", yet the adds store co, and store an empty company once
    // the phone row is gone. So the window takes the company from the phone's row, while the
    // account is stored as passed here.
    Expense *open(const QString &phoneId, const QString &coId = "999")
    {
        Expense *w = Expense::openFor({{coId, acc, "", ""}, phoneId, "", ""});
        waitLoaded(w);
        return w;
    }
    // Loading runs from Timer1, so checks made before it stops would see an empty or stale list.
    void waitLoaded(QWidget *w)
    {
        auto *timer = w->findChild<QTimer *>("Timer1");
        QTRY_VERIFY(!timer->isActive());
    }
    // Fills the amount, type and description, clicks Command1 (add) and waits for the reload that
    // follows a save.
    void add(QWidget *w, const QString &amount, const QString &type, const QString &description)
    {
        testsupport::type(w, "Text1", amount);
        typeInCombo(w, "Combo1", type);
        testsupport::type(w, "Text2", description);
        click(w, "Command1");
        waitLoaded(w);
    }
    // Row numbers follow List1's displayed order, not the order the costs were added.
    void select(QWidget *w, int line) { control<QListWidget>(w, "List1")->setCurrentRow(line); }

    // Ids returned when the company, account and phone were added; the tests use them for
    // stored-row comparisons.
    QString co, acc, phone;
};

void tst_expense::opensEmpty()
{
    Expense *w = open(phone);
    QCOMPARE(w->windowTitle(), QString("Associate Expenses"));
    QCOMPARE(control<QListWidget>(w, "List1")->count(), 0);
    QCOMPARE(labelText(w, "Label2"), QString("$0 For 2026"));
    QCOMPARE(items(control<QComboBox>(w, "Combo2")), QString("1 2 3 4 5 6 7 8 9 10 11 12").split(' '));
    // The month and year selected on open are expected to be 6 and 2026, the values later tests
    // rely on.
    QCOMPARE(shown(w, "Combo2"), QString("6"));
    QCOMPARE(items(control<QComboBox>(w, "Combo3")), QString("2025 2026 2027").split(' '));
    QCOMPARE(shown(w, "Combo3"), QString("2026"));
    QCOMPARE(shown(w, "Combo1"), QString("Select Type..."));
    QVERIFY(editShowsWhole(control<QComboBox>(w, "Combo1")->lineEdit()));
    QCOMPARE(items(control<QComboBox>(w, "Combo1")),
             QString("Accessory Phone Repair Service Other").split(' '));
    QVERIFY(!control<QCheckBox>(w, "Check1")->isChecked());
    QCOMPARE(control<QCheckBox>(w, "Check1")->text(), QString());
}

void tst_expense::listOrderAndAverage()
{
    // Eight costs for Ann, including a negative one and one in each of 2025 and 2027; ids keeps
    // their cost ids in this order.
    const QList<QStringList> stored{{"1", "2026", "Service", "10.00"}, {"12", "2026", "Phone", "20.01"},
                                    {"9", "2026", "Repair", "3.02"},   {"2", "2026", "Gift", "30.00"},
                                    {"10", "2026", "Other", "-12.5"},  {"12", "2025", "Service", "99.00"},
                                    {"1", "2027", "Service", "99.00"}, {"6", "2026", "Accessory", "12.50"}};
    QStringList ids;
    for (const QStringList &r : stored)
        ids << fx->addCost(phone, co, acc, r[0], r[1], r[3], r[2]);
    // Bob's cost must appear neither in Ann's list nor in her average.
    fx->addCost(fx->addPhone({co, acc, "Bob"}), co, acc, "6", "2026", "500.00");
    // A row with no amount is still listed, with an empty amount column.
    fx->rows("INSERT INTO Cost (phoneid, month, year, type) VALUES (?, '3', '2026', 'Other')", {phone});
    Expense *w = open(phone);
    // Months compare as text: 9 before 6 before 3 before 2 before 12 before 10 before 1.
    QCOMPARE(items(control<QListWidget>(w, "List1")),
             (QStringList{"1/2027    Service    99.00", "9/2026    Repair    3.02",
                          "6/2026    Accessory    12.50", "3/2026    Other    ", "2/2026    Gift    30.00",
                          "12/2026    Phone    20.01", "10/2026    Other    -12.5",
                          "1/2026    Service    10.00", "12/2025    Service    99.00"}));
    // List2 holds the cost ids in the same order as List1: 8 stored rows plus the row without an
    // amount make 9. Row 0 is ids[6] (1/2027), row 1 is ids[2] (9/2026), and the last is ids[5]
    // (12/2025).
    const QStringList list2 = items(control<QListWidget>(w, "List2"));
    QCOMPARE(list2.size(), 9);
    QCOMPARE(list2[0], ids[6]);
    QCOMPARE(list2[1], ids[2]);
    QCOMPARE(list2.last(), ids[5]);
    // 2026 sums to 63.03 over six months: 10.505, a tie that goes to the even cent.
    QCOMPARE(labelText(w, "Label2"), QString("$10.5 For 2026"));
}

void tst_expense::addCostsAndCredits()
{
    Expense *w = open(phone);
    choose(w, "Combo2", 2); // March
    add(w, "12.50", "Repair", "Refund");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{});
    QCOMPARE(
        fx->rows("SELECT phoneid, companyid, accountid, month, year, amount, type, description FROM Cost"),
        (QList<QStringList>{{phone, co, acc, "3", "2026", "12.50", "Repair", "Refund"}}));
    // A successful add clears both text boxes, keeps the chosen type and puts the month back to 6.
    QCOMPARE(control<QLineEdit>(w, "Text1")->text(), QString());
    QCOMPARE(control<QLineEdit>(w, "Text2")->text(), QString());
    QCOMPARE(shown(w, "Combo1"), QString("Repair"));
    QCOMPARE(shown(w, "Combo2"), QString("6"));

    // A credit stays ticked after the add, so the next add is a credit too.
    control<QCheckBox>(w, "Check1")->setChecked(true);
    add(w, "12.50", "Repair", "Refund");
    QVERIFY(control<QCheckBox>(w, "Check1")->isChecked());
    // With Check1 ticked, "1,250" is stored as -1250, and a typed "-3" is flipped to 3.
    add(w, "1,250", "Gift Card", "Return");
    add(w, "-3", "other", "Typed negative");
    control<QCheckBox>(w, "Check1")->setChecked(false);
    add(w, "-3", "Other", "Negative");
    // A typed month 13 and year 1999 are saved as typed. They are outside 2026, so they do not
    // change the average, and they are not added as combo items.
    typeInCombo(w, "Combo2", "13");
    typeInCombo(w, "Combo3", "1999");
    // "$1,000.005" rounds to 1000.01, and a single space counts as a description.
    add(w, "$1,000.005", "Service", " ");
    QCOMPARE(fx->rows("SELECT month, year, amount, type FROM Cost ORDER BY costid"),
             (QList<QStringList>{{"3", "2026", "12.50", "Repair"},
                                 {"6", "2026", "-12.5", "Repair"},
                                 {"6", "2026", "-1250", "Gift Card"},
                                 {"6", "2026", "3", "other"},
                                 {"6", "2026", "-3.00", "Other"},
                                 {"13", "1999", "1000.01", "Service"}}));
    // 12.50 - 12.5 - 1250 + 3 - 3 = -1250 over six months.
    QCOMPARE(labelText(w, "Label2"), QString("$-208.33 For 2026"));
    QCOMPARE(control<QComboBox>(w, "Combo2")->count(), 12);
    QCOMPARE(control<QComboBox>(w, "Combo3")->count(), 3);
}

void tst_expense::refusalsInOrder()
{
    Expense *w = open(phone);
    // Each refusal shows exactly one message and stores nothing.
    auto refusedWith = [&](const QString &text) {
        click(w, "Command1");
        QCOMPARE(fx->dialogs.takeTexts(), QStringList{text});
        QCOMPARE(fx->count("Cost"), 0);
    };
    refusedWith("Please Enter A Cost Amount...");
    // Text, trailing letters, a second point and blanks are all refused as amounts.
    for (const char *amount : {"abc", "12abc", "1.2.3", "   "}) {
        testsupport::type(w, "Text1", amount);
        refusedWith("Please Enter A Cost Amount...");
    }
    testsupport::type(w, "Text1", "5");
    // The checks run amount, then description, then type, so each step fixes one field and reveals
    // the next message.
    refusedWith("You Must Enter A Description...");
    testsupport::type(w, "Text2", " ");
    refusedWith("You Must Select An Expense Type...");
    typeInCombo(w, "Combo1", "Select Type...");
    refusedWith("You Must Select An Expense Type...");
    QCOMPARE(control<QLineEdit>(w, "Text1")->text(), QString("5")); // nothing cleared
    // Only the exact placeholder text is refused as a type; a different case is stored as the
    // type.
    typeInCombo(w, "Combo1", "select type...");
    click(w, "Command1");
    waitLoaded(w);
    QCOMPARE(fx->rows("SELECT type, description FROM Cost"), (QList<QStringList>{{"select type...", " "}}));
}

void tst_expense::amountsUnderRegionalSettings()
{
    QFETCH(QLocale, settings);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    data::setRegionalSettings(settings);
    Expense *w = open(phone);
    add(w, typed, "Other", "Typed");
    // An empty expected value marks input the locale must refuse, and the typed text must stay in
    // Text1.
    if (stored.isEmpty()) {
        QCOMPARE(fx->dialogs.takeTexts(), QStringList{"Please Enter A Cost Amount..."});
        QCOMPARE(fx->count("Cost"), 0);
        QCOMPARE(control<QLineEdit>(w, "Text1")->text(), typed);
    } else {
        QCOMPARE(fx->rows("SELECT amount FROM Cost"), (QList<QStringList>{{stored}}));
    }
}

void tst_expense::detailsLineByLine()
{
    const QString credit = fx->addCost(phone, co, acc, "3", "2026", "-12.5", "Repair", "Refund");
    fx->addCost(phone, co, acc, "2", "2026", "45.00", "Service", "Monthly Service for Ann (NA)");
    Expense *w = open(phone);
    click(w, "Command2");
    auto boxes = fx->dialogs.take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QString("Please Select Item..."));
    QCOMPARE(boxes[0].title, QString("Expense Details"));

    // Month text sorts descending, so "3" comes before "2" and row 0 is the -12.5 Repair credit.
    select(w, 0);
    click(w, "Command2");
    boxes = fx->dialogs.take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QString("Expense Details"));
    // The box joins its fields with carriage returns and a blank line between each; the amount
    // keeps its stored form with a dollar sign.
    QCOMPARE(boxes[0].text.split('\r'), (QStringList{"3/2026", "", "Type: Repair", "", "Amount: $-12.5", "",
                                                     "Expense Description: Refund"}));

    // A row deleted since the list was filled gives an empty box.
    fx->rows("DELETE FROM Cost WHERE costid = ?", {data::key(credit)});
    click(w, "Command2");
    boxes = fx->dialogs.take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QString());
    QCOMPARE(boxes[0].title, QString("Expense Details"));
}

void tst_expense::deleteAsksNothingAndLeavesUsage()
{
    const QString service = fx->addCost(phone, co, acc, "5", "2026", "45.00", "Service");
    const QString repair = fx->addCost(phone, co, acc, "4", "2026", "30.00", "Repair");
    fx->addUsage(phone, co, "5", "2026", "300", "0", "0", service);
    fx->addProblem(phone, co, "4", "2026", "Cracked", "Yes", "Glass", repair);
    Expense *w = open(phone);
    // Without a selection the box uses the program title, unlike the details box.
    click(w, "Command3");
    auto boxes = fx->dialogs.take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QString("Please select a past expense..."));
    QCOMPARE(boxes[0].title, ui::programTitle());

    testsupport::type(w, "Text1", "typed");
    testsupport::type(w, "Text2", "typed");
    // "5" sorts before "4", so the May service row comes first.
    select(w, 0); // the service row of May
    click(w, "Command3");
    // The text boxes are cleared at the click, before the reload finishes, and no confirmation box
    // appears.
    QCOMPARE(control<QLineEdit>(w, "Text1")->text(), QString());
    QCOMPARE(control<QLineEdit>(w, "Text2")->text(), QString());
    waitLoaded(w);
    select(w, 0); // then the repair row of April
    click(w, "Command3");
    waitLoaded(w);
    QCOMPARE(fx->count("Cost"), 0);
    QCOMPARE(control<QListWidget>(w, "List1")->count(), 0);
    QCOMPARE(labelText(w, "Label2"), QString("$0 For 2026"));
    // Deleting costs leaves Usage and Problem rows pointing at the old cost ids.
    QCOMPARE(fx->rows("SELECT costid, peak FROM Usage"), (QList<QStringList>{{service, "300"}}));
    QCOMPARE(fx->rows("SELECT costid, solved FROM Problem"), (QList<QStringList>{{repair, "Yes"}}));
}

void tst_expense::openedAgainForAnotherUser()
{
    const QString bob = fx->addPhone({co, acc, "Bob"});
    fx->addCost(phone, co, acc, "6", "2026", "60.00", "Service");
    fx->addCost(bob, co, acc, "6", "2026", "12.00", "Phone");
    Expense *w = open(phone);
    // 60.00 spread over six months gives $10.
    QCOMPARE(labelText(w, "Label2"), QString("$10 For 2026"));
    typeInCombo(w, "Combo2", "13");

    // Opening for another phone reuses the same window, reloads it for Bob and resets the month to
    // 6. Bob's 12.00 spread over six months gives $2.
    QCOMPARE(open(bob), w);
    QCOMPARE(items(control<QListWidget>(w, "List1")), QStringList{"6/2026    Phone    12.00"});
    QCOMPARE(labelText(w, "Label2"), QString("$2 For 2026"));
    QCOMPARE(shown(w, "Combo2"), QString("6"));
    QCOMPARE(control<QComboBox>(w, "Combo2")->count(), 12);
    add(w, "1", "Other", "For Bob");
    QCOMPARE(fx->rows("SELECT phoneid FROM Cost WHERE description = 'For Bob'"), (QList<QStringList>{{bob}}));
}

void tst_expense::phoneGoneStoresEmptyCompany()
{
    Expense *w = open(phone);
    // With the phone rows gone, the save still succeeds but stores an empty company id.
    fx->rows("DELETE FROM Phone");
    add(w, "1", "Other", "After removal");
    QCOMPARE(fx->rows("SELECT phoneid, companyid, accountid FROM Cost"),
             (QList<QStringList>{{phone, "", acc}}));
}

void tst_expense::unreadableLedgerShowsOneMessage()
{
    fx->addCost(phone, co, acc, "6", "2026", "60.00", "Service");
    // Renaming the table makes the read fail. The window must show one message, keep an empty list
    // and $0, not restart Timer1, and stay open.
    fx->rows("ALTER TABLE Cost RENAME TO CostAway");
    Expense *w = open(phone);
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"The Expenses Of This User Could Not Be Read..."});
    QCOMPARE(control<QListWidget>(w, "List1")->count(), 0);
    QCOMPARE(labelText(w, "Label2"), QString("$0 For 2026"));
    QVERIFY(!timer(w, "Timer1")->isActive()); // no retry
    QVERIFY(!fx->dialogs.pending());
    QVERIFY(w->isVisible());
}

void tst_expense::lockedDatabaseGivesUpInSeconds_data()
{
    // One row per backend; backends not available on this machine are skipped.
    testsupport::addBackendRows();
}

void tst_expense::lockedDatabaseGivesUpInSeconds()
{
    QFETCH(int, backend);
    SKIP_UNLESS_AVAILABLE(Fixture::Backend(backend));
    useBackend(Fixture::Backend(backend));
    co = fx->addCompany("Alpha");
    acc = fx->addAccount(co, "111");
    phone = fx->addPhone({co, acc, "Ann"});
    Expense *w = open(phone);
    {
        // While hold is alive the database stays locked for writing, so the save must fail within
        // seven seconds with one message.
        const auto hold = fx->holdForWriting();
        testsupport::type(w, "Text1", "10");
        typeInCombo(w, "Combo1", "Phone");
        testsupport::type(w, "Text2", "Case");
        QElapsedTimer clock;
        clock.start();
        click(w, "Command1");
        const qint64 ms = clock.elapsed();
        QVERIFY2(ms < 7000, qPrintable(QString::number(ms))); // the embedded driver waits 5 s
        QCOMPARE(fx->dialogs.takeTexts(), QStringList{"The Expense Could Not Be Saved..."});
    }
    // After the lock is released, nothing was stored, the label still shows an average and the
    // typed description is kept for another try.
    QCOMPARE(fx->count("Cost"), 0);
    QCOMPARE(labelText(w, "Label2").isEmpty(), false);
    QCOMPARE(control<QLineEdit>(w, "Text2")->text(), QString("Case")); // the typing is kept
}

// Runs every slot of tst_expense as the test program's entry point.
QTEST_MAIN(tst_expense)
#include "tst_expense.moc"
