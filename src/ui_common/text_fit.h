#pragma once

#include <QFontMetricsF>
#include <QStringList>
#include <QWidget>

#include <array>
#include <optional>

class QComboBox;
class QListView;

namespace ui {

// The cheap measure of a long list's texts: shaping every text costs more than a list's whole
// load, so a text of Latin-1 characters is taken as the sum of its characters' advances (kerning and
// ligatures in such text only draw it narrower). Any other text has to be shaped.
class CharacterAdvances
{
public:
    explicit CharacterAdvances(const QFont &font);
    // None for a text with a character beyond Latin-1.
    std::optional<qreal> sum(const QString &text);

private:
    QFontMetricsF m_metrics;
    std::array<qreal, 256> m_advance;
};

// The outer width a list needs to show each of these texts whole on one row: its frame, the item
// text margins and, unless it never shows one, its vertical scroll bar.
int listWidthFor(const QListView *list, const QStringList &texts);

// Gives a list at least the width its texts need (at most maxWidth), so that none is cut.
void fitListToTexts(QListView *list, const QStringList &texts, int maxWidth = QWIDGETSIZE_MAX);

// Lays out these lists' rows and the window's layout at once, rather than on the timers and
// posted requests Qt would use, so that the window's next paint is its last: a list that takes
// thousands of rows and a new width otherwise paints once per step.
void layOutNow(QWidget *window, const QList<QListView *> &lists);

// Gives an editable combo box at least the width that shows this text whole in its edit field.
void fitComboToText(QComboBox *combo, const QString &text);

// A disabled widget keeps its enabled text and background colours, so that what it shows stays
// legible; it still takes no input.
void keepLegibleWhenDisabled(QWidget *widget);

} // namespace ui
