#include "support/drawn_chart.h"

#include "ui_common/chart_grid.h"

#include <QAbstractBarSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QCoreApplication>
#include <QChartView>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLayout>
#include <QLegend>
#include <QTextDocument>

#include <algorithm>

namespace testsupport {

QString drawnText(const QString &html)
{
    QTextDocument doc;
    doc.setHtml(html);
    QString text = doc.toRawText();
    text.remove(QChar(0x200B));
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    text.replace(QChar::LineSeparator, QLatin1Char(' '));
    return text;
}

DrawnChart drawnChart(ChartGrid *chart)
{
    DrawnChart out;
    if (!chart) return out;
    chart->updateChart();
    out.legend = chart->chart()->legend()->isVisible();
    for (QAbstractSeries *s : chart->chart()->series()) {
        auto *bars = qobject_cast<QAbstractBarSeries *>(s);
        if (!bars) continue;
        // The axis the bars stand on (another may only keep the room of labels too many to draw).
        for (QAbstractAxis *axis : bars->attachedAxes())
            if (auto *categories = qobject_cast<QBarCategoryAxis *>(axis))
                for (const QString &c : categories->categories())
                    out.categories << drawnText(c);
        for (QBarSet *set : bars->barSets()) {
            out.series << drawnText(set->label());
            QList<double> values;
            for (int i = 0; i < set->count(); ++i)
                values << set->at(i);
            out.values << values;
        }
    }
    // Bars narrower than a pixel are painted by one item of their own.
    for (QGraphicsItem *item : chart->chart()->scene()->items())
        if (auto *picture = dynamic_cast<ChartBarsItem *>(item)) out.values = picture->values();
    return out;
}

QList<DrawnLabel> drawnLabels(ChartGrid *chart)
{
    QList<DrawnLabel> out;
    if (!chart) return out;
    // Laid out and drawn at the control's size, as the events after a change do.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    chart->picture();
    auto *view = chart->findChild<QChartView *>();
    // The texts below the plot, outside the legend: the labels of the axis the bars stand on.
    const qreal plotBottom = chart->chart()->plotArea().bottom();
    for (QGraphicsItem *item : chart->chart()->scene()->items()) {
        auto *label = dynamic_cast<QGraphicsTextItem *>(item);
        // The labels of an axis that only keeps room are drawn in no colour.
        if (!label || !label->isVisible() || label->defaultTextColor().alpha() == 0) continue;
        if (label->sceneBoundingRect().top() < plotBottom) continue;
        bool inLegend = false;
        for (QGraphicsItem *up = label->parentItem(); up && !inLegend; up = up->parentItem())
            inLegend = up == chart->chart()->legend();
        if (inLegend) continue;
        QString text = label->toPlainText();
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        text.replace(QChar::LineSeparator, QLatin1Char(' '));
        text.remove(QChar(0x200B));
        if (text.isEmpty()) continue;
        out.append({text, view->mapFromScene(label->sceneBoundingRect()).boundingRect()});
    }
    std::sort(out.begin(), out.end(), [](const DrawnLabel &a, const DrawnLabel &b) { return a.box.left() < b.box.left(); });
    return out;
}

} // namespace testsupport
