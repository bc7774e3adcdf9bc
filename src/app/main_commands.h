#pragma once

#include <QList>
#include <QWidget>

// A main-window command that opens a window: its guard, its target, the context values it copies
// into the target's holders, and whether the target is shown before or after they are written.
// The copy is a snapshot: later changes in the main window do not reach the opened window.
namespace app {

enum class Guard { None, SelectedUser, GroupedUser };
enum class ContextValue { CoID, AccID, Company, Account, AccountWithPrefix, PhoneID, Alias };
enum class HolderOrder { HoldersFirst, ShowFirst };

struct HolderCopy
{
    const char *holder;
    ContextValue value;
};

struct Command
{
    const char *action; // the menu entry's object name
    Guard guard;
    QWidget *(*open)(); // creates the target or gives the live one
    QList<HolderCopy> holders;
    HolderOrder order;
};

// The commands that open a window, each as one row.
const QList<Command> &openingCommands();

} // namespace app
