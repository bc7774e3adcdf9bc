#pragma once

#include "store/costs.h"
#include "store/report_selection.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace data {
class Connection;
}

// The figures of the expense reports: the sums, shares, labels and titles of the share chart, the
// user chart and the two data reports, from the selection a wizard's "Build" hands over (a group
// scope or one user, a month or a year, the subject).
namespace expense {

// A month report whose month is "0" covers the whole year.
bool coversWholeYear(const store::ReportSelection &s);

// The group expense share chart: one column per phone of the scope.
struct ShareColumn
{
    QString alias;
    QString total; // NumberText of the phone's total
    QString label; // alias and share
};
struct ShareChart
{
    QString title;
    QList<ShareColumn> columns;
};
struct SharePhone
{
    QString phoneId;
    QString alias;
};
// `mnth` is "0" for a whole year; `title` the scope's title as the chart shows it.
QString shareChartTitle(const QString &mnth, const QString &yr, const QString &title);
ShareChart shareChart(const QList<SharePhone> &phones, const QList<store::costs::Charge> &charges,
                      const QString &mnth, const QString &yr, const QString &title);
// The chart's month text: "0" unless the period is a month.
QString shareChartMonth(const store::ReportSelection &s);
// The scope title the share chart shows ("Acc. #: " before an account's number).
QString shareChartScopeTitle(const store::ReportSelection &s);
ShareChart loadShareChart(data::Connection &c, const store::ReportSelection &s);

// The user expense chart: five type columns or twelve month columns.
struct ChartColumn
{
    QString value;
    QString label;
};
struct UserChart
{
    std::optional<QString> title; // none: the chart keeps its own
    QList<ChartColumn> columns;
};
UserChart userChart(const QList<store::costs::Charge> &charges, const store::ReportSelection &s);

// The expense data reports: a title and six columns, each a head and its rows.
struct DataColumn
{
    QString head;
    QStringList rows;
    bool shown = true;
};
struct DataReport
{
    QString title;
    bool byType = true; // "Type %": amount column widened, columns 3, 5 and 6 hidden
    QList<DataColumn> columns;
};
// The group report's title for a group scope, the user report's for a user.
QString dataReportTitle(const store::ReportSelection &s);
DataReport typeReport(const QString &title, const QList<store::costs::Charge> &charges);
DataReport monthlyReport(const QString &title, const QList<store::costs::Charge> &charges);
// Reads the rows the selection's layout needs and shapes them.
DataReport loadDataReport(data::Connection &c, const store::ReportSelection &s);
// The report shown when its rows cannot be read: the title and the layout's heads and row names.
DataReport emptyDataReport(const store::ReportSelection &s);

// "$" and a figure; -0 shows as 0.
QString money(double figure);
// The share of a total in percent to one decimal, and "%": "0%" when the total is 0 in cents.
QString percentage(double part, double total);

} // namespace expense
