/*
 * Checks how the dealer settings become the text handed to each ODBC driver. odbcDriverKind sorts
 * a driver name into a kind, and that kind decides which values may pass. For FreeTDS, a local
 * TdsPeer records the sign-in, so user, password and database are compared as received. For
 * PostgreSQL, a real role is created with the login and password under test and the session is
 * asked who it is. For SQLite, the file created on disk is checked. Any value a driver cannot
 * carry must throw SettingError naming the setting before any connection reaches the peer.
 */
#include "data/database.h"
#include "data/settings.h"
#include "support/dealer_peers.h"
#include "support/fixture_test.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

using testsupport::Fixture;
using testsupport::TdsPeer;

// What each dealer driver receives of the dealer settings: every value as set, or a refusal that
// names the setting and sends nothing.
class tst_dealer_text : public testsupport::FixtureTest
{
    Q_OBJECT
private slots:
    void driverKinds_data();
    void driverKinds();
    void freeTdsSignsInWithTheValuesAsSet_data();
    void freeTdsSignsInWithTheValuesAsSet();
    void postgresSignsInWithTheValuesAsSet_data();
    void postgresSignsInWithTheValuesAsSet();
    void sqliteOpensTheFileAsSet_data();
    void sqliteOpensTheFileAsSet();
    void refusalNamesTheSettingAndSendsNothing_data();
    void refusalNamesTheSettingAndSendsNothing();
};

namespace {

// The password goes through its own setter and every other key through setValue, so a data row can
// name Dealer/Password like any other setting.
void set(const QString &key, const QString &value)
{
    if (key == "Dealer/Password")
        data::settings::setDealerPassword(value);
    else
        data::settings::setValue(key, value);
}

// %1 is filled with the setting's key by arg in the refusal test.
const QString CannotCarry = "The Setting %1 Holds Characters That Cannot Be Passed To The Database Driver...";
const QString TooLong = "The Setting %1 Is Too Long For The Database Driver...";
const QString NotAPort = "The Setting %1 Is Not A Port Number...";

} // namespace

// Only the exact name SQLite3 counts as SQLite, while plain SQLite is Other. A full library path
// ending in libtdsodbc.so also counts as FreeTDS, and an empty name is Other.
void tst_dealer_text::driverKinds_data()
{
    QTest::addColumn<QString>("driver");
    QTest::addColumn<int>("kind");
    QTest::newRow("FreeTDS") << "FreeTDS" << int(data::OdbcDriverKind::FreeTds);
    QTest::newRow("its library") << "/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so"
                                 << int(data::OdbcDriverKind::FreeTds);
    QTest::newRow("PostgreSQL Unicode") << "PostgreSQL Unicode" << int(data::OdbcDriverKind::PostgreSql);
    QTest::newRow("PostgreSQL ANSI") << "PostgreSQL ANSI" << int(data::OdbcDriverKind::PostgreSqlAnsi);
    QTest::newRow("SQLite3") << "SQLite3" << int(data::OdbcDriverKind::Sqlite);
    QTest::newRow("SQLite 2") << "SQLite" << int(data::OdbcDriverKind::Other);
    QTest::newRow("unknown") << "Some Driver" << int(data::OdbcDriverKind::Other);
    QTest::newRow("empty") << "" << int(data::OdbcDriverKind::Other);
}

void tst_dealer_text::driverKinds()
{
    QFETCH(QString, driver);
    QFETCH(int, kind);
    QCOMPARE(int(data::odbcDriverKind(driver)), kind);
}

// The rows carry the characters a connection string treats as syntax: braces, equals signs,
// semicolons, and a password that spells out a DRIVER attribute. Each value must arrive exactly as
// typed, so none may end its field early or add an attribute.
void tst_dealer_text::freeTdsSignsInWithTheValuesAsSet_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("database");
    QTest::newRow("plain") << "airsteward"
                           << "hunter2"
                           << "dealerdb";
    QTest::newRow("braces and equals") << "a}b=c{"
                                       << "p}w"
                                       << "d=b}";
    QTest::newRow("semicolons") << "ann;x"
                                << "p;w={x"
                                << "d;b";
    QTest::newRow("a driver named in the password") << "ann"
                                                    << "a}DRIVER=/nonexistent.so"
                                                    << "dealerdb";
    // Blanks at the ends are kept rather than trimmed. A password made only of blanks is a value,
    // not an empty one.
    QTest::newRow("edge blanks") << " ann "
                                 << "  "
                                 << " d ";
    QTest::newRow("beyond ASCII") << "ünï€"
                                  << "😀pässwörd"
                                  << "dé";
    // Each emoji is a surrogate pair, so 64 of them make 128 UTF-16 units, the same count as the
    // other two fields. The refusal rows show that 129 units, or 65 emoji, are refused.
    QTest::newRow("128 units each") << QString(128, 'u') << QString("😀").repeated(64) << QString(128, 'd');
    QTest::newRow("empty password") << "ann"
                                    << ""
                                    << "dealerdb";
}

void tst_dealer_text::freeTdsSignsInWithTheValuesAsSet()
{
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(QString, database);
    // The peer is declared before the connection's block, so it is still listening while the
    // connection signs in and while its logins are read.
    TdsPeer peer;
    fx->useStandInDealer(peer.port());
    set("Dealer/Login", login);
    set("Dealer/Password", password);
    set("Dealer/Database", database);
    {
        // The braces end the connection's scope, so it is gone before the logins are read.
        data::Connection dealer = data::Connection::dealer();
        dealer.exec("INSERT INTO DLRMessage (Type) VALUES (?)", {QString("R")});
    }
    const QList<TdsPeer::Login> logins = peer.logins();
    // A single login shows the values did not lead to a retry or a second attempt.
    QCOMPARE(logins.size(), 1);
    QCOMPARE(logins[0].user, login);
    QCOMPARE(logins[0].password, password);
    QCOMPARE(logins[0].database, database);
}

void tst_dealer_text::postgresSignsInWithTheValuesAsSet_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::newRow("braces, semicolons, equals") << "dealer_a"
                                                << "p}w;{=z";
    QTest::newRow("a driver named in the password") << "dealer_b"
                                                    << "}DRIVER=/nonexistent.so;x={";
    QTest::newRow("braces and equals in the login") << "a}b=c{"
                                                    << "x";
    QTest::newRow("edge blanks") << " b l "
                                 << " {x} ";
    QTest::newRow("beyond ASCII") << "ünï😀"
                                  << "ü€😀";
}

void tst_dealer_text::postgresSignsInWithTheValuesAsSet()
{
    QFETCH(QString, login);
    QFETCH(QString, password);
    QString why;
    // Skips when the dealer test server is not available, because a real role is needed.
    if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
    // Roles are made by statements the server quotes itself: no value is spliced into SQL here.
    auto runFormatted = [&](const QString &format, const QVariantList &values) {
        data::Connection admin = fx->dealerDirect();
        // format quotes the login as an identifier (%I) and the password as a literal (%L) on the
        // server. The two values travel as bound parameters, and only the fixed format text is
        // spliced into the statement.
        const QString statement = admin.scalar("SELECT format('" + format + "', ?::text, ?::text)", values);
        admin.exec(statement);
    };
    // The admin credentials are saved before the settings point at the new role, and they are set
    // back afterwards.
    const QString adminLogin = data::settings::dealerLogin();
    const QString adminPassword = data::settings::dealerPassword();
    // The %s slot gets an empty text, so the statement ends after the quoted name. A role of that
    // name already in place is dropped first.
    runFormatted("DROP ROLE IF EXISTS %I %s", {login, QString()});
    runFormatted("CREATE ROLE %I LOGIN PASSWORD %L", {login, password});

    set("Dealer/Login", login);
    set("Dealer/Password", password);
    QString signedInAs;
    {
        data::Connection dealer = data::Connection::dealer();
        // current_user names the role the server accepted, so a match shows the login arrived
        // unchanged.
        signedInAs = dealer.scalar("SELECT current_user");
    }
    set("Dealer/Login", adminLogin);
    set("Dealer/Password", adminPassword);
    runFormatted("DROP ROLE %I %s", {login, QString()});
    // The compare comes after the cleanup, so a mismatch still leaves the role dropped and the
    // settings restored.
    QCOMPARE(signedInAs, login);
}

void tst_dealer_text::sqliteOpensTheFileAsSet_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("plain") << "dealer.sqlite";
    QTest::newRow("braces, equals, blanks") << " {a}=b }.sqlite";
    QTest::newRow("starts with a closing brace") << "}x.sqlite";
}

void tst_dealer_text::sqliteOpensTheFileAsSet()
{
    QFETCH(QString, fileName);
    // The file goes in its own folder under the fixture's folder, so the listing afterwards can
    // show exactly one file.
    const QString dir = QDir(fx->dir()).filePath("dealer");
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(fileName);
    fx->useStandInDealer(1, "SQLite3");
    set("Dealer/Database", path);
    {
        data::Connection dealer = data::Connection::dealer();
        dealer.exec("CREATE TABLE t (x TEXT)");
    }
    // Only the one file named as set is there. Its name was not cut at a brace or blank or changed
    // by the driver.
    QCOMPARE(QDir(dir).entryList(QDir::Files), QStringList{fileName});
}

// Each row pairs a driver with a single bad setting, and the sentence names that setting. The rows
// show which characters each driver kind refuses: ODBC's reserved characters and edge blanks for
// an unknown driver, text outside ASCII for SQLite3 and PostgreSQL ANSI, and semicolons or braces
// for the others.
void tst_dealer_text::refusalNamesTheSettingAndSendsNothing_data()
{
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("FreeTDS: a brace, then attributes") << "FreeTDS"
                                                       << "Dealer/Login"
                                                       << "x};UID=sa;X={" << CannotCarry;
    QTest::newRow("FreeTDS: braces at the start") << "FreeTDS"
                                                  << "Dealer/Password"
                                                  << "{p}w" << CannotCarry;
    // 129 units is one past the 128 accepted by the FreeTDS sign-in rows.
    QTest::newRow("FreeTDS: 129 units") << "FreeTDS"
                                        << "Dealer/Password" << QString(129, 'p') << TooLong;
    // 65 emoji are 65 characters but 130 UTF-16 units, so the FreeTDS limit is counted in units.
    QTest::newRow("FreeTDS: 130 units in 65 characters")
        << "FreeTDS"
        << "Dealer/Login" << QString("😀").repeated(65) << TooLong;
    QTest::newRow("NUL") << "PostgreSQL Unicode"
                         << "Dealer/Password" << QString::fromLatin1("a\0b", 3) << CannotCarry;
    // A database name ending in .DSN is refused for FreeTDS even though every character in it is
    // plain.
    QTest::newRow("a file data source") << "FreeTDS"
                                        << "Dealer/Database"
                                        << "dealer.DSN" << CannotCarry;
    // Ports are checked whatever the driver: letters, 0 and 65536 are refused under three
    // different driver kinds.
    QTest::newRow("port with letters") << "FreeTDS"
                                       << "Dealer/Port"
                                       << "1433x" << NotAPort;
    QTest::newRow("port zero") << "PostgreSQL Unicode"
                               << "Dealer/Port"
                               << "0" << NotAPort;
    QTest::newRow("port too large") << "SQLite3"
                                    << "Dealer/Port"
                                    << "65536" << NotAPort;
    QTest::newRow("PostgreSQL: semicolon in the login") << "PostgreSQL Unicode"
                                                        << "Dealer/Login"
                                                        << "ann;x" << CannotCarry;
    QTest::newRow("PostgreSQL: braced database") << "PostgreSQL Unicode"
                                                 << "Dealer/Database"
                                                 << "{db}" << CannotCarry;
    QTest::newRow("SQLite: semicolon in the file") << "SQLite3"
                                                   << "Dealer/Database"
                                                   << "/tmp/a;b.sqlite" << CannotCarry;
    QTest::newRow("SQLite: beyond ASCII") << "SQLite3"
                                          << "Dealer/Database"
                                          << "/tmp/x主NoCreat=1" << CannotCarry;
    QTest::newRow("PostgreSQL ANSI: beyond ASCII") << "PostgreSQL ANSI"
                                                   << "Dealer/Password"
                                                   << "pé" << CannotCarry;
    // SQLite3 also has a length limit, shown here as refused at 4100 characters.
    QTest::newRow("SQLite: past the driver's buffer") << "SQLite3"
                                                      << "Dealer/Password" << QString(4100, 'p') << TooLong;
    QTest::newRow("other driver: ODBC's reserved characters") << "Some Driver"
                                                              << "Dealer/Password"
                                                              << "p!w" << CannotCarry;
    QTest::newRow("other driver: edge blank") << "Some Driver"
                                              << "Dealer/Server"
                                              << " host" << CannotCarry;
    // The driver setting is checked like the others, because a semicolon in its name would let it
    // add a DSN attribute.
    QTest::newRow("driver name with a semicolon") << "FreeTDS;DSN=x"
                                                  << "Dealer/Driver"
                                                  << "FreeTDS;DSN=x" << CannotCarry;
}

void tst_dealer_text::refusalNamesTheSettingAndSendsNothing()
{
    QFETCH(QString, driver);
    QFETCH(QString, setting);
    QFETCH(QString, value);
    QFETCH(QString, sentence);
    // The peer only counts connections, since the refusal must come before any connection is made.
    TdsPeer peer;
    fx->useStandInDealer(peer.port(), driver);
    set(setting, value);
    // Building the connection must throw. Reaching QFAIL means the value went through.
    try {
        data::Connection dealer = data::Connection::dealer();
        QFAIL("the value was passed on");
    } catch (const data::SettingError &e) {
        // The what text is UTF-8 and must equal the row's sentence with the setting's key filled
        // in.
        QCOMPARE(QString::fromUtf8(e.what()), sentence.arg(setting));
    }
    // No connection reached the peer, so nothing was sent before the refusal.
    QCOMPARE(peer.connections(), 0);

    // NUL would end the text wherever it stands.
    QVERIFY_THROWS_EXCEPTION(
        data::SettingError,
        data::odbcConnectionText(data::odbcDriverKind(driver),
                                 {{"PWD", QString::fromLatin1("a\0b", 3), "Dealer/Password"}}));
}

QTEST_MAIN(tst_dealer_text)
#include "tst_dealer_text.moc"
