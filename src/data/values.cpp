#include "data/values.h"

#include "data/decimal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace data {

double LeadingNumber(const QString &text)
{
    using scan::isDigit;
    int i = 0;
    const int n = text.size();
    scan::skipBlanks(text, i);
    const bool negative = scan::sign(text, i);
    std::string digits;
    long wholeDigits = -1; // until the point
    for (;;) {
        scan::skipBlanks(text, i);
        if (i < n && isDigit(text[i])) {
            digits.push_back(char(text[i].unicode()));
            ++i;
        } else if (wholeDigits < 0 && i < n && text[i] == QLatin1Char('.')) {
            wholeDigits = long(digits.size());
            ++i;
        } else {
            break;
        }
    }
    if (digits.empty()) return 0.0;
    if (wholeDigits < 0) wholeDigits = long(digits.size());
    // An exponent counts only when a digit follows the "E" (and its sign).
    long exponent = 0;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E')))
        exponent = scan::exponent(text, i, scan::Blanks::Skipped).value_or(0);
    const double v = Decimal::fromDigits(negative, std::move(digits), wholeDigits + exponent).toDouble();
    return std::isfinite(v) ? v : 0.0;
}

double NearestEven(double value, int decimals)
{
    if (!std::isfinite(value)) return value;
    // Within the wanted decimals already, the result is the double nearest the figure's decimal
    // form (0.1 + 0.2 gives 0.3 itself), so that equal figures compare equal.
    const double rounded = Decimal::of(value).rounded(decimals, Decimal::Tie::ToEven).toDouble();
    // A decimal form near the largest double reads back as infinity: the figure itself is nearer.
    return std::isfinite(rounded) ? rounded : value;
}

QString NumberText(double value)
{
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    const Decimal d = Decimal::of(value);
    if (d.isZero()) return QStringLiteral("0");
    const std::string &digits = d.digits();
    const int nd = int(digits.size());
    const int e = int(d.point()) - 1; // the decimal exponent of the first digit
    std::string out = d.negative() ? "-" : "";
    const bool fixed = (e >= 0 && e < 15) || (e < 0 && (-e - 1 + nd) <= 15);
    if (fixed) {
        if (e >= 0) {
            if (nd <= e + 1) {
                out += digits + std::string(e + 1 - nd, '0');
            } else {
                out += digits.substr(0, e + 1) + "." + digits.substr(e + 1);
            }
        } else {
            out += "0." + std::string(-e - 1, '0') + digits;
        }
    } else {
        out += digits.substr(0, 1);
        if (nd > 1) out += "." + digits.substr(1);
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", e < 0 ? '-' : '+', std::abs(e));
        out += exp;
    }
    return QString::fromStdString(out);
}

QString DollarText(double value)
{
    return QLatin1Char('$') + NumberText(value);
}

QString stripstring(const QString &tostrip)
{
    QString out = tostrip;
    out.remove(QLatin1Char('\''));
    return out;
}

} // namespace data
