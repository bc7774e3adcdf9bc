#pragma once

#include "bench.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace bench {

// The plainest reading each backend offers, for the floors: on the embedded file Qt's SQLite
// driver, forward only; through ODBC the driver's own calls on the same data source, one fetch per
// row and one SQLGetData per value into a small buffer (no Qt, no block cursor). It shares no
// code with the program's data layer, so the floor does not move when the program's reading does.
class FloorConnection
{
public:
    explicit FloorConnection(Run &run);
    // Another ODBC data source, by its connection text (the dealer's), read the same plain way.
    explicit FloorConnection(const QString &odbcConnectionText);
    ~FloorConnection();
    FloorConnection(const FloorConnection &) = delete;
    FloorConnection &operator=(const FloorConnection &) = delete;

    // Runs one statement with its values bound in order (texts and whole numbers); its rows, if
    // any, are read with next() and text().
    void exec(const QString &sql, const QVariantList &binds = {});
    bool next();
    // One statement prepared once, then run for each row of values with run(): a prepared
    // single-row insert, the plainest way to store many rows.
    void prepare(const QString &sql);
    void run(const QVariantList &binds);
    QString text(int column); // NULL as ""
    // The key the last insert stored (embedded), or the largest key of the table.
    QString lastKey(const QString &table, const QString &keyColumn);
    void begin();
    void commit();

    class Backend;

private:
    std::unique_ptr<Backend> m_backend;
};

} // namespace bench
