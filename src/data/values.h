#pragma once

#include <QString>

// The value helpers every window uses: one definition each.
namespace data {

// The number that starts a text: an optional sign, digits, one "." and an optional exponent
// ("E"/"e" followed by a digit), blanks skipped anywhere; stops at the first other character
// (a digit-group separator included). 0 when no number starts the text, or on overflow.
double LeadingNumber(const QString &text);

// Brings a figure to `decimals` decimals, a tie going to the even neighbour. Ties are decided on
// the figure's 15-significant-digit decimal form, so what reads as a tie is one. The result is the
// double nearest the rounded decimal (0.1 + 0.2 at one decimal is 0.3 itself). Never -0.
double NearestEven(double value, int decimals);

// At most 15 significant digits, no trailing zeros, no digit grouping; exponent form only where
// 15 digits cannot hold the number.
QString NumberText(double value);
// Money as the reports show a figure: "$" and its NumberText ("$13.5", "$1250").
QString DollarText(double value);

// The text with every apostrophe removed.
QString stripstring(const QString &tostrip);

} // namespace data
