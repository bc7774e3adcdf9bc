#pragma once

#include <QList>
#include <QString>

#include <chrono>

// The connection texts of ODBC: which driver a name loads, and each driver's rules for reading a
// text, so that every value set reaches the driver exactly or is refused naming its setting.
namespace data {

// The ODBC drivers whose reading of a connection text is known. Any other driver is given only
// values that every driver reads alike.
enum class OdbcDriverKind {
    FreeTds,
    PostgreSql,     // PostgreSQL's Unicode driver
    PostgreSqlAnsi, // its driver of 8-bit texts
    Sqlite,         // the SQLite 3 driver, of 8-bit texts
    Other,
};
// The kind of driver that an ODBC driver name (or a driver library's path) loads.
OdbcDriverKind odbcDriverKind(const QString &driver);

// One attribute of an ODBC connection text, with the setting its value comes from.
struct OdbcAttribute
{
    QString keyword;
    QString value;
    QString setting; // named when the value is refused
};
// The connection text that carries every value exactly as set to the kind of driver given. A value
// that the driver manager or the driver would read otherwise, or as further attributes, is refused
// with a SettingError naming its setting.
QString odbcConnectionText(OdbcDriverKind kind, const QList<OdbcAttribute> &attributes);
// The dealer connection text as the settings make it, with the driver's own time bounds.
QString dealerConnectionText();
// Whether the failed open of a dealer connection through the driver of the kind given had an
// answer from the server: its refusal of the sign-in, told apart from a server never reached.
bool signInRefused(OdbcDriverKind kind, const QString &nativeCode, const QString &driverText);

// The driver named by a data source in odbc.ini (a registered name or a library's path).
QString dataSourceDriver(const QString &dataSource);
// The working database's connection text for an ODBC data source.
QString localOdbcText(const QString &dataSource);
// A bound in the whole seconds that drivers take, rounded up.
qint64 wholeSeconds(std::chrono::milliseconds bound);

} // namespace data
