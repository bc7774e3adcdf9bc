/*
 * Keeps each window made through openWindow in one map by its class's name, prepares new ones, and
 * shows or closes windows.
 */
#include "ui_common/window_registry.h"

#include "ui_common/length_limits.h"

#include <QApplication>

namespace ui {

namespace registry_detail {
QHash<QString, QPointer<QWidget>> &windows()
{
    static QHash<QString, QPointer<QWidget>> all;
    return all;
}

void prepare(QWidget *w)
{
    w->setAttribute(Qt::WA_DeleteOnClose);
    limitBoxes(w);
}
} // namespace registry_detail

void bringToFront(QWidget *w)
{
    // show() alone leaves a minimized window minimized.
    if (w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->show();
    w->raise();
    w->activateWindow();
}

void closeAllWindows()
{
    auto &all = registry_detail::windows();
    for (auto &w : all)
        if (w) w->close();
    all.clear();
    // Then any other top-level window that deletes itself on close; sending the posted deferred
    // deletions deletes the windows that closed before this returns.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->testAttribute(Qt::WA_DeleteOnClose)) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace ui
