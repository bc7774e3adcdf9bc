#include "data/clock.h"
#include "data/money.h"
#include "data/values.h"

#include <QtTest>

class tst_values : public QObject
{
    Q_OBJECT
private slots:
    void leadingNumber_data();
    void leadingNumber();
    void nearestEven_data();
    void nearestEven();
    void numberText_data();
    void numberText();
    void stripstring();
    void generalDateText_data();
    void generalDateText();
};

void tst_values::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("unit after") << "200min" << 200.0;
    QTest::newRow("blanks inside") << " 1 2" << 12.0;
    QTest::newRow("grouping stops") << "1,000" << 1.0;
    QTest::newRow("second point stops") << "3.5.1" << 3.5;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    QTest::newRow("exponent upper, signed") << "2E-2" << 0.02;
    QTest::newRow("E without digit") << "1e" << 1.0;
    QTest::newRow("unlimited") << "U" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("plus") << "+7" << 7.0;
    QTest::newRow("minus") << "-40" << -40.0;
    QTest::newRow("sign then blank") << "- 4 0" << -40.0;
    QTest::newRow("lone sign") << "-" << 0.0;
    QTest::newRow("lone point") << "." << 0.0;
    QTest::newRow("overflow") << "1e999" << 0.0;
    QTest::newRow("amount") << "1250.50" << 1250.5;
    QTest::newRow("dollar first") << "$5" << 0.0;
}

void tst_values::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(data::LeadingNumber(text), expected);
}

void tst_values::nearestEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    QTest::newRow("12.25 tie down") << 12.25 << 1 << "12.2";
    QTest::newRow("12.75 tie up") << 12.75 << 1 << "12.8";
    QTest::newRow("62.5") << 62.5 << 0 << "62";
    QTest::newRow("2.5") << 2.5 << 0 << "2";
    QTest::newRow("3.5") << 3.5 << 0 << "4";
    QTest::newRow("-2.5") << -2.5 << 0 << "-2";
    QTest::newRow("2.03/2 as decimal tie") << 2.03 / 2 << 2 << "1.02";
    QTest::newRow("no tie rounds up") << 100.33333333 << 1 << "100.3";
    QTest::newRow("carry") << 9.96 << 1 << "10";
    QTest::newRow("small to zero, never -0") << -0.04 << 1 << "0";
    QTest::newRow("half below one") << 0.5 << 0 << "0";
    QTest::newRow("already short") << 250.0 << 1 << "250";
}

void tst_values::nearestEven()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(data::NumberText(data::NearestEven(value, decimals)), expected);
}

void tst_values::numberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0.1+0.2") << 0.1 + 0.2 << "0.3";
    QTest::newRow("third") << 1.0 / 3 << "0.333333333333333";
    QTest::newRow("400-333.3") << 400 - 333.3 << "66.7";
    QTest::newRow("-40") << -40.0 << "-40";
    QTest::newRow("-0") << -0.0 << "0";
    QTest::newRow("no grouping") << 1234567.0 << "1234567";
    QTest::newRow("fifteen digits") << 123456789012345.0 << "123456789012345";
    QTest::newRow("too big for fifteen") << 1e15 << "1E+15";
    QTest::newRow("small fixed") << 0.00001 << "0.00001";
    QTest::newRow("small exponent") << 1.0 / 30 << "3.33333333333333E-02";
}

void tst_values::numberText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(data::NumberText(value), expected);
}

void tst_values::stripstring()
{
    QCOMPARE(data::stripstring("O'Brien's 'Phones'"), QString("OBriens Phones"));
    QCOMPARE(data::stripstring("no change \" ` ok"), QString("no change \" ` ok"));
    QCOMPARE(data::stripstring(""), QString(""));
}

void tst_values::generalDateText_data()
{
    QTest::addColumn<QLocale>("regional");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("text");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    // The short date, one blank, the long time without its time zone; at midnight the date alone.
    QTest::newRow("morning") << us << QTime(10, 0) << "6/15/26 10:00:00 AM";
    QTest::newRow("seconds") << us << QTime(23, 59, 59) << "6/15/26 11:59:59 PM";
    QTest::newRow("midnight") << us << QTime(0, 0) << "6/15/26";
    QTest::newRow("a second past midnight") << us << QTime(0, 0, 1) << "6/15/26 12:00:01 AM";
    QTest::newRow("another region") << de << QTime(10, 0) << "15.06.26 10:00:00";
    QTest::newRow("another region, midnight") << de << QTime(0, 0) << "15.06.26";
}

void tst_values::generalDateText()
{
    QFETCH(QLocale, regional);
    QFETCH(QTime, time);
    QFETCH(QString, text);
    data::setRegionalSettings(regional);
    QCOMPARE(data::clock::generalDateText(QDateTime(QDate(2026, 6, 15), time)), text);
    data::setRegionalSettings(std::nullopt);
}

QTEST_GUILESS_MAIN(tst_values)
#include "tst_values.moc"
