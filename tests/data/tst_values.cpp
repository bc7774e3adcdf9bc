/*
 * Tests the value helpers in data. LeadingNumber reads the number at the start of a text,
 * NearestEven rounds half to even on the decimal value, and NumberText prints a double with at
 * most fifteen significant digits. stripstring drops single quotes, and clock::generalDateText
 * prints a date and time under chosen regional settings. NearestEven rows are checked through
 * NumberText, so both must behave for those rows to pass. generalDateText reads the global
 * regional settings, which each row sets and then resets to std::nullopt.
 */
#include "data/clock.h"
#include "data/money.h"
#include "data/values.h"

#include <QtTest>

#include <cstdlib>
#include <limits>

class tst_values : public QObject
{
    Q_OBJECT
private slots:
    void leadingNumber_data();
    void leadingNumber();
    void leadingNumberIsTheNearestDouble_data();
    void leadingNumberIsTheNearestDouble();
    void nearestEven_data();
    void nearestEven();
    void nearestEvenGivesTheDecimalItself();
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
    // Blanks among the characters are skipped, so " 1 2" reads as 12, and a sign followed by
    // blanks still applies.
    QTest::newRow("blanks inside") << " 1 2" << 12.0;
    // Reading stops at the first character that cannot continue the number and keeps what came
    // before. With no digit at all, as in "U", "-", "." or "$5", the result is 0.
    QTest::newRow("grouping stops") << "1,000" << 1.0;
    QTest::newRow("second point stops") << "3.5.1" << 3.5;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    QTest::newRow("exponent upper, signed") << "2E-2" << 0.02;
    // An e with no digit after it is not an exponent, so only the 1 counts.
    QTest::newRow("E without digit") << "1e" << 1.0;
    QTest::newRow("unlimited") << "U" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("plus") << "+7" << 7.0;
    QTest::newRow("minus") << "-40" << -40.0;
    QTest::newRow("sign then blank") << "- 4 0" << -40.0;
    QTest::newRow("lone sign") << "-" << 0.0;
    QTest::newRow("lone point") << "." << 0.0;
    // An exponent that overflows a double gives 0, not infinity.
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

void tst_values::leadingNumberIsTheNearestDouble_data()
{
    // Short figures are read by arithmetic, long ones by the C library: both give the double
    // nearest the digits, on either side of the line between them.
    QTest::addColumn<QString>("text");
    for (const char *t :
         {"0.1", "0.3", "2.675", "123456789012345", "1234567890123456", "999999999999999.5",
          "9007199254740993", "1e22", "1e23", "4.35e-22", "4.35e-23", "0.000000000000000000001",
          "1.7976931348623157e308", "2.2250738585072014e-308", "-45.5", "100000000000000000000"})
        QTest::newRow(t) << QString(t);
}

void tst_values::leadingNumberIsTheNearestDouble()
{
    QFETCH(QString, text);
    // The texts hold only ASCII digits, signs, points and e, so toLatin1 hands strtod the same
    // characters.
    QCOMPARE(data::LeadingNumber(text), std::strtod(text.toLatin1().constData(), nullptr));
}

void tst_values::nearestEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    // Ties go to the even last digit: 12.25 to one place gives 12.2, 12.75 gives 12.8, 2.5 gives 2
    // and 3.5 gives 4.
    QTest::newRow("12.25 tie down") << 12.25 << 1 << "12.2";
    QTest::newRow("12.75 tie up") << 12.75 << 1 << "12.8";
    QTest::newRow("62.5") << 62.5 << 0 << "62";
    QTest::newRow("2.5") << 2.5 << 0 << "2";
    QTest::newRow("3.5") << 3.5 << 0 << "4";
    QTest::newRow("-2.5") << -2.5 << 0 << "-2";
    // 2.03 / 2 is read as the decimal 1.015, a tie at two places, which goes to the even 1.02.
    QTest::newRow("2.03/2 as decimal tie") << 2.03 / 2 << 2 << "1.02";
    QTest::newRow("no tie rounds up") << 100.33333333 << 1 << "100.3";
    // Rounding 9.96 to one place carries into the units, giving 10.0, which prints as "10".
    QTest::newRow("carry") << 9.96 << 1 << "10";
    // A negative value that rounds to zero must print "0", not "-0".
    QTest::newRow("small to zero, never -0") << -0.04 << 1 << "0";
    QTest::newRow("half below one") << 0.5 << 0 << "0";
    QTest::newRow("already short") << 250.0 << 1 << "250";
    // Ties decided on the decimal value, where the double lies just below or above it.
    QTest::newRow("2.675 reads as a tie: even 2.68") << 2.675 << 2 << "2.68";
    QTest::newRow("-2.675") << -2.675 << 2 << "-2.68";
    QTest::newRow("1.115 reads as a tie: even 1.12") << 1.115 << 2 << "1.12";
    QTest::newRow("0.125 exact tie: even 0.12") << 0.125 << 2 << "0.12";
    QTest::newRow("1.005 reads as a tie: even 1") << 1.005 << 2 << "1";
    // 1000 / 3 at one place is 333.3; no tie arises, so ordinary rounding applies.
    QTest::newRow("pool share 1000 / 3") << 1000.0 / 3 << 1 << "333.3";
    QTest::newRow("share 0.24 in percent") << 0.24 * 100 << 1 << "24";
    QTest::newRow("share a third in percent") << 100.0 / 3 << 1 << "33.3";
    QTest::newRow("average 99.6") << 99.6 << 0 << "100";
    // Its 15-digit form lies beyond the largest double: the figure stays finite.
    QTest::newRow("largest double") << std::numeric_limits<double>::max() << 1 << "1.79769313486232E+308";
    QTest::newRow("most negative double")
        << -std::numeric_limits<double>::max() << 0 << "-1.79769313486232E+308";
    QTest::newRow("1.5 to 2") << 1.5 << 0 << "2";
    QTest::newRow("-0.5 to 0, never -0") << -0.5 << 0 << "0";
    // 0.1 + 0.2 - 0.3 leaves a residue near 5.55e-17 (see the residue row of numberText), which
    // two places round to 0.
    QTest::newRow("residue to cents") << 0.1 + 0.2 - 0.3 << 2 << "0";
    // 1e20 has more than fifteen digits before the point, so the value comes back as it was.
    QTest::newRow("beyond fifteen digits unchanged") << 1e20 << 2 << "1E+20";
}

void tst_values::nearestEven()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    // These rows compare printed text; nearestEvenGivesTheDecimalItself compares the doubles
    // themselves.
    QCOMPARE(data::NumberText(data::NearestEven(value, decimals)), expected);
}

void tst_values::nearestEvenGivesTheDecimalItself()
{
    // Exact compares: a rounded figure is the double nearest its decimals, whatever residue the
    // figure carried, so two figures that read the same compare equal.
    QVERIFY(data::NearestEven(0.1 + 0.2, 1) == 0.3);
    QVERIFY(data::NearestEven(0.1 + 0.2, 2) == 0.3);
    QVERIFY(data::NearestEven(-(0.1 + 0.2), 5) == -0.3);
    QVERIFY(data::NearestEven(400 - 333.3, 1) == 66.7);
    QVERIFY(data::NearestEven(1.1 * 1.1, 2) == 1.21);
    QVERIFY(data::NearestEven(2.675, 2) == 2.68);
    // A value far beyond fifteen digits passes through unchanged even at zero places.
    QVERIFY(data::NearestEven(1e300, 0) == 1e300);
}

void tst_values::numberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0.1+0.2") << 0.1 + 0.2 << "0.3";
    // A third prints fifteen 3s after the point, and 2/3 rounds its fifteenth digit up to 7.
    QTest::newRow("third") << 1.0 / 3 << "0.333333333333333";
    QTest::newRow("400-333.3") << 400 - 333.3 << "66.7";
    QTest::newRow("-40") << -40.0 << "-40";
    // Negative zero prints as "0".
    QTest::newRow("-0") << -0.0 << "0";
    // No group separators are inserted, whatever the regional settings.
    QTest::newRow("no grouping") << 1234567.0 << "1234567";
    QTest::newRow("fifteen digits") << 123456789012345.0 << "123456789012345";
    // A whole number needing sixteen digits switches to the E form, as does 999999999999999.5 once
    // rounding carries it to sixteen.
    QTest::newRow("too big for fifteen") << 1e15 << "1E+15";
    QTest::newRow("small fixed") << 0.00001 << "0.00001";
    // Small values may print fixed or with an exponent: 0.00001 and 1.5e-7 stay fixed, while 1/30
    // takes the E-02 form with fifteen significant digits.
    QTest::newRow("small exponent") << 1.0 / 30 << "3.33333333333333E-02";
    QTest::newRow("1e-5") << 1e-5 << "0.00001";
    QTest::newRow("two thirds rounded at 15") << 2.0 / 3 << "0.666666666666667";
    QTest::newRow("integer zeros kept") << 100.0 << "100";
    // Trailing zeros of the fraction go, but zeros before the point, as in 100, stay.
    QTest::newRow("trailing zeros dropped") << 12.50 << "12.5";
    QTest::newRow("negative decimal") << -12.25 << "-12.25";
    QTest::newRow("fifteen digits before the point") << 100000000000000.0 << "100000000000000";
    QTest::newRow("rounds up to sixteen digits") << 999999999999999.5 << "1E+15";
    QTest::newRow("big, fifteen significant") << 123456789012345678.0 << "1.23456789012346E+17";
    QTest::newRow("tiny") << 1.5e-7 << "0.00000015";
    QTest::newRow("residue") << 0.1 + 0.2 - 0.3 << "5.55111512312578E-17";
    QTest::newRow("amount sum") << 20.25 + 25.25 << "45.5";
}

void tst_values::numberText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(data::NumberText(value), expected);
}

void tst_values::stripstring()
{
    // Only single quotes are removed; double quotes and backticks stay.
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
    // At exactly midnight the time is left out; one second later it returns.
    QTest::newRow("midnight") << us << QTime(0, 0) << "6/15/26";
    QTest::newRow("a second past midnight") << us << QTime(0, 0, 1) << "6/15/26 12:00:01 AM";
    // The German settings give day.month.year and a 24-hour time with no AM or PM.
    QTest::newRow("another region") << de << QTime(10, 0) << "15.06.26 10:00:00";
    QTest::newRow("another region, midnight") << de << QTime(0, 0) << "15.06.26";
}

void tst_values::generalDateText()
{
    QFETCH(QLocale, regional);
    QFETCH(QTime, time);
    QFETCH(QString, text);
    // The settings stay in force until reset, so the reset follows the compare to return later
    // rows to the default.
    data::setRegionalSettings(regional);
    // Every row uses 15 June 2026, so only the time and the settings vary.
    QCOMPARE(data::clock::generalDateText(QDateTime(QDate(2026, 6, 15), time)), text);
    data::setRegionalSettings(std::nullopt);
}

QTEST_GUILESS_MAIN(tst_values)
#include "tst_values.moc"
