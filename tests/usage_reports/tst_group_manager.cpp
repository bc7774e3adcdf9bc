/*
 * Drives the group manager through the main window the way a user would. Each test seeds
 * companies, accounts, phones, usage rows and group pools in the fixture. It then selects a user
 * in the main window's List1, triggers "GroupManager" and reads the manager's labels and lists
 * once its Timer1 has stopped. prepare() gives every test two companies with one account each, and
 * member() adds a phone with its usage rows. open() reuses one main window within a test and
 * returns null on any failed step, so callers can QVERIFY it.
 */
#include "app/frmMain.h"
#include "support/fixture_test.h"
#include "support/gui.h"
#include "support/platform_hosts.h"
#include "usage_reports/GrpManager.h"

#include <QtTest>

using namespace testsupport;

// The group manager, opened from the main window for a grouped user.
class tst_group_manager : public testsupport::FixtureTest
{
    Q_OBJECT
private slots:
    void membersOfEveryCompanyWithTheirAverages();
    void overageAgainstThePool_data();
    void overageAgainstThePool();
    void averagesToOneDecimalAndTheirTotal();
    void groupWithoutAPoolRow();
    void ownPlanIsRefused();
    void reopenedComesToTheFrontUnchanged();
    void printsTheWindow();

private:
    void prepare() override;
    QString member(const QString &alias, const QString &group, const QStringList &peaks,
                   bool elsewhere = false);
    // Selects the user in the main window and runs Tools > "Group Manager"; the window loaded.
    GrpManager *open(const QString &alias);
    // Item texts of one of the manager's lists, in row order.
    QStringList column(const char *name) { return items(control<QListWidget>(manager, name)); }
    // Text colour of a manager label. Tests compare it with pure red for an overage and with the
    // window's ButtonText colour otherwise.
    QColor colour(const char *label)
    {
        return control<QLabel>(manager, label)->palette().color(QPalette::WindowText);
    }
    void finish() override
    {
        // open() creates a main window only when this pointer is null, so clearing it keeps a
        // later test from reusing an earlier test's window.
        manager = nullptr;
        main = nullptr;
    }

    frmMain *main = nullptr;
    GrpManager *manager = nullptr;
    QString co, acc, beta, betaAcc;
};

void tst_group_manager::prepare()
{
    co = fx->addCompany("Alpha");
    acc = fx->addAccount(co, "555-1");
    beta = fx->addCompany("Beta");
    betaAcc = fx->addAccount(beta, "777-2");
}

QString tst_group_manager::member(const QString &alias, const QString &group, const QStringList &peaks,
                                  bool elsewhere)
{
    // With elsewhere set, the phone goes to the second company, so one group id can span two
    // companies.
    Fixture::PhoneRow p{elsewhere ? beta : co, elsewhere ? betaAcc : acc, alias};
    // Group "0" is an own plan with 500 minutes; every other group gets "S" as its allotment.
    p.pkmins = group == "0" ? "500" : "S";
    p.groupid = group;
    const QString id = fx->addPhone(p);
    // Alternate years: every row counts, whatever its year.
    for (int i = 0; i < peaks.size(); ++i)
        fx->addUsage(id, p.companyId, QString::number(i + 1), i % 2 ? "2025" : "2026", peaks.at(i));
    return id;
}

GrpManager *tst_group_manager::open(const QString &alias)
{
    if (!main) {
        main = ui::openWindow<frmMain>();
        ui::bringToFront(main);
    }
    // A missing alias row ends the call with null before the command is triggered.
    if (!clickRowShowing(control<QListWidget>(main, "List1"), alias)) return nullptr;
    trigger(main, "GroupManager");
    manager = ui::findWindow<GrpManager>();
    // Waits for Timer1 to stop, which is the end of the load. A timeout (qWaitFor's default five
    // seconds) also yields null.
    if (!manager || !QTest::qWaitFor([&] { return !timer(manager, "Timer1")->isActive(); })) return nullptr;
    return manager;
}

void tst_group_manager::membersOfEveryCompanyWithTheirAverages()
{
    const QString a = member("A", "3", {"400", "500"}); // rows in two years, both counted
    member("B", "3", {});
    member("Own", "0", {"900"});
    member("C", "3", {"620"}, true);
    member("Five", "5", {"50"});
    fx->addGroup("3", co, acc, "1000");
    fx->addGroup("3", beta, betaAcc, "2000");

    main = ui::openWindow<frmMain>();
    ui::bringToFront(main);
    auto *users = control<QListWidget>(main, "List1");
    // Four of the five phones appear; only C, which is under Beta, is missing.
    QTRY_COMPARE(users->count(), 4);
    QVERIFY(clickRowShowing(users, "A"));
    trigger(main, "GroupManager");
    manager = ui::findWindow<GrpManager>();
    QVERIFY(manager && manager->isVisible());
    // Before the load: every value waits, the overage in red.
    QVERIFY(timer(manager, "Timer1")->isActive());
    // The load runs off a 5 ms timer, so every value still shows its placeholder right after the
    // window opens.
    QCOMPARE(timer(manager, "Timer1")->interval(), 5);
    for (const char *value : {"Label3", "Label6", "Label8", "Label11"})
        QCOMPARE(labelText(manager, value), QString("---------"));
    QCOMPARE(colour("Label11"), QColor(255, 0, 0));
    QTRY_VERIFY(!timer(manager, "Timer1")->isActive());

    QCOMPARE(manager->windowTitle(), QString("Group Manager"));
    QCOMPARE(labelText(manager, "Label4"), QString("Group Manager"));
    QCOMPARE(holderText(manager, "PhoneID"), a);
    QVERIFY(!control<QLabel>(manager, "PhoneID")->isVisible());
    QCOMPARE(labelText(manager, "Label3"), QString("3"));
    // The pool comes from the group row of the selected user's own company and account (1000), not
    // from Beta's 2000.
    QCOMPARE(labelText(manager, "Label6"), QString("1000"));
    // The members of group 3 from both companies; Own (group 0) and Five (group 5) are left out.
    QCOMPARE(column("List1"), (QStringList{"A", "B", "C"}));
    QCOMPARE(column("List2"), (QStringList{"450", "0", "620"}));
    // 450 + 0 + 620 = 1070, so the overage is 1070 - 1000 = 70.
    QCOMPARE(labelText(manager, "Label8"), QString("1070"));
    QCOMPARE(labelText(manager, "Label11"), QString("70"));
    QCOMPARE(colour("Label11"), QColor(255, 0, 0));
    QCOMPARE(fx->count("Phone"), 5);
}

void tst_group_manager::overageAgainstThePool_data()
{
    QTest::addColumn<QString>("pool");
    QTest::addColumn<QString>("overage");
    QTest::addColumn<bool>("red");
    // The members' total of 1070 is set against each pool: a smaller pool leaves a red remainder,
    // an equal or larger one gives "0", and an unlimited "U" pool gives "NA".
    QTest::newRow("1000") << "1000"
                          << "70" << true;
    QTest::newRow("1070") << "1070"
                          << "0" << false;
    QTest::newRow("1100") << "1100"
                          << "0" << false;
    QTest::newRow("unlimited") << "U"
                               << "NA" << false;
}

void tst_group_manager::overageAgainstThePool()
{
    QFETCH(QString, pool);
    member("A", "3", {"400", "500"});
    member("B", "3", {});
    member("C", "3", {"620"});
    fx->addGroup("3", co, acc, pool);
    QVERIFY(open("A"));
    QCOMPARE(labelText(manager, "Label6"), pool);
    QCOMPARE(labelText(manager, "Label8"), QString("1070"));
    QTEST(labelText(manager, "Label11"), "overage");
    QFETCH(bool, red);
    // Not red means the window's own ButtonText colour.
    QCOMPARE(colour("Label11"), red ? QColor(255, 0, 0) : manager->palette().color(QPalette::ButtonText));
}

void tst_group_manager::averagesToOneDecimalAndTheirTotal()
{
    member("Half", "4", {"100", "100.5"});       // 100.25: the tie goes to 100.2
    member("Third", "4", {"100", "100", "101"}); // 100.333...
    fx->addGroup("4", co, acc, "200");
    QVERIFY(open("Half"));
    QCOMPARE(column("List2"), (QStringList{"100.2", "100.3"}));
    QCOMPARE(labelText(manager, "Label8"), QString("200.5")); // the shown values, not 200.583...
    // The shown total of 200.5 minus the pool of 200.
    QCOMPARE(labelText(manager, "Label11"), QString("0.5"));
}

void tst_group_manager::groupWithoutAPoolRow()
{
    member("Lone", "8", {"30"});
    QVERIFY(open("Lone"));
    QCOMPARE(labelText(manager, "Label3"), QString("8"));
    // Group 8 has no pool row, so the pool keeps its placeholder and the whole 30 counts as
    // overage, in red.
    QCOMPARE(labelText(manager, "Label6"), QString("---------"));
    QCOMPARE(labelText(manager, "Label8"), QString("30"));
    QCOMPARE(labelText(manager, "Label11"), QString("30"));
    QCOMPARE(colour("Label11"), QColor(255, 0, 0));
}

void tst_group_manager::ownPlanIsRefused()
{
    member("Own", "0", {});
    main = ui::openWindow<frmMain>();
    ui::bringToFront(main);
    auto *users = control<QListWidget>(main, "List1");
    QTRY_COMPARE(users->count(), 1);
    // Triggered with nothing selected, the command only shows a message.
    trigger(main, "GroupManager");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"Please Select A User..."});
    QVERIFY(clickRowShowing(users, "Own"));
    click(main, "Image8");
    // A user of group "0" is refused through Image8 as well, and no manager window is made.
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"Please Select A Grouped User..."});
    QVERIFY(!ui::findWindow<GrpManager>());
}

void tst_group_manager::reopenedComesToTheFrontUnchanged()
{
    member("Three", "3", {"10"});
    const QString five = member("Five", "5", {"20"});
    fx->addGroup("3", co, acc, "100");
    fx->addGroup("5", co, acc, "100");
    QVERIFY(open("Three"));
    GrpManager *first = manager;
    QVERIFY(open("Five"));
    // The second open brings the same window back instead of making another.
    QCOMPARE(manager, first);
    // Only the hidden PhoneID follows the new user. Timer1 is not restarted, so group 3's members
    // and figures stay.
    QCOMPARE(holderText(manager, "PhoneID"), five);
    QVERIFY(!timer(manager, "Timer1")->isActive());
    QCOMPARE(labelText(manager, "Label3"), QString("3"));
    QCOMPARE(column("List1"), QStringList{"Three"});
    QCOMPARE(column("List2"), QStringList{"10"});
}

void tst_group_manager::printsTheWindow()
{
    member("Printed", "3", {"10"});
    fx->addGroup("3", co, acc, "100");
    QVERIFY(open("Printed"));
    trigger(manager, "Print");
    const QList<ui::PrintDocument> docs = fx->printer.take();
    QCOMPARE(docs.size(), 1);
    QCOMPARE(docs[0].name, QString("Group Manager"));
    const QSize size = belowMenuBar(manager).size();
    // One document: an empty text line, then a picture the size of the window below its menu bar.
    QCOMPARE(outline(docs[0]),
             (QStringList{"line \"\"", QString("picture %1x%2 below").arg(size.width()).arg(size.height())}));
    trigger(manager, "Close");
    QTRY_VERIFY(!ui::findWindow<GrpManager>());
}

QTEST_MAIN(tst_group_manager)
#include "tst_group_manager.moc"
