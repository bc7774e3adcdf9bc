#pragma once

class QWidget;

namespace ui {

// Gives a shown window an outer size (frame included) in twips, 1/1440 inch at the screen's
// logical resolution: the size the designs give their report windows.
void setOuterSizeTwips(QWidget *window, int widthTwips, int heightTwips);

} // namespace ui
