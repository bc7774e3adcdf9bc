#pragma once

#include "expense_reports/expense_figures.h"

#include <QList>

class QLabel;
class QListWidget;
class QWidget;

// The table both expense data reports show: the title line and six columns, each a list under
// its head, placed as the report lays them out (in twips, scaled to the font in use).
namespace expense {

struct DataReportView
{
    QWidget *area;
    QLabel *title;
    QList<QLabel *> heads;      // Label7, Label1 to Label5
    QList<QListWidget *> lists; // List1 to List6
};

// Styles the controls as the report shows them.
void prepareView(const DataReportView &view);
// Fills and places the columns.
void showReport(const DataReportView &view, const DataReport &report);

} // namespace expense
