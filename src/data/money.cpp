#include "data/money.h"

#include "data/decimal.h"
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

const QString Dollar = QStringLiteral("$");

// The largest whole part a typed number may have: beyond it the text reads as no number at all,
// as it would overflow every reader.
constexpr int maxWholeDigits = 309;

// Reads a typed number under a locale into its decimal digits, then writes the stored form.
std::optional<QString> amountUnder(const QString &typed, const QLocale &locale)
{
    using scan::isDigit;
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
    // Between the figure and its symbol the regional form puts a no-break space ("0,00 $").
    auto skipBlanks = [&] {
        while (i < n && (scan::isBlank(s[i]) || s[i] == QChar(0x00A0) || s[i] == QChar(0x202F)))
            ++i;
    };

    // Sign and currency symbol in front, in either order; the symbol may also stand behind. The
    // dollar sign is the program's own (CurrencyText writes it under any settings).
    const QString symbol = locale.currencySymbol(QLocale::CurrencySymbol);
    auto takeSymbol = [&] { return take(Dollar) || take(symbol); };
    bool sign = takeSign();
    bool currency = takeSymbol();
    if (currency) {
        skipBlanks();
        if (!sign) sign = takeSign();
    }

    std::string whole, fraction;
    bool point = false;
    const QString decimalPoint = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    while (i < n) {
        if (isDigit(s[i])) {
            (point ? fraction : whole).push_back(char(s[i].unicode()));
            ++i;
        } else if (!point && take(decimalPoint)) {
            point = true;
        } else if (!group.isEmpty() && QStringView(s).mid(i).startsWith(group)) {
            // A group separator stands only where it groups thousands: after a digit of the whole
            // part and before exactly three digits. Anywhere else ("12.50" under German settings,
            // where the user meant cents) the text is no number, rather than a hundredfold one.
            int digits = 0;
            while (i + group.size() + digits < n && isDigit(s[i + group.size() + digits]))
                ++digits;
            // With no digit after it, a blank separator may be the one before a currency symbol.
            if (digits == 0) break;
            if (point || whole.empty() || !isDigit(s[i - 1]) || digits != 3) return std::nullopt;
            i += group.size();
        } else {
            break;
        }
    }
    if (whole.empty() && fraction.empty()) return std::nullopt;

    long exponent = 0;
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        const std::optional<long> e = scan::exponent(s, i, scan::Blanks::Refused);
        if (!e) return std::nullopt;
        exponent = *e;
    }

    if (!currency) {
        skipBlanks();
        currency = takeSymbol();
    }
    if (i != n) return std::nullopt;

    const Decimal amount = Decimal::fromDigits(negative, whole + fraction, long(whole.size()) + exponent);
    if (amount.point() > maxWholeDigits) return std::nullopt;
    // A half cent or more goes away from zero, decided on the digits typed.
    return QString::fromStdString(amount.rounded(2, Decimal::Tie::AwayFromZero).fixed(2));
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

QString AmountText(double value)
{
    return QString::fromStdString(Decimal::of(value).rounded(2, Decimal::Tie::AwayFromZero).fixed(2));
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
    const QString rounded = AmountText(value);
    const bool negative = rounded.startsWith(QLatin1Char('-'));
    const double magnitude = (negative ? rounded.mid(1) : rounded).toDouble();
    // The amounts are dollars wherever the program runs: the settings give only the figure's form.
    // The C locale has no currency form of its own, and its figure follows the "$" as elsewhere.
    const QString shown = locale.language() == QLocale::C
                              ? Dollar + locale.toString(magnitude, 'f', 2)
                              : locale.toCurrencyString(magnitude, Dollar, 2);
    return negative ? locale.negativeSign() + shown : shown;
}

} // namespace data
