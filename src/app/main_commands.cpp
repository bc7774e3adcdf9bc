#include "app/main_commands.h"

#include "app/DlrInfo.h"
#include "app/FrmTerminology.h"
#include "app/PrgrmInfo.h"
#include "ui_common/window_registry.h"

namespace app {

namespace {
template <class T> QWidget *opener() { return ui::openWindow<T>(); }
} // namespace

const QList<Command> &openingCommands()
{
    static const QList<Command> all = {
        {"Terminology", Guard::None, &opener<FrmTerminology>, {}, HolderOrder::ShowFirst},
        {"DlrInformation", Guard::None, &opener<DlrInfo>, {}, HolderOrder::ShowFirst},
        {"DealerInformation", Guard::None, &opener<PrgrmInfo>, {}, HolderOrder::ShowFirst},
    };
    return all;
}

} // namespace app
