#include "ui_common/text_colour.h"

#include <QPalette>
#include <QWidget>

namespace ui {

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, colour);
    widget->setPalette(p);
}

} // namespace ui
