/*
 * Reaches the main window and the please-wait window through the window registry. Each call looks
 * its window up when it runs, so no pointer is kept between calls. The calls that only look up do
 * nothing, or answer none or false, when the window is absent.
 */
#include "app/main_window_api.h"

#include "app/BuildAcc.h"
#include "app/frmMain.h"
#include "ui_common/window_registry.h"

namespace app {

std::optional<MainContext> liveMainContext()
{
    const frmMain *main = ui::findWindow<frmMain>();
    if (!main) return std::nullopt;
    return MainContext{main->coId(), main->accId(), main->company(), main->account()};
}

void RefreshMainWindow()
{
    if (frmMain *main = ui::findWindow<frmMain>())
        main->requestRefresh();
    else
        ui::openWindow<frmMain>(); // created hidden, it fills itself
}

void showMainWindow()
{
    ui::bringToFront(ui::openWindow<frmMain>());
}

bool mainWindowShown()
{
    const frmMain *main = ui::findWindow<frmMain>();
    return main && main->isVisible();
}

void ShowPleaseWait(const QString &message, PleaseWaitClosing closing, bool hideBar)
{
    // Opened rather than found, so the first call creates the window; every call then resets its
    // message and its closing mode before showing it.
    BuildAcc *w = ui::openWindow<BuildAcc>();
    w->setMessage(message);
    if (closing == PleaseWaitClosing::SelfClosing)
        w->armSelfClose();
    else
        w->disarmSelfClose();
    if (hideBar) w->hideBar();
    w->show();
}

void HidePleaseWait()
{
    if (BuildAcc *w = ui::findWindow<BuildAcc>()) {
        w->hide();
        // The bar goes back to zero on hiding, so the next showing starts empty.
        w->setProgress(0);
    }
}

void setPleaseWaitProgress(double value)
{
    if (BuildAcc *w = ui::findWindow<BuildAcc>()) w->setProgress(value);
}

} // namespace app
