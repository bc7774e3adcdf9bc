/*
 * Keeps one process-wide link to the main window: a guarded pointer to it, the context member it
 * registered, and the maker app/ installed. Every read goes through liveMain, so a destroyed
 * window counts as absent, and showing or refreshing with none alive calls the maker.
 */
#include "ui_common/main_window_link.h"

#include "ui_common/window_registry.h"

namespace ui {

namespace {

struct Link
{
    // A QPointer, so a deleted main window reads as null and its context pointer is no longer
    // followed.
    QPointer<QWidget> main;
    const MainContext *context = nullptr;
    QWidget *(*make)() = nullptr;
};

Link &link()
{
    static Link l;
    return l;
}

QWidget *liveMain()
{
    return link().main.data();
}

QWidget *mainOrMade()
{
    if (QWidget *main = liveMain()) return main;
    return link().make ? link().make() : nullptr;
}

} // namespace

MainWindowNotifier &MainWindowNotifier::instance()
{
    static MainWindowNotifier notifier;
    return notifier;
}

void registerMainWindow(QWidget *main, const MainContext *context)
{
    link().main = main;
    link().context = context;
}

void setMainWindowMaker(QWidget *(*make)())
{
    link().make = make;
}

std::optional<MainContext> liveMainContext()
{
    if (!liveMain() || !link().context) return std::nullopt;
    return *link().context;
}

void RefreshMainWindow()
{
    if (liveMain())
        emit MainWindowNotifier::instance().refreshRequested();
    else
        mainOrMade(); // created hidden, it fills itself
}

void showMainWindow()
{
    if (QWidget *main = mainOrMade()) bringToFront(main);
}

bool mainWindowShown()
{
    const QWidget *main = liveMain();
    return main && main->isVisible();
}

} // namespace ui
