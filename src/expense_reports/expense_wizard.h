#pragma once

#include "store/report_selection.h"

class QComboBox;

// What the two expense report wizards share: their lists, the rule that enables the month and
// subject lists by the period, and the selection "Build" hands over.
namespace expense::wizard {

struct Lists
{
    QComboBox *period;     // Combo1
    QComboBox *month;      // Combo4
    QComboBox *year;       // Combo5
    QComboBox *subject;    // Combo2
    QComboBox *reportType; // Combo3
};

// Fills the lists as the wizard opens: period "Month" (and the rule run for it), subject
// "Type %", report type "Chart", month "0" to "12" showing the current month, the seven years
// showing the current one. Only the month and year take typing.
void setUp(const Lists &lists);
// Run when an item of the period list is picked.
void applyPeriod(const Lists &lists);
// The period, month, year, subject and report type as the lists show them.
void read(const Lists &lists, store::ReportSelection &into);
// Opens the report window the report type asks for: the chart or data report as given.
using Opener = void (*)(const store::ReportSelection &);
void openReport(const store::ReportSelection &s, Opener chart, Opener data);

} // namespace expense::wizard
