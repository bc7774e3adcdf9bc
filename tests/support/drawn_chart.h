#pragma once

// What a report's chart control draws, read from the Qt chart inside it: the names of its series
// and whether the legend shows them, the categories along its axis and each series' values.

#include <QList>
#include <QString>
#include <QStringList>

class ChartGrid;

namespace testsupport {

struct DrawnChart
{
    QStringList series; // each set of bars' name, as drawn
    bool legend = false;
    QStringList categories; // along the axis, as drawn
    QList<QList<double>> values; // [series][category]
};

// Draws what is pending first.
DrawnChart drawnChart(ChartGrid *chart);

// The plain text Qt Charts draws for a text it reads as HTML, the invisible spaces that keep
// repeated categories apart left out.
QString drawnText(const QString &html);

} // namespace testsupport
