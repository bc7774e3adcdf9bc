#include "data/database.h"
#include "data/settings.h"
#include "support/dealer_peers.h"
#include "support/fixture_test.h"

#include <QElapsedTimer>
#include <QtTest>

#include <atomic>
#include <thread>

using testsupport::Fixture;
using testsupport::StallingProxy;
using testsupport::TdsPeer;

// The dealer's database is given up on in bounded time, with every driver in use, however the
// server fails to answer. Most tests shorten the bounds (Fixture::shortenTimeBounds: open 2 s,
// statement 3 s); the two marked "real bound" wait out the program's own.
class tst_dealer_bounds : public testsupport::FixtureTest
{
    Q_OBJECT
private slots:
    void openGivesUpOnASilentServer_data();
    void openGivesUpOnASilentServer();
    void openGivesUpOnAServerThatStallsAfterSignIn();
    void statementGivesUpOnAStallingServer_data();
    void statementGivesUpOnAStallingServer();
    void answeringServerIsNotCutShort();
    void boundLeavesAnotherThreadsConnectionStanding_data();
    void boundLeavesAnotherThreadsConnectionStanding();
    void realBoundOfTheOpenTakes15Seconds();
    void realBoundOfAStatementTakes30Seconds();
};

namespace {

// Runs a dealer operation that must fail; returns how long it took, in milliseconds.
template <typename Operation> qint64 failingAfter(Operation operation)
{
    QElapsedTimer clock;
    clock.start();
    try {
        operation();
    } catch (const data::DbError &) {
        return clock.elapsed();
    }
    qWarning("the operation did not fail");
    return -1;
}

void insertOne(data::Connection &dealer)
{
    dealer.exec("INSERT INTO DLRMessage (CompanyID, DealerID, Type, Header, oMsg, oDate, rMsg, rDate) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                {QString("1"), QString("D-7"), QString("R"), QString("Problem"), QString("text"),
                 QString("6/15/26"), QString("NA"), QString("NA")});
}

} // namespace

void tst_dealer_bounds::openGivesUpOnASilentServer_data()
{
    QTest::addColumn<QString>("driver");
    QTest::newRow("FreeTDS") << "FreeTDS";
    QTest::newRow("PostgreSQL") << "PostgreSQL Unicode";
}

void tst_dealer_bounds::openGivesUpOnASilentServer()
{
    QFETCH(QString, driver);
    TdsPeer silent(TdsPeer::Mode::Silent);
    fx->useStandInDealer(silent.port(), driver);
    fx->shortenTimeBounds();
    const qint64 ms = failingAfter([] { data::Connection::dealer(); });
    QVERIFY2(ms >= 1500 && ms < 4000, qPrintable(QString::number(ms)));
    QVERIFY(silent.connections() >= 1);
}

void tst_dealer_bounds::openGivesUpOnAServerThatStallsAfterSignIn()
{
    TdsPeer peer(TdsPeer::Mode::StallAfterLogin);
    fx->useStandInDealer(peer.port());
    fx->shortenTimeBounds();
    const qint64 ms = failingAfter([] {
        data::Connection dealer = data::Connection::dealer();
        insertOne(dealer);
    });
    QVERIFY2(ms >= 1500 && ms < 4000, qPrintable(QString::number(ms)));
    QCOMPARE(peer.logins().size(), 1);
}

void tst_dealer_bounds::statementGivesUpOnAStallingServer_data()
{
    QTest::addColumn<bool>("postgres");
    QTest::newRow("FreeTDS") << false;
    QTest::newRow("PostgreSQL") << true;
}

void tst_dealer_bounds::statementGivesUpOnAStallingServer()
{
    QFETCH(bool, postgres);
    std::unique_ptr<TdsPeer> peer;
    std::unique_ptr<StallingProxy> proxy;
    if (postgres) {
        QString why;
        if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
        proxy = std::make_unique<StallingProxy>(quint16(data::settings::dealerPort().toUInt()));
        data::settings::setValue("Dealer/Port", QString::number(proxy->port()));
    } else {
        peer = std::make_unique<TdsPeer>();
        fx->useStandInDealer(peer->port());
    }
    fx->shortenTimeBounds();
    data::Connection dealer = data::Connection::dealer();
    insertOne(dealer); // answered
    postgres ? proxy->stall() : peer->stall();
    const qint64 ms = failingAfter([&] { insertOne(dealer); });
    QVERIFY2(ms >= 2500 && ms < 5000, qPrintable(QString::number(ms)));
}

void tst_dealer_bounds::answeringServerIsNotCutShort()
{
    QString why;
    if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
    fx->shortenTimeBounds();
    data::Connection dealer = data::Connection::dealer();
    // Longer than the open's bound, within the statement's: the server answers in time.
    QCOMPARE(dealer.scalar("SELECT 'done' FROM pg_sleep(2.5)"), QString("done"));
    QTest::qWait(3500); // idle past the statement's bound: nothing is cut while no call waits
    QCOMPARE(dealer.scalar("SELECT 'again'"), QString("again"));
}

// Real bound: takes about 15 s.
void tst_dealer_bounds::boundLeavesAnotherThreadsConnectionStanding_data()
{
    QTest::addColumn<bool>("opened");
    QTest::newRow("open given up") << false;
    QTest::newRow("statement given up") << true;
}

void tst_dealer_bounds::boundLeavesAnotherThreadsConnectionStanding()
{
    QFETCH(bool, opened);
    SKIP_UNLESS_AVAILABLE(Fixture::Backend::Postgres);
    useBackend(Fixture::Backend::Postgres); // the working database on a server, over TCP
    QString why;
    if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
    StallingProxy proxy(quint16(data::settings::dealerPort().toUInt()));
    data::settings::setValue("Dealer/Port", QString::number(proxy.port()));
    fx->shortenTimeBounds();
    proxy.stall(); // the dealer's open waits from its first word
    std::atomic<qint64> ms{-1};
    std::thread dealer([&] {
        ms = failingAfter([] {
            data::Connection c = data::Connection::dealer();
            insertOne(c);
        });
    });
    // Opened on this thread while the dealer's open is under way.
    QTest::qWait(300);
    data::Connection local = data::Connection::local();
    if (opened) {
        proxy.release();
        proxy.stallAfter("D-7"); // then the insert goes unanswered
    }
    dealer.join();
    QVERIFY2(ms >= 1500 && ms < 5000, qPrintable(QString::number(ms)));
    QCOMPARE(local.scalar("SELECT COUNT(*) FROM Company"), QString("0"));
}

void tst_dealer_bounds::realBoundOfTheOpenTakes15Seconds()
{
    TdsPeer silent(TdsPeer::Mode::Silent);
    fx->useStandInDealer(silent.port());
    const qint64 ms = failingAfter([] { data::Connection::dealer(); });
    QVERIFY2(ms >= 14000 && ms < 17000, qPrintable(QString::number(ms)));
}

// Real bound: takes about 30 s.
void tst_dealer_bounds::realBoundOfAStatementTakes30Seconds()
{
    QString why;
    if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
    StallingProxy proxy(quint16(data::settings::dealerPort().toUInt()));
    data::settings::setValue("Dealer/Port", QString::number(proxy.port()));
    data::Connection dealer = data::Connection::dealer();
    proxy.stall();
    const qint64 ms = failingAfter([&] { insertOne(dealer); });
    QVERIFY2(ms >= 29000 && ms < 33000, qPrintable(QString::number(ms)));
}

QTEST_MAIN(tst_dealer_bounds)
#include "tst_dealer_bounds.moc"
