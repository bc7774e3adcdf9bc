/*
 * Checks the dealer link against a dealer test server and the working database: the rows sent to
 * DLRMessage, the copying of USRMessage rows into Message and their removal at the dealer, the
 * cart's arithmetic and quantity parsing, and orders that write Cost rows locally and one order
 * row at the dealer. Failures are injected in three ways: triggers created on the dealer through a
 * direct connection, a StallingProxy in front of the dealer or the working database that cuts or
 * stalls once a given statement text has passed, and a deferred trigger on the local Cost table. A
 * test that redirects the dealer port writes m_dealerPort back and drops its triggers with
 * stopFailing before it reads the final rows. Most tests skip when useDealerServer reports no
 * dealer server.
 */
#include "data/clock.h"
#include "data/database.h"
#include "dealer_link/accessory_records.h"
#include "dealer_link/message_records.h"
#include "store/dealer_database.h"
#include "store/messages.h"
#include "data/dealer_opening.h"
#include "data/settings.h"
#include "support/dealer_peers.h"
#include "support/fixture_test.h"

#include <QSqlRecord>
#include <QtTest>

using namespace testsupport;
using testsupport::StallingProxy;
namespace ddb = store::dealer_database;

// What the cart and the message centre send to the dealer and fetch from it, checked on the
// dealer test server through its ODBC driver.
class tst_dealer_rows : public testsupport::FixtureTest
{
    Q_OBJECT
private slots:
    void rowFormsReachTheDealerColumnByColumn_data();
    void rowFormsReachTheDealerColumnByColumn();
    void retrieveCopiesThenDeletesExactlyTheRowsRead();
    void removalMatchesEveryColumnNullsIncluded();
    void retrieveStoppedBeforeItsCommitLeavesEveryMessageAtTheDealer_data();
    void retrieveStoppedBeforeItsCommitLeavesEveryMessageAtTheDealer();
    void retrieveLeavesWhatArrivesMeanwhile_data();
    void retrieveLeavesWhatArrivesMeanwhile();
    void retrieveWhoseCommitGoesUnansweredIsFoundOut_data();
    void retrieveWhoseCommitGoesUnansweredIsFoundOut();
    void retrieveWhoseLocalCommitAnswerIsLostStoresOnce();
    void retrieveWithTheDealerDownCopiesNothing();
    void cartFigures();
    void quantities_data();
    void quantities();
    void orderIsAllOrNothing();
    void orderWithTheDealerDownStoresNoCost();
    void orderWithANulTextWritesNothing_data();
    void orderWithANulTextWritesNothing();
    void orderFaultsLeaveBothDatabasesAlike_data();
    void orderFaultsLeaveBothDatabasesAlike();
    void replyHeaderIsCutAtTheDealersColumn_data();
    void replyHeaderIsCutAtTheDealersColumn();

private:
    // Makes the dealer's server fail a statement on a table (a delete or an insert) for rows whose
    // column holds the value, as a dealer that stops part-way would.
    void failAtDealer(const QString &table, const QString &operation, const QString &column,
                      const QString &value);
    // Drops the trigger named stop_<table>; failAtDealer and refuseAtDealerCommit both use that
    // name, so this undoes either one.
    void stopFailing(const QString &table);
    // Makes the dealer's server refuse the commit of a transaction that changed a row of the
    // table, as a check it makes only then would.
    void refuseAtDealerCommit(const QString &table, const QString &operation);
    // The dealer's USRMessage headers compared as SQL Server's default collation does: without
    // regard to case, and (further than it) to blanks.
    void caseBlindHeaders();
    // Points the dealer settings at a proxy in front of the dealer test server.
    std::unique_ptr<StallingProxy> proxyTheDealer();
    // The same for the working database on the PostgreSQL test server.
    std::unique_ptr<StallingProxy> proxyTheWorkingDatabase();
    // Adds a company, an account and two phones, and returns a two-line order for them whose lines
    // carry the new phone ids.
    dealer_link::Order twoLineOrder();
    // The dealer port read before proxyTheDealer replaced it in the settings; it stays empty until
    // that runs, so callers check isEmpty before writing it back.
    QString m_dealerPort;
};

void tst_dealer_rows::refuseAtDealerCommit(const QString &table, const QString &operation)
{
    data::Connection dealer = fx->dealerDirect();
    // The trigger function only raises, so any row it fires for fails the transaction it is in.
    dealer.exec(QStringLiteral("CREATE OR REPLACE FUNCTION stop_at_commit() RETURNS trigger AS $$ BEGIN RAISE "
                               "EXCEPTION 'refused at commit'; END $$ LANGUAGE plpgsql"));
    // Being a constraint trigger that is deferred, it fires at commit and not at the statement, so
    // every insert or delete succeeds and only the COMMIT is refused. QString::arg fills every %1,
    // so the trigger and its table share the table's name.
    dealer.exec(QStringLiteral("CREATE CONSTRAINT TRIGGER stop_%1 AFTER %2 ON %1 DEFERRABLE INITIALLY DEFERRED "
                               "FOR EACH ROW EXECUTE FUNCTION stop_at_commit()")
                    .arg(table, operation));
}

void tst_dealer_rows::caseBlindHeaders()
{
    data::Connection dealer = fx->dealerDirect();
    // The collation is created only when absent, because later calls would otherwise fail on a
    // collation that already exists.
    if (dealer.scalar("SELECT COUNT(*) FROM pg_collation WHERE collname = 'case_blind'") == "0")
        dealer.exec("CREATE COLLATION case_blind (provider = icu, locale = 'und-u-ks-level2-ka-shifted', "
                    "deterministic = false)");
    // Only USRMessage.header gets the collation, so at the dealer 'Note 5' and 'NOTE 5 ' become
    // equal headers while other columns compare as before.
    dealer.exec("ALTER TABLE USRMessage ALTER COLUMN header TYPE VARCHAR(255) COLLATE case_blind");
    // Confirms that the collation treats the two texts as equal before any test relies on it.
    QCOMPARE(dealer.scalar("SELECT COUNT(*) FROM (VALUES ('Note 5' COLLATE case_blind)) AS v (h) WHERE h = "
                           "'NOTE 5 '"),
             QString("1"));
}

std::unique_ptr<StallingProxy> tst_dealer_rows::proxyTheDealer()
{
    // The real port is kept so the test can point the settings back at the dealer once the proxy
    // is gone.
    m_dealerPort = data::settings::dealerPort();
    // The proxy forwards to the real dealer port.
    auto proxy = std::make_unique<StallingProxy>(quint16(m_dealerPort.toUInt()));
    // From here on, connections that the code under test opens to the dealer go through the
    // proxy's own port.
    data::settings::setValue("Dealer/Port", QString::number(proxy->port()));
    // Time bounds are shortened through the fixture whenever the proxy is in place, so the tests
    // that stall it are not held up by the default bounds.
    fx->shortenTimeBounds();
    return proxy;
}

std::unique_ptr<StallingProxy> tst_dealer_rows::proxyTheWorkingDatabase()
{
    // The proxy forwards to the working database's server port. No port is saved here; the fixture
    // routes the working database through the proxy.
    auto proxy = std::make_unique<StallingProxy>(Fixture::serverPort());
    fx->routeWorkingDatabaseThrough(proxy->port());
    return proxy;
}


void tst_dealer_rows::failAtDealer(const QString &table, const QString &operation, const QString &column,
                                   const QString &value)
{
    data::Connection dealer = fx->dealerDirect();
    dealer.exec(QStringLiteral("CREATE OR REPLACE FUNCTION stop_here() RETURNS trigger AS $$ BEGIN RAISE "
                               "EXCEPTION 'dealer stopped'; END $$ LANGUAGE plpgsql"));
    // A delete trigger sees the row only as OLD and an insert only as NEW, so the WHEN condition
    // must name the one that exists.
    const QString row = operation == "DELETE" ? "OLD" : "NEW";
    // BEFORE and FOR EACH ROW raise at the first row that matches, which fails the whole
    // statement; rows that do not match pass untouched.
    dealer.exec(QStringLiteral("CREATE TRIGGER stop_%1 BEFORE %2 ON %1 FOR EACH ROW WHEN (%3.%4 = '%5') "
                               "EXECUTE FUNCTION stop_here()")
                    .arg(table, operation, row, column, value));
}

void tst_dealer_rows::stopFailing(const QString &table)
{
    data::Connection dealer = fx->dealerDirect();
    // Run only after one of the two helpers has made the trigger; dropping a trigger that does not
    // exist fails.
    dealer.exec(QStringLiteral("DROP TRIGGER stop_%1 ON %1").arg(table));
}

void tst_dealer_rows::rowFormsReachTheDealerColumnByColumn_data()
{
    // form picks the call in the test's switch: 0 accessory order, 1 new message, 2 empty new
    // message, 3 and 4 replies.
    QTest::addColumn<int>("form");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QStringList>("row");
    // The two clock times give Odate with and without its time part.
    const QDateTime ten(QDate(2026, 6, 15), QTime(10, 0));
    const QDateTime midnight(QDate(2026, 6, 15), QTime(0, 0));
    // CompanyID, DealerID, Type, Header, Omsg, Odate, RMsg, Rdate
    QTest::newRow("accessory order") << 0 << ten << QStringList{"7",
                                                                "D-1",
                                                                "A",
                                                                "Accessory Order",
                                                                "2,CLA,A,V60;1,Bobs Case,A,NA;",
                                                                "6/15/26 10:00:00 AM",
                                                                "NA",
                                                                "NA"};
    // Apostrophes are gone from both the header and the text, and the date carries the time of
    // day.
    QTest::newRow("new message")
        << 1 << ten
        << QStringList{"7", "D-1", "M", "Dont wait", "Its late, isnt it", "6/15/26 10:00:00 AM", "NA", "NA"};
    // At midnight the general date text holds the date alone, without a time.
    QTest::newRow("new message at midnight")
        << 1 << midnight
        << QStringList{"7", "D-1", "M", "Dont wait", "Its late, isnt it", "6/15/26", "NA", "NA"};
    // An empty header and text are still sent, with the same fixed NA columns.
    QTest::newRow("empty new message")
        << 2 << ten << QStringList{"7", "D-1", "M", "", "", "6/15/26 10:00:00 AM", "NA", "NA"};
    // A reply to a message that has no reply yet: the header gains RE:, the dealer's text and date
    // go to Omsg and Odate without apostrophes, and our answer goes to RMsg with the current date.
    QTest::newRow("reply to the dealer's message") << 3 << ten
                                                   << QStringList{"7",
                                                                  "D-1",
                                                                  "M",
                                                                  "RE:Dealers news",
                                                                  "New phones in",
                                                                  "6/1/26 9:05:00 AM",
                                                                  "Well take two",
                                                                  "6/15/26 10:00:00 AM"};
    // When the answered row already has a reply, that reply's text and date become Omsg and Odate.
    // A header that already starts with RE: gets no second prefix.
    QTest::newRow("reply to the dealer's reply") << 4 << ten
                                                 << QStringList{"7",
                                                                "D-1",
                                                                "M",
                                                                "RE:Our question",
                                                                "Tuesday works",
                                                                "6/2/26 3:00:00 PM",
                                                                "Well take two",
                                                                "6/15/26 10:00:00 AM"};
}

void tst_dealer_rows::rowFormsReachTheDealerColumnByColumn()
{
    QFETCH(int, form);
    QFETCH(QDateTime, now);
    QFETCH(QStringList, row);
    QString why;
    if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
    // The fixture clock sets what data::clock::now returns, so the date text matches the expected
    // row.
    fx->setNow(now);
    // The date is built from the clock in the same way the code that sends messages builds it.
    const QString date = data::clock::generalDateText(data::clock::now());
    // A message the dealer started, and the dealer's reply to one of ours: the quoted dates go
    // as stored, every quoted text loses its apostrophes.
    const store::messages::Row dealers{"1", "Dealer's news", "New phone's in", "6/1/26 9:05:00 AM", "NA",
                                       "NA"};
    // A row that already holds a reply (rmsg and rdate not NA), used for form 4.
    const store::messages::Row answer{
        "2", "RE:Our question", "When's it due?", "6/1/26 8:00:00 AM", "Tuesday works", "6/2/26 3:00:00 PM"};
    ddb::Item item;
    switch (form) {
    case 0:
        // The apostrophe in "Bob's Case" is gone in the sent Omsg.
        item = ddb::accessoryOrder("7", "D-1", "2,CLA,A,V60;1,Bob's Case,A,NA;", date);
        break;
    case 1:
        item = ddb::newMessage("7", "D-1", "Don't wait", "It's late, isn't it", date);
        break;
    case 2:
        item = ddb::newMessage("7", "D-1", "", "", date);
        break;
    case 3:
        item = ddb::reply("7", "D-1", dealers, "We'll take two", date);
        break;
    case 4:
        item = ddb::reply("7", "D-1", answer, "We'll take two", date);
        break;
    }
    {
        // The inner block ends the connection before dealerRows reads the dealer.
        data::Connection dealer = data::Connection::dealer();
        ddb::send(dealer, item);
    }
    // Exactly one row reaches DLRMessage for each form.
    QCOMPARE(
        fx->dealerRows("SELECT CompanyID, DealerID, Type, Header, Omsg, Odate, RMsg, Rdate FROM DLRMessage"),
        QList<QStringList>{row});
}

void tst_dealer_rows::retrieveCopiesThenDeletesExactlyTheRowsRead()
{
    QString why;
    if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
    // A local row that was there before, holding messageid 1, so the copies take ids 2 to 5 and
    // the row is left as it was.
    fx->run("INSERT INTO Message (header, OMsg, ODate, RMsg, RDate) VALUES ('Older', 'x', 'd', 'NA', 'NA')");
    // Blanks around the header and text are trimmed in the stored copy.
    fx->addUserMessage({"7", "  Twice ", " same ", "6/1/26", "NA", "NA"});
    // A row of another company, which is neither copied nor deleted.
    fx->addUserMessage({"70", "Another company", "b", "6/1/26", "NA", "NA"});
    // An exact twin of the row two lines above; both are copied and both are deleted.
    fx->addUserMessage({"7", "  Twice ", " same ", "6/1/26", "NA", "NA"});
    // A NULL header (a QString-typed QVariant with no value) is stored as an empty header.
    fx->addUserMessage(
        {"7", QVariant(QMetaType(QMetaType::QString)), "no header", "6/2/26", "Sure", "6/3/26"});
    // Differs from the twins only in its header, so removing them must leave it to its own match.
    fx->addUserMessage({"7", "Not quite twice", " same ", "6/1/26", "NA", "NA"});

    QList<int> counted;
    QStringList stored;
    // The callbacks are, in order: the count of rows read, one call for each copy stored (unused
    // here), and one call with each Row stored.
    const auto r = dealer_link::RetrieveMessages(
        "7", {[&](int n) { counted << n; }, {},
              [&](const store::messages::Row &m) { stored << m.messageid + " " + m.header; }});
    QCOMPARE(r.outcome, dealer_link::SendOutcome::Sent);
    // Four rows of company 7 were read; the company 70 row is not counted.
    QCOMPARE(counted, QList<int>{4});
    QCOMPARE(r.copied, 4);
    // Each entry is messageid plus header, which shows the ids following the older row and the
    // NULL header turning into an empty one.
    QCOMPARE(stored, (QStringList{"2 Twice", "3 Twice", "4 ", "5 Not quite twice"}));
    QCOMPARE(fx->rows("SELECT header, OMsg, ODate, RMsg, RDate FROM Message ORDER BY messageid"),
             (QList<QStringList>{{"Older", "x", "d", "NA", "NA"},
                                 {"Twice", "same", "6/1/26", "NA", "NA"},
                                 {"Twice", "same", "6/1/26", "NA", "NA"},
                                 {"", "no header", "6/2/26", "Sure", "6/3/26"},
                                 {"Not quite twice", "same", "6/1/26", "NA", "NA"}}));
    // Only company 70's row remains at the dealer.
    QCOMPARE(fx->dealerRows("SELECT CompanyID, header FROM USRMessage"),
             (QList<QStringList>{{"70", "Another company"}}));

    // Nothing left for the company: the count is 0 and nothing changes.
    QCOMPARE(dealer_link::RetrieveMessages("7", {[&](int n) { counted << n; }, {}, {}}).copied, 0);
    // With no rows left the count callback still runs, and it reports 0.
    QCOMPARE(counted.last(), 0);
    // The five local rows are unchanged.
    QCOMPARE(fx->count("Message"), 5);
}

void tst_dealer_rows::removalMatchesEveryColumnNullsIncluded()
{
    QString why;
    if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
    data::Connection dealer = fx->dealerDirect();
    // Inserts straight into the dealer with literal SQL, so NULL can be written as it stands.
    const auto add = [&](const char *values) {
        dealer.exec(QString("INSERT INTO USRMessage (CompanyID, header, OMsg, Odate, RMsg, RDate) VALUES (%1)")
                        .arg(values));
    };
    add("'7', 'Hello', 'a', 'd1', 'NA', 'NA'");
    add("'7', 'Hello', 'a', 'd1', 'NA', 'NA'");
    // The NULL row that withNull must match, NULL in both header and RMsg.
    add("'7', NULL, 'b', 'd2', NULL, 'NA'");
    // Alike but for one column, or for an empty text against NULL: they stay.
    add("'7', 'Hello', 'a', 'd1', 'NA', 'NA '");
    // An empty header in place of NULL, so it must not match withNull.
    add("'7', '', 'b', 'd2', NULL, 'NA'");
    // Same values as plain but for company 70.
    add("'70', 'Hello', 'a', 'd1', 'NA', 'NA'");

    // A QString-typed QVariant with no value, which the removal treats as SQL NULL.
    const QVariant null(QMetaType(QMetaType::QString));
    const store::dealer_database::UserMessage plain{"7", "Hello", "a", "d1", "NA", "NA"};
    const store::dealer_database::UserMessage withNull{"7", null, "b", "d2", null, "NA"};
    // Rows with and without NULL in one statement; the twin goes with its match.
    QCOMPARE(store::dealer_database::removeUserMessages(dealer, {withNull, plain}), 3);
    // coalesce prints a remaining NULL header as 'null'; the empty header printed as "" shows that
    // the row with NULL was the one removed.
    QCOMPARE(fx->dealerRows("SELECT CompanyID, coalesce(header, 'null'), RDate FROM USRMessage ORDER BY "
                            "CompanyID, header, RDate"),
             (QList<QStringList>{{"7", "", "NA"}, {"7", "Hello", "NA "}, {"70", "Hello", "NA"}}));
}

void tst_dealer_rows::retrieveStoppedBeforeItsCommitLeavesEveryMessageAtTheDealer_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("failure");
    // A row trigger refuses the delete of the 'Stop' row.
    QTest::newRow("a delete refused") << "refuse" << int(data::DealerFailure::StatementRefused);
    // Every delete succeeds and the deferred trigger refuses the COMMIT.
    QTest::newRow("the commit refused") << "refuse commit" << int(data::DealerFailure::StatementRefused);
    // The proxy cuts the connection, or in the next row stalls it, once a delete has gone through;
    // the result cannot be known, hence OutcomeUnknown.
    QTest::newRow("the connection cut during the deletes") << "cut" << int(data::DealerFailure::OutcomeUnknown);
    QTest::newRow("the dealer silent during the deletes") << "stall" << int(data::DealerFailure::OutcomeUnknown);
    // The dealer's own session is terminated from inside a delete trigger.
    QTest::newRow("the server ending the session during the deletes")
        << "end" << int(data::DealerFailure::OutcomeUnknown);
}

void tst_dealer_rows::retrieveStoppedBeforeItsCommitLeavesEveryMessageAtTheDealer()
{
    QFETCH(QString, fault);
    QFETCH(int, failure);
    QString why;
    if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
    // With the case-blind collation in place, 'Note 5' and 'NOTE 5 ' are equal at the dealer.
    caseBlindHeaders();
    // More rows than one matched delete takes: twins on either side of the border between two
    // statements, and look-alikes under the dealer's comparison, one on either side as well.
    const int limit = store::dealer_database::RemoveLimit;
    // limit + 100 rows, so removal takes more than one delete statement.
    const int total = limit + 100;
    {
        data::Connection dealer = fx->dealerDirect();
        // All rows are inserted in a single committed transaction, so the dealer holds every row
        // before the retrieve starts.
        data::Transaction t(dealer);
        for (int i = 0; i < total; ++i) {
            // By insert order: 'Same' at rows 10 and limit+50, 'Stop' at limit+30 where the
            // triggers fire, and 'NOTE 5 ' at limit+60 as the look-alike of row 5's 'Note 5'.
            const QString header = i == 10 || i == limit + 50 ? "Same"
                                   : i == limit + 30          ? "Stop"
                                   : i == limit + 60          ? "NOTE 5 "
                                                              : QString("Note %1").arg(i);
            dealer.exec(
                "INSERT INTO USRMessage (CompanyID, header, OMsg, Odate, RMsg, RDate) VALUES (?, ?, ?, ?, ?, "
                "?)",
                {"7", header, "t", "d", "NA", "NA"});
        }
        t.commit();
    }
    std::unique_ptr<StallingProxy> proxy;
    if (fault == "refuse") {
        failAtDealer("USRMessage", "DELETE", "header", "Stop");
    } else if (fault == "refuse commit") {
        refuseAtDealerCommit("USRMessage", "DELETE");
    } else if (fault == "end") {
        // The function ends the backend that runs it, which is the dealer session doing the
        // deletes.
        fx->dealerDirect().exec("CREATE OR REPLACE FUNCTION end_session() RETURNS trigger AS $$ BEGIN PERFORM "
                                "pg_terminate_backend(pg_backend_pid()); RETURN OLD; END $$ LANGUAGE plpgsql");
        // Named stop_USRMessage so that stopFailing drops it later.
        fx->dealerDirect().exec("CREATE TRIGGER stop_USRMessage BEFORE DELETE ON USRMessage FOR EACH ROW WHEN "
                                "(OLD.header = 'Stop') EXECUTE FUNCTION end_session()");
    } else {
        proxy = proxyTheDealer();
        // The proxy acts only once a statement with this text has passed through it, so every copy
        // has already been stored.
        fault == "cut" ? proxy->cutAfter("DELETE FROM USRMessage") : proxy->stallAfter("DELETE FROM USRMessage");
    }

    int copied = 0;
    // Stays -1 unless the callback sees the last copy.
    int dealerRowsAtLastCopy = -1;
    int listed = 0;
    auto r = dealer_link::RetrieveMessages(
        "7", {{},
              [&] {
                  // When the last copy is stored, the direct connection still finds every row at
                  // the dealer, so no delete ran before all the copies were in.
                  if (++copied == total)
                      dealerRowsAtLastCopy = int(fx->dealerRows("SELECT 1 FROM USRMessage").size());
              },
              [&](const store::messages::Row &) { ++listed; }});
    // Every copy was stored before any row was deleted at the dealer (the bar moved with each);
    // then, the dealer's transaction never committed, every copy went back.
    QCOMPARE(copied, total);
    QCOMPARE(dealerRowsAtLastCopy, total);
    QCOMPARE(r.outcome, dealer_link::SendOutcome::DealerFailed);
    QCOMPARE(int(r.dealer.failure), failure);
    // All rows were read, yet none remain copied: the local copies were rolled back with the
    // dealer's uncommitted deletes.
    QCOMPARE(r.count, total);
    QCOMPARE(r.copied, 0);
    // The callback for stored rows never runs when the copies go back.
    QCOMPARE(listed, 0);
    // mayComeAgain is false here, unlike the silent-commit case below where the dealer may already
    // have deleted the rows.
    QVERIFY(!r.mayComeAgain);
    QCOMPARE(fx->count("Message"), 0);

    proxy.reset(); // the server rolls back what the cut connection left open
    // The port is written back only when proxyTheDealer saved one.
    if (!m_dealerPort.isEmpty()) data::settings::setValue("Dealer/Port", m_dealerPort);
    // Only the trigger-based faults left a trigger to drop.
    if (fault != "cut" && fault != "stall") stopFailing("USRMessage");
    // QTRY waits, because the dealer may roll back the abandoned session only after a delay.
    QTRY_COMPARE(fx->dealerRows("SELECT COUNT(*) FROM USRMessage"), (QList<QStringList>{{QString::number(total)}}));

    // The next retrieve brings every message once, the look-alikes both.
    r = dealer_link::RetrieveMessages("7", {});
    QCOMPARE(r.outcome, dealer_link::SendOutcome::Sent);
    QCOMPARE(r.copied, total);
    QCOMPARE(fx->count("Message"), total);
    // Both look-alikes are stored, with the trailing blank trimmed, and both 'Same' twins are
    // there.
    QCOMPARE(fx->rows("SELECT header, COUNT(*) FROM Message WHERE header IN ('Same', 'Note 5', 'NOTE 5', 'Stop') "
                      "GROUP BY header ORDER BY header"),
             (QList<QStringList>{{"NOTE 5", "1"}, {"Note 5", "1"}, {"Same", "2"}, {"Stop", "1"}}));
    // The second retrieve left nothing at the dealer.
    QVERIFY(fx->dealerRows("SELECT header FROM USRMessage").isEmpty());
}

void tst_dealer_rows::retrieveLeavesWhatArrivesMeanwhile_data()
{
    QTest::addColumn<QString>("arrives");
    // An exact copy of a row already read.
    QTest::newRow("the same note again") << "Note 2";
    // Equal to 'Note 2' only under the case-blind collation.
    QTest::newRow("a look-alike under the dealer's comparison") << "NOTE 2 ";
}

void tst_dealer_rows::retrieveLeavesWhatArrivesMeanwhile()
{
    QFETCH(QString, arrives);
    QString why;
    if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
    // Needed so the look-alike row really compares equal at the dealer.
    caseBlindHeaders();
    for (int i = 1; i <= 3; ++i)
        fx->addUserMessage({"7", QString("Note %1").arg(i), "t", "d", "NA", "NA"});
    // The dealer stores another message for the company while the copies are being stored.
    bool sent = false;
    auto r = dealer_link::RetrieveMessages("7", {{},
                                                 [&] {
                                                     // std::exchange returns the previous value, so only
                                                     // the first copy callback adds the row.
                                                     if (std::exchange(sent, true)) return;
                                                     fx->addUserMessage({"7", arrives, "t", "d", "NA", "NA"});
                                                 },
                                                 {}});
    QCOMPARE(r.outcome, dealer_link::SendOutcome::Sent);
    // Three rows were read before the new one arrived, and three were copied.
    QCOMPARE(r.count, 3);
    QCOMPARE(r.copied, 3);
    // The row that arrived during the copy is still at the dealer, even when it equals a copied
    // row under the dealer's comparison.
    QCOMPARE(fx->dealerRows("SELECT header FROM USRMessage"), (QList<QStringList>{{arrives}}));
    r = dealer_link::RetrieveMessages("7", {});
    // The next retrieve copies only the row that arrived, stored trimmed.
    QCOMPARE(r.copied, 1);
    QCOMPARE(fx->rows("SELECT header FROM Message ORDER BY messageid"),
             (QList<QStringList>{{"Note 1"}, {"Note 2"}, {"Note 3"}, {arrives.trimmed()}}));
}

void tst_dealer_rows::retrieveWhoseCommitGoesUnansweredIsFoundOut_data()
{
    QTest::addColumn<bool>("cut");
    // After a cut, a new connection shows the rows gone; with a silent dealer no new connection is
    // made.
    QTest::newRow("the connection cut: found out on a new one") << true;
    QTest::newRow("the dealer silent: no new connection either") << false;
}

void tst_dealer_rows::retrieveWhoseCommitGoesUnansweredIsFoundOut()
{
    QFETCH(bool, cut);
    QString why;
    if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
    for (const char *header : {"One", "Two", "Three"})
        fx->addUserMessage({"7", header, "t", "6/1/26", "NA", "NA"});
    auto proxy = proxyTheDealer();
    // The commit has gone out to the dealer, which carries it out; its answer never comes.
    cut ? proxy->cutAfter("COMMIT") : proxy->stallAfter("COMMIT");

    int listed = 0;
    auto r = dealer_link::RetrieveMessages("7", {{}, {}, [&](const store::messages::Row &) { ++listed; }});
    QCOMPARE(r.copied, 3);
    QCOMPARE(listed, 3);
    QCOMPARE(fx->count("Message"), 3);
    // After the cut the retrieve finds that the deletes committed and reports Sent, and the rows
    // will not come again.
    if (cut) {
        QCOMPARE(r.outcome, dealer_link::SendOutcome::Sent);
        QVERIFY(!r.mayComeAgain);
    } else {
        // The copies stay: nothing lost, and the dealer may still send them.
        QCOMPARE(r.outcome, dealer_link::SendOutcome::DealerFailed);
        QCOMPARE(r.dealer.failure, data::DealerFailure::OutcomeUnknown);
        QVERIFY(r.mayComeAgain);
    }
    proxy.reset();
    // Written back without the isEmpty check, since proxyTheDealer always ran in this test.
    data::settings::setValue("Dealer/Port", m_dealerPort);
    QVERIFY(fx->dealerRows("SELECT header FROM USRMessage").isEmpty());
    // Nothing is copied twice on the next retrieve.
    QCOMPARE(dealer_link::RetrieveMessages("7", {}).copied, 0);
    QCOMPARE(fx->count("Message"), 3);
}

void tst_dealer_rows::retrieveWhoseLocalCommitAnswerIsLostStoresOnce()
{
    // The proxy stands in front of the PostgreSQL test server, so the test needs that backend.
    SKIP_UNLESS_AVAILABLE(Fixture::Backend::Postgres);
    useBackend(Fixture::Backend::Postgres);
    QString why;
    if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
    for (int i = 1; i <= 5; ++i)
        fx->addUserMessage({"7", QString("Note %1").arg(i), "t", "d", "NA", "NA"});
    auto proxy = proxyTheWorkingDatabase();
    // The working database commits the copies; its answer is lost with the connection.
    proxy->cutAfter("COMMIT");

    auto r = dealer_link::RetrieveMessages("7", {});
    // The retrieve still reports Sent with all five rows copied.
    QCOMPARE(r.outcome, dealer_link::SendOutcome::Sent);
    QCOMPARE(r.copied, 5);
    QCOMPARE(fx->count("Message"), 5);
    QVERIFY(fx->dealerRows("SELECT header FROM USRMessage").isEmpty());
    // A second retrieve finds nothing, so the copies are stored once.
    QCOMPARE(dealer_link::RetrieveMessages("7", {}).copied, 0);
    QCOMPARE(fx->count("Message"), 5);
}

void tst_dealer_rows::retrieveWithTheDealerDownCopiesNothing()
{
    // Makes the dealer unreachable through the fixture; no dealer server check is needed.
    fx->useDeadDealerServer();
    int counted = -1;
    const auto r = dealer_link::RetrieveMessages("7", {[&](int n) { counted = n; }, {}, {}});
    QCOMPARE(r.outcome, dealer_link::SendOutcome::DealerFailed);
    QCOMPARE(r.dealer.failure, data::DealerFailure::NotReached);
    // count stays -1 because no rows were read, and the count callback never ran.
    QCOMPARE(r.count, -1);
    QCOMPARE(counted, -1);
    QCOMPARE(fx->count("Message"), 0);
}

void tst_dealer_rows::cartFigures()
{
    using namespace dealer_link;
    // 2 times 6.99 is 13.98.
    QCOMPARE(linePrice("2", "6.99"), 13.98);
    // 3 times 0.335 is 1.005, which rounds to 1.01.
    QCOMPARE(linePrice("3", "0.335"), 1.01); // to the cent, a half away from zero
    // A price that does not parse gives 0.
    QCOMPARE(linePrice("1", "abc"), 0.0);
    // The leading number of "1,200.00" is 1, so the result is 1500 times 1.
    QCOMPARE(linePrice("1500", "1,200.00"), 1500.0); // the unit price's leading number
    // totalOf uses each line's fifth field, the price; its sum is 13.98 + 1200.00 + 0.10 =
    // 1214.08.
    QList<CartLine> cart{{"2", "Ann", "CLA", "A", 13.98, "$13.98", "1"},
                         {"1", "Bob", "Case", "A", 1200.00, "$1,200.00", "2"},
                         {"1500", "Ann", "CLA", "A", 0.1, "$0.10", "1"}};
    QCOMPARE(totalOf(cart), 1214.08);
    // The quantity added, 1500, joins the 2 already there.
    QCOMPARE(shippingAfterAdd(2, "1500"), 1502.0);
    // 0 + 1.5 comes out as 2.
    QCOMPARE(shippingAfterAdd(0, "1.5"), 2.0); // an add rounds, a half up
    // A single line whose first field is 1.5 gives 1.5; it is not rounded.
    QCOMPARE(shippingOf({{"1.5", "Ann", "CLA", "A", 0, "", "1"}}), 1.5);
    QCOMPARE(shippingOf({}), 0.0);
    QCOMPARE(totalOf({}), 0.0);
    // The quantity, the third field and the fourth, written as "2 x CLA - A".
    QCOMPARE(costDescription(cart.at(0)), QString("2 x CLA - A"));
    // Each line gives quantity,name,fourth field,model; each ends with ';' and takes the model at
    // its position in the list.
    QCOMPARE(orderText(cart.mid(0, 2), {"V60", "NA"}), QString("2,CLA,A,V60;1,Case,A,NA;"));
}

void tst_dealer_rows::quantities_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    // Digits only, leading zeros allowed, up to nine digits.
    for (const char *ok : {"1", "2", "01", "999999999"})
        QTest::newRow(ok) << QString(ok) << true;
    // Refused: zero in any form, signs, decimals, blanks, separators, exponents, letters, ten
    // digits, and a non-ASCII byte sequence.
    for (const char *refused : {"", "0", "00", "-1", "+5", "1.5", ".5", "0.0", " 1", "1 ", "1,000", "1e3",
                                "abc", "1000000000", "\xd9\xa3"})
        QTest::newRow(refused[0] ? refused : "empty") << QString::fromUtf8(refused) << false;
}

void tst_dealer_rows::quantities()
{
    QFETCH(QString, typed);
    QFETCH(bool, taken);
    QCOMPARE(dealer_link::isCartQuantity(typed), taken);
}

dealer_link::Order tst_dealer_rows::twoLineOrder()
{
    const QString co = fx->addCompany("Acme");
    const QString acc = fx->addAccount(co, "555-1");
    const QString ann = fx->addPhone({co, acc, "Ann", "555-123-4567", "E1", "V60"});
    // Bob's model has an apostrophe, which the dealer's order text drops (K9).
    const QString bob = fx->addPhone({co, acc, "Bob", "555-123-4568", "E2", "K'9"});
    return {co,
            acc,
            "D-1",
            {{"2", "Ann", "CLA", "A", 13.98, "$13.98", ann},
             {"1", "Bob", "Bob's Case", "Leather", 6.99, "$6.99", bob}}};
}

void tst_dealer_rows::orderIsAllOrNothing()
{
    QString why;
    if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
    const dealer_link::Order order = twoLineOrder();

    // The dealer refuses the row: no cost is kept.
    failAtDealer("DLRMessage", "INSERT", "Type", "A");
    const auto refused = dealer_link::PlaceOrder(order);
    QCOMPARE(refused.outcome, dealer_link::OrderOutcome::DealerFailed);
    QCOMPARE(refused.dealer.failure, data::DealerFailure::StatementRefused);
    // The refusal at the dealer leaves no Cost rows locally.
    QCOMPARE(fx->count("Cost"), 0);
    QVERIFY(fx->dealerRows("SELECT Type FROM DLRMessage").isEmpty());

    // Placed again: one set of rows.
    stopFailing("DLRMessage");
    QCOMPARE(dealer_link::PlaceOrder(order).outcome, dealer_link::OrderOutcome::Placed);
    const QString ann = order.lines.at(0).phoneId, bob = order.lines.at(1).phoneId;
    // One Cost row for each line, with amount taken from the line's price field and month and year
    // from the clock.
    QCOMPARE(
        fx->rows("SELECT phoneid, companyid, accountid, month, year, amount, type, description FROM Cost "
                 "ORDER BY costid"),
        (QList<QStringList>{
            {ann, order.coId, order.accId, "6", "2026", "13.98", "Accessory", "2 x CLA - A"},
            {bob, order.coId, order.accId, "6", "2026", "6.99", "Accessory", "1 x Bob's Case - Leather"}}));
    // A single order row at the dealer for the order, with apostrophes removed.
    QCOMPARE(
        fx->dealerRows("SELECT CompanyID, DealerID, Type, Header, Omsg, Odate, RMsg, Rdate FROM DLRMessage"),
        (QList<QStringList>{{order.coId, "D-1", "A", "Accessory Order", "2,CLA,A,V60;1,Bobs Case,Leather,K9;",
                             "6/15/26 10:00:00 AM", "NA", "NA"}}));

    // A line whose phone is gone: nothing is written, the alias is named.
    fx->run("DELETE FROM Phone WHERE phoneid = ?", {bob.toLongLong()});
    const auto r = dealer_link::PlaceOrder(order);
    // The order stops before any write and names the missing phone's alias.
    QCOMPARE(r.outcome, dealer_link::OrderOutcome::PhoneGone);
    QCOMPARE(r.alias, QString("Bob"));
    // The counts are those of the order placed earlier.
    QCOMPARE(fx->count("Cost"), 2);
    QCOMPARE(fx->dealerRows("SELECT Type FROM DLRMessage").size(), 1);
}

void tst_dealer_rows::orderWithTheDealerDownStoresNoCost()
{
    const dealer_link::Order order = twoLineOrder();
    // Set after twoLineOrder, so the local rows for the order exist before the dealer becomes
    // unreachable.
    fx->useDeadDealerServer();
    const auto r = dealer_link::PlaceOrder(order);
    QCOMPARE(r.outcome, dealer_link::OrderOutcome::DealerFailed);
    QCOMPARE(r.dealer.failure, data::DealerFailure::NotReached);
    QCOMPARE(fx->count("Cost"), 0);
}

void tst_dealer_rows::orderWithANulTextWritesNothing_data()
{
    QTest::addColumn<bool>("inModel");
    QTest::newRow("model") << true;
    QTest::newRow("accessory") << false;
}

void tst_dealer_rows::orderWithANulTextWritesNothing()
{
    QFETCH(bool, inModel);
    QString why;
    if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
    dealer_link::Order order = twoLineOrder();
    // A NUL character in the middle of a text.
    const QString nul = QString("ab") + QChar(0) + "cd";
    // The NUL goes either into the phone's model in the database, which reaches the order text, or
    // into the line's name.
    if (inModel)
        fx->run("UPDATE Phone SET model = ? WHERE phoneid = ?", {nul, order.lines.at(1).phoneId.toLongLong()});
    else
        order.lines[1].name = nul;
    const auto r = dealer_link::PlaceOrder(order);
    QCOMPARE(r.outcome, dealer_link::OrderOutcome::DealerFailed);
    // Both cases give NotWhole, with nothing written locally or at the dealer.
    QCOMPARE(r.dealer.failure, data::DealerFailure::NotWhole);
    QCOMPARE(fx->count("Cost"), 0);
    QVERIFY(fx->dealerRows("SELECT Omsg FROM DLRMessage").isEmpty());
}

void tst_dealer_rows::orderFaultsLeaveBothDatabasesAlike_data()
{
    using dealer_link::OrderOutcome;
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("failure");
    QTest::addColumn<bool>("atDealer"); // both with the order, or both as they were
    // The costs are committed and only their answer is lost; the order counts as placed and the
    // dealer has its row.
    QTest::newRow("the costs' commit answer lost") << "local lost" << int(OrderOutcome::Placed)
                                                   << int(data::DealerFailure::None) << true;
    // A local refusal at commit leaves no order row at the dealer.
    QTest::newRow("the costs refused at their commit") << "local refused" << int(OrderOutcome::LocalFailed)
                                                       << int(data::DealerFailure::None) << false;
    // The dealer's deferred trigger refuses its commit.
    QTest::newRow("the dealer refuses its commit") << "dealer refused" << int(OrderOutcome::DealerFailed)
                                                   << int(data::DealerFailure::StatementRefused) << false;
    // The insert never committed: the dealer cannot have the order.
    QTest::newRow("the connection cut after the insert") << "cut insert" << int(OrderOutcome::DealerFailed)
                                                         << int(data::DealerFailure::OutcomeUnknown) << false;
    QTest::newRow("the dealer silent after the insert") << "stall insert" << int(OrderOutcome::DealerFailed)
                                                        << int(data::DealerFailure::OutcomeUnknown) << false;
    // Its commit went out: the dealer may have it (and does), the costs go back all the same.
    QTest::newRow("the dealer's commit answer lost") << "cut commit" << int(OrderOutcome::DealerFailed)
                                                     << int(data::DealerFailure::OutcomeUnknown) << true;
}

void tst_dealer_rows::orderFaultsLeaveBothDatabasesAlike()
{
    QFETCH(QString, fault);
    QFETCH(int, outcome);
    QFETCH(int, failure);
    QFETCH(bool, atDealer);
    // Both local faults act on the PostgreSQL working database, through its proxy or through a
    // plpgsql trigger.
    if (fault.startsWith("local")) {
        SKIP_UNLESS_AVAILABLE(Fixture::Backend::Postgres);
        useBackend(Fixture::Backend::Postgres);
    }
    QString why;
    if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
    const dealer_link::Order order = twoLineOrder();
    std::unique_ptr<StallingProxy> proxy;
    if (fault == "local lost") {
        proxy = proxyTheWorkingDatabase();
        proxy->cutAfter("COMMIT");
    } else if (fault == "local refused") {
        // A check the server makes only at commit, as another program's constraint would.
        fx->run("CREATE FUNCTION refuse_at_commit() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN RAISE EXCEPTION "
                "''refused at commit''; END'");
        fx->run("CREATE CONSTRAINT TRIGGER cost_at_commit AFTER INSERT ON Cost DEFERRABLE INITIALLY DEFERRED "
                "FOR EACH ROW EXECUTE FUNCTION refuse_at_commit()");
    } else if (fault == "dealer refused") {
        refuseAtDealerCommit("DLRMessage", "INSERT");
    } else {
        proxy = proxyTheDealer();
        // The proxy acts after the dealer's COMMIT, or after the insert, whose text holds the
        // order header.
        const QByteArray after = fault.endsWith("commit") ? "COMMIT" : "Accessory Order";
        fault.startsWith("stall") ? proxy->stallAfter(after) : proxy->cutAfter(after);
    }

    const auto r = dealer_link::PlaceOrder(order);
    QCOMPARE(int(r.outcome), outcome);
    QCOMPARE(int(r.dealer.failure), failure);
    // Only after a lost answer to the dealer's commit is the dealer said to have the order.
    QCOMPARE(r.dealerMayHaveIt, fault == "cut commit");
    proxy.reset();
    // The port is written back only when a dealer proxy saved one.
    if (!m_dealerPort.isEmpty()) data::settings::setValue("Dealer/Port", m_dealerPort);
    const QList<QStringList> ordered{{"A", "2,CLA,A,V60;1,Bobs Case,Leather,K9;"}};
    // The dealer holds the order row or none, as the data row says.
    QCOMPARE(fx->dealerRows("SELECT Type, Omsg FROM DLRMessage"), atDealer ? ordered : QList<QStringList>{});
    const QList<QStringList> charged{{"2 x CLA - A", "13.98"}, {"1 x Bob's Case - Leather", "6.99"}};
    // The Cost rows exist only when the outcome is Placed.
    QCOMPARE(fx->rows("SELECT description, amount FROM Cost ORDER BY costid"),
             outcome == int(dealer_link::OrderOutcome::Placed) ? charged : QList<QStringList>{});
}

void tst_dealer_rows::replyHeaderIsCutAtTheDealersColumn_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("sent");
    // "RE:" plus 252 characters is 255, the length of the header column.
    const QString a252(252, 'a');
    QTest::newRow("252 characters: whole") << a252 << "RE:" + a252;
    // One character too many: the 253rd is cut.
    QTest::newRow("253 characters") << a252 + "b" << "RE:" + a252;
    QTest::newRow("255 characters") << a252 + "bcd" << "RE:" + a252;
    // 255 characters, four of them apostrophes; once those are removed, 251 remain and fit whole.
    QTest::newRow("apostrophes out first")
        << QString(250, 'a') + QString(4, QLatin1Char('\'')) + "b" << "RE:" + QString(250, 'a') + "b";
    // Expected: only "RE:" and the 251 a's; the character after them is not kept in part, and the
    // "b" after it is left out too.
    QTest::newRow("a character never halved")
        << QString(251, 'a') + QString::fromUtf8("\xf0\x9f\x98\x80") + "b" << "RE:" + QString(251, 'a');
}

void tst_dealer_rows::replyHeaderIsCutAtTheDealersColumn()
{
    QFETCH(QString, header);
    QFETCH(QString, sent);
    const store::messages::Row answered{
        .messageid = "1", .header = header, .omsg = "the text", .odate = "6/1/26", .rmsg = "NA", .rdate = "NA"};
    // Builds the reply only; nothing is sent to the dealer.
    const ddb::Item item = ddb::reply("7", "D-1", answered, "Yes", "6/15/26 10:00:00 AM");
    QCOMPARE(item.header, sent);
    // The message holds the answered row's omsg.
    QCOMPARE(item.message, QString("the text"));
    // The cut header passes ddb::check, run through data::onDealer.
    QVERIFY(data::onDealer("a reply's texts", [&] { ddb::check(item); }).ok());
}

QTEST_MAIN(tst_dealer_rows)
#include "tst_dealer_rows.moc"
