#pragma once

#include <QGraphicsItem>
#include <QImage>
#include <QList>
#include <QStringList>
#include <QWidget>

class QAbstractBarSeries;
class QBarCategoryAxis;
class QChart;
class QChartView;
class QGraphicsTextItem;
class QValueAxis;

// The chart control of the report windows (`MSChart1`): a grid of rows by columns whose cells are
// set as text, drawn as bars over Qt Charts. Each row is a category along the bottom, labelled
// with its row label; each column is a series of bars, named by its column label in the legend.
// A grid of one row drawn as side-by-side bars (the expense charts) turns the other way: its
// columns are the categories, one bar each, labelled with their column labels. A cell plots the
// number its text starts with (data::LeadingNumber) and keeps the text itself, so a window's test
// reads back exactly what the window set.
//
// Rows and columns are numbered from 1, as the reports count them. An index outside the grid is
// ignored (with a warning). Changes are drawn once, after the current event; updateChart() draws
// at once. Every text is shown as plain text, blanks kept. Two rows with the same label stay two
// rows.
//
// The labels along the axis are shown whole: on one line where their share of the plot has room,
// else broken into lines at their blanks, upright where they are too long to lie flat, in a
// smaller font where they need it. Where they are too many for even that, every k-th is drawn
// whole in the room of the k categories around its own, in the fewest k that fit, rather than
// each cut short. A title too long for the control is cut to what one line of it shows
// before it reaches the chart.
//
// Use it in a .ui as a custom widget (class ChartGrid, extends QWidget, header
// ui_common/chart_grid.h); its title, rowCount and columnCount are properties the .ui may set.
class ChartGrid : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(int rowCount READ rowCount WRITE setRowCount)
    Q_PROPERTY(int columnCount READ columnCount WRITE setColumnCount)

public:
    // StackedBars: one bar per row, its columns stacked (the default), with a legend of the column
    // labels. Bars: the columns of a row side by side; for a grid of one row, its columns along
    // the axis as the categories of one set of bars, with no legend.
    enum class Kind { StackedBars, Bars };

    explicit ChartGrid(QWidget *parent = nullptr);
    ~ChartGrid() override;

    // A new count keeps the cells and labels of the rows (columns) that remain; added ones start
    // empty. A count below 0 counts as 0.
    void setRowCount(int rows);
    int rowCount() const { return int(m_cells.size()); }
    void setColumnCount(int columns);
    int columnCount() const { return m_columns; }

    void setCell(int row, int column, const QString &text);
    // The text as set ("" for a cell never set or outside the grid).
    QString cell(int row, int column) const;
    // What the cell plots: LeadingNumber of its text.
    double value(int row, int column) const;

    void setRowLabel(int row, const QString &label);
    QString rowLabel(int row) const;
    // A chart of series with a column label shows its legend (the column labels); without one it
    // has none.
    void setColumnLabel(int column, const QString &label);
    // Labels columns 1 onwards with `labels` in order.
    void setColumnLabels(const QStringList &labels);
    QString columnLabel(int column) const;

    void setTitle(const QString &title);
    QString title() const { return m_title; }

    void setKind(Kind kind);
    Kind kind() const { return m_kind; }

    // Draws the cells, labels and title set so far now rather than after the current event.
    void updateChart();

    // The chart as drawn, at the control's size.
    QImage picture();
    // Puts picture() on the clipboard, in place of what it held, and gives it back.
    QImage copyToClipboard();

    // The Qt chart drawn (after updateChart()), for tests that look at the series and axes.
    QChart *chart() const { return m_chart; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // What the bars plot: each series' name and values, and the range the value axis spans.
    struct Plotted
    {
        QStringList names;          // the bar sets' names, as the chart shows them
        QList<QList<qreal>> values; // [set][category]
        double top = 0.0, bottom = 0.0;
        bool named = false;
    };

    // Whether the columns are the categories along the axis (a one-row grid of side-by-side bars).
    bool columnsAlongAxis() const;
    Plotted plotted() const;
    void clearChart();
    QAbstractBarSeries *addSeries(const Plotted &plotted);
    void addCategoryAxis(QAbstractBarSeries *series);
    void addPlacesAndLabelRoom(QAbstractBarSeries *series);
    QValueAxis *addValueAxis(QAbstractBarSeries *series, double bottom, double top);
    void addBarsPicture(QAbstractBarSeries *series, const QValueAxis *valueAxis, QList<QList<qreal>> values);
    QString shownTitle();
    // The room of a category's label: its category's share of the plot, the width Qt Charts lets
    // its box take and the height below the plot it lets the labels take.
    struct AxisRoom
    {
        qreal along = 0, boxWidth = 0, below = 0;
    };
    AxisRoom axisRoom() const;
    void fitAxisLabels();
    // Draws `texts` (the chart's text) under categories `at` at `angle` in `font`, in the place of
    // any drawn before; none where `at` is empty.
    void showNames(const QList<qsizetype> &at, const QStringList &texts, const QFont &font, int angle);
    // Puts each name under its category's bar, below the plot.
    void placeNames();
    bool labelsCanBeDrawn() const;
    bool hasRow(int row, const char *what) const;
    bool hasColumn(int column, const char *what) const;
    void changed();

    QChartView *m_view = nullptr;
    QChart *m_chart = nullptr;
    QBarCategoryAxis *m_categoryAxis = nullptr; // owned by the chart; while the labels can be drawn
    QStringList m_axisLabels;                   // what it shows: the row or the column labels
    QFont m_labelsFont;                         // its labels' font as the theme gives it
    QBrush m_labelsBrush;                       // and their colour
    // Qt Charts draws no category label where a category has under two pixels, yet measures every
    // label for the room below the plot, which costs more than the rest of the chart at thousands
    // of rows. There the bars stand on a hidden axis of their places, and this axis of the few
    // widest labels, drawn in no colour and without lines, keeps the same room. Owned by the chart.
    QBarCategoryAxis *m_labelRoom = nullptr;
    bool m_labelsDrawn = true; // which of the two the chart was drawn with
    // Where bars are narrower than a pixel (the labels too many to draw), one item paints them all
    // in the place of Qt Charts' item per bar. Owned by the chart's scene.
    class ChartBarsItem *m_barsPicture = nullptr;
    // Where not every label fits its own category, some are drawn whole by items of their own over
    // the room of several categories (Qt Charts would cut each to its category's width), and the
    // axis keeps the room below the plot that they take, drawn in no colour. Owned by the chart.
    QList<QGraphicsTextItem *> m_names;
    QList<qsizetype> m_namesAt; // each name's category
    int m_namesAngle = 0;
    QList<QStringList> m_cells;            // [row][column], both from 0
    QStringList m_rowLabels;
    QStringList m_columnLabels;
    int m_columns = 0;
    QString m_title;
    int m_titleCutAt = -1; // the width the title was cut for, or -1 where it is whole
    Kind m_kind = Kind::StackedBars;
    bool m_dirty = false;
};

// The bars of a chart whose bars are narrower than a pixel, painted by one graphics item rather than
// by Qt Charts' graphics item (and its signal connections) per bar, which at tens of thousands of
// bars cost more memory and time than the rest of the window. It lies in the place of those items,
// inside the series' item, and paints the same rectangles in the same order with each set's pen and
// brush, so the picture is the same to the pixel.
class ChartBarsItem : public QGraphicsItem
{
public:
    // values[set][category]; the plot spans categories minX to maxX and values minY to maxY.
    ChartBarsItem(QAbstractBarSeries *series, QList<QList<qreal>> values, bool stacked, QRectF domain,
                  QGraphicsItem *seriesItem);

    const QList<QList<qreal>> &values() const { return m_values; }
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QAbstractBarSeries *m_series;
    QList<QList<qreal>> m_values;
    bool m_stacked;
    QRectF m_domain; // x from minX to maxX, y from minY to maxY
};
