#pragma once

class QWidget;

namespace ui {

// Gives a control a fractional point size. A .ui file holds whole points only, so the design's
// few sizes between them (9.75, 13.5, 15.75) are set here, after setupUi.
void setPointSize(QWidget *control, double points);

} // namespace ui
