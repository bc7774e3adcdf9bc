#include "support/drawn_chart.h"

#include "ui_common/chart_grid.h"

#include <QAbstractBarSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QLegend>
#include <QTextDocument>

namespace testsupport {

QString drawnText(const QString &html)
{
    QTextDocument doc;
    doc.setHtml(html);
    QString text = doc.toRawText();
    text.remove(QChar(0x200B));
    text.replace(QChar::Nbsp, QLatin1Char(' '));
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
    return out;
}

} // namespace testsupport
