#include "app/main_commands.h"

#include "app/DlrInfo.h"
#include "app/FrmTerminology.h"
#include "app/PrgrmInfo.h"
#include "monthly/Expense.h"
#include "monthly/MoUpdate.h"
#include "monthly/Repairs.h"
#include "ui_common/window_registry.h"

namespace app {

namespace {
template <class T> QWidget *opener()
{
    return ui::openWindow<T>();
}
} // namespace

const QList<Command> &openingCommands()
{
    static const QList<Command> all = {
        {"Repair",
         Guard::SelectedUser,
         &opener<Repairs>,
         {{"Label5", ContextValue::CoID},
          {"Label8", ContextValue::AccID},
          {"Label4", ContextValue::PhoneID},
          {"Label3", ContextValue::Alias}},
         HolderOrder::HoldersFirst},
        {"MnuExpense",
         Guard::SelectedUser,
         &opener<Expense>,
         {{"CoID", ContextValue::CoID}, {"AccID", ContextValue::AccID}, {"PhoneID", ContextValue::PhoneID}},
         HolderOrder::HoldersFirst},
        {"MonthlyUpdate",
         Guard::None,
         &opener<MoUpdate>,
         {{"id", ContextValue::CoID}, {"acntid", ContextValue::AccID}},
         HolderOrder::HoldersFirst},
        {"Terminology", Guard::None, &opener<FrmTerminology>, {}, HolderOrder::ShowFirst},
        {"DlrInformation", Guard::None, &opener<DlrInfo>, {}, HolderOrder::ShowFirst},
        {"DealerInformation", Guard::None, &opener<PrgrmInfo>, {}, HolderOrder::ShowFirst},
    };
    return all;
}

} // namespace app
