#include "data/database.h"

#include "data/settings.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>

namespace data {

namespace {

// How long an ODBC open may wait for its server, in seconds.
constexpr int kOdbcLoginTimeoutSeconds = 10;

QString nextConnectionName()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("airsteward-%1").arg(++counter);
}

QString readResource(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) throw DbError("the schema text is missing");
    return QString::fromUtf8(f.readAll());
}

} // namespace

Connection::Connection(QSqlDatabase db) : m_db(std::move(db)), m_name(m_db.connectionName())
{
}

Connection::Connection(Connection &&other) noexcept : m_db(std::move(other.m_db)), m_name(other.m_name)
{
    other.m_db = QSqlDatabase();
    other.m_name.clear();
}

Connection::~Connection()
{
    if (m_name.isEmpty()) return;
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

Connection Connection::local()
{
    const QString driver = settings::localDriver();
    if (driver == QLatin1String("QODBC")) {
        // A bare data source name: the driver opens it as "DSN=<name>" with an empty user and
        // password.
        return odbc(settings::localDataSource());
    }
    const QString file = settings::localFile();
    const bool fresh = !QFileInfo::exists(file);
    if (fresh) QDir().mkpath(QFileInfo(file).absolutePath());
    Connection c(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nextConnectionName()));
    c.m_db.setDatabaseName(file);
    if (!c.m_db.open()) throw DbError(c.m_db.lastError().text().toStdString());
    c.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    if (fresh) {
        try {
            createSchema(c, workingSchemaText(), SchemaDialect::Sqlite);
        } catch (...) {
            c.m_db.close();
            QFile::remove(file); // never leave a half-made database behind
            throw;
        }
    }
    return c;
}

Connection Connection::odbc(const QString &connectionText)
{
    Connection c(QSqlDatabase::addDatabase(QStringLiteral("QODBC"), nextConnectionName()));
    c.m_db.setDatabaseName(connectionText);
    c.m_db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(kOdbcLoginTimeoutSeconds));
    // The open call passes an empty user name and password: they are part of the text.
    if (!c.m_db.open(QString(), QString()))
        throw DbError("the ODBC data source cannot be opened: " + c.m_db.lastError().text().toStdString());
    return c;
}

Connection Connection::dealer()
{
    return odbc(dealerConnectionText());
}

QSqlQuery Connection::exec(const QString &sql, const QVariantList &binds)
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw DbError(q.lastError().text().toStdString());
    for (const QVariant &v : binds) {
        // A null text (an emptied label, a NULL read back) would be bound as NULL: bind it as
        // the empty text it stands for.
        if (v.typeId() == QMetaType::QString && v.toString().isNull())
            q.addBindValue(QString(QLatin1String("")));
        else
            q.addBindValue(v);
    }
    if (!q.exec()) throw DbError(q.lastError().text().toStdString());
    return q;
}

QString Connection::scalar(const QString &sql, const QVariantList &binds)
{
    QSqlQuery q = exec(sql, binds);
    if (!q.next()) return {};
    const QVariant v = q.value(0);
    return v.isNull() ? QString() : v.toString();
}

Transaction::Transaction(Connection &c) : m_conn(c)
{
    if (!m_conn.db().transaction()) throw DbError(m_conn.db().lastError().text().toStdString());
}

Transaction::~Transaction()
{
    if (!m_done) m_conn.db().rollback();
}

void Transaction::commit()
{
    if (!m_conn.db().commit()) throw DbError(m_conn.db().lastError().text().toStdString());
    m_done = true;
}

QString text(const QSqlQuery &q, const QString &column)
{
    const QVariant v = q.value(column);
    return v.isNull() ? QString() : v.toString();
}

QVariant key(const QString &keyText)
{
    bool ok = false;
    const qlonglong k = keyText.trimmed().toLongLong(&ok);
    return QVariant(ok ? k : qlonglong(-1));
}

QString AddRowAndReadId(Connection &c, const QString &table, const Fields &fields, const QString &keyColumn)
{
    QStringList columns;
    QStringList marks;
    QVariantList values;
    for (const auto &[column, value] : fields) {
        columns << column;
        marks << QStringLiteral("?");
        values << QVariant(value); // exec binds an empty text as empty, never NULL
    }
    QSqlQuery q = c.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(table, columns.join(QLatin1String(", ")), marks.join(QLatin1String(", "))),
                         values);
    if (keyColumn.isEmpty()) return {};
    const QVariant id = c.db().driver()->hasFeature(QSqlDriver::LastInsertId) ? q.lastInsertId() : QVariant();
    if (id.isValid() && !id.isNull() && id.toLongLong() > 0) return QString::number(id.toLongLong());
    return c.scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(keyColumn, table));
}

bool RowExists(Connection &c, const QString &table, const QString &keyColumn, const QString &keyText)
{
    if (keyText.isEmpty()) return false;
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, keyColumn),
                    {key(keyText)}) != QLatin1String("0");
}

void UpdateRow(Connection &c, const QString &table, const Fields &fields, const QString &keyColumn,
               const QString &keyText)
{
    QStringList sets;
    QVariantList values;
    for (const auto &[column, value] : fields) {
        sets << column + QStringLiteral(" = ?");
        values << QVariant(value);
    }
    values << key(keyText);
    c.exec(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(table, sets.join(QLatin1String(", ")), keyColumn),
        values);
}

QString PutRow(Connection &c, const QString &table, const Fields &fields, const QString &keyColumn,
               const QString &kept)
{
    if (!RowExists(c, table, keyColumn, kept)) return AddRowAndReadId(c, table, fields, keyColumn);
    UpdateRow(c, table, fields, keyColumn, kept);
    return kept;
}

void createSchema(Connection &c, const QString &schemaText, SchemaDialect dialect)
{
    QString sql = schemaText;
    // SQLite spells an identity key its own way; PostgreSQL reads the standard text.
    if (dialect == SchemaDialect::Sqlite)
        sql.replace(QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"),
                    QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"));
    QStringList lines;
    for (const QString &line : sql.split(QLatin1Char('\n')))
        if (!line.trimmed().startsWith(QLatin1String("--"))) lines << line;
    const QStringList statements =
        lines.join(QLatin1Char('\n')).split(QRegularExpression(QStringLiteral(";\\s*(\\n|$)")));
    for (const QString &statement : statements)
        if (!statement.trimmed().isEmpty()) c.exec(statement.trimmed());
}

QString workingSchemaText()
{
    return readResource(QStringLiteral(":/schema/airstwdb.sql"));
}
QString dealerSchemaText()
{
    return readResource(QStringLiteral(":/schema/dealer.sql"));
}

QString odbcQuote(const QString &value)
{
    // Braces only where the value could end or change its attribute: some drivers (PostgreSQL's)
    // take braces literally, and every driver reads a plain value.
    static const QRegularExpression needsBraces(QStringLiteral("[;{}=]|^\\s|\\s$"));
    if (!needsBraces.match(value).hasMatch()) return value;
    QString v = value;
    v.replace(QLatin1String("}"), QLatin1String("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

QString dealerConnectionText()
{
    return QStringLiteral("DRIVER=%1;SERVER=%2;PORT=%3;DATABASE=%4;UID=%5;PWD=%6;")
        .arg(odbcQuote(settings::dealerDriver()), odbcQuote(settings::dealerServer()),
             odbcQuote(settings::dealerPort()), odbcQuote(settings::dealerDatabase()),
             odbcQuote(settings::dealerLogin()), odbcQuote(settings::dealerPassword()));
}

} // namespace data
