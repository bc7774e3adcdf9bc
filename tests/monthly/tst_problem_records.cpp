/*
 * Checks the issue functions (AddProblem, FixProblem, RemoveProblem), the detail and list text,
 * and SendProblemReport by calling them directly and reading back the Problem, Cost and DLRMessage
 * rows. Most tests build one company, account and phone through world() and seed issues or costs
 * beside them. Slots with _data rows from backends() run once per database backend and skip one
 * that is unavailable. Dealer tests first try to reach a dealer server and skip with its reason
 * when it cannot be reached. One test uses a server that fails, to see how a failed send is
 * reported.
 */
#include "data/database.h"
#include "data/secret_box.h"
#include "monthly/problem_records.h"
#include "monthly/problem_report_records.h"
#include "store/costs.h"
#include "store/problems.h"
#include "support/fixture.h"

#include <QSqlRecord>
#include <QtTest>

using testsupport::Fixture;
using namespace monthly;

// The issue records and the report to the dealer, without windows. The records run on the
// embedded database and behind the ODBC driver alike.
class tst_problem_records : public QObject
{
    Q_OBJECT
private slots:
    void phoneIssuesComeNewestFirstAsText_data() { backends(); }
    void phoneIssuesComeNewestFirstAsText();
    void detailsText_data();
    void detailsText();
    void addStoresACurrentIssue_data() { backends(); }
    void addStoresACurrentIssue();
    void fixStoresTheRepairRowAndLinksIt_data() { backends(); }
    void fixStoresTheRepairRowAndLinksIt();
    void fixOrAddForAGonePhoneStoresNothing();
    void failedFixLeavesNoRowBehind();
    void removeDeletesOnlyThatIssue();

    void reportText_data();
    void reportText();
    void reportReachesTheDealerColumnByColumn();
    void reportMissingARowSendsNothing_data();
    void reportMissingARowSendsNothing();
    void reportToADeadDealer();

private:
    void backends();
    struct World
    {
        QString co, acc, phone;
    };
    World world(Fixture &fx, const QString &alias = "Dave");
};

// Adds one data row per backend. Each test reads it with QFETCH(int, backend) and skips that
// backend with SKIP_UNLESS_AVAILABLE.
void tst_problem_records::backends()
{
    testsupport::addBackendRows();
}

// Builds the company Acme, one account whose secret is wrapped by secret_box::protect, and one
// phone with the given alias, and returns their keys.
tst_problem_records::World tst_problem_records::world(Fixture &fx, const QString &alias)
{
    World w;
    w.co = fx.addCompany("Acme");
    w.acc = fx.addAccount(w.co, "555-1", "Verizon", "15", data::secret_box::protect("hunter2"));
    w.phone = fx.addPhone({w.co, w.acc, alias});
    return w;
}

void tst_problem_records::phoneIssuesComeNewestFirstAsText()
{
    QFETCH(int, backend);
    SKIP_UNLESS_AVAILABLE(Fixture::Backend(backend));
    Fixture fx{Fixture::Backend(backend)};
    const World w = world(fx);
    // Phone keys that differ as text only by a digit must not mix.
    QString other;
    for (int i = 0; i < 10; ++i)
        other = fx.addPhone({w.co, w.acc, "Other"});
    fx.addProblem(other, w.co, "6", "2005", "not mine");
    // The dates are seeded out of order, so the result below shows the sort, not the insert order.
    for (const auto &[m, y] : QList<QPair<QString, QString>>{
             {"1", "2004"}, {"12", "2004"}, {"9", "2004"}, {"3", "2005"}, {"10", "2004"}, {"2", "2004"}})
        fx.addProblem(w.phone, w.co, m, y, m + "/" + y);
    QStringList order;
    data::Connection c = data::Connection::local();
    for (const store::problems::Row &r : store::problems::forPhone(c, w.phone))
        order << ProblemListLine(r);
    // Newest year first. Within a year, months are compared as text and descending, so 9 and 2
    // come before 12, 10 and 1. The other phone's issue is absent. Each line is the date, then " -
    // ", then the description.
    QCOMPARE(order, (QStringList{"3/2005 - 3/2005", "9/2004 - 9/2004", "2/2004 - 2/2004", "12/2004 - 12/2004",
                                 "10/2004 - 10/2004", "1/2004 - 1/2004"}));
}

void tst_problem_records::detailsText_data()
{
    QTest::addColumn<int>("ending");
    QTest::addColumn<QString>("costid");
    QTest::addColumn<QString>("amount"); // "-" for a cost row that is gone
    QTest::addColumn<QStringList>("lines");
    const QStringList head{"Date: 9/2004", "", "Descr.: Screen, cracked", ""};
    // ending picks the last lines. A Fixed issue adds its fix and the cost, shown as NA when the
    // amount is missing.
    QTest::newRow("fixed") << int(store::problems::DetailsEnding::Fixed) << "7"
                           << "1250.00" << head + QStringList{"Fix: New screen", "Cost: $1250.00"};
    QTest::newRow("fixed, cost row gone") << int(store::problems::DetailsEnding::Fixed) << "7"
                                          << "-" << head + QStringList{"Fix: New screen", "Cost: NA"};
    QTest::newRow("current") << int(store::problems::DetailsEnding::Current) << "NA"
                             << "-" << head + QStringList{""};
    QTest::newRow("not yet repaired") << int(store::problems::DetailsEnding::NotYetRepaired) << "NA"
                                      << "-" << head + QStringList{"Fix: Problem Not Yet Repaired."};
}

void tst_problem_records::detailsText()
{
    QFETCH(int, ending);
    QFETCH(QString, costid);
    QFETCH(QString, amount);
    QFETCH(QStringList, lines);
    // The fields are issue key, phone, company, month, year, description, solved, fix and cost
    // key; costid is "NA" for an issue not yet repaired.
    store::problems::Row row{"1", "2", "3", "9", "2004", "Screen, cracked", "Yes", "New screen", costid};
    const QString text =
        store::problems::RepairDetailsText(row, store::problems::DetailsEnding(ending),
                                           amount == "-" ? std::nullopt : std::optional<QString>(amount));
    // Lines are separated by a bare carriage return, never a line feed.
    QVERIFY(!text.contains('\n'));
    QCOMPARE(text.split('\r'), lines);
}

void tst_problem_records::addStoresACurrentIssue()
{
    QFETCH(int, backend);
    SKIP_UNLESS_AVAILABLE(Fixture::Backend(backend));
    Fixture fx{Fixture::Backend(backend)};
    const World w = world(fx);
    // Month and year are stored as given, even "13" and "04". A new issue is unsolved, with fix
    // and costid "NA".
    QCOMPARE(AddProblem({w.phone, w.co, "13", "04", ""}), StoreOutcome::Stored);
    QCOMPARE(fx.rows("SELECT phoneid, companyid, month, year, description, solved, fix, costid FROM Problem"),
             (QList<QStringList>{{w.phone, w.co, "13", "04", "", "No", "NA", "NA"}}));
}

void tst_problem_records::fixStoresTheRepairRowAndLinksIt()
{
    QFETCH(int, backend);
    SKIP_UNLESS_AVAILABLE(Fixture::Backend(backend));
    Fixture fx{Fixture::Backend(backend)};
    const World w = world(fx);
    // An older Cost row exists, so the repair row's key cannot be the first one.
    fx.addCost(w.phone, w.co, w.acc, "5", "2026", "40.00"); // an older row: the new key is not the first
    const QString issue = fx.addProblem(w.phone, w.co, "9", "2004", "Dropped");
    // The repair row takes its month and year from this time (3/2027); the issue keeps 9/2004.
    fx.setNow(QDateTime(QDate(2027, 3, 2), QTime(9, 0)));
    // The third and fourth fields become the repair row's companyid and accountid ("77" and "88"),
    // and the fix text becomes its description.
    QCOMPARE(FixProblem({issue, w.phone, "77", "88", "Glued, it's fine", "1250.00"}), StoreOutcome::Stored);

    const auto cost =
        fx.rows("SELECT costid, phoneid, companyid, accountid, month, year, amount, type, description "
                "FROM Cost WHERE type = 'Repair'");
    QCOMPARE(cost.size(), 1);
    QCOMPARE(cost[0].mid(1),
             (QStringList{w.phone, "77", "88", "3", "2027", "1250.00", "Repair", "Glued, it's fine"}));
    QCOMPARE(fx.rows("SELECT solved, fix, costid, month, year FROM Problem"),
             (QList<QStringList>{{"Yes", "Glued, it's fine", cost[0][0], "9", "2004"}}));
    data::Connection c = data::Connection::local();
    // The amount read back through the cost lookup matches the stored repair amount.
    QCOMPARE(store::costs::amountOf(c, cost[0][0]), std::optional<QString>("1250.00"));
}

void tst_problem_records::fixOrAddForAGonePhoneStoresNothing()
{
    Fixture fx;
    const World w = world(fx);
    const QString issue = fx.addProblem(w.phone, w.co, "1", "2026", "Dropped");
    // With the phone deleted, both fixing and adding return PhoneGone and write no rows.
    fx.run("DELETE FROM Phone");
    QCOMPARE(FixProblem({issue, w.phone, w.co, w.acc, "fixed", "0.00"}), StoreOutcome::PhoneGone);
    QCOMPARE(AddProblem({w.phone, w.co, "1", "2026", "Again"}), StoreOutcome::PhoneGone);
    QCOMPARE(fx.count("Cost"), 0);
    QCOMPARE(fx.rows("SELECT solved, costid FROM Problem"), (QList<QStringList>{{"No", "NA"}}));

    // The phone stays, its issue is gone: no repair row either.
    const World v = world(fx, "Eve");
    // The phone exists but the issue key "999" does not: IssueGone, and no repair row.
    QCOMPARE(FixProblem({"999", v.phone, v.co, v.acc, "fixed", "0.00"}), StoreOutcome::IssueGone);
    QCOMPARE(fx.count("Cost"), 0);
}

void tst_problem_records::failedFixLeavesNoRowBehind()
{
    Fixture fx;
    const World w = world(fx);
    const QString issue = fx.addProblem(w.phone, w.co, "1", "2026", "Dropped");
    // The trigger refuses any update of Problem, so marking the issue fixed fails.
    fx.run("CREATE TRIGGER refuse BEFORE UPDATE ON Problem BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // FixProblem throws DbError. Cost staying empty shows the repair row does not outlive the
    // refused update.
    QVERIFY_THROWS_EXCEPTION(data::DbError, FixProblem({issue, w.phone, w.co, w.acc, "fixed", "5.00"}));
    QCOMPARE(fx.count("Cost"), 0);
    QCOMPARE(fx.rows("SELECT solved, fix, costid FROM Problem"), (QList<QStringList>{{"No", "NA", "NA"}}));
}

void tst_problem_records::removeDeletesOnlyThatIssue()
{
    Fixture fx;
    const World w = world(fx);
    const QString gone = fx.addProblem(w.phone, w.co, "1", "2026", "Dropped");
    fx.addProblem(w.phone, w.co, "2", "2026", "Kept");
    fx.addCost(w.phone, w.co, w.acc, "2", "2026", "9.00");
    // Only the given issue is deleted; the other issue and the unrelated cost row stay.
    RemoveProblem(gone);
    QCOMPARE(fx.rows("SELECT description FROM Problem"), (QList<QStringList>{{"Kept"}}));
    QCOMPARE(fx.count("Cost"), 1);
}

void tst_problem_records::reportText_data()
{
    QTest::addColumn<QStringList>("facts");
    QTest::addColumn<QString>("text");
    // Seven facts become eight comma-joined fields, with "NA" placed before the last one.
    QTest::newRow("plain") << QStringList{"Battery Not Holding Charge",
                                          "Dave",
                                          "555-123-4567",
                                          "V60",
                                          "A1B2",
                                          "555-1",
                                          "Verizon"}
                           << "Battery Not Holding Charge,Dave,555-123-4567,V60,A1B2,555-1,NA,Verizon";
    // Commas and apostrophes inside fields are passed through unescaped.
    QTest::newRow("commas and apostrophes stay")
        << QStringList{"Won't charge, drops, beeps", "O'Neil, Pat", "NA", "NA", "NA", "9", "Bob's Cell"}
        << "Won't charge, drops, beeps,O'Neil, Pat,NA,NA,NA,9,NA,Bob's Cell";
}

void tst_problem_records::reportText()
{
    QFETCH(QStringList, facts);
    QFETCH(QString, text);
    QCOMPARE(ProblemReportText({facts[0], facts[1], facts[2], facts[3], facts[4], facts[5], facts[6]}), text);
}

void tst_problem_records::reportReachesTheDealerColumnByColumn()
{
    Fixture fx;
    QString why;
    // Skips with the reason given when no dealer server can be used.
    if (!fx.useDealerServer(&why)) QSKIP(qPrintable(why));
    const QString co = fx.addCompany("Acme");
    const QString acc = fx.addAccount(co, "555-1", "Verizon", "15", data::secret_box::protect("hunter2"));
    const QString phone = fx.addPhone({co, acc, "Dave", "555-123-4567", "A1B2", "V60"});
    const QString issue = fx.addProblem(phone, co, "6", "2026", "Won't charge, at all");
    fx.addDealer("D-7", "First");
    fx.addDealer("D-8", "Second");

    // The fifth field ("42") becomes the CompanyID sent. Two sends of the same issue are both
    // reported.
    QCOMPARE(SendProblemReport({issue, phone, acc, "Dave", "42"}).outcome, ReportOutcome::Reported);
    QCOMPARE(SendProblemReport({issue, phone, acc, "Dave", "42"}).outcome, ReportOutcome::Reported);

    data::Connection dealer = fx.dealerDirect();
    QSqlQuery q =
        dealer.exec("SELECT CompanyID, DealerID, Type, Header, oMsg, oDate, rMsg, rDate FROM DLRMessage");
    QList<QStringList> sent;
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i).toString();
        sent << row;
    }
    // Only the first dealer added, D-7, receives the rows. The reply fields are "NA".
    const QStringList expected{
        "42",
        "D-7",
        "R",
        "Problem",
        "Won't charge, at all,Dave,555-123-4567,V60,A1B2,555-1,NA,Verizon",
        "6/15/26 10:00:00 AM", // the short date and the long time of the regional settings
        "NA",
        "NA"};
    QCOMPARE(sent, (QList<QStringList>{expected, expected})); // every press sends a row
    // Sending a report does not mark the issue solved.
    QCOMPARE(fx.rows("SELECT solved FROM Problem"), (QList<QStringList>{{"No"}}));
}

void tst_problem_records::reportMissingARowSendsNothing_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("outcome");
    // Each table whose rows are missing gives its own outcome.
    QTest::newRow("dealer") << "Dealer" << int(ReportOutcome::DealerRowMissing);
    QTest::newRow("phone") << "Phone" << int(ReportOutcome::PhoneRowMissing);
    QTest::newRow("issue") << "Problem" << int(ReportOutcome::IssueRowMissing);
    QTest::newRow("account") << "Account" << int(ReportOutcome::AccountRowMissing);
}

void tst_problem_records::reportMissingARowSendsNothing()
{
    QFETCH(QString, table);
    QFETCH(int, outcome);
    Fixture fx;
    QString why;
    if (!fx.useDealerServer(&why)) QSKIP(qPrintable(why));
    const World w = world(fx);
    const QString issue = fx.addProblem(w.phone, w.co, "6", "2026", "Dropped");
    fx.addDealer("D-7", "First");
    // Empties the whole table, so the row that send looks up cannot be found.
    fx.run("DELETE FROM " + table);
    QCOMPARE(int(SendProblemReport({issue, w.phone, w.acc, "Dave", w.co}).outcome), outcome);
    // Nothing reaches the dealer when any of these rows is missing.
    QCOMPARE(fx.dealerDirect().scalar("SELECT COUNT(*) FROM DLRMessage"), QString("0"));
}

void tst_problem_records::reportToADeadDealer()
{
    Fixture fx;
    // Points the dealer connection at a server that cannot be reached.
    fx.useDeadDealerServer();
    const World w = world(fx);
    const QString issue = fx.addProblem(w.phone, w.co, "6", "2026", "Dropped");
    fx.addDealer("D-7", "First");
    const ReportResult r = SendProblemReport({issue, w.phone, w.acc, "Dave", w.co});
    // The send reports DealerFailed with NotReached, and the issue row is left as it was.
    QCOMPARE(r.outcome, ReportOutcome::DealerFailed);
    QCOMPARE(r.dealer.failure, data::DealerFailure::NotReached);
    QCOMPARE(fx.rows("SELECT solved, fix FROM Problem"), (QList<QStringList>{{"No", "NA"}}));
}

QTEST_MAIN(tst_problem_records)
#include "tst_problem_records.moc"
