/*
 * Checks that each way an attempt on the dealer's database can fail comes back as its own
 * DealerFailure value, and that each value reads as its own sentence. Open failures are staged in
 * three ways: a dead server, a local TdsPeer that stays silent or refuses the sign-in, or the real
 * dealer test server given a wrong password or database name. The real-server rows skip when that
 * server is not available. Statement and length checks run inside data::onDealer, which returns a
 * DealerOutcome for what happened in its lambda. The sentence rows call dealerFailureText
 * directly, with no connection at all.
 */
#include "data/database.h"
#include "data/dealer_opening.h"
#include "data/settings.h"
#include "store/dealer_database.h"
#include "support/dealer_peers.h"
#include "support/fixture_test.h"

#include <QtTest>

using testsupport::TdsPeer;
namespace ddb = store::dealer_database;

// How a failure on the dealer's database is told apart: a server not reached, a sign-in refused,
// a statement refused, a text refused before it is sent; each with its one sentence.
class tst_dealer_outcomes : public testsupport::FixtureTest
{
    Q_OBJECT
private slots:
    void openFailures_data();
    void openFailures();
    void statementFailures();
    void textsTheDealerCannotTakeAreNotSent_data();
    void textsTheDealerCannotTakeAreNotSent();
    void sentences_data();
    void sentences();
};

// Each row names a fault to stage and the failure it must map to. A port with no listener and a
// server that never answers both count as NotReached, and a refusal by either driver counts as
// SignInRefused.
void tst_dealer_outcomes::openFailures_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("failure");
    QTest::newRow("nothing listens") << "dead" << int(data::DealerFailure::NotReached);
    QTest::newRow("a silent server") << "silent" << int(data::DealerFailure::NotReached);
    QTest::newRow("FreeTDS: login failed") << "tds refuses" << int(data::DealerFailure::SignInRefused);
    QTest::newRow("PostgreSQL: wrong password") << "password" << int(data::DealerFailure::SignInRefused);
    QTest::newRow("PostgreSQL: no such database") << "database" << int(data::DealerFailure::SignInRefused);
}

void tst_dealer_outcomes::openFailures()
{
    QFETCH(QString, fault);
    QFETCH(int, failure);
    std::unique_ptr<TdsPeer> peer;
    if (fault == "dead") {
        fx->useDeadDealerServer();
    } else if (fault == "silent" || fault == "tds refuses") {
        // The peer is held in the pointer declared above the branches, so it outlives the open
        // attempt and its logins can still be read afterwards.
        peer = std::make_unique<TdsPeer>(fault == "silent" ? TdsPeer::Mode::Silent : TdsPeer::Mode::RefuseSignIn);
        fx->useStandInDealer(peer->port());
        // Called for both peer modes, so the wait on a peer that never answers is bounded short
        // before the open gives up.
        fx->shortenTimeBounds();
    } else {
        QString why;
        if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
        // Any other fault that reaches this branch sets a database name the server has no database
        // for.
        if (fault == "password")
            data::settings::setDealerPassword("not-the-password");
        else
            data::settings::setValue("Dealer/Database", "no_such_database");
    }
    // A failed open gives no dealer but still carries the outcome that says why.
    const data::DealerOpening opening = data::openDealer("test");
    QVERIFY(!opening.dealer);
    QCOMPARE(int(opening.outcome.failure), failure);
    // Exactly one login reached the refusing peer, so the refusal is reported after a single
    // attempt rather than after retries.
    if (fault == "tds refuses") QCOMPARE(peer->logins().size(), 1);
}

void tst_dealer_outcomes::statementFailures()
{
    QString why;
    if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
    data::DealerOpening opening = data::openDealer("test");
    QVERIFY(opening.dealer);
    // A table the dealer does not have: refused, and the connection serves on.
    data::DealerOutcome o =
        data::onDealer("test", [&] { opening.dealer->exec("INSERT INTO NoSuchTable (a) VALUES (?)", {"x"}); });
    // The failure is StatementRefused rather than NotReached or OutcomeUnknown, because the server
    // answered and said no.
    QCOMPARE(o.failure, data::DealerFailure::StatementRefused);
    // The same connection then answers a plain select, so a refused statement does not leave it
    // unusable.
    QCOMPARE(opening.dealer->scalar("SELECT 'still here'"), QString("still here"));
}

// limit is the maximum reported in the outcome for a TooLong row, and 0 otherwise. A length of -1
// marks the NUL row rather than a real length.
void tst_dealer_outcomes::textsTheDealerCannotTakeAreNotSent_data()
{
    QTest::addColumn<int>("column"); // 0 the message text (4,000), 1 the header (255)
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("failure");
    QTest::addColumn<int>("limit");
    QTest::newRow("text at its limit") << 0 << 4000 << int(data::DealerFailure::None) << 0;
    QTest::newRow("text one over") << 0 << 4001 << int(data::DealerFailure::TooLong) << 4000;
    QTest::newRow("a megabyte of text") << 0 << 1000000 << int(data::DealerFailure::TooLong) << 4000;
    QTest::newRow("header one over") << 1 << 256 << int(data::DealerFailure::TooLong) << 255;
    // NotWhole with no limit: the text is refused for what it holds, not for its size.
    QTest::newRow("text with NUL") << 0 << -1 << int(data::DealerFailure::NotWhole) << 0;
}

void tst_dealer_outcomes::textsTheDealerCannotTakeAreNotSent()
{
    QFETCH(int, column);
    QFETCH(int, length);
    QFETCH(int, failure);
    QFETCH(int, limit);
    QString why;
    if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
    // Every character is é, outside ASCII, so the limit counts characters: 4000 of them pass even
    // though their UTF-8 form is 8000 bytes.
    const QString text = length < 0 ? QString("ab") + QChar(0) + "cd" : QString(length, QChar(u'é'));
    // Only the column under test gets the text and the other keeps a short fixed value, so any
    // failure belongs to that column.
    const ddb::Item item = ddb::newMessage("7", "D-1", column == 1 ? text : "Subject", column == 0 ? text : "Hi",
                                           "6/15/26 10:00:00 AM");
    data::DealerOpening opening = data::openDealer("test");
    const data::DealerOutcome o = data::onDealer("test", [&] { ddb::send(*opening.dealer, item); });
    QCOMPARE(int(o.failure), failure);
    QCOMPARE(o.limit, limit);
    // Nothing reaches DLRMessage when a text is refused. Only the row at its limit is stored.
    QCOMPARE(fx->dealerRows("SELECT Type FROM DLRMessage").size(), failure == int(data::DealerFailure::None) ? 1 : 0);
}

// Most sentences begin with the lead text passed in. OutcomeUnknown with an item named, and
// PasswordUnreadable, put their own opening in its place. With an empty item, OutcomeUnknown keeps
// the lead and drops the item part.
void tst_dealer_outcomes::sentences_data()
{
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("sentence");
    using F = data::DealerFailure;
    QTest::newRow("not reached") << int(F::NotReached) << "The Message"
                                 << "Message Not Sent, The Dealer Cannot Be Reached...";
    QTest::newRow("sign-in") << int(F::SignInRefused) << "The Message"
                             << "Message Not Sent, The Dealer Refused The Sign-In, Please Check The Dealer Settings...";
    QTest::newRow("statement") << int(F::StatementRefused) << "The Message"
                               << "Message Not Sent, The Dealer Refused It, Its Reason Is In The Log...";
    QTest::newRow("unknown") << int(F::OutcomeUnknown) << "The Message"
                             << "The Dealer Stopped Answering, The Message May Still Have Reached It...";
    QTest::newRow("unknown read") << int(F::OutcomeUnknown) << ""
                                  << "Message Not Sent, The Dealer Stopped Answering...";
    QTest::newRow("password") << int(F::PasswordUnreadable) << "The Message"
                              << "The Stored Password Cannot Be Read, Please Enter It Again...";
    QTest::newRow("NUL") << int(F::NotWhole) << "The Message"
                         << "Message Not Sent, It Holds A Character The Dealer Cannot Receive...";
    QTest::newRow("too long") << int(F::TooLong) << "The Message"
                              << "Message Not Sent, A Text Is Longer Than The Dealer's Limit Of 4,000 Characters...";
}

void tst_dealer_outcomes::sentences()
{
    QFETCH(int, failure);
    QFETCH(QString, item);
    QFETCH(QString, sentence);
    // The limit reads the same under any regional settings.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString text =
        data::dealerFailureText({data::DealerFailure(failure), {}, 4000}, "Message Not Sent", item);
    // The default locale is restored before the compare, so a failing compare does not leave
    // German settings for later rows.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(text, sentence);
}

QTEST_MAIN(tst_dealer_outcomes)
#include "tst_dealer_outcomes.moc"
