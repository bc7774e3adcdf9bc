#pragma once

#include "data/database.h"
#include "platform_hosts.h"
#include "ui_common/dialogs.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace testsupport {

// Records every box a window shows and answers its questions from a queue. A question with no
// answer queued, and a box the test never looked at, fail the test in Fixture::verify().
class DialogRecorder : public ui::DialogHost
{
public:
    struct Box
    {
        QString kind; // "message", "question" or "input"
        QString text;
        QString title;
    };

    void showMessage(const QString &text, const QString &title) override;
    bool askYesNo(const QString &text, const QString &title) override;
    std::optional<QString> inputBox(const QString &prompt, const QString &title,
                                    const QString &defaultText) override;

    void answerYes() { m_answers << QStringLiteral("yes"); }
    void answerNo() { m_answers << QStringLiteral("no"); }
    void answerInput(const std::optional<QString> &value);

    // The boxes shown since the last take, oldest first; taking them marks them as seen.
    QList<Box> take();
    // The texts of the boxes shown since the last take.
    QStringList takeTexts();
    bool pending() const { return !m_boxes.isEmpty(); }
    QStringList problems() const { return m_problems; }
    QStringList unseen() const;
    void reset();

private:
    QList<Box> m_boxes;
    QStringList m_answers;
    QList<std::optional<QString>> m_inputs;
    QStringList m_problems;
};

// Another program holding the working database locked for writing, until it goes out of scope.
class DatabaseHold
{
public:
    virtual ~DatabaseHold() = default;
};

// A test's world: a fresh working database from the schema in a temporary folder, the settings
// pointed at it, the dialog, print and mail recorders, an empty clipboard, a fixed clock (15 June
// 2026, 10:00), the regional settings of the United States and the program ender.
class Fixture
{
public:
    // Where the working database is: the embedded file; the same file through the SQLite ODBC
    // driver; or a database of its own on the PostgreSQL test server, through PostgreSQL's ODBC
    // driver, made from schema/airstwdb.sql.
    enum class Backend { Embedded, Odbc, Postgres };
    explicit Fixture(Backend backend = Backend::Embedded);
    ~Fixture();

    // Whether a backend can be used here: false (with the reason) for PostgreSQL where no test
    // server was started.
    static bool available(Backend backend, QString *why);

    DialogRecorder dialogs;
    PrintRecorder printer;
    MailRecorder mail;
    int programEnded = 0;

    QString dir() const { return m_dir.path(); }
    QString databaseFile() const { return m_dbFile; }
    void setNow(const QDateTime &when);

    // Checks that every box, printed document and mail text was looked at and no question went
    // unanswered (call in cleanup()).
    bool verify(QString *why);

    // Builders of stored rows; each returns the new key (text).
    QString addCompany(const QString &name);
    QString addAccount(const QString &companyId, const QString &number, const QString &service = "Verizon",
                       const QString &billcycle = "15", const QString &password = "NA");
    struct PhoneRow
    {
        QString companyId, accountId, alias;
        QString phonenumber = "NA", esn = "NA", model = "NA", planname = "NA", email = "NA", dcid = "NA";
        QString pkmins = "500", opkmins = "0", m2mins = "0", groupid = "0", subphoneid = "0";
    };
    QString addPhone(const PhoneRow &p, bool withFeature = true);
    QString addGroup(const QString &groupId, const QString &companyId, const QString &accountId,
                     const QString &pkmins, const QString &planname = "Pool");
    QString addUsage(const QString &phoneId, const QString &companyId, const QString &month,
                     const QString &year, const QString &peak, const QString &offpeak = "0",
                     const QString &m2m = "0", const QString &costId = "NA");
    QString addCost(const QString &phoneId, const QString &companyId, const QString &accountId,
                    const QString &month, const QString &year, const QString &amount,
                    const QString &type = "Service", const QString &description = "NA");
    QString addProblem(const QString &phoneId, const QString &companyId, const QString &month,
                       const QString &year, const QString &description, const QString &solved = "No",
                       const QString &fix = "NA", const QString &costId = "NA");
    QString addDealer(const QString &dealerId, const QString &name, const QString &phone = "NA");

    // Damages the key file that protects passwords at rest in one of these ways (a key is made
    // first where there is none).
    enum class KeyDamage { ThreeBytes, OneByteTooMany, Empty, Folder, Unreadable };
    void damageKeyFile(KeyDamage how);
    // The rows of the ways, named, for data-driven tests ("how" holds the KeyDamage as an int);
    // the unreadable key file only where the tests do not run as root, who reads every file.
    static void addKeyDamageRows();

    // Rows as text (NULL as ""), for checks of what was stored.
    QList<QStringList> rows(const QString &sql, const QVariantList &binds = {});
    int count(const QString &table);
    // Runs one statement on the working database, as another window or a removal would.
    void run(const QString &sql, const QVariantList &binds = {});
    // Makes every INSERT, UPDATE or DELETE ("verb") of a row of the table fail from now on, as a
    // full disk or a failing server would.
    void failStatements(const QString &verb, const QString &table);
    // Another program takes the working database for writing: the program's writes wait on it.
    std::unique_ptr<DatabaseHold> holdForWriting();
    // The PostgreSQL backend's data source pointed at another port on 127.0.0.1 (a proxy in front
    // of the test server), under a new name; the fixture's own reads still go straight to the
    // server.
    void routeWorkingDatabaseThrough(quint16 port);
    // The port of the PostgreSQL test server (0 without one).
    static quint16 serverPort();

    // Points the dealer settings at the throwaway PostgreSQL server that scripts/test starts and
    // gives it empty dealer tables. False (with the reason) when no server was started.
    bool useDealerServer(QString *why);
    // Points the dealer settings at a port where nothing listens.
    void useDeadDealerServer();
    // Points the dealer settings at a stand-in server on 127.0.0.1, through the driver named.
    void useStandInDealer(quint16 port, const QString &driver = QStringLiteral("FreeTDS"));
    // Shortens the time bounds of the database connections, for tests that wait them out; the
    // fixture's end restores them. The values: dealer open 2 s, dealer statement 3 s, lock wait
    // 0.5 s.
    void shortenTimeBounds();
    // A connection straight to the dealer test server (to read what was sent).
    data::Connection dealerDirect();
    // The rows of a statement on the dealer's database, as text (NULL as "<null>").
    QList<QStringList> dealerRows(const QString &sql);
    // Stores a USRMessage row at the dealer: CompanyID, header, OMsg, Odate, RMsg, RDate.
    void addUserMessage(const QVariantList &values);

private:
    // The connection of the fixture's own reads and writes: on a server one held for the fixture's
    // life, since every sign-in costs tens of milliseconds; else a fresh one, as the program's.
    struct Link
    {
        std::optional<data::Connection> own;
        data::Connection *held = nullptr;
        data::Connection &get() { return held ? *held : *own; }
    };
    Link connection();
    void makeServerDatabase();
    void pointAtDataSource(const QString &entries);
    void pointAtServerDatabase(const QString &port);

    Backend m_backend;
    QTemporaryDir m_dir;
    QString m_dbFile;
    QString m_serverDatabase; // the PostgreSQL backend's own database
    std::optional<data::Connection> m_held;
};

// The backends of the working database, each with its name, for tests that run on every one.
QList<QPair<const char *, Fixture::Backend>> backends();
// The data rows "embedded", "odbc" and "postgres" of a test that runs on every working-database
// backend: the column "backend" holds the Fixture::Backend as an int.
void addBackendRows();

} // namespace testsupport

// Skips a data row whose backend cannot be used here, saying why.
#define SKIP_UNLESS_AVAILABLE(backend)                                                                       \
    do {                                                                                                     \
        QString why_;                                                                                        \
        if (!testsupport::Fixture::available(backend, &why_)) QSKIP(qPrintable(why_));                       \
    } while (0)

// Checks the fixture in a test's cleanup().
#define FIXTURE_VERIFY(fx)                                                                                   \
    do {                                                                                                     \
        QString why_;                                                                                        \
        QVERIFY2((fx).verify(&why_), qPrintable(why_));                                                      \
    } while (0)
