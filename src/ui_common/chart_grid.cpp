#include "ui_common/chart_grid.h"

#include "data/values.h"
#include "ui_common/text_fit.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLayout>
#include <QSet>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace {

// Qt Charts reads its title, axis labels and legend names as HTML: escape the text, and keep
// each blank after the first of a run (and one at either end) as a no-break space so that two
// blanks stay two.
QString chartText(const QString &plain)
{
    const QString escaped = plain.toHtmlEscaped();
    QString out;
    out.reserve(escaped.size());
    for (int i = 0; i < escaped.size(); ++i) {
        const bool blank = escaped[i] == QLatin1Char(' ');
        const bool keep = i == 0 || i == escaped.size() - 1 || escaped[i - 1] == QLatin1Char(' ');
        if (blank && keep)
            out += QLatin1String("&nbsp;");
        else
            out += escaped[i];
    }
    return out;
}

// The category axis keeps one category per text: a row label met before gets zero-width spaces
// added until it is new, so both rows stay and read the same.
QStringList distinctCategories(const QStringList &labels)
{
    QStringList out;
    out.reserve(labels.size());
    QSet<QString> used;
    for (const QString &label : labels) {
        QString category = chartText(label);
        while (used.contains(category))
            category += QChar(0x200B);
        used.insert(category);
        out << category;
    }
    return out;
}

// The categories of the widest labels (those within half a pixel of the widest, at most a few): the
// room a category axis keeps below the plot is its widest label's. The labels are measured by their
// characters' advances and only the widest few are shaped: kerning and ligatures only draw a text
// narrower than its characters' advances, so a label whose sum is no wider than the widest drawn
// cannot be drawn wider.
QStringList widestCategories(const QStringList &categories, const QStringList &labels, const QFont &font)
{
    const int kept = 8;
    ui::CharacterAdvances advances(font);
    const QFontMetricsF metrics(font);
    QList<QPair<qreal, qsizetype>> bySum;
    bySum.reserve(labels.size());
    for (qsizetype i = 0; i < labels.size(); ++i)
        bySum.append({advances.sum(labels[i]).value_or(metrics.horizontalAdvance(labels[i])), i});
    std::sort(bySum.begin(), bySum.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QList<QPair<qreal, qsizetype>> shaped;
    qreal widest = 0;
    for (const auto &[sum, i] : bySum) {
        if (!shaped.isEmpty() && sum <= widest) break; // no label left can be drawn wider
        const qreal drawn = metrics.horizontalAdvance(labels[i]);
        widest = std::max(widest, drawn);
        shaped.append({drawn, i});
    }
    std::sort(shaped.begin(), shaped.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QStringList out;
    for (const auto &[drawn, i] : shaped) {
        if (drawn + 0.5 < widest || out.size() == kept) break;
        out << categories[i];
    }
    return out;
}

} // namespace

ChartGrid::ChartGrid(QWidget *parent) : QWidget(parent), m_chart(new QChart)
{
    m_chart->setAnimationOptions(QChart::NoAnimation);
    m_chart->legend()->setVisible(false);
    m_chart->legend()->setAlignment(Qt::AlignBottom); // below: the plot keeps its width for the row labels
    m_view = new QChartView(m_chart, this);          // owns the chart
    m_view->setRenderHint(QPainter::Antialiasing);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    changed();
}

ChartGrid::~ChartGrid() = default;

bool ChartGrid::hasRow(int row, const char *what) const
{
    if (row >= 1 && row <= rowCount()) return true;
    qWarning("ChartGrid %s: %s of row %d, outside rows 1 to %d", qPrintable(objectName()), what, row,
             rowCount());
    return false;
}

bool ChartGrid::hasColumn(int column, const char *what) const
{
    if (column >= 1 && column <= m_columns) return true;
    qWarning("ChartGrid %s: %s of column %d, outside columns 1 to %d", qPrintable(objectName()), what, column,
             m_columns);
    return false;
}

void ChartGrid::changed()
{
    if (m_dirty) return;
    m_dirty = true;
    QMetaObject::invokeMethod(this, &ChartGrid::updateChart, Qt::QueuedConnection);
}

void ChartGrid::setRowCount(int rows)
{
    rows = std::max(rows, 0);
    const int before = rowCount();
    m_cells.resize(rows);
    for (int r = before; r < rows; ++r)
        m_cells[r].resize(m_columns);
    m_rowLabels.resize(rows);
    changed();
}

void ChartGrid::setColumnCount(int columns)
{
    m_columns = std::max(columns, 0);
    for (QStringList &row : m_cells)
        row.resize(m_columns);
    m_columnLabels.resize(m_columns);
    changed();
}

void ChartGrid::setCell(int row, int column, const QString &text)
{
    if (!hasRow(row, "cell") || !hasColumn(column, "cell")) return;
    m_cells[row - 1][column - 1] = text;
    changed();
}

QString ChartGrid::cell(int row, int column) const
{
    if (row < 1 || row > rowCount() || column < 1 || column > m_columns) return QString();
    return m_cells[row - 1][column - 1];
}

double ChartGrid::value(int row, int column) const
{
    return data::LeadingNumber(cell(row, column));
}

void ChartGrid::setRowLabel(int row, const QString &label)
{
    if (!hasRow(row, "label")) return;
    m_rowLabels[row - 1] = label;
    changed();
}

QString ChartGrid::rowLabel(int row) const
{
    return m_rowLabels.value(row - 1);
}

void ChartGrid::setColumnLabel(int column, const QString &label)
{
    if (!hasColumn(column, "label")) return;
    m_columnLabels[column - 1] = label;
    changed();
}

void ChartGrid::setColumnLabels(const QStringList &labels)
{
    for (int c = 1; c <= labels.size(); ++c)
        setColumnLabel(c, labels.at(c - 1));
}

QString ChartGrid::columnLabel(int column) const
{
    return m_columnLabels.value(column - 1);
}

void ChartGrid::setTitle(const QString &title)
{
    m_title = title;
    changed();
}

void ChartGrid::setKind(Kind kind)
{
    m_kind = kind;
    changed();
}

bool ChartGrid::columnsAlongAxis() const
{
    return m_kind == Kind::Bars && rowCount() == 1;
}

void ChartGrid::updateChart()
{
    if (!m_dirty) return;
    m_dirty = false;

    m_chart->removeAllSeries();
    for (QAbstractAxis *axis : m_chart->axes()) {
        m_chart->removeAxis(axis);
        delete axis;
    }
    m_categoryAxis = nullptr;
    m_labelRoom = nullptr;
    m_chart->setTitle(chartText(m_title));

    const int rows = rowCount();
    QAbstractBarSeries *series = nullptr;
    if (m_kind == Kind::StackedBars)
        series = new QStackedBarSeries;
    else
        series = new QBarSeries;

    // The value axis spans every bar: for stacked bars each row's positive and negative sums.
    double top = 0.0, bottom = 0.0;
    bool named = false;
    QList<QBarSet *> sets;
    const bool along = columnsAlongAxis();
    if (along) {
        // One set of bars, one per column: a legend of a name per column would cost its layout per
        // name (thousands of phones), and the names are on the axis.
        auto *set = new QBarSet(QString());
        QList<qreal> values;
        values.reserve(m_columns);
        for (const QString &text : std::as_const(m_cells[0])) {
            const double v = data::LeadingNumber(text);
            values << v;
            top = std::max(top, v);
            bottom = std::min(bottom, v);
        }
        set->append(values);
        sets << set;
        m_axisLabels = m_columnLabels;
    } else {
        QList<double> above(rows, 0.0), below(rows, 0.0);
        for (int c = 0; c < m_columns; ++c) {
            auto *set = new QBarSet(chartText(m_columnLabels[c]));
            named = named || !m_columnLabels[c].isEmpty();
            QList<qreal> values;
            values.reserve(rows);
            for (int r = 0; r < rows; ++r) {
                const double v = data::LeadingNumber(m_cells[r][c]);
                values << v;
                if (m_kind == Kind::StackedBars) {
                    (v < 0 ? below[r] : above[r]) += v;
                    top = std::max(top, above[r]);
                    bottom = std::min(bottom, below[r]);
                } else {
                    top = std::max(top, v);
                    bottom = std::min(bottom, v);
                }
            }
            set->append(values);
            sets << set;
        }
        m_axisLabels = m_rowLabels;
    }
    series->append(sets);
    m_chart->addSeries(series);

    m_labelsDrawn = labelsCanBeDrawn();
    const QStringList categories = distinctCategories(m_axisLabels);
    if (m_labelsDrawn) {
        m_categoryAxis = new QBarCategoryAxis;
        m_categoryAxis->append(categories);
        m_chart->addAxis(m_categoryAxis, Qt::AlignBottom);
        series->attachAxis(m_categoryAxis);
    } else {
        // The bars stand where the category axis would put them, on a hidden axis from -0.5 to
        // the last category's 0.5 past it (Qt's category axis checks each new category against
        // every one before it, so thousands of them cost their square).
        auto *places = new QValueAxis;
        places->setObjectName(QStringLiteral("categoryPlaces"));
        m_chart->addAxis(places, Qt::AlignBottom);
        series->attachAxis(places);
        places->setRange(-0.5, m_axisLabels.size() - 0.5);
        places->setVisible(false);
        m_labelRoom = new QBarCategoryAxis;
        m_labelRoom->setObjectName(QStringLiteral("labelRoom"));
        m_labelRoom->append(widestCategories(categories, m_axisLabels, m_labelRoom->labelsFont()));
        m_chart->addAxis(m_labelRoom, Qt::AlignBottom);
        // After the chart's theme has dressed it.
        m_labelRoom->setLabelsBrush(Qt::transparent);
        m_labelRoom->setLineVisible(false);
        m_labelRoom->setGridLineVisible(false);
        m_labelRoom->setShadesVisible(false);
    }

    auto *valueAxis = new QValueAxis;
    valueAxis->setLabelFormat(QStringLiteral("%.10g"));
    m_chart->addAxis(valueAxis, Qt::AlignLeft);
    series->attachAxis(valueAxis);
    if (top == bottom) top = bottom + 1.0; // nothing to plot: an empty plot from 0 to 1
    valueAxis->setRange(bottom, top);
    valueAxis->applyNiceNumbers();

    m_chart->legend()->setVisible(named);
    fitAxisLabels();
}

void ChartGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_dirty && m_chart->series().size() == 1 && labelsCanBeDrawn() != m_labelsDrawn) {
        m_dirty = true;
        updateChart(); // before the chart is painted at its new size
        return;
    }
    fitAxisLabels();
}

bool ChartGrid::labelsCanBeDrawn() const
{
    // Qt Charts draws no category label where a category has under two pixels of the plot, which
    // is narrower than the control.
    return 2 * m_axisLabels.size() <= width();
}

// Category labels wider than their share of the plot are turned upright, so that they stay whole
// rather than cut short.
void ChartGrid::fitAxisLabels()
{
    QBarCategoryAxis *axis = m_categoryAxis ? m_categoryAxis : m_labelRoom;
    if (!axis || m_axisLabels.isEmpty()) return;
    const QFontMetricsF metrics(axis->labelsFont());
    const qreal plotWidth = std::max<qreal>(width() - 100, 50); // what the value axis and margins leave
    const qreal share = plotWidth / m_axisLabels.size() - 10;
    // The first label too wide decides: thousands of phones' labels are never all measured.
    const bool tooWide = std::any_of(m_axisLabels.cbegin(), m_axisLabels.cend(), [&](const QString &label) {
        return metrics.horizontalAdvance(label) > share;
    });
    axis->setLabelsAngle(tooWide ? -90 : 0);
}

QImage ChartGrid::picture()
{
    updateChart();
    if (!isVisible()) {
        ensurePolished();
        layout()->activate();
    }
    return m_view->grab().toImage();
}

QImage ChartGrid::copyToClipboard()
{
    const QImage image = picture();
    QGuiApplication::clipboard()->setImage(image);
    return image;
}
