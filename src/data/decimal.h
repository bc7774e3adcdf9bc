#pragma once

#include <QString>

#include <optional>
#include <string>

// Figures as decimal digits: the form in which typed numbers are read and figures are rounded,
// so that what reads as a tie is one and a typed amount keeps every digit typed.
namespace data {

class Decimal
{
public:
    // The 15-significant-digit decimal form of a finite value; any other value is zero.
    static Decimal of(double value);
    // The number written with these ASCII digits, its decimal point `point` places after the
    // first of them (before it when negative; leading zeros count).
    static Decimal fromDigits(bool negative, std::string digits, long point);

    bool isZero() const { return m_digits.empty(); }
    bool negative() const { return m_negative; }
    // The significant digits, without leading or trailing zeros (empty for zero).
    const std::string &digits() const { return m_digits; }
    // How many places before the point the first digit stands: the value is 0.d1d2... x 10^point.
    long point() const { return m_point; }

    enum class Tie { ToEven, AwayFromZero };
    // At most `decimals` decimals; a half goes as `tie` says, decided on the digits alone.
    Decimal rounded(int decimals, Tie tie) const;

    // The double nearest this figure; never -0.
    double toDouble() const;
    // The whole part without grouping, and exactly `decimals` decimals after a "." (digits
    // beyond them are cut, so round first); "-" in front of a figure below zero.
    std::string fixed(int decimals) const;

private:
    Decimal(bool negative, std::string digits, long point);
    bool m_negative = false;
    std::string m_digits;
    long m_point = 0;
};

// The scanning that every reader of typed numbers shares.
namespace scan {

// A blank a number may hold: a space or a tab.
inline bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}
inline bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Moves `at` past the blanks that stand there.
inline void skipBlanks(const QString &text, int &at)
{
    while (at < text.size() && isBlank(text[at]))
        ++at;
}
// Moves `at` past a "+" or "-" that stands there; true for a "-".
inline bool sign(const QString &text, int &at)
{
    if (at >= text.size() || (text[at] != QLatin1Char('+') && text[at] != QLatin1Char('-'))) return false;
    return text[at++] == QLatin1Char('-');
}

enum class Blanks { Skipped, Refused };
// The exponent whose "E" or "e" stands at `at`: an optional sign, then digits (with blanks
// around the sign and between the digits when they are skipped). None when no digit follows,
// and then `at` is left where it was; else `at` moves past the exponent. Exponents too large for
// any figure saturate.
std::optional<long> exponent(const QString &text, int &at, Blanks blanks);

} // namespace scan

} // namespace data
