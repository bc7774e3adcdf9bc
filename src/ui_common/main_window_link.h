#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

// What the feature windows need of the main window, without knowing it: its current context,
// its refresh, and whether it is shown. The main window registers itself here; app/ makes it.
namespace ui {

// The main window's current company and account, as text.
struct MainContext
{
    QString CoID;
    QString AccID;
    QString Company;
    QString Account;
};

// The current context with the selected user of the main window's list (empty fields with no
// row selected): what a command of the main window hands to the window it opens.
struct PhoneContext : MainContext
{
    QString PhoneID;
    QString Alias;
    QString GroupMark;
};

// Carries the refresh requests to the main window, which listens to refreshRequested().
class MainWindowNotifier : public QObject
{
    Q_OBJECT
public:
    static MainWindowNotifier &instance();

signals:
    void refreshRequested();
};

// The main window registers itself and the member that holds its current context (which must
// live as long as the window). A window that is gone is no longer read.
void registerMainWindow(QWidget *main, const MainContext *context);
// How a main window is made when one is asked for while none exists (registered by app/).
void setMainWindowMaker(QWidget *(*make)());

// The main window's current context, read live (the accessory cart, the message centre and the
// problem report read it themselves). None while the main window is closed.
std::optional<MainContext> liveMainContext();

// Asks the main window to reload everything it shows, about 10 ms later, after the asking event
// has finished; requests made before it runs coalesce into one. A closed main window is created
// hidden and fills itself.
void RefreshMainWindow();

// Shows the main window, creating it when it does not exist (it fills itself 100 ms later).
void showMainWindow();
// True while the main window exists and is shown.
bool mainWindowShown();

} // namespace ui
