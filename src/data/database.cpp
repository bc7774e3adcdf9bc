#include "data/database.h"

#include "data/files.h"
#include "data/odbc_reader.h"
#include "data/settings.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QTemporaryFile>
#include <QUrl>

#include <odbcinst.h>

#include <algorithm>
#include <mutex>

namespace data {

namespace {

QString nextConnectionName()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("airsteward-%1").arg(++counter);
}

QString readResource(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) throw DbError("the schema text is missing");
    return QString::fromUtf8(f.readAll());
}

struct BoundsInForce
{
    std::mutex mutex; // the dealer's work reads them on threads of its own
    TimeBounds bounds{kDealerOpenBound, kDealerStatementBound, kSqliteOdbcLockWait};
};

BoundsInForce &boundsInForce()
{
    static BoundsInForce b;
    return b;
}

// A bound in the whole seconds that drivers take, rounded up.
qint64 wholeSeconds(std::chrono::milliseconds bound)
{
    return std::max<qint64>(1, (bound.count() + 999) / 1000);
}

// The sign-in wait of the working database's data source.
constexpr qint64 kLocalLoginSeconds = 10;

// The sign-in fields that TDS carries up to 128 UTF-16 units each.
const QStringList kTdsLoginFields{QStringLiteral("UID"), QStringLiteral("PWD"), QStringLiteral("DATABASE")};
constexpr qsizetype kTdsLoginFieldUnits = 128;
// The SQLite driver reads the first 4,095 bytes of a connection text.
constexpr qsizetype kSqliteTextBytes = 4095;
// Qt hands a connection text to the driver manager with a 16-bit length.
constexpr qsizetype kOdbcTextUnits = 32767;

const char *const CannotCarryText =
    "The Setting %1 Holds Characters That Cannot Be Passed To The Database Driver...";
const char *const TooLongText = "The Setting %1 Is Too Long For The Database Driver...";
const char *const NotAPortText = "The Setting %1 Is Not A Port Number...";

[[noreturn]] void refuse(const char *sentence, const QString &setting)
{
    throw SettingError(QString::fromLatin1(sentence).arg(setting).toStdString());
}

// A value that the driver manager and every driver read unbraced up to the next ";" (a value
// that starts with "{" is read as braced).
bool readsPlain(const QString &value)
{
    return !value.contains(QLatin1Char(';')) && !value.startsWith(QLatin1Char('{'));
}

// A value that any driver reads alike: none of the characters that ODBC's grammar asks to keep
// out of unbraced values, and no blank at either end.
bool readsPlainAnywhere(const QString &value)
{
    static const QRegularExpression avoided(QStringLiteral("[\\[\\]{}(),;?*=!@]|^\\s|\\s$"));
    return !avoided.match(value).hasMatch();
}

// A value as the driver of the kind given reads it back exactly, or a refusal naming its setting.
QString carried(OdbcDriverKind kind, const OdbcAttribute &a)
{
    const QString &v = a.value;
    // NUL would end the text; Qt opens any text holding ".dsn" as a file data source.
    if (v.contains(QChar(0)) || v.contains(QLatin1String(".dsn"), Qt::CaseInsensitive))
        refuse(CannotCarryText, a.setting);
    // For a driver of 8-bit texts the driver manager converts the text, and where a character does
    // not convert it keeps the low byte of each, which can be ";" or NUL: only ASCII passes whole.
    if (kind != OdbcDriverKind::FreeTds && kind != OdbcDriverKind::PostgreSql &&
        std::any_of(v.cbegin(), v.cend(), [](QChar ch) { return ch.unicode() > 0x7f; }))
        refuse(CannotCarryText, a.setting);
    const bool postgres = kind == OdbcDriverKind::PostgreSql || kind == OdbcDriverKind::PostgreSqlAnsi;
    if (postgres && a.keyword == QLatin1String("PWD")) {
        // Its password is read in braces with "}" doubled, as the driver manager reads them; the
        // driver keeps the braces of any other value as part of it.
        return QLatin1Char('{') + QString(v).replace(QLatin1String("}"), QLatin1String("}}")) +
               QLatin1Char('}');
    }
    if (readsPlain(v)) {
        // The driver manager reads the driver's name; drivers pass over it.
        if (kind == OdbcDriverKind::Other && a.keyword != QLatin1String("DRIVER") && !readsPlainAnywhere(v))
            refuse(CannotCarryText, a.setting);
        return v;
    }
    // FreeTDS ends a braced value at the first "};" and keeps doubled braces doubled, while the
    // driver manager ends it at the first "}" that is not doubled: in braces, no "}" at all. The
    // SQLite driver reads no braces (a value runs to the next ";").
    if (kind == OdbcDriverKind::FreeTds && !v.contains(QLatin1Char('}')))
        return QLatin1Char('{') + v + QLatin1Char('}');
    refuse(CannotCarryText, a.setting);
}

// The driver named by a data source in odbc.ini (a registered name or a library's path).
QString dataSourceDriver(const QString &dataSource)
{
    if (dataSource.isEmpty()) return {};
    char driver[1024] = {};
    SQLGetPrivateProfileString(dataSource.toUtf8().constData(), "Driver", "", driver, sizeof driver,
                               "ODBC.INI");
    return QString::fromUtf8(driver);
}

// The working database's data source is opened by its bare name (the driver manager forms
// "DSN=<name>"), except where the SQLite driver serves it: that driver waits minutes on a locked
// file unless the text says how long, and makes a new, empty file where the file has gone unless
// told not to. The driver manager passes over a DRIVER after the DSN; Qt needs one to hand the
// text on as it stands.
QString localOdbcText(const QString &dataSource)
{
    const QString driver = dataSourceDriver(dataSource);
    if (odbcDriverKind(driver) != OdbcDriverKind::Sqlite) return dataSource;
    const QString setting = QStringLiteral("Local/DataSource");
    return odbcConnectionText(
        OdbcDriverKind::Sqlite,
        {{QStringLiteral("DSN"), dataSource, setting},
         {QStringLiteral("DRIVER"), driver, setting},
         {QStringLiteral("Timeout"), QString::number(timeBounds().sqliteLockWait.count()), QString()},
         {QStringLiteral("NoCreat"), QStringLiteral("1"), QString()}});
}

} // namespace

Connection::Connection(QSqlDatabase db) : m_db(std::move(db)), m_name(m_db.connectionName())
{
}

Connection::Connection(Connection &&other) noexcept
    : m_db(std::move(other.m_db)), m_name(other.m_name), m_sockets(std::move(other.m_sockets)),
      m_claimed(std::move(other.m_claimed)), m_refusesNul(other.m_refusesNul)
{
    other.m_db = QSqlDatabase();
    other.m_name.clear();
    other.m_sockets.reset();
    other.m_claimed.reset();
}

Connection::~Connection()
{
    if (m_name.isEmpty()) return;
    {
        std::optional<CallBound> bound;
        boundStatement(bound);
        m_db.close();
    }
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
    if (m_claimed) Opening::release(*m_claimed);
}

void Connection::boundStatement(std::optional<CallBound> &bound) const
{
    if (m_sockets) bound.emplace(timeBounds().dealerStatement, *m_sockets);
}

// SQLite's page cache, in KiB: a removal's deletes reach index pages all over their index, and
// with SQLite's default of 2 MB they were read again and again, so that a large removal took longer
// per row than a small one. The cache takes memory only as pages are read.
const QString kSqliteCachePragma = QStringLiteral("PRAGMA cache_size = -65536");

Connection Connection::local()
{
    const QString driver = settings::localDriver();
    if (driver == QLatin1String("QODBC")) {
        const QString source = settings::localDataSource();
        const OdbcDriverKind kind = odbcDriverKind(dataSourceDriver(source));
        Connection c = openOdbc(localOdbcText(source), kind == OdbcDriverKind::Sqlite ? Reach::File : Reach::Any);
        c.m_refusesNul = true;
        if (kind == OdbcDriverKind::Sqlite) c.exec(kSqliteCachePragma);
        if (kind == OdbcDriverKind::PostgreSql || kind == OdbcDriverKind::PostgreSqlAnsi) {
            // A server waits on another program's lock for as long as it is held: give up after the
            // embedded driver's 5 s, so the window says so instead of hanging.
            c.exec(QStringLiteral("SET lock_timeout = %1").arg(kServerLockWait.count()));
            // Each statement of a transaction would otherwise see what other programs committed
            // since the one before: a removal could take the second row of a month another program
            // stored meanwhile and leave the first. On one snapshot, a write that meets another
            // program's newer change fails whole instead.
            c.exec(
                QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL REPEATABLE READ"));
        }
        return c;
    }
    const QString file = settings::localFile();
    if (!QFileInfo::exists(file)) throw DbError("the working database file is missing");
    Connection c = sqliteFile(file, SqliteOpen::Existing);
    c.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    c.exec(kSqliteCachePragma);
    return c;
}

Connection Connection::sqliteFile(const QString &file, SqliteOpen how)
{
    Connection c(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nextConnectionName()));
    if (how == SqliteOpen::Existing) {
        // Opened read-write without create, so that a file deleted just now is not made anew.
        c.m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        c.m_db.setDatabaseName(
            QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString(QUrl::FullyEncoded) +
            QStringLiteral("?mode=rw"));
    } else {
        c.m_db.setDatabaseName(file);
    }
    if (!c.m_db.open()) throw DbError(c.m_db.lastError().text().toStdString());
    return c;
}

bool createWorkingFileIfMissing()
{
    if (settings::localDriver() == QLatin1String("QODBC")) return false;
    const QString file = settings::localFile();
    if (QFileInfo::exists(file)) return false;
    QDir().mkpath(QFileInfo(file).absolutePath());
    // Only this temporary file is ever removed here, never a file another copy made.
    QTemporaryFile made(file + QStringLiteral(".XXXXXX"));
    if (!made.open()) throw DbError("the working database file cannot be made");
    made.close();
    {
        Connection c = Connection::sqliteFile(made.fileName(), Connection::SqliteOpen::Made);
        createSchema(c, workingSchemaText(), SchemaDialect::Sqlite);
    }
    switch (files::placeNew(made.fileName(), file)) {
    case files::Placement::Placed:
        made.setAutoRemove(false);
        return true;
    case files::Placement::Taken:
        return false; // another first run made it first
    case files::Placement::Failed:
        break;
    }
    throw DbError("the working database file cannot be put in place");
}

Connection Connection::odbc(const QString &connectionText)
{
    return openOdbc(connectionText, Reach::Any);
}

Connection Connection::dealer()
{
    return openOdbc(dealerConnectionText(), Reach::Dealer);
}

SocketSet Connection::ownSockets(const SocketSet &made)
{
    if (made.isEmpty()) return made;
    // A server of PostgreSQL says which of its client's ports the session came in by.
    if (m_db.driver()->dbmsType() == QSqlDriver::PostgreSQL) {
        QSqlQuery q(m_db);
        if (q.exec(QStringLiteral("SELECT inet_client_port()")) && q.next())
            return q.value(0).isNull() ? SocketSet() : made.withLocalPort(q.value(0).toInt());
    }
    return made; // any other: all of them, so that no bounded open takes one
}

Connection Connection::openOdbc(const QString &connectionText, Reach reach)
{
    const bool bounded = reach == Reach::Dealer;
    Connection c(QSqlDatabase::addDatabase(QStringLiteral("QODBC"), nextConnectionName()));
    c.m_db.setDatabaseName(connectionText);
    const qint64 loginSeconds = bounded ? wholeSeconds(timeBounds().dealerOpen) : kLocalLoginSeconds;
    c.m_db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(loginSeconds));
    bool opened = false;
    bool late = false;
    if (bounded) {
        // Not every driver keeps to its login timeout (FreeTDS signs in again with another
        // protocol version, without one), so the sockets made while opening are watched too. One
        // at a time: the sockets made meanwhile are then this open's, but for those of the
        // working database's opens on other threads, which claim theirs.
        static std::mutex oneAtATime;
        const std::lock_guard lock(oneAtATime);
        const SocketSet before = SocketSet::openNow();
        {
            const CallBound bound = CallBound::forOpening(timeBounds().dealerOpen, before);
            opened = c.m_db.open(QString(), QString()); // user and password are part of the text
            late = bound.expired();
        }
        c.m_sockets = Opening::unclaimedSince(before);
    } else if (reach == Reach::File) {
        opened = c.m_db.open(QString(), QString());
    } else {
        Opening opening;
        const SocketSet before = SocketSet::openNow();
        opened = c.m_db.open(QString(), QString());
        if (opened) {
            c.m_claimed = c.ownSockets(SocketSet::openNow().without(before));
            opening.claim(*c.m_claimed);
        }
    }
    if (late) {
        if (bounded) throw DealerError(DealerFailure::NotReached, "the ODBC data source did not answer in time");
        throw DbError("the ODBC data source did not answer in time");
    }
    if (!opened) {
        const QSqlError e = c.m_db.lastError();
        const std::string why = "the ODBC data source cannot be opened: " + e.text().toStdString();
        if (!bounded) throw DbError(why);
        const OdbcDriverKind kind = odbcDriverKind(settings::dealerDriver());
        throw DealerError(signInRefused(kind, e.nativeErrorCode(), e.databaseText())
                              ? DealerFailure::SignInRefused
                              : DealerFailure::NotReached,
                          why);
    }
    return c;
}

namespace {
QAtomicInteger<quint64> g_statements;
} // namespace

quint64 Connection::statementsRun()
{
    return g_statements.loadRelaxed();
}

namespace {

// A null text (an emptied label, a NULL read back) would be bound as NULL: bind it as the empty
// text it stands for.
QVariant boundValue(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString && v.toString().isNull()) return QString(QLatin1String(""));
    return v;
}

} // namespace

void Connection::checkValues(const QVariantList &binds) const
{
    g_statements.fetchAndAddRelaxed(1);
    // The ODBC drivers of the working database cut a text at NUL (PostgreSQL's texts cannot hold
    // one at all): storing the rest, or finding rows by it, would be a silent loss.
    if (m_refusesNul)
        for (const QVariant &v : binds)
            if (v.typeId() == QMetaType::QString && v.toString().contains(QChar(0)))
                throw DbError("the database cannot hold a text with a NUL character");
}

QSqlQuery Connection::exec(const QString &sql, const QVariantList &binds)
{
    checkValues(binds);
    std::optional<CallBound> bound;
    boundStatement(bound);
    // Qt's ODBC reader is slow on texts: reads through ODBC go through our own.
    if (m_db.driverName() == QLatin1String("QODBC") && odbc::isRead(sql)) {
        try {
            return odbc::read(m_db, sql, binds);
        } catch (const DbError &e) {
            failed(bound, e.what());
        }
    }
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) failed(bound, q.lastError().text().toStdString());
    for (const QVariant &v : binds)
        q.addBindValue(boundValue(v));
    if (!q.exec()) failed(bound, q.lastError().text().toStdString());
    return q;
}

void Connection::execEach(const QString &sql, const QList<QVariantList> &rows,
                          const std::function<void(qsizetype row, QSqlQuery &q)> &ran)
{
    if (rows.isEmpty()) return;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    {
        std::optional<CallBound> bound;
        boundStatement(bound);
        if (!q.prepare(sql)) failed(bound, q.lastError().text().toStdString());
    }
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const QVariantList &binds = rows[row];
        checkValues(binds);
        {
            std::optional<CallBound> bound;
            boundStatement(bound);
            for (qsizetype i = 0; i < binds.size(); ++i)
                q.bindValue(int(i), boundValue(binds[i]));
            if (!q.exec()) failed(bound, q.lastError().text().toStdString());
        }
        if (ran) ran(row, q);
    }
}

void Connection::failed(const std::optional<CallBound> &bound, const std::string &why) const
{
    const bool late = bound && bound->expired();
    if (!m_sockets) {
        if (late) throw DbError("the database did not answer in time");
        throw DbError(why);
    }
    // Once the statement was sent, a bound that passed or a connection that broke leaves its
    // outcome open: the dealer may have carried it out. A refusal comes on a connection that stands.
    if (late) throw DealerError(DealerFailure::OutcomeUnknown, "the dealer did not answer in time");
    if (!m_sockets->allConnected())
        throw DealerError(DealerFailure::OutcomeUnknown, "the dealer's connection broke: " + why);
    throw DealerError(DealerFailure::StatementRefused, why);
}

QString Connection::scalar(const QString &sql, const QVariantList &binds)
{
    QSqlQuery q = exec(sql, binds);
    if (!q.next()) return {};
    return text(q, 0);
}

Transaction::Transaction(Connection &c) : m_conn(c)
{
    std::optional<CallBound> bound;
    m_conn.boundStatement(bound);
    if (!m_conn.db().transaction()) throw DbError(m_conn.db().lastError().text().toStdString());
}

Transaction::~Transaction()
{
    if (m_done) return;
    std::optional<CallBound> bound;
    m_conn.boundStatement(bound);
    m_conn.db().rollback();
}

void Transaction::commit()
{
    std::optional<CallBound> bound;
    m_conn.boundStatement(bound);
    if (!m_conn.db().commit()) throw DbError(m_conn.db().lastError().text().toStdString());
    m_done = true;
}

QString text(const QSqlQuery &q, const QString &column)
{
    const QVariant v = q.value(column);
    return v.isNull() ? QString() : v.toString();
}

QString text(const QSqlQuery &q, int column)
{
    const QVariant v = q.value(column);
    return v.isNull() ? QString() : v.toString();
}

QVariant key(const QString &keyText)
{
    bool ok = false;
    const qlonglong k = keyText.trimmed().toLongLong(&ok);
    return QVariant(ok ? k : qlonglong(-1));
}

namespace {

QString insertText(const QString &table, const QStringList &columns)
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, columns.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
}

} // namespace

namespace {

// The key of the row the insert just run stored: the driver's when it reports one, else the largest
// key of the table on the same connection.
QString newKey(Connection &c, const QSqlQuery &insert, const QString &table, const QString &keyColumn)
{
    const QVariant id =
        c.db().driver()->hasFeature(QSqlDriver::LastInsertId) ? insert.lastInsertId() : QVariant();
    if (id.isValid() && !id.isNull() && id.toLongLong() > 0) return QString::number(id.toLongLong());
    return c.scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(keyColumn, table));
}

// Rows of texts as the values to bind (an empty text binds as empty, never NULL).
QList<QVariantList> boundTexts(const QList<QStringList> &rows)
{
    QList<QVariantList> values;
    values.reserve(rows.size());
    for (const QStringList &row : rows) {
        QVariantList v;
        v.reserve(row.size());
        for (const QString &text : row)
            v << QVariant(text);
        values << v;
    }
    return values;
}

} // namespace

QString AddRowAndReadId(Connection &c, const QString &table, const Fields &fields, const QString &keyColumn)
{
    QStringList columns;
    QVariantList values;
    for (const auto &[column, value] : fields) {
        columns << column;
        values << QVariant(value); // exec binds an empty text as empty, never NULL
    }
    QSqlQuery q = c.exec(insertText(table, columns), values);
    if (keyColumn.isEmpty()) return {};
    return newKey(c, q, table, keyColumn);
}

void AddRows(Connection &c, const QString &table, const QStringList &columns, const QList<QStringList> &rows)
{
    c.execEach(insertText(table, columns), boundTexts(rows));
}

QStringList AddRowsAndReadIds(Connection &c, const QString &table, const QStringList &columns,
                              const QList<QStringList> &rows, const QString &keyColumn,
                              const std::function<void(qsizetype row, const QString &key)> &stored)
{
    QStringList keys;
    keys.reserve(rows.size());
    c.execEach(insertText(table, columns), boundTexts(rows), [&](qsizetype row, QSqlQuery &q) {
        keys << newKey(c, q, table, keyColumn);
        if (stored) stored(row, keys.last());
    });
    return keys;
}

bool RowExists(Connection &c, const QString &table, const QString &keyColumn, const QString &keyText)
{
    if (keyText.isEmpty()) return false;
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, keyColumn),
                    {key(keyText)}) != QLatin1String("0");
}

void UpdateRow(Connection &c, const QString &table, const Fields &fields, const QString &keyColumn,
               const QString &keyText)
{
    QStringList sets;
    QVariantList values;
    for (const auto &[column, value] : fields) {
        sets << column + QStringLiteral(" = ?");
        values << QVariant(value);
    }
    values << key(keyText);
    c.exec(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(table, sets.join(QLatin1String(", ")), keyColumn),
        values);
}

QString PutRow(Connection &c, const QString &table, const Fields &fields, const QString &keyColumn,
               const QString &kept)
{
    if (!RowExists(c, table, keyColumn, kept)) return AddRowAndReadId(c, table, fields, keyColumn);
    UpdateRow(c, table, fields, keyColumn, kept);
    return kept;
}

void createSchema(Connection &c, const QString &schemaText, SchemaDialect dialect)
{
    QString sql = schemaText;
    // SQLite spells an identity key its own way; PostgreSQL reads the standard text.
    if (dialect == SchemaDialect::Sqlite)
        sql.replace(QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"),
                    QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"));
    QStringList lines;
    for (const QString &line : sql.split(QLatin1Char('\n')))
        if (!line.trimmed().startsWith(QLatin1String("--"))) lines << line;
    const QStringList statements =
        lines.join(QLatin1Char('\n')).split(QRegularExpression(QStringLiteral(";\\s*(\\n|$)")));
    for (const QString &statement : statements)
        if (!statement.trimmed().isEmpty()) c.exec(statement.trimmed());
}

QString workingSchemaText()
{
    return readResource(QStringLiteral(":/schema/airstwdb.sql"));
}
QString dealerSchemaText()
{
    return readResource(QStringLiteral(":/schema/dealer.sql"));
}

TimeBounds timeBounds()
{
    BoundsInForce &b = boundsInForce();
    const std::lock_guard lock(b.mutex);
    return b.bounds;
}

void setTimeBounds(const TimeBounds &bounds)
{
    BoundsInForce &b = boundsInForce();
    const std::lock_guard lock(b.mutex);
    b.bounds = bounds;
}

OdbcDriverKind odbcDriverKind(const QString &driver)
{
    // As the driver manager does: a name registered in odbcinst.ini names its library, anything
    // else is taken as the library's path.
    QString library = driver;
    if (!driver.isEmpty()) {
        const QByteArray name = driver.toUtf8();
        for (const char *entry : {"Driver64", "Driver"}) {
            char path[1024] = {};
            if (SQLGetPrivateProfileString(name.constData(), entry, "", path, sizeof path, "ODBCINST.INI") >
                    0 &&
                path[0] != '\0') {
                library = QString::fromUtf8(path);
                break;
            }
        }
    }
    const QString file = QFileInfo(library).fileName();
    if (file.startsWith(QLatin1String("libtdsodbc"))) return OdbcDriverKind::FreeTds;
    if (file.startsWith(QLatin1String("psqlodbcw"))) return OdbcDriverKind::PostgreSql;
    if (file.startsWith(QLatin1String("psqlodbca"))) return OdbcDriverKind::PostgreSqlAnsi;
    if (file.startsWith(QLatin1String("libsqlite3odbc"))) return OdbcDriverKind::Sqlite;
    return OdbcDriverKind::Other;
}

QString odbcConnectionText(OdbcDriverKind kind, const QList<OdbcAttribute> &attributes)
{
    QString text;
    for (const OdbcAttribute &a : attributes) {
        if (kind == OdbcDriverKind::FreeTds && kTdsLoginFields.contains(a.keyword) &&
            a.value.size() > kTdsLoginFieldUnits)
            refuse(TooLongText, a.setting); // FreeTDS would cut it short without a word
        text += a.keyword + QLatin1Char('=') + carried(kind, a) + QLatin1Char(';');
    }
    // The SQLite driver reads no more of a text than its buffer holds; Qt passes the length of any
    // text in a 16-bit count.
    const qsizetype limit = kind == OdbcDriverKind::Sqlite ? kSqliteTextBytes : kOdbcTextUnits;
    const qsizetype size = kind == OdbcDriverKind::Sqlite ? text.toUtf8().size() : text.size();
    if (size > limit) {
        const OdbcAttribute *longest = &attributes.front();
        for (const OdbcAttribute &a : attributes)
            if (!a.setting.isEmpty() && a.value.size() > longest->value.size()) longest = &a;
        refuse(TooLongText, longest->setting);
    }
    return text;
}

QString dealerConnectionText()
{
    const QString driver = settings::dealerDriver();
    const OdbcDriverKind kind = odbcDriverKind(driver);
    const QString port = settings::dealerPort();
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    if (!port.isEmpty() && (!digits.match(port).hasMatch() || port.toInt() < 1 || port.toInt() > 65535))
        refuse(NotAPortText, QStringLiteral("Dealer/Port"));

    const TimeBounds bounds = timeBounds();
    QList<OdbcAttribute> attributes{{QStringLiteral("DRIVER"), driver, QStringLiteral("Dealer/Driver")}};
    if (kind == OdbcDriverKind::FreeTds) {
        // FreeTDS waits this long for any answer after sign-in, then as long again for the answer
        // to its cancel; rows are read as they are fetched, after the statement's own bound ends.
        attributes.append({QStringLiteral("Timeout"),
                           QString::number(wholeSeconds(bounds.dealerStatement / 2)), QString()});
    } else if (kind == OdbcDriverKind::Sqlite) {
        attributes.append(
            {QStringLiteral("Timeout"), QString::number(bounds.sqliteLockWait.count()), QString()});
    }
    attributes.append(
        {{QStringLiteral("SERVER"), settings::dealerServer(), QStringLiteral("Dealer/Server")},
         {QStringLiteral("PORT"), port, QStringLiteral("Dealer/Port")},
         {QStringLiteral("DATABASE"), settings::dealerDatabase(), QStringLiteral("Dealer/Database")},
         {QStringLiteral("UID"), settings::dealerLogin(), QStringLiteral("Dealer/Login")},
         {QStringLiteral("PWD"), settings::dealerPassword(), QStringLiteral("Dealer/Password")}});
    return odbcConnectionText(kind, attributes);
}

bool signInRefused(OdbcDriverKind kind, const QString &nativeCode, const QString &driverText)
{
    switch (kind) {
    case OdbcDriverKind::FreeTds: {
        // FreeTDS numbers its own failures (no answer, a broken or timed-out connection) from 20000
        // to 20999; any other number is a message the server sent, such as 18456, login failed.
        bool ok = false;
        const int code = nativeCode.toInt(&ok);
        return ok && code > 0 && (code < 20000 || code > 20999);
    }
    case OdbcDriverKind::PostgreSql:
    case OdbcDriverKind::PostgreSqlAnsi:
        // The driver gives one code to every failed open; a refusal is the server's own "FATAL".
        return driverText.contains(QLatin1String("FATAL:"));
    case OdbcDriverKind::Sqlite:
    case OdbcDriverKind::Other:
        break;
    }
    return false;
}

bool dealerCarriesWhole(const QString &text)
{
    return !text.contains(QChar(u'\0'));
}

} // namespace data
