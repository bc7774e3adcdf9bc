#include "app/main_commands.h"

#include "ui_common/window_registry.h"

namespace app {

namespace {
template <class T> QWidget *opener() { return ui::openWindow<T>(); }
} // namespace

const QList<Command> &openingCommands()
{
    static const QList<Command> all = {};
    return all;
}

} // namespace app
