/*
 * Support for the dealer link's bench entries: one opens the main window and waits until it shows
 * the bench account, the other switches to the dealer test server or fills a skipped row.
 */
#include "dealer_floor.h"

#include "app/frmMain.h"
#include "ui_common/window_registry.h"

#include <QCoreApplication>

namespace bench {

frmMain *filledMainWindow(Run &run)
{
    frmMain *main = ui::openWindow<frmMain>();
    showAndSettle(main);
    // This has no timeout: it processes events in slices of up to 50 ms until the account matches.
    while (main->accId() != run.db.accId)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return main;
}

bool useDealerServer(Run &run, Row *skipped)
{
    QString why;
    if (run.fixture().useDealerServer(&why)) return true;
    *skipped = Row{QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("skipped: ") + why,
                   QStringLiteral("within 4x"), true, QStringLiteral("skipped")};
    return false;
}

} // namespace bench
