/*
 * Tests the user window in both of its modes. Each test opens it with the static openForAdd or
 * openForEdit and fills it through the shared set-up helpers, then presses Command1. It then reads
 * back the Phone, Feature and Groups tables and the dialog texts the fixture recorded. prepare
 * makes a company and an account and opens the main window, and a spy on that window's refresh
 * timer shows whether the user window asked for a refresh. finish drops the spy so the next
 * prepare starts its count at zero.
 */
#include "app/frmMain.h"
#include "data/database.h"
#include "setup/AddNewUser.h"
#include "setup_gui.h"
#include "support/fixture_test.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace testsupport;
using namespace setuptest;

namespace {
// The stored phone columns in one fixed order, so add and edit checks compare a whole row as one
// list; phoneid is left out so the generated id never has to be known in advance.
const char *kPhoneColumns =
    "companyid, accountid, alias, phonenumber, email, dcid, model, esn, planname, pkmins, "
    "opkmins, m2mins, groupid, subphoneid";
}

// prepare and finish override the fixture base's hooks; every slot relies on co, acc and the
// refresh spy that prepare sets up.
class tst_add_new_user : public testsupport::FixtureTest
{
    Q_OBJECT
private slots:
    void addModeStoresAndReadiesNextPhone();
    void addPoolRowOnlyForANewGroupNumber();
    void refusalsInOrder_data();
    void refusalsInOrder();
    void lettersReplaceTheMinutes();
    void addWithoutAccountRefused();
    void failedAddStoresNothing();
    void editFillsAndUpdates_data();
    void editFillsAndUpdates();
    void editNumberWithMoreParts();
    void editPhoneWithoutNumber();
    void reopeningRules();
    void editOfRemovedPhone();
    void updateOfPhoneRemovedMeanwhile();
    void numberBoxesKeepCharactersWhole();
    void opensWithTheFocusInTheAlias();
    void retypingAWholeNumberStoresIt();

private:
    void prepare() override;
    void finish() override { refreshes.reset(); }
    AddNewUser *window() { return ui::findWindow<AddNewUser>(); }
    QTimer *mainRefresh = nullptr;         // the main window's refresh
    std::unique_ptr<QSignalSpy> refreshes; // and its ticks
    // Ids of the company and account that prepare creates; they go into the open calls and are
    // expected back in the stored rows and the AccID/CoID labels.
    QString co, acc;
};

void tst_add_new_user::prepare()
{
    co = fx->addCompany("Acme");
    acc = fx->addAccount(co, "A-1");
    frmMain *main = ui::openWindow<frmMain>();
    main->show();
    mainRefresh = main->findChild<QTimer *>("Timer1");
    // The spy is built only after the main window exists, because the timer is found as that
    // window's child by the name "Timer1".
    refreshes = std::make_unique<QSignalSpy>(mainRefresh, &QTimer::timeout);
}

void tst_add_new_user::addModeStoresAndReadiesNextPhone()
{
    AddNewUser::openForAdd(acc, co);
    AddNewUser *w = window();
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->windowTitle(), QString("Add New User"));
    QCOMPARE(labelText(w, "Label1"), QString("Add New User"));
    QCOMPARE(control<QPushButton>(w, "Command1")->text(), QString("Add"));
    QCOMPARE(labelText(w, "AccID"), acc);
    QCOMPARE(labelText(w, "CoID"), co);
    QCOMPARE(control<OneRowSpinner>(w, "GroupID")->items(), store::GroupSlot::groupItems());
    QCOMPARE(control<OneRowSpinner>(w, "SubPhoneID")->items(), store::GroupSlot::subPhoneItems());

    // Positional fields: alias, area, prefix, line, email, ptt, model, esn, plan, pk, opk, m2m,
    // group, sub. Worked: the parts 312, 555 and 0100 are stored as "312-555-0100". Empty email,
    // ptt, model, esn and plan are stored as "NA", empty opk and m2m as "0", and the sub item
    // "Ind" as "-1".
    enter(w, {"Boss", "312", "555", "0100", "", "", "", "", "", "450", "", "", "5", "Ind"});
    click(w, "Command1");
    // takeTexts also empties the record, so later checks see only new messages.
    QCOMPARE(fx->dialogs.takeTexts(), QStringList()); // no message confirms it
    const QList<QStringList> phones = fx->rows(QString("SELECT phoneid, %1 FROM Phone").arg(kPhoneColumns));
    QCOMPARE(phones.size(), 1);
    QCOMPARE(phones[0].mid(1), (QStringList{co, acc, "Boss", "312-555-0100", "NA", "NA", "NA", "NA", "NA",
                                            "450", "0", "0", "5", "-1"}));
    // The add writes one Feature row for the new phone, with all eight flags off.
    QCOMPARE(
        fx->rows(
            "SELECT phoneid, voicemail, callerid, roaming, insurance, web, textmessaging, roadsideassist, "
            "callrestrictions FROM Feature"),
        (QList<QStringList>{{phones[0][0], "0", "0", "0", "0", "0", "0", "0", "0"}}));
    // Group 5 had no row yet, so the add opens one that carries this phone's plan and minutes.
    QCOMPARE(fx->rows("SELECT groupid, companyid, accountid, planname, pkmins, opkmins, m2mins FROM Groups"),
             (QList<QStringList>{{"5", co, acc, "NA", "450", "0", "0"}}));

    // Ready for the next phone of the same account: the window stays in add mode.
    QVERIFY(w->isVisible());
    // After an add, the pickers go back to their first items, and alias and line are cleared. Area
    // and prefix stay for the next phone of the same number range, and plan and minutes show the
    // values that were stored for them.
    QCOMPARE(shown(w, "GroupID"), QString("----"));
    QCOMPARE(shown(w, "SubPhoneID"), QString("Ind"));
    QCOMPARE(entryBoxes(w), (QStringList{"", "312", "555", "", "", "", "", "", "NA", "450", "0", "0"}));
    QCOMPARE(labelText(w, "AccID"), acc);
    // The refresh tick arrives through the event loop, so the count is polled rather than read at
    // once.
    QTRY_COMPARE(refreshes->count(), 1);
    // The line box holds four characters: three keys keep the focus there, and the fourth fills it
    // and moves the focus to the e-mail box.
    control<QLineEdit>(w, "phfour")->setFocus();
    QTest::keyClicks(control<QLineEdit>(w, "phfour"), "010");
    QCOMPARE(w->focusWidget(), control<QLineEdit>(w, "phfour"));
    QTest::keyClicks(control<QLineEdit>(w, "phfour"), "1");
    QCOMPARE(w->focusWidget(), control<QLineEdit>(w, "email"));

    // No group, sub-phone picker moved: the pickers' values as they are.
    type(w, "Alias", "Temp");
    // With the group left at "----", the group is stored as "0", but the moved sub picker's "7" is
    // stored as is, and no Groups row is added.
    pick(w, "SubPhoneID", "7");
    click(w, "Command1");
    QCOMPARE(fx->rows("SELECT alias, phonenumber, groupid, subphoneid FROM Phone ORDER BY phoneid DESC")[0],
             (QStringList{"Temp", "312-555-0101", "0", "7"}));
    QCOMPARE(fx->count("Groups"), 1);
    QCOMPARE(fx->count("Feature"), 2);
    QTRY_COMPARE(refreshes->count(), 2);
}

// Group numbers are shared across companies. Phone A opens the row for 5 with "Plan A", phone B
// joins 5 without touching that row, and phone C joins 3, whose row stays as the other company
// wrote it. Each phone still stores its own group and sub values.
void tst_add_new_user::addPoolRowOnlyForANewGroupNumber()
{
    const QString other = fx->addCompany("Other");
    fx->addGroup("3", other, "", "900"); // group numbers are not the company's own
    AddNewUser::openForAdd(acc, co);
    AddNewUser *w = window();
    for (const auto &[alias, group, sub] :
         QList<std::tuple<QString, QString, QString>>{{"A", "5", "0"}, {"B", "5", "1"}, {"C", "3", "0"}}) {
        enter(w, {alias, "312", "555", "0100", "", "", "", "", "Plan " + alias, "100", "", "", group, sub});
        click(w, "Command1");
    }
    QCOMPARE(fx->rows("SELECT groupid, companyid, accountid, planname FROM Groups ORDER BY groupseq"),
             (QList<QStringList>{{"3", other, "", "Pool"}, {"5", co, acc, "Plan A"}}));
    QCOMPARE(fx->rows("SELECT alias, groupid, subphoneid FROM Phone ORDER BY phoneid"),
             (QList<QStringList>{{"A", "5", "0"}, {"B", "5", "1"}, {"C", "3", "0"}}));
}

// Only the first failing check is reported, in the order alias, phone number, peak minutes. The
// first row lacks both alias and line, yet gets only the alias refusal.
void tst_add_new_user::refusalsInOrder_data()
{
    QTest::addColumn<User>("user");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("alias and line empty")
        << User{"", "312", "555", "", "", "", "", "", "", "450", "", "", "5", "0"}
        << "Please Assign An Alias...";
    QTest::newRow("line empty") << User{"Boss", "312", "555", "", "", "", "", "", "", "450", "", "", "5", "0"}
                                << "Please Assign A Phone Number...";
    QTest::newRow("peak empty") << User{"Boss", "312", "555", "0100", "", "",  "",
                                        "",     "",    "",    "",     "", "5", "0"}
                                << "Please Enter Peak Minutes...";
}

// A refusal keeps every entry and the picker, writes no row in any of the three tables, and
// neither starts the main window's timer nor ticks it.
void tst_add_new_user::refusalsInOrder()
{
    QFETCH(User, user);
    QFETCH(QString, refusal);
    AddNewUser::openForAdd(acc, co);
    AddNewUser *w = window();
    enter(w, user);
    const QStringList before = entryBoxes(w);
    click(w, "Command1");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{refusal});
    QCOMPARE(entryBoxes(w), before);
    QCOMPARE(shown(w, "GroupID"), QString("5"));
    QCOMPARE(fx->count("Phone") + fx->count("Groups") + fx->count("Feature"), 0);
    QVERIFY(!mainRefresh->isActive());
    QCOMPARE(refreshes->count(), 0);
}

// The minute combos overwrite their box. Here index 1 of Combo3 and Combo5 gives "S", and index 0
// of Combo4 gives "U", replacing the typed 450. A box edited by hand afterwards is stored exactly
// as typed, case included.
void tst_add_new_user::lettersReplaceTheMinutes()
{
    AddNewUser::openForAdd(acc, co);
    AddNewUser *w = window();
    type(w, "Pk", "450");
    choose(w, "Combo3", 1);
    QCOMPARE(boxText(w, "Pk"), QString("S"));
    choose(w, "Combo4", 0);
    choose(w, "Combo5", 1);
    QCOMPARE((QStringList{boxText(w, "OPk"), boxText(w, "M2M")}), (QStringList{"U", "S"}));
    type(w, "Pk", "u"); // typed by hand, stored as typed
    type(w, "Alias", "Boss");
    // One-character number parts are accepted; only empty ones are refused.
    type(w, "pharea", "1");
    type(w, "phpre", "2");
    type(w, "phfour", "3");
    click(w, "Command1");
    QCOMPARE(fx->rows("SELECT pkmins, opkmins, m2mins FROM Phone"), (QList<QStringList>{{"u", "U", "S"}}));
}

// An empty account id or an empty company id is each refused with the same message, and no window
// is created.
void tst_add_new_user::addWithoutAccountRefused()
{
    for (const auto &[accId, coId] : QList<QPair<QString, QString>>{{"", co}, {acc, ""}}) {
        AddNewUser::openForAdd(accId, coId);
        QCOMPARE(fx->dialogs.takeTexts(), QStringList{"Please Select An Account..."});
        QVERIFY(!window());
    }
}

// Dropping Feature makes the last insert fail. No Phone or Groups row survives either, so the
// three writes are stored together or not at all. The typed entries and picker stay for another
// try, and no refresh is asked for.
void tst_add_new_user::failedAddStoresNothing()
{
    AddNewUser::openForAdd(acc, co);
    AddNewUser *w = window();
    fx->rows("DROP TABLE Feature");
    enter(w, {"Boss", "312", "555", "0100", "", "", "", "", "", "450", "", "", "9", "0"});
    click(w, "Command1");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"The User Could Not Be Stored, Please Try Again..."});
    QCOMPARE(fx->count("Phone") + fx->count("Groups"), 0);
    QCOMPARE(boxText(w, "Alias"), QString("Boss"));
    QCOMPARE(shown(w, "GroupID"), QString("9"));
    QVERIFY(!mainRefresh->isActive());
    QCOMPARE(refreshes->count(), 0);
}

// Row one: a stored group "0" with sub "0" shows "----" and "Ind". Saving it then writes sub "-1",
// while the group stays "0". A stored "-1" shows "Ind", and any other sub shows and stores
// unchanged.
void tst_add_new_user::editFillsAndUpdates_data()
{
    QTest::addColumn<QString>("storedGroup");
    QTest::addColumn<QString>("storedSub");
    QTest::addColumn<QString>("shownGroup");
    QTest::addColumn<QString>("shownSub");
    QTest::addColumn<QString>("updatedSub");
    // A phone of the phone step without a group ("0", "0") comes back as the user window stores it.
    QTest::newRow("phone step, no group") << "0"
                                          << "0"
                                          << "----"
                                          << "Ind"
                                          << "-1";
    QTest::newRow("grouped Ind") << "4"
                                 << "-1"
                                 << "4"
                                 << "Ind"
                                 << "-1";
    QTest::newRow("grouped sub-phone") << "12"
                                       << "3"
                                       << "12"
                                       << "3"
                                       << "3";
}

void tst_add_new_user::editFillsAndUpdates()
{
    QFETCH(QString, storedGroup);
    QFETCH(QString, storedSub);
    QFETCH(QString, shownGroup);
    QFETCH(QString, shownSub);
    QFETCH(QString, updatedSub);
    Fixture::PhoneRow row{co, acc, "Boss"};
    row.phonenumber = "312-555-0100";
    row.email = "b@acme.test";
    row.dcid = "12*9";
    row.model = "i85";
    row.esn = "E1";
    row.planname = "NA";
    row.pkmins = "U";
    row.opkmins = "0";
    row.m2mins = "S";
    row.groupid = storedGroup;
    row.subphoneid = storedSub;
    const QString id = fx->addPhone(row);
    // Setting a flag first shows that an update leaves the phone's Feature row as it was.
    fx->rows("UPDATE Feature SET web = '1'");
    // A Groups row exists only for a real group number, so the later count shows that the update
    // adds none for an existing group.
    if (storedGroup != "0") fx->addGroup(storedGroup, co, acc, "900");

    // openForEdit returns true only when the phone row is found and the window is filled.
    QVERIFY(AddNewUser::openForEdit(acc, co, id));
    AddNewUser *w = window();
    QCOMPARE(w->windowTitle(), QString("Edit User"));
    QCOMPARE(labelText(w, "Label1"), QString("Edit User"));
    QCOMPARE(control<QPushButton>(w, "Command1")->text(), QString("Update"));
    QCOMPARE(labelText(w, "PhoneID"), id);
    QCOMPARE((QStringList{shown(w, "GroupID"), shown(w, "SubPhoneID")}), (QStringList{shownGroup, shownSub}));
    QCOMPARE(entryBoxes(w), (QStringList{"Boss", "312", "555", "0100", "b@acme.test", "12*9", "i85", "E1",
                                         "NA", "U", "0", "S"}));

    type(w, "Alias", "Boss Two");
    // Unlike an add, a successful update closes and deletes the window; the guarded pointer turns
    // null once that happens.
    QPointer<AddNewUser> open(w);
    click(w, "Command1");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList());
    QTRY_VERIFY(!open);
    QCOMPARE(fx->rows(QString("SELECT %1 FROM Phone WHERE phoneid = ?").arg(kPhoneColumns), {data::key(id)}),
             (QList<QStringList>{{co, acc, "Boss Two", "312-555-0100", "b@acme.test", "12*9", "i85", "E1",
                                  "NA", "U", "0", "S", storedGroup, updatedSub}}));
    QCOMPARE(fx->count("Phone"), 1);
    QCOMPARE(fx->rows("SELECT phoneid, web FROM Feature"), (QList<QStringList>{{id, "1"}})); // left alone
    // Group "0" never gets a Groups row, even after an update.
    QCOMPARE(fx->count("Groups"), storedGroup == "0" ? 0 : 1);
    QTRY_COMPARE(refreshes->count(), 1);
}

// Only the first three dash-separated parts fill the number boxes. Worked: "123-4-5-6789" shows
// 123, 4 and 5, drops 6789, and is written back as "123-4-5".
void tst_add_new_user::editNumberWithMoreParts()
{
    Fixture::PhoneRow row{co, acc, "Dash"};
    row.phonenumber = "123-4-5-6789";
    const QString id = fx->addPhone(row);
    QVERIFY(AddNewUser::openForEdit(acc, co, id));
    AddNewUser *w = window();
    QCOMPARE(entryBoxes(w).mid(1, 3), (QStringList{"123", "4", "5"}));
    // Group 8 has no row yet, so the update opens one for this company and account; the untouched
    // sub picker stores "-1".
    pick(w, "GroupID", "8"); // moving the phone into a number without a row opens one
    click(w, "Command1");
    QTRY_VERIFY(!window());
    QCOMPARE(fx->rows("SELECT phonenumber, groupid, subphoneid FROM Phone"),
             (QList<QStringList>{{"123-4-5", "8", "-1"}}));
    QCOMPARE(fx->rows("SELECT groupid, companyid, accountid FROM Groups"),
             (QList<QStringList>{{"8", co, acc}}));
}

// A stored number of "NA" leaves all three boxes empty. The update is then refused like an add,
// the window stays open and the row keeps "NA".
void tst_add_new_user::editPhoneWithoutNumber()
{
    const QString id = fx->addPhone({co, acc, "NoNumber"}); // phonenumber "NA"
    QVERIFY(AddNewUser::openForEdit(acc, co, id));
    AddNewUser *w = window();
    QCOMPARE(entryBoxes(w).mid(1, 3), (QStringList{"", "", ""}));
    click(w, "Command1");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"Please Assign A Phone Number..."});
    QVERIFY(w->isVisible());
    QCOMPARE(fx->rows("SELECT phonenumber FROM Phone"), (QList<QStringList>{{"NA"}}));
}

void tst_add_new_user::reopeningRules()
{
    Fixture::PhoneRow first{co, acc, "First"};
    first.phonenumber = "111-222-3333";
    first.groupid = "6";
    first.subphoneid = "2";
    const QString one = fx->addPhone(first);
    const QString two = fx->addPhone({co, acc, "Second"}); // no group, no number
    const QString acc2 = fx->addAccount(co, "A-2");

    // Add, then add again: the typing and the pickers stay, the holders are new.
    AddNewUser::openForAdd(acc, co);
    AddNewUser *w = window();
    type(w, "Alias", "Half typed");
    pick(w, "GroupID", "9");
    // A second add reuses the same open window and changes only the account and company labels.
    AddNewUser::openForAdd(acc2, co);
    QCOMPARE(window(), w);
    QCOMPARE(boxText(w, "Alias"), QString("Half typed"));
    QCOMPARE(shown(w, "GroupID"), QString("9"));
    QCOMPARE(labelText(w, "AccID"), acc2);

    // Edit resets, then fills; editing another user shows only that user's values.
    QVERIFY(AddNewUser::openForEdit(acc, co, one));
    QCOMPARE(window(), w);
    QCOMPARE((QStringList{shown(w, "GroupID"), shown(w, "SubPhoneID"), boxText(w, "Alias")}),
             (QStringList{"6", "2", "First"}));
    // Editing the second phone after the first must not leave the first one's group, sub or area
    // code behind.
    QVERIFY(AddNewUser::openForEdit(acc, co, two));
    QCOMPARE(
        (QStringList{shown(w, "GroupID"), shown(w, "SubPhoneID"), boxText(w, "Alias"), boxText(w, "pharea")}),
        (QStringList{"----", "Ind", "Second", ""}));

    // Add while in edit mode: the opening state, in add mode, for the new account.
    AddNewUser::openForAdd(acc2, co);
    QCOMPARE(w->windowTitle(), QString("Add New User"));
    QCOMPARE(labelText(w, "Label1"), QString("Add New User"));
    QCOMPARE(control<QPushButton>(w, "Command1")->text(), QString("Add"));
    QCOMPARE(entryBoxes(w), QStringList(12, QString()));
    QCOMPARE(labelText(w, "PhoneID"), QString());
    // Only twelve fields are given, so group and sub keep the defaults "----" and "Ind".
    enter(w, {"Third", "312", "555", "0100", "", "", "", "", "", "450", "", ""});
    click(w, "Command1");
    QCOMPARE(fx->rows("SELECT accountid FROM Phone WHERE alias = 'Third'"), (QList<QStringList>{{acc2}}));
    QCOMPARE(fx->count("Phone"), 3);

    // The close box stores nothing; the next opening starts afresh.
    type(w, "Alias", "Dropped");
    // Closing the window discards the typed alias; the count stays at the three phones stored so
    // far.
    w->close();
    QTRY_VERIFY(!window());
    AddNewUser::openForAdd(acc, co);
    QCOMPARE(boxText(window(), "Alias"), QString());
    QCOMPARE(fx->count("Phone"), 3);
}

void tst_add_new_user::editOfRemovedPhone()
{
    AddNewUser::openForAdd(acc, co);
    type(window(), "Alias", "typed");
    // For an id with no row, openForEdit returns false, shows the message, closes the window that
    // was open with its typing and still asks the main window to refresh.
    QVERIFY(!AddNewUser::openForEdit(acc, co, "999"));
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"This User No Longer Exists..."});
    QTRY_VERIFY(!window());
    QTRY_COMPARE(refreshes->count(), 1);
    QCOMPARE(fx->count("Phone") + fx->count("Groups"), 0);
}

void tst_add_new_user::updateOfPhoneRemovedMeanwhile()
{
    const QString id = fx->addPhone({co, acc, "Going", "312-555-0100"});
    QVERIFY(AddNewUser::openForEdit(acc, co, id));
    AddNewUser *w = window();
    pick(w, "GroupID", "40");
    // The rows vanish between opening and pressing Update. The update then reports the phone gone,
    // closes the window and opens no Groups row for the picked 40.
    fx->rows("DELETE FROM Phone"); // removed in the main window while this window was open
    fx->rows("DELETE FROM Feature");
    click(w, "Command1");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"This User No Longer Exists..."});
    QTRY_VERIFY(!window());
    QCOMPARE(fx->count("Phone") + fx->count("Groups") + fx->count("Feature"), 0);
    QTRY_COMPARE(refreshes->count(), 1);
}

void tst_add_new_user::numberBoxesKeepCharactersWhole()
{
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80"); // outside the basic plane
    AddNewUser::openForAdd(acc, co);
    AddNewUser *w = window();
    enter(w, {"Boss", "", "555", "0100", "", "", "", "", "", "450", "", ""});
    // The area code takes three characters: the third one here is two UTF-16 units.
    auto *area = control<QLineEdit>(w, "pharea");
    area->setFocus();
    QTest::keyClicks(area, "12");
    QTest::sendKeyEvent(QTest::Click, area, Qt::Key_unknown, smile, Qt::NoModifier);
    QCOMPARE(area->text(), "12" + smile);
    QCOMPARE(w->focusWidget(), control<QLineEdit>(w, "phpre")); // full, so the focus moved on
    // Even sent straight to the full box, a further character is refused.
    QTest::sendKeyEvent(QTest::Click, area, Qt::Key_unknown, smile, Qt::NoModifier);
    QCOMPARE(area->text(), "12" + smile); // no room for another
    click(w, "Command1");
    QCOMPARE(fx->rows("SELECT phonenumber FROM Phone"), (QList<QStringList>{{"12" + smile + "-555-0100"}}));
}

// Both modes open with the focus where the tab order starts, and Tab walks that order round. The
// stored number the edit mode fills in is whole, and filling it in passes the focus on nowhere.
void tst_add_new_user::opensWithTheFocusInTheAlias()
{
    const QString phone = fx->addPhone({co, acc, "Ann", "971-555-0100"});
    // The window is made active and awaited because the focus widget is only reported for the
    // active window.
    auto activate = [] {
        QApplication::setActiveWindow(ui::findWindow<AddNewUser>());
        QVERIFY(QTest::qWaitForWindowActive(ui::findWindow<AddNewUser>()));
    };
    AddNewUser::openForAdd(acc, co);
    activate();
    QCOMPARE(focused(), QString("Alias"));
    // Eighteen Tab presses pass the seventeen other controls and come back to the alias box.
    QCOMPARE(tabWalk(18), (QStringList{"pharea", "phpre", "phfour", "email", "Text4", "Model", "ESN",
                                       "PlanName", "Pk", "OPk", "M2M", "Command1", "Combo3", "Combo4",
                                       "Combo5", "GroupID", "SubPhoneID", "Alias"}));
    QTest::keyClicks(QApplication::focusWidget(), "Boss");
    QCOMPARE(boxText(window(), "Alias"), QString("Boss"));
    window()->close();
    QTRY_VERIFY(!window());

    QVERIFY(AddNewUser::openForEdit(acc, co, phone));
    activate();
    QCOMPARE(focused(), QString("Alias"));
    QCOMPARE(entryBoxes(window()).mid(0, 4), (QStringList{"Ann", "971", "555", "0100"}));
    // Sixteen presses from the alias box land on the group picker, the sixteenth control in the
    // order.
    tabWalk(16); // on to the group picker, then "Edit User" again sets the window back
    QCOMPARE(focused(), QString("GroupID"));
    QVERIFY(AddNewUser::openForEdit(acc, co, phone));
    QCOMPARE(focused(), QString("Alias"));
}

// After "Add" the area code and prefix of the last number stay; the next number typed whole, from
// the alias on by Tab, replaces them box by box and spills nothing into the e-mail box.
void tst_add_new_user::retypingAWholeNumberStoresIt()
{
    AddNewUser::openForAdd(acc, co);
    AddNewUser *w = window();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    enter(w, {"Boss", "971", "555", "0100", "", "", "", "", "", "450", "", ""});
    click(w, "Command1");
    QCOMPARE(entryBoxes(w).mid(1, 3), (QStringList{"971", "555", ""}));

    // A key the full prefix box refuses changes nothing, so the focus stays.
    auto *prefix = control<QLineEdit>(w, "phpre");
    prefix->setFocus();
    // The cursor goes to the end with no selection, so the key is an insertion that the full box
    // must refuse, not a replacement of selected text.
    prefix->end(false);
    typeAtFocus("5");
    QCOMPARE(focused(), QString("phpre"));
    QCOMPARE(prefix->text(), QString("555"));

    type(w, "Alias", "Temp");
    tabWalk(1);
    QCOMPARE(focused(), QString("pharea"));
    // Ten digits typed from the area box split 3, 3 and 4 across the boxes and replace what was
    // there. The focus ends in the e-mail box, which stays empty and is stored as "NA".
    typeAtFocus("9715550204");
    QCOMPARE(focused(), QString("email"));
    QCOMPARE(entryBoxes(w).mid(1, 4), (QStringList{"971", "555", "0204", ""}));
    click(w, "Command1");
    QCOMPARE(fx->rows("SELECT alias, phonenumber, email FROM Phone ORDER BY phoneid"),
             (QList<QStringList>{{"Boss", "971-555-0100", "NA"}, {"Temp", "971-555-0204", "NA"}}));
}

// QTEST_MAIN builds the application object and runs the slots; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_add_new_user)
#include "tst_add_new_user.moc"
