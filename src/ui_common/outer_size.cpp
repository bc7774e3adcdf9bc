#include "ui_common/outer_size.h"

#include <QWidget>

#include <cmath>

namespace ui {

void setOuterSizeTwips(QWidget *window, int widthTwips, int heightTwips)
{
    const int width = int(std::lround(widthTwips * window->logicalDpiX() / 1440.0));
    const int height = int(std::lround(heightTwips * window->logicalDpiY() / 1440.0));
    // The frame's share, as the window system drew it (none offscreen).
    const int frameWidth = window->frameGeometry().width() - window->width();
    const int frameHeight = window->frameGeometry().height() - window->height();
    window->resize(qMax(1, width - frameWidth), qMax(1, height - frameHeight));
}

} // namespace ui
