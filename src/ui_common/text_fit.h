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

// Gives an editable combo box at least the width that shows this text whole in its edit field.
void fitComboToText(QComboBox *combo, const QString &text);

// A disabled widget keeps its enabled text and background colours, so that what it shows stays
// legible; it still takes no input.
void keepLegibleWhenDisabled(QWidget *widget);

} // namespace ui
