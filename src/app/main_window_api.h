#pragma once

#include <QString>

#include <optional>

// What other windows may ask of the main window and the please-wait window.
namespace app {

// The main window's current company and account, read live (the accessory cart, the message
// centre and the problem report read it themselves). None while the main window is closed.
struct MainContext
{
    QString CoID;
    QString AccID;
    QString Company;
    QString Account;
};
std::optional<MainContext> liveMainContext();

// Asks the main window to reload everything it shows, about 10 ms later, after the asking event
// has finished; requests made before it runs coalesce into one. A closed main window is created
// hidden and fills itself.
void RefreshMainWindow();

// Shows the main window, creating it when it does not exist (it fills itself 100 ms later).
void showMainWindow();
// True while the main window exists and is shown.
bool mainWindowShown();

// The please-wait window.
enum class PleaseWaitClosing { SelfClosing, Held };
void ShowPleaseWait(const QString &message, PleaseWaitClosing closing, bool hideBar);
void HidePleaseWait();
// Sets the bar of a held please-wait window; values outside 0..100 take the nearer bound.
void setPleaseWaitProgress(double value);

} // namespace app
