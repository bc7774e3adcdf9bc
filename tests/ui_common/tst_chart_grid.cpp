#include "support/drawn_chart.h"
#include "support/fixture_test.h"
#include "ui_common/chart_grid.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QGraphicsScene>
#include <QLegend>
#include <QLegendMarker>
#include <QSet>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <QElapsedTimer>
#include <QtTest>

using testsupport::drawnChart;
using testsupport::drawnLabels;
using testsupport::drawnText;
using testsupport::Fixture;

// The chart control as the report windows set it: cells as text, labels, title, kind, picture.
class tst_chart_grid : public testsupport::FixtureTest
{
    Q_OBJECT
private slots:
    void cellsKeepTheirTextAndPlotTheirLeadingNumber();
    void valueAxisSpansTheStackedBars();
    void duplicateAndEmptyRowLabelsStaySeparateRows();
    void textsAreShownPlainWithTheirBlanks();
    void countsKeepWhatRemains();
    void noRowsShowTheTitleAndAnEmptyPlot();
    void oneRowOfBarsHasItsColumnsAlongTheAxis();
    void seriesOfStackedBarsAreNamedInALegend();
    void thousandsOfColumnsKeepEveryBarAndLabel();
    void rowLabelsTooWideTurnUpright();
    void labelsAreDrawnWholeInTheirRoom();
    void titleOfAMegabyteIsCutBeforeTheChart();
    void labelsTooManyToDrawKeepTheirRoom();
    void barsNarrowerThanAPixelArePaintedAlike();
    void drawsAfterTheEventOrAtOnce();
    void copiesItsPictureToTheClipboard();

private:
    static QAbstractBarSeries *series(ChartGrid &g);
    static QBarCategoryAxis *rowAxis(ChartGrid &g);
    static QValueAxis *valueAxis(ChartGrid &g);
};

QAbstractBarSeries *tst_chart_grid::series(ChartGrid &g)
{
    g.updateChart();
    const auto all = g.chart()->series();
    return all.size() == 1 ? qobject_cast<QAbstractBarSeries *>(all.first()) : nullptr;
}

// The axis the bars stand on.
QBarCategoryAxis *tst_chart_grid::rowAxis(ChartGrid &g)
{
    QAbstractBarSeries *bars = series(g);
    if (!bars) return nullptr;
    const auto axes = bars->attachedAxes();
    for (QAbstractAxis *axis : axes)
        if (auto *categories = qobject_cast<QBarCategoryAxis *>(axis)) return categories;
    return nullptr;
}

QValueAxis *tst_chart_grid::valueAxis(ChartGrid &g)
{
    g.updateChart();
    const auto axes = g.chart()->axes(Qt::Vertical);
    return axes.size() == 1 ? qobject_cast<QValueAxis *>(axes.first()) : nullptr;
}

void tst_chart_grid::cellsKeepTheirTextAndPlotTheirLeadingNumber()
{
    ChartGrid g;
    g.setColumnCount(3);
    g.setRowCount(2);
    g.setRowLabel(1, "Jan.");
    g.setRowLabel(2, "Feb.");
    const QStringList texts = {"200min", "66.7", "", "abc", "-40", "1,000"};
    for (int i = 0; i < texts.size(); ++i)
        g.setCell(i / 3 + 1, i % 3 + 1, texts[i]);

    for (int i = 0; i < texts.size(); ++i)
        QCOMPARE(g.cell(i / 3 + 1, i % 3 + 1), texts[i]);
    QVERIFY(qobject_cast<QStackedBarSeries *>(series(g)));
    const QList<QBarSet *> sets = series(g)->barSets();
    QCOMPARE(sets.size(), 3);
    const QList<QList<qreal>> plotted = {{200, 0}, {66.7, -40}, {0, 1}};
    for (int c = 0; c < 3; ++c) {
        QCOMPARE(sets[c]->count(), 2);
        for (int r = 0; r < 2; ++r) {
            QCOMPARE(sets[c]->at(r), plotted[c][r]);
            QCOMPARE(g.value(r + 1, c + 1), plotted[c][r]);
        }
    }
    QCOMPARE(rowAxis(g)->categories(), QStringList({"Jan.", "Feb."}));
    QVERIFY(!g.chart()->legend()->isVisible()); // no column is named

    // Outside the grid: nothing changes and nothing breaks.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("outside"));
    g.setCell(3, 1, "9");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("outside"));
    g.setCell(1, 0, "9");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("outside"));
    g.setRowLabel(0, "x");
    QCOMPARE(g.cell(3, 1), QString());
    QCOMPARE(g.rowCount(), 2);
}

void tst_chart_grid::valueAxisSpansTheStackedBars()
{
    ChartGrid g;
    g.setColumnCount(3);
    g.setRowCount(2);
    const QStringList row1 = {"400", "350", "250"}, row2 = {"-30", "10", "-20"};
    for (int c = 1; c <= 3; ++c) {
        g.setCell(1, c, row1[c - 1]);
        g.setCell(2, c, row2[c - 1]);
    }
    QVERIFY(valueAxis(g)->max() >= 1000);
    QVERIFY(valueAxis(g)->min() <= -50);

    g.setKind(ChartGrid::Kind::Bars);
    QVERIFY(valueAxis(g)->max() >= 400);
    QVERIFY(valueAxis(g)->max() < 1000);
    QVERIFY(valueAxis(g)->min() <= -30);
}

void tst_chart_grid::duplicateAndEmptyRowLabelsStaySeparateRows()
{
    ChartGrid g;
    g.setColumnCount(1);
    const QStringList labels = {"Sales Van", "Truck 3", "Sales Van", "", "", "Sales Van"};
    g.setRowCount(int(labels.size()));
    for (int r = 1; r <= labels.size(); ++r) {
        g.setRowLabel(r, labels[r - 1]);
        g.setCell(r, 1, QString::number(r * 10));
    }

    const QStringList categories = rowAxis(g)->categories();
    QCOMPARE(categories.size(), labels.size());
    QCOMPARE(QSet<QString>(categories.begin(), categories.end()).size(), labels.size());
    for (int r = 1; r <= labels.size(); ++r) {
        QCOMPARE(g.rowLabel(r), labels[r - 1]);
        QCOMPARE(drawnText(categories[r - 1]), labels[r - 1]);
        QCOMPARE(series(g)->barSets().first()->at(r - 1), r * 10.0);
    }
}

void tst_chart_grid::textsAreShownPlainWithTheirBlanks()
{
    ChartGrid g;
    g.setColumnCount(1);
    g.setRowCount(1);
    const QString title = "Avg. Peak Usage For The Year 2026  (<b>Acc. #</b> 55 & Co)";
    g.setTitle(title);
    g.setRowLabel(1, " <i>Bob</i>  ");
    g.setColumnLabel(1, "Repair($45.5) & <u>more</u>");

    g.updateChart();
    QCOMPARE(g.title(), title);
    QCOMPARE(drawnText(g.chart()->title()), title);
    QCOMPARE(drawnText(rowAxis(g)->categories().first()), QString(" <i>Bob</i>  "));
    QCOMPARE(drawnText(series(g)->barSets().first()->label()), QString("Repair($45.5) & <u>more</u>"));
}

void tst_chart_grid::countsKeepWhatRemains()
{
    ChartGrid g;
    g.setRowCount(3);
    g.setColumnCount(2);
    g.setRowLabel(3, "Mar.");
    g.setColumnLabel(2, "Overage");
    g.setCell(1, 1, "5");
    g.setCell(3, 2, "7");

    g.setRowCount(2);
    g.setRowCount(3);
    QCOMPARE(g.cell(1, 1), QString("5"));
    QCOMPARE(g.cell(3, 2), QString());
    QCOMPARE(g.rowLabel(3), QString());
    g.setColumnCount(1);
    g.setColumnCount(2);
    QCOMPARE(g.columnLabel(2), QString());
    QCOMPARE(g.cell(1, 1), QString("5"));
    QCOMPARE(series(g)->barSets().size(), 2);
    QCOMPARE(series(g)->barSets()[1]->count(), 3);

    g.setRowCount(-1);
    QCOMPARE(g.rowCount(), 0);
}

void tst_chart_grid::noRowsShowTheTitleAndAnEmptyPlot()
{
    ChartGrid g;
    g.resize(500, 350);
    g.setColumnCount(3);
    g.setRowCount(0);
    g.setTitle("Peak Usage For The Month Of 6/2026  (All)");
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));

    QCOMPARE(series(g)->barSets().size(), 3);
    QCOMPARE(series(g)->barSets().first()->count(), 0);
    QCOMPARE(rowAxis(g)->count(), 0);
    QCOMPARE(valueAxis(g)->min(), 0.0);
    QVERIFY(valueAxis(g)->max() > 0);
    QCOMPARE(drawnText(g.chart()->title()), g.title());
    const QImage picture = g.picture();
    QCOMPARE(picture.size(), g.size() * picture.devicePixelRatio());

    // One row and no columns (a scope without phones): the title and an empty plot as well.
    g.setRowCount(1);
    g.setColumnCount(0);
    QVERIFY(series(g)->barSets().isEmpty());
    QCOMPARE(rowAxis(g)->count(), 1);
}

void tst_chart_grid::oneRowOfBarsHasItsColumnsAlongTheAxis()
{
    ChartGrid g;
    g.setKind(ChartGrid::Kind::Bars);
    g.setRowCount(1);
    g.setColumnCount(5);
    const QStringList labels = {"Accessory($0)", "Phone($0)", "Repair($45.5)", "MRC($45)", "Accessory($0)"};
    g.setColumnLabels(labels);
    for (int c = 1; c <= 5; ++c)
        g.setCell(1, c, labels[c - 1].section('$', 1).chopped(1));
    g.setRowLabel(1, "");

    // One set of bars, a bar per column, each column's label on the axis; no legend.
    QVERIFY(qobject_cast<QBarSeries *>(series(g)));
    QCOMPARE(series(g)->barSets().size(), 1);
    QBarSet *set = series(g)->barSets().first();
    QCOMPARE(set->count(), 5);
    QCOMPARE(set->at(2), 45.5);
    QCOMPARE(set->at(3), 45.0);
    const QStringList categories = rowAxis(g)->categories();
    QCOMPARE(categories.size(), 5);
    for (int c = 0; c < 5; ++c)
        QCOMPARE(drawnText(categories[c]), labels[c]); // the repeated label stays a column of its own
    QVERIFY(!g.chart()->legend()->isVisible());
    QCOMPARE(g.columnLabel(3), labels[2]);

    // No columns (a scope without phones): an empty axis and no bars.
    g.setColumnCount(0);
    QCOMPARE(series(g)->barSets().first()->count(), 0);
    QCOMPARE(rowAxis(g)->count(), 0);
}

void tst_chart_grid::seriesOfStackedBarsAreNamedInALegend()
{
    // A stacked chart of one row (one phone) keeps its series and their names.
    ChartGrid g;
    g.setRowCount(1);
    g.setColumnCount(3);
    g.setColumnLabels({"Used Within Allotment", "Allotment Not Used", "Overage"});
    g.setRowLabel(1, "Van");
    g.setCell(1, 1, "400");
    g.setCell(1, 3, "50");

    QVERIFY(qobject_cast<QStackedBarSeries *>(series(g)));
    QStringList names;
    for (QBarSet *set : series(g)->barSets())
        names << drawnText(set->label());
    QCOMPARE(names, QStringList({"Used Within Allotment", "Allotment Not Used", "Overage"}));
    QVERIFY(g.chart()->legend()->isVisible());
    QCOMPARE(g.chart()->legend()->markers().size(), 3);
    QCOMPARE(rowAxis(g)->categories(), QStringList{"Van"});

    // Side by side with several rows: still a series per column.
    g.setKind(ChartGrid::Kind::Bars);
    g.setRowCount(2);
    QCOMPARE(series(g)->barSets().size(), 3);
    QVERIFY(g.chart()->legend()->isVisible());
}

void tst_chart_grid::thousandsOfColumnsKeepEveryBarAndLabel()
{
    // The share chart of a large scope: every phone's bar, value and label; the work the chart
    // holds (graphics items, legend entries) grows with the columns, never with their square, so
    // closing it stays quick.
    const auto fill = [](ChartGrid &g, int columns) {
        g.setKind(ChartGrid::Kind::Bars);
        g.setRowCount(1);
        g.setColumnCount(columns);
        for (int c = 1; c <= columns; ++c) {
            g.setCell(1, c, QString::number(c % 97) + ".5");
            g.setColumnLabel(c, QString("Phone %1 (%2%)").arg(c % 500).arg(c % 7)); // labels repeat
        }
        g.updateChart();
    };
    const auto items = [](ChartGrid &g) {
        g.picture(); // laid out and drawn
        return g.chart()->scene()->items().size();
    };

    ChartGrid g;
    g.resize(640, 560);
    fill(g, 2000);
    QCOMPARE(series(g)->barSets().size(), 1);
    const testsupport::DrawnChart drawn = drawnChart(&g);
    QCOMPARE(drawn.values.size(), 1);
    QCOMPARE(drawn.values.first().size(), 2000);
    for (int c = 1; c <= 2000; ++c) {
        QCOMPARE(drawn.values.first()[c - 1], c % 97 + 0.5);
        QCOMPARE(g.columnLabel(c), QString("Phone %1 (%2%)").arg(c % 500).arg(c % 7));
    }
    QVERIFY(g.chart()->legend()->markers().size() <= 1);
    const qsizetype large = items(g);

    // Where the plot has room to draw them, every label has its category on the axis, in its
    // place: its label, or nothing where the labels are too close to be drawn whole.
    ChartGrid wide;
    wide.resize(4000, 560);
    fill(wide, 2000);
    const QStringList categories = rowAxis(wide)->categories();
    QCOMPARE(categories.size(), 2000);
    for (int c = 1; c <= 2000; ++c) {
        const QString shown = drawnText(categories[c - 1]);
        QVERIFY(shown.isEmpty() || shown == QString("Phone %1 (%2%)").arg(c % 500).arg(c % 7));
    }

    ChartGrid small;
    small.resize(640, 560);
    fill(small, 200);
    const qsizetype few = items(small);
    QVERIFY2(large <= 11 * few, qPrintable(QString("%1 items for 2,000 columns, %2 for 200").arg(large).arg(few)));
}

void tst_chart_grid::rowLabelsTooWideTurnUpright()
{
    ChartGrid g;
    g.resize(653, 420);
    g.setColumnCount(3);
    g.setRowCount(12);
    const QStringList months = {"Jan.", "Feb.", "Mar.", "April", "May",  "June",
                                "July", "Aug.", "Sep.", "Oct.",  "Nov.", "Dec."};
    for (int r = 1; r <= 12; ++r)
        g.setRowLabel(r, months[r - 1]);
    QCOMPARE(rowAxis(g)->labelsAngle(), 0);

    g.setRowLabel(5, "Office Manager Desk Phone");
    QCOMPARE(rowAxis(g)->labelsAngle(), -90);
    g.setRowCount(3);
    g.setRowLabel(3, "Office Manager Desk Phone");
    g.resize(900, 420);
    QCOMPARE(rowAxis(g)->labelsAngle(), 0); // three rows leave it room enough
}

namespace {

// Names of phones' users as a business gives them, 10 to 20 characters, two alike but for their
// last character.
const QStringList kNames = {"Dana Whitfield",     "Priya Raghunathan",  "Warehouse Floor 1", "Warehouse Floor 2",
                            "Owen Fitzgerald",    "Marcus Delacroix",   "Sales Van North",   "Front Desk Lobby",
                            "Eleanor Vasquez",    "Tobias Lindqvist",   "Service Truck 12",  "Harriet Okonkwo",
                            "Conference Room B",  "Receiving Dock East", "Genevieve Marchetti", "Maintenance Shop 3",
                            "Bartholomew Finch",  "Night Security Desk", "Loading Bay Forklift", "Cassandra Whitmore",
                            "Ingrid Halvorsen",   "Parts Counter West", "Yusuf Adeyemi",     "Delivery Van 7",
                            "Rosalind Ferreira",  "Quality Lab Bench",  "Mateo Castellanos", "Shipping Office 2",
                            "Beatrice Nakamura",  "Cold Storage Annex", "Fletcher Brannigan", "Training Room C",
                            "Oksana Petrenko",    "Dispatch Desk North", "Leopold Ashworth", "Paint Booth Line 4",
                            "Winifred Castle",    "Security Gate South", "Anselm Kowalczyk", "Tool Crib Counter"};

// The chart of the group usage analysis (stacked, one row a phone) or of the expense shares (one
// row, a column a phone labelled with its share), at the size its window gives it.
void fillNamed(ChartGrid &g, bool shares, int phones)
{
    QStringList labels;
    for (int i = 0; i < phones; ++i) {
        const QString name = i < kNames.size() ? kNames[i] : QString("Phone %1 %2").arg(i).arg(kNames[i % kNames.size()]);
        labels << (shares ? QString("%1 (%2%)").arg(name).arg(i % 3 ? "12.3" : "100") : name);
    }
    if (shares) {
        g.setKind(ChartGrid::Kind::Bars);
        g.setRowCount(1);
        g.setColumnCount(phones);
        g.setTitle("06/2026 Expense Report For Acc. #: 111-222");
        for (int i = 1; i <= phones; ++i) {
            g.setColumnLabel(i, labels[i - 1]);
            g.setCell(1, i, QString::number(10 + i));
        }
    } else {
        g.setColumnCount(3);
        g.setColumnLabels({"Used Within Allotment", "Allotment Not Used", "Overage"});
        g.setTitle("Peak Usage For The Month Of 6/2026  (Acc. #555-1)");
        g.setRowCount(phones);
        for (int i = 1; i <= phones; ++i) {
            g.setRowLabel(i, labels[i - 1]);
            g.setCell(i, 1, QString::number(300 + i));
            g.setCell(i, 3, QString::number(i % 4 * 20));
        }
    }
}

} // namespace

void tst_chart_grid::labelsAreDrawnWholeInTheirRoom()
{
    // Each label Qt Charts lays out is read back from the chart as drawn: its text against the
    // label's, its box against its neighbours' and the control's.
    const struct
    {
        bool shares;
        int phones;
        QSize size;
        int least; // the fewest labels drawn; all of them where it is the number of phones
    } cases[] = {
        {false, 13, {553, 403}, 13}, {false, 20, {553, 403}, 20}, {true, 13, {702, 423}, 13},
        {true, 20, {702, 423}, 20},  {false, 3, {553, 403}, 3},   {false, 30, {553, 403}, 10},
        {true, 30, {702, 423}, 10},
        // Too many for each to have its own category: every few, each under its own bar.
        {false, 40, {553, 403}, 12}, {true, 40, {702, 423}, 12},
    };
    for (const auto &c : cases) {
        const QString what = QString("%1 %2 at %3x%4")
                                 .arg(c.phones)
                                 .arg(c.shares ? "shares" : "phones")
                                 .arg(c.size.width())
                                 .arg(c.size.height());
        ChartGrid g;
        g.resize(c.size);
        fillNamed(g, c.shares, c.phones);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QStringList labels;
        for (int i = 1; i <= c.phones; ++i)
            labels << (c.shares ? g.columnLabel(i) : g.rowLabel(i));

        const QList<testsupport::DrawnLabel> drawn = drawnLabels(&g);
        // Each category's place along the plot, in the control's pixels.
        const QRectF plot = g.findChild<QChartView *>()->mapFromScene(g.chart()->plotArea()).boundingRect();
        const qreal share = plot.width() / c.phones;
        QStringList texts;
        for (qsizetype i = 0; i < drawn.size(); ++i) {
            texts << drawn[i].text;
            const qsizetype at = labels.indexOf(drawn[i].text);
            QVERIFY2(at >= 0, qPrintable(what + ": drawn as " + drawn[i].text));
            QVERIFY2(QRectF(QPointF(0, 0), QSizeF(g.size())).contains(drawn[i].box), qPrintable(what + ": " + drawn[i].text));
            QVERIFY2(drawn[i].box.top() >= plot.bottom(), qPrintable(what + ": " + drawn[i].text));
            const qreal centre = drawn[i].box.center().x() - plot.left();
            QVERIFY2(centre >= at * share - 1 && centre <= (at + 1) * share + 1,
                     qPrintable(what + ": " + drawn[i].text + " away from its bar"));
            if (i > 0)
                QVERIFY2(drawn[i - 1].box.right() <= drawn[i].box.left(),
                         qPrintable(what + ": " + drawn[i - 1].text + " over " + drawn[i].text));
        }
        QVERIFY2(drawn.size() >= c.least, qPrintable(what + QString(": %1 drawn").arg(drawn.size())));
        if (c.least == c.phones) QCOMPARE(texts, labels);
        g.close();
    }
}

void tst_chart_grid::titleOfAMegabyteIsCutBeforeTheChart()
{
    ChartGrid g;
    g.resize(565, 400);
    g.setRowCount(1);
    g.setColumnCount(1);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    const QString month(1 << 20, QLatin1Char('7'));
    const QString title = "Peak Usage For The Month Of " + month + "/2026  (All)";
    QElapsedTimer clock;
    clock.start();
    g.setTitle(title);
    g.picture();
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString("%1 ms").arg(clock.elapsed())));
    QCOMPARE(g.title(), title); // the control keeps what it was given
    const QString drawn = drawnText(g.chart()->title());
    QVERIFY(drawn.startsWith("Peak Usage For The Month Of 777"));
    QVERIFY(drawn.size() < 1000);

    // Wider, the cut reaches further; a title that fits is handed over whole.
    g.resize(1100, 400);
    QVERIFY(drawnText(g.chart()->title()).size() > drawn.size());
    g.setTitle("Peak Usage For The Month Of 6/2026  (All)");
    g.updateChart();
    QCOMPARE(drawnText(g.chart()->title()), g.title());
}

void tst_chart_grid::labelsTooManyToDrawKeepTheirRoom()
{
    // At more categories than half the control's pixels, Qt Charts draws none of their labels but
    // keeps the room below the plot that the widest takes. The chart keeps that room without a
    // category axis of every label (which costs the square of their number to fill and measures
    // every label), and draws exactly what such an axis draws.
    const auto settle = [](ChartGrid &g) {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        return g.picture().convertToFormat(QImage::Format_RGB32);
    };
    for (const bool oneRow : {false, true}) {
        ChartGrid g;
        g.resize(565, 400);
        const int count = 2000;
        if (oneRow) {
            g.setKind(ChartGrid::Kind::Bars);
            g.setRowCount(1);
            g.setColumnCount(count);
        } else {
            g.setColumnCount(3);
            g.setColumnLabels({"Used", "Left", "Over"});
            g.setRowCount(count);
        }
        QStringList labels;
        for (int i = 1; i <= count; ++i) {
            // The widest label somewhere in the middle, some beyond Latin-1, one repeated.
            labels << (i == 1234  ? QString("Office Manager Desk Phone, Annex")
                       : i % 9 == 0 ? QString("Ölçer %1 \u4e3b").arg(i)
                       : i == 77    ? QString("Phone 76")
                                    : QString("Phone %1").arg(i));
            if (oneRow) {
                g.setColumnLabel(i, labels.last());
                g.setCell(1, i, QString::number(i % 97));
            } else {
                g.setRowLabel(i, labels.last());
                for (int c = 1; c <= 3; ++c)
                    g.setCell(i, c, QString::number((i * c) % 113));
            }
        }
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const QImage kept = settle(g);
        QVERIFY(!rowAxis(g));
        auto *room = g.chart()->findChild<QBarCategoryAxis *>("labelRoom");
        QVERIFY(room);
        QVERIFY(room->count() <= 8);

        // The same chart on the category axis of every label, as Qt Charts lays it out.
        QAbstractBarSeries *bars = series(g);
        for (QAbstractAxis *axis : g.chart()->axes(Qt::Horizontal)) {
            g.chart()->removeAxis(axis);
            delete axis;
        }
        auto *every = new QBarCategoryAxis;
        QSet<QString> seen;
        for (QString label : labels) {
            while (seen.contains(label))
                label += QChar(0x200B);
            seen.insert(label);
            every->append(label.toHtmlEscaped());
        }
        g.chart()->addAxis(every, Qt::AlignBottom);
        bars->attachAxis(every);
        every->setLabelsAngle(-90);
        const QImage shown = settle(g);
        QCOMPARE(shown.size(), kept.size());
        // An axis with no label to lay out leaves its line unplaced, a dot at the view's corner:
        // the only pixel that may differ.
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != kept.pixel(x, y))
                    QVERIFY2(x == 0 && y == 0, qPrintable(QString("pixel %1,%2 differs").arg(x).arg(y)));
        g.close();
    }

    // Given room to draw them, the chart stands on the category axis of every label again.
    ChartGrid g;
    g.resize(565, 400);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    g.setColumnCount(1);
    g.setRowCount(2000);
    g.updateChart();
    QVERIFY(g.chart()->findChild<QBarCategoryAxis *>("labelRoom"));
    g.resize(4000, 400);
    QCOMPARE(rowAxis(g)->count(), 2000);
    QVERIFY(!g.chart()->findChild<QBarCategoryAxis *>("labelRoom"));
    g.setRowCount(200);
    g.resize(565, 400);
    g.updateChart();
    QCOMPARE(rowAxis(g)->count(), 200);
    QVERIFY(!g.chart()->findChild<QBarCategoryAxis *>("labelRoom"));
}

void tst_chart_grid::barsNarrowerThanAPixelArePaintedAlike()
{
    // Where bars are narrower than a pixel, one item paints them all: the picture is the one Qt
    // Charts paints with an item per bar, pixel for pixel, with a few items in the scene.
    for (const bool oneRow : {false, true}) {
        ChartGrid g;
        g.resize(565, 400);
        const int count = 3000;
        if (oneRow) {
            g.setKind(ChartGrid::Kind::Bars);
            g.setRowCount(1);
            g.setColumnCount(count);
            for (int i = 1; i <= count; ++i) {
                g.setColumnLabel(i, QString("Phone %1 (0.1%)").arg(i));
                g.setCell(1, i, QString::number((i * 37) % 101 - 20)); // credits among them
            }
        } else {
            g.setColumnCount(3);
            g.setColumnLabels({"Used", "Left", "Over"});
            g.setRowCount(count);
            for (int i = 1; i <= count; ++i) {
                g.setRowLabel(i, QString("Phone %1").arg(i));
                g.setCell(i, 1, QString::number((i * 7) % 113));
                g.setCell(i, 2, QString::number(i % 5 ? (i * 3) % 41 : -15));
                g.setCell(i, 3, QString::number(i % 3 ? 0 : i % 17));
            }
        }
        g.setTitle("Avg. Peak Usage For The Year 2026  (All)");
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const QImage few = g.picture().convertToFormat(QImage::Format_RGB32);
        QVERIFY2(g.chart()->scene()->items().size() < 200,
                 qPrintable(QString("%1 items").arg(g.chart()->scene()->items().size())));
        const testsupport::DrawnChart drawn = drawnChart(&g);
        QCOMPARE(drawn.values.size(), oneRow ? 1 : 3);
        QCOMPARE(drawn.values.first().size(), count);
        QCOMPARE(drawn.values.first().value(count - 1), g.value(oneRow ? 1 : count, oneRow ? count : 1));

        // The same bars as Qt Charts' own: the picture item gone, the sets given their values.
        QAbstractBarSeries *bars = series(g);
        for (QGraphicsItem *item : g.chart()->scene()->items())
            if (dynamic_cast<ChartBarsItem *>(item)) delete item;
        for (qsizetype s = 0; s < bars->barSets().size(); ++s)
            bars->barSets()[s]->append(drawn.values[s]);
        const QImage each = g.picture().convertToFormat(QImage::Format_RGB32);
        QVERIFY(g.chart()->scene()->items().size() > count);
        QCOMPARE(each.size(), few.size());
        int differ = 0;
        for (int y = 0; y < each.height(); ++y)
            for (int x = 0; x < each.width(); ++x)
                differ += each.pixel(x, y) != few.pixel(x, y);
        QVERIFY2(differ == 0, qPrintable(QString("%1 pixels differ").arg(differ)));
        g.close();
    }
}

void tst_chart_grid::drawsAfterTheEventOrAtOnce()
{
    ChartGrid g;
    g.setRowCount(2);
    g.setColumnCount(1);
    g.setCell(2, 1, "12");
    QCoreApplication::processEvents();
    QCOMPARE(g.chart()->series().size(), 1);
    QCOMPARE(qobject_cast<QAbstractBarSeries *>(g.chart()->series().first())->barSets().first()->at(1), 12.0);

    g.setCell(2, 1, "13"); // not drawn yet, until the event ends or updateChart() asks
    g.updateChart();
    QCOMPARE(qobject_cast<QAbstractBarSeries *>(g.chart()->series().first())->barSets().first()->at(1), 13.0);
}

void tst_chart_grid::copiesItsPictureToTheClipboard()
{
    ChartGrid g;
    g.resize(400, 300);
    g.setRowCount(1);
    g.setColumnCount(1);
    g.setCell(1, 1, "10");
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QGuiApplication::clipboard()->setText("held before");

    const QImage copied = g.copyToClipboard();
    QVERIFY(!copied.isNull());
    QCOMPARE(copied.size(), g.size() * copied.devicePixelRatio());
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
             copied.convertToFormat(QImage::Format_RGB32));
    QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
}

QTEST_MAIN(tst_chart_grid)
#include "tst_chart_grid.moc"
