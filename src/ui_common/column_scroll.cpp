/*
 * Keeps parallel list columns level by copying the key column's vertical scroll value to each
 * other column. The QListWidget overloads turn their lists into QListView pointers and pass them
 * to the view overloads. followKeyColumn is called once for each key column. It sets per-item
 * scrolling and uniform row sizes on every column, so that one scroll value means the same row in
 * each, and then connects the key column's scroll bar to SyncColumnScroll.
 */
#include "ui_common/column_scroll.h"

#include <QListWidget>
#include <QPointer>
#include <QScrollBar>

namespace ui {

namespace {

QList<QListView *> views(const QList<QListWidget *> &lists)
{
    // Each widget pointer is cast up to a view, and the columns keep their order.
    return {lists.cbegin(), lists.cend()};
}

} // namespace

void SyncColumnScroll(QListWidget *keyColumn, const QList<QListWidget *> &others)
{
    SyncColumnScroll(static_cast<QListView *>(keyColumn), views(others));
}

void SyncColumnScroll(QListView *keyColumn, const QList<QListView *> &others)
{
    const int top = keyColumn->verticalScrollBar()->value();
    for (QListView *other : others) {
        // The range is widened first because setValue clamps to the maximum. A column with fewer
        // rows would otherwise stop short: with top 40 and maximum 30, the range becomes 0 to 40
        // and the value 40 holds.
        other->verticalScrollBar()->setRange(0, qMax(other->verticalScrollBar()->maximum(), top));
        other->verticalScrollBar()->setValue(top);
    }
}

void setOneLineRows(QListView *list)
{
    list->setUniformItemSizes(true);
}

void followKeyColumn(QListWidget *keyColumn, const QList<QListWidget *> &others)
{
    followKeyColumn(static_cast<QListView *>(keyColumn), views(others));
}

void followKeyColumn(QListView *keyColumn, const QList<QListView *> &others)
{
    keyColumn->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setOneLineRows(keyColumn);
    for (QListView *other : others) {
        other->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        setOneLineRows(other);
    }
    // The key column is the connection's context, so the connection ends when that column is
    // destroyed.
    QObject::connect(keyColumn->verticalScrollBar(), &QScrollBar::valueChanged, keyColumn,
                     [keyColumn, others] { SyncColumnScroll(keyColumn, others); });
}

void makeDisplayOnlyColumn(QListWidget *column)
{
    column->setFocusPolicy(Qt::NoFocus);
    column->setSelectionMode(QAbstractItemView::NoSelection);
    column->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->viewport()->setAttribute(Qt::WA_TransparentForMouseEvents);
}

} // namespace ui
