/*
 * Drives the setup windows the way a user would and checks both what they show and what they
 * store: the company step (Company), the phone step (Aliases), the closing Congrats window and the
 * add-account window. Helpers type, choose and click by control name, and fx->dialogs records
 * message boxes and supplies yes or no answers, so each refusal can be matched by its text. On the
 * usual path, Company's Command1 stores the company, dealer, account and accessories and opens
 * Aliases with the phone count. In Aliases, each Command1 click assigns one phone, and Command4
 * leads to Congrats, whose Command1 opens or refreshes the main window. AddAccount joins the same
 * path at Aliases, for an existing company.
 */
#include "app/frmMain.h"
#include "data/database.h"
#include "data/secret_box.h"
#include "data/settings.h"
#include "setup/AddAccount.h"
#include "setup/AliasTutorial.h"
#include "setup/Aliases.h"
#include "setup/Company.h"
#include "setup/CompanyTutorial.h"
#include "setup/Congrats.h"
#include "setup/HelpTopic.h"
#include "setup/company_records.h"
#include "setup_gui.h"
#include "support/fixture_test.h"
#include "ui_common/FrmTerminology.h"

#include <QGroupBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

using namespace testsupport;
using namespace setuptest;

class tst_setup_wizard : public testsupport::FixtureTest
{
    Q_OBJECT
private slots:
    void companyStepControls();
    void stepsOpenTheirHelp();
    void unusableCountRefusedBeforeAnything_data();
    void unusableCountRefusedBeforeAnything();
    void onlyTheCountStoresDefaults();
    void firstRunWalksIntoFilledMainWindow();
    void assignRefusalsInOrder_data();
    void assignRefusalsInOrder();
    void failedCompanyStoreKeepsTheStep();
    void failedPhoneStoreAddsNoGridRow();
    void retypingAWholeNumberAfterAnAssign();
    void finishRightAwayStoresNoPhone();
    void gridColumnsScrollTogether();
    void cancelAnsweredNoThenYes();
    void phoneStepStartsOverForAnotherAccount();
    void addAccountRefusalsInOrder();
    void addAccountRefusesRemovedCompany();
    void addAccountContinuesIntoRefreshedMainWindow();
    void typedProviderStoredAsTyped_data();
    void typedProviderStoredAsTyped();
    void limitedBoxesKeepCharactersWhole();
    void addAccountTabWalksPastTheLockedSelector();
    void addAccountProviderTypedByKeyboard_data();
    void addAccountProviderTypedByKeyboard();
    void phoneStepGridShowsWholeRows();

private:
    Company *openCompany();
    Aliases *waitForPhoneStep(const QString &count);
    AddAccount *openActiveAddAccount(const QString &coId);
};

Company *tst_setup_wizard::openCompany()
{
    return openShown<Company>();
}

// Returns null when the window never appears, so callers QVERIFY the result; the count is only
// checked when a window was found.
Aliases *tst_setup_wizard::waitForPhoneStep(const QString &count)
{
    Aliases *w = nullptr;
    // QTRY macros return from the enclosing function on failure, so each one sits in a lambda
    // returning void. A failure is still recorded, and w is simply left as found.
    [&] { QTRY_VERIFY((w = ui::findWindow<Aliases>()) && w->isVisible()); }();
    // Text1 receives the phone count, so waiting on it makes sure the step has finished opening
    // with this count.
    if (w) [&] { QTRY_COMPARE(boxText(w, "Text1"), count); }();
    return w;
}

// Opens the add-account window with the company locked in and makes it the active window, so real
// key events and Tab reach it. If activation fails, this only warns, and the later focus checks
// are left to fail.
AddAccount *tst_setup_wizard::openActiveAddAccount(const QString &coId)
{
    AddAccount *w = ui::openWindow<AddAccount>();
    w->preselectCompany(coId);
    ui::bringToFront(w);
    QApplication::setActiveWindow(w);
    if (!QTest::qWaitForWindowActive(w)) qWarning("the add-account window did not become active");
    return w;
}

void tst_setup_wizard::companyStepControls()
{
    Company *w = openCompany();
    QCOMPARE(w->windowTitle(), QString("Step 1: Company Information"));
    QCOMPARE(comboText(w, "Provider"), QString("Select Your Provider"));
    QCOMPARE(items(control<QComboBox>(w, "Provider")),
             (QStringList{"Nextel", "Cingular", "Sprint PCS", "T-Mobile", "Verizon"}));
    const QStringList counts = items(control<QComboBox>(w, "Combo2"));
    // 1001 items: the numbers 1 to 1000, then the text ">1000".
    QCOMPARE(counts.size(), 1001);
    QCOMPARE(counts.first(), QString("1"));
    QCOMPARE(counts.at(999), QString("1000"));
    QCOMPARE(counts.last(), QString(">1000"));
    // Both the count and the bill cycle start with no text.
    QCOMPARE(comboText(w, "Combo2"), QString());
    QCOMPARE(comboText(w, "BillCycle"), QString());
    QCOMPARE(items(control<QComboBox>(w, "BillCycle")).size(), 31);
    QCOMPARE(control<QLineEdit>(w, "Password")->echoMode(), QLineEdit::Password);
    QCOMPARE(labelText(w, "Label27"), data::settings::helpSiteAddress());
    // The dealer id box exists but is hidden.
    QVERIFY(!control<QLineEdit>(w, "DealerID")->isVisible());
    for (const auto &[box, limit] : QList<QPair<const char *, int>>{{"company", 25},
                                                                    {"addy1", 25},
                                                                    {"city", 25},
                                                                    {"zip", 5},
                                                                    {"phonenum", 12},
                                                                    {"contact", 20},
                                                                    {"Password", 10}}) {
        // Typing three characters past the limit leaves exactly the limit in the box.
        type(w, box, QString(limit + 3, 'x'));
        QCOMPARE(boxText(w, box), QString(limit, 'x'));
    }
    // A name of the box's full length is stored whole.
    type(w, "company", QString(30, 'x'));
    QCOMPARE(boxText(w, "company"), QString(25, 'x'));
}

void tst_setup_wizard::stepsOpenTheirHelp()
{
    Company *w = openCompany();
    // Each marker opens its own topic, not the one of the box beside it.
    for (const auto &[marker, topic] : QList<QPair<const char *, QString>>{
             {"Label9", "Account Number"}, {"Label7", "Number Of Phones"}, {"Label8", "Billing Date"}}) {
        // Clicking the label, not the box beside it, opens the HelpTopic window, and its Frame1
        // title names the topic.
        QTest::mouseClick(control<QLabel>(w, marker), Qt::LeftButton);
        HelpTopic *help = ui::findWindow<HelpTopic>();
        QVERIFY(help && help->isVisible());
        QCOMPARE(control<QGroupBox>(help, "Frame1")->title(), topic);
    }
    trigger(w, "Tutorial");
    QVERIFY(ui::findWindow<CompanyTutorial>() && ui::findWindow<CompanyTutorial>()->isVisible());
    trigger(w, "Terminology");
    QVERIFY(ui::findWindow<FrmTerminology>() && ui::findWindow<FrmTerminology>()->isVisible());
    // The help and tutorial windows open beside the step, which stays visible.
    QVERIFY(w->isVisible());

    const QString co = fx->addCompany("Acme");
    // Aliases::open takes company, account, count and name directly, skipping the company step.
    Aliases *step = Aliases::open(co, fx->addAccount(co, "A"), "1", "Acme");
    // The terminology window is closed and waited out first, so findWindow afterwards can only see
    // the one opened from the phone step.
    ui::findWindow<FrmTerminology>()->close();
    QTRY_VERIFY(!ui::findWindow<FrmTerminology>());
    trigger(step, "Tutorial");
    QVERIFY(ui::findWindow<AliasTutorial>() && ui::findWindow<AliasTutorial>()->isVisible());
    trigger(step, "Terminology");
    QVERIFY(ui::findWindow<FrmTerminology>() && ui::findWindow<FrmTerminology>()->isVisible());
    QVERIFY(step->isVisible());
}

void tst_setup_wizard::unusableCountRefusedBeforeAnything_data()
{
    QTest::addColumn<QString>("count");
    QTest::newRow("empty") << "";
    QTest::newRow(">1000") << ">1000";
    QTest::newRow("zero") << "0";
    QTest::newRow("fraction") << "1.5";
    QTest::newRow("letters") << "abc";
}

void tst_setup_wizard::unusableCountRefusedBeforeAnything()
{
    QFETCH(QString, count);
    Company *w = openCompany();
    typeInCombo(w, "Combo2", count);
    click(w, "Command1");
    // The count is checked first: one message appears and nothing else happens.
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"Please enter number of phones..."});
    QCOMPARE(boxText(w, "company"), QString()); // no "NA" written yet
    QCOMPARE(comboText(w, "BillCycle"), QString());
    // None of the four tables the step writes gains a row.
    QCOMPARE(fx->count("Company") + fx->count("Dealer") + fx->count("Account") + fx->count("Accessory"), 0);
    QVERIFY(w->isVisible());
    QVERIFY(!ui::findWindow<Aliases>());
}

void tst_setup_wizard::onlyTheCountStoresDefaults()
{
    Company *w = openCompany();
    choose(w, "Combo2", 11); // "12"
    // The QPointer turns null when the step is deleted, which shows that the step closed after
    // moving on.
    QPointer<Company> step(w);
    click(w, "Command1");
    // Every empty box shows "NA" from then on; the untouched provider keeps its text.
    for (const char *box : {"company", "addy1", "addy2", "city", "state", "zip", "phonenum", "contact",
                            "email", "Account", "Password"})
        QCOMPARE(boxText(w, box), QString("NA"));
    QCOMPARE(comboText(w, "BillCycle"), QString("NA"));
    QCOMPARE(comboText(w, "Provider"), QString("Select Your Provider"));

    // All nine text fields of the company row are the NA default; only the generated id differs.
    const QList<QStringList> companies = fx->rows(
        "SELECT companyid, companyname, addressline1, addressline2, phonenumber, contactname, city, state, "
        "zip, email FROM Company");
    QCOMPARE(companies.size(), 1);
    QCOMPARE(companies[0].mid(1), QStringList(9, "NA"));
    const QList<QStringList> accounts =
        fx->rows("SELECT accountid, companyid, account, service, billcycle FROM Account");
    QCOMPARE(accounts.size(), 1);
    // The untouched provider is stored as its prompt text, while the account number and bill cycle
    // fall back to NA.
    QCOMPARE(accounts[0].mid(1), (QStringList{companies[0][0], "NA", "Select Your Provider", "NA"}));
    // The password box took NA as well; it is stored protected and read back as NA.
    QCOMPARE(setuptest::readAccount(accounts[0][0])->password, QString("NA"));

    Aliases *next = waitForPhoneStep("12");
    QVERIFY(next);
    QTRY_VERIFY(!step);
    QCOMPARE(labelText(next, "Label4"), QString("Assigning 'Aliases' For NA"));
    QCOMPARE(labelText(next, "Label36"), QString("12"));
    QCOMPARE(boxText(next, "Text6"), companies[0][0]);
    QCOMPARE(boxText(next, "Text8"), accounts[0][0]);
    // Text2 holds the number of the phone being assigned and Text3 the count assigned so far;
    // later tests show them after one, three and a failed assign.
    QCOMPARE(boxText(next, "Text2"), QString("1"));
    QCOMPARE(boxText(next, "Text3"), QString("0"));
}

void tst_setup_wizard::firstRunWalksIntoFilledMainWindow()
{
    Company *w = openCompany();
    type(w, "company", "Acme Wireless");
    type(w, "addy1", "1 Main St");
    type(w, "city", "Springfield");
    type(w, "zip", "62701");
    choose(w, "Provider", 4);
    typeInCombo(w, "Provider", "Sprint"); // typed over the chosen "Verizon"
    type(w, "Account", "ACC-77");
    type(w, "Password", " s3cret ");
    choose(w, "BillCycle", 14);
    choose(w, "Combo2", 2); // three phones
    click(w, "Command1");

    Aliases *step = waitForPhoneStep("3");
    QVERIFY(step);
    QCOMPARE(step->windowTitle(), QString("Step 2: Aliases"));
    QCOMPARE(labelText(step, "Label4"), QString("Assigning 'Aliases' For Acme Wireless"));
    // No group shows as ---- in the group picker and Ind in the sub-phone picker, and each picker
    // has 101 entries.
    QCOMPARE(shown(step, "GroupID"), QString("----"));
    QCOMPARE(shown(step, "SubPhoneID"), QString("Ind"));
    QCOMPARE(control<OneRowSpinner>(step, "GroupID")->items().size(), 101);
    QCOMPARE(control<OneRowSpinner>(step, "SubPhoneID")->items().size(), 101);

    // An ungrouped phone with every optional box empty; the sub-phone picker moved anyway.
    enter(step, {"Boss", "312", "555", "0100", "", "", "", "", "", "450", "", "", "----", "5"});
    click(step, "Command1");
    QCOMPARE(step->focusWidget(), control<QLineEdit>(step, "Alias"));
    // After an assign, the alias and line number are cleared and the area code and prefix stay.
    // The peak minutes stay too, and the plan, off-peak and M2M boxes keep the defaults NA, 0 and
    // 0 written into them.
    QCOMPARE(entryBoxes(step), (QStringList{"", "312", "555", "", "", "", "", "", "NA", "450", "0", "0"}));
    QCOMPARE(shown(step, "SubPhoneID"), QString("5")); // the pickers stay where they are
    // After an "Assign" typing the line number moves the focus on to the e-mail box.
    control<QLineEdit>(step, "phfour")->setFocus();
    // Four digits complete the line number, and the box passes the focus on by itself.
    QTest::keyClicks(control<QLineEdit>(step, "phfour"), "0101");
    QCOMPARE(step->focusWidget(), control<QLineEdit>(step, "email"));

    // The pool's first phone (sub-phone "0") opens its Groups row; its plan name defaults to "NA".
    enter(step, {"Ann", "312", "555", "0101", "ann@acme.test", "101*22", "i85", "ESN-A", "", "S", "U", "",
                 "2", "0"});
    click(step, "Command1");
    QCOMPARE(boxText(step, "PlanName"), QString("NA"));
    // A second phone of the pool opens none; a grouped "Ind" keeps -1.
    enter(step, {"Cat", "312", "555", "0102", "", "", "", "", "NA", "S", "0", "0", "2", "1"});
    click(step, "Command1");
    // No message box came up for any of the three assigns.
    QCOMPARE(fx->dialogs.takeTexts(), QStringList());

    // List2 shows group.sub for each phone, so the ungrouped Boss appears as ---- beside the sub
    // picker's 5.
    QCOMPARE(items(control<QListWidget>(step, "List2")), (QStringList{"----.5", "2.0", "2.1"}));
    QCOMPARE(items(control<QListWidget>(step, "LstAlias")), (QStringList{"Boss", "Ann", "Cat"}));
    QCOMPARE(items(control<QListWidget>(step, "LstPhone")),
             (QStringList{"312-555-0100", "312-555-0101", "312-555-0102"}));
    // Empty ESN, model and DC boxes show NA in the grid, and empty off-peak and M2M boxes show 0.
    QCOMPARE(items(control<QListWidget>(step, "LstESN")), (QStringList{"NA", "ESN-A", "NA"}));
    QCOMPARE(items(control<QListWidget>(step, "LstModel")), (QStringList{"NA", "i85", "NA"}));
    QCOMPARE(items(control<QListWidget>(step, "LstPk")), (QStringList{"450", "S", "S"}));
    QCOMPARE(items(control<QListWidget>(step, "LstOPk")), (QStringList{"0", "U", "0"}));
    QCOMPARE(items(control<QListWidget>(step, "LstM2M")), (QStringList{"0", "0", "0"}));
    QCOMPARE(items(control<QListWidget>(step, "LstDC")), (QStringList{"NA", "101*22", "NA"}));
    QCOMPARE(boxText(step, "Text3"), QString("3"));
    // Once all three phones are assigned, the next-phone box is empty and Assign is disabled.
    QCOMPARE(boxText(step, "Text2"), QString());
    QVERIFY(!control<QPushButton>(step, "Command1")->isEnabled());

    const QString co = fx->rows("SELECT companyid FROM Company")[0][0];
    const QList<QStringList> accounts =
        fx->rows("SELECT accountid, companyid, account, service, billcycle FROM Account");
    QCOMPARE(accounts.size(), 1);
    const QString acc = accounts[0][0];
    // The account keeps the provider exactly as typed over the chosen item, and bill cycle index
    // 14 stores 15.
    QCOMPARE(accounts[0].mid(1), (QStringList{co, "ACC-77", "Sprint", "15"}));
    const QString storedPassword = fx->rows("SELECT password FROM Account")[0][0];
    QVERIFY(data::secret_box::isProtected(storedPassword));
    QCOMPARE(setuptest::readAccount(acc)->password, QString(" s3cret "));
    // Boxes left empty were stored as NA.
    QCOMPARE(fx->rows("SELECT companyname, addressline1, addressline2, city, state, zip FROM Company"),
             (QList<QStringList>{{"Acme Wireless", "1 Main St", "NA", "Springfield", "NA", "62701"}}));
    // A single run of the company step writes one dealer and two accessories.
    QCOMPARE(fx->count("Dealer"), 1);
    QCOMPARE(fx->count("Accessory"), 2);

    const QList<QStringList> phones =
        fx->rows("SELECT phoneid, companyid, accountid, alias, phonenumber, email, dcid, model, esn, "
                 "planname, pkmins, "
                 "opkmins, m2mins, groupid, subphoneid FROM Phone ORDER BY phoneid");
    QCOMPARE(phones.size(), 3);
    // Boss, who is ungrouped, is stored with group 0 and sub 0: the picker's 5 is dropped because
    // no group was chosen.
    QCOMPARE(phones[0].mid(1), (QStringList{co, acc, "Boss", "312-555-0100", "NA", "NA", "NA", "NA", "NA",
                                            "450", "0", "0", "0", "0"}));
    QCOMPARE(phones[1].mid(1), (QStringList{co, acc, "Ann", "312-555-0101", "ann@acme.test", "101*22", "i85",
                                            "ESN-A", "NA", "S", "U", "0", "2", "0"}));
    QCOMPARE(phones[2].mid(1), (QStringList{co, acc, "Cat", "312-555-0102", "NA", "NA", "NA", "NA", "NA", "S",
                                            "0", "0", "2", "1"}));
    // Only Ann, sub 0 in group 2, opened a pool. Its row has an empty account id and takes the
    // plan and minutes from Ann, with the empty M2M stored as 0.
    QCOMPARE(fx->rows("SELECT groupid, companyid, accountid, planname, pkmins, opkmins, m2mins FROM Groups"),
             (QList<QStringList>{{"2", co, "", "NA", "S", "U", "0"}}));
    // Each phone has one Feature row, in the order assigned, with all flags off.
    QCOMPARE(fx->rows("SELECT phoneid FROM Feature ORDER BY featureseq"),
             (QList<QStringList>{{phones[0][0]}, {phones[1][0]}, {phones[2][0]}}));
    QCOMPARE(
        fx->rows("SELECT DISTINCT voicemail || callerid || roaming || insurance || web || textmessaging || "
                 "roadsideassist || callrestrictions FROM Feature"),
        (QList<QStringList>{{"00000000"}}));

    // "Finish!" brings the closing step; "Start Directing" creates and shows the main window.
    QPointer<Aliases> phoneStep(step);
    // Command4 closes the phone step and opens Congrats. The main window is only created when
    // Command1 is clicked there.
    click(step, "Command4");
    QTRY_VERIFY(!phoneStep);
    Congrats *done = ui::findWindow<Congrats>();
    QVERIFY(done && done->isVisible());
    QCOMPARE(done->windowTitle(), QString("Congratulations"));
    QVERIFY(!ui::findWindow<frmMain>());
    click(done, "Command1");
    frmMain *main = ui::findWindow<frmMain>();
    QVERIFY(main && main->isVisible());
    // The main window loads the three phones once it has filled, and selects the new company.
    QTRY_COMPARE(items(control<QListWidget>(main, "List1")).size(), 3);
    QCOMPARE(comboText(main, "Combo1"), QString("Acme Wireless"));
    QTRY_VERIFY(!ui::findWindow<Congrats>());
}

void tst_setup_wizard::assignRefusalsInOrder_data()
{
    QTest::addColumn<User>("user");
    QTest::addColumn<QString>("refusal");
    // Each row breaks the check it should fail, while later fields may also be empty. The single
    // expected message therefore shows the order: alias, then the parts of the phone number, then
    // peak minutes.
    QTest::newRow("alias and line empty")
        << User{"", "312", "555", "", "", "", "", "", "", "450", "", ""} << "Please Assign An Alias...";
    QTest::newRow("area code empty") << User{"Boss", "", "555", "0100", "", "", "", "", "", "450", "", ""}
                                     << "Please Assign A Phone Number...";
    QTest::newRow("prefix and peak empty") << User{"Boss", "312", "", "0100", "", "", "", "", "", "", "", ""}
                                           << "Please Assign A Phone Number...";
    // Model is optional, so only the missing peak minutes is reported.
    QTest::newRow("peak empty, model empty")
        << User{"Boss", "312", "555", "0100", "", "", "", "", "", "", "", ""}
        << "Please Enter Peak Minutes...";
}

void tst_setup_wizard::assignRefusalsInOrder()
{
    QFETCH(User, user);
    QFETCH(QString, refusal);
    const QString co = fx->addCompany("Acme");
    Aliases *step = Aliases::open(co, fx->addAccount(co, "A"), "2", "Acme");
    QVERIFY(waitForPhoneStep("2"));
    enter(step, user);
    const QStringList before = entryBoxes(step);
    click(step, "Command1");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{refusal});
    QCOMPARE(entryBoxes(step), before); // the defaults come after the checks
    QCOMPARE(fx->count("Phone"), 0);
    // The refusal adds no grid row and does not change the assigned count.
    QCOMPARE(control<QListWidget>(step, "List2")->count(), 0);
    QCOMPARE(boxText(step, "Text3"), QString("0"));
}

void tst_setup_wizard::failedCompanyStoreKeepsTheStep()
{
    Company *w = openCompany();
    type(w, "company", "Acme");
    choose(w, "Combo2", 0);
    fx->rows("DROP TABLE Accessory"); // the step's last insert fails
    click(w, "Command1");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"The Company Could Not Be Stored, Please Try Again..."});
    // Nothing from the failed attempt remains, and the step stays open for another try.
    QCOMPARE(fx->count("Dealer") + fx->count("Company") + fx->count("Account"), 0);
    QVERIFY(w->isVisible());
    QVERIFY(!ui::findWindow<Aliases>());
}

void tst_setup_wizard::failedPhoneStoreAddsNoGridRow()
{
    const QString co = fx->addCompany("Acme");
    const QString acc = fx->addAccount(co, "A");
    Aliases *step = Aliases::open(co, acc, "2", "Acme");
    QVERIFY(waitForPhoneStep("2"));
    fx->rows("DROP TABLE Feature"); // the phone's last row fails
    // Group 4 with sub 0 would open a pool, so the failure must also undo the Groups insert.
    enter(step, {"Boss", "312", "555", "0100", "", "", "", "", "", "450", "", "", "4", "0"});
    click(step, "Command1");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"The User Could Not Be Stored, Please Try Again..."});
    QCOMPARE(fx->count("Phone"), 0);
    QCOMPARE(fx->count("Groups"), 0);
    QCOMPARE(control<QListWidget>(step, "List2")->count(), 0);
    QCOMPARE(boxText(step, "Text3"), QString("0"));
    // Text2 stays at 1 and Assign stays enabled, so the same phone can be tried again.
    QCOMPARE(boxText(step, "Text2"), QString("1"));
    QCOMPARE(boxText(step, "Alias"), QString("Boss")); // kept for another try
    QCOMPARE(boxText(step, "phfour"), QString("0100"));
    QVERIFY(control<QPushButton>(step, "Command1")->isEnabled());
}

// "Assign" leaves the last number's area code and prefix and the focus in the alias: the next
// alias and number, typed whole with a Tab between them, are stored exactly as typed.
void tst_setup_wizard::retypingAWholeNumberAfterAnAssign()
{
    const QString co = fx->addCompany("Acme");
    Aliases *step = Aliases::open(co, fx->addAccount(co, "A"), "2", "Acme");
    QVERIFY(waitForPhoneStep("2"));
    // The window must be active for real key events and Tab to move the focus.
    QApplication::setActiveWindow(step);
    QVERIFY(QTest::qWaitForWindowActive(step));
    enter(step, {"Boss", "971", "555", "0100", "", "", "", "", "", "450", "", ""});
    click(step, "Command1");
    QCOMPARE(focused(), QString("Alias"));
    typeAtFocus("Ann");
    // One Tab from the alias lands in the area code box. Ten typed digits then replace the kept
    // area code and prefix, each full box passing the focus on until it reaches email.
    tabWalk(1);
    typeAtFocus("9715550204");
    QCOMPARE(focused(), QString("email"));
    QCOMPARE(entryBoxes(step).mid(0, 5), (QStringList{"Ann", "971", "555", "0204", ""}));
    click(step, "Command1");
    // Each email left empty is stored as NA.
    QCOMPARE(fx->rows("SELECT alias, phonenumber, email FROM Phone ORDER BY phoneid"),
             (QList<QStringList>{{"Boss", "971-555-0100", "NA"}, {"Ann", "971-555-0204", "NA"}}));
}

void tst_setup_wizard::finishRightAwayStoresNoPhone()
{
    const QString co = fx->addCompany("Acme");
    Aliases *step = Aliases::open(co, fx->addAccount(co, "A"), "4", "Acme");
    QVERIFY(waitForPhoneStep("4"));
    // Finishing with no phone assigned still moves on to Congrats and stores nothing.
    click(step, "Command4");
    QTRY_VERIFY(ui::findWindow<Congrats>() && ui::findWindow<Congrats>()->isVisible());
    QTRY_VERIFY(!ui::findWindow<Aliases>());
    QCOMPARE(fx->count("Phone"), 0);
}

void tst_setup_wizard::gridColumnsScrollTogether()
{
    const QString co = fx->addCompany("Acme");
    Aliases *step = Aliases::open(co, fx->addAccount(co, "A"), "30", "Acme");
    QVERIFY(waitForPhoneStep("30"));
    // Thirty phones overflow the visible grid, so the lists have to scroll.
    for (int i = 1; i <= 30; ++i) {
        enter(step, {QString("User %1").arg(i), "312", "555", QString::number(1000 + i), "", "", "", "", "",
                     "450", "", ""});
        click(step, "Command1");
    }
    // The newest row is in view, in every column at once.
    auto *key = control<QListWidget>(step, "List2");
    // After the last assign, the key column List2 is scrolled down to the newest row.
    const int top = key->verticalScrollBar()->value();
    QVERIFY(top > 0);
    for (const char *column :
         {"LstAlias", "LstPhone", "LstESN", "LstModel", "LstPk", "LstOPk", "LstM2M", "LstDC"})
        QCOMPARE(control<QListWidget>(step, column)->verticalScrollBar()->value(), top);
    // Scrolling the key column moves the other columns with it.
    key->verticalScrollBar()->setValue(0);
    QCOMPARE(control<QListWidget>(step, "LstAlias")->verticalScrollBar()->value(), 0);
    QCOMPARE(control<QListWidget>(step, "LstDC")->verticalScrollBar()->value(), 0);
}

void tst_setup_wizard::cancelAnsweredNoThenYes()
{
    Company *w = openCompany();
    type(w, "company", "Acme");
    // The next message box is answered No.
    fx->dialogs.answerNo();
    click(w, "Command2");
    QCOMPARE(fx->dialogs.take().first().title, QString("Cancel Install?"));
    // programEnded counts requests to end the program; answering No leaves it at 0 and keeps the
    // typed text.
    QCOMPARE(fx->programEnded, 0);
    QVERIFY(w->isVisible());
    QCOMPARE(boxText(w, "company"), QString("Acme"));

    QPointer<Company> step(w);
    fx->dialogs.answerYes();
    // Answered Yes, the single question ends the program once and closes the step without storing
    // a company.
    click(w, "Command2");
    const auto boxes = fx->dialogs.take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QString("This will terminate the installation, Continue?"));
    QCOMPARE(fx->programEnded, 1);
    QTRY_VERIFY(!step);
    QCOMPARE(fx->count("Company"), 0);
}

void tst_setup_wizard::phoneStepStartsOverForAnotherAccount()
{
    const QString a = fx->addCompany("Alpha");
    const QString accA = fx->addAccount(a, "A-1");
    const QString b = fx->addCompany("Beta");
    const QString accB = fx->addAccount(b, "B-1");
    Aliases *step = Aliases::open(a, accA, "5", "Alpha");
    QVERIFY(waitForPhoneStep("5"));
    for (const QString alias : {"One", "Two"}) {
        enter(step, {alias, "312", "555", "0100", "", "", "", "", "", "450", "", "", "3", "0"});
        click(step, "Command1");
    }
    type(step, "Alias", "typed for Alpha");
    choose(step, "Combo4", 0); // "U" into the off-peak box

    // Opening for another company returns the same window, reset: typed boxes, the off-peak combo,
    // the pickers and the grid are cleared.
    QCOMPARE(Aliases::open(b, accB, "3", "Beta"), step);
    QCOMPARE(boxText(step, "Alias"), QString());
    QCOMPARE(boxText(step, "PlanName"), QString());
    QCOMPARE(comboText(step, "Combo4"), QString());
    QCOMPARE(shown(step, "GroupID"), QString("----"));
    QCOMPARE(shown(step, "SubPhoneID"), QString("Ind"));
    QCOMPARE(control<QListWidget>(step, "LstAlias")->count(), 0);
    // Text1 takes the new count, which may arrive later, so the test waits for it.
    QTRY_COMPARE(boxText(step, "Text1"), QString("3"));
    QCOMPARE(boxText(step, "Text2"), QString("1"));
    QCOMPARE(labelText(step, "Label4"), QString("Assigning 'Aliases' For Beta"));
    enter(step, {"Three", "312", "555", "0100", "", "", "", "", "", "450", "", ""});
    click(step, "Command1");
    // Earlier phones keep Alpha's keys, and the phone assigned after reopening takes Beta's.
    QCOMPARE(fx->rows("SELECT alias, companyid, accountid FROM Phone ORDER BY phoneid"),
             (QList<QStringList>{{"One", a, accA}, {"Two", a, accA}, {"Three", b, accB}}));
    QCOMPARE(boxText(step, "Text2"), QString("2"));
}

void tst_setup_wizard::addAccountRefusalsInOrder()
{
    const QString beta = fx->addCompany("Beta");
    const QString alpha = fx->addCompany("Alpha");
    AddAccount *w = ui::openWindow<AddAccount>();
    // The company list in the table's order, each name at its key's position.
    QCOMPARE(items(control<QComboBox>(w, "Combo1")), (QStringList{"Beta", "Alpha"}));
    // List1 holds the company keys in the same positions as Combo1's names.
    QCOMPARE(items(control<QListWidget>(w, "List1")), (QStringList{beta, alpha}));
    // An unknown key selects no company, which the first Next click refuses.
    w->preselectCompany("999");
    ui::bringToFront(w);
    QCOMPARE(w->windowTitle(), QString("Add Additional Account"));
    QCOMPARE(comboText(w, "Combo4"), QString("Select Your Provider"));
    QCOMPARE(control<QLineEdit>(w, "Text3")->echoMode(), QLineEdit::Password);
    QCOMPARE(items(control<QComboBox>(w, "Combo2")).size(), 1001);

    // The defaults are written before the checks, so a refused "Next ->" leaves them shown.
    typeInCombo(w, "Combo4", "");
    click(w, "Command1");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"You Must Select A Company To Add Account To"});
    QCOMPARE(comboText(w, "Combo3"), QString("NA"));
    QCOMPARE(boxText(w, "Text3"), QString("NA"));
    QCOMPARE(comboText(w, "Combo4"), QString("NA"));

    w->preselectCompany(alpha);
    QCOMPARE(comboText(w, "Combo1"), QString("Alpha"));
    // With a company chosen, the next check is the account number.
    click(w, "Command1");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"Please Enter An Account Number"});

    type(w, "Text2", "NEW-1");
    // Each unusable count gives the same message, matching the cases the company step refuses.
    for (const QString count : {"", ">1000", "0", "2.5"}) {
        typeInCombo(w, "Combo2", count);
        click(w, "Command1");
        QCOMPARE(fx->dialogs.takeTexts(), QStringList{"Please Enter The Number Of Phones"});
    }
    QCOMPARE(fx->count("Account"), 0);

    // The locked selector takes no choice of the user's.
    auto *selector = control<QComboBox>(w, "Combo1");
    // Neither a key press nor a click changes the locked selector.
    QTest::keyClick(selector, Qt::Key_Up);
    QTest::mouseClick(selector, Qt::LeftButton);
    QCOMPARE(selector->currentText(), QString("Alpha"));

    QPointer<AddAccount> gone(w);
    // Command2 closes the window with nothing stored.
    click(w, "Command2");
    QTRY_VERIFY(!gone);
    QCOMPARE(fx->count("Account"), 0);
}

void tst_setup_wizard::addAccountRefusesRemovedCompany()
{
    const QString co = fx->addCompany("Acme");
    AddAccount *w = ui::openWindow<AddAccount>();
    w->preselectCompany(co);
    ui::bringToFront(w);
    type(w, "Text2", "NEW-1");
    choose(w, "Combo2", 0);
    fx->rows("DELETE FROM Company"); // removed in the main window meanwhile
    // The chosen company is checked against the table when Next is clicked, so a row deleted since
    // then is refused just like no selection.
    click(w, "Command1");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"You Must Select A Company To Add Account To"});
    QCOMPARE(fx->count("Account"), 0);
    QVERIFY(!ui::findWindow<Aliases>());
}

void tst_setup_wizard::addAccountContinuesIntoRefreshedMainWindow()
{
    const QString co = fx->addCompany("Acme");
    fx->addAccount(co, "OLD-1");
    frmMain *main = ui::openWindow<frmMain>();
    main->show();
    // The main window lists the existing account before the new one is added.
    QTRY_COMPARE(items(control<QComboBox>(main, "Combo2")), QStringList{"OLD-1"});

    AddAccount *w = ui::openWindow<AddAccount>();
    w->preselectCompany(co);
    ui::bringToFront(w);
    type(w, "Text2", "NEW-1");
    type(w, "Text3", "pw");
    choose(w, "Combo2", 1); // two phones
    click(w, "Command1");
    // No message appears: the password is given, and the provider and bill cycle take their
    // defaults.
    QCOMPARE(fx->dialogs.takeTexts(), QStringList());
    const QList<QStringList> added = fx->rows(
        "SELECT accountid, companyid, account, service, billcycle FROM Account WHERE account = 'NEW-1'");
    QCOMPARE(added.size(), 1);
    QCOMPARE(added[0].mid(1), (QStringList{co, "NEW-1", "Select Your Provider", "NA"}));
    QCOMPARE(setuptest::readAccount(added[0][0])->password, QString("pw"));
    // Adding an account writes no dealer or accessory rows, unlike the company step.
    QCOMPARE(fx->count("Dealer") + fx->count("Accessory"), 0);

    Aliases *step = waitForPhoneStep("2");
    QVERIFY(step);
    // The add-account window closes once the phone step is open.
    QTRY_VERIFY(!ui::findWindow<AddAccount>());
    QCOMPARE(labelText(step, "Label4"), QString("Assigning 'Aliases' For Acme"));
    enter(step, {"Newbie", "312", "555", "0100", "", "", "", "", "", "450", "", ""});
    click(step, "Command1");
    QCOMPARE(fx->rows("SELECT companyid, accountid FROM Phone"), (QList<QStringList>{{co, added[0][0]}}));

    click(step, "Command4");
    QTRY_VERIFY(ui::findWindow<Congrats>());
    // The spy on the main window's Timer3 is attached before Congrats' Command1 is clicked, so the
    // timeout that follows is caught within the three-second wait.
    QSignalSpy refreshed(main->findChild<QTimer *>("Timer3"), &QTimer::timeout);
    click(ui::findWindow<Congrats>(), "Command1");
    QVERIFY(refreshed.wait(3000));
    // After the refresh, the main window lists both accounts and stays visible.
    QTRY_COMPARE(items(control<QComboBox>(main, "Combo2")), (QStringList{"OLD-1", "NEW-1"}));
    QVERIFY(main->isVisible());
    QTRY_VERIFY(!ui::findWindow<Congrats>());
}

void tst_setup_wizard::typedProviderStoredAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("start of an item") << "Spr";
    QTest::newRow("an item in other letters") << "verizon";
}

// Typing in an active window, then leaving the box: neither completion nor the end of typing
// turns the text into one of the items.
void tst_setup_wizard::typedProviderStoredAsTyped()
{
    QFETCH(QString, typed);
    // Makes the window active so that typing and completion behave as they do for a user. It then
    // types into the combo and moves the focus by typing into the next box; the text must stay
    // exactly as typed both times.
    auto typeAndLeave = [](QWidget *w, const char *combo, const char *next, const QString &text) {
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        typeInCombo(w, combo, text);
        QCOMPARE(comboText(w, combo), text);
        type(w, next, "ACC-1");
        QCOMPARE(comboText(w, combo), text);
    };

    Company *w = openCompany();
    typeAndLeave(w, "Provider", "Account", typed);
    choose(w, "Combo2", 0);
    click(w, "Command1");
    QVERIFY(waitForPhoneStep("1"));
    // The provider is stored as typed, neither completed nor matched in case to an item.
    QCOMPARE(fx->rows("SELECT service FROM Account"), (QList<QStringList>{{typed}}));

    AddAccount *more = ui::openWindow<AddAccount>();
    more->preselectCompany(fx->rows("SELECT companyid FROM Company")[0][0]);
    ui::bringToFront(more);
    // The same check runs on the add-account window's provider combo.
    typeAndLeave(more, "Combo4", "Text2", typed);
    choose(more, "Combo2", 0);
    click(more, "Command1");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList());
    // Both accounts keep the typed text.
    QCOMPARE(fx->rows("SELECT service FROM Account ORDER BY accountid"),
             (QList<QStringList>{{typed}, {typed}}));
}

void tst_setup_wizard::limitedBoxesKeepCharactersWhole()
{
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    Company *w = openCompany();
    type(w, "company", "Acme");
    auto *zip = control<QLineEdit>(w, "zip");
    zip->setFocus();
    QTest::keyClicks(zip, "1234");
    // The character is sent as key events with text. The zip box's limit of 5 counts whole
    // characters, so one fits after four digits and the second is refused.
    QTest::sendKeyEvent(QTest::Click, zip, Qt::Key_unknown, smile, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Click, zip, Qt::Key_unknown, smile, Qt::NoModifier);
    QCOMPARE(zip->text(), "1234" + smile); // five characters, none cut in half
    // With nine letters plus two of these characters, the 10-character password limit keeps the
    // first whole and drops the second instead of splitting it.
    control<QLineEdit>(w, "Password")->setText(QString(9, 'p') + smile + smile);
    QCOMPARE(boxText(w, "Password"), QString(9, 'p') + smile);
    choose(w, "Combo2", 0);
    click(w, "Command1");
    // The stored zip and password keep the character intact.
    QCOMPARE(fx->rows("SELECT zip FROM Company"), (QList<QStringList>{{"1234" + smile}}));
    const QString acc = fx->rows("SELECT accountid FROM Account")[0][0];
    QCOMPARE(setuptest::readAccount(acc)->password, QString(9, 'p') + smile);
    QVERIFY(waitForPhoneStep("1"));
}

// The locked company selector takes the focus in its turn and lets it go on, both ways; it still
// takes no choice by keyboard.
void tst_setup_wizard::addAccountTabWalksPastTheLockedSelector()
{
    fx->addCompany("Beta");
    AddAccount *w = openActiveAddAccount(fx->addCompany("Alpha"));
    // The window opens with the focus in the provider combo.
    QCOMPARE(focused(), QString("Combo4"));
    // Eight Tabs make a full round back to Combo4, passing through the locked Combo1, and
    // Shift+Tab walks the same order backwards.
    QCOMPARE(tabWalk(8),
             (QStringList{"Text2", "Text3", "Combo2", "Combo3", "Command1", "Combo1", "Command2", "Combo4"}));
    QCOMPARE(tabWalk(8, true),
             (QStringList{"Command2", "Combo1", "Command1", "Combo3", "Combo2", "Text3", "Text2", "Combo4"}));

    // Two Shift+Tabs from Combo4 land on Combo1.
    tabWalk(2, true);
    QCOMPARE(focused(), QString("Combo1"));
    // None of these keys, nor Alt+Down, which opens a combo's popup in Qt, changes the choice or
    // shows the list.
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Home, Qt::Key_B, Qt::Key_Space})
        QTest::keyClick(QApplication::focusWidget(), key);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(comboText(w, "Combo1"), QString("Alpha"));
    QCOMPARE(focused(), QString("Combo1"));
    QVERIFY(!control<QComboBox>(w, "Combo1")->view()->isVisible());
}

void tst_setup_wizard::addAccountProviderTypedByKeyboard_data()
{
    QTest::addColumn<int>("tabsFirst");
    QTest::newRow("as the window opens") << 0;
    QTest::newRow("after a round of Tab") << 8;
    QTest::newRow("back by Shift+Tab") << -1;
}

// The provider box opens with the focus and its opening text selected, so typing replaces it.
void tst_setup_wizard::addAccountProviderTypedByKeyboard()
{
    QFETCH(int, tabsFirst);
    AddAccount *w = openActiveAddAccount(fx->addCompany("Acme"));
    // 0 types at once, 8 types after a full Tab round, and -1 types after one Tab and one
    // Shift+Tab; each must leave the focus back in Combo4.
    if (tabsFirst > 0) tabWalk(tabsFirst);
    if (tabsFirst < 0) {
        tabWalk(1);
        tabWalk(1, true);
    }
    QCOMPARE(focused(), QString("Combo4"));
    // Typing replaces the selected opening text instead of adding to it.
    QTest::keyClicks(QApplication::focusWidget(), "T-Mobile");
    tabWalk(1);
    QTest::keyClicks(QApplication::focusWidget(), "ACC-9");
    // Two Tabs pass the password box and reach the count combo, where 2 is typed.
    tabWalk(2);
    QTest::keyClicks(QApplication::focusWidget(), "2");
    QCOMPARE(comboText(w, "Combo4"), QString("T-Mobile"));
    click(w, "Command1");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList());
    // The count of 2 shows up later, as the phone step's Text1.
    QCOMPARE(fx->rows("SELECT account, service FROM Account"), (QList<QStringList>{{"ACC-9", "T-Mobile"}}));
    QVERIFY(waitForPhoneStep("2"));
}

// Every grid column is wide enough for what it exists to show, in the order the columns stand.
void tst_setup_wizard::phoneStepGridShowsWholeRows()
{
    const QString co = fx->addCompany("Acme");
    Aliases *step = Aliases::open(co, fx->addAccount(co, "A-1"), "4", "Acme");
    QTRY_COMPARE(boxText(step, "Text1"), QString("4"));
    // The rows carry long names, long DC ids and ESNs, large minute figures and two-digit group
    // and sub ids, to test each column's width.
    const QList<User> users = {
        {"Dana Whitfield-Moore", "503", "555", "0188", "", "152*118*44017", "K-300", "356938035643809", "",
         "10000", "50000", "20000", "100", "99"},
        {"DANA WHITFIELD-MOORE", "971", "555", "0100", "", "999*999*99999", "K-300 Flip", "A10000123456789",
         "", "U", "S", "S", "----", "Ind"},
        {"Li Wei", "503", "555", "0104", "", "", "", "", "", "450", "", "", "7", "Ind"},
    };
    for (const User &u : users) {
        enter(step, u);
        click(step, "Command1");
    }
    const char *columns[] = {"List2", "LstAlias", "LstPhone", "LstESN", "LstModel",
                             "LstPk", "LstOPk",   "LstM2M",   "LstDC"};
    int left = -1;
    for (const char *name : columns) {
        auto *column = control<QListWidget>(step, name);
        QCOMPARE(column->count(), 3);
        // rowsCut lists the rows a column shows only in part, and the failure message names the
        // column and those rows.
        QVERIFY2(rowsCut(column).isEmpty(),
                 qPrintable(QString("%1: %2").arg(name, rowsCut(column).join(", "))));
        // Each column's left edge, in window coordinates, must lie to the right of the previous
        // one, so the columns stand in the listed order.
        const int x = column->mapTo(step, QPoint(0, 0)).x();
        QVERIFY2(x > left, name);
        left = x;
    }
    // The window shows its grid whole on a screen of 1024 by 768.
    QVERIFY2(step->width() <= 1024, qPrintable(QString::number(step->width())));
}

QTEST_MAIN(tst_setup_wizard)
#include "tst_setup_wizard.moc"
