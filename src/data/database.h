#pragma once

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include "data/call_bound.h"
#include "data/connection_text.h"
#include "data/errors.h"

#include <chrono>
#include <functional>
#include <optional>

namespace data {

// One database operation's own connection: opened when made, closed and removed when it goes
// out of scope (after the queries made on it, which must be declared after it).
class Transaction;
enum class OdbcDriverKind;

class Connection
{
public:
    // The page cache a SQLite working database (embedded, or through the SQLite ODBC driver) is
    // given: SQLite's own for reads and small writes, a large one for a removal of many rows.
    enum class PageCache { Default, Removal };
    // The working database, as the settings name it. An embedded file must exist: a missing one
    // is a failure, never a new empty database (only the start-up makes it, see
    // createWorkingFileIfMissing).
    static Connection local(PageCache cache = PageCache::Default);
    // The dealer's database, built from the dealer settings. Opening and every statement are
    // bounded in time (timeBounds()).
    static Connection dealer();
    // An ODBC connection text, for tests and tools.
    static Connection odbc(const QString &connectionText);

    Connection(Connection &&other) noexcept;
    Connection &operator=(Connection &&) = delete;
    Connection(const Connection &) = delete;
    ~Connection();

    // Runs one statement with its values bound in order; throws DbError on failure.
    QSqlQuery exec(const QString &sql, const QVariantList &binds = {});
    // The first column of the first row, or an empty text when there is no row.
    QString scalar(const QString &sql, const QVariantList &binds = {});
    // Runs one statement, prepared once, for each list of values in turn (each run counts as a
    // statement); throws DbError at the first failure. `ran` is told of each run, with its query.
    void execEach(const QString &sql, const QList<QVariantList> &rows,
                  const std::function<void(qsizetype row, QSqlQuery &q)> &ran = {});

    QSqlDatabase &db() { return m_db; }
    // The driver the connection goes through (the embedded file counts as SQLite's).
    OdbcDriverKind driverKind() const { return m_kind; }
    // Statements run by exec() since the program started (tests count them).
    static quint64 statementsRun();

private:
    friend class Transaction;
    friend bool createWorkingFileIfMissing();
    enum class SqliteOpen { Existing, Made };
    static Connection sqliteFile(const QString &file, SqliteOpen how);
    explicit Connection(QSqlDatabase db);
    // Refuses values this connection's driver would store otherwise; counts the statement.
    void checkValues(const QVariantList &binds) const;
    // Where the connection may go: the dealer (bounded in time), a file (a SQLite data source), or
    // anywhere, a server included.
    enum class Reach { Dealer, File, Any };
    static Connection openOdbc(const QString &connectionText, Reach reach);
    // The sockets of a just opened connection that may reach the network, among those made since
    // it began.
    SocketSet ownSockets(const SocketSet &made);
    // The error of a failed statement: on the dealer's connection, what is known of its outcome.
    [[noreturn]] void failed(const std::optional<CallBound> &bound, const std::string &why) const;
    // Bounds a statement on a connection whose statements are bounded in time.
    void boundStatement(std::optional<CallBound> &bound) const;
    QSqlDatabase m_db;
    QString m_name;
    // The sockets of a connection whose statements are bounded in time.
    std::optional<SocketSet> m_sockets;
    // The sockets another connection's open claimed as its own (see Opening), while it stands.
    std::optional<SocketSet> m_claimed;
    // A working database behind ODBC, whose drivers cut a text at NUL.
    bool m_refusesNul = false;
    OdbcDriverKind m_kind;
    // The working database (opened again to find out what became of a commit).
    bool m_local = false;
};

// What became of a commit, as far as can be found out.
enum class CommitOutcome { Committed, NotCommitted, Unknown };

// Writes that belong together: rolled back unless commit() is reached. On the dealer's connection
// a failed begin or commit throws a DealerError saying what is known of it, as its statements do.
class Transaction
{
public:
    // Snapshot: a row that another program stores after the transaction's first read is neither
    // seen nor changed by it (PostgreSQL's repeatable read, else serializable), so that a delete of
    // the rows a read found removes exactly those. Where the driver cannot give that, the
    // transaction runs at its default and snapshot() says so.
    enum class Isolation { Default, Snapshot };
    explicit Transaction(Connection &c, Isolation isolation = Isolation::Default);
    ~Transaction();
    void commit();
    bool snapshot() const { return m_snapshot; }
    // On the working database: commits, and where the commit fails finds out on a new connection
    // whether it was carried out all the same (a server may commit just before its answer is lost):
    // on a PostgreSQL server by the transaction's own id, once it has ended; elsewhere `landed`
    // tells from the rows the transaction wrote (true: it was carried out; a data::Error: cannot
    // tell). Never throws.
    CommitOutcome commitFindingOut(const std::function<bool(Connection &fresh)> &landed);

private:
    Connection &m_conn;
    bool m_done = false;
    bool m_snapshot = false;
};

// A field's text; NULL reads as "".
QString text(const QSqlQuery &q, const QString &column);
// The same by the column's position: for reads of many rows, where finding a column by its name
// builds the result's record again for every value.
QString text(const QSqlQuery &q, int column);
// A key compared as a number, from its text. A text that is no whole number matches no row.
QVariant key(const QString &keyText);

using Fields = QList<QPair<QString, QString>>;

// Stores one row with the given text fields, in the caller's order, on the caller's connection.
// With a key column named, returns the new row's generated key as text: the driver's when it
// reports one, else the largest key of the table.
QString AddRowAndReadId(Connection &c, const QString &table, const Fields &fields,
                        const QString &keyColumn = QString());

// Stores rows of the same text fields (in the order of `columns`) with one INSERT prepared once,
// on the caller's connection. No key is read back: for rows whose keys nobody uses.
void AddRows(Connection &c, const QString &table, const QStringList &columns, const QList<QStringList> &rows);
// The same, reading each new row's generated key back as AddRowAndReadId does; `stored` is told
// of each row with its key as it is stored.
QStringList AddRowsAndReadIds(Connection &c, const QString &table, const QStringList &columns,
                              const QList<QStringList> &rows, const QString &keyColumn,
                              const std::function<void(qsizetype row, const QString &key)> &stored = {});

// How many of the rows are stored under their keys (compared as numbers) with exactly these text
// values, in the order of `columns`: a read back of what a transaction wrote.
qsizetype RowsStoredAsGiven(Connection &c, const QString &table, const QString &keyColumn,
                            const QStringList &columns, const QStringList &keys,
                            const QList<QStringList> &values);
// Whether all (true) or none (false) of them are stored; a data::Error when only some are.
bool AllStoredAsGiven(Connection &c, const QString &table, const QString &keyColumn, const QStringList &columns,
                      const QStringList &keys, const QList<QStringList> &values);

// Whether the table holds a row whose key (compared as a number) is keyText.
bool RowExists(Connection &c, const QString &table, const QString &keyColumn, const QString &keyText);

// Rewrites the given text fields of the row whose key (compared as a number) is keyText, on the
// caller's connection. No row changes when there is none with that key.
void UpdateRow(Connection &c, const QString &table, const Fields &fields, const QString &keyColumn,
               const QString &keyText);
// Rewrites the row whose key is `kept`, or stores a new one when there is none (or no key); returns
// the key now holding the row.
QString PutRow(Connection &c, const QString &table, const Fields &fields, const QString &keyColumn,
               const QString &kept);

// The first run's embedded database: made from the schema under a name of its own and put in
// place only where no file stands, so that two first runs at once cannot undo each other. True
// when this call made it; nothing to do for an ODBC data source or a file that exists.
bool createWorkingFileIfMissing();

// Creates the tables of a schema text (statements end with ";" at the end of a line).
enum class SchemaDialect { Standard, Sqlite };
void createSchema(Connection &c, const QString &schemaText, SchemaDialect dialect);
// The schema texts shipped with the program.
QString workingSchemaText();
QString dealerSchemaText();

// How long the program waits on a database before it gives up (and the window says so).
struct TimeBounds
{
    std::chrono::milliseconds dealerOpen;      // opening the dealer's database, sign-in included
    std::chrono::milliseconds dealerStatement; // one statement on it
    std::chrono::milliseconds sqliteLockWait;  // one wait of the SQLite ODBC driver on a locked file
};
inline constexpr std::chrono::milliseconds kDealerOpenBound{15000};
inline constexpr std::chrono::milliseconds kDealerStatementBound{30000};
// The SQLite ODBC driver waits once as it opens and up to twice in a statement, so an operation on
// a locked file gives up after about 5 s, as the embedded driver does.
inline constexpr std::chrono::milliseconds kSqliteOdbcLockWait{1500};
// How long a working database on a server waits on another program's lock before a statement
// fails.
inline constexpr std::chrono::milliseconds kServerLockWait{5000};
TimeBounds timeBounds();
// Tests shorten the bounds; the program keeps the constants above.
void setTimeBounds(const TimeBounds &bounds);

// Whether a text reaches the dealer whole: the dealer's driver ends a text at a NUL character.
bool dealerCarriesWhole(const QString &text);

} // namespace data
