#include "app/startup.h"

#include "app/frmMain.h"
#include "app/frmSplash.h"
#include "data/settings.h"
#include "ui_common/main_window_link.h"
#include "ui_common/window_registry.h"

#include <QGuiApplication>
#include <QScreen>

namespace app {

void installMainWindowMaker()
{
    ui::setMainWindowMaker([]() -> QWidget * { return ui::openWindow<frmMain>(); });
}

void startProgram()
{
    installMainWindowMaker();
    data::settings::ensureDefaults();
    frmSplash *splash = ui::openWindow<frmSplash>();
    splash->adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        splash->move(screen->availableGeometry().center() - splash->rect().center());
    splash->show();
}

} // namespace app
