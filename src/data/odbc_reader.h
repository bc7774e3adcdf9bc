#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

// The one reader of every ODBC read (data::Connection hands it each SELECT on an ODBC
// connection). Qt's own ODBC reader fetches one row at a time and reads every text into a buffer
// as large as the driver's described column size, zero-filled for each value; drivers describe
// TEXT columns as long text, so a read of many rows spent most of its time filling buffers.
//
// This reader fetches blocks of rows into bound buffers of a modest size and reads again, in
// parts, any value longer than its buffer, so that every text comes back whole whatever its
// length. How it does that depends on what the driver allows:
// - a block of rows per fetch where the driver can read one row of a block again (SQL_GD_BLOCK
//   with positioning);
// - one row per fetch into the same bound buffers where it can read a bound column again
//   (SQL_GD_BOUND);
// - else one row per fetch, every value read in parts.
// Values come back as Qt's ODBC driver gives them: integers as int or qlonglong, floating point as
// double, dates and times as QDate, QTime and QDateTime, binary as QByteArray, all else as text;
// NULL as a null QVariant of the column's type.
namespace data::odbc {

struct ReadOptions
{
    // Characters of a text value that fit its bound buffer; a longer one is read again in parts.
    int textBufferChars = 255;
    // Rows fetched at once where the driver allows blocks; 0 sizes the block to about a megabyte.
    int rowsPerBlock = 0;
    // Every value read by SQLGetData, as for a driver that allows nothing else.
    bool valueByValue = false;
};

// Whether a statement is a read (its first word is SELECT or WITH).
bool isRead(const QString &sql);

// Runs one read on an open ODBC database with its values bound in order. The rows are read
// forward only, block by block, as the query moves. Throws DbError when the statement cannot run
// or its first rows cannot be fetched.
QSqlQuery read(QSqlDatabase &db, const QString &sql, const QVariantList &binds,
               const ReadOptions &options = {});

// How reads went, since the program started: for tests and the benchmark.
struct ReadCounters
{
    qint64 statements = 0;
    qint64 rows = 0;
    qint64 fetches = 0;    // calls that fetched rows (a block, or one row)
    qint64 readAgain = 0;  // values longer than their buffer, read again in parts
    qint64 blockReads = 0; // statements read a block at a time
};
ReadCounters counters();

} // namespace data::odbc
