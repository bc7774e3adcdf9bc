#pragma once

#include <QColor>

class QWidget;

namespace ui {

// The red of values above their allotment and of the notes on pooled minutes.
inline const QColor AboveAllotmentRed{255, 0, 0};

// Gives a label (or any widget) its text colour while enabled, leaving the rest of its palette.
void setTextColour(QWidget *widget, const QColor &colour);

} // namespace ui
