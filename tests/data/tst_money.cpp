/*
 * Checks how typed amounts become stored decimal text and how stored amounts are shown again.
 * AmountText reads typed text under the regional settings given to setRegionalSettings and yields
 * text with two decimals, or nothing when the input is not an amount. CreditText gives a stored
 * amount's negation in short form, and CurrencyText shows a number as dollars. init sets United
 * States settings before each test and cleanup clears them, so a test that changes settings does
 * not affect the next.
 */
#include "data/money.h"

#include <QtTest>

#include <optional>

namespace {
// No row's stored amount looks like this, so one column can hold both accepted and refused cases.
const QString refused = QStringLiteral("(not numeric)");
// Turns a refusal into the marker, so every row is checked with a single compare.
QString amount(const QString &typed)
{
    return data::AmountText(typed).value_or(refused);
}
} // namespace

class tst_money : public QObject
{
    Q_OBJECT
private slots:
    void init() { data::setRegionalSettings(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup() { data::setRegionalSettings(std::nullopt); }
    void amountText_data();
    void amountText();
    void amountTextUnderGermanSettings();
    void groupSeparatorsGroupThousands_data();
    void groupSeparatorsGroupThousands();
    void creditText_data();
    void creditText();
    void currencyTextReadsBack();
    void currencyTextIsDollarsUnderAnySettings_data();
    void currencyTextIsDollarsUnderAnySettings();
};

// Rounding is half away from zero on the digits as typed. 1.005 gives 1.01 even though a double
// holding 1.005 lies just below the half, and -0.125 gives -0.13.
void tst_money::amountText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("grouping") << "1,250"
                              << "1250.00";
    QTest::newRow("grouping, decimals") << "1,234,567.891"
                                        << "1234567.89";
    QTest::newRow("one decimal") << "12.5"
                                 << "12.50";
    QTest::newRow("leading point") << ".5"
                                   << "0.50";
    QTest::newRow("trailing point") << "7."
                                    << "7.00";
    QTest::newRow("negative") << "-3"
                              << "-3.00";
    QTest::newRow("plus") << "+7"
                          << "7.00";
    QTest::newRow("currency symbol") << "$13.98"
                                     << "13.98";
    QTest::newRow("sign before symbol") << "-$3"
                                        << "-3.00";
    QTest::newRow("sign after symbol") << "$-3"
                                       << "-3.00";
    QTest::newRow("symbol behind") << "45 $"
                                   << "45.00";
    QTest::newRow("zero") << "0"
                          << "0.00";
    QTest::newRow("leading zeros") << "00012"
                                   << "12.00";
    QTest::newRow("blanks at the ends") << "  45 "
                                        << "45.00";
    QTest::newRow("half on the digits typed") << "1.005"
                                              << "1.01";
    QTest::newRow("half up") << "0.125"
                             << "0.13";
    QTest::newRow("half away from zero") << "-0.125"
                                         << "-0.13";
    QTest::newRow("below a half") << "2.3449"
                                  << "2.34";
    QTest::newRow("carry into the whole part") << "9.995"
                                               << "10.00";
    // -0.001 rounds to zero and is stored with no sign.
    QTest::newRow("tiny negative is zero") << "-0.001"
                                           << "0.00";
    QTest::newRow("exponent") << "1e3"
                              << "1000.00";
    QTest::newRow("negative exponent rounds") << "5E-3"
                                              << "0.01";
    QTest::newRow("far below a cent") << "5e-9"
                                      << "0.00";
    // Twenty digits exceed a double's precision, yet the cent still rounds correctly: .895 becomes
    // .90.
    QTest::newRow("more digits than a double holds") << "12345678901234567.895"
                                                     << "12345678901234567.90";
    QTest::newRow("empty") << "" << refused;
    QTest::newRow("blanks") << "   " << refused;
    QTest::newRow("letters") << "abc" << refused;
    QTest::newRow("letters after") << "12abc" << refused;
    QTest::newRow("two points") << "1.2.3" << refused;
    QTest::newRow("symbol alone") << "$" << refused;
    QTest::newRow("sign alone") << "-" << refused;
    QTest::newRow("point alone") << "." << refused;
    // Group separators are refused when doubled, first, last, or after the point.
    QTest::newRow("two separators") << "1,,000" << refused;
    QTest::newRow("separator first") << ",100" << refused;
    QTest::newRow("separator last") << "1,000," << refused;
    QTest::newRow("separator in decimals") << "1.250,5" << refused;
    QTest::newRow("blank inside") << "1 000" << refused;
    QTest::newRow("exponent without digits") << "1e" << refused;
    // Only the dollar sign is taken as a currency symbol.
    QTest::newRow("another currency") << "€5" << refused;
    QTest::newRow("parentheses") << "(5)" << refused;
    QTest::newRow("sign behind") << "5-" << refused;
    // 1e400 lies past a double's range and is refused.
    QTest::newRow("beyond every reader") << "1e400" << refused;
}

void tst_money::amountText()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QCOMPARE(amount(typed), stored);
    // has_value must agree with the marker, so a refused row yields no value at all.
    QCOMPARE(data::AmountText(typed).has_value(), stored != refused);
}

void tst_money::amountTextUnderGermanSettings()
{
    data::setRegionalSettings(QLocale(QLocale::German, QLocale::Germany));
    // German settings swap the marks: the point groups and the comma is the decimal mark, so
    // 1.250,5, refused under US settings, reads as 1250.50.
    QCOMPARE(amount("1.250,5"), QString("1250.50"));
}

// A group separator counts only when each group after it has exactly three digits, while the first
// group may be longer, as 1234,567 shows. Under German settings 12.50 is refused because the point
// groups there and 50 is not three digits.
void tst_money::groupSeparatorsGroupThousands_data()
{
    QTest::addColumn<QLocale>("settings");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    const QLocale fr(QLocale::French, QLocale::France); // groups with a narrow no-break space
    const QString thin = QString(QChar(0x202F));
    const QString nbsp = QString(QChar(0x00A0));
    QTest::newRow("US millions") << us << "1,234,567" << "1234567.00";
    QTest::newRow("US long first group") << us << "1234,567" << "1234567.00";
    QTest::newRow("US two digits in a group") << us << "12,50" << refused;
    QTest::newRow("US four digits in a group") << us << "1,2345" << refused;
    QTest::newRow("US short inner group") << us << "1,25,000" << refused;
    QTest::newRow("US group after the point") << us << "1.250,000" << refused;
    // Grouping is still checked before an exponent: 1,250e1 is 1250 × 10, which is 12500.
    QTest::newRow("US group before an exponent") << us << "1,250e1" << "12500.00";
    QTest::newRow("German thousands") << de << "1.250" << "1250.00";
    QTest::newRow("German millions, cents") << de << "1.250.000,75" << "1250000.75";
    QTest::newRow("German the shown form") << de << "12.50" << refused;
    QTest::newRow("German four digits in a group") << de << "1.2345" << refused;
    QTest::newRow("German cents") << de << "12,50" << "12.50";
    // A trailing decimal comma with no digits after it is accepted, like a trailing point under US
    // settings.
    QTest::newRow("German thousands, empty decimals") << de << "1.250," << "1250.00";
    QTest::newRow("French thousands") << fr << "1" + thin + "250,5" << "1250.50";
    QTest::newRow("French two digits in a group") << fr << "12" + thin + "50" << refused;
    // A narrow no-break space followed by the symbol is taken as a blank, not a group, because no
    // digits follow it.
    QTest::newRow("French blank before the symbol") << fr << "12" + thin + "$" << "12.00";
    QTest::newRow("French currency form") << fr << "1" + thin + "250,50" + nbsp + "$" << "1250.50";
}

void tst_money::groupSeparatorsGroupThousands()
{
    QFETCH(QLocale, settings);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    data::setRegionalSettings(settings);
    QCOMPARE(amount(typed), stored);
}

// The credit is the negated amount with trailing zeros and a bare point dropped: 12.50 becomes
// -12.5, 1250.00 becomes -1250, -3.00 becomes 3, and 0.00 becomes 0 with no sign.
void tst_money::creditText_data()
{
    QTest::addColumn<QString>("amountText");
    QTest::addColumn<QString>("credit");
    QTest::newRow("cents") << "12.50"
                           << "-12.5";
    QTest::newRow("whole") << "1250.00"
                           << "-1250";
    QTest::newRow("below one") << "0.75"
                               << "-0.75";
    QTest::newRow("negative turns positive") << "-3.00"
                                             << "3";
    QTest::newRow("zero") << "0.00"
                          << "0";
}

void tst_money::creditText()
{
    QFETCH(QString, amountText);
    QFETCH(QString, credit);
    QCOMPARE(data::CreditText(amountText), credit);
}

void tst_money::currencyTextReadsBack()
{
    QCOMPARE(data::CurrencyText(1250.5), QString("$1,250.50"));
    // 0.125 is exact as a double and shows as $0.13, rounded up at the half.
    QCOMPARE(data::CurrencyText(0.125), QString("$0.13"));
    QCOMPARE(data::CurrencyText(-3), QString("-$3.00"));
    // Each value, shown and then typed back, must store the same as the value written to three
    // places. 19.99 * 3 is inexact as a double, and both paths must round it alike.
    for (double v : {1250.5, 0.125, -3.0, 19.99 * 3, 0.0})
        QCOMPARE(amount(data::CurrencyText(v)), amount(QString::number(v, 'f', 3)));
}

// The symbol is always the dollar. German settings give German marks with the symbol after a
// no-break space, and the C locale shows no grouping.
void tst_money::currencyTextIsDollarsUnderAnySettings_data()
{
    QTest::addColumn<QLocale>("settings");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    const QLocale c = QLocale::c();
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    const QString nbsp = QChar(0x00A0); // the form's space before the symbol
    QTest::newRow("C, zero") << c << 0.0 << "$0.00";
    QTest::newRow("C, shipping") << c << 2.0 << "$2.00";
    QTest::newRow("C, no grouping") << c << 1250.5 << "$1250.50";
    QTest::newRow("C, negative") << c << -3.0 << "-$3.00";
    QTest::newRow("United States, zero") << us << 0.0 << "$0.00";
    QTest::newRow("United States, a line") << us << 13.98 << "$13.98";
    QTest::newRow("Germany, zero") << de << 0.0 << ("0,00" + nbsp + "$");
    QTest::newRow("Germany, grouping") << de << 1213.98 << ("1.213,98" + nbsp + "$");
    QTest::newRow("Germany, negative") << de << -3.0 << ("-3,00" + nbsp + "$");
}

void tst_money::currencyTextIsDollarsUnderAnySettings()
{
    QFETCH(QLocale, settings);
    QFETCH(double, value);
    QFETCH(QString, shown);
    data::setRegionalSettings(settings);
    QCOMPARE(data::CurrencyText(value), shown);
    // Typed back under the same settings, it is the same amount.
    QCOMPARE(amount(shown), data::AmountText(value));
}

QTEST_GUILESS_MAIN(tst_money)
#include "tst_money.moc"
