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
#include <QGraphicsLayout>
#include <QGraphicsTextItem>
#include <QTextDocument>
#include <QGuiApplication>
#include <QPainter>
#include <QLayout>
#include <QSet>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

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

// The category axis keeps one category per text: a text met before gets zero-width spaces added
// until it is new, so both rows stay and read the same. `escaped`: the texts are already the
// chart's text.
QStringList distinctCategories(const QStringList &labels, bool escaped = false)
{
    QStringList out;
    out.reserve(labels.size());
    QSet<QString> used;
    for (const QString &label : labels) {
        QString category = escaped ? label : chartText(label);
        while (used.contains(category))
            category += QChar(0x200B);
        used.insert(category);
        out << category;
    }
    return out;
}

// Qt Charts keeps this much room on either side of an axis label, and shortens a label whose box
// (turned as drawn) is wider than its share of the axis, less that room twice, or taller than the
// room below the plot, less it once.
constexpr qreal kLabelPadding = 4;
// Qt Charts lays a label's text out with this margin around it.
constexpr qreal kTextMargin = 0.5;
constexpr qreal kLabelMargin = 2 * kTextMargin;

// The box of a label's text as the chart lays it out, lying flat.
QSizeF textBox(const QString &text, const QFont &font)
{
    QTextDocument doc;
    doc.setDocumentMargin(kTextMargin);
    doc.setDefaultFont(font);
    doc.setHtml(text);
    return doc.size();
}
// Between two neighbouring labels, so that they read as two.
constexpr qreal kLabelGap = 4;
// The most lines a label lying flat is broken into.
constexpr int kFlatLines = 3;

// A label broken into lines at its single blanks (a run of blanks is kept as it is), as the
// chart's text: the lines joined by line breaks, centred on one another.
QString linesText(const QStringList &lines)
{
    if (lines.size() == 1) return chartText(lines.first());
    QStringList shown;
    for (const QString &line : lines)
        shown << chartText(line);
    return QStringLiteral("<div align=\"center\">") + shown.join(QStringLiteral("<br>")) +
           QStringLiteral("</div>");
}

// A label's words: its text between single blanks, each with its width.
struct Words
{
    QStringList words;
    QList<qreal> widths;
    qreal blank = 0;
};

Words wordsOf(const QString &label, const QFontMetricsF &metrics)
{
    Words out;
    out.blank = metrics.horizontalAdvance(QLatin1Char(' '));
    qsizetype from = 0;
    for (qsizetype i = 1; i + 1 < label.size(); ++i) {
        if (label[i] != QLatin1Char(' ') || label[i - 1] == QLatin1Char(' ') || label[i + 1] == QLatin1Char(' '))
            continue;
        out.words << label.mid(from, i - from);
        from = i + 1;
    }
    out.words << label.mid(from);
    for (const QString &word : std::as_const(out.words))
        out.widths << metrics.horizontalAdvance(word);
    return out;
}

// The label's words on as few lines as fit `width`, each line's width beside it; none where a word
// alone is wider.
std::optional<QList<QPair<QString, qreal>>> wrapped(const Words &w, qreal width)
{
    QList<QPair<QString, qreal>> lines;
    for (qsizetype i = 0; i < w.words.size(); ++i) {
        if (w.widths[i] > width) return std::nullopt;
        if (!lines.isEmpty() && lines.last().second + w.blank + w.widths[i] <= width) {
            lines.last().first += QLatin1Char(' ') + w.words[i];
            lines.last().second += w.blank + w.widths[i];
        } else {
            lines.append({w.words[i], w.widths[i]});
        }
    }
    return lines;
}

// The narrowest breaking of a label into at most `count` lines: the width of its longest line and
// the lines.
QPair<qreal, QStringList> narrowest(const Words &w, int count)
{
    qreal low = *std::max_element(w.widths.cbegin(), w.widths.cend());
    qreal high = std::accumulate(w.widths.cbegin(), w.widths.cend(), 0.0) + w.blank * (w.words.size() - 1);
    // The least width whose breaking takes no more than `count` lines, to half a pixel.
    while (high - low > 0.5) {
        const qreal mid = (low + high) / 2;
        const auto lines = wrapped(w, mid);
        (lines && lines->size() <= count ? high : low) = mid;
    }
    QStringList out;
    qreal widest = 0;
    const auto lines = wrapped(w, high);
    for (const auto &[line, width] : *lines) {
        out << line;
        widest = std::max(widest, width);
    }
    return {widest, out};
}

// How the labels along the axis are shown: their angle and each category's text (a label on its
// lines, or an empty text for a label left out).
struct LabelPlan
{
    int angle = 0;
    QStringList texts;
};

// Lays the labels out in the room the axis has: `along` is a category's share of the plot, `boxWidth`
// the width Qt Charts allows a label's box, `below` the height it allows the labels. No plan (no
// texts) where not every label fits.
LabelPlan planLabels(const QStringList &labels, const QFont &font, qreal along, qreal boxWidth, qreal below)
{
    const QFontMetricsF metrics(font);
    // The height a line takes in the chart's text, measured as Qt Charts lays it out.
    QTextDocument lines;
    lines.setDocumentMargin(0);
    lines.setDefaultFont(font);
    lines.setHtml(QStringLiteral("X<br>X"));
    const qreal lineHeight = lines.size().height() / 2;
    // A label's box stays within what Qt Charts allows it and apart from its neighbours.
    const qreal width = std::min(along - kLabelGap, boxWidth);
    const int uprightLines = std::max(0, int((width - kLabelMargin) / lineHeight));
    LabelPlan flat, upright;
    upright.angle = -90;
    bool flatFits = true, uprightFits = true;
    for (qsizetype i = 0; i < labels.size() && (flatFits || uprightFits); ++i) {
        if (labels[i].isEmpty()) {
            flat.texts << QString();
            upright.texts << QString();
            continue;
        }
        const Words words = wordsOf(labels[i], metrics);
        if (flatFits) {
            const auto lines = wrapped(words, width - kLabelMargin);
            flatFits = lines && lines->size() <= kFlatLines && lines->size() * lineHeight + kLabelMargin <= below;
            if (flatFits) {
                QStringList texts;
                for (const auto &line : *lines)
                    texts << line.first;
                const QString text = linesText(texts);
                const QSizeF box = textBox(text, font);
                flatFits = box.width() <= width && box.height() <= below;
                flat.texts << text;
            }
        }
        if (uprightFits) {
            // The most lines that fit across, else fewer.
            uprightFits = false;
            for (int count = uprightLines; count >= 1 && !uprightFits; --count) {
                const auto [length, lines] = narrowest(words, count);
                if (length + kLabelMargin > below || lines.size() > count) break;
                const QString text = linesText(lines);
                const QSizeF box = textBox(text, font);
                uprightFits = box.height() <= width && box.width() <= below;
                if (uprightFits) upright.texts << text;
            }
        }
    }
    if (flatFits) return flat;
    if (uprightFits) return upright;
    return {};
}

// Some of the labels where not every one fits its own category: every `step`-th, each whole in the
// room of the `step` categories centred on its own and within the plot, in the fewest steps that
// fit, in the font given or one up to two points smaller. Only the labels of a step tried are
// measured, so thousands of categories cost a few dozen labels. `along` is a category's share of
// the plot, `below` the height the labels may take.
struct SparsePlan
{
    QList<qsizetype> at; // the categories whose labels are drawn; none where not one fits
    LabelPlan plan;      // their texts
    QFont font;
};

SparsePlan planSparseLabels(const QStringList &labels, const QFont &base, qreal along, qreal below)
{
    SparsePlan out;
    const qsizetype count = labels.size();
    if (count == 0 || along <= 0) return out;
    // A label needs a line across at least, in the smallest font tried.
    QFont smallest = base;
    smallest.setPointSizeF(base.pointSizeF() - 2);
    const qreal least = QFontMetricsF(smallest).height() + kLabelMargin + kLabelGap;
    for (qsizetype step = std::max<qsizetype>(2, qsizetype(std::ceil(least / along))); step <= count;
         step += std::max<qsizetype>(1, step / 8)) {
        QList<qsizetype> at;
        QStringList chosen;
        // The room of category i spans i + 0.5 - step / 2 to i + 0.5 + step / 2, inside 0 to count.
        for (qsizetype i = step / 2; i + 0.5 + step / 2.0 <= count; i += step) {
            at << i;
            chosen << labels[i];
        }
        if (at.isEmpty()) break;
        QFont font = base;
        for (qreal smaller = 0; smaller <= 2; smaller += 0.5) {
            font.setPointSizeF(base.pointSizeF() - smaller);
            LabelPlan plan = planLabels(chosen, font, step * along, step * along, below);
            if (!plan.texts.isEmpty()) return {at, plan, font};
        }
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
    // Narrow margins: the room goes to the labels along the axis.
    m_chart->setMargins(QMargins(0, 4, 0, 2));
    m_chart->legend()->setContentsMargins(0, 0, 0, 0);
    if (m_chart->legend()->layout()) m_chart->legend()->layout()->setContentsMargins(0, 0, 0, 0);
    m_chart->layout()->setContentsMargins(0, 0, 0, 0);
    m_chart->setBackgroundRoundness(0);
    m_view = new QChartView(m_chart, this);          // owns the chart
    m_view->setRenderHint(QPainter::Antialiasing);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(m_chart, &QChart::plotAreaChanged, this, &ChartGrid::placeNames);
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

    clearChart();
    m_chart->setTitle(shownTitle());
    m_axisLabels = columnsAlongAxis() ? m_columnLabels : m_rowLabels;
    Plotted bars = plotted();
    m_labelsDrawn = labelsCanBeDrawn();
    QAbstractBarSeries *series = addSeries(bars);
    if (m_labelsDrawn)
        addCategoryAxis(series);
    else
        addPlacesAndLabelRoom(series);
    const QValueAxis *valueAxis = addValueAxis(series, bars.bottom, bars.top);
    if (!m_labelsDrawn) addBarsPicture(series, valueAxis, std::move(bars.values));
    m_chart->legend()->setVisible(bars.named);
    fitAxisLabels();
}

void ChartGrid::clearChart()
{
    m_chart->removeAllSeries(); // the bars' picture goes with the series' item
    for (QAbstractAxis *axis : m_chart->axes()) {
        m_chart->removeAxis(axis);
        delete axis;
    }
    m_categoryAxis = nullptr;
    m_labelRoom = nullptr;
    m_barsPicture = nullptr;
}

ChartGrid::Plotted ChartGrid::plotted() const
{
    Plotted out;
    if (columnsAlongAxis()) {
        // One set of bars, one per column: a legend of a name per column would cost its layout per
        // name (thousands of phones), and the names are on the axis.
        QList<qreal> values;
        values.reserve(m_columns);
        for (const QString &text : std::as_const(m_cells[0])) {
            const double v = data::LeadingNumber(text);
            values << v;
            out.top = std::max(out.top, v);
            out.bottom = std::min(out.bottom, v);
        }
        out.names << QString();
        out.values << values;
        return out;
    }
    // The value axis spans every bar: for stacked bars each row's positive and negative sums.
    const int rows = rowCount();
    QList<double> above(rows, 0.0), below(rows, 0.0);
    for (int c = 0; c < m_columns; ++c) {
        out.names << chartText(m_columnLabels[c]);
        out.named = out.named || !m_columnLabels[c].isEmpty();
        QList<qreal> values;
        values.reserve(rows);
        for (int r = 0; r < rows; ++r) {
            const double v = data::LeadingNumber(m_cells[r][c]);
            values << v;
            if (m_kind == Kind::StackedBars) {
                (v < 0 ? below[r] : above[r]) += v;
                out.top = std::max(out.top, above[r]);
                out.bottom = std::min(out.bottom, below[r]);
            } else {
                out.top = std::max(out.top, v);
                out.bottom = std::min(out.bottom, v);
            }
        }
        out.values << values;
    }
    return out;
}

QAbstractBarSeries *ChartGrid::addSeries(const Plotted &plotted)
{
    QAbstractBarSeries *series = nullptr;
    if (m_kind == Kind::StackedBars)
        series = new QStackedBarSeries;
    else
        series = new QBarSeries;
    QList<QBarSet *> sets;
    for (qsizetype i = 0; i < plotted.names.size(); ++i) {
        auto *set = new QBarSet(plotted.names[i]);
        // Bars narrower than a pixel are painted by the bars' picture: their sets only name them
        // and carry their colours.
        if (m_labelsDrawn) set->append(plotted.values[i]);
        sets << set;
    }
    series->append(sets);
    m_chart->addSeries(series);
    return series;
}

void ChartGrid::addCategoryAxis(QAbstractBarSeries *series)
{
    m_categoryAxis = new QBarCategoryAxis;
    m_categoryAxis->append(distinctCategories(m_axisLabels));
    m_chart->addAxis(m_categoryAxis, Qt::AlignBottom);
    m_labelsFont = m_categoryAxis->labelsFont(); // as the chart's theme dressed it
    m_labelsBrush = m_categoryAxis->labelsBrush();
    series->attachAxis(m_categoryAxis);
}

// Qt Charts draws no category label where a category has under two pixels, yet measures every
// label for the room below the plot, which costs more than the rest of the chart at thousands of
// rows; Qt's category axis also checks each new category against every one before it.
void ChartGrid::addPlacesAndLabelRoom(QAbstractBarSeries *series)
{
    // The bars stand where the category axis would put them, on a hidden axis from -0.5 to the
    // last category's 0.5 past it.
    auto *places = new QValueAxis;
    places->setObjectName(QStringLiteral("categoryPlaces"));
    m_chart->addAxis(places, Qt::AlignBottom);
    series->attachAxis(places);
    places->setRange(-0.5, m_axisLabels.size() - 0.5);
    places->setVisible(false);
    // The widest labels keep the room the category axis would keep, drawn in no colour.
    m_labelRoom = new QBarCategoryAxis;
    m_labelRoom->setObjectName(QStringLiteral("labelRoom"));
    m_labelRoom->append(
        widestCategories(distinctCategories(m_axisLabels), m_axisLabels, m_labelRoom->labelsFont()));
    m_chart->addAxis(m_labelRoom, Qt::AlignBottom);
    // After the chart's theme has dressed it.
    m_labelsBrush = m_labelRoom->labelsBrush();
    m_labelRoom->setLabelsBrush(Qt::transparent);
    m_labelRoom->setLineVisible(false);
    m_labelRoom->setGridLineVisible(false);
    m_labelRoom->setShadesVisible(false);
}

QValueAxis *ChartGrid::addValueAxis(QAbstractBarSeries *series, double bottom, double top)
{
    auto *valueAxis = new QValueAxis;
    valueAxis->setLabelFormat(QStringLiteral("%.10g"));
    m_chart->addAxis(valueAxis, Qt::AlignLeft);
    series->attachAxis(valueAxis);
    if (top == bottom) top = bottom + 1.0; // nothing to plot: an empty plot from 0 to 1
    valueAxis->setRange(bottom, top);
    valueAxis->applyNiceNumbers();
    return valueAxis;
}

void ChartGrid::addBarsPicture(QAbstractBarSeries *series, const QValueAxis *valueAxis,
                               QList<QList<qreal>> values)
{
    // The series' item, which places and clips its bars.
    QGraphicsItem *seriesItem = nullptr;
    QList<QGraphicsItem *> pending = m_chart->childItems();
    while (!pending.isEmpty() && !seriesItem) {
        QGraphicsItem *item = pending.takeLast();
        if (QGraphicsObject *object = item->toGraphicsObject();
            object && object->inherits("AbstractBarChartItem"))
            seriesItem = item;
        else
            pending += item->childItems();
    }
    if (!seriesItem) {
        // Not where Qt Charts keeps it: its own bars, then.
        const QList<QBarSet *> sets = series->barSets();
        for (qsizetype i = 0; i < sets.size(); ++i)
            sets[i]->append(values[i]);
        return;
    }
    const QRectF domain(QPointF(-0.5, valueAxis->min()), QPointF(m_axisLabels.size() - 0.5, valueAxis->max()));
    m_barsPicture = new ChartBarsItem(series, std::move(values), m_kind == Kind::StackedBars, domain, seriesItem);
}

QString ChartGrid::shownTitle()
{
    // Qt Charts measures and shortens the whole title, in time that grows with the square of its
    // length: a title wider than the control is cut to the characters that reach past its width,
    // which the chart then shortens as it would the whole.
    const qreal room = std::max(width(), 1) + 1;
    ui::CharacterAdvances advances(m_chart->titleFont());
    const QFontMetricsF metrics(m_chart->titleFont());
    qreal advance = 0;
    for (qsizetype i = 0; i < m_title.size(); ++i) {
        const QString ch = m_title.mid(i, 1);
        advance += advances.sum(ch).value_or(metrics.horizontalAdvance(ch));
        if (advance > room && i + 1 < m_title.size()) {
            m_titleCutAt = width();
            return chartText(m_title.left(i + 1));
        }
    }
    m_titleCutAt = -1;
    return chartText(m_title);
}

void ChartGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_dirty && m_chart->series().size() == 1 && labelsCanBeDrawn() != m_labelsDrawn) {
        m_dirty = true;
        updateChart(); // before the chart is painted at its new size
        return;
    }
    if (m_titleCutAt >= 0 && width() > m_titleCutAt) m_chart->setTitle(shownTitle());
    fitAxisLabels();
}

bool ChartGrid::labelsCanBeDrawn() const
{
    // Qt Charts draws no category label where a category has under two pixels of the plot, which
    // is narrower than the control.
    return 2 * m_axisLabels.size() <= width();
}

ChartGrid::AxisRoom ChartGrid::axisRoom() const
{
    const QMargins margins = m_chart->margins();
    const QSizeF chart = size(); // the view fills the control
    // The value axis' labels, beside the plot: the widest of its ticks' texts.
    qreal valueLabels = 0;
    for (QAbstractAxis *axis : m_chart->axes(Qt::Vertical)) {
        const auto *values = qobject_cast<QValueAxis *>(axis);
        if (!values) continue;
        const QFontMetricsF metrics(values->labelsFont());
        const int ticks = std::max(values->tickCount(), 2);
        for (int i = 0; i < ticks; ++i) {
            const double v = values->min() + (values->max() - values->min()) * i / (ticks - 1);
            valueLabels = std::max(valueLabels, metrics.horizontalAdvance(QString::asprintf("%.10g", v)));
        }
    }
    AxisRoom room;
    const qreal axisWidth = chart.width() - margins.left() - margins.right();
    const qreal plotWidth = axisWidth - valueLabels - 2 * kLabelPadding - 0.5;
    const qsizetype count = std::max<qsizetype>(m_axisLabels.size(), 1);
    room.along = std::max<qreal>(plotWidth, 1) / count;
    // Qt Charts gives each label the plot's width by the lines it draws between the categories
    // and at both ends, the categories and two.
    room.boxWidth = std::max<qreal>(plotWidth, 1) / (count + 2) - 2 * kLabelPadding;
    // The axes below the plot take at most 40% of what the title and the legend leave.
    qreal left = chart.height() - margins.top() - margins.bottom();
    if (!m_chart->title().isEmpty()) left -= QFontMetricsF(m_chart->titleFont()).height() + 2;
    if (m_chart->legend()->isVisible())
        left -= m_chart->legend()->effectiveSizeHint(Qt::PreferredSize, QSizeF(axisWidth, -1)).height();
    room.below = 0.4 * left - kLabelPadding - 4;
    return room;
}

void ChartGrid::fitAxisLabels()
{
    if (m_axisLabels.isEmpty()) {
        showNames({}, {}, {}, 0);
        return;
    }
    if (m_categoryAxis) {
        const AxisRoom room = axisRoom();
        // Every label whole in the axis' font, else in a font up to two points smaller; where
        // the labels are too many for even that (Qt Charts allows each label the width of its
        // category alone), every k-th whole over the room of k categories, drawn by items of
        // their own, rather than each cut short.
        QFont font = m_labelsFont;
        LabelPlan plan;
        for (qreal smaller = 0; smaller <= 2 && plan.texts.isEmpty(); smaller += 0.5) {
            font.setPointSizeF(m_labelsFont.pointSizeF() - smaller);
            plan = planLabels(m_axisLabels, font, room.along, room.boxWidth, room.below);
        }
        SparsePlan sparse;
        if (plan.texts.isEmpty()) {
            sparse = planSparseLabels(m_axisLabels, m_labelsFont, room.along, room.below);
            font = sparse.at.isEmpty() ? m_labelsFont : sparse.font;
            plan.angle = sparse.at.isEmpty() ? -90 : sparse.plan.angle;
            // Each stays a category of its own, drawn as nothing; the names drawn keep their room
            // below the plot, their texts drawn in no colour.
            for (qsizetype i = 0; i < m_axisLabels.size(); ++i)
                plan.texts << QStringLiteral("<span style=\"font-size:1px\">&#8203;</span><a name=\"%1\"></a>").arg(i);
            for (qsizetype j = 0; j < sparse.at.size(); ++j)
                plan.texts[sparse.at[j]] = sparse.plan.texts[j];
        }
        const QBrush brush = sparse.at.isEmpty() ? m_labelsBrush : QBrush(Qt::transparent);
        if (m_categoryAxis->labelsBrush() != brush) m_categoryAxis->setLabelsBrush(brush);
        m_categoryAxis->setLabelsFont(font);
        const QStringList categories = distinctCategories(plan.texts, /*escaped=*/true);
        if (m_categoryAxis->categories() != categories) m_categoryAxis->setCategories(categories);
        m_categoryAxis->setLabelsAngle(plan.angle);
        showNames(sparse.at, sparse.plan.texts, font, plan.angle);
        return;
    }
    if (!m_labelRoom) return;
    // The labels too many to draw keep the room they would take upright.
    const QFontMetricsF metrics(m_labelRoom->labelsFont());
    const qreal share = std::max<qreal>(width() - 100, 50) / m_axisLabels.size() - 10;
    const bool tooWide = std::any_of(m_axisLabels.cbegin(), m_axisLabels.cend(), [&](const QString &label) {
        return metrics.horizontalAdvance(label) > share;
    });
    m_labelRoom->setLabelsAngle(tooWide ? -90 : 0);
    // Bars narrower than a pixel name no phone: fitting every few names among thousands costs the
    // window more than its figures do.
    showNames({}, {}, {}, 0);
}

void ChartGrid::showNames(const QList<qsizetype> &at, const QStringList &texts, const QFont &font, int angle)
{
    while (m_names.size() > at.size())
        delete m_names.takeLast();
    while (m_names.size() < at.size()) {
        auto *name = new QGraphicsTextItem(m_chart);
        name->document()->setDocumentMargin(kTextMargin);
        name->setAcceptedMouseButtons(Qt::NoButton);
        m_names << name;
    }
    for (qsizetype j = 0; j < at.size(); ++j) {
        m_names[j]->setFont(font);
        m_names[j]->setDefaultTextColor(m_labelsBrush.color());
        m_names[j]->setHtml(texts[j]);
    }
    m_namesAt = at;
    m_namesAngle = angle;
    placeNames();
}

void ChartGrid::placeNames()
{
    if (m_names.isEmpty() || m_axisLabels.isEmpty()) return;
    const QRectF plot = m_chart->plotArea();
    const qreal share = plot.width() / m_axisLabels.size();
    for (qsizetype j = 0; j < m_names.size(); ++j) {
        QGraphicsTextItem *name = m_names[j];
        const QRectF box = name->boundingRect();
        name->setTransformOriginPoint(box.center());
        name->setRotation(m_namesAngle);
        const qreal height = m_namesAngle ? box.width() : box.height();
        // Centred under its category's bar, its top where Qt Charts puts an axis label's.
        const QPointF centre(plot.left() + (m_namesAt[j] + 0.5) * share, plot.bottom() + kLabelPadding + height / 2);
        name->setPos(centre - box.center());
    }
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

ChartBarsItem::ChartBarsItem(QAbstractBarSeries *series, QList<QList<qreal>> values, bool stacked, QRectF domain,
                             QGraphicsItem *seriesItem)
    : QGraphicsItem(seriesItem), m_series(series), m_values(std::move(values)), m_stacked(stacked), m_domain(domain)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

QRectF ChartBarsItem::boundingRect() const
{
    // The series' item: the plot, which clips its bars.
    return parentItem() ? parentItem()->boundingRect() : QRectF();
}

void ChartBarsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // As Qt Charts lays out and paints its bars: a point of the plot from a category and a value,
    // each bar a rectangle of its set's pen and brush, set by set, an empty one not drawn.
    const QSizeF size = boundingRect().size();
    if (size.width() <= 0 || size.height() <= 0) return;
    const qreal minX = m_domain.left(), maxX = m_domain.right();
    const qreal minY = m_domain.top(), maxY = m_domain.bottom();
    const qreal deltaX = size.width() / (maxX - minX);
    const qreal deltaY = size.height() / (maxY - minY);
    const auto point = [&](qreal x, qreal y) {
        return QPointF((x - minX) * deltaX, (y - minY) * -deltaY + size.height());
    };
    const QList<QBarSet *> sets = m_series->barSets();
    const qreal setCount = sets.size();
    const qreal barWidth = m_series->barWidth();
    const qsizetype categories = m_values.isEmpty() ? 0 : m_values.first().size();
    QList<qreal> positiveSums(categories, 0.0), negativeSums(categories, 0.0);
    for (qsizetype set = 0; set < sets.size() && set < m_values.size(); ++set) {
        painter->setPen(sets[set]->pen());
        painter->setBrush(sets[set]->brush());
        const QList<qreal> &values = m_values[set];
        for (qsizetype c = 0; c < values.size(); ++c) {
            const qreal category = c;
            const qreal value = values[c];
            QPointF topLeft, bottomRight;
            if (m_stacked) {
                qreal &positiveSum = positiveSums[c];
                qreal &negativeSum = negativeSums[c];
                if (value < 0) {
                    bottomRight = point(category - barWidth / 2, value + negativeSum);
                    topLeft = point(category + barWidth / 2, set ? negativeSum : 0);
                    negativeSum += value;
                } else {
                    topLeft = point(category - barWidth / 2, value + positiveSum);
                    bottomRight = point(category + barWidth / 2, set ? positiveSum : 0);
                    positiveSum += value;
                }
            } else {
                topLeft = point(category - barWidth / 2 + set / setCount * barWidth, value);
                bottomRight = point(category - barWidth / 2 + (set + 1) / setCount * barWidth, 0);
            }
            QRectF rect;
            rect.setTopLeft(topLeft);
            rect.setBottomRight(bottomRight);
            rect = rect.normalized();
            if (!rect.isEmpty()) painter->drawRect(rect);
        }
    }
}
