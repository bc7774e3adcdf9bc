#pragma once

#include <QStringList>

// Months and years as every picker and chart shows them.
namespace data {

// "Jan.", "Feb.", "Mar.", "April", "May", "June", "July", "Aug.", "Sep.", "Oct.", "Nov.", "Dec."
const QStringList &UsageChartMonthLabels();
// "Jan.", "Feb.", "Mar.", "Apr.", "May", "Jun.", "Jul.", "Aug.", "Sep.", "Oct.", "Nov.", "Dec."
const QStringList &ExpenseChartMonthLabels();
// "January" to "December"
const QStringList &MonthNames();

// The current month as stored: "1" to "12", no leading zero; the current year, four digits.
QString currentMonthText();
QString currentYearText();

// "1" to "12"; with a whole-year item, "0" first.
QStringList monthItems(bool withWholeYear = false);
// The years from `span` before the current one to `span` after it, ascending.
QStringList yearItems(int span);

} // namespace data
