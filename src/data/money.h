#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// Money as the user types it and as it is stored.
namespace data {

// The regional settings that typed numbers are read under (and that choose the paper of a saved
// report): the desktop's, unless fixed (tests).
QLocale regionalSettings();
// Fixes the regional settings; no value puts the desktop's back.
void setRegionalSettings(const std::optional<QLocale> &locale);

// The stored form of a typed amount: "-" when below zero, the whole part without grouping, ".",
// exactly two decimals ("1,250" -> "1250.00", "$13.98" -> "13.98", ".5" -> "0.50"). A half
// rounds away from zero, decided on the digits typed ("1.005" -> "1.01"). No value when the text
// is not numeric: the whole text, blanks at either end aside, must read as one number under the
// regional settings (a sign, digit-group separators, one decimal separator, an exponent and the
// currency symbol, the settings' own or "$", are accepted; any other character is not). A group
// separator counts only where it groups thousands, after a digit of the whole part and before
// exactly three digits: "1.250" is 1250 under German settings, and "12.50" there is no number.
std::optional<QString> AmountText(const QString &typed);
// The stored form of a figure: to the cent, a half away from zero ("13.98", "-3.00").
QString AmountText(double value);

// A credit of a stored amount: its negative in shortest form ("12.50" -> "-12.5", "1250.00" ->
// "-1250"); a negative amount turns positive; zero stays "0".
QString CreditText(const QString &amountText);

// An amount in dollars with two decimals, in the form the regional settings give a currency
// ("$1,250.50", "1.250,50 $"; "$1250.50" under the C locale); a negative one carries the sign in
// front ("-$3.00"), so that AmountText reads every result back.
QString CurrencyText(double value);

} // namespace data
