/*
 * Exercises the individual summary of one phone. open() hands IndvSummary::openFor a context that
 * holds only the phone id, then waits for the window's Timer1 to stop; tests then read labels,
 * lists, edit boxes and feature boxes by object name. Command1 unlocks the eight feature boxes and
 * Command11 saves them. Command4 toggles the plan boxes between "Update", where they are locked,
 * and "Save", where they are editable and stored on the next click. featureRow() and planRow()
 * read what a save wrote straight from the fixture's database. Dialogs, mail hand-offs and print
 * jobs are captured by the fixture and taken for comparison.
 */
#include "app/frmMain.h"
#include "support/fixture_test.h"
#include "support/gui.h"
#include "usage_reports/IndvSummary.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QtTest>

using namespace testsupport;

// The individual user summary driven as the user drives it: what it shows of one phone, its two
// edits and what they store, its problem details, the mail link and its print.
class tst_indv_summary : public testsupport::FixtureTest
{
    Q_OBJECT
private slots:
    void opensFromTheMenuThePictureAndADoubleClick();
    void showsThePhoneAndItsRows();
    void usageFigures_data();
    void usageFigures();
    void chargeFigures_data();
    void chargeFigures();
    void aPhoneWithoutRowsKeepsItsPlaceholders();
    void problemDetails();
    void featuresEditStoresEightFlags();
    void planEditStoresTheTextsAsTyped();
    void failedSavesSayItAndStayOpen();
    void reopenedForAnotherUserMidEdit();
    void aRemovedUserShowsNothingAndStoresNothing();
    void mailLink();
    void printsItsImage();

private:
    // The ids that one addUser() call creates.
    struct User
    {
        QString co, acc, phone;
    };
    // Adds a company "Acme", one account and the phone, so each call makes a new company. The
    // row's company, account and alias are overwritten; its other fields are kept.
    User addUser(const QString &alias, Fixture::PhoneRow row = {});
    IndvSummary *open(const QString &phoneId);
    void waitForLoad();
    QStringList lines(const char *list) { return items(control<QListWidget>(w, list)); }
    QString label(const char *name) { return labelText(w, name); }
    QCheckBox *box(const char *name) { return control<QCheckBox>(w, name); }
    QString planButton() { return control<QPushButton>(w, "Command4")->text(); }
    // The Feature row's eight flags, in FeatureBoxes order. When there is not exactly one row it
    // returns "N rows", so a missing or doubled row fails the compare with a readable value.
    QStringList featureRow(const QString &phone);
    QStringList planRow(const QString &phone);
    // Text colour of a label. Tests expect red (255, 0, 0) for an over-allotment percentage and
    // for the Label10 note.
    QColor colourOf(const char *name)
    {
        return control<QLabel>(w, name)->palette().color(QPalette::WindowText);
    }
    void clickEmail();
    // Clicks a feature box on its tick mark, as the user does.
    void tick(const char *name);

    // Drops the window pointer so that no test reads a window left by another.
    void finish() override { w = nullptr; }
    IndvSummary *w = nullptr;
};

namespace {
// Same order as featureRow()'s SELECT columns, so loops over this list line up with the stored
// flags.
const char *const FeatureBoxes[] = {"Voicemail", "CallerID",      "Roaming",        "Insurance",
                                    "Web",       "TextMessaging", "RoadsideAssist", "CallRestrictions"};
// Every value label that a removed user leaves at its "------" placeholder.
const char *const ValueLabels[] = {"Account", "Company", "Alias",   "DCID",    "phonenumber", "ESN",
                                   "Model",   "email",   "Label29", "Label31", "Label33",     "Label19",
                                   "Label21", "Label47", "Label8",  "Label45"};
} // namespace

tst_indv_summary::User tst_indv_summary::addUser(const QString &alias, Fixture::PhoneRow row)
{
    User u;
    u.co = fx->addCompany("Acme");
    u.acc = fx->addAccount(u.co, "555-1");
    row.companyId = u.co;
    row.accountId = u.acc;
    row.alias = alias;
    u.phone = fx->addPhone(row);
    return u;
}

IndvSummary *tst_indv_summary::open(const QString &phoneId)
{
    ui::PhoneContext c;
    c.PhoneID = phoneId;
    // When a summary is already open, openFor returns that same window reloaded for the new id, as
    // the reopen tests check.
    w = IndvSummary::openFor(c);
    waitForLoad();
    return w;
}

void tst_indv_summary::waitForLoad()
{
    QTRY_VERIFY(!timer(w, "Timer1")->isActive());
}

QStringList tst_indv_summary::featureRow(const QString &phone)
{
    const auto rows = fx->rows("SELECT voicemail, callerid, roaming, insurance, web, textmessaging, "
                               "roadsideassist, callrestrictions FROM Feature WHERE phoneid = ?",
                               {phone});
    return rows.size() == 1 ? rows.first() : QStringList{QString::number(rows.size()) + " rows"};
}

QStringList tst_indv_summary::planRow(const QString &phone)
{
    // NULL would read as "", so it is told apart here.
    return fx
        ->rows("SELECT COALESCE(planname, '<null>'), COALESCE(pkmins, '<null>'), "
               "COALESCE(opkmins, '<null>'), COALESCE(m2mins, '<null>') FROM Phone WHERE phoneid = ?",
               {phone.toLongLong()})
        .value(0);
}

void tst_indv_summary::clickEmail()
{
    auto *email = control<QLabel>(w, "email");
    QTest::mouseClick(email, Qt::LeftButton);
}

void tst_indv_summary::tick(const char *name)
{
    QCheckBox *b = box(name);
    QStyleOptionButton option;
    option.initFrom(b);
    // The indicator's rectangle is taken from the current style, so the click lands on the tick
    // mark and not on the box's text.
    const QRect mark = b->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, b);
    QTest::mouseClick(b, Qt::LeftButton, {}, mark.center());
}

void tst_indv_summary::opensFromTheMenuThePictureAndADoubleClick()
{
    const User ann = addUser("Ann");
    const QString bob = fx->addPhone({ann.co, ann.acc, "Bob"});
    frmMain *main = ui::openWindow<frmMain>();
    // Timer3's first timeout is taken as the sign that the main window's list is filled; the test
    // allows two seconds for it.
    QSignalSpy filled(main->findChild<QTimer *>("Timer3"), &QTimer::timeout);
    QVERIFY(filled.wait(2000));
    main->show();
    auto *aliases = control<QListWidget>(main, "List1");
    auto rowCentre = [&](int row) { return aliases->visualItemRect(aliases->item(row)).center(); };

    QTest::mouseClick(aliases->viewport(), Qt::LeftButton, {}, rowCentre(0));
    // The menu command runs with the first row, Ann, selected.
    trigger(main, "UserSummary");
    w = ui::findWindow<IndvSummary>();
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->windowTitle(), QString("Individual Summary"));
    QCOMPARE(holderText(w, "PhoneID"), ann.phone);
    QVERIFY(!control<QLabel>(w, "PhoneID")->isVisible());
    waitForLoad();
    QCOMPARE(label("Label23"), QString("Ind. Summary : Ann"));
    // The hidden companyid holder takes Ann's company.
    QCOMPARE(holderText(w, "companyid"), ann.co);

    // The picture and a double click on another row: the same window, reloaded for that user.
    QTest::mouseClick(aliases->viewport(), Qt::LeftButton, {}, rowCentre(1));
    // Image7 with Bob selected brings the same window back and switches it to Bob.
    click(main, "Image7");
    QCOMPARE(ui::findWindow<IndvSummary>(), w);
    QCOMPARE(holderText(w, "PhoneID"), bob);
    waitForLoad();
    QCOMPARE(label("Alias"), QString("Bob"));

    QTest::mouseClick(aliases->viewport(), Qt::LeftButton, {}, rowCentre(0));
    // A double click on Ann's row switches the window back in the same way.
    QTest::mouseDClick(aliases->viewport(), Qt::LeftButton, {}, rowCentre(0));
    QCOMPARE(holderText(w, "PhoneID"), ann.phone);
    waitForLoad();
    QCOMPARE(label("Alias"), QString("Ann"));

    // Opening it changes nothing in the main window.
    QCOMPARE(main->selectedPhoneId(), ann.phone);
    // Opening the summary does not start the main window's Timer1.
    QVERIFY(!main->findChild<QTimer *>("Timer1")->isActive());
    QPointer<IndvSummary> alive(w);
    trigger(w, "Close");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Close schedules the window's deletion; once deferred deletes have run, the guarded pointer
    // is null.
    QVERIFY(alive.isNull());
}

void tst_indv_summary::showsThePhoneAndItsRows()
{
    // A company of two accounts: the phone is on the second one.
    const QString co = fx->addCompany("Dave's Plumbing");
    fx->addAccount(co, "111-FIRST");
    const QString acc = fx->addAccount(co, "222-SECOND");
    // The positional fields are company, account, alias, number, ESN, model, plan name, email,
    // DCID, then the peak, off-peak and M2M allotments and group 7.
    const QString phone = fx->addPhone({co, acc, "Dave", "555-123-4567", "ESN42", "V60", "Talk 500",
                                        "dave@example.com", "100*200*300", "400", "1000", "U", "7", "2"});
    fx->addGroup("7", co, acc, "9000");
    const QString p1 = fx->addProblem(phone, co, "3", "2005", "Battery Not Holding Charge");
    const QString p2 = fx->addProblem(phone, co, "1", "2026", "Cracked", "Yes", "New screen", "NA");
    // Months of a year in the order stored; years latest first as text.
    fx->addUsage(phone, co, "11", "2005", "300", "10", "1");
    fx->addUsage(phone, co, "2", "2026", "500", "20", "2");
    // Its leading spaces and trailing text stay in the list, yet it counts as 380: the four peaks
    // sum to 1600.
    fx->addUsage(phone, co, "12", "2005", "  380 min", "30", "3");
    fx->addUsage(phone, co, "1", "2026", "420", "40", "4");
    fx->run("UPDATE Feature SET voicemail = '1', web = '1', callrestrictions = '1' WHERE phoneid = ?",
            {phone});
    fx->addCost(phone, co, acc, "3", "2005", "45.00");
    fx->addCost(phone, co, acc, "12", "2026", "10.00", "Other");
    fx->addCost(phone, co, acc, "1", "2026", "20.00", "Repair");
    fx->addCost(phone, co, acc, "9", "2026", "30.00", "Accessory");
    open(phone);

    QCOMPARE(label("Label23"), QString("Ind. Summary : Dave"));
    QCOMPARE(label("Account"), QString("222-SECOND"));
    QCOMPARE(label("Company"), QString("Dave's Plumbing"));
    QCOMPARE(label("Alias"), QString("Dave"));
    QCOMPARE(label("DCID"), QString("100*200*300"));
    QCOMPARE(label("phonenumber"), QString("555-123-4567"));
    QCOMPARE(label("ESN"), QString("ESN42"));
    QCOMPARE(label("Model"), QString("V60"));
    QCOMPARE(label("email"), QString("dave@example.com"));
    auto *email = control<QLabel>(w, "email");
    QVERIFY(email->isEnabled());
    QVERIFY(email->font().underline());
    QCOMPARE(colourOf("email"), QColor(0, 0, 192));
    QCOMPARE(control<QLineEdit>(w, "PlanName")->text(), QString("Talk 500"));
    QCOMPARE(control<QLineEdit>(w, "Text7")->text(), QString("400"));
    QCOMPARE(control<QLineEdit>(w, "Text8")->text(), QString("1000"));
    QCOMPARE(control<QLineEdit>(w, "Text9")->text(), QString("U"));
    for (const char *plan : {"PlanName", "Text7", "Text8", "Text9"})
        QVERIFY2(!control<QLineEdit>(w, plan)->isEnabled(), plan);
    QVERIFY(editShowsWhole(control<QLineEdit>(w, "Text8")));
    QCOMPARE(planButton(), QString("Update"));
    // A grouped phone: the red note, and its percentage from its own allotment (400), not the pool.
    QVERIFY(control<QLabel>(w, "Label10")->isVisible());
    QCOMPARE(
        label("Label10"),
        QString("Note: This user shares minutes with a group, for more information see the group manager."));
    QCOMPARE(colourOf("Label10"), QColor(255, 0, 0));

    QCOMPARE(lines("List1"),
             (QStringList{"3/2005 - Battery Not Holding Charge - No", "1/2026 - Cracked - Yes"}));
    QCOMPARE(lines("List8"), (QStringList{p1, p2}));
    // List8 is a hidden column of problem ids, one for each List1 row.
    QVERIFY(!control<QListWidget>(w, "List8")->isVisible());

    QCOMPARE(lines("List5"), (QStringList{"2-2026", "1-2026", "11-2005", "12-2005"}));
    QCOMPARE(lines("List2"), (QStringList{"500", "420", "300", "  380 min"}));
    QCOMPARE(lines("List3"), (QStringList{"20", "40", "10", "30"}));
    QCOMPARE(lines("List4"), (QStringList{"2", "4", "1", "3"}));
    // Only the date column takes the mouse and scrolls; the minute columns follow it.
    for (const char *column : {"List2", "List3", "List4"}) {
        QVERIFY2(control<QListWidget>(w, column)->testAttribute(Qt::WA_TransparentForMouseEvents), column);
        QCOMPARE(control<QListWidget>(w, column)->focusPolicy(), Qt::NoFocus);
    }
    QCOMPARE(label("Label29"), QString("400")); // 1600 / 4
    // (10 + 20 + 30 + 40) / 4 = 25 off-peak minutes.
    QCOMPARE(label("Label31"), QString("25"));
    QCOMPARE(label("Label33"), QString("2")); // 2.5 to the even neighbour
    QCOMPARE(label("Label19"), QString("500"));
    QCOMPARE(label("Label21"), QString("300"));
    // The average of 400 against the phone's own 400 is 100%, and exactly 100% stays black.
    QCOMPARE(label("Label47"), QString("100%"));
    QCOMPARE(colourOf("Label47"), QColor(0, 0, 0));

    QStringList ticked;
    for (const char *name : FeatureBoxes) {
        // The boxes stay locked until Command1 is clicked.
        QVERIFY2(!box(name)->isEnabled(), name);
        if (box(name)->isChecked()) ticked << name;
    }
    QCOMPARE(ticked, (QStringList{"Voicemail", "Web", "CallRestrictions"}));
    QVERIFY(control<QPushButton>(w, "Command1")->isEnabled());
    // Command11, the features' save button, shows only while editing.
    QVERIFY(!control<QPushButton>(w, "Command11")->isVisible());

    // A cost added without a type is listed as "Service".
    QCOMPARE(lines("List6"), (QStringList{"9/2026    Accessory    30.00", "12/2026    Other    10.00",
                                          "1/2026    Repair    20.00", "3/2005    Service    45.00"}));
    // Only this year's costs count, 30 + 10 + 20 = 60; the 2005 charge is left out.
    QCOMPARE(label("Label8"), QString("$60"));
    QCOMPARE(label("Label45"), QString("$10")); // June: 60 / 6
    // Loading the window adds no Feature row.
    QCOMPARE(fx->count("Feature"), 1);
}

void tst_indv_summary::usageFigures_data()
{
    QTest::addColumn<QStringList>("peaks");
    QTest::addColumn<QString>("pkmins");
    QTest::addColumn<QStringList>("figures"); // average, highest, lowest, percentage
    QTest::addColumn<bool>("red");
    // (100 + 250 + 130) / 3 = 160, and 160 of 500 is 32%.
    QTest::newRow("100 250 130") << QStringList{"100", "250", "130"} << "500"
                                 << QStringList{"160", "250", "100", "32%"} << false;
    QTest::newRow("over the allotment")
        << QStringList{"150"} << "100" << QStringList{"150", "150", "150", "150%"} << true;
    // The percentage turns red only above 100%; exactly 100% stays black.
    QTest::newRow("at the allotment")
        << QStringList{"100"} << "100" << QStringList{"100", "100", "100", "100%"} << false;
    // 99.6 shows as 100, and the percentage is taken from the 100 shown.
    QTest::newRow("99.6 against 100") << QStringList{"99", "100", "100", "100", "99"} << "100"
                                      << QStringList{"100", "100", "99", "100%"} << false;
    // 1 of 3 is 33.3%, to one decimal.
    QTest::newRow("a tenth of a percent")
        << QStringList{"1"} << "3" << QStringList{"1", "1", "1", "33.3%"} << false;
    // An allotment of "U", "S", "u", empty, "0" or "NA" gives "NA" instead of a percentage.
    for (const char *none : {"U", "S", "u", "", "0", "NA"})
        QTest::newRow(qPrintable(QString("allotment '%1'").arg(none)))
            << QStringList{"120"} << none << QStringList{"120", "120", "120", "NA"} << false;
    // A tie: the entry nearest the end stays, shown as stored.
    QTest::newRow("200 and 200min") << QStringList{"200", "200min"} << "100"
                                    << QStringList{"200", "200min", "200min", "200%"} << true;
    // "1e2" counts as 100, "abc" as 0 and " 50" as 50, so (100 + 0 + 50 - 10) / 4 = 35, and 35 of
    // 140 is 25%. Highest and lowest show the stored texts.
    QTest::newRow("odd texts") << QStringList{"1e2", "abc", " 50", "-10"} << "140"
                               << QStringList{"35", "1e2", "-10", "25%"} << false;
}

void tst_indv_summary::usageFigures()
{
    QFETCH(QStringList, peaks);
    QFETCH(QString, pkmins);
    QFETCH(QStringList, figures);
    QFETCH(bool, red);
    Fixture::PhoneRow row;
    row.pkmins = pkmins;
    const User u = addUser("Ann", row);
    // Every usage row is for May 2026.
    for (const QString &peak : peaks)
        fx->addUsage(u.phone, u.co, "5", "2026", peak);
    open(u.phone);
    QCOMPARE((QStringList{label("Label29"), label("Label19"), label("Label21"), label("Label47")}), figures);
    QCOMPARE(colourOf("Label47"), red ? QColor(255, 0, 0) : QColor(0, 0, 0));
}

void tst_indv_summary::chargeFigures_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<QStringList>("charges"); // year:amount
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("average");
    // The clock is set to the 15th of the given month. Only this year's charges count, and their
    // sum is divided by the month number. For March that is (45 + 45 + 60) / 3 = 50, with the 2025
    // charge left out.
    QTest::newRow("March") << 3 << QStringList{"2026:45.00", "2026:45.00", "2026:60.00", "2025:80.00"}
                           << "$150"
                           << "$50";
    // 100 / 7 = 14.2857, shown to two decimals.
    QTest::newRow("July") << 7 << QStringList{"2026:100.00"} << "$100"
                          << "$14.29";
    QTest::newRow("January") << 1 << QStringList{"2026:45.50"} << "$45.5"
                             << "$45.5";
    QTest::newRow("none this year") << 6 << QStringList{"2025:10.00"} << "$0"
                                    << "$0";
    // A repair fixed without a cost, and a credit.
    QTest::newRow("no amount, a credit") << 2 << QStringList{"2026:", "2026:30.00", "2026:-10.00"} << "$20"
                                         << "$10";
    // 1234567 / 12 = 102880.583, shown without thousands separators.
    QTest::newRow("large, no grouping") << 12 << QStringList{"2026:1234567.00"} << "$1234567"
                                        << "$102880.58";
}

void tst_indv_summary::chargeFigures()
{
    QFETCH(int, month);
    QFETCH(QStringList, charges);
    QFETCH(QString, total);
    QFETCH(QString, average);
    fx->setNow(QDateTime(QDate(2026, month, 15), QTime(10, 0)));
    const User u = addUser("Ann");
    // Every charge is dated January; the text before the colon is its year and the text after it
    // is its amount. An empty amount counts as 0 and a negative one is subtracted, so February
    // gives (0 + 30 - 10) / 2 = 10.
    for (const QString &c : charges)
        fx->addCost(u.phone, u.co, u.acc, "1", c.section(':', 0, 0), c.section(':', 1));
    open(u.phone);
    QCOMPARE(label("Label8"), total);
    QCOMPARE(label("Label45"), average);
    // Last year's charges are still listed; they are only left out of the figures.
    QCOMPARE(lines("List6").size(), charges.size());
}

void tst_indv_summary::aPhoneWithoutRowsKeepsItsPlaceholders()
{
    Fixture::PhoneRow row;
    row.email = "NA";
    const User u = addUser("Ann", row);
    // With its Feature, Account and Company rows gone, only the phone row itself is loaded.
    fx->run("DELETE FROM Feature");
    fx->run("DELETE FROM Account");
    fx->run("DELETE FROM Company");
    open(u.phone);
    for (const char *value :
         {"Account", "Company", "Label29", "Label31", "Label33", "Label19", "Label21", "Label47"})
        QCOMPARE(label(value), QString("------"));
    QCOMPARE(label("Label8"), QString("$0"));
    QCOMPARE(label("Label45"), QString("$0"));
    for (const char *list : {"List1", "List8", "List5", "List2", "List3", "List4", "List6"})
        QVERIFY2(lines(list).isEmpty(), list);
    for (const char *name : FeatureBoxes)
        QVERIFY2(!box(name)->isChecked(), name);
    QVERIFY(!control<QLabel>(w, "Label10")->isVisible());

    // "NA": greyed, no link, and a click hands nothing to the desktop.
    QCOMPARE(label("email"), QString("NA"));
    QVERIFY(!control<QLabel>(w, "email")->isEnabled());
    QVERIFY(!control<QLabel>(w, "email")->font().underline());
    clickEmail();
    QVERIFY(fx->mail.take().isEmpty());
}

void tst_indv_summary::problemDetails()
{
    const User u = addUser("Ann");
    // The repair's cost row, whose id the second problem refers to.
    const QString repair = fx->addCost(u.phone, u.co, u.acc, "4", "2026", "75.50", "Repair");
    fx->addProblem(u.phone, u.co, "3", "2026", "Battery Not Holding Charge");
    fx->addProblem(u.phone, u.co, "4", "2026", "Cracked", "Yes", "New screen", repair);
    fx->addProblem(u.phone, u.co, "5", "2026", "Dropped", "Yes", "Glued", "99999");
    const QString gone = fx->addProblem(u.phone, u.co, "6", "2026", "Wet");
    open(u.phone);
    auto *list = control<QListWidget>(w, "List1");

    click(w, "Command3");
    // The details are asked for with no row selected.
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"Please select an issue..."});

    const QStringList expected{
        "Date: 3/2026\r\rDescr.: Battery Not Holding Charge\r\rFix: Problem Not Yet Repaired.",
        "Date: 4/2026\r\rDescr.: Cracked\r\rFix: New screen\rCost: $75.50",
        // Its cost row was deleted in the ledger.
        "Date: 5/2026\r\rDescr.: Dropped\r\rFix: Glued\rCost: NA",
        "This Issue Has Been Removed...",
    };
    // The Wet problem is deleted after the load, so its row is still listed but its details report
    // it removed.
    fx->run("DELETE FROM Problem WHERE repairid = ?", {gone.toLongLong()});
    for (int row = 0; row < expected.size(); ++row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
        click(w, "Command3");
        const auto boxes = fx->dialogs.take();
        QCOMPARE(boxes.size(), 1);
        // Each detail is one dialog, with its lines separated by "\r".
        QCOMPARE(boxes[0].text, expected[row]);
        QCOMPARE(boxes[0].title, QString("Airsteward"));
    }
}

void tst_indv_summary::featuresEditStoresEightFlags()
{
    const User u = addUser("Ann");
    open(u.phone);
    click(w, "Command1");
    for (const char *name : FeatureBoxes)
        QVERIFY2(box(name)->isEnabled(), name);
    // While editing, Command1 is disabled and Command11 is shown.
    QVERIFY(!control<QPushButton>(w, "Command1")->isEnabled());
    QVERIFY(control<QPushButton>(w, "Command11")->isVisible());
    QCOMPARE(featureRow(u.phone), QStringList(8, "0")); // nothing stored before "Save"

    tick("Voicemail");
    tick("Web");
    click(w, "Command11");
    QCOMPARE(featureRow(u.phone), (QStringList{"1", "0", "0", "0", "1", "0", "0", "0"}));
    // Saving keeps the ticks and locks the boxes again.
    QVERIFY(box("Voicemail")->isChecked() && box("Web")->isChecked());
    for (const char *name : FeatureBoxes)
        QVERIFY2(!box(name)->isEnabled(), name);
    QVERIFY(control<QPushButton>(w, "Command1")->isEnabled());
    QVERIFY(!control<QPushButton>(w, "Command11")->isVisible());

    // Again without a change: the same flags; then every flag on.
    click(w, "Command1");
    click(w, "Command11");
    QCOMPARE(featureRow(u.phone), (QStringList{"1", "0", "0", "0", "1", "0", "0", "0"}));
    click(w, "Command1");
    // The boxes are set directly here, and the save stores the state they hold.
    for (const char *name : FeatureBoxes)
        box(name)->setChecked(true);
    box("Voicemail")->setChecked(false);
    click(w, "Command11");
    QCOMPARE(featureRow(u.phone), (QStringList{"0", "1", "1", "1", "1", "1", "1", "1"}));
    // Each save updates the one row instead of adding another.
    QCOMPARE(fx->count("Feature"), 1);
}

void tst_indv_summary::planEditStoresTheTextsAsTyped()
{
    const User u = addUser("Ann");
    fx->addUsage(u.phone, u.co, "5", "2026", "250");
    open(u.phone);
    // 250 of the default 500 minutes.
    QCOMPARE(label("Label47"), QString("50%"));

    click(w, "Command4");
    QCOMPARE(planButton(), QString("Save"));
    for (const char *plan : {"PlanName", "Text7", "Text8", "Text9"})
        QVERIFY2(control<QLineEdit>(w, plan)->isEnabled(), plan);
    QCOMPARE(planRow(u.phone), (QStringList{"NA", "500", "0", "0"})); // nothing stored yet

    type(w, "PlanName", " Family Share ");
    type(w, "Text7", "1000");
    type(w, "Text8", "");
    type(w, "Text9", "u");
    click(w, "Command4");
    // The texts are stored exactly as typed: the spaces around the name, the empty off-peak value
    // and the lowercase "u".
    QCOMPARE(planRow(u.phone), (QStringList{" Family Share ", "1000", "", "u"}));
    QCOMPARE(planButton(), QString("Update"));
    for (const char *plan : {"PlanName", "Text7", "Text8", "Text9"})
        QVERIFY2(!control<QLineEdit>(w, plan)->isEnabled(), plan);
    // The figures wait for the next load.
    QCOMPARE(label("Label47"), QString("50%"));

    click(w, "Command4");
    type(w, "Text7", "U");
    click(w, "Command4");
    QCOMPARE(planRow(u.phone), (QStringList{" Family Share ", "U", "", "u"}));
    open(u.phone);
    // After a reload, a "U" peak allotment gives "NA".
    QCOMPARE(label("Label47"), QString("NA"));
    QCOMPARE(control<QLineEdit>(w, "Text8")->text(), QString(""));

    // Closing while the panel is open stores nothing.
    click(w, "Command4");
    type(w, "Text7", "9");
    trigger(w, "Close");
    QCOMPARE(planRow(u.phone), (QStringList{" Family Share ", "U", "", "u"}));
}

void tst_indv_summary::failedSavesSayItAndStayOpen()
{
    const User u = addUser("Ann");
    open(u.phone);
    click(w, "Command1");
    // The features and the plan are both left in edit mode.
    click(w, "Command4");

    // The phone's Feature row is gone: nothing stored, none added.
    fx->run("DELETE FROM Feature");
    box("Web")->setChecked(true);
    click(w, "Command11");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"The Features Could Not Be Saved..."});
    QCOMPARE(fx->count("Feature"), 0);
    // The feature edit stays open after the failed save.
    QVERIFY(box("Web")->isEnabled() && control<QPushButton>(w, "Command11")->isVisible());

    // The database refuses the plan: the panel stays open; once it takes it, the plan is stored.
    fx->run("CREATE TRIGGER keep_plan BEFORE UPDATE ON Phone BEGIN SELECT RAISE(ABORT, 'kept'); END");
    // The trigger makes every update of Phone fail, so this plan save is refused.
    type(w, "Text7", "700");
    click(w, "Command4");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"The Plan Could Not Be Saved..."});
    // The peak allotment is still 500 and the button still reads "Save".
    QCOMPARE(planRow(u.phone).value(1), QString("500"));
    QCOMPARE(planButton(), QString("Save"));
    fx->run("DROP TRIGGER keep_plan");
    // With the trigger dropped, the same click stores 700 and locks the boxes.
    click(w, "Command4");
    QCOMPARE(planRow(u.phone).value(1), QString("700"));
    QCOMPARE(planButton(), QString("Update"));

    // The phone itself is gone.
    click(w, "Command4");
    fx->run("DELETE FROM Phone");
    click(w, "Command4");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"The Plan Could Not Be Saved..."});
    // The failed save does not bring the phone row back.
    QCOMPARE(fx->count("Phone"), 0);
    QCOMPARE(planButton(), QString("Save"));
}

void tst_indv_summary::reopenedForAnotherUserMidEdit()
{
    const User a = addUser("Ann");
    // Bob has 300 peak minutes and is in group 4, whose pool is 900.
    const QString b = fx->addPhone({a.co, a.acc, "Bob", "NA", "NA", "NA", "Bob Plan", "bob@example.com", "NA",
                                    "300", "0", "0", "4", "1"});
    fx->addGroup("4", a.co, a.acc, "900");
    fx->addUsage(a.phone, a.co, "5", "2026", "700");
    fx->addUsage(a.phone, a.co, "6", "2026", "900");
    fx->addProblem(a.phone, a.co, "5", "2026", "Broken");
    fx->addCost(a.phone, a.co, a.acc, "5", "2026", "45.00");
    fx->run("UPDATE Feature SET roaming = '1' WHERE phoneid = ?", {a.phone});
    open(a.phone);
    // Ann averages (700 + 900) / 2 = 800 against 500, which is 160%, in red.
    QCOMPARE(colourOf("Label47"), QColor(255, 0, 0));
    click(w, "Command1");
    box("Insurance")->setChecked(true);
    click(w, "Command4");
    type(w, "Text7", "9999");
    // Each load is one Timer1 timeout; reopening the window for Bob must run exactly one.
    QSignalSpy loads(timer(w, "Timer1"), &QTimer::timeout);

    open(b);
    QCOMPARE(loads.size(), 1);
    QCOMPARE(label("Label23"), QString("Ind. Summary : Bob"));
    // Bob has no problem, usage or cost rows, and Ann's are cleared rather than kept.
    QCOMPARE(lines("List1"), QStringList{});
    QCOMPARE(lines("List8"), QStringList{});
    QCOMPARE(lines("List5"), QStringList{});
    QCOMPARE(lines("List6"), QStringList{});
    for (const char *value : {"Label29", "Label19", "Label21", "Label47"})
        QCOMPARE(label(value), QString("------"));
    QCOMPARE(colourOf("Label47"), QColor(0, 0, 0));
    QCOMPARE(label("Label8"), QString("$0"));
    // The plan boxes drop the typed 9999, show Bob's plan and are locked again.
    QCOMPARE(control<QLineEdit>(w, "Text7")->text(), QString("300"));
    QCOMPARE(control<QLineEdit>(w, "PlanName")->text(), QString("Bob Plan"));
    QCOMPARE(planButton(), QString("Update"));
    QVERIFY(!control<QLineEdit>(w, "Text7")->isEnabled());
    for (const char *name : FeatureBoxes) {
        QVERIFY2(!box(name)->isChecked() && !box(name)->isEnabled(), name);
    }
    QVERIFY(!control<QPushButton>(w, "Command11")->isVisible());
    // Bob is in group 4, so the shared-minutes note appears.
    QVERIFY(control<QLabel>(w, "Label10")->isVisible());
    QVERIFY(control<QLabel>(w, "email")->font().underline());

    // Neither user's rows took anything of the dropped edits.
    QCOMPARE(featureRow(a.phone), (QStringList{"0", "0", "1", "0", "0", "0", "0", "0"}));
    QCOMPARE(featureRow(b), QStringList(8, "0"));
    QCOMPARE(planRow(a.phone).value(1), QString("500"));
    QCOMPARE(planRow(b).value(1), QString("300"));

    // Back to Ann: the link and the note go as they came.
    open(a.phone);
    QVERIFY(!control<QLabel>(w, "Label10")->isVisible());
    // Ann's address from the default row is "NA", so the link is greyed again.
    QCOMPARE(label("email"), QString("NA"));
    QVERIFY(!control<QLabel>(w, "email")->isEnabled());
    QCOMPARE(label("Label47"), QString("160%"));
}

void tst_indv_summary::aRemovedUserShowsNothingAndStoresNothing()
{
    const User u = addUser("Ann");
    // The phone row is deleted before the window opens.
    fx->run("DELETE FROM Phone");
    ui::PhoneContext c;
    c.PhoneID = u.phone;
    w = IndvSummary::openFor(c);
    waitForLoad();
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"This User No Longer Exists..."});
    for (const char *value : ValueLabels)
        QCOMPARE(label(value), QString("------"));
    QCOMPARE(label("Label23"), QString());

    click(w, "Command1");
    box("Web")->setChecked(true);
    click(w, "Command11");
    click(w, "Command4");
    type(w, "Text7", "1");
    click(w, "Command4");
    // Both saves fail, with one message each in the order of the clicks.
    QCOMPARE(fx->dialogs.takeTexts(),
             (QStringList{"The Features Could Not Be Saved...", "The Plan Could Not Be Saved..."}));
    // The Feature row, which the delete left alone, still holds eight zeros.
    QCOMPARE(featureRow(u.phone), QStringList(8, "0"));
    QCOMPARE(fx->count("Phone"), 0);
}

void tst_indv_summary::mailLink()
{
    Fixture::PhoneRow row;
    row.email = "ann o'neil+work@example.com";
    const User u = addUser("Ann", row);
    open(u.phone);
    clickEmail();
    // The mailto link carries the address as stored, with its spaces, apostrophe and plus sign,
    // and no message is shown.
    QCOMPARE(fx->mail.take(), QStringList{"mailto:ann o'neil+work@example.com"});
    QVERIFY(fx->dialogs.take().isEmpty());

    // A desktop with no mail program set up takes nothing: the window says so.
    fx->mail.desktopRefuses();
    clickEmail();
    QCOMPARE(fx->mail.take(), QStringList{"mailto:ann o'neil+work@example.com"});
    // The address is still handed over, and the refusal then shows this message.
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"No Mail Program Could Take This Address..."});

    // An empty address (stored empty, or NULL): a link to nothing hands nothing over.
    fx->run("UPDATE Phone SET email = ''");
    open(u.phone);
    clickEmail();
    fx->run("UPDATE Phone SET email = NULL");
    open(u.phone);
    clickEmail();
    // Neither the empty nor the NULL address hands a link over.
    QVERIFY(fx->mail.take().isEmpty());
}

void tst_indv_summary::printsItsImage()
{
    const User u = addUser("Ann");
    fx->addUsage(u.phone, u.co, "5", "2026", "250");
    open(u.phone);
    w->show();
    // The window is printed only after it has been shown and exposed.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    trigger(w, "Print");
    const QList<ui::PrintDocument> docs = fx->printer.take();
    QCOMPARE(docs.size(), 1);
    const QSize size = belowMenuBar(w).size();
    QCOMPARE(outline(docs[0]),
             (QStringList{"line \"\"", QString("picture %1x%2 below").arg(size.width()).arg(size.height())}));
    QCOMPARE(docs[0].name, QString("Individual Summary"));
    // The printed picture is compared with the window's current image below its menu bar.
    QCOMPARE(docs[0].steps[1].image, belowMenuBar(w));
}

QTEST_MAIN(tst_indv_summary)
#include "tst_indv_summary.moc"
