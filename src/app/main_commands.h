#pragma once

#include "ui_common/main_window_link.h"

#include <QList>

// The main window's commands that open a window, one row each: the menu entry, its guard, and
// the opened window's typed opener, called with the main window's context and selected user as
// they are at that moment. The opener writes the window's holders itself; what it is handed is a
// snapshot, so later changes in the main window do not reach the opened window.
namespace app {

enum class Guard {
    None,
    SelectedUser, // "Please Select A User..." without a selected row
    GroupedUser,  // and "Please Select A Grouped User..." for a phone of its own plan
};

struct Command
{
    const char *action; // the menu entry's object name
    Guard guard;
    void (*open)(const ui::PhoneContext &context);
};

// The commands that open a window, each as one row. A menu entry with no row stays disabled.
const QList<Command> &openingCommands();

} // namespace app
