/*
 * Reads and writes the program's settings in an INI file, opening a fresh QSettings on each call
 * and falling back to built-in defaults for any key the file lacks. Overriding the file path also
 * moves the data folder next to that file. The dealer password passes through secret_box: it is
 * stored protected and returned as plain text. A plain value typed into the file by hand is
 * rewritten protected at start-up.
 */
#include "data/settings.h"

#include "data/errors.h"
#include "data/secret_box.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace data::settings {

namespace {

// Empty means the standard per-user location. setFilePath sets it, and setting it empty restores
// that location.
QString &overridePath()
{
    static QString path;
    return path;
}

// Values are functions, so Local/File is worked out from the data folder when asked, after any
// path override.
struct Default
{
    const char *key;
    QString (*value)();
};

QString defaultLocalFile()
{
    return QDir(dataDir()).filePath(QStringLiteral("airstwdb.sqlite"));
}

const Default kDefaults[] = {
    {"Local/Driver", [] { return QStringLiteral("QSQLITE"); }},
    {"Local/File", defaultLocalFile},
    {"Local/DataSource", [] { return QStringLiteral("airstwdb"); }},
    {"Dealer/Driver", [] { return QStringLiteral("FreeTDS"); }},
    {"Dealer/Server", [] { return QStringLiteral("dealer.example.com"); }},
    {"Dealer/Port", [] { return QStringLiteral("1433"); }},
    {"Dealer/Database", [] { return QStringLiteral("dealerdb"); }},
    {"Dealer/Login", [] { return QStringLiteral("airsteward"); }},
    {"Dealer/Password", [] { return QString(); }},
    {"DefaultDealer/Phone", [] { return QStringLiteral("555-0100"); }},
    {"DefaultDealer/Address", [] { return QStringLiteral("100 Example Road, Springfield"); }},
    {"DefaultDealer/Website", [] { return QStringLiteral("www.example.com"); }},
    {"DefaultDealer/Email", [] { return QStringLiteral("sales@example.com"); }},
    {"Help/SiteAddress", [] { return QStringLiteral("www.example.org/help"); }},
};

// Each call opens the file at the current path, so a changed override applies from the next call
// on.
QSettings open()
{
    return QSettings(filePath(), QSettings::IniFormat);
}

QString defaultFor(const QString &key)
{
    for (const auto &d : kDefaults)
        if (key == QLatin1String(d.key)) return d.value();
    // An unknown key that is not in the file reads as empty.
    return {};
}

} // namespace

QString filePath()
{
    if (!overridePath().isEmpty()) return overridePath();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Airsteward/Airsteward.conf"));
}

void setFilePath(const QString &path)
{
    overridePath() = path;
}

QString dataDir()
{
    QString dir;
    // With an override, the data folder is the folder holding that settings file. Either folder is
    // created if missing, on each call.
    if (!overridePath().isEmpty())
        dir = QFileInfo(overridePath()).absolutePath();
    else
        dir = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                  .filePath(QStringLiteral("Airsteward"));
    QDir().mkpath(dir);
    return dir;
}

void ensureDefaults()
{
    QSettings s = open();
    bool changed = false;
    for (const auto &d : kDefaults) {
        // Only missing keys are written, so hand-edited values are kept and a second call changes
        // nothing.
        if (!s.contains(QLatin1String(d.key))) {
            s.setValue(QLatin1String(d.key), d.value());
            changed = true;
        }
    }
    if (changed) s.sync();
}

QString value(const QString &key)
{
    QSettings s = open();
    // A missing key falls back to its default in memory only.
    if (!s.contains(key)) return defaultFor(key);
    return s.value(key).toString();
}

void setValue(const QString &key, const QString &v)
{
    QSettings s = open();
    s.setValue(key, v);
    s.sync();
}

QString localDriver()
{
    return value(QStringLiteral("Local/Driver"));
}
QString localFile()
{
    return value(QStringLiteral("Local/File"));
}
QString localDataSource()
{
    return value(QStringLiteral("Local/DataSource"));
}
QString localSourceName()
{
    // QODBC shows the data source name; any other driver value, even an unknown one, shows the
    // file.
    return localDriver() == QLatin1String("QODBC") ? localDataSource() : localFile();
}
QString dealerDriver()
{
    return value(QStringLiteral("Dealer/Driver"));
}
QString dealerServer()
{
    return value(QStringLiteral("Dealer/Server"));
}
QString dealerPort()
{
    return value(QStringLiteral("Dealer/Port"));
}
QString dealerDatabase()
{
    return value(QStringLiteral("Dealer/Database"));
}
QString dealerLogin()
{
    return value(QStringLiteral("Dealer/Login"));
}

QString dealerPassword()
{
    return secret_box::unprotect(value(QStringLiteral("Dealer/Password")));
}

void setDealerPassword(const QString &plain)
{
    // An empty password is stored empty, not protected, so protectTypedDealerPassword leaves it
    // alone.
    const QString stored = plain.isEmpty() ? QString() : secret_box::protect(plain);
    const QString key = QStringLiteral("Dealer/Password");
    QSettings s = open();
    // Kept so that a failed write can be undone in this QSettings before the error is thrown.
    const QVariant before = s.value(key);
    s.setValue(key, stored);
    s.sync();
    if (s.status() != QSettings::NoError) {
        s.setValue(key, before); // what this process reads stays what the file holds
        throw Error("the settings file cannot be written");
    }
}

void protectTypedDealerPassword()
{
    const QString stored = value(QStringLiteral("Dealer/Password"));
    // Empty or already protected values are skipped, so calling this at each start rewrites the
    // password at most once.
    if (!stored.isEmpty() && !secret_box::isProtected(stored)) setDealerPassword(stored);
}

QString defaultDealerPhone()
{
    return value(QStringLiteral("DefaultDealer/Phone"));
}
QString defaultDealerAddress()
{
    return value(QStringLiteral("DefaultDealer/Address"));
}
QString defaultDealerWebsite()
{
    return value(QStringLiteral("DefaultDealer/Website"));
}
QString defaultDealerEmail()
{
    return value(QStringLiteral("DefaultDealer/Email"));
}
QString helpSiteAddress()
{
    return value(QStringLiteral("Help/SiteAddress"));
}

} // namespace data::settings
