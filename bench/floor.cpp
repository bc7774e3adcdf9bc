/*
 * Gives the bench a second way to read and write the program's data, through one of two backends
 * chosen when a FloorConnection is built: Qt's SQLite driver on the local file, or raw ODBC calls
 * on the configured data source. Each backend holds one current statement. exec and prepare
 * replace it, so next and text read only the most recent statement's rows. A prepared statement is
 * run once per row of values with run, and begin and commit wrap such runs in a transaction.
 * Failures go to fail rather than being returned.
 */
#include "floor.h"

#include "data/settings.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <sql.h>
#include <sqlext.h>

#include <deque>
#include <optional>
#include <string>

namespace bench {

// The interface both backends implement; FloorConnection forwards each call to it unchanged.
class FloorConnection::Backend
{
public:
    virtual ~Backend() = default;
    virtual void exec(const QString &sql, const QVariantList &binds) = 0;
    virtual bool next() = 0;
    virtual void prepare(const QString &sql) = 0;
    virtual void run(const QVariantList &binds) = 0;
    virtual QString text(int column) = 0;
    virtual QString lastKey(const QString &table, const QString &keyColumn) = 0;
    virtual void begin() = 0;
    virtual void commit() = 0;
};

namespace {

class EmbeddedFloor final : public FloorConnection::Backend
{
public:
    EmbeddedFloor()
    {
        // Registered under kName, which every method uses to look the connection up again.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        db.setDatabaseName(data::settings::localFile());
        if (!db.open()) fail(QStringLiteral("the floor cannot open the database"));
    }
    ~EmbeddedFloor() override
    {
        // The query is dropped before the connection is closed and removed, since removeDatabase
        // expects no query still to be using it.
        m_query.reset();
        QSqlDatabase::database(kName).close();
        QSqlDatabase::removeDatabase(kName);
    }
    void exec(const QString &sql, const QVariantList &binds) override
    {
        // emplace destroys the previous query first, so only one statement is open at a time.
        // Forward only lets the driver skip keeping rows already read.
        m_query.emplace(QSqlDatabase::database(kName));
        m_query->setForwardOnly(true);
        m_query->prepare(sql);
        // Values bind by position, in list order, to the statement's ? marks.
        for (const QVariant &v : binds)
            m_query->addBindValue(v);
        if (!m_query->exec())
            fail(QStringLiteral("the floor statement failed: ") + m_query->lastError().text());
    }
    bool next() override { return m_query->next(); }
    void prepare(const QString &sql) override
    {
        m_query.emplace(QSqlDatabase::database(kName));
        m_query->setForwardOnly(true);
        if (!m_query->prepare(sql))
            fail(QStringLiteral("the floor statement failed: ") + m_query->lastError().text());
    }
    // Requires a prior prepare: m_query holds the prepared statement, which each call executes
    // again with new values bound by index.
    void run(const QVariantList &binds) override
    {
        for (int i = 0; i < binds.size(); ++i)
            m_query->bindValue(i, binds[i]);
        if (!m_query->exec())
            fail(QStringLiteral("the floor statement failed: ") + m_query->lastError().text());
    }
    QString text(int column) override { return m_query->value(column).toString(); }
    // The table and column are ignored; the driver's last insert id for this query is returned as
    // decimal text.
    QString lastKey(const QString &, const QString &) override
    {
        return QString::number(m_query->lastInsertId().toLongLong());
    }
    void begin() override { QSqlDatabase::database(kName).transaction(); }
    void commit() override
    {
        if (!QSqlDatabase::database(kName).commit()) fail(QStringLiteral("the floor's commit failed"));
    }

private:
    static inline const QString kName = QStringLiteral("bench-floor");
    std::optional<QSqlQuery> m_query;
};

class OdbcFloor final : public FloorConnection::Backend
{
public:
    // Connects to the data source named in the settings by prefixing DSN= to it.
    OdbcFloor() : OdbcFloor(QStringLiteral("DSN=") + data::settings::localDataSource()) {}
    explicit OdbcFloor(const QString &connectionText)
    {
        // The ODBC version has to be set on the environment before a connection handle is
        // allocated from it.
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env);
        SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, SQLPOINTER(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc);
        const std::u16string source = connectionText.toStdU16String();
        // SQL_NTS marks the text as null-terminated. NOPROMPT keeps the driver from asking for
        // missing details, so an incomplete source fails instead.
        const SQLRETURN r = SQLDriverConnectW(
            m_dbc, nullptr, reinterpret_cast<SQLWCHAR *>(const_cast<char16_t *>(source.c_str())), SQL_NTS,
            nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
        if (!SQL_SUCCEEDED(r)) fail(QStringLiteral("the floor cannot open the ODBC data source"));
    }
    ~OdbcFloor() override
    {
        // Handles are released in reverse order: the statement, then the connection after
        // disconnecting, then the environment.
        closeStatement();
        SQLDisconnect(m_dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
    }
    // Parameters are bound before SQLExecDirectW so the ? marks take the values. SQL_NO_DATA,
    // which a statement touching no rows returns, counts as success.
    void exec(const QString &sql, const QVariantList &binds) override
    {
        closeStatement();
        SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &m_stmt);
        bind(binds);
        const std::u16string text = sql.toStdU16String();
        const SQLRETURN r = SQLExecDirectW(
            m_stmt, reinterpret_cast<SQLWCHAR *>(const_cast<char16_t *>(text.c_str())), SQL_NTS);
        if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA) fail(QStringLiteral("the floor statement failed: ") + sql);
    }
    void prepare(const QString &sql) override
    {
        closeStatement();
        SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &m_stmt);
        const std::u16string text = sql.toStdU16String();
        if (!SQL_SUCCEEDED(
                SQLPrepareW(m_stmt, reinterpret_cast<SQLWCHAR *>(const_cast<char16_t *>(text.c_str())), SQL_NTS)))
            fail(QStringLiteral("the floor cannot prepare: ") + sql);
    }
    // Binds again on every call because bind clears the previous row's buffers, and the driver
    // reads the bound addresses when SQLExecute runs.
    void run(const QVariantList &binds) override
    {
        bind(binds);
        const SQLRETURN r = SQLExecute(m_stmt);
        if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA) fail(QStringLiteral("a prepared floor statement failed"));
    }
    // Binds the values in order, into buffers kept until the next binding.
    void bind(const QVariantList &binds)
    {
        // Deques are used because push_back never moves existing elements, so each address given
        // to SQLBindParameter stays valid while later values are added.
        m_texts.clear();
        m_numbers.clear();
        for (int i = 0; i < binds.size(); ++i) {
            const QVariant &v = binds[i];
            SQLRETURN r;
            // Int and LongLong bind as 64-bit integers. Every other type, doubles included, binds
            // as its text.
            if (v.metaType().id() == QMetaType::LongLong || v.metaType().id() == QMetaType::Int) {
                m_numbers.push_back({v.toLongLong(), sizeof(qint64)});
                r = SQLBindParameter(m_stmt, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT,
                                     19, 0, &m_numbers.back().first, 0, &m_numbers.back().second);
            } else {
                auto &t = m_texts.emplace_back(v.toString().toStdU16String(), 0);
                // The indicator holds the length in bytes, so "abc" gives 6. The buffer length
                // adds 2 for the terminator, and the column size is at least 1 so an empty text
                // still binds.
                t.second = SQLLEN(t.first.size() * sizeof(char16_t));
                r = SQLBindParameter(m_stmt, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR,
                                     qMax<SQLULEN>(1, t.first.size()), 0, t.first.data(), t.second + 2,
                                     &t.second);
            }
            if (!SQL_SUCCEEDED(r)) fail(QStringLiteral("the floor cannot bind a value"));
        }
    }
    bool next() override
    {
        // The whole row is copied into m_row at once, because drivers commonly allow SQLGetData to
        // read columns only once and in increasing order; text then reads from the copy.
        m_row.clear();
        // SQL_NO_DATA after the last row, or any error, ends the reading with an empty row.
        if (!SQL_SUCCEEDED(SQLFetch(m_stmt))) return false;
        SQLSMALLINT columns = 0;
        SQLNumResultCols(m_stmt, &columns);
        for (int i = 0; i < columns; ++i)
            m_row << value(i);
        return true;
    }
    QString text(int column) override { return m_row.value(column); }
    // Reads one column in pieces. SQL_SUCCESS_WITH_INFO means the value was cut off and more
    // remains, so each piece is appended until SQL_SUCCESS. NULL or no data gives an empty text.
    QString value(int column)
    {
        QString out;
        SQLWCHAR part[128];
        for (;;) {
            SQLLEN length = 0;
            const SQLRETURN r =
                SQLGetData(m_stmt, SQLUSMALLINT(column + 1), SQL_C_WCHAR, part, sizeof part, &length);
            if (r == SQL_NO_DATA || length == SQL_NULL_DATA || !SQL_SUCCEEDED(r)) break;
            // A piece holds at most 127 characters, because the last unit goes to the terminator.
            // For a 300-character value the reported length is what remains, so got is 127, then
            // 127, then 46.
            const qsizetype room = qsizetype(sizeof part / sizeof(SQLWCHAR)) - 1;
            const qsizetype got =
                length == SQL_NO_TOTAL ? room : qMin(room, qsizetype(length / sizeof(SQLWCHAR)));
            out.append(QStringView(reinterpret_cast<const char16_t *>(part), got));
            if (r == SQL_SUCCESS) break;
        }
        return out;
    }
    // Without an insert id, the table's largest key stands for the last insert. The query replaces
    // the current statement.
    QString lastKey(const QString &table, const QString &keyColumn) override
    {
        exec(QStringLiteral("SELECT MAX(%1) FROM %2").arg(keyColumn, table), {});
        return next() ? text(0) : QString();
    }
    void begin() override
    {
        // Turning autocommit off opens the transaction; commit ends it and turns autocommit back
        // on.
        SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT, SQLPOINTER(SQL_AUTOCOMMIT_OFF), 0);
    }
    void commit() override
    {
        closeStatement();
        if (!SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_COMMIT)))
            fail(QStringLiteral("the floor's commit failed"));
        SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT, SQLPOINTER(SQL_AUTOCOMMIT_ON), 0);
    }

private:
    // A null handle is skipped, so this can run before the first statement and twice in a row.
    void closeStatement()
    {
        if (m_stmt != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, m_stmt);
        m_stmt = SQL_NULL_HSTMT;
    }
    SQLHENV m_env = SQL_NULL_HENV;
    SQLHDBC m_dbc = SQL_NULL_HDBC;
    SQLHSTMT m_stmt = SQL_NULL_HSTMT;
    // The bound texts and numbers, each with its length indicator, kept until the next bind.
    std::deque<std::pair<std::u16string, SQLLEN>> m_texts;
    std::deque<std::pair<qint64, SQLLEN>> m_numbers;
    // The current row's values as texts, filled by next.
    QStringList m_row;
};

} // namespace

// Any backend other than ODBC uses the embedded file.
FloorConnection::FloorConnection(Run &run)
{
    if (run.backend == bench::Backend::Odbc)
        m_backend = std::make_unique<OdbcFloor>();
    else
        m_backend = std::make_unique<EmbeddedFloor>();
}

// Always ODBC, on the given connection text instead of the data source named in the settings.
FloorConnection::FloorConnection(const QString &odbcConnectionText)
    : m_backend(std::make_unique<OdbcFloor>(odbcConnectionText))
{
}

FloorConnection::~FloorConnection() = default;

void FloorConnection::exec(const QString &sql, const QVariantList &binds)
{
    m_backend->exec(sql, binds);
}
bool FloorConnection::next()
{
    return m_backend->next();
}
void FloorConnection::prepare(const QString &sql)
{
    m_backend->prepare(sql);
}
void FloorConnection::run(const QVariantList &binds)
{
    m_backend->run(binds);
}
QString FloorConnection::text(int column)
{
    return m_backend->text(column);
}
QString FloorConnection::lastKey(const QString &table, const QString &keyColumn)
{
    return m_backend->lastKey(table, keyColumn);
}
void FloorConnection::begin()
{
    m_backend->begin();
}
void FloorConnection::commit()
{
    m_backend->commit();
}

} // namespace bench
