#include "expense_reports/data_report_view.h"

#include "ui_common/fonts.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QListWidget>

namespace expense {

namespace {

struct Column
{
    int left, listWidth, headWidth;
};
// Lefts and widths in twips; column 4's head reaches over column 5 (the wide "Percentage").
const Column kColumns[] = {{120, 1215, 1215}, {1320, 735, 735}, {2040, 735, 735},
                           {2760, 735, 1215}, {3480, 735, 735}, {4200, 735, 735}};
const int kAreaWidth = 5085, kAreaHeight = 3375;
const int kTitleLeft = 120, kTitleTop = 120, kTitleWidth = 4815;
const int kHeadTop = 480, kListTop = 720, kListHeight = 2370;
const int kTwelveRows = 12;

} // namespace

void prepareView(const DataReportView &v)
{
    v.title->setTextFormat(Qt::PlainText);
    QFont bold = v.title->font();
    bold.setBold(true);
    v.title->setFont(bold);
    ui::setPointSize(v.title, 9.75);
    for (QLabel *head : v.heads)
        head->setTextFormat(Qt::PlainText);
    for (QListWidget *list : v.lists) {
        list->setSelectionMode(QAbstractItemView::NoSelection);
        list->setFocusPolicy(Qt::NoFocus);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setUniformItemSizes(true);
    }
}

void showReport(const DataReportView &v, const DataReport &r)
{
    v.title->setText(r.title);
    for (int i = 0; i < 6; ++i) {
        const DataColumn &column = r.columns.at(i);
        v.heads.at(i)->setText(column.head);
        v.lists.at(i)->clear();
        v.lists.at(i)->addItems(column.rows);
        v.heads.at(i)->setVisible(column.shown);
        v.lists.at(i)->setVisible(column.shown);
    }

    // Twips as the design's font measured them (8-point type, 6 pixels a character, 13 a row),
    // scaled to the font in use, so every figure and head fits as it did.
    const QFontMetricsF fm(v.lists.first()->font());
    const double across = qMax(1.0, fm.averageCharWidth() / 6.0) / 15.0;
    const int rowHeight = qMax(v.lists.first()->sizeHintForRow(0), int(fm.height()) + 2);
    const double down = qMax(1.0, rowHeight / 13.0) / 15.0;
    auto x = [&](int twips) { return int(twips * across + 0.5); };
    auto y = [&](int twips) { return int(twips * down + 0.5); };
    const int frame = 2 * v.lists.first()->frameWidth();
    const int listHeight = qMax(y(kListHeight), kTwelveRows * rowHeight + frame);

    v.title->setGeometry(x(kTitleLeft), y(kTitleTop), x(kTitleWidth), y(kHeadTop - kTitleTop));
    for (int i = 0; i < 6; ++i) {
        const Column &c = kColumns[i];
        int listWidth = c.listWidth;
        int headWidth = c.headWidth;
        if (r.byType && i == 1) listWidth = kColumns[0].listWidth; // the amounts as wide as the types
        if (!r.byType && i == 3) headWidth = c.listWidth;           // so the next head stays readable
        v.heads.at(i)->setGeometry(x(c.left), y(kHeadTop), x(headWidth), y(kListTop - kHeadTop));
        v.lists.at(i)->setGeometry(x(c.left), y(kListTop), x(listWidth), listHeight);
    }
    v.area->setMinimumSize(x(kAreaWidth), qMax(y(kAreaHeight), y(kListTop) + listHeight + y(120)));
}

} // namespace expense
