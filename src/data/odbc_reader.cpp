/*
 * Runs ODBC read statements on the connection's own handle and serves their rows to QSqlQuery
 * through a forward-only QSqlResult of its own. read() takes the raw connection handle from an
 * open QSqlDatabase, wraps a BlockResult in a QSqlQuery and throws DbError when run() leaves
 * failure words. BlockResult prepares, binds and executes the statement, describes its columns,
 * then picks one of three fetch modes from what the driver reports it allows for SQLGetData. In
 * the bound modes it binds column buffers for a block of rows, and reads any value longer than its
 * buffer again in parts right after each fetch, keeping it until the next one. All results add to
 * one set of file-level counters, which counters() copies out.
 */
#include "data/odbc_reader.h"

#include "data/errors.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTime>

#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <deque>
#include <vector>

// The prepared text, the diagnostics and the column names pass SQLWCHAR buffers straight to and
// from char16_t, which only works when the two have one size.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager's wide characters are UTF-16");

Q_LOGGING_CATEGORY(lcOdbcReader, "airsteward.odbc")

namespace data::odbc {

namespace {

// Totals shared by every result in the process and updated without locking; counters() returns a
// copy of them.
ReadCounters g_counters;

// About this many bytes of bound buffers per statement, and never more rows than this per fetch.
constexpr qsizetype kBlockBytes = 1 << 20;
constexpr int kMaxBlockRows = 1024;
// A binary value's bound buffer; a longer one is read again in parts.
constexpr SQLLEN kBinaryBufferBytes = 1024;
// The part read at a time when a value is read again.
constexpr int kPartChars = 1024;

// Joins the message of each diagnostic record, numbered from 1 until SQLGetDiagRecW stops
// succeeding, with "; ". A message is capped at one unit less than its buffer, the room left
// beside the terminator. With no record at all, a generic sentence is returned, so a failure never
// has empty words.
QString diagnostics(SQLSMALLINT handleType, SQLHANDLE handle)
{
    QStringList parts;
    for (SQLSMALLINT i = 1;; ++i) {
        SQLWCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
        SQLWCHAR message[SQL_MAX_MESSAGE_LENGTH] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        const SQLRETURN r =
            SQLGetDiagRecW(handleType, handle, i, state, &native, message, SQL_MAX_MESSAGE_LENGTH, &length);
        if (!SQL_SUCCEEDED(r)) break;
        parts << QString::fromUtf16(reinterpret_cast<const char16_t *>(message),
                                    qMin<int>(length, SQL_MAX_MESSAGE_LENGTH - 1));
    }
    return parts.isEmpty() ? QStringLiteral("the ODBC driver reported an error")
                           : parts.join(QLatin1String("; "));
}

// The reader's own classes of column: each decides the C type bound, the size of a row's element
// and the QVariant type handed out.
enum class Kind { Int, BigInt, Double, Decimal, Text, Binary, Date, Time, DateTime };

// Unsigned 32-bit integers become BigInt, because their upper half does not fit an int. Any SQL
// type not named here is read as wide text.
Kind kindOf(SQLSMALLINT sqlType, bool isUnsigned)
{
    switch (sqlType) {
    case SQL_BIT:
    case SQL_TINYINT:
    case SQL_SMALLINT:
        return Kind::Int;
    case SQL_INTEGER:
        return isUnsigned ? Kind::BigInt : Kind::Int;
    case SQL_BIGINT:
        return Kind::BigInt;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return Kind::Double;
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        return Kind::Decimal;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return Kind::Binary;
    case SQL_DATE:
    case SQL_TYPE_DATE:
        return Kind::Date;
    case SQL_TIME:
    case SQL_TYPE_TIME:
        return Kind::Time;
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP:
        return Kind::DateTime;
    default:
        return Kind::Text;
    }
}

// The type given to a column's QSqlField and to its null values, so a null still carries its
// column's type; Decimal is handed out as double.
QMetaType metaTypeOf(Kind kind)
{
    switch (kind) {
    case Kind::Int:
        return QMetaType::fromType<int>();
    case Kind::BigInt:
        return QMetaType::fromType<qlonglong>();
    case Kind::Double:
    case Kind::Decimal:
        return QMetaType::fromType<double>();
    case Kind::Binary:
        return QMetaType::fromType<QByteArray>();
    case Kind::Date:
        return QMetaType::fromType<QDate>();
    case Kind::Time:
        return QMetaType::fromType<QTime>();
    case Kind::DateTime:
        return QMetaType::fromType<QDateTime>();
    case Kind::Text:
        break;
    }
    return QMetaType::fromType<QString>();
}

// Texts and binary values can be longer than their buffer; the others have a fixed size.
bool hasLength(Kind kind)
{
    // Decimals are fetched as wide text, so they share the text path, including the check for a
    // value longer than its buffer.
    return kind == Kind::Text || kind == Kind::Decimal || kind == Kind::Binary;
}

// One result column: its class, the C type it is bound as, and its per-row buffers.
struct Column
{
    QString name;
    Kind kind = Kind::Text;
    SQLSMALLINT cType = SQL_C_WCHAR;
    // Bytes of one row's element in buffer, also passed to the driver as the buffer length; for
    // wide text it includes room for the terminator.
    SQLLEN elemBytes = 0;
    std::vector<char> buffer; // one element per row of a block
    // Per row, what the driver wrote: the value's length in bytes, SQL_NULL_DATA or SQL_NO_TOTAL.
    std::vector<SQLLEN> indicator;
};

enum class Mode {
    Block, // many rows per fetch; a long value is read again after positioning on its row
    Row,   // one row per fetch into bound buffers; a long value is read again by SQLGetData
    Plain, // one row per fetch, every value read by SQLGetData in parts
};

// One bound value, kept alive until the statement has run.
struct Param
{
    std::u16string text;
    QByteArray bytes;
    qint64 integer = 0;
    double real = 0;
    SQLLEN indicator = 0;
};

// A forward-only result over one ODBC statement on a connection it does not own. run() must come
// before any fetch; at() counts rows from the start, m_pos is the row within the current block and
// m_inBlock how many rows the block holds. A block's rows stay in the column buffers until the
// next fetchBlock overwrites them.
class BlockResult final : public QSqlResult
{
public:
    BlockResult(const QSqlDriver *driver, SQLHANDLE dbc, const ReadOptions &options)
        : QSqlResult(driver), m_dbc(dbc), m_options(options)
    {
        // Only stepping forward is supported: fetchLast and fetchPrevious always fail.
        setForwardOnly(true);
    }

    // The statement handle is released here, and only while the driver is still open.
    ~BlockResult() override { freeStatement(); }

    // Why the statement failed, or empty.
    QString failure() const { return lastError().databaseText(); }

    // Runs the statement and fetches its first rows; false with failure() set on failure.
    bool run(const QString &sql, const QVariantList &binds)
    {
        // The result is inactive and before its first row until the statement has run, so fetch()
        // refuses it after any failure below.
        setQuery(sql);
        setActive(false);
        setAt(QSql::BeforeFirstRow);
        // A failed allocation leaves no statement handle to ask, so the connection's diagnostics
        // give the words.
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &m_stmt))) {
            m_stmt = SQL_NULL_HSTMT;
            return fail(diagnostics(SQL_HANDLE_DBC, m_dbc));
        }
        // The text lives in a local buffer because SQLPrepareW takes a non-const pointer; SQL_NTS
        // lets the driver find its length at the terminator.
        const std::u16string text = sql.toStdU16String();
        if (!check(SQLPrepareW(m_stmt, reinterpret_cast<SQLWCHAR *>(const_cast<char16_t *>(text.c_str())),
                               SQL_NTS)))
            return false;
        // A deque keeps every Param at one address while more are added: SQLBindParameter holds
        // pointers to each value and indicator until SQLExecute has run, and params ends with
        // run(), after the execute.
        std::deque<Param> params;
        for (int i = 0; i < binds.size(); ++i)
            if (!bindParam(SQLUSMALLINT(i + 1), binds.at(i), params.emplace_back())) return false;
        const SQLRETURN r = SQLExecute(m_stmt);
        // SQL_NO_DATA from the execute is not a failure; the statement is counted only once it has
        // run.
        if (r != SQL_NO_DATA && !check(r)) return false;
        ++g_counters.statements;

        SQLSMALLINT count = 0;
        if (!check(SQLNumResultCols(m_stmt, &count))) return false;
        // A statement with no result columns describes none, and fetchBlock then ends at once
        // without failure words.
        if (!describe(count)) return false;
        chooseMode();
        if (!bindColumns()) return false;
        setSelect(true);
        setActive(true);
        // The first block now, so that a failure to fetch shows as a failed statement.
        return fetchBlock();
    }

protected:
    QVariant data(int field) override
    {
        // A field out of range, or a result before its first row, gives an invalid QVariant.
        if (field < 0 || field >= int(m_columns.size()) || at() < 0) return {};
        if (m_mode == Mode::Plain) return m_plainRow.value(field);
        const Column &c = m_columns[field];
        const SQLLEN ind = c.indicator[m_pos];
        if (ind == SQL_NULL_DATA) return QVariant(metaTypeOf(c.kind));
        // A value too long for its buffer was read whole right after the fetch and is looked up by
        // its row within the block and its column.
        if (isLong(c, ind)) return m_readAgain.value(cellKey(m_pos, field));
        // A row's element starts m_pos * elemBytes into its column's buffer.
        return fromBuffer(c, c.buffer.data() + qsizetype(m_pos) * c.elemBytes, ind);
    }

    bool isNull(int field) override
    {
        if (field < 0 || field >= int(m_columns.size()) || at() < 0) return true;
        if (m_mode == Mode::Plain) return m_plainRow.value(field).isNull();
        return m_columns[field].indicator[m_pos] == SQL_NULL_DATA;
    }

    bool reset(const QString &sql) override { return run(sql, {}); }

    // Accepts only the next row. The first call uses the block run() already fetched; each later
    // one steps m_pos and fetches a new block once it passes the block's end. With blocks of 3
    // rows, fetch(1) and fetch(2) step m_pos to 1 and 2, and fetch(3) makes it 3, fetches the next
    // block and starts again at 0.
    bool fetch(int i) override
    {
        if (i != at() + 1 || !isActive()) return false;
        if (at() >= 0 && ++m_pos >= m_inBlock) {
            if (!fetchBlock()) return false;
        }
        // No row in the block: the rows have ended, or the statement had none.
        if (m_inBlock == 0) return false;
        setAt(i);
        ++g_counters.rows;
        return true;
    }

    // Only before any row has been fetched, as the result cannot go back.
    bool fetchFirst() override { return at() == QSql::BeforeFirstRow ? fetch(0) : false; }
    bool fetchLast() override { return false; }
    bool fetchPrevious() override { return false; }
    // The row count is not known ahead of reading, and the affected count is not reported.
    int size() override { return -1; }
    int numRowsAffected() override { return -1; }
    QSqlRecord record() const override { return m_record; }
    QVariant handle() const override { return QVariant::fromValue<void *>(m_stmt); }

private:
    // Packs a row within the block and a column into one key, e.g. row 2, column 5 gives 2 * 4096
    // + 5 = 8197; keys stay distinct while a result has fewer than 4096 columns.
    static qsizetype cellKey(int row, int field) { return qsizetype(row) * 4096 + field; }

    // Keeps the words as the databaseText of a statement error, where failure() finds them, and
    // returns false so callers can end with return fail(...).
    bool fail(const QString &why)
    {
        setLastError(QSqlError(QString(), why, QSqlError::StatementError));
        return false;
    }

    // Any success, SQL_SUCCESS_WITH_INFO included, passes.
    bool check(SQLRETURN r)
    {
        if (SQL_SUCCEEDED(r)) return true;
        return fail(diagnostics(SQL_HANDLE_STMT, m_stmt));
    }

    void freeStatement()
    {
        // The connection frees its statements when it closes: free ours only while it is open.
        if (m_stmt != SQL_NULL_HSTMT && driver() && driver()->isOpen())
            SQLFreeHandle(SQL_HANDLE_STMT, m_stmt);
        m_stmt = SQL_NULL_HSTMT;
    }

    // Chooses the C and SQL types from the QVariant's type and copies the value into p, which the
    // driver reads at execute. The integer types listed go as 64-bit integers, doubles and floats
    // as double, byte arrays as binary, and every other type as wide text from toString(). A null
    // goes as wide varchar with SQL_NULL_DATA and no buffer.
    bool bindParam(SQLUSMALLINT n, const QVariant &v, Param &p)
    {
        SQLSMALLINT cType = SQL_C_WCHAR;
        SQLSMALLINT sqlType = SQL_WVARCHAR;
        SQLULEN size = 1;
        SQLPOINTER value = nullptr;
        SQLLEN bufferBytes = 0;
        const int type = v.metaType().id();
        if (v.isNull()) {
            p.indicator = SQL_NULL_DATA;
        } else if (type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::UInt ||
                   type == QMetaType::Bool || type == QMetaType::Short || type == QMetaType::Long) {
            p.integer = v.toLongLong();
            cType = SQL_C_SBIGINT;
            sqlType = SQL_BIGINT;
            // 19 digits: as many as the largest signed 64-bit integer, 9223372036854775807, has.
            size = 19;
            value = &p.integer;
            p.indicator = sizeof p.integer;
        } else if (type == QMetaType::Double || type == QMetaType::Float) {
            p.real = v.toDouble();
            cType = SQL_C_DOUBLE;
            sqlType = SQL_DOUBLE;
            // 15 significant digits, as many as a double always keeps.
            size = 15;
            value = &p.real;
            p.indicator = sizeof p.real;
        } else if (type == QMetaType::QByteArray) {
            p.bytes = v.toByteArray();
            cType = SQL_C_BINARY;
            // Above 8000 bytes the value goes as long binary; the column size is never given as
            // zero, even for an empty array.
            sqlType = p.bytes.size() > 8000 ? SQL_LONGVARBINARY : SQL_VARBINARY;
            size = SQLULEN(qMax<qsizetype>(1, p.bytes.size()));
            value = p.bytes.data();
            bufferBytes = p.bytes.size();
            p.indicator = p.bytes.size();
        } else {
            p.text = v.toString().toStdU16String();
            const qsizetype chars = qsizetype(p.text.size());
            // The count is of UTF-16 units, not characters; above 4000 units the value goes as
            // long wide text.
            sqlType = chars > 4000 ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
            size = SQLULEN(qMax<qsizetype>(1, chars));
            value = p.text.data();
            // The buffer length counts the terminator and the indicator does not: "abc" has 3
            // units, a buffer of 8 bytes and an indicator of 6.
            bufferBytes = SQLLEN((chars + 1) * sizeof(char16_t));
            p.indicator = SQLLEN(chars * sizeof(char16_t));
        }
        return check(SQLBindParameter(m_stmt, n, SQL_PARAM_INPUT, cType, sqlType, size, 0, value, bufferBytes,
                                      &p.indicator));
    }

    // Rebuilds the columns and the record from SQLDescribeColW and the column's unsigned
    // attribute, then chooses each column's C type and element size. When the unsigned attribute
    // cannot be read, the column counts as signed.
    bool describe(SQLSMALLINT count)
    {
        m_columns.clear();
        m_columns.resize(count);
        m_record.clear();
        for (SQLUSMALLINT i = 1; i <= SQLUSMALLINT(count); ++i) {
            SQLWCHAR name[256] = {};
            SQLSMALLINT nameLength = 0, sqlType = 0, digits = 0, nullable = 0;
            SQLULEN size = 0;
            if (!check(
                    SQLDescribeColW(m_stmt, i, name, 256, &nameLength, &sqlType, &size, &digits, &nullable)))
                return false;
            SQLLEN isUnsigned = SQL_FALSE;
            SQLColAttributeW(m_stmt, i, SQL_DESC_UNSIGNED, nullptr, 0, nullptr, &isUnsigned);
            Column &c = m_columns[i - 1];
            // nameLength is the name's full length, so it is capped at the 255 units the buffer
            // holds besides its terminator.
            c.name = QString::fromUtf16(reinterpret_cast<const char16_t *>(name), qMin<int>(nameLength, 255));
            c.kind = kindOf(sqlType, isUnsigned == SQL_TRUE);
            switch (c.kind) {
            case Kind::Int:
            case Kind::BigInt:
                // Int and BigInt are both bound as 64-bit integers; fromBuffer narrows Int to int.
                c.cType = SQL_C_SBIGINT;
                c.elemBytes = sizeof(qint64);
                break;
            case Kind::Double:
                c.cType = SQL_C_DOUBLE;
                c.elemBytes = sizeof(double);
                break;
            case Kind::Date:
                c.cType = SQL_C_TYPE_DATE;
                c.elemBytes = sizeof(SQL_DATE_STRUCT);
                break;
            case Kind::Time:
                c.cType = SQL_C_TYPE_TIME;
                c.elemBytes = sizeof(SQL_TIME_STRUCT);
                break;
            case Kind::DateTime:
                c.cType = SQL_C_TYPE_TIMESTAMP;
                c.elemBytes = sizeof(SQL_TIMESTAMP_STRUCT);
                break;
            case Kind::Binary:
                c.cType = SQL_C_BINARY;
                // A described size under 1024 bytes is used as it stands: VARBINARY(16) gets 16
                // bytes, while a size of 0, or 1024 and more, gets 1024.
                c.elemBytes =
                    size > 0 && SQLLEN(size) < kBinaryBufferBytes ? SQLLEN(size) : kBinaryBufferBytes;
                break;
            case Kind::Text:
            case Kind::Decimal: {
                c.cType = SQL_C_WCHAR;
                // A described size smaller than the buffer still leaves room for a value that
                // needs two UTF-16 units per character: a longer one is read again.
                const SQLULEN chars = size > 0 && size < SQLULEN(m_options.textBufferChars)
                                          ? size
                                          : SQLULEN(qMax(1, m_options.textBufferChars));
                // The terminator's unit is added: with a textBufferChars of 256, a VARCHAR(10)
                // gets 10 units and (10 + 1) * 2 = 22 bytes; a textBufferChars below 1 counts as
                // 1.
                c.elemBytes = SQLLEN((chars + 1) * sizeof(SQLWCHAR));
                break;
            }
            }
            m_record.append(QSqlField(c.name, metaTypeOf(c.kind)));
        }
        return true;
    }

    // Block needs SQLGetData to work on bound columns after a block fetch, in any column and
    // order, and positioning on a row of the block; Row needs only any column, any order and bound
    // columns; otherwise Plain. A report that cannot be read leaves its mask at 0, which leads to
    // Plain.
    void chooseMode()
    {
        SQLUINTEGER getData = 0;
        SQLGetInfoW(m_dbc, SQL_GETDATA_EXTENSIONS, &getData, sizeof getData, nullptr);
        // Positioning in a block: some drivers (PostgreSQL's) allow it on a forward-only cursor
        // and say so only in the older report of positioned operations.
        SQLUINTEGER cursor = 0;
        SQLGetInfoW(m_dbc, SQL_FORWARD_ONLY_CURSOR_ATTRIBUTES1, &cursor, sizeof cursor, nullptr);
        SQLINTEGER positioned = 0;
        SQLGetInfoW(m_dbc, SQL_POS_OPERATIONS, &positioned, sizeof positioned, nullptr);
        const bool canPosition = (cursor & SQL_CA1_POS_POSITION) || (positioned & SQL_POS_POSITION);
        const bool anyColumn = (getData & SQL_GD_ANY_COLUMN) && (getData & SQL_GD_ANY_ORDER);
        if (m_options.valueByValue)
            m_mode = Mode::Plain;
        else if (anyColumn && (getData & SQL_GD_BLOCK) && (getData & SQL_GD_BOUND) && canPosition)
            m_mode = Mode::Block;
        else if (anyColumn && (getData & SQL_GD_BOUND))
            m_mode = Mode::Row;
        else
            m_mode = Mode::Plain;

        // Row and Plain fetch one row at a time. A block gets about 1 MiB of buffers: each column
        // adds its element and its indicator to rowBytes. Where SQLLEN is 8 bytes, one text column
        // of 4097 bytes gives 1 + 4097 + 8 = 4106 and 1048576 / 4106 = 255 rows; four 8-byte
        // columns give 65, and 16131 rows are held to 1024.
        m_blockRows = 1;
        if (m_mode == Mode::Block) {
            qsizetype rowBytes = 1;
            for (const Column &c : m_columns)
                rowBytes += c.elemBytes + qsizetype(sizeof(SQLLEN));
            m_blockRows = m_options.rowsPerBlock > 0
                              ? m_options.rowsPerBlock
                              : int(qBound<qsizetype>(1, kBlockBytes / rowBytes, qsizetype(kMaxBlockRows)));
            // Counts the statements read in Block mode, not their fetches.
            ++g_counters.blockReads;
        }
    }

    // Plain binds nothing. Column-wise binding and an array size are set only for blocks of more
    // than one row; the rows-fetched pointer is set in both bound modes, so fetchBlock knows how
    // many rows came. The driver keeps the addresses of the buffers and of m_fetched, so they must
    // not be resized or moved while the statement is bound.
    bool bindColumns()
    {
        if (m_columns.empty() || m_mode == Mode::Plain) return true;
        if (m_blockRows > 1) {
            if (!check(SQLSetStmtAttr(m_stmt, SQL_ATTR_ROW_BIND_TYPE, SQLPOINTER(SQL_BIND_BY_COLUMN), 0)) ||
                !check(SQLSetStmtAttr(m_stmt, SQL_ATTR_ROW_ARRAY_SIZE, SQLPOINTER(SQLULEN(m_blockRows)), 0)))
                return false;
        }
        if (!check(SQLSetStmtAttr(m_stmt, SQL_ATTR_ROWS_FETCHED_PTR, &m_fetched, 0))) return false;
        for (SQLUSMALLINT i = 0; i < SQLUSMALLINT(m_columns.size()); ++i) {
            Column &c = m_columns[i];
            c.buffer.resize(size_t(m_blockRows) * size_t(c.elemBytes));
            c.indicator.resize(size_t(m_blockRows));
            if (!check(SQLBindCol(m_stmt, i + 1, c.cType, c.buffer.data(), c.elemBytes, c.indicator.data())))
                return false;
        }
        return true;
    }

    // Wide text keeps a unit for its terminator: with 22-byte elements the room is 20 bytes, so an
    // 11-unit value (indicator 22) was cut and a 10-unit one was not. An unknown total counts as
    // cut.
    static bool isLong(const Column &c, SQLLEN ind)
    {
        if (!hasLength(c.kind)) return false;
        const SQLLEN room = c.cType == SQL_C_WCHAR ? c.elemBytes - SQLLEN(sizeof(SQLWCHAR)) : c.elemBytes;
        return ind == SQL_NO_TOTAL || ind > room;
    }

    // Fetches the next block (or row); m_inBlock is 0 at the end. False on the end or a failure.
    bool fetchBlock()
    {
        // The previous block's values read again are dropped first, so their keys cannot be taken
        // for this block's rows.
        m_pos = 0;
        m_inBlock = 0;
        m_readAgain.clear();
        if (m_stmt == SQL_NULL_HSTMT) return false;
        // With no columns there is nothing to fetch: the cursor is closed and false returned, with
        // no failure words.
        if (m_columns.empty()) return finish();
        m_fetched = 0;
        const SQLRETURN r =
            m_mode == Mode::Block ? SQLFetchScroll(m_stmt, SQL_FETCH_NEXT, 0) : SQLFetch(m_stmt);
        if (r == SQL_NO_DATA) return finish();
        if (!check(r)) return broken();
        ++g_counters.fetches;
        if (m_mode == Mode::Plain) {
            m_inBlock = 1;
            return readPlainRow() || broken();
        }
        // The driver wrote the number of rows it placed in the buffers through the pointer set in
        // bindColumns.
        m_inBlock = int(m_fetched);
        for (int row = 0; row < m_inBlock; ++row) {
            bool positioned = false;
            for (int field = 0; field < int(m_columns.size()); ++field) {
                const Column &c = m_columns[field];
                if (!isLong(c, c.indicator[row])) continue;
                // In a block only one row is current for SQLGetData, so the cursor is positioned
                // once per row that holds a long value; positions start at 1. In Row mode the
                // single row is already current.
                if (m_mode == Mode::Block && !positioned) {
                    if (!check(SQLSetPos(m_stmt, SQLSETPOSIROW(row + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE)))
                        return broken();
                    positioned = true;
                }
                QVariant whole;
                if (!readInParts(SQLUSMALLINT(field + 1), c.kind, &whole)) return broken();
                m_readAgain.insert(cellKey(row, field), whole);
            }
        }
        // A fetch that succeeds with no rows also ends the reading.
        return m_inBlock > 0 || finish();
    }

    // Reads every value of the single current row by SQLGetData in column order. Fixed-size values
    // go into a stack buffer aligned and sized for the largest fixed form, the timestamp; longer
    // kinds are read in parts.
    bool readPlainRow()
    {
        m_plainRow.clear();
        for (int field = 0; field < int(m_columns.size()); ++field) {
            const Column &c = m_columns[field];
            QVariant v;
            if (hasLength(c.kind)) {
                if (!readInParts(SQLUSMALLINT(field + 1), c.kind, &v)) return false;
            } else {
                alignas(SQL_TIMESTAMP_STRUCT) char buffer[sizeof(SQL_TIMESTAMP_STRUCT) + sizeof(qint64)];
                SQLLEN ind = 0;
                if (!check(SQLGetData(m_stmt, SQLUSMALLINT(field + 1), c.cType, buffer, c.elemBytes, &ind)))
                    return false;
                v = ind == SQL_NULL_DATA ? QVariant(metaTypeOf(c.kind)) : fromBuffer(c, buffer, ind);
            }
            m_plainRow << v;
        }
        return true;
    }

    // Reads one value of the current row whole by SQLGetData, part after part.
    bool readInParts(SQLUSMALLINT n, Kind kind, QVariant *out)
    {
        // The driver returns SQL_SUCCESS_WITH_INFO while more remains and SQL_SUCCESS with the
        // last part; SQL_NO_DATA means nothing is left. Each part but the last fills the buffer,
        // and the last one's indicator is the length that remains.
        if (kind == Kind::Binary) {
            QByteArray bytes;
            char part[kPartChars * 2];
            for (;;) {
                SQLLEN ind = 0;
                const SQLRETURN r = SQLGetData(m_stmt, n, SQL_C_BINARY, part, sizeof part, &ind);
                if (r == SQL_NO_DATA) break;
                if (!check(r)) return false;
                if (ind == SQL_NULL_DATA) {
                    *out = QVariant(QMetaType::fromType<QByteArray>());
                    return true;
                }
                // A binary part has no terminator, so a part that does not hold the rest fills the
                // whole buffer.
                const qsizetype got = ind == SQL_NO_TOTAL || ind > SQLLEN(sizeof part) ? sizeof part : ind;
                bytes.append(part, got);
                if (r == SQL_SUCCESS) break;
            }
            ++g_counters.readAgain;
            *out = bytes;
            return true;
        }
        QString text;
        SQLWCHAR part[kPartChars + 1];
        for (;;) {
            SQLLEN ind = 0;
            const SQLRETURN r = SQLGetData(m_stmt, n, SQL_C_WCHAR, part, sizeof part, &ind);
            if (r == SQL_NO_DATA) break;
            if (!check(r)) return false;
            if (ind == SQL_NULL_DATA) {
                *out = QVariant(metaTypeOf(kind));
                return true;
            }
            // A part that does not hold the rest fills the buffer but for its terminator.
            const qsizetype room = kPartChars;
            const qsizetype got =
                ind == SQL_NO_TOTAL || ind / SQLLEN(sizeof(SQLWCHAR)) > room ? room : ind / sizeof(SQLWCHAR);
            text.append(QStringView(reinterpret_cast<const char16_t *>(part), got));
            if (r == SQL_SUCCESS) break;
        }
        // In Plain mode every text value is read here, so it is not counted as read again.
        if (m_mode != Mode::Plain) ++g_counters.readAgain;
        *out = kind == Kind::Decimal ? QVariant(text.toDouble()) : QVariant(text);
        return true;
    }

    // Turns one row's element into a QVariant; memcpy reads it without relying on the buffer's
    // alignment.
    static QVariant fromBuffer(const Column &c, const char *p, SQLLEN ind)
    {
        switch (c.kind) {
        case Kind::Int: {
            qint64 v;
            std::memcpy(&v, p, sizeof v);
            return QVariant(int(v));
        }
        case Kind::BigInt: {
            qint64 v;
            std::memcpy(&v, p, sizeof v);
            return QVariant(qlonglong(v));
        }
        case Kind::Double: {
            double v;
            std::memcpy(&v, p, sizeof v);
            return QVariant(v);
        }
        case Kind::Date: {
            SQL_DATE_STRUCT d;
            std::memcpy(&d, p, sizeof d);
            return QVariant(QDate(d.year, d.month, d.day));
        }
        case Kind::Time: {
            SQL_TIME_STRUCT t;
            std::memcpy(&t, p, sizeof t);
            return QVariant(QTime(t.hour, t.minute, t.second));
        }
        case Kind::DateTime: {
            SQL_TIMESTAMP_STRUCT t;
            std::memcpy(&t, p, sizeof t);
            return QVariant(QDateTime(QDate(t.year, t.month, t.day),
                                      QTime(t.hour, t.minute, t.second, int(t.fraction / 1000000))));
        }
        case Kind::Binary:
            return QVariant(QByteArray(p, ind));
        case Kind::Text:
        case Kind::Decimal:
            break;
        }
        // The indicator is in bytes and leaves out the terminator, so halving it gives the units
        // to take.
        const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(p),
                                                qsizetype(ind / SQLLEN(sizeof(SQLWCHAR))));
        return c.kind == Kind::Decimal ? QVariant(text.toDouble()) : QVariant(text);
    }

    // The end of the rows: the cursor is closed at once, so that the connection can run the
    // next statement even where the driver allows one open cursor only.
    bool finish()
    {
        m_inBlock = 0;
        // SQL_CLOSE closes only the cursor: the handle and its bindings stay until freeStatement.
        // Returning false lets callers end with return finish().
        if (m_stmt != SQL_NULL_HSTMT) SQLFreeStmt(m_stmt, SQL_CLOSE);
        return false;
    }

    // Logs the failure and closes the cursor; m_inBlock is 0, so each later fetch() stops.
    bool broken()
    {
        qCWarning(lcOdbcReader) << "reading rows failed:" << lastError().databaseText();
        finish();
        return false;
    }

    // Borrowed from the driver: never freed here.
    SQLHANDLE m_dbc;
    SQLHSTMT m_stmt = SQL_NULL_HSTMT;
    ReadOptions m_options;
    Mode m_mode = Mode::Plain;
    int m_blockRows = 1;
    std::vector<Column> m_columns;
    QSqlRecord m_record;
    SQLULEN m_fetched = 0;
    int m_inBlock = 0;
    int m_pos = 0;
    QHash<qsizetype, QVariant> m_readAgain; // values of this block longer than their buffer
    QVariantList m_plainRow;
};

} // namespace

// True when the first word, after blanks, is SELECT or WITH in any case; a text that begins with a
// comment or a parenthesis does not count.
bool isRead(const QString &sql)
{
    static const QRegularExpression firstWord(QStringLiteral("^\\s*(SELECT|WITH)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    return firstWord.match(sql).hasMatch();
}

// The connection must be open with a valid driver handle, else DbError. The result is handed to
// the QSqlQuery before it runs, so it is freed when run() throws too.
QSqlQuery read(QSqlDatabase &db, const QString &sql, const QVariantList &binds, const ReadOptions &options)
{
    QSqlDriver *driver = db.driver();
    const QVariant handle = driver ? driver->handle() : QVariant();
    if (!db.isOpen() || !handle.isValid()) throw DbError("the ODBC connection is not open");
    // The driver's handle is read as an SQLHANDLE, so db must be an ODBC connection.
    const SQLHANDLE dbc = *static_cast<const SQLHANDLE *>(handle.constData());
    auto *result = new BlockResult(driver, dbc, options);
    QSqlQuery q(result); // owns the result from here
    // An empty result also ends the first fetch: only a failure has its words.
    if (!result->run(sql, binds) && !result->failure().isEmpty())
        throw DbError(result->failure().toStdString());
    return q;
}

// A copy of the totals gathered since the program started.
ReadCounters counters()
{
    return g_counters;
}

} // namespace data::odbc
