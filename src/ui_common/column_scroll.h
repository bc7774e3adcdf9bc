#pragma once

#include <QList>

class QListWidget;

namespace ui {

// A table drawn as parallel column lists: every other column follows the key column's first
// visible row. Changes neither contents nor selection.
void SyncColumnScroll(QListWidget *keyColumn, const QList<QListWidget *> &others);

// Wires a key column so that every scroll of it runs SyncColumnScroll.
void followKeyColumn(QListWidget *keyColumn, const QList<QListWidget *> &others);

// A column that shows its rows but takes no focus, clicks, selection or scrolling of its own,
// keeping its colours (a disabled list would grey them).
void makeDisplayOnlyColumn(QListWidget *column);

} // namespace ui
