#include "data/decimal.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace data {

namespace {

// Beyond this an exponent changes nothing: every figure overflows or reaches zero.
constexpr long kExponentLimit = 1000000000L;

} // namespace

Decimal::Decimal(bool negative, std::string digits, long point)
    : m_negative(negative), m_digits(std::move(digits)), m_point(point)
{
    const auto first = m_digits.find_first_not_of('0');
    if (first == std::string::npos) {
        m_digits.clear();
        m_negative = false;
        m_point = 0;
        return;
    }
    m_digits.erase(m_digits.find_last_not_of('0') + 1);
    if (first > 0) m_digits.erase(0, first);
    m_point -= long(first);
}

Decimal Decimal::of(double value)
{
    if (value == 0.0 || !std::isfinite(value)) return Decimal(false, {}, 0);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", value); // d.dddddddddddddde±XX
    const char *p = buf;
    const bool negative = *p == '-';
    if (negative) ++p;
    std::string digits;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits.push_back(*p);
    return Decimal(negative, std::move(digits), std::atol(p + 1) + 1);
}

Decimal Decimal::fromDigits(bool negative, std::string digits, long point)
{
    return Decimal(negative, std::move(digits), point);
}

Decimal Decimal::rounded(int decimals, Tie tie) const
{
    // The digits kept are those down to the place of the last decimal.
    const long keep = m_point + decimals;
    if (keep >= long(m_digits.size())) return *this;
    if (keep < 0) return Decimal(false, {}, 0); // every digit lies below half a unit of that place
    std::string kept = m_digits.substr(0, size_t(keep));
    const char next = m_digits[size_t(keep)];
    const bool restNonZero = m_digits.find_first_not_of('0', size_t(keep) + 1) != std::string::npos;
    bool up = false;
    if (tie == Tie::AwayFromZero)
        up = next >= '5';
    else if (next > '5' || (next == '5' && restNonZero))
        up = true;
    else if (next == '5') // a tie: to the even neighbour
        up = !kept.empty() && (kept.back() - '0') % 2 == 1;
    long point = m_point;
    if (up) {
        int k = int(kept.size()) - 1;
        while (k >= 0 && kept[size_t(k)] == '9')
            kept[size_t(k--)] = '0';
        if (k < 0) {
            kept.insert(kept.begin(), '1');
            ++point;
        } else {
            ++kept[size_t(k)];
        }
    }
    return Decimal(m_negative, std::move(kept), point);
}

double Decimal::toDouble() const
{
    if (isZero()) return 0.0;
    // Up to 15 digits and a power of ten up to 22 are doubles exactly, so one multiplication or
    // division of the two is the correctly rounded result, as strtod gives it.
    const long n = long(m_digits.size());
    const long scale = m_point - n;
    if (n <= 15 && scale >= -22 && scale <= 22) {
        static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        long long mantissa = 0;
        for (const char d : m_digits)
            mantissa = mantissa * 10 + (d - '0');
        const double m = double(mantissa); // exact: below 10^15
        const double v = scale >= 0 ? m * powers[scale] : m / powers[-scale];
        return m_negative ? -v : v;
    }
    // The plainest text strtod reads: the point among the digits where it falls there, else an
    // exponent. Most figures need no allocation.
    constexpr long plainZeros = 20; // a point this far off the digits is still written plainly
    std::string s = m_negative ? "-" : "";
    if (m_point >= 0 && m_point <= n) {
        s.append(m_digits, 0, size_t(m_point));
        s.push_back('.');
        s.append(m_digits, size_t(m_point), std::string::npos);
    } else if (m_point > n && m_point - n <= plainZeros) {
        s += m_digits;
        s.append(size_t(m_point - n), '0');
    } else if (m_point < 0 && -m_point <= plainZeros) {
        s += "0.";
        s.append(size_t(-m_point), '0');
        s += m_digits;
    } else {
        s += "0.";
        s += m_digits;
        char exponent[24] = {'e'};
        *std::to_chars(exponent + 1, exponent + sizeof exponent - 1, m_point).ptr = '\0';
        s += exponent;
    }
    const double v = std::strtod(s.c_str(), nullptr);
    return v == 0.0 ? 0.0 : v;
}

std::string Decimal::fixed(int decimals) const
{
    auto digitAt = [this](long k) { return k >= 0 && k < long(m_digits.size()) ? m_digits[size_t(k)] : '0'; };
    std::string out = m_negative ? "-" : "";
    if (m_point <= 0) out.push_back('0');
    for (long k = 0; k < m_point; ++k)
        out.push_back(digitAt(k));
    if (decimals > 0) out.push_back('.');
    for (int j = 0; j < decimals; ++j)
        out.push_back(digitAt(m_point + j));
    return out;
}

namespace scan {

std::optional<long> exponent(const QString &text, int &at, Blanks blanks)
{
    const int n = text.size();
    int i = at + 1; // past the "E"
    auto blanksHere = [&] {
        if (blanks == Blanks::Skipped) skipBlanks(text, i);
    };
    blanksHere();
    const bool negative = sign(text, i);
    blanksHere();
    if (i >= n || !isDigit(text[i])) return std::nullopt;
    long value = 0;
    for (;;) {
        blanksHere();
        if (i >= n || !isDigit(text[i])) break;
        value = std::min(kExponentLimit, value * 10 + (text[i].unicode() - '0'));
        ++i;
    }
    at = i;
    return negative ? -value : value;
}

} // namespace scan

} // namespace data
