/*
 * Runs the start-up in a fixed order. It registers the main window maker, then writes the settings
 * defaults and checks the key file, then centres and shows the splash window. A failure in the
 * settings step is reported through ShowFailure and does not stop the start-up.
 */
#include "app/startup.h"

#include "app/frmMain.h"
#include "app/frmSplash.h"
#include "data/database.h"
#include "data/secret_box.h"
#include "data/settings.h"
#include "store/accounts.h"
#include "ui_common/failure.h"
#include "ui_common/main_window_link.h"
#include "ui_common/window_registry.h"

#include <QGuiApplication>
#include <QScreen>

namespace app {

void installMainWindowMaker()
{
    ui::setMainWindowMaker([]() -> QWidget * { return ui::openWindow<frmMain>(); });
}

namespace {

bool protectedValuesStored()
{
    // A protected dealer password in the settings file answers at once, with no database opened;
    // only otherwise are the accounts' stored passwords looked at.
    if (data::secret_box::isProtected(data::settings::value(QStringLiteral("Dealer/Password")))) return true;
    try {
        data::Connection c = data::Connection::local();
        return store::accounts::anyProtectedPassword(c);
    } catch (const data::Error &) {
        // A first run has no database yet; one that cannot be opened is the start-up window's
        // to report.
        return false;
    }
}

void checkKeyFile()
{
    const QString lost = QStringLiteral("The Key File Was Lost, Stored Passwords Must Be Entered Again...");
    try {
        // protectedValuesStored is handed over, not called, so the database is read only if
        // checkKeyAtStart calls it. A Lost result is reported with an error built here, and a
        // data::Error thrown by the check gets the same message.
        if (data::secret_box::checkKeyAtStart(protectedValuesStored) == data::secret_box::KeyAtStart::Lost)
            ui::ShowFailure(
                data::SecretError("no key file while protected values are stored: a new key was made"), lost);
    } catch (const data::Error &e) {
        ui::ShowFailure(e, lost);
    }
}

} // namespace

void settingsStep()
{
    data::settings::ensureDefaults();
    checkKeyFile();
    try {
        // Its own try, so a failure here is reported apart from the key check's failure and the
        // start-up goes on.
        data::settings::protectTypedDealerPassword();
    } catch (const data::Error &e) {
        ui::ShowFailure(e,
                        QStringLiteral("The Dealer Password Could Not Be Protected In The Settings File..."));
    }
}

void startProgram()
{
    installMainWindowMaker();
    settingsStep();
    frmSplash *splash = ui::openWindow<frmSplash>();
    // The window is sized before it is centred, because the move uses rect(), which must already
    // hold the final size. With no primary screen the splash keeps its default place.
    splash->adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        splash->move(screen->availableGeometry().center() - splash->rect().center());
    splash->show();
}

} // namespace app
