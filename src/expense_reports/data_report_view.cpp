/*
 * Lays out the six-column table shared by both expense data reports. The positions are fixed in
 * twips, and each column's list and head width is set per column. prepareView styles the controls
 * once. showReport fills the title and each head and list from a DataReport, hides the columns it
 * marks unshown, and then scales every twip position. The scale is chosen so that the font in use
 * fits every shown head and figure, and so that twelve rows fit in the lists. Finally it sets the
 * area's minimum size, which the windows fit to.
 */
#include "expense_reports/data_report_view.h"

#include "ui_common/fonts.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QListWidget>

namespace expense {

namespace {

// The left edge, list width and head width of one column, in twips.
struct Column
{
    int left, listWidth, headWidth;
};
// Lefts and widths in twips; column 4's head reaches over column 5 (the wide "Percentage").
const Column kColumns[] = {{120, 1215, 1215}, {1320, 735, 735}, {2040, 735, 735},
                           {2760, 735, 1215}, {3480, 735, 735}, {4200, 735, 735}};
// The design's table area; the area never gets smaller than this once scaled.
const int kAreaWidth = 5085, kAreaHeight = 3375;
const int kTitleLeft = 120, kTitleTop = 120, kTitleWidth = 4815;
const int kHeadTop = 480, kListTop = 720, kListHeight = 2370;
// The month layout lists twelve months, so the lists keep at least twelve rows visible without
// scrolling.
const int kTwelveRows = 12;

} // namespace

void prepareView(const DataReportView &v)
{
    v.title->setTextFormat(Qt::PlainText);
    QFont bold = v.title->font();
    bold.setBold(true);
    v.title->setFont(bold);
    ui::setPointSize(v.title, 9.75);
    // Heads show their text as typed; rich-text markup is not read.
    for (QLabel *head : v.heads)
        head->setTextFormat(Qt::PlainText);
    for (QListWidget *list : v.lists) {
        // The lists only display figures, so they take no selection, no focus and no sideways
        // scrolling.
        list->setSelectionMode(QAbstractItemView::NoSelection);
        list->setFocusPolicy(Qt::NoFocus);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setUniformItemSizes(true);
    }
}

void showReport(const DataReportView &v, const DataReport &r)
{
    v.title->setText(r.title);
    // The report, heads and lists must each hold six entries, since every index from 0 to 5 is
    // read.
    for (int i = 0; i < 6; ++i) {
        const DataColumn &column = r.columns.at(i);
        v.heads.at(i)->setText(column.head);
        v.lists.at(i)->clear();
        v.lists.at(i)->addItems(column.rows);
        v.heads.at(i)->setVisible(column.shown);
        v.lists.at(i)->setVisible(column.shown);
    }

    // Twips as the design's font measured them (8-point type, 13 pixels a row), made wider where
    // a head or a figure would not show whole, so every column keeps its place beside the others.
    const QFontMetricsF fm(v.lists.first()->font());
    // across starts as pixels per 15 twips, one design pixel. A font whose average character is 6
    // pixels starts at 1, and the result is never below 1.
    double across = qMax(1.0, fm.averageCharWidth() / 6.0);
    const int margins = 2 * v.lists.first()->frameWidth() + 8;
    for (int i = 0; i < 6; ++i) {
        if (!r.columns.at(i).shown) continue;
        const Column &c = kColumns[i];
        // In the type layout, the Amount list takes column 0's width of 1215 twips. This matches
        // the placement loop below.
        const int listWidth = r.byType && i == 1 ? kColumns[0].listWidth : c.listWidth;
        // In the month layout, column 3's head ends where column 4 begins: 3480 - 2760 = 720 twips
        // instead of 1215.
        const int headWidth = !r.byType && i == 3 ? kColumns[4].left - c.left : c.headWidth;
        double widest = 0;
        for (const QString &row : r.columns.at(i).rows)
            widest = qMax(widest, fm.horizontalAdvance(row));
        // Example: with a 735-twip list, a widest figure of 60 px and 12 px of margins, (60 + 12)
        // * 15 / 735 ≈ 1.47, so the whole table grows by about 1.47 to fit that figure.
        across = qMax(across, (widest + margins) * 15.0 / listWidth);
        const QFontMetricsF head(v.heads.at(i)->font());
        across = qMax(across, (head.horizontalAdvance(r.columns.at(i).head) + 2) * 15.0 / headWidth);
    }
    // Dividing by 15 turns pixels per design pixel into pixels per twip, the unit that x()
    // multiplies.
    across /= 15.0;
    const int rowHeight = qMax(v.lists.first()->sizeHintForRow(0), int(fm.height()) + 2);
    // The height scales by row height over the design's 13-pixel row, never below 1. A 16-pixel
    // row gives 16 / 13 ≈ 1.23 per 15 twips.
    const double down = qMax(1.0, rowHeight / 13.0) / 15.0;
    auto x = [&](int twips) { return int(twips * across + 0.5); };
    auto y = [&](int twips) { return int(twips * down + 0.5); };
    const int frame = 2 * v.lists.first()->frameWidth();
    // The lists are at least as tall as twelve rows plus their frame, even when the scaled design
    // height is less.
    const int listHeight = qMax(y(kListHeight), kTwelveRows * rowHeight + frame);

    const QFontMetricsF titleFont(v.title->font());
    // The title widens past its scaled width when its text needs more room, with 4 pixels to
    // spare.
    v.title->setGeometry(x(kTitleLeft), y(kTitleTop),
                         qMax(x(kTitleWidth), int(titleFont.horizontalAdvance(r.title)) + 4),
                         y(kHeadTop - kTitleTop));
    for (int i = 0; i < 6; ++i) {
        const Column &c = kColumns[i];
        // The amounts as wide as the types; by month column 4's head ends where the next begins, so
        // that both stay readable.
        const int listWidth = r.byType && i == 1 ? kColumns[0].listWidth : c.listWidth;
        const int headWidth = !r.byType && i == 3 ? kColumns[4].left - c.left : c.headWidth;
        v.heads.at(i)->setGeometry(x(c.left), y(kHeadTop), x(headWidth), y(kListTop - kHeadTop));
        v.lists.at(i)->setGeometry(x(c.left), y(kListTop), x(listWidth), listHeight);
    }
    // The area's minimum covers a widened title plus a 150-twip margin, and the lists' bottom plus
    // 120 twips.
    v.area->setMinimumSize(qMax(x(kAreaWidth), v.title->geometry().right() + x(150)),
                           qMax(y(kAreaHeight), y(kListTop) + listHeight + y(120)));
}

} // namespace expense
