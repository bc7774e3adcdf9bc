#pragma once

#include "store/report_selection.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace data {
class Connection;
}

// The user usage chart: one phone's minutes of one type in each month of a year against its peak
// allotment, with the average, the percentage, the highest and the lowest month.
namespace usage_reports {

// What the load reads: the twelve month texts ("0" for a month without a row), the title, the
// allotment text and whether the phone shares a pool.
struct UsageChartData
{
    QStringList months;
    QString title;
    QString allotment;
    bool pooled = false;
};

// The minute type as the wizard lists it ("Peak", "Off Peak", "M2M"), which the holder keeps.
QString UsageChartTypeText(store::MinuteType type);

// The load for the selection's user (the scope's id), year and minute type, on one connection.
// A phone whose row is gone has an empty alias and the allotment "0".
UsageChartData LoadUsageChart(data::Connection &c, const store::ReportSelection &selection);

// The chart's cells and the figures, from the month texts and an allotment text (the plan's or
// the what-if's); they read no table.
struct UsageChartFigures
{
    std::array<std::array<QString, 3>, 12> cells; // [month - 1][column - 1]
    QString average, allocated, percentage;
    QString highest, highestOn, lowest, lowestOn;
};
UsageChartFigures ComputeUsageChart(const QStringList &months, const QString &allotment, const QString &year);

// The names of the three columns of the usage chart and of the group analysis's chart, for their
// legends: the minutes used within the allotment, the allotment not used, the overage.
QStringList UsageColumnLabels();

} // namespace usage_reports
