/*
 * Times one fill of the main window. The window's repeating timer is stopped so the fill runs only
 * once, when its handler is called directly. The list's row count is then checked against the
 * expected phones, and the process exits with status 1 when they differ.
 */
#include "fill_timing.h"

#include "app/frmMain.h"
#include "ui_common/window_registry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

double timeMainWindowFill(int expectedPhones)
{
    frmMain *main = ui::openWindow<frmMain>();
    main->findChild<QTimer *>(QStringLiteral("Timer3"))->stop();
    QElapsedTimer t;
    t.start();
    // DirectConnection runs the handler inside this call, so the elapsed time covers the whole
    // fill.
    QMetaObject::invokeMethod(main, "Timer3_Timer", Qt::DirectConnection);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    const int listed = main->findChild<QListWidget *>(QStringLiteral("List1"))->count();
    main->close();
    // Delivers pending deferred deletes now, so a window deleted on close is gone before the next
    // timing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (listed != expectedPhones) {
        std::fprintf(stderr, "airsteward_bench: the main window listed %d of %d phones\n", listed,
                     expectedPhones);
        std::exit(1);
    }
    return ms;
}
