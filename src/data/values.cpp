#include "data/values.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace data {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The 15-significant-digit decimal form of a finite value: its digits (no leading zeros, at
// most 15, trailing zeros removed) and the decimal exponent of the first digit.
struct Decimal
{
    bool negative = false;
    std::string digits; // empty for zero
    int exponent = 0;   // value = 0.d1d2d3... * 10^(exponent + 1)
};

Decimal toDecimal(double value)
{
    Decimal d;
    if (value == 0.0 || !std::isfinite(value)) return d;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", value); // d.dddddddddddddde±XX
    const char *p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
    d.exponent = std::atoi(p + 1);
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

} // namespace

double LeadingNumber(const QString &text)
{
    std::string clean;
    int i = 0;
    const int n = text.size();
    auto skipBlanks = [&] {
        while (i < n && isBlank(text[i]))
            ++i;
    };
    auto digitAt = [&](int at) {
        return at < n && text[at] >= QLatin1Char('0') && text[at] <= QLatin1Char('9');
    };

    skipBlanks();
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        if (text[i] == QLatin1Char('-')) clean.push_back('-');
        ++i;
    }
    bool anyDigit = false;
    bool point = false;
    for (;;) {
        skipBlanks();
        if (digitAt(i)) {
            clean.push_back(char(text[i].unicode()));
            anyDigit = true;
            ++i;
        } else if (!point && i < n && text[i] == QLatin1Char('.')) {
            clean.push_back('.');
            point = true;
            ++i;
        } else {
            break;
        }
    }
    if (!anyDigit) return 0.0;
    // An exponent counts only when a digit follows the "E" (and its sign).
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        int j = i + 1;
        while (j < n && isBlank(text[j]))
            ++j;
        std::string exp = "e";
        if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-'))) {
            exp.push_back(char(text[j].unicode()));
            ++j;
        }
        while (j < n && isBlank(text[j]))
            ++j;
        if (digitAt(j)) {
            for (;;) {
                while (j < n && isBlank(text[j]))
                    ++j;
                if (!digitAt(j)) break;
                exp.push_back(char(text[j].unicode()));
                ++j;
            }
            clean += exp;
        }
    }
    const double v = std::strtod(clean.c_str(), nullptr);
    if (!std::isfinite(v)) return 0.0;
    return v == 0.0 ? 0.0 : v;
}

double NearestEven(double value, int decimals)
{
    if (!std::isfinite(value)) return value;
    Decimal d = toDecimal(value);
    if (d.digits.empty()) return 0.0;
    // Position (count of digits kept) in the digit string of the last kept decimal place.
    const int keep = d.exponent + 1 + decimals;
    if (keep >= int(d.digits.size())) {
        // Already within the wanted decimals as it reads: the double nearest that decimal form
        // (0.1 + 0.2 gives 0.3 itself), so that equal figures compare equal.
        const std::string s = (d.negative ? "-0." : "0.") + d.digits + "e" + std::to_string(d.exponent + 1);
        return std::strtod(s.c_str(), nullptr);
    }
    std::string kept;
    bool roundUp = false;
    if (keep < 0) {
        kept.clear(); // every digit lies below half a unit of the last place
    } else {
        kept = d.digits.substr(0, keep);
        const char first = d.digits[keep];
        const bool restNonZero = d.digits.find_first_not_of('0', keep + 1) != std::string::npos;
        if (first > '5' || (first == '5' && restNonZero))
            roundUp = true;
        else if (first == '5') // a tie: to the even neighbour
            roundUp = !kept.empty() && ((kept.back() - '0') % 2 == 1);
    }
    // kept is the figure in units of 10^-decimals.
    std::string units = kept.empty() ? std::string("0") : kept;
    if (roundUp) {
        int k = int(units.size()) - 1;
        while (k >= 0 && units[k] == '9') {
            units[k] = '0';
            --k;
        }
        if (k < 0)
            units.insert(units.begin(), '1');
        else
            ++units[k];
    }
    std::string s = (d.negative ? "-" : "") + units + "e" + std::to_string(-decimals);
    const double r = std::strtod(s.c_str(), nullptr);
    return r == 0.0 ? 0.0 : r;
}

QString NumberText(double value)
{
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    const Decimal d = toDecimal(value);
    if (d.digits.empty()) return QStringLiteral("0");
    const int nd = int(d.digits.size());
    const int e = d.exponent;
    std::string out = d.negative ? "-" : "";
    const bool fixed = (e >= 0 && e < 15) || (e < 0 && (-e - 1 + nd) <= 15);
    if (fixed) {
        if (e >= 0) {
            if (nd <= e + 1) {
                out += d.digits + std::string(e + 1 - nd, '0');
            } else {
                out += d.digits.substr(0, e + 1) + "." + d.digits.substr(e + 1);
            }
        } else {
            out += "0." + std::string(-e - 1, '0') + d.digits;
        }
    } else {
        out += d.digits.substr(0, 1);
        if (nd > 1) out += "." + d.digits.substr(1);
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", e < 0 ? '-' : '+', std::abs(e));
        out += exp;
    }
    return QString::fromStdString(out);
}

QString stripstring(const QString &tostrip)
{
    QString out = tostrip;
    out.remove(QLatin1Char('\''));
    return out;
}

} // namespace data
