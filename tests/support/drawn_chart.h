#pragma once

// What a report's chart control draws, read from the Qt chart inside it: the names of its series
// and whether the legend shows them, the categories along its axis and each series' values.

#include <QList>
#include <QRectF>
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

// A label along the axis as Qt Charts laid it out: its text as drawn (a label it shortened ends
// in "..."; its lines joined by blanks) and its box in the control's pixels.
struct DrawnLabel
{
    QString text;
    QRectF box;
};

// The labels drawn along the axis, from left to right, after the chart is laid out at the
// control's size; labels drawn as nothing left out.
QList<DrawnLabel> drawnLabels(ChartGrid *chart);

// The plain text Qt Charts draws for a text it reads as HTML, the invisible spaces that keep
// repeated categories apart left out and a label's line breaks read as the blanks they stand for.
QString drawnText(const QString &html);

} // namespace testsupport
