#include "app/startup.h"

#include "app/frmSplash.h"
#include "data/settings.h"
#include "ui_common/window_registry.h"

#include <QGuiApplication>
#include <QScreen>

namespace app {

void startProgram()
{
    data::settings::ensureDefaults();
    frmSplash *splash = ui::openWindow<frmSplash>();
    splash->adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        splash->move(screen->availableGeometry().center() - splash->rect().center());
    splash->show();
}

} // namespace app
