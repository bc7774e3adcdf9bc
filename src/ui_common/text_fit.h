#pragma once

#include <QStringList>
#include <QWidget>

class QComboBox;
class QListWidget;

namespace ui {

// The outer width a list needs to show each of these texts whole on one row: its frame, the item
// text margins and, unless it never shows one, its vertical scroll bar.
int listWidthFor(const QListWidget *list, const QStringList &texts);

// Gives a list at least the width its texts need (at most maxWidth), so that none is cut.
void fitListToTexts(QListWidget *list, const QStringList &texts, int maxWidth = QWIDGETSIZE_MAX);

// Lays out these lists' rows and the window's layout at once, rather than on the timers and
// posted requests Qt would use, so that the window's next paint is its last: a list that takes
// thousands of rows and a new width otherwise paints once per step.
void layOutNow(QWidget *window, const QList<QListWidget *> &lists);

// Gives an editable combo box at least the width that shows this text whole in its edit field.
void fitComboToText(QComboBox *combo, const QString &text);

// A disabled widget keeps its enabled text and background colours, so that what it shows stays
// legible; it still takes no input.
void keepLegibleWhenDisabled(QWidget *widget);

} // namespace ui
