#pragma once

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

// The load for a phone, a year and a minute type text ("Peak", "Off Peak", "M2M"), on one
// connection. A phone whose row is gone has an empty alias and the allotment "0"; a type text
// that is none of the three reads no minutes.
UsageChartData LoadUsageChart(data::Connection &c, const QString &phoneId, const QString &year,
                              const QString &typeText);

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
