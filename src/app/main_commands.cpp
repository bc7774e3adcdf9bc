/*
 * Holds the table of the main window's window-opening commands, built once on the first call and
 * returned by reference from then on. Each row pairs a menu entry's object name with a guard and
 * an opener. Most openers are lambdas that pass on the whole snapshot or only the keys their
 * window takes; the windows that take nothing share the showOnly template.
 */
#include "app/main_commands.h"

#include "app/DlrInfo.h"
#include "app/PrgrmInfo.h"
#include "dealer_link/FrmAccessories.h"
#include "dealer_link/FrmMessages.h"
#include "dealer_link/UpdateInfo.h"
#include "expense_reports/ExpReportWiz.h"
#include "expense_reports/GrpReportWiz.h"
#include "monthly/Expense.h"
#include "monthly/MoUpdate.h"
#include "monthly/Repairs.h"
#include "setup/AddAccount.h"
#include "setup/AddNewUser.h"
#include "ui_common/FrmTerminology.h"
#include "ui_common/window_registry.h"
#include "usage_reports/GrpManager.h"
#include "usage_reports/GrpUsageWiz.h"
#include "usage_reports/IndvSummary.h"
#include "usage_reports/PreGrpUsgDt.h"
#include "usage_reports/PreUsrUsgDt.h"
#include "usage_reports/UsageReportWiz.h"

namespace app {

namespace {
// A window that takes nothing from the main window: shown, or brought to the front.
template <class T> void showOnly(const ui::PhoneContext &)
{
    // The context is ignored; the parameter is there only so that &showOnly<T> matches
    // Command::open and fits the table directly.
    ui::bringToFront(ui::openWindow<T>());
}
} // namespace

const QList<Command> &openingCommands()
{
    using C = const ui::PhoneContext &;
    // A function-local static, so the list is built on first use and the returned reference stays
    // valid for the rest of the run. None of the lambdas captures anything, which lets each
    // convert to the plain function pointer Command::open. Only GroupManager uses the GroupedUser
    // guard. Rows guarded by None may be run with no user selected, and their openers read only
    // the company and account keys or the whole snapshot.
    static const QList<Command> all = {
        {"AddUser", Guard::None, [](C c) { AddNewUser::openForAdd(c.AccID, c.CoID); }},
        {"EditUser", Guard::SelectedUser, [](C c) { AddNewUser::openForEdit(c.AccID, c.CoID, c.PhoneID); }},
        {"AdditionalAccount", Guard::None, [](C c) { AddAccount::openFor(c); }},
        {"Repair", Guard::SelectedUser, [](C c) { Repairs::openFor(c); }},
        {"MnuExpense", Guard::SelectedUser, [](C c) { Expense::openFor(c); }},
        {"MonthlyUpdate", Guard::None, [](C c) { MoUpdate::openFor(c); }},
        {"Terminology", Guard::None, &showOnly<FrmTerminology>},
        {"DlrInformation", Guard::None, &showOnly<DlrInfo>},
        {"DealerInformation", Guard::None, &showOnly<PrgrmInfo>},
        {"UsageGroup", Guard::None, [](C c) { GrpUsageWiz::openFor(c); }},
        {"UserUsage", Guard::SelectedUser, [](C c) { UsageReportWiz::openFor(c.PhoneID); }},
        {"GroupManager", Guard::GroupedUser, [](C c) { GrpManager::openFor(c.PhoneID); }},
        {"UserSummary", Guard::SelectedUser, [](C c) { IndvSummary::openFor(c); }},
        {"BuyAccessories", Guard::None, &showOnly<FrmAccessories>},
        {"MessageCenter", Guard::None, &showOnly<FrmMessages>},
        {"ExpenseGroup", Guard::None, [](C c) { GrpReportWiz::openFor(c); }},
        {"UserExpense", Guard::SelectedUser, [](C c) { ExpReportWiz::openFor(c); }},
        {"UserUsageData", Guard::SelectedUser, [](C c) { PreUsrUsgDt::openFor(c); }},
        {"GroupUsageData", Guard::None, [](C c) { PreGrpUsgDt::openFor(c); }},
        {"OptionsUpdate", Guard::None, [](C c) { UpdateInfo::openFor(c); }},
    };
    return all;
}

} // namespace app
