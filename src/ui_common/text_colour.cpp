#include "ui_common/text_colour.h"

#include <QPalette>
#include <QWidget>

namespace ui {

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette p = widget->palette();
    // A disabled widget keeps the greyed text that says so.
    p.setColor(QPalette::Active, QPalette::WindowText, colour);
    p.setColor(QPalette::Inactive, QPalette::WindowText, colour);
    widget->setPalette(p);
}

} // namespace ui
