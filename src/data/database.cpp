#include "data/database.h"

#include "data/connection_text.h"
#include "data/files.h"
#include "data/odbc_reader.h"
#include "data/settings.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QTemporaryFile>
#include <QUrl>

#include <sql.h>
#include <sqlext.h>

#include <QThread>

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

// The sign-in wait of the working database's data source.
constexpr qint64 kLocalLoginSeconds = 10;

} // namespace

Connection::Connection(QSqlDatabase db)
    : m_db(std::move(db)), m_name(m_db.connectionName()), m_kind(OdbcDriverKind::Other)
{
}

Connection::Connection(Connection &&other) noexcept
    : m_db(std::move(other.m_db)), m_name(other.m_name), m_sockets(std::move(other.m_sockets)),
      m_claimed(std::move(other.m_claimed)), m_refusesNul(other.m_refusesNul), m_kind(other.m_kind),
      m_local(other.m_local)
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

// A removal's page cache, in KiB: its deletes reach index pages all over their index, and with
// SQLite's default of 2 MB they were read again and again, so that a large removal took longer per
// row than a small one. Every other path keeps the default: a cache takes memory page by page as
// pages are read and gives it back when the connection closes, so a report that reads its rows
// once paid on a large cache for every page it read, on each new connection, and a long-lived
// process kept the cache's pages in its heap.
const QString kRemovalCachePragma = QStringLiteral("PRAGMA cache_size = -65536");

Connection Connection::local(PageCache cache)
{
    const bool largeCache = cache == PageCache::Removal;
    const QString driver = settings::localDriver();
    if (driver == QLatin1String("QODBC")) {
        const QString source = settings::localDataSource();
        const OdbcDriverKind kind = odbcDriverKind(dataSourceDriver(source));
        Connection c = openOdbc(localOdbcText(source), kind == OdbcDriverKind::Sqlite ? Reach::File : Reach::Any);
        c.m_refusesNul = true;
        c.m_local = true;
        c.m_kind = kind;
        if (kind == OdbcDriverKind::Sqlite && largeCache) c.exec(kRemovalCachePragma);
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
    c.m_local = true;
    c.m_kind = OdbcDriverKind::Sqlite;
    c.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    if (largeCache) c.exec(kRemovalCachePragma);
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
    Connection c = openOdbc(dealerConnectionText(), Reach::Dealer);
    c.m_kind = odbcDriverKind(settings::dealerDriver());
    return c;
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

namespace {

// The ODBC isolation that keeps a transaction on one view of the rows it read: PostgreSQL's
// repeatable read is a snapshot; elsewhere serializable (SQL Server holds the range read, so a row
// stored into it waits for the commit).
SQLULEN snapshotIsolation(OdbcDriverKind kind)
{
    if (kind == OdbcDriverKind::PostgreSql || kind == OdbcDriverKind::PostgreSqlAnsi)
        return SQL_TXN_REPEATABLE_READ;
    return SQL_TXN_SERIALIZABLE;
}

// Asks the ODBC driver for an isolation before the transaction begins; false where it refuses.
bool setIsolation(QSqlDatabase &db, SQLULEN isolation)
{
    if (db.driverName() != QLatin1String("QODBC")) return false;
    const QVariant handle = db.driver()->handle();
    if (!db.isOpen() || !handle.isValid()) return false;
    const SQLHANDLE hdbc = *static_cast<const SQLHANDLE *>(handle.constData());
    if (!hdbc) return false;
    const SQLRETURN r =
        SQLSetConnectAttr(hdbc, SQL_ATTR_TXN_ISOLATION, reinterpret_cast<SQLPOINTER>(isolation), 0);
    return SQL_SUCCEEDED(r);
}

} // namespace

Transaction::Transaction(Connection &c, Isolation isolation) : m_conn(c)
{
    std::optional<CallBound> bound;
    m_conn.boundStatement(bound);
    if (isolation == Isolation::Snapshot)
        m_snapshot = setIsolation(m_conn.db(), snapshotIsolation(m_conn.driverKind()));
    if (!m_conn.db().transaction()) m_conn.failed(bound, m_conn.db().lastError().text().toStdString());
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
    if (!m_conn.db().commit()) m_conn.failed(bound, m_conn.db().lastError().text().toStdString());
    m_done = true;
}

namespace {

// What became of the PostgreSQL transaction `xid`, asked once it has ended (a server goes on with
// a commit it was sent while the connection that sent it is gone), for as long as a lock is waited
// on.
CommitOutcome serverTransactionOutcome(Connection &c, qlonglong xid)
{
    const auto until = std::chrono::steady_clock::now() + kServerLockWait;
    for (;;) {
        const QString status = c.scalar(QStringLiteral("SELECT txid_status(?)"), {xid});
        if (status == QLatin1String("committed")) return CommitOutcome::Committed;
        if (status == QLatin1String("aborted")) return CommitOutcome::NotCommitted;
        if (status != QLatin1String("in progress") || std::chrono::steady_clock::now() > until)
            return CommitOutcome::Unknown;
        QThread::msleep(20);
    }
}

} // namespace

CommitOutcome Transaction::commitFindingOut(const std::function<bool(Connection &fresh)> &landed)
{
    const bool onServer = m_conn.m_kind == OdbcDriverKind::PostgreSql ||
                          m_conn.m_kind == OdbcDriverKind::PostgreSqlAnsi;
    qlonglong xid = 0;
    try {
        if (onServer) xid = m_conn.scalar(QStringLiteral("SELECT txid_current()")).toLongLong();
        commit();
        return CommitOutcome::Committed;
    } catch (const Error &e) {
        logFailure(e, "a commit, finding out whether it was carried out");
    }
    // Before the commit was sent, nothing was carried out.
    if (onServer && xid == 0) return CommitOutcome::NotCommitted;
    try {
        Connection fresh = Connection::local();
        if (onServer) return serverTransactionOutcome(fresh, xid);
        return landed(fresh) ? CommitOutcome::Committed : CommitOutcome::NotCommitted;
    } catch (const Error &e) {
        logFailure(e, "a commit whose outcome cannot be found out");
    }
    return CommitOutcome::Unknown;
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

qsizetype RowsStoredAsGiven(Connection &c, const QString &table, const QString &keyColumn,
                            const QStringList &columns, const QStringList &keys,
                            const QList<QStringList> &values)
{
    QHash<qlonglong, QStringList> stored;
    // A few hundred keys a statement: every driver takes that many bound values.
    constexpr qsizetype chunk = 500;
    for (qsizetype from = 0; from < keys.size(); from += chunk) {
        const QStringList some = keys.mid(from, chunk);
        QVariantList binds;
        for (const QString &k : some)
            binds << key(k);
        QStringList marks(some.size(), QStringLiteral("?"));
        QSqlQuery q = c.exec(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 IN (%4)")
                                 .arg(keyColumn, columns.join(QLatin1String(", ")), table,
                                      marks.join(QLatin1String(", "))),
                             binds);
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < columns.size(); ++i)
                row << text(q, i + 1);
            stored.insert(q.value(0).toLongLong(), row);
        }
    }
    qsizetype found = 0;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const auto row = stored.constFind(key(keys[i]).toLongLong());
        if (row != stored.cend() && *row == values.value(i)) ++found;
    }
    return found;
}

bool AllStoredAsGiven(Connection &c, const QString &table, const QString &keyColumn, const QStringList &columns,
                      const QStringList &keys, const QList<QStringList> &values)
{
    const qsizetype found = RowsStoredAsGiven(c, table, keyColumn, columns, keys, values);
    if (found == keys.size()) return true;
    if (found == 0) return false;
    throw DbError("only some of the rows a transaction wrote are stored");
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

bool dealerCarriesWhole(const QString &text)
{
    return !text.contains(QChar(u'\0'));
}

} // namespace data
