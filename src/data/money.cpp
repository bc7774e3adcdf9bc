#include "data/money.h"

#include "data/values.h"

#include <QRegularExpression>

#include <string>

namespace data {

namespace {

std::optional<QLocale> &fixedLocale()
{
    static std::optional<QLocale> fixed;
    return fixed;
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The largest whole part a typed number may have: beyond it the text reads as no number at all,
// as it would overflow every reader.
constexpr int maxWholeDigits = 309;

// Reads a typed number under a locale into its decimal digits, then writes the stored form.
std::optional<QString> amountUnder(const QString &typed, const QLocale &locale)
{
    const QString s = typed.trimmed();
    const int n = s.size();
    int i = 0;
    auto take = [&](const QString &token) {
        if (token.isEmpty() || !QStringView(s).mid(i).startsWith(token)) return false;
        i += token.size();
        return true;
    };
    bool negative = false;
    auto takeSign = [&] {
        if (take(QStringLiteral("-")) || take(locale.negativeSign())) {
            negative = true;
            return true;
        }
        return take(QStringLiteral("+")) || take(locale.positiveSign());
    };
    auto skipBlanks = [&] {
        while (i < n && isBlank(s[i]))
            ++i;
    };

    // Sign and currency symbol in front, in either order; the symbol may also stand behind.
    const QString symbol = locale.currencySymbol(QLocale::CurrencySymbol);
    bool sign = takeSign();
    bool currency = take(symbol);
    if (currency) {
        skipBlanks();
        if (!sign) sign = takeSign();
    }

    std::string whole, fraction;
    bool point = false;
    const QString decimalPoint = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    while (i < n) {
        if (isAsciiDigit(s[i])) {
            (point ? fraction : whole).push_back(char(s[i].unicode()));
            ++i;
        } else if (!point && take(decimalPoint)) {
            point = true;
        } else if (!point && !group.isEmpty() && !whole.empty() && isAsciiDigit(s[i - 1]) &&
                   QStringView(s).mid(i).startsWith(group) && i + group.size() < n &&
                   isAsciiDigit(s[i + group.size()])) {
            i += group.size(); // a group separator between two digits of the whole part
        } else {
            break;
        }
    }
    if (whole.empty() && fraction.empty()) return std::nullopt;

    long exponent = 0;
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        ++i;
        bool expNegative = false;
        if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
            expNegative = s[i] == QLatin1Char('-');
            ++i;
        }
        if (i >= n || !isAsciiDigit(s[i])) return std::nullopt;
        while (i < n && isAsciiDigit(s[i])) {
            if (exponent < 100000) exponent = exponent * 10 + (s[i].unicode() - '0');
            ++i;
        }
        if (expNegative) exponent = -exponent;
    }

    if (!currency) {
        skipBlanks();
        currency = take(symbol);
    }
    if (i != n) return std::nullopt;

    // The digits with the decimal point `pointAt` digits from their start.
    std::string digits = whole + fraction;
    const auto firstNonZero = digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos) return QStringLiteral("0.00");
    long pointAt = long(whole.size()) + exponent;
    if (pointAt - long(firstNonZero) > maxWholeDigits) return std::nullopt;
    if (pointAt < -2) return QStringLiteral("0.00"); // below a thousandth: nothing reaches the cents
    if (pointAt < 0) {
        digits.insert(0, std::string(-pointAt, '0'));
        pointAt = 0;
    }
    if (long(digits.size()) < pointAt + 3) digits.append(std::string(pointAt + 3 - digits.size(), '0'));

    std::string units = digits.substr(0, pointAt + 2); // the amount in cents
    if (digits[pointAt + 2] >= '5') {                  // a half or more: away from zero
        int k = int(units.size()) - 1;
        while (k >= 0 && units[k] == '9')
            units[k--] = '0';
        if (k < 0)
            units.insert(units.begin(), '1');
        else
            ++units[k];
    }
    std::string wholeOut = units.substr(0, units.size() - 2);
    const std::string cents = units.substr(units.size() - 2);
    wholeOut.erase(0, std::min(wholeOut.find_first_not_of('0'), wholeOut.size()));
    if (wholeOut.empty()) wholeOut = "0";
    const bool zero = wholeOut == "0" && cents == "00";
    return QString::fromStdString((negative && !zero ? "-" : "") + wholeOut + "." + cents);
}

} // namespace

QLocale regionalSettings()
{
    return fixedLocale() ? *fixedLocale() : QLocale::system();
}

void setRegionalSettings(const std::optional<QLocale> &locale)
{
    fixedLocale() = locale;
}

std::optional<QString> AmountText(const QString &typed)
{
    return amountUnder(typed, regionalSettings());
}

QString CreditText(const QString &amountText)
{
    QString t = amountText.trimmed();
    bool negative = t.startsWith(QLatin1Char('-'));
    if (negative) t.remove(0, 1);
    static const QRegularExpression plain(QStringLiteral("^[0-9]+(\\.[0-9]*)?$"));
    if (!plain.match(t).hasMatch()) return NumberText(-LeadingNumber(amountText));
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    if (t == QLatin1String("0")) return t;
    return negative ? t : QLatin1Char('-') + t;
}

QString CurrencyText(double value)
{
    const QLocale locale = regionalSettings();
    const QString rounded = amountUnder(NumberText(value), QLocale::c()).value_or(QStringLiteral("0.00"));
    const bool negative = rounded.startsWith(QLatin1Char('-'));
    const double magnitude = (negative ? rounded.mid(1) : rounded).toDouble();
    const QString shown = locale.toCurrencyString(magnitude, QString(), 2);
    return negative ? locale.negativeSign() + shown : shown;
}

} // namespace data
