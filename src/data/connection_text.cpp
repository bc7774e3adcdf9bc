#include "data/connection_text.h"

#include "data/database.h"
#include "data/errors.h"
#include "data/settings.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <odbcinst.h>

#include <algorithm>

namespace data {

namespace {

// The sign-in fields that TDS carries up to 128 UTF-16 units each.
const QStringList kTdsLoginFields{QStringLiteral("UID"), QStringLiteral("PWD"), QStringLiteral("DATABASE")};
constexpr qsizetype kTdsLoginFieldUnits = 128;
// The SQLite driver reads the first 4,095 bytes of a connection text.
constexpr qsizetype kSqliteTextBytes = 4095;
// Qt hands a connection text to the driver manager with a 16-bit length.
constexpr qsizetype kOdbcTextUnits = 32767;

const char *const CannotCarryText =
    "The Setting %1 Holds Characters That Cannot Be Passed To The Database Driver...";
const char *const TooLongText = "The Setting %1 Is Too Long For The Database Driver...";
const char *const NotAPortText = "The Setting %1 Is Not A Port Number...";

[[noreturn]] void refuse(const char *sentence, const QString &setting)
{
    throw SettingError(QString::fromLatin1(sentence).arg(setting).toStdString());
}

// A value that the driver manager and every driver read unbraced up to the next ";" (a value
// that starts with "{" is read as braced).
bool readsPlain(const QString &value)
{
    return !value.contains(QLatin1Char(';')) && !value.startsWith(QLatin1Char('{'));
}

// A value that any driver reads alike: none of the characters that ODBC's grammar asks to keep
// out of unbraced values, and no blank at either end.
bool readsPlainAnywhere(const QString &value)
{
    static const QRegularExpression avoided(QStringLiteral("[\\[\\]{}(),;?*=!@]|^\\s|\\s$"));
    return !avoided.match(value).hasMatch();
}

// A value as the driver of the kind given reads it back exactly, or a refusal naming its setting.
QString carried(OdbcDriverKind kind, const OdbcAttribute &a)
{
    const QString &v = a.value;
    // NUL would end the text; Qt opens any text holding ".dsn" as a file data source.
    if (v.contains(QChar(0)) || v.contains(QLatin1String(".dsn"), Qt::CaseInsensitive))
        refuse(CannotCarryText, a.setting);
    // For a driver of 8-bit texts the driver manager converts the text, and where a character does
    // not convert it keeps the low byte of each, which can be ";" or NUL: only ASCII passes whole.
    if (kind != OdbcDriverKind::FreeTds && kind != OdbcDriverKind::PostgreSql &&
        std::any_of(v.cbegin(), v.cend(), [](QChar ch) { return ch.unicode() > 0x7f; }))
        refuse(CannotCarryText, a.setting);
    const bool postgres = kind == OdbcDriverKind::PostgreSql || kind == OdbcDriverKind::PostgreSqlAnsi;
    if (postgres && a.keyword == QLatin1String("PWD")) {
        // Its password is read in braces with "}" doubled, as the driver manager reads them; the
        // driver keeps the braces of any other value as part of it.
        return QLatin1Char('{') + QString(v).replace(QLatin1String("}"), QLatin1String("}}")) +
               QLatin1Char('}');
    }
    if (readsPlain(v)) {
        // The driver manager reads the driver's name; drivers pass over it.
        if (kind == OdbcDriverKind::Other && a.keyword != QLatin1String("DRIVER") && !readsPlainAnywhere(v))
            refuse(CannotCarryText, a.setting);
        return v;
    }
    // FreeTDS ends a braced value at the first "};" and keeps doubled braces doubled, while the
    // driver manager ends it at the first "}" that is not doubled: in braces, no "}" at all. The
    // SQLite driver reads no braces (a value runs to the next ";").
    if (kind == OdbcDriverKind::FreeTds && !v.contains(QLatin1Char('}')))
        return QLatin1Char('{') + v + QLatin1Char('}');
    refuse(CannotCarryText, a.setting);
}

} // namespace

// A bound in the whole seconds that drivers take, rounded up.
qint64 wholeSeconds(std::chrono::milliseconds bound)
{
    return std::max<qint64>(1, (bound.count() + 999) / 1000);
}

// The driver named by a data source in odbc.ini (a registered name or a library's path).
QString dataSourceDriver(const QString &dataSource)
{
    if (dataSource.isEmpty()) return {};
    char driver[1024] = {};
    SQLGetPrivateProfileString(dataSource.toUtf8().constData(), "Driver", "", driver, sizeof driver,
                               "ODBC.INI");
    return QString::fromUtf8(driver);
}

// The working database's data source is opened by its bare name (the driver manager forms
// "DSN=<name>"), except where the SQLite driver serves it: that driver waits minutes on a locked
// file unless the text says how long, and makes a new, empty file where the file has gone unless
// told not to. The driver manager passes over a DRIVER after the DSN; Qt needs one to hand the
// text on as it stands.
QString localOdbcText(const QString &dataSource)
{
    const QString driver = dataSourceDriver(dataSource);
    if (odbcDriverKind(driver) != OdbcDriverKind::Sqlite) return dataSource;
    const QString setting = QStringLiteral("Local/DataSource");
    return odbcConnectionText(
        OdbcDriverKind::Sqlite,
        {{.keyword = QStringLiteral("DSN"), .value = dataSource, .setting = setting},
         {.keyword = QStringLiteral("DRIVER"), .value = driver, .setting = setting},
         {.keyword = QStringLiteral("Timeout"),
          .value = QString::number(timeBounds().sqliteLockWait.count()),
          .setting = QString()},
         {.keyword = QStringLiteral("NoCreat"), .value = QStringLiteral("1"), .setting = QString()}});
}

OdbcDriverKind odbcDriverKind(const QString &driver)
{
    // As the driver manager does: a name registered in odbcinst.ini names its library, anything
    // else is taken as the library's path.
    QString library = driver;
    if (!driver.isEmpty()) {
        const QByteArray name = driver.toUtf8();
        for (const char *entry : {"Driver64", "Driver"}) {
            char path[1024] = {};
            if (SQLGetPrivateProfileString(name.constData(), entry, "", path, sizeof path, "ODBCINST.INI") >
                    0 &&
                path[0] != '\0') {
                library = QString::fromUtf8(path);
                break;
            }
        }
    }
    const QString file = QFileInfo(library).fileName();
    if (file.startsWith(QLatin1String("libtdsodbc"))) return OdbcDriverKind::FreeTds;
    if (file.startsWith(QLatin1String("psqlodbcw"))) return OdbcDriverKind::PostgreSql;
    if (file.startsWith(QLatin1String("psqlodbca"))) return OdbcDriverKind::PostgreSqlAnsi;
    if (file.startsWith(QLatin1String("libsqlite3odbc"))) return OdbcDriverKind::Sqlite;
    return OdbcDriverKind::Other;
}

QString odbcConnectionText(OdbcDriverKind kind, const QList<OdbcAttribute> &attributes)
{
    QString text;
    for (const OdbcAttribute &a : attributes) {
        if (kind == OdbcDriverKind::FreeTds && kTdsLoginFields.contains(a.keyword) &&
            a.value.size() > kTdsLoginFieldUnits)
            refuse(TooLongText, a.setting); // FreeTDS would cut it short without a word
        text += a.keyword + QLatin1Char('=') + carried(kind, a) + QLatin1Char(';');
    }
    // The SQLite driver reads no more of a text than its buffer holds; Qt passes the length of any
    // text in a 16-bit count.
    const qsizetype limit = kind == OdbcDriverKind::Sqlite ? kSqliteTextBytes : kOdbcTextUnits;
    const qsizetype size = kind == OdbcDriverKind::Sqlite ? text.toUtf8().size() : text.size();
    if (size > limit) {
        const OdbcAttribute *longest = &attributes.front();
        for (const OdbcAttribute &a : attributes)
            if (!a.setting.isEmpty() && a.value.size() > longest->value.size()) longest = &a;
        refuse(TooLongText, longest->setting);
    }
    return text;
}

QString dealerConnectionText()
{
    const QString driver = settings::dealerDriver();
    const OdbcDriverKind kind = odbcDriverKind(driver);
    const QString port = settings::dealerPort();
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    if (!port.isEmpty() && (!digits.match(port).hasMatch() || port.toInt() < 1 || port.toInt() > 65535))
        refuse(NotAPortText, QStringLiteral("Dealer/Port"));

    const TimeBounds bounds = timeBounds();
    QList<OdbcAttribute> attributes{
        {.keyword = QStringLiteral("DRIVER"), .value = driver, .setting = QStringLiteral("Dealer/Driver")}};
    if (kind == OdbcDriverKind::FreeTds) {
        // FreeTDS waits this long for any answer after sign-in, then as long again for the answer
        // to its cancel; rows are read as they are fetched, after the statement's own bound ends.
        attributes.append({.keyword = QStringLiteral("Timeout"),
                           .value = QString::number(wholeSeconds(bounds.dealerStatement / 2)),
                           .setting = QString()});
    } else if (kind == OdbcDriverKind::Sqlite) {
        attributes.append({.keyword = QStringLiteral("Timeout"),
                           .value = QString::number(bounds.sqliteLockWait.count()),
                           .setting = QString()});
    }
    attributes.append(
        {{.keyword = QStringLiteral("SERVER"),
          .value = settings::dealerServer(),
          .setting = QStringLiteral("Dealer/Server")},
         {.keyword = QStringLiteral("PORT"), .value = port, .setting = QStringLiteral("Dealer/Port")},
         {.keyword = QStringLiteral("DATABASE"),
          .value = settings::dealerDatabase(),
          .setting = QStringLiteral("Dealer/Database")},
         {.keyword = QStringLiteral("UID"),
          .value = settings::dealerLogin(),
          .setting = QStringLiteral("Dealer/Login")},
         {.keyword = QStringLiteral("PWD"),
          .value = settings::dealerPassword(),
          .setting = QStringLiteral("Dealer/Password")}});
    return odbcConnectionText(kind, attributes);
}

bool signInRefused(OdbcDriverKind kind, const QString &nativeCode, const QString &driverText)
{
    switch (kind) {
    case OdbcDriverKind::FreeTds: {
        // FreeTDS numbers its own failures (no answer, a broken or timed-out connection) from 20000
        // to 20999; any other number is a message the server sent, such as 18456, login failed.
        bool ok = false;
        const int code = nativeCode.toInt(&ok);
        return ok && code > 0 && (code < 20000 || code > 20999);
    }
    case OdbcDriverKind::PostgreSql:
    case OdbcDriverKind::PostgreSqlAnsi:
        // The driver gives one code to every failed open; a refusal is the server's own "FATAL".
        return driverText.contains(QLatin1String("FATAL:"));
    case OdbcDriverKind::Sqlite:
    case OdbcDriverKind::Other:
        break;
    }
    return false;
}

} // namespace data
