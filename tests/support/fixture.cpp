#include "fixture.h"

#include "app/startup.h"
#include "data/clock.h"
#include "data/money.h"
#include "data/secret_box.h"
#include "data/settings.h"
#include "store/common.h"
#include "store/companies.h"
#include "store/costs.h"
#include "store/dealer.h"
#include "store/features.h"
#include "store/groups.h"
#include "store/phones.h"
#include "store/usage.h"
#include "ui_common/program.h"
#include "ui_common/window_registry.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTest>

#include <unistd.h>

namespace testsupport {

void DialogRecorder::showMessage(const QString &text, const QString &title)
{
    m_boxes << Box{QStringLiteral("message"), text, title};
}

// Answers are consumed in queue order. Only the exact text "yes" gives true. An empty queue
// records a problem for verify() and answers no.
bool DialogRecorder::askYesNo(const QString &text, const QString &title)
{
    m_boxes << Box{QStringLiteral("question"), text, title};
    if (m_answers.isEmpty()) {
        m_problems << QStringLiteral("unanswered question: ") + text;
        return false;
    }
    return m_answers.takeFirst() == QLatin1String("yes");
}

std::optional<QString> DialogRecorder::inputBox(const QString &prompt, const QString &title, const QString &)
{
    m_boxes << Box{QStringLiteral("input"), prompt, title};
    // An unanswered box records a problem and returns nullopt. A nullopt queued by answerInput()
    // is returned as queued, with no problem recorded.
    if (m_inputs.isEmpty()) {
        m_problems << QStringLiteral("unanswered input box: ") + prompt;
        return std::nullopt;
    }
    return m_inputs.takeFirst();
}

void DialogRecorder::answerInput(const std::optional<QString> &value)
{
    m_inputs << value;
}

QList<DialogRecorder::Box> DialogRecorder::take()
{
    QList<Box> out;
    // Swapping hands over the recorded boxes and leaves the list empty, so each box is taken once
    // and unseen() no longer reports it.
    out.swap(m_boxes);
    return out;
}

QStringList DialogRecorder::takeTexts()
{
    QStringList out;
    for (const Box &b : take())
        out << b.text;
    return out;
}

// Boxes not yet taken, as "kind: text"; the list is left as it is.
QStringList DialogRecorder::unseen() const
{
    QStringList out;
    for (const Box &b : m_boxes)
        out << b.kind + QStringLiteral(": ") + b.text;
    return out;
}

void DialogRecorder::reset()
{
    m_boxes.clear();
    m_answers.clear();
    m_inputs.clear();
    m_problems.clear();
}

namespace {

// The PostgreSQL test server that scripts/with-dealer-server starts, as its variables name it.
struct TestServer
{
    // Read when the object is made; each is empty when its variable is unset, which available()
    // relies on for the port.
    QString port = qEnvironmentVariable("AIRSTEWARD_PG_PORT");
    QString user = qEnvironmentVariable("AIRSTEWARD_PG_USER");
    QString password = qEnvironmentVariable("AIRSTEWARD_PG_PASSWORD");

    QString connectionText(const QString &database) const
    {
        return data::odbcConnectionText(data::OdbcDriverKind::PostgreSql,
                                        {{QStringLiteral("DRIVER"), QStringLiteral("PostgreSQL Unicode"), {}},
                                         {QStringLiteral("SERVER"), QStringLiteral("127.0.0.1"), {}},
                                         {QStringLiteral("PORT"), port, {}},
                                         {QStringLiteral("DATABASE"), database, {}},
                                         {QStringLiteral("UID"), user, {}},
                                         {QStringLiteral("PWD"), password, {}}});
    }
    // Without a name it opens the server's "postgres" database, the one administrative statements
    // run in.
    data::Connection open(const QString &database = QStringLiteral("postgres")) const
    {
        return data::Connection::odbc(connectionText(database));
    }
};

// The driver manager keeps what it read of odbc.ini for 20 s by data source name, so each
// fixture names its data source anew.
QString newDataSourceName()
{
    // Numbers count up for the whole process, giving airstwdb_test1, airstwdb_test2 and so on, so
    // no two fixtures share a name.
    static int sources = 0;
    return QStringLiteral("airstwdb_test%1").arg(++sources);
}

} // namespace

Fixture::Fixture(Backend backend) : m_backend(backend)
{
    QStandardPaths::setTestModeEnabled(true);
    QApplication::setQuitOnLastWindowClosed(false);
    // Set before anything else reads or writes settings, so defaults and the local database
    // entries land in this fixture's own temporary directory.
    data::settings::setFilePath(QDir(m_dir.path()).filePath(QStringLiteral("Airsteward.conf")));
    m_dbFile = QDir(m_dir.path()).filePath(QStringLiteral("airstwdb.sqlite"));
    data::settings::ensureDefaults();
    data::settings::setValue(QStringLiteral("Local/Driver"), QStringLiteral("QSQLITE"));
    data::settings::setValue(QStringLiteral("Local/File"), m_dbFile);
    // Runs after Local/Driver and Local/File point at the fixture's file, so that file is the one
    // created.
    data::createWorkingFileIfMissing();

    if (backend == Backend::Odbc) {
        // A user data source for the SQLite ODBC driver over the same file.
        pointAtDataSource(QStringLiteral("Driver=SQLite3\nDatabase=%1\n").arg(m_dbFile));
    } else if (backend == Backend::Postgres) {
        // Must come first: it sets m_serverDatabase, which pointAtServerDatabase() writes into the
        // data source.
        makeServerDatabase();
        pointAtServerDatabase(TestServer().port);
    }

    // On the server backend, one connection stays open for the fixture's life and every helper
    // goes through it via connection(); the other backends open a local connection per helper
    // call.
    if (backend == Backend::Postgres) m_held.emplace(data::Connection::local());

    app::installMainWindowMaker(); // as the program's start does
    ui::setDialogHost(&dialogs);
    ui::setPrintHost(&printer);
    ui::setMailHost(&mail);
    // qobject_cast is null under a plain QCoreApplication, which has no clipboard, so clearing
    // only happens in GUI test programs.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) QGuiApplication::clipboard()->clear();
    ui::setProgramEnder([this] { ++programEnded; });
    data::clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    data::setRegionalSettings(QLocale(QLocale::English, QLocale::UnitedStates));
}

Fixture::Link Fixture::connection()
{
    // With a held connection the Link owns nothing and points at it. Otherwise it owns a fresh
    // local connection, alive as long as the caller keeps the Link.
    if (m_held) return {std::nullopt, &*m_held};
    return {data::Connection::local(), nullptr};
}

void Fixture::pointAtDataSource(const QString &entries)
{
    const QString source = newDataSourceName();
    const QString ini = QDir(m_dir.path()).filePath(QStringLiteral("odbc.ini"));
    QFile f(ini);
    // The file is rewritten with a single section on each call. If it cannot be opened nothing is
    // written, yet ODBCINI and the settings still point at it.
    if (f.open(QIODevice::WriteOnly))
        f.write((QLatin1Char('[') + source + QStringLiteral("]\n") + entries).toUtf8());
    f.close();
    qputenv("ODBCINI", ini.toLocal8Bit());
    data::settings::setValue(QStringLiteral("Local/Driver"), QStringLiteral("QODBC"));
    data::settings::setValue(QStringLiteral("Local/DataSource"), source);
}

void Fixture::pointAtServerDatabase(const QString &port)
{
    const TestServer server;
    // Uses m_serverDatabase, so it needs makeServerDatabase() to have run. The port may be one
    // other than the server's own, as routeWorkingDatabaseThrough() passes.
    pointAtDataSource(QStringLiteral("Driver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=%1\n"
                                     "Database=%2\nUsername=%3\nPassword=%4\n")
                          .arg(port, m_serverDatabase, server.user, server.password));
}

void Fixture::routeWorkingDatabaseThrough(quint16 port)
{
    pointAtServerDatabase(QString::number(port));
}

quint16 Fixture::serverPort()
{
    // 0 when no server port is set, as an empty string converts to 0.
    return quint16(TestServer().port.toUInt());
}

bool Fixture::available(Backend backend, QString *why)
{
    // The embedded and ODBC backends need nothing outside the process. `why` is written only when
    // false is returned, and must then point somewhere.
    if (backend != Backend::Postgres || !TestServer().port.isEmpty()) return true;
    *why = QStringLiteral("no PostgreSQL test server: run the tests through scripts/test");
    return false;
}

// Test programs run side by side, so every database on the server is named after this program's
// process. The tables are made once per program, in a template that each fixture's database copies.
void Fixture::makeServerDatabase()
{
    const TestServer server;
    // With process id 4242, the template is airstwdb_4242_model and the fixtures' databases are
    // airstwdb_4242_1, airstwdb_4242_2 and so on.
    const QString prefix = QStringLiteral("airstwdb_%1").arg(QCoreApplication::applicationPid());
    const QString model = prefix + QStringLiteral("_model");
    static bool modelMade = false;
    static int made = 0;
    data::Connection admin = server.open();
    if (!modelMade) {
        // A database left by an earlier process that had the same id is dropped first, so creation
        // cannot fail on an existing name.
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(model));
        // Texts sort by their characters' codes, as in the embedded file, whatever the server's locale.
        admin.exec(
            QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LOCALE 'C'").arg(model));
        {
            // Scoped so this session ends before the template is copied; PostgreSQL refuses to
            // copy a template that has other sessions connected.
            data::Connection c = server.open(model);
            data::createSchema(c, data::workingSchemaText(), data::SchemaDialect::Standard);
        }
        modelMade = true;
    }
    m_serverDatabase = prefix + QStringLiteral("_%1").arg(++made);
    // Dropped first for the same reason as the template; WITH (FORCE) ends any sessions still
    // connected to it.
    admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_serverDatabase));
    admin.exec(
        QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(m_serverDatabase, model));
}

Fixture::~Fixture()
{
    // The held connection goes first, so the DROP below does not collide with this fixture's own
    // session and nothing is left open on the server.
    m_held.reset();
    qunsetenv("ODBCINI");
    ui::closeAllWindows();
    // Windows closed with deleteLater are destroyed now, while the hosts they may call are still
    // installed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ui::setDialogHost(nullptr);
    ui::setPrintHost(nullptr);
    ui::setMailHost(nullptr);
    ui::setProgramEnder({});
    data::clock::setFixed(QDateTime());
    data::setRegionalSettings(std::nullopt);
    // Puts back the default bounds that shortenTimeBounds() may have replaced.
    data::setTimeBounds({data::kDealerOpenBound, data::kDealerStatementBound, data::kSqliteOdbcLockWait});
    data::settings::setFilePath(QString());
    if (!m_serverDatabase.isEmpty()) {
        try {
            TestServer().open().exec(
                QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_serverDatabase));
        } catch (const data::DbError &e) {
            qWarning("the test database %s was left on the server: %s", qPrintable(m_serverDatabase),
                     e.what());
        }
    }
}

void Fixture::setNow(const QDateTime &when)
{
    data::clock::setFixed(when);
}

bool Fixture::verify(QString *why)
{
    QStringList issues = dialogs.problems();
    for (const QString &u : dialogs.unseen())
        issues << QStringLiteral("box not checked by the test: ") + u;
    for (const QString &u : printer.unseen())
        issues << QStringLiteral("printed document not checked by the test: ") + u;
    for (const QString &u : mail.unseen())
        issues << QStringLiteral("mail hand-over not checked by the test: ") + u;
    // All three recorders are reset whatever the outcome, so the next verify() judges only what
    // happens after this one.
    dialogs.reset();
    printer.reset();
    mail.reset();
    if (issues.isEmpty()) return true;
    *why = issues.join(QLatin1String("; "));
    return false;
}

QString Fixture::addCompany(const QString &name)
{
    Link link = connection();
    data::Connection &c = link.get();
    const QString &na = store::NA;
    // The name and eight fields filled with store::NA.
    return store::companies::add(c, {name, na, na, na, na, na, na, na, na});
}

QString Fixture::addAccount(const QString &companyId, const QString &number, const QString &service,
                            const QString &billcycle, const QString &password)
{
    Link link = connection();
    data::Connection &c = link.get();
    return data::AddRowAndReadId(c, QStringLiteral("Account"),
                                 {{"companyid", companyId},
                                  {"account", number},
                                  {"password", password},
                                  {"service", service},
                                  {"billcycle", billcycle}},
                                 QStringLiteral("accountid"));
}

QString Fixture::addPhone(const PhoneRow &p, bool withFeature)
{
    Link link = connection();
    data::Connection &c = link.get();
    const QString id =
        store::phones::add(c, {p.companyId, p.accountId, p.alias, p.phonenumber, p.esn, p.model, p.planname,
                               p.email, p.dcid, p.pkmins, p.opkmins, p.m2mins, p.groupid, p.subphoneid});
    if (withFeature) store::features::addAllOff(c, id);
    return id;
}

QString Fixture::addGroup(const QString &groupId, const QString &companyId, const QString &accountId,
                          const QString &pkmins, const QString &planname)
{
    Link link = connection();
    data::Connection &c = link.get();
    // The group id is chosen by the caller and returned as given, not read back from the table.
    store::groups::add(c, {groupId, companyId, planname, pkmins, "0", "0", accountId});
    return groupId;
}

QString Fixture::addUsage(const QString &phoneId, const QString &companyId, const QString &month,
                          const QString &year, const QString &peak, const QString &offpeak,
                          const QString &m2m, const QString &costId)
{
    Link link = connection();
    data::Connection &c = link.get();
    return store::usage::put(c, QString(), {phoneId, companyId, month, year, costId, peak, offpeak, m2m});
}

QString Fixture::addCost(const QString &phoneId, const QString &companyId, const QString &accountId,
                         const QString &month, const QString &year, const QString &amount,
                         const QString &type, const QString &description)
{
    Link link = connection();
    data::Connection &c = link.get();
    return store::costs::add(c, {phoneId, companyId, accountId, month, year, amount, type, description});
}

QString Fixture::addProblem(const QString &phoneId, const QString &companyId, const QString &month,
                            const QString &year, const QString &description, const QString &solved,
                            const QString &fix, const QString &costId)
{
    Link link = connection();
    data::Connection &c = link.get();
    return data::AddRowAndReadId(c, QStringLiteral("Problem"),
                                 {{"phoneid", phoneId},
                                  {"companyid", companyId},
                                  {"month", month},
                                  {"year", year},
                                  {"description", description},
                                  {"solved", solved},
                                  {"fix", fix},
                                  {"costid", costId}},
                                 QStringLiteral("repairid"));
}

QString Fixture::addDealer(const QString &dealerId, const QString &name, const QString &phone)
{
    Link link = connection();
    data::Connection &c = link.get();
    // Like addGroup(), returns the caller's id; the three remaining fields are store::NA.
    store::dealer::add(c, {dealerId, name, phone, store::NA, store::NA, store::NA});
    return dealerId;
}

void Fixture::damageKeyFile(KeyDamage how)
{
    const QString path = data::secret_box::keyFilePath();
    // Makes sure a real key file exists, so each kind of damage is done to a key the program made.
    if (!QFileInfo::exists(path)) data::secret_box::protect(QStringLiteral("makes the key"));
    const auto write = [&](const QByteArray &bytes) {
        QFile f(path);
        // If the file cannot be opened for writing, nothing happens and the key is left as it was.
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
    };
    switch (how) {
    case KeyDamage::ThreeBytes:
        write("abc");
        break;
    case KeyDamage::OneByteTooMany:
        write(QByteArray(33, 'k'));
        break;
    case KeyDamage::Empty:
        write(QByteArray());
        break;
    case KeyDamage::Folder:
        QFile::remove(path);
        // mkpath creates a directory at the key's own path, where the file was removed.
        QDir().mkpath(path);
        break;
    case KeyDamage::Unreadable:
        // Leaves only the owner's write permission, so the file cannot be read.
        QFile::setPermissions(path, QFileDevice::WriteOwner);
        break;
    }
}

void Fixture::addKeyDamageRows()
{
    QTest::addColumn<int>("how");
    QTest::newRow("3 bytes") << int(KeyDamage::ThreeBytes);
    QTest::newRow("33 bytes") << int(KeyDamage::OneByteTooMany);
    QTest::newRow("empty") << int(KeyDamage::Empty);
    QTest::newRow("a folder in its place") << int(KeyDamage::Folder);
    // Under root, permission bits do not stop reading, so the unreadable case would not fail there
    // and is not added.
    if (geteuid() != 0) QTest::newRow("unreadable") << int(KeyDamage::Unreadable);
}

QList<QStringList> Fixture::rows(const QString &sql, const QVariantList &binds)
{
    Link link = connection();
    data::Connection &c = link.get();
    QSqlQuery q = c.exec(sql, binds);
    QList<QStringList> out;
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << (q.value(i).isNull() ? QString() : q.value(i).toString());
        out << row;
    }
    return out;
}

int Fixture::count(const QString &table)
{
    Link link = connection();
    data::Connection &c = link.get();
    // `table` goes into the statement as written, so it must be a plain table name.
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

void Fixture::run(const QString &sql, const QVariantList &binds)
{
    Link link = connection();
    data::Connection &c = link.get();
    // Errors from exec reach the caller, since nothing here catches them.
    c.exec(sql, binds);
}

void Fixture::failStatements(const QString &verb, const QString &table)
{
    // The trigger name is the lowered verb and table, e.g. "UPDATE" on "Phone" gives
    // refuse_update_phone. It must be unique per verb and table on each backend.
    const QString trigger = QStringLiteral("refuse_%1_%2").arg(verb.toLower(), table.toLower());
    if (m_backend != Backend::Postgres) {
        // Embedded and ODBC share the SQLite file, so both use SQLite's trigger syntax, where
        // RAISE(ABORT) fails the statement. The trigger fires per row, as SQLite triggers are row
        // triggers, so a statement touching no row still succeeds.
        run(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                .arg(trigger, verb, table));
        return;
    }
    // One function serves every refusing trigger. OR REPLACE lets repeated calls run without
    // error.
    run(QStringLiteral("CREATE OR REPLACE FUNCTION refuse_statement() RETURNS trigger LANGUAGE plpgsql "
                       "AS 'BEGIN RAISE EXCEPTION ''refused''; END'"));
    run(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION refuse_statement()")
            .arg(trigger, verb, table));
}

namespace {

// The embedded file held by an exclusive transaction of another connection.
class FileHold : public DatabaseHold
{
public:
    explicit FileHold(const QString &file)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(file);
        // A failure is only warned about; the test then goes on without the hold it asked for.
        if (!db.open() || !QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE")))
            qWarning("the working database file could not be held");
    }
    ~FileHold() override
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name);
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }

private:
    QString m_name = QStringLiteral("file-hold");
};

// Every table of a server database locked against writes by another session's open transaction.
class ServerHold : public DatabaseHold
{
public:
    // m_conn is declared before m_transaction, so the transaction begins on a connection already
    // set up and is rolled back before that connection closes.
    explicit ServerHold(data::Connection c) : m_conn(std::move(c)), m_transaction(m_conn)
    {
        // PostgreSQL allows LOCK TABLE only inside a transaction, hence the Transaction member.
        // EXCLUSIVE mode lets other sessions read these tables but makes their writes wait.
        m_conn.exec(
            QStringLiteral("LOCK TABLE Company, Account, Dealer, Phone, Groups, Feature, Usage, Cost, "
                           "Problem, Message, Accessory IN EXCLUSIVE MODE"));
    }

private:
    data::Connection m_conn;
    data::Transaction m_transaction; // rolled back at the end, which releases the locks
};

} // namespace

std::unique_ptr<DatabaseHold> Fixture::holdForWriting()
{
    if (m_backend == Backend::Postgres)
        return std::make_unique<ServerHold>(TestServer().open(m_serverDatabase));
    // Embedded and ODBC both work on the same file, so both are held through it.
    return std::make_unique<FileHold>(m_dbFile);
}

bool Fixture::useDealerServer(QString *why)
{
    const QString port = qEnvironmentVariable("AIRSTEWARD_PG_PORT");
    if (port.isEmpty()) {
        *why = QStringLiteral("no dealer test server: run the tests through scripts/test");
        return false;
    }
    // Connects first to the database named by AIRSTEWARD_PG_DATABASE to make sure this process's
    // own database exists, then switches Dealer/Database to it.
    data::settings::setValue(QStringLiteral("Dealer/Driver"), QStringLiteral("PostgreSQL Unicode"));
    data::settings::setValue(QStringLiteral("Dealer/Server"), QStringLiteral("127.0.0.1"));
    data::settings::setValue(QStringLiteral("Dealer/Port"), port);
    data::settings::setValue(QStringLiteral("Dealer/Database"),
                             qEnvironmentVariable("AIRSTEWARD_PG_DATABASE"));
    data::settings::setValue(QStringLiteral("Dealer/Login"), qEnvironmentVariable("AIRSTEWARD_PG_USER"));
    data::settings::setDealerPassword(qEnvironmentVariable("AIRSTEWARD_PG_PASSWORD"));
    try {
        // Test programs run side by side: each gets a database of its own on the server.
        const QString own = QStringLiteral("dealer_%1").arg(QCoreApplication::applicationPid());
        {
            // Scoped so this first connection ends before the settings change and the connection
            // to the process's own database opens.
            data::Connection base = data::Connection::dealer();
            if (base.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"), {own}) ==
                "0")
                base.exec(QStringLiteral("CREATE DATABASE ") + own);
        }
        data::settings::setValue(QStringLiteral("Dealer/Database"), own);
        data::Connection c = data::Connection::dealer();
        // Unlike the working database, this one is kept between fixtures. Its tables are dropped
        // instead, so createSchema() starts without them.
        for (const char *table : {"DLRMessage", "USRMessage", "Company", "Accessory"})
            c.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(table)));
        data::createSchema(c, data::dealerSchemaText(), data::SchemaDialect::Standard);
    } catch (const data::DbError &e) {
        *why = QStringLiteral("the dealer test server cannot be used: ") + QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

void Fixture::useDeadDealerServer()
{
    data::settings::setValue(QStringLiteral("Dealer/Driver"), QStringLiteral("PostgreSQL Unicode"));
    data::settings::setValue(QStringLiteral("Dealer/Server"), QStringLiteral("127.0.0.1"));
    data::settings::setValue(QStringLiteral("Dealer/Port"), QStringLiteral("1"));
    data::settings::setValue(QStringLiteral("Dealer/Database"), QStringLiteral("nowhere"));
    data::settings::setValue(QStringLiteral("Dealer/Login"), QStringLiteral("nobody"));
    // Local port 1, a database, a login and a password that the test server has no use for.
    data::settings::setDealerPassword(QStringLiteral("secret-not-shown"));
}

void Fixture::useStandInDealer(quint16 port, const QString &driver)
{
    // Takes any driver name, so a test can pick one that speaks the protocol of the peer listening
    // on `port`.
    data::settings::setValue(QStringLiteral("Dealer/Driver"), driver);
    data::settings::setValue(QStringLiteral("Dealer/Server"), QStringLiteral("127.0.0.1"));
    data::settings::setValue(QStringLiteral("Dealer/Port"), QString::number(port));
    data::settings::setValue(QStringLiteral("Dealer/Database"), QStringLiteral("dealerdb"));
    data::settings::setValue(QStringLiteral("Dealer/Login"), QStringLiteral("airsteward"));
    data::settings::setDealerPassword(QStringLiteral("secret-not-shown"));
}

void Fixture::shortenTimeBounds()
{
    using namespace std::chrono_literals;
    // In the order the destructor restores: opening the dealer connection, a dealer statement, and
    // the SQLite ODBC lock wait, cut to 2 s, 3 s and 0.5 s.
    data::setTimeBounds({2000ms, 3000ms, 500ms});
}

data::Connection Fixture::dealerDirect()
{
    // A new connection each call, built from whatever Dealer settings are in force at the time.
    return data::Connection::dealer();
}

QList<QStringList> Fixture::dealerRows(const QString &sql)
{
    data::Connection dealer = dealerDirect();
    QSqlQuery q = dealer.exec(sql);
    QList<QStringList> out;
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        out << row;
    }
    return out;
}

void Fixture::addUserMessage(const QVariantList &values)
{
    data::Connection dealer = dealerDirect();
    // Exactly six values are expected, bound in the order of the listed columns.
    dealer.exec(
        QStringLiteral("INSERT INTO USRMessage (CompanyID, header, OMsg, Odate, RMsg, RDate) VALUES (?, ?, "
                       "?, ?, ?, ?)"),
        values);
}

QList<QPair<const char *, Fixture::Backend>> backends()
{
    // The Postgres row is offered even without a server; available() tells whether it can run.
    return {{"embedded", Fixture::Backend::Embedded},
            {"odbc", Fixture::Backend::Odbc},
            {"postgres", Fixture::Backend::Postgres}};
}

void addBackendRows()
{
    QTest::addColumn<int>("backend");
    // Each row's name is the backend's name; its value is stored as an int, so a test reads it
    // back as int and casts it to Backend.
    for (const auto &[name, backend] : backends())
        QTest::newRow(name) << int(backend);
}

} // namespace testsupport
