/*
 * Tests the data layer against the working database, the dealer's server and the settings file,
 * and most tests begin by building a Fixture, which supplies the settings file and the database
 * file they check. Data-driven tests run once per backend row from addBackendRows and skip a
 * backend that is not available. The same binary also serves as a child process:
 * TEST_MAIN_WITH_CHILDREN hands a role to child(), and twoFirstRunsKeepOneWholeDatabase starts two
 * such children at once through runTogether. The only state the parent and its children share is
 * the settings file, whose path the parent passes in an environment variable.
 */
#include "data/database.h"
#include "data/secret_box.h"
#include "data/settings.h"
#include "support/children.h"
#include "support/fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QtTest>

#include <unistd.h>

using testsupport::Fixture;

namespace {

// A child of the two-first-runs test: the start-up's open of the working database, then one row
// of its own.
int child(const QByteArray &role)
{
    // Any role other than "first run" is answered with exit code 2 and does no work.
    if (role != "first run") return 2;
    // A child is a separate process and cannot see the fixture's settings, so it reads their path
    // from the variable the parent sets; without it both children would open a different working
    // file.
    data::settings::setFilePath(qEnvironmentVariable("AIRSTEWARD_TEST_SETTINGS"));
    return testsupport::runChildWork([] {
        // Both children reach this step at about the same time, so this creation races; the parent
        // checks afterwards that exactly one database file came out of it.
        data::createWorkingFileIfMissing();
        data::Connection c = data::Connection::local();
        // The process id makes the two children's company names differ, and the parent then counts
        // two rows.
        data::AddRowAndReadId(c, "Company", {{"companyname", QStringLiteral("run %1").arg(getpid())}});
    });
}

} // namespace

class tst_database : public QObject
{
    Q_OBJECT
private slots:
    void settingsFileHasEveryDefault();
    void addRowReadsBackKeys_data();
    void addRowReadsBackKeys();
    void emptyTextStaysEmptyAndNullReadsEmpty();
    void textHoldingNulIsNeverCut_data();
    void textHoldingNulIsNeverCut();
    void transactionRollsBackOnFailure();
    void keyComparedAsNumber();
    void secretRoundTrip();
    void dealerPasswordTypedByHandIsReadAsTypedThenProtected();
    void dealerServerDownFailsCleanly();
    void schemaLoadsIntoPostgres();
    void missingWorkingFileIsAFailureNotANewDatabase();
    void twoFirstRunsKeepOneWholeDatabase();
};

void tst_database::settingsFileHasEveryDefault()
{
    Fixture fx;
    QSettings s(data::settings::filePath(), QSettings::IniFormat);
    for (const char *key :
         {"Local/Driver", "Local/File", "Local/DataSource", "Dealer/Driver", "Dealer/Server", "Dealer/Port",
          "Dealer/Database", "Dealer/Login", "Dealer/Password", "DefaultDealer/Phone",
          "DefaultDealer/Address", "DefaultDealer/Website", "DefaultDealer/Email", "Help/SiteAddress"})
        QVERIFY2(s.contains(QLatin1String(key)), key);
    QCOMPARE(s.value("Dealer/Driver").toString(), QString("FreeTDS"));
    QCOMPARE(s.value("Local/DataSource").toString(), QString("airstwdb"));
    QVERIFY(QFileInfo::exists(fx.databaseFile()));
}

void tst_database::addRowReadsBackKeys_data()
{
    testsupport::addBackendRows();
}

void tst_database::addRowReadsBackKeys()
{
    QFETCH(int, backend);
    SKIP_UNLESS_AVAILABLE(Fixture::Backend(backend));
    Fixture fx{Fixture::Backend(backend)};
    const QString a = fx.addCompany("Alpha");
    const QString b = fx.addCompany("Beta");
    QVERIFY(!a.isEmpty());
    // Keys are handed out one after another: if Alpha gets 1, Beta gets 2.
    QCOMPARE(b.toLongLong(), a.toLongLong() + 1);
    const QString acc = fx.addAccount(b, "123-456");
    const auto rows = fx.rows("SELECT companyid, account FROM Account WHERE accountid = ?", {data::key(acc)});
    QCOMPARE(rows, (QList<QStringList>{{b, "123-456"}}));
}

void tst_database::emptyTextStaysEmptyAndNullReadsEmpty()
{
    Fixture fx;
    data::Connection c = data::Connection::local();
    // Column 2 is the IS NULL test; 0 shows that the empty dealerid was stored as text and not as
    // NULL.
    data::AddRowAndReadId(c, "Dealer", {{"dealerid", ""}, {"dealername", "X"}});
    QSqlQuery q = c.exec("SELECT dealerid, phonenumber, dealerid IS NULL FROM Dealer");
    QVERIFY(q.next());
    QCOMPARE(q.value(2).toInt(), 0); // stored as an empty text, not NULL
    QCOMPARE(data::text(q, "phonenumber"), QString(""));

    // A null text (what an emptied label or a NULL read back gives) is stored as empty too.
    const QString readBack = data::text(q, "phonenumber");
    // readBack and QString() are both null strings here; the count below shows that neither one,
    // nor the website update, left a NULL in the table.
    data::AddRowAndReadId(c, "Dealer", {{"dealerid", readBack}, {"dealername", QString()}});
    c.exec("UPDATE Dealer SET website = ?", {QString()});
    QCOMPARE(c.scalar("SELECT COUNT(*) FROM Dealer WHERE dealerid IS NULL OR dealername IS NULL "
                      "OR website IS NULL"),
             QString("0"));
}

void tst_database::textHoldingNulIsNeverCut_data()
{
    testsupport::addBackendRows();
}

// Stored whole where the database holds it; refused, with nothing stored, where it cannot.
void tst_database::textHoldingNulIsNeverCut()
{
    QFETCH(int, backend);
    SKIP_UNLESS_AVAILABLE(Fixture::Backend(backend));
    Fixture fx{Fixture::Backend(backend)};
    // The NUL sits in the middle of the text, so a driver that stops at it would keep only "Won't
    // charge".
    const QString odd = QString("Won't charge") + QChar(0) + ", at all";
    fx.addDealer("1", "Dunmore");
    data::Connection c = data::Connection::local();
    // The server backends refuse such text with DbError, while the embedded one stores it whole.
    if (Fixture::Backend(backend) != Fixture::Backend::Embedded) {
        QVERIFY_THROWS_EXCEPTION(data::DbError, data::AddRowAndReadId(c, "Dealer", {{"dealername", odd}}));
        QVERIFY_THROWS_EXCEPTION(data::DbError, c.exec("UPDATE Dealer SET address = ?", {odd}));
        // A lookup by the cut text would find another row.
        QVERIFY_THROWS_EXCEPTION(data::DbError, c.scalar("SELECT COUNT(*) FROM Dealer WHERE dealername = ?",
                                                         {QString("Dunmore") + QChar(0) + "x"}));
        // The refused insert and update left the existing row exactly as it was.
        QCOMPARE(fx.rows("SELECT dealername, address FROM Dealer"), (QList<QStringList>{{"Dunmore", "NA"}}));
    } else {
        data::AddRowAndReadId(c, "Dealer", {{"dealername", odd}});
        // Ordering by dealerseq returns the rows in insertion order, and the second row still
        // holds the text after its NUL.
        QCOMPARE(fx.rows("SELECT dealername FROM Dealer ORDER BY dealerseq"),
                 (QList<QStringList>{{"Dunmore"}, {odd}}));
    }
}

void tst_database::transactionRollsBackOnFailure()
{
    Fixture fx;
    data::Connection c = data::Connection::local();
    try {
        // When the second statement throws, t is destroyed without commit, and the count of 0
        // shows that the first insert was undone with it.
        data::Transaction t(c);
        data::AddRowAndReadId(c, "Company", {{"companyname", "Kept?"}});
        c.exec("INSERT INTO NoSuchTable (x) VALUES (?)", {QString("1")});
        t.commit();
        // Reached only if the insert into a missing table did not throw.
        QFAIL("the failing statement did not throw");
    } catch (const data::DbError &) {
    }
    QCOMPARE(c.scalar("SELECT COUNT(*) FROM Company"), QString("0"));
}

void tst_database::keyComparedAsNumber()
{
    Fixture fx;
    const QString id = fx.addCompany("Alpha");
    QCOMPARE(fx.rows("SELECT companyname FROM Company WHERE companyid = ?", {data::key(id)}).size(), 1);
    // An empty key and a non-numeric key match no row and raise no error.
    QCOMPARE(fx.rows("SELECT companyname FROM Company WHERE companyid = ?", {data::key("")}).size(), 0);
    QCOMPARE(fx.rows("SELECT companyname FROM Company WHERE companyid = ?", {data::key("CoID")}).size(), 0);
}

void tst_database::secretRoundTrip()
{
    Fixture fx;
    for (const QString &plain : {QString(" pass word "), QString("NA"), QString(""), QString("ünï{}';")}) {
        const QString stored = data::secret_box::protect(plain);
        QVERIFY(stored.startsWith("enc1:"));
        // For a non-empty plaintext other than "NA", the stored form must not contain the
        // plaintext.
        QVERIFY(!stored.contains(plain) || plain.isEmpty() || plain == "NA" ? true : false);
        QCOMPARE(data::secret_box::unprotect(stored), plain);
    }
    // Text without the "enc1:" prefix is returned by unprotect unchanged.
    QCOMPARE(data::secret_box::unprotect("plain old"), QString("plain old"));
    // The mask 0x0077 covers the group and other permission bits, so the key file must be readable
    // and writable by its owner alone.
    QCOMPARE(QFile::permissions(data::secret_box::keyFilePath()) & 0x0077, QFileDevice::Permissions());
}

void tst_database::dealerPasswordTypedByHandIsReadAsTypedThenProtected()
{
    Fixture fx;
    data::settings::setValue("Dealer/Password", "hunter2");
    const auto stored = [] {
        return QSettings(data::settings::filePath(), QSettings::IniFormat)
            .value("Dealer/Password")
            .toString();
    };
    // Reading writes nothing: the settings file changes only at the start-up's settings step.
    QCOMPARE(data::settings::dealerPassword(), QString("hunter2"));
    QCOMPARE(stored(), QString("hunter2"));
    // Reading a typed password does not create a key file.
    QVERIFY(!QFileInfo::exists(data::secret_box::keyFilePath()));

    data::settings::protectTypedDealerPassword();
    QVERIFY(stored().startsWith("enc1:"));
    QCOMPARE(data::settings::dealerPassword(), QString("hunter2"));
    const QString protectedOnce = stored();
    // A second call finds the "enc1:" prefix and leaves the stored value as it is.
    data::settings::protectTypedDealerPassword(); // a protected value is left as it is
    QCOMPARE(stored(), protectedOnce);
}

void tst_database::dealerServerDownFailsCleanly()
{
    Fixture fx;
    fx.useDeadDealerServer();
    try {
        data::Connection c = data::Connection::dealer();
        QFAIL("a dealer server that is down was opened");
    } catch (const data::DbError &e) {
        const QString why = QString::fromUtf8(e.what());
        // The error text names the refused or failed connection, so a user can see why the open
        // failed.
        QVERIFY2(why.contains("refused") || why.contains("connect"), qPrintable(why));
        QVERIFY(!why.contains("secret-not-shown"));
    }
}

void tst_database::schemaLoadsIntoPostgres()
{
    Fixture fx;
    QString why;
    // Skipped, with its reason, when no dealer server can be reached.
    if (!fx.useDealerServer(&why)) QSKIP(qPrintable(why));
    data::Connection c = fx.dealerDirect();
    const QStringList tables = {"Company", "Account", "Dealer",  "Phone",   "Groups",   "Feature",
                                "Usage",   "Cost",    "Problem", "Message", "Accessory"};
    // Dropping with CASCADE first clears whatever an earlier run left in the schema.
    c.exec("DROP SCHEMA IF EXISTS working CASCADE");
    c.exec("CREATE SCHEMA working");
    // Unqualified table names, both in the schema text and in the queries below, then resolve
    // inside the working schema.
    c.exec("SET search_path TO working");
    data::createSchema(c, data::workingSchemaText(), data::SchemaDialect::Standard);
    const QString key = data::AddRowAndReadId(c, "Company", {{"companyname", "Alpha"}}, "companyid");
    // A new, empty table hands out 1 as its first key.
    QCOMPARE(key, QString("1"));
    for (const QString &t : tables)
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM " + t).toInt(), t == "Company" ? 1 : 0);
    c.exec("DROP SCHEMA working CASCADE");
}

void tst_database::missingWorkingFileIsAFailureNotANewDatabase()
{
    Fixture fx;
    fx.addCompany("Alpha");
    // With the file gone, the program meets a working database that is missing.
    QVERIFY(QFile::remove(fx.databaseFile()));
    QVERIFY_THROWS_EXCEPTION(data::DbError, data::Connection::local());
    // local() refuses to open a missing file and does not create an empty one in its place.
    QVERIFY(!QFileInfo::exists(fx.databaseFile())); // no new, empty database in its place

    // The start-up makes it once: a first run.
    QVERIFY(data::createWorkingFileIfMissing());
    // The first call creates the file and returns true; once the file exists, the call returns
    // false.
    QVERIFY(!data::createWorkingFileIfMissing());
    data::Connection c = data::Connection::local();
    QCOMPARE(c.scalar("SELECT COUNT(*) FROM Company"), QString("0"));
    // The pattern also matches SQLite's journal and WAL side files, so none of them may be left
    // behind.
    QCOMPARE(QDir(fx.dir()).entryList({"airstwdb.sqlite*"}), QStringList{"airstwdb.sqlite"});
}

void tst_database::twoFirstRunsKeepOneWholeDatabase()
{
    // How the two runs interleave depends on timing, so ten rounds give the race several chances
    // to show.
    for (int round = 0; round < 10; ++round) {
        Fixture fx;
        QVERIFY(QFile::remove(fx.databaseFile())); // nothing made yet: both starts are first runs
        QProcessEnvironment env;
        env.insert("AIRSTEWARD_TEST_SETTINGS", data::settings::filePath());
        // Each child must exit normally, and its error output is shown when one does not.
        for (const auto &c : testsupport::runTogether("first run", 2, env))
            QVERIFY2(c.finishedNormally(), c.err.constData());
        // One database with both runs' rows, and nothing else left behind.
        QCOMPARE(fx.count("Company"), 2);
        QCOMPARE(QDir(fx.dir()).entryList({"airstwdb.sqlite*"}), QStringList{"airstwdb.sqlite"});
    }
}

TEST_MAIN_WITH_CHILDREN(tst_database, child)
#include "tst_database.moc"
