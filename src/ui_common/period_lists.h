#pragma once

class QComboBox;

// Month and year pickers (combo boxes that may also take typing).
namespace ui {

// Gives a month picker the items "1" to "12" (with "0" first for a whole year) and shows the
// current month.
void FillMonthList(QComboBox *picker, bool withWholeYear = false);
// Gives a year picker the years from `span` before the current one to `span` after it and shows
// the current year.
void FillYearList(QComboBox *picker, int span);

// Shows the current month or year again, keeping the items (and replacing anything typed).
void showCurrentMonth(QComboBox *picker);
void showCurrentYear(QComboBox *picker);

} // namespace ui
