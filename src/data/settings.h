#pragma once

#include <QString>

// The program's settings: an INI file at the per-user config location. The first start writes
// every key with its default so that a user can find and edit them.
namespace data::settings {

// Where the settings file lives; tests point it elsewhere.
QString filePath();
void setFilePath(const QString &path);

// Writes every missing key with its default. Safe to call more than once.
void ensureDefaults();

QString value(const QString &key);
void setValue(const QString &key, const QString &value);

// The working database.
QString localDriver();     // "QSQLITE" (embedded, default) or "QODBC"
QString localFile();       // the embedded database file
QString localDataSource(); // the ODBC data source name
// The working database as a user names it: the data source's name, or the embedded file.
QString localSourceName();

// The dealer's database. The password is held protected at rest; a plain value written by hand
// is read as typed. Reading never writes the file.
QString dealerDriver();
QString dealerServer();
QString dealerPort();
QString dealerDatabase();
QString dealerLogin();
// Throws SecretError when the stored password is protected and cannot be opened.
QString dealerPassword();
// Throws data::Error when the password cannot be protected or the file cannot be written.
void setDealerPassword(const QString &plain);
// The start-up's rewrite of a password typed into the file by hand, protected from then on.
// Throws as setDealerPassword does; the value then stays as typed.
void protectTypedDealerPassword();

// The default dealer row's contact data and the help web address.
QString defaultDealerPhone();
QString defaultDealerAddress();
QString defaultDealerWebsite();
QString defaultDealerEmail();
QString helpSiteAddress();

// The per-user data folder (embedded database, key file).
QString dataDir();

} // namespace data::settings
