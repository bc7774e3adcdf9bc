#pragma once

#include <QImage>
#include <QList>
#include <QStringList>
#include <QWidget>

class QBarCategoryAxis;
class QChart;
class QChartView;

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
    // Whether the columns are the categories along the axis (a one-row grid of side-by-side bars).
    bool columnsAlongAxis() const;
    void fitAxisLabels();
    bool labelsCanBeDrawn() const;
    bool hasRow(int row, const char *what) const;
    bool hasColumn(int column, const char *what) const;
    void changed();

    QChartView *m_view = nullptr;
    QChart *m_chart = nullptr;
    QBarCategoryAxis *m_categoryAxis = nullptr; // owned by the chart; while the labels can be drawn
    QStringList m_axisLabels;                   // what it shows: the row or the column labels
    // Qt Charts draws no category label where a category has under two pixels, yet measures every
    // label for the room below the plot, which costs more than the rest of the chart at thousands
    // of rows. There the bars stand on a hidden axis of their places, and this axis of the few
    // widest labels, drawn in no colour and without lines, keeps the same room. Owned by the chart.
    QBarCategoryAxis *m_labelRoom = nullptr;
    bool m_labelsDrawn = true; // which of the two the chart was drawn with
    QList<QStringList> m_cells;            // [row][column], both from 0
    QStringList m_rowLabels;
    QStringList m_columnLabels;
    int m_columns = 0;
    QString m_title;
    Kind m_kind = Kind::StackedBars;
    bool m_dirty = false;
};
