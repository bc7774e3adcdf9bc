/*
 * Copies the control's font, changes only its point size, and sets it back.
 */
#include "ui_common/fonts.h"

#include <QWidget>

namespace ui {

void setPointSize(QWidget *control, double points)
{
    QFont f = control->font();
    f.setPointSizeF(points);
    control->setFont(f);
}

} // namespace ui
