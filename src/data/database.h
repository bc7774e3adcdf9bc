#pragma once

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include "data/errors.h"

namespace data {

// One database operation's own connection: opened when made, closed and removed when it goes
// out of scope (after the queries made on it, which must be declared after it).
class Connection
{
public:
    // The working database, as the settings name it. An embedded file that does not exist yet is
    // created from the schema.
    static Connection local();
    // The dealer's database, built from the dealer settings.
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

    QSqlDatabase &db() { return m_db; }

private:
    explicit Connection(QSqlDatabase db);
    QSqlDatabase m_db;
    QString m_name;
};

// Writes that belong together: rolled back unless commit() is reached.
class Transaction
{
public:
    explicit Transaction(Connection &c);
    ~Transaction();
    void commit();

private:
    Connection &m_conn;
    bool m_done = false;
};

// A field's text; NULL reads as "".
QString text(const QSqlQuery &q, const QString &column);
// A key compared as a number, from its text. A text that is no whole number matches no row.
QVariant key(const QString &keyText);

using Fields = QList<QPair<QString, QString>>;

// Stores one row with the given text fields, in the caller's order, on the caller's connection.
// With a key column named, returns the new row's generated key as text: the driver's when it
// reports one, else the largest key of the table.
QString AddRowAndReadId(Connection &c, const QString &table, const Fields &fields,
                        const QString &keyColumn = QString());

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

// Creates the tables of a schema text (statements end with ";" at the end of a line).
enum class SchemaDialect { Standard, Sqlite };
void createSchema(Connection &c, const QString &schemaText, SchemaDialect dialect);
// The schema texts shipped with the program.
QString workingSchemaText();
QString dealerSchemaText();

// Quotes a value of an ODBC connection text in braces where it holds a character that could end
// or change its attribute, so that no value can add attributes.
QString odbcQuote(const QString &value);
// The dealer connection text as the settings make it (no password in any error text).
QString dealerConnectionText();

} // namespace data
