#include "ui_common/window_registry.h"

#include "ui_common/length_limits.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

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
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->testAttribute(Qt::WA_DeleteOnClose)) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void setHolder(QWidget *window, const QString &holderName, const QString &value)
{
    auto written = [window] {
        if (window->metaObject()->indexOfMethod("holdersWritten()") >= 0)
            QMetaObject::invokeMethod(window, "holdersWritten", Qt::DirectConnection);
    };
    if (auto *label = window->findChild<QLabel *>(holderName)) {
        label->setText(value);
        written();
        return;
    }
    if (auto *box = window->findChild<QLineEdit *>(holderName)) {
        box->setText(value);
        written();
        return;
    }
    qFatal("window %s has no holder %s", qPrintable(window->objectName()), qPrintable(holderName));
}

QString holder(const QWidget *window, const QString &holderName)
{
    if (auto *label = window->findChild<QLabel *>(holderName)) return label->text();
    if (auto *box = window->findChild<QLineEdit *>(holderName)) return box->text();
    return {};
}

} // namespace ui
