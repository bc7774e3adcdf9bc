/*
 * Drives the single BuildAcc window, found or made through the window registry; hiding keeps it,
 * so the next show reuses it.
 */
#include "ui_common/please_wait.h"

#include "ui_common/BuildAcc.h"
#include "ui_common/window_registry.h"

namespace ui {

void ShowPleaseWait(const QString &message, PleaseWaitClosing closing, bool hideBar)
{
    BuildAcc *w = openWindow<BuildAcc>();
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
    if (BuildAcc *w = findWindow<BuildAcc>()) {
        w->hide();
        // Reset here so that the next held show starts from an empty bar.
        w->setProgress(0);
    }
}

void setPleaseWaitProgress(double value)
{
    if (BuildAcc *w = findWindow<BuildAcc>()) w->setProgress(value);
}

} // namespace ui
