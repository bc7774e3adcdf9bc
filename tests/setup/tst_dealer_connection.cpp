/*
 * Checks that the dealer database opens from the stored settings alone. A row written through
 * data::Connection::dealer() is read back over a separate direct connection from the fixture. The
 * failure cases point the fixture at a dead server or set a wrong password. They then require that
 * opening throws data::DbError with a non-empty message that carries neither the password nor any
 * piece of the connection text. Cases that need a real dealer server are skipped, with the
 * fixture's reason, when none is available.
 */
#include "data/database.h"
#include "data/settings.h"
#include "support/fixture_test.h"

#include <QtTest>

using testsupport::Fixture;

// The dealer's database as every dealer operation opens it: from the settings alone, over ODBC.
class tst_dealer_connection : public testsupport::FixtureTest
{
    Q_OBJECT
private slots:
    void opensTheDealerDatabaseFromTheSettings();
    void failsCleanly_data();
    void failsCleanly();
};

void tst_dealer_connection::opensTheDealerDatabaseFromTheSettings()
{
    QString why;
    // useDealerServer fills why when no dealer server can be used, and the test is skipped with
    // that text.
    if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
    {
        data::Connection dealer = data::Connection::dealer();
        // The header mixes a quote, a semicolon, braces and an equals sign, all of which mean
        // something in SQL and in connection strings, so the bound parameter must carry them
        // through unchanged.
        dealer.exec("INSERT INTO DLRMessage (CompanyID, DealerID, Type, Header, oMsg, oDate, rMsg, rDate) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                    {QString("7"), QString("1"), QString("M"), QString("It's; {odd} = text"), QString("body"),
                     QString("6/15/2026"), QString("NA"), QString("NA")});
    } // closed at the end of the operation
    data::Connection reader = fx->dealerDirect();
    QSqlQuery q = reader.exec("SELECT CompanyID, Type, Header FROM DLRMessage");
    QVERIFY(q.next());
    QCOMPARE((QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()}),
             (QStringList{"7", "M", "It's; {odd} = text"}));
    // The inserted row must be the only one the reader sees.
    QVERIFY(!q.next());
}

void tst_dealer_connection::failsCleanly_data()
{
    QTest::addColumn<bool>("realServer");
    QTest::addColumn<QString>("password");
    QTest::newRow("server down") << false << "secret-not-shown";
    QTest::newRow("wrong password") << true << "wr0ng;PWD={x}";
}

void tst_dealer_connection::failsCleanly()
{
    QFETCH(bool, realServer);
    QFETCH(QString, password);
    if (realServer) {
        QString why;
        if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
    } else {
        fx->useDeadDealerServer();
    }
    // This is written after the server is chosen, so dealer() reads this row's password from the
    // settings.
    data::settings::setDealerPassword(password);
    try {
        data::Connection dealer = data::Connection::dealer();
        QFAIL("the dealer database was opened");
    } catch (const data::DbError &e) {
        // The reason names no secret and no part of the connection text.
        const QString reason = QString::fromUtf8(e.what());
        QVERIFY(!reason.isEmpty());
        // Besides the whole password, the loop also rejects the PWD keyword and fragments of both
        // test passwords, ignoring case.
        for (const QString &secret : {password, QString("PWD"), QString("wr0ng"), QString("secret")})
            QVERIFY2(!reason.contains(secret, Qt::CaseInsensitive), qPrintable(reason));
    }
}

QTEST_MAIN(tst_dealer_connection)
#include "tst_dealer_connection.moc"
