#include "data/clock.h"
#include "data/database.h"
#include "dealer_link/accessory_records.h"
#include "dealer_link/message_records.h"
#include "store/dealer_database.h"
#include "store/messages.h"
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
    void retrieveStoppedPartWayLosesNothing();
    void retrieveWhoseDeleteGoesUnansweredKeepsTheCopies();
    void retrieveWithTheDealerDownCopiesNothing();
    void cartFigures();
    void quantities_data();
    void quantities();
    void orderIsAllOrNothing();
    void orderWithTheDealerDownStoresNoCost();
    void orderWithANulTextWritesNothing_data();
    void orderWithANulTextWritesNothing();
    void orderWhoseCostsFailAtCommitIsTriedOnce_data();
    void orderWhoseCostsFailAtCommitIsTriedOnce();
    void orderWithoutAnAnswerStoresNoCost_data();
    void orderWithoutAnAnswerStoresNoCost();

private:
    // Makes the dealer's server fail a statement on a table (a delete or an insert) for rows whose
    // column holds the value, as a dealer that stops part-way would.
    void failAtDealer(const QString &table, const QString &operation, const QString &column,
                      const QString &value);
    void stopFailing(const QString &table);
    dealer_link::Order twoLineOrder();
};

void tst_dealer_rows::failAtDealer(const QString &table, const QString &operation, const QString &column,
                                   const QString &value)
{
    data::Connection dealer = fx->dealerDirect();
    dealer.exec(QStringLiteral("CREATE OR REPLACE FUNCTION stop_here() RETURNS trigger AS $$ BEGIN RAISE "
                               "EXCEPTION 'dealer stopped'; END $$ LANGUAGE plpgsql"));
    const QString row = operation == "DELETE" ? "OLD" : "NEW";
    dealer.exec(QStringLiteral("CREATE TRIGGER stop_%1 BEFORE %2 ON %1 FOR EACH ROW WHEN (%3.%4 = '%5') "
                               "EXECUTE FUNCTION stop_here()")
                    .arg(table, operation, row, column, value));
}

void tst_dealer_rows::stopFailing(const QString &table)
{
    data::Connection dealer = fx->dealerDirect();
    dealer.exec(QStringLiteral("DROP TRIGGER stop_%1 ON %1").arg(table));
}

void tst_dealer_rows::rowFormsReachTheDealerColumnByColumn_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QStringList>("row");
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
    QTest::newRow("new message")
        << 1 << ten
        << QStringList{"7", "D-1", "M", "Dont wait", "Its late, isnt it", "6/15/26 10:00:00 AM", "NA", "NA"};
    QTest::newRow("new message at midnight")
        << 1 << midnight
        << QStringList{"7", "D-1", "M", "Dont wait", "Its late, isnt it", "6/15/26", "NA", "NA"};
    QTest::newRow("empty new message")
        << 2 << ten << QStringList{"7", "D-1", "M", "", "", "6/15/26 10:00:00 AM", "NA", "NA"};
    QTest::newRow("reply to the dealer's message") << 3 << ten
                                                   << QStringList{"7",
                                                                  "D-1",
                                                                  "M",
                                                                  "RE:Dealers news",
                                                                  "New phones in",
                                                                  "6/1/26 9:05:00 AM",
                                                                  "Well take two",
                                                                  "6/15/26 10:00:00 AM"};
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
    fx->setNow(now);
    const QString date = data::clock::generalDateText(data::clock::now());
    // A message the dealer started, and the dealer's reply to one of ours: the quoted dates go
    // as stored, every quoted text loses its apostrophes.
    const store::messages::Row dealers{"1", "Dealer's news", "New phone's in", "6/1/26 9:05:00 AM", "NA",
                                       "NA"};
    const store::messages::Row answer{
        "2", "RE:Our question", "When's it due?", "6/1/26 8:00:00 AM", "Tuesday works", "6/2/26 3:00:00 PM"};
    ddb::Item item;
    switch (form) {
    case 0:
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
        data::Connection dealer = data::Connection::dealer();
        ddb::send(dealer, item);
    }
    QCOMPARE(
        fx->dealerRows("SELECT CompanyID, DealerID, Type, Header, Omsg, Odate, RMsg, Rdate FROM DLRMessage"),
        QList<QStringList>{row});
}

void tst_dealer_rows::retrieveCopiesThenDeletesExactlyTheRowsRead()
{
    QString why;
    if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
    fx->run("INSERT INTO Message (header, OMsg, ODate, RMsg, RDate) VALUES ('Older', 'x', 'd', 'NA', 'NA')");
    fx->addUserMessage({"7", "  Twice ", " same ", "6/1/26", "NA", "NA"});
    fx->addUserMessage({"70", "Another company", "b", "6/1/26", "NA", "NA"});
    fx->addUserMessage({"7", "  Twice ", " same ", "6/1/26", "NA", "NA"});
    fx->addUserMessage(
        {"7", QVariant(QMetaType(QMetaType::QString)), "no header", "6/2/26", "Sure", "6/3/26"});
    fx->addUserMessage({"7", "Not quite twice", " same ", "6/1/26", "NA", "NA"});

    QList<int> counted;
    QStringList stored;
    const auto r = dealer_link::RetrieveMessages(
        "7", {[&](int n) { counted << n; }, {},
              [&](const store::messages::Row &m) { stored << m.messageid + " " + m.header; }});
    QCOMPARE(r.outcome, dealer_link::SendOutcome::Sent);
    QCOMPARE(counted, QList<int>{4});
    QCOMPARE(r.copied, 4);
    QCOMPARE(stored, (QStringList{"2 Twice", "3 Twice", "4 ", "5 Not quite twice"}));
    QCOMPARE(fx->rows("SELECT header, OMsg, ODate, RMsg, RDate FROM Message ORDER BY messageid"),
             (QList<QStringList>{{"Older", "x", "d", "NA", "NA"},
                                 {"Twice", "same", "6/1/26", "NA", "NA"},
                                 {"Twice", "same", "6/1/26", "NA", "NA"},
                                 {"", "no header", "6/2/26", "Sure", "6/3/26"},
                                 {"Not quite twice", "same", "6/1/26", "NA", "NA"}}));
    QCOMPARE(fx->dealerRows("SELECT CompanyID, header FROM USRMessage"),
             (QList<QStringList>{{"70", "Another company"}}));

    // Nothing left for the company: the count is 0 and nothing changes.
    QCOMPARE(dealer_link::RetrieveMessages("7", {[&](int n) { counted << n; }, {}, {}}).copied, 0);
    QCOMPARE(counted.last(), 0);
    QCOMPARE(fx->count("Message"), 5);
}

void tst_dealer_rows::removalMatchesEveryColumnNullsIncluded()
{
    QString why;
    if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
    data::Connection dealer = fx->dealerDirect();
    const auto add = [&](const char *values) {
        dealer.exec(QString("INSERT INTO USRMessage (CompanyID, header, OMsg, Odate, RMsg, RDate) VALUES (%1)")
                        .arg(values));
    };
    add("'7', 'Hello', 'a', 'd1', 'NA', 'NA'");
    add("'7', 'Hello', 'a', 'd1', 'NA', 'NA'");
    add("'7', NULL, 'b', 'd2', NULL, 'NA'");
    // Alike but for one column, or for an empty text against NULL: they stay.
    add("'7', 'Hello', 'a', 'd1', 'NA', 'NA '");
    add("'7', '', 'b', 'd2', NULL, 'NA'");
    add("'70', 'Hello', 'a', 'd1', 'NA', 'NA'");

    const QVariant null(QMetaType(QMetaType::QString));
    const store::dealer_database::UserMessage plain{"7", "Hello", "a", "d1", "NA", "NA"};
    const store::dealer_database::UserMessage withNull{"7", null, "b", "d2", null, "NA"};
    // Rows with and without NULL in one statement; the twin goes with its match.
    QCOMPARE(store::dealer_database::removeUserMessages(dealer, {withNull, plain}), 3);
    QCOMPARE(fx->dealerRows("SELECT CompanyID, coalesce(header, 'null'), RDate FROM USRMessage ORDER BY "
                            "CompanyID, header, RDate"),
             (QList<QStringList>{{"7", "", "NA"}, {"7", "Hello", "NA "}, {"70", "Hello", "NA"}}));
}

void tst_dealer_rows::retrieveStoppedPartWayLosesNothing()
{
    QString why;
    if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
    // More rows than one statement deletes: two identical ones on either side of the border between
    // the statements, and one the dealer refuses to delete in the second statement.
    const int limit = store::dealer_database::RemoveLimit;
    const int total = limit + 100;
    {
        data::Connection dealer = fx->dealerDirect();
        data::Transaction t(dealer);
        for (int i = 0; i < total; ++i) {
            const QString header = i == 10 || i == limit + 50 ? "Same"
                                   : i == limit + 30          ? "Stop"
                                                              : QString("Note %1").arg(i);
            dealer.exec(
                "INSERT INTO USRMessage (CompanyID, header, OMsg, Odate, RMsg, RDate) VALUES (?, ?, ?, ?, ?, "
                "?)",
                {"7", header, "t", "d", "NA", "NA"});
        }
        t.commit();
    }
    failAtDealer("USRMessage", "DELETE", "header", "Stop");

    int copied = 0, listed = 0;
    int dealerRowsAtLastCopy = -1;
    auto r = dealer_link::RetrieveMessages(
        "7", {{},
              [&] {
                  if (++copied == total) dealerRowsAtLastCopy = int(fx->dealerRows("SELECT 1 FROM USRMessage").size());
              },
              [&](const store::messages::Row &) { ++listed; }});
    QCOMPARE(r.outcome, dealer_link::SendOutcome::DealerFailed);
    QCOMPARE(r.dealer.failure, data::DealerFailure::StatementRefused);
    QVERIFY(!r.mayComeAgain);
    QCOMPARE(r.count, total);
    // The bar moves with each message as it is copied; every copy is stored before any row is
    // deleted at the dealer.
    QCOMPARE(copied, total);
    QCOMPARE(dealerRowsAtLastCopy, total);
    // The first statement deleted its rows, the second "Same" with its twin; the copies of the
    // second statement's rows, which the dealer refused to delete, were taken back: they stay only
    // at the dealer.
    QCOMPARE(r.copied, limit + 1);
    QCOMPARE(listed, limit + 1);
    QCOMPARE(fx->count("Message"), limit + 1);
    QCOMPARE(fx->rows("SELECT COUNT(*) FROM Message WHERE header = 'Same'"), (QList<QStringList>{{"2"}}));
    const QList<QStringList> left = fx->dealerRows("SELECT header FROM USRMessage");
    QCOMPARE(left.size(), 99);
    QVERIFY(!left.contains(QStringList{"Same"}));
    QVERIFY(left.contains(QStringList{"Stop"}));
    QVERIFY(!left.contains(QStringList{QString("Note %1").arg(limit - 1)}));
    QVERIFY(left.contains(QStringList{QString("Note %1").arg(limit)}));

    // The next retrieve brings the rest: every message once, none lost.
    stopFailing("USRMessage");
    r = dealer_link::RetrieveMessages("7", {});
    QCOMPARE(r.outcome, dealer_link::SendOutcome::Sent);
    QCOMPARE(r.copied, 99);
    QCOMPARE(fx->count("Message"), total);
    QCOMPARE(fx->rows("SELECT COUNT(*) FROM Message WHERE header = 'Same'"), (QList<QStringList>{{"2"}}));
    QVERIFY(fx->dealerRows("SELECT header FROM USRMessage").isEmpty());
}

void tst_dealer_rows::retrieveWhoseDeleteGoesUnansweredKeepsTheCopies()
{
    QString why;
    if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
    for (const char *header : {"One", "Two", "Three"})
        fx->addUserMessage({"7", header, "t", "6/1/26", "NA", "NA"});
    StallingProxy proxy(quint16(data::settings::dealerPort().toUInt()));
    const QString serverPort = data::settings::dealerPort();
    data::settings::setValue("Dealer/Port", QString::number(proxy.port()));
    fx->shortenTimeBounds();
    proxy.stallAfter("Three"); // a value the delete binds: the statement itself has gone out

    const auto r = dealer_link::RetrieveMessages("7", {});
    QCOMPARE(r.outcome, dealer_link::SendOutcome::DealerFailed);
    QCOMPARE(r.dealer.failure, data::DealerFailure::OutcomeUnknown);
    QVERIFY(r.mayComeAgain);
    QCOMPARE(r.copied, 3);
    QCOMPARE(fx->count("Message"), 3);
    // The delete reaches the dealer late: the copies kept are the only ones, none lost.
    proxy.release();
    data::settings::setValue("Dealer/Port", serverPort);
    QTRY_VERIFY(fx->dealerRows("SELECT header FROM USRMessage").isEmpty());
    QCOMPARE(dealer_link::RetrieveMessages("7", {}).copied, 0);
    QCOMPARE(fx->count("Message"), 3);
}

void tst_dealer_rows::retrieveWithTheDealerDownCopiesNothing()
{
    fx->useDeadDealerServer();
    int counted = -1;
    const auto r = dealer_link::RetrieveMessages("7", {[&](int n) { counted = n; }, {}, {}});
    QCOMPARE(r.outcome, dealer_link::SendOutcome::DealerFailed);
    QCOMPARE(r.dealer.failure, data::DealerFailure::NotReached);
    QCOMPARE(r.count, -1);
    QCOMPARE(counted, -1);
    QCOMPARE(fx->count("Message"), 0);
}

void tst_dealer_rows::cartFigures()
{
    using namespace dealer_link;
    QCOMPARE(linePrice("2", "6.99"), 13.98);
    QCOMPARE(linePrice("3", "0.335"), 1.01); // to the cent, a half away from zero
    QCOMPARE(linePrice("1", "abc"), 0.0);
    QCOMPARE(linePrice("1500", "1,200.00"), 1500.0); // the unit price's leading number
    QList<CartLine> cart{{"2", "Ann", "CLA", "A", 13.98, "$13.98", "1"},
                         {"1", "Bob", "Case", "A", 1200.00, "$1,200.00", "2"},
                         {"1500", "Ann", "CLA", "A", 0.1, "$0.10", "1"}};
    QCOMPARE(totalOf(cart), 1214.08);
    QCOMPARE(shippingAfterAdd(2, "1500"), 1502.0);
    QCOMPARE(shippingAfterAdd(0, "1.5"), 2.0); // an add rounds, a half up
    QCOMPARE(shippingOf({{"1.5", "Ann", "CLA", "A", 0, "", "1"}}), 1.5);
    QCOMPARE(shippingOf({}), 0.0);
    QCOMPARE(totalOf({}), 0.0);
    QCOMPARE(costDescription(cart.at(0)), QString("2 x CLA - A"));
    QCOMPARE(orderText(cart.mid(0, 2), {"V60", "NA"}), QString("2,CLA,A,V60;1,Case,A,NA;"));
}

void tst_dealer_rows::quantities_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    for (const char *ok : {"1", "2", "01", "999999999"})
        QTest::newRow(ok) << QString(ok) << true;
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
    QCOMPARE(fx->count("Cost"), 0);
    QVERIFY(fx->dealerRows("SELECT Type FROM DLRMessage").isEmpty());

    // Placed again: one set of rows.
    stopFailing("DLRMessage");
    QCOMPARE(dealer_link::PlaceOrder(order).outcome, dealer_link::OrderOutcome::Placed);
    const QString ann = order.lines.at(0).phoneId, bob = order.lines.at(1).phoneId;
    QCOMPARE(
        fx->rows("SELECT phoneid, companyid, accountid, month, year, amount, type, description FROM Cost "
                 "ORDER BY costid"),
        (QList<QStringList>{
            {ann, order.coId, order.accId, "6", "2026", "13.98", "Accessory", "2 x CLA - A"},
            {bob, order.coId, order.accId, "6", "2026", "6.99", "Accessory", "1 x Bob's Case - Leather"}}));
    QCOMPARE(
        fx->dealerRows("SELECT CompanyID, DealerID, Type, Header, Omsg, Odate, RMsg, Rdate FROM DLRMessage"),
        (QList<QStringList>{{order.coId, "D-1", "A", "Accessory Order", "2,CLA,A,V60;1,Bobs Case,Leather,K9;",
                             "6/15/26 10:00:00 AM", "NA", "NA"}}));

    // A line whose phone is gone: nothing is written, the alias is named.
    fx->run("DELETE FROM Phone WHERE phoneid = ?", {bob.toLongLong()});
    const auto r = dealer_link::PlaceOrder(order);
    QCOMPARE(r.outcome, dealer_link::OrderOutcome::PhoneGone);
    QCOMPARE(r.alias, QString("Bob"));
    QCOMPARE(fx->count("Cost"), 2);
    QCOMPARE(fx->dealerRows("SELECT Type FROM DLRMessage").size(), 1);
}

void tst_dealer_rows::orderWithTheDealerDownStoresNoCost()
{
    const dealer_link::Order order = twoLineOrder();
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
    const QString nul = QString("ab") + QChar(0) + "cd";
    if (inModel)
        fx->run("UPDATE Phone SET model = ? WHERE phoneid = ?", {nul, order.lines.at(1).phoneId.toLongLong()});
    else
        order.lines[1].name = nul;
    const auto r = dealer_link::PlaceOrder(order);
    QCOMPARE(r.outcome, dealer_link::OrderOutcome::DealerFailed);
    QCOMPARE(r.dealer.failure, data::DealerFailure::NotWhole);
    QCOMPARE(fx->count("Cost"), 0);
    QVERIFY(fx->dealerRows("SELECT Omsg FROM DLRMessage").isEmpty());
}

void tst_dealer_rows::orderWhoseCostsFailAtCommitIsTriedOnce_data()
{
    QTest::addColumn<int>("failures");
    QTest::newRow("the second try stores them") << 1;
    QTest::newRow("both tries fail") << 1000;
}

void tst_dealer_rows::orderWhoseCostsFailAtCommitIsTriedOnce()
{
    QFETCH(int, failures);
    useBackend(Fixture::Backend::Postgres);
    SKIP_UNLESS_AVAILABLE(Fixture::Backend::Postgres);
    QString why;
    if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
    const dealer_link::Order order = twoLineOrder();
    // A check the server makes only at commit, as another program's constraint would; a sequence
    // counts the failures across the rolled-back transactions.
    fx->run("CREATE SEQUENCE commit_failures");
    fx->run(QString("CREATE FUNCTION refuse_at_commit() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN IF "
                    "nextval(''commit_failures'') <= %1 THEN RAISE EXCEPTION ''refused at commit''; END IF; "
                    "RETURN NULL; END'")
                .arg(failures));
    fx->run("CREATE CONSTRAINT TRIGGER cost_at_commit AFTER INSERT ON Cost DEFERRABLE INITIALLY DEFERRED "
            "FOR EACH ROW EXECUTE FUNCTION refuse_at_commit()");

    const auto r = dealer_link::PlaceOrder(order);
    QCOMPARE(fx->dealerRows("SELECT Type FROM DLRMessage"), (QList<QStringList>{{"A"}}));
    if (failures == 1) {
        QCOMPARE(r.outcome, dealer_link::OrderOutcome::Placed);
        QCOMPARE(fx->rows("SELECT description, amount FROM Cost ORDER BY costid"),
                 (QList<QStringList>{{"2 x CLA - A", "13.98"}, {"1 x Bob's Case - Leather", "6.99"}}));
    } else {
        QCOMPARE(r.outcome, dealer_link::OrderOutcome::SentNotStored);
        QCOMPARE(fx->count("Cost"), 0);
        QCOMPARE(dealer_link::unstoredCostsText(order.lines),
                 QString("Ann, 2 x CLA - A, $13.98; Bob, 1 x Bob's Case - Leather, $6.99"));
    }
}

void tst_dealer_rows::orderWithoutAnAnswerStoresNoCost_data()
{
    QTest::addColumn<bool>("cut");
    QTest::newRow("the dealer stalls") << false;
    QTest::newRow("the connection breaks") << true;
}

void tst_dealer_rows::orderWithoutAnAnswerStoresNoCost()
{
    QFETCH(bool, cut);
    QString why;
    if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
    const dealer_link::Order order = twoLineOrder();
    StallingProxy proxy(quint16(data::settings::dealerPort().toUInt()));
    data::settings::setValue("Dealer/Port", QString::number(proxy.port()));
    fx->shortenTimeBounds();
    // The row's values, bound: the statement itself has gone out.
    cut ? proxy.cutAfter("Accessory Order") : proxy.stallAfter("Accessory Order");

    const auto r = dealer_link::PlaceOrder(order);
    QCOMPARE(r.outcome, dealer_link::OrderOutcome::DealerFailed);
    QCOMPARE(r.dealer.failure, data::DealerFailure::OutcomeUnknown);
    QCOMPARE(fx->count("Cost"), 0);
    // The dealer has the order all the same, once its answer would have come.
    proxy.release();
    QTRY_COMPARE(fx->dealerRows("SELECT Type, Header FROM DLRMessage"),
                 (QList<QStringList>{{"A", "Accessory Order"}}));
}

QTEST_MAIN(tst_dealer_rows)
#include "tst_dealer_rows.moc"
