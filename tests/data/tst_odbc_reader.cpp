/*
 * Each test gets a fresh ODBC fixture from init, checked and dropped in cleanup. Most tests run
 * once per backend row and skip when the dealer server is absent. open gives a connection with
 * table T empty: on SQLite the table is kept and its rows deleted, and on PostgreSQL it is dropped
 * and made again. Reads go through data::odbc::read or the connection's exec and scalar. Counters
 * from data::odbc::counters are taken before and after to show how many rows, fetches and second
 * reads took place.
 */
#include "data/database.h"
#include "data/odbc_reader.h"
#include "support/fixture.h"

#include <QSqlRecord>
#include <QtTest>

using testsupport::Fixture;

// Reads through ODBC on the working database (SQLite's driver: one row per fetch, bound buffers)
// and on the dealer test server (PostgreSQL's driver: blocks of rows), with small buffers so that
// long texts, block ends and values read again in parts all occur.
class tst_odbc_reader : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void textsComeBackWhole_data();
    void textsComeBackWhole();
    void valuesKeepTheirKinds_data();
    void valuesKeepTheirKinds();
    void bindsMatchAsQtBindsThem_data();
    void bindsMatchAsQtBindsThem();
    void failuresThrowAndEmptyReadsAreEmpty_data();
    void failuresThrowAndEmptyReadsAreEmpty();
    void connectionReadsGoThroughTheReader();

private:
    // A connection on the backend of the current row, with table T (k, a, b) made empty.
    std::optional<data::Connection> open(int backend);
    // Made fresh in init and reset in cleanup after FIXTURE_VERIFY checks it.
    std::unique_ptr<Fixture> fx;
};

namespace {

// The values stored in the int backend column of each data row.
enum Backend { SqliteOdbc, PostgresOdbc };

// Adds the backend column and one row per backend, shared by the tests that need no other column.
void addRows()
{
    QTest::addColumn<int>("backend");
    QTest::newRow("sqlite odbc") << int(SqliteOdbc);
    QTest::newRow("postgresql odbc") << int(PostgresOdbc);
}

// Builds unit repeated times, for the lengths that cross the 8-character test buffer.
QString repeated(const QString &unit, int times)
{
    QString s;
    for (int i = 0; i < times; ++i)
        s += unit;
    return s;
}

// The texts stored, in key order: NULL (an invalid variant), empty, short, exactly the buffer,
// one over, far over, and characters outside ASCII, some of two UTF-16 units, across part ends.
QVariantList storedTexts()
{
    // Against an 8-character buffer: eight x fit exactly, nine y are one over, and the
    // 10,000-character text needs many parts. 1500 characters of two UTF-16 units each make 3000
    // units, and 2049 é cross part ends.
    return {QVariant(),
            QString(""),
            QString("a"),
            repeated("x", 8),
            repeated("y", 9),
            repeated("0123456789", 1000),
            QString("h\u00e9llo \u2713 \U0001D11E \u65e5\u672c"),
            repeated("\U0001D11E", 1500),
            repeated("\u00e9", 2049),
            QString(" 12")};
}

} // namespace

void tst_odbc_reader::init()
{
    fx = std::make_unique<Fixture>(Fixture::Backend::Odbc);
}

void tst_odbc_reader::cleanup()
{
    FIXTURE_VERIFY(*fx);
    fx.reset();
}

std::optional<data::Connection> tst_odbc_reader::open(int backend)
{
    if (backend == PostgresOdbc) {
        QString why;
        // Returns nullopt when the dealer server cannot be used, and each caller skips on that.
        if (!fx->useDealerServer(&why)) return std::nullopt;
        data::Connection c = data::Connection::dealer();
        c.exec("DROP TABLE IF EXISTS T");
        // The floating column is DOUBLE PRECISION on PostgreSQL and REAL on SQLite.
        c.exec("CREATE TABLE T (k INTEGER, a TEXT, b VARCHAR(12), r DOUBLE PRECISION)");
        return c;
    }
    data::Connection c = data::Connection::local();
    c.exec("CREATE TABLE IF NOT EXISTS T (k INTEGER, a TEXT, b VARCHAR(12), r REAL)");
    c.exec("DELETE FROM T");
    return c;
}

void tst_odbc_reader::textsComeBackWhole_data()
{
    QTest::addColumn<int>("backend");
    // The two PostgreSQL rows differ only in rowsPerBlock, 3 against 0.
    QTest::addColumn<int>("rowsPerBlock");
    QTest::addColumn<bool>("valueByValue");
    QTest::newRow("sqlite odbc") << int(SqliteOdbc) << 0 << false;
    QTest::newRow("sqlite odbc, value by value") << int(SqliteOdbc) << 0 << true;
    QTest::newRow("postgresql odbc, blocks of 3") << int(PostgresOdbc) << 3 << false;
    QTest::newRow("postgresql odbc, one block") << int(PostgresOdbc) << 0 << false;
}

void tst_odbc_reader::textsComeBackWhole()
{
    QFETCH(int, backend);
    QFETCH(int, rowsPerBlock);
    QFETCH(bool, valueByValue);
    auto c = open(backend);
    if (!c) QSKIP("no dealer test server: run the tests through scripts/test");
    const QVariantList texts = storedTexts();
    for (int k = 0; k < texts.size(); ++k) {
        // b holds the same text cut to its declared length, where that still fits.
        const QVariant b = texts[k].isNull() ? QVariant() : QVariant(texts[k].toString().left(12));
        c->exec("INSERT INTO T (k, a, b) VALUES (?, ?, ?)", {k, texts[k], b});
    }

    const data::odbc::ReadCounters before = data::odbc::counters();
    data::odbc::ReadOptions small;
    // With an 8-character buffer, any text longer than 8 needs more than one read.
    small.textBufferChars = 8;
    small.rowsPerBlock = rowsPerBlock;
    small.valueByValue = valueByValue;
    QSqlQuery q = data::odbc::read(c->db(), "SELECT k, a, b FROM T ORDER BY k", {}, small);
    int k = 0;
    int longOnes = 0;
    while (q.next()) {
        QVERIFY(k < texts.size());
        QCOMPARE(q.value(0).toInt(), k);
        const QVariant a = q.value(1);
        QCOMPARE(a.isNull(), texts[k].isNull());
        QCOMPARE(q.isNull(1), texts[k].isNull());
        QCOMPARE(a.toString(), texts[k].toString());
        // Column b is found by the name B, so name lookup ignores case.
        QCOMPARE(q.value("B").toString(), texts[k].toString().left(12));
        // longOnes counts the values longer than the buffer in both a and b.
        for (const QVariant &v : {a, q.value(2)})
            if (v.toString().size() > 8) ++longOnes;
        ++k;
    }
    QCOMPARE(k, int(texts.size()));
    const data::odbc::ReadCounters after = data::odbc::counters();
    QCOMPARE(after.rows - before.rows, qint64(texts.size()));
    // Value by value, nothing counts as read again. Otherwise there is one second read for each
    // long value.
    QCOMPARE(after.readAgain - before.readAgain, valueByValue ? 0 : qint64(longOnes));
    // PostgreSQL's driver reads blocks: ten rows in blocks of three are four fetches.
    if (backend == PostgresOdbc && rowsPerBlock == 3) QCOMPARE(after.fetches - before.fetches, qint64(4));
}

void tst_odbc_reader::valuesKeepTheirKinds_data()
{
    addRows();
}

void tst_odbc_reader::valuesKeepTheirKinds()
{
    QFETCH(int, backend);
    auto c = open(backend);
    if (!c) QSKIP("no dealer test server: run the tests through scripts/test");
    c->exec("INSERT INTO T (k, a, r) VALUES (?, ?, ?)", {7, QString("seven"), 2.5});
    c->exec("INSERT INTO T (k, a, r) VALUES (?, ?, ?)", {QVariant(), QString(""), QVariant()});
    // ORDER BY a DESC puts "seven" before the empty text, and COUNT(*) OVER () adds the total, 2,
    // to every row.
    QSqlQuery q = c->exec("SELECT k, a, r, COUNT(*) OVER () FROM T ORDER BY a DESC");
    QVERIFY(q.next());
    QCOMPARE(q.value(0), QVariant(7));
    QCOMPARE(q.value(1), QVariant(QString("seven")));
    QCOMPARE(q.value(2).toDouble(), 2.5);
    QCOMPARE(q.value(3).toLongLong(), 2);
    // The field name is lowercased, so either case of the name passes.
    QCOMPARE(q.record().fieldName(1).toLower(), QString("a"));
    QVERIFY(q.next());
    QVERIFY(q.value(0).isNull());
    QVERIFY(!q.value(1).isNull()); // an empty text is a text, not NULL
    // data::text looks the column up by name and also gives the empty text.
    QCOMPARE(data::text(q, "a"), QString(""));
    QVERIFY(q.value(2).isNull());
    QVERIFY(!q.next());
}

void tst_odbc_reader::bindsMatchAsQtBindsThem_data()
{
    addRows();
}

void tst_odbc_reader::bindsMatchAsQtBindsThem()
{
    QFETCH(int, backend);
    auto c = open(backend);
    if (!c) QSKIP("no dealer test server: run the tests through scripts/test");
    const QString odd = QString("\u65e5\u672c \U0001D11E");
    const QString longText = repeated("z", 5000);
    c->exec("INSERT INTO T (k, a, b) VALUES (?, ?, ?)", {1, odd, QString("")});
    c->exec("INSERT INTO T (k, a, b) VALUES (?, ?, ?)", {2, longText, QString("x")});
    QCOMPARE(c->scalar("SELECT k FROM T WHERE a = ?", {odd}), QString("1"));
    QCOMPARE(c->scalar("SELECT k FROM T WHERE a = ?", {longText}), QString("2"));
    QCOMPARE(c->scalar("SELECT k FROM T WHERE b = ?", {QString()}), QString("1")); // bound as ""
    // data::key("2") must match the integer 2 stored in k.
    QCOMPARE(c->scalar("SELECT k FROM T WHERE k = ?", {data::key("2")}), QString("2"));
    // A NULL bind matches no row, because NULL = NULL is not true in SQL.
    QCOMPARE(c->scalar("SELECT COUNT(*) FROM T WHERE a = ?", {QVariant()}), QString("0"));
}

void tst_odbc_reader::failuresThrowAndEmptyReadsAreEmpty_data()
{
    addRows();
}

void tst_odbc_reader::failuresThrowAndEmptyReadsAreEmpty()
{
    QFETCH(int, backend);
    auto c = open(backend);
    if (!c) QSKIP("no dealer test server: run the tests through scripts/test");
    // An unknown column and an unknown table both throw DbError.
    QVERIFY_THROWS_EXCEPTION(data::DbError, c->exec("SELECT nosuchcolumn FROM T"));
    QVERIFY_THROWS_EXCEPTION(data::DbError, c->exec("SELECT k FROM NoSuchTable"));
    QSqlQuery q = c->exec("SELECT k, a FROM T WHERE k = ?", {99});
    QVERIFY(!q.next());
    // scalar on an empty result gives an empty QString.
    QCOMPARE(c->scalar("SELECT a FROM T"), QString());
    // A read left after its first row does not keep the connection from the next statement.
    c->exec("INSERT INTO T (k, a) VALUES (?, ?), (?, ?)", {1, QString("one"), 2, QString("two")});
    QSqlQuery first = c->exec("SELECT a FROM T ORDER BY k");
    QVERIFY(first.next());
    QCOMPARE(c->scalar("SELECT a FROM T WHERE k = ?", {2}), QString("two"));
    // The first read still holds its first row after the other statement ran.
    QCOMPARE(first.value(0).toString(), QString("one"));
}

void tst_odbc_reader::connectionReadsGoThroughTheReader()
{
    data::Connection c = data::Connection::local();
    fx->addCompany("Alpha");
    const data::odbc::ReadCounters before = data::odbc::counters();
    const quint64 statements = data::Connection::statementsRun();
    // A leading blank with a lowercase select, and a statement that starts with WITH, both count
    // as reads through the reader.
    QCOMPARE(c.scalar("  select companyname FROM Company"), QString("Alpha"));
    QCOMPARE(c.scalar("WITH n AS (SELECT companyname FROM Company) SELECT companyname FROM n"),
             QString("Alpha"));
    // Both the reader's statement count and the connection's own count rise by exactly two, one
    // for each scalar.
    QCOMPARE(data::odbc::counters().statements - before.statements, qint64(2));
    QCOMPARE(data::Connection::statementsRun() - statements, quint64(2));
}

QTEST_MAIN(tst_odbc_reader)
#include "tst_odbc_reader.moc"
