#pragma once

#include <QList>

class QListView;
class QListWidget;

namespace ui {

// A table drawn as parallel column lists: every other column follows the key column's first
// visible row. Changes neither contents nor selection.
void SyncColumnScroll(QListWidget *keyColumn, const QList<QListWidget *> &others);
// The same for columns that are views of a model.
void SyncColumnScroll(QListView *keyColumn, const QList<QListView *> &others);

// A list whose rows are one line each: every row takes the first row's size, so that showing,
// adding or changing rows measures none of them (a list otherwise measures every row again each
// time, which made long lists slow to fill and a list grown row by row slower with every row).
// The rows look the same, and parallel columns keep their rows level.
void setOneLineRows(QListView *list);

// Wires a key column so that every scroll of it runs SyncColumnScroll; the key column and the
// others get one-line rows.
void followKeyColumn(QListWidget *keyColumn, const QList<QListWidget *> &others);
void followKeyColumn(QListView *keyColumn, const QList<QListView *> &others);

// A column that shows its rows but takes no focus, clicks, selection or scrolling of its own,
// keeping its colours (a disabled list would grey them).
void makeDisplayOnlyColumn(QListWidget *column);

} // namespace ui
