#pragma once

#include <QTimer>

namespace ui {

// A window's one-shot timer: named so that tests find it, owned by the window, not yet armed.
inline void setUpTimer(QTimer &timer, QObject *window, const char *name, int milliseconds)
{
    timer.setParent(window);
    timer.setObjectName(QLatin1String(name));
    timer.setSingleShot(true);
    timer.setInterval(milliseconds);
}

} // namespace ui
