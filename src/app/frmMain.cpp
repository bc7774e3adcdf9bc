#include "app/frmMain.h"

#include "app/main_commands.h"
#include "app/main_window_api.h"
#include "app/main_window_records.h"
#include "app/removal_records.h"
#include "data/database.h"
#include "data/settings.h"
#include "setup/AddAccount.h"
#include "setup/AddNewUser.h"
#include "setup/Company.h"
#include "ui_common/column_scroll.h"
#include "ui_common/dialogs.h"
#include "ui_common/program.h"
#include "ui_common/timers.h"
#include "ui_common/typed_combo.h"
#include "ui_common/window_registry.h"

#include "ui_common/failure.h"
#include "ui_frmMain.h"

#include <QIcon>
#include <QMouseEvent>

namespace {

// The toolbar pictures and the menu entry each one runs.
struct Picture
{
    const char *image;
    const char *action;
    const char *file;
};
const Picture kPictures[] = {
    {"Image3", "AddUser", "add_user"},
    {"Image2", "RemoveUser", "remove_user"},
    {"Image4", "EditUser", "edit_user"},
    {"Image5", "Repair", "repair"},
    {"Image6", "MnuExpense", "expense"},
    {"Image7", "UserSummary", "user_summary"},
    {"Image8", "GroupManager", "group_summary"},
    {"Image9", "UserExpense", "user_expense_chart"},
    {"Image10", "ExpenseGroup", "group_expense_chart"},
    {"Image11", "UserUsage", "user_usage_graph"},
    {"Image12", "UsageGroup", "group_usage_graph"},
    {"Image1", "MessageCenter", "message_center"},
};

void initToolbarPictures();

} // namespace

// The toolbar pictures live in a resource of the static core library, registered by hand.
static void registerToolbarResource()
{
    Q_INIT_RESOURCE(toolbar);
}

namespace {
void initToolbarPictures()
{
    static const bool done = [] {
        registerToolbarResource();
        return true;
    }();
    Q_UNUSED(done);
}
} // namespace

frmMain::frmMain() : QMainWindow(nullptr), ui(std::make_unique<Ui::frmMain>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    ui->Label14->setText(data::settings::helpSiteAddress());
    ui->List12->setStyleSheet(QStringLiteral("QListWidget { color: red; }"));
    // The .ui holds whole points only.
    for (QLabel *heading : {ui->Label4, ui->Label5, ui->Label6, ui->Label8}) {
        QFont f = heading->font();
        f.setPointSizeF(9.75);
        heading->setFont(f);
    }
    for (QListWidget *bold : {ui->List2, ui->List3}) {
        QFont f = bold->font();
        f.setBold(true);
        bold->setFont(f);
    }
    // Only a choice from a selector's list acts; typing in its box does nothing.
    ui::keepTypingAsTyped(ui->Combo1);
    ui::keepTypingAsTyped(ui->Combo2);
    ui->Combo1->setEditText(QStringLiteral("Combo1"));
    ui->Combo2->setEditText(QStringLiteral("Combo1"));

    // The alias column is the only one the user selects in and scrolls; the others follow it.
    ui->List1->setSelectionMode(QAbstractItemView::SingleSelection);
    for (QListWidget *column : {ui->List8, ui->List12, ui->List2, ui->List3, ui->List4})
        ui::makeDisplayOnlyColumn(column);
    ui::followKeyColumn(ui->List1, {ui->List8, ui->List2, ui->List3, ui->List4, ui->List12});
    ui->List1->viewport()->installEventFilter(this);

    ui::setUpTimer(Timer3, this, "Timer3", 100);
    connect(&Timer3, &QTimer::timeout, this, &frmMain::Timer3_Timer);
    ui::setUpTimer(Timer1, this, "Timer1", 10);
    connect(&Timer1, &QTimer::timeout, this, &frmMain::Timer1_Timer);

    connect(ui->Combo1, qOverload<int>(&QComboBox::activated), this, &frmMain::Combo1_Click);
    connect(ui->Combo2, qOverload<int>(&QComboBox::activated), this, &frmMain::Combo2_Click);
    wireCommands();

    initToolbarPictures();
    for (const Picture &p : kPictures) {
        auto *image = findChild<QToolButton *>(QLatin1String(p.image));
        auto *action = findChild<QAction *>(QLatin1String(p.action));
        image->setIcon(QIcon(QStringLiteral(":/toolbar/%1.png").arg(QLatin1String(p.file))));
        image->setEnabled(action->isEnabled());
        connect(image, &QToolButton::clicked, action, &QAction::trigger);
    }

    adjustSize();
    setFixedSize(sizeHint());
    Timer3.start();
}

frmMain::~frmMain() = default;

void frmMain::wireCommands()
{
    QSet<QString> wired;
    auto wire = [&](QAction *action, void (frmMain::*slot)()) {
        connect(action, &QAction::triggered, this, slot);
        wired.insert(action->objectName());
    };
    wire(ui->FileExit, &frmMain::FileExit_Click);
    wire(ui->Refresh, &frmMain::Refresh_Click);
    wire(ui->RemoveUser, &frmMain::RemoveUser_Click);
    wire(ui->AddUser, &frmMain::AddUser_Click);
    wire(ui->EditUser, &frmMain::EditUser_Click);
    wire(ui->AddCompany, &frmMain::AddCompany_Click);
    wire(ui->AdditionalAccount, &frmMain::AdditionalAccount_Click);
    wire(ui->RemoveCo, &frmMain::RemoveCo_Click);
    wire(ui->RemoveAcc, &frmMain::RemoveAcc_Click);

    for (const app::Command &command : app::openingCommands()) {
        auto *action = findChild<QAction *>(QLatin1String(command.action));
        Q_ASSERT(action);
        connect(action, &QAction::triggered, this, [this, &command] { runCommand(command); });
        wired.insert(action->objectName());
    }

    // An entry whose window is not part of the program yet stays disabled.
    for (QAction *action : findChildren<QAction *>())
        if (!action->menu() && !action->objectName().isEmpty() && !wired.contains(action->objectName()))
            action->setEnabled(false);
}

QString frmMain::coId() const
{
    return ui->Label16->text();
}
QString frmMain::accId() const
{
    return ui->Label18->text();
}
QString frmMain::company() const
{
    return ui->Label10->text();
}
QString frmMain::account() const
{
    return ui->Label12->text();
}

int frmMain::selectedRow() const
{
    const QList<QListWidgetItem *> selected = ui->List1->selectedItems();
    return selected.isEmpty() ? -1 : ui->List1->row(selected.first());
}

QString frmMain::selectedAlias() const
{
    const int row = selectedRow();
    return row < 0 ? QString() : ui->List1->item(row)->text();
}

QString frmMain::selectedPhoneId() const
{
    const int row = selectedRow();
    return row < 0 || row >= ui->List9->count() ? QString() : ui->List9->item(row)->text();
}

QString frmMain::selectedGroupMark() const
{
    const int row = selectedRow();
    return row < 0 || row >= ui->List8->count() ? QString() : ui->List8->item(row)->text();
}

void frmMain::requestRefresh()
{
    Timer1.start();
}

QList<QListWidget *> frmMain::userColumns() const
{
    return {ui->List1, ui->List2, ui->List3, ui->List4, ui->List8, ui->List9, ui->List12};
}

void frmMain::clearUserList()
{
    for (QListWidget *column : userColumns())
        column->clear();
}

void frmMain::clearAccountFacts()
{
    ui->Label18->clear();
    ui->Label12->clear();
    ui->Label3->clear();
    ui->Label17->clear();
}

void frmMain::Timer3_Timer()
{
    Timer3.stop();
    FillMainWindow();
}

void frmMain::FillMainWindow()
{
    try {
        data::Connection c = data::Connection::local();
        const QList<app::CompanyItem> companies = app::readCompanies(c);
        if (companies.isEmpty()) {
            ui->Combo1->setEditText(QString());
            ui->Combo2->setEditText(QString());
            ui->Label16->clear();
            ui->Label10->clear();
            clearAccountFacts();
            return;
        }
        for (const app::CompanyItem &co : companies) {
            ui->Combo1->addItem(co.name);
            ui->List5->addItem(co.id);
        }
        ui->Combo1->setEditText(companies.first().name);
        ui->Label16->setText(ui->List5->item(0)->text());

        const QList<app::AccountItem> accounts = app::readAccounts(c, coId());
        ui->Label10->setText(ui->Combo1->itemText(0));
        if (accounts.isEmpty()) {
            ui->Combo2->setEditText(QString());
            clearAccountFacts();
            return;
        }
        for (const app::AccountItem &acc : accounts) {
            ui->Combo2->addItem(acc.account);
            ui->List13->addItem(acc.id);
        }
        ui->Combo2->setEditText(accounts.first().account);
        ui->Label3->setText(accounts.first().billcycle);
        ui->Label17->setText(accounts.first().service);
        ui->Label18->setText(ui->List13->item(0)->text());
        ui->Label12->setText(ui->Combo2->itemText(0));

        FillUserList(app::readUserRows(c, accId(), app::PhoneOrder::ByGroup));
    } catch (const data::Error &e) {
        ui::ShowFailure(e, QStringLiteral("The Companies And Accounts Could Not Be Read..."));
    }
}

void frmMain::FillUserList(const QList<app::UserRow> &rows)
{
    for (const app::UserRow &r : rows) {
        ui->List1->addItem(r.alias);
        ui->List3->addItem(r.phonenumber);
        ui->List4->addItem(r.dcid);
        ui->List9->addItem(r.phoneId);
        ui->List8->addItem(r.group);
        ui->List12->addItem(r.repair);
        ui->List2->addItem(r.avgPeak);
    }
    ui->List1->clearSelection();
    ui->List1->setCurrentRow(-1);
}

void frmMain::Combo1_Click(int index)
{
    if (index < 0 || index >= ui->List5->count()) return;
    app::ShowPleaseWait(QStringLiteral("Filtering Users..."), app::PleaseWaitClosing::SelfClosing, true);
    ui->Label16->setText(ui->List5->item(index)->text());
    ui->Label10->setText(ui->Combo1->itemText(index));
    ui->Combo2->clear();
    ui->List13->clear();
    try {
        data::Connection c = data::Connection::local();
        for (const app::AccountItem &acc : app::readAccounts(c, coId())) {
            ui->Combo2->addItem(acc.account);
            ui->List13->addItem(acc.id);
        }
    } catch (const data::Error &e) {
        ui::ShowFailure(e, QStringLiteral("The Accounts Of This Company Could Not Be Read..."));
    }
    if (ui->Combo2->count() == 0) {
        // A company without accounts: no account is current and no user is listed.
        ui->Combo2->setEditText(QString());
        clearAccountFacts();
        clearUserList();
        return;
    }
    ui->Combo2->setCurrentIndex(0);
    Combo2_Click(0);
}

void frmMain::Combo2_Click(int index)
{
    if (index < 0 || index >= ui->List13->count()) return;
    app::ShowPleaseWait(QStringLiteral("Filtering Users..."), app::PleaseWaitClosing::SelfClosing, true);
    ui->Label18->setText(ui->List13->item(index)->text());
    const QString chosen = ui->Combo2->itemText(index);
    clearUserList();
    try {
        data::Connection c = data::Connection::local();
        if (const auto acc = app::readAccount(c, accId())) {
            ui->Combo2->setEditText(acc->account);
            ui->Label3->setText(acc->billcycle);
            ui->Label17->setText(acc->service);
        }
        ui->Label12->setText(chosen);
        FillUserList(app::readUserRows(c, accId(), app::PhoneOrder::AsStored));
    } catch (const data::Error &e) {
        ui::ShowFailure(e, QStringLiteral("The Users Of This Account Could Not Be Read..."));
    }
}

void frmMain::Timer1_Timer()
{
    Timer1.stop();
    app::ShowPleaseWait(QStringLiteral("Refreshing..."), app::PleaseWaitClosing::SelfClosing, false);
    ui->Combo1->clear();
    ui->Combo2->clear();
    ui->List5->clear();
    ui->List13->clear();
    clearUserList();
    Timer3.start();
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->List1->viewport() && event->type() == QEvent::MouseButtonDblClick) List1_DblClick();
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::List1_DblClick()
{
    // Runs Tools > "User Summary", guard included.
    if (ui->UserSummary->isEnabled()) ui->UserSummary->trigger();
}

bool frmMain::RequireSelectedUser()
{
    if (selectedAlias().isEmpty()) {
        ui::ShowMessage(QStringLiteral("Please Select A User..."));
        return false;
    }
    return true;
}

void frmMain::runCommand(const app::Command &command)
{
    if (command.guard != app::Guard::None) {
        if (!RequireSelectedUser()) return;
        if (command.guard == app::Guard::GroupedUser && selectedGroupMark() == QLatin1String("-")) {
            ui::ShowMessage(QStringLiteral("Please Select A Grouped User..."));
            return;
        }
    }
    // The values are copied now: the opened window keeps them whatever the main window does next.
    QList<QPair<QString, QString>> copies;
    for (const app::HolderCopy &h : command.holders) {
        QString value;
        switch (h.value) {
        case app::ContextValue::CoID:
            value = coId();
            break;
        case app::ContextValue::AccID:
            value = accId();
            break;
        case app::ContextValue::Company:
            value = company();
            break;
        case app::ContextValue::Account:
            value = account();
            break;
        case app::ContextValue::AccountWithPrefix:
            value = QStringLiteral("Acc. #: ") + account();
            break;
        case app::ContextValue::PhoneID:
            value = selectedPhoneId();
            break;
        case app::ContextValue::Alias:
            value = selectedAlias();
            break;
        }
        copies << qMakePair(QString::fromLatin1(h.holder), value);
    }
    QWidget *target = command.open();
    if (command.order == app::HolderOrder::ShowFirst) ui::bringToFront(target);
    for (const auto &[holder, value] : copies)
        ui::setHolder(target, holder, value);
    if (command.order == app::HolderOrder::HoldersFirst) ui::bringToFront(target);
}

void frmMain::FileExit_Click()
{
    close();
    ui::endProgram();
}

void frmMain::Refresh_Click()
{
    requestRefresh();
}

void frmMain::RemoveUser_Click()
{
    if (!RequireSelectedUser()) return;
    const QString phoneId = selectedPhoneId();
    if (!ui::AskYesNo(QStringLiteral("Warning! This will completely remove this user from your system!  "
                                     "Would you like to continue?"),
                      QStringLiteral("Remove User?")))
        return;
    try {
        app::removeUser(phoneId);
    } catch (const data::Error &e) {
        ui::ShowFailure(e, QStringLiteral("The User Could Not Be Removed, Nothing Was Deleted..."));
        app::RefreshMainWindow();
        return;
    }
    ui::ShowMessage(QStringLiteral("User has been deleted!"));
    app::RefreshMainWindow();
}

void frmMain::removeCurrent(const QString &key, const QString &refusal, const QString &question,
                            const QString &title, void (*remove)(const QString &), const QString &failure)
{
    if (key.isEmpty()) {
        ui::ShowMessage(refusal);
        return;
    }
    if (!ui::AskYesNo(question, title)) return;
    try {
        remove(key);
    } catch (const data::Error &e) {
        ui::ShowFailure(e, failure);
    }
    app::RefreshMainWindow();
}

void frmMain::RemoveCo_Click()
{
    removeCurrent(coId(), QStringLiteral("Please Select A Company..."),
                  QStringLiteral("Are You Sure You Want To Completely Remove This Company?"), QString(),
                  &app::removeCompany,
                  QStringLiteral("The Company Could Not Be Removed, Nothing Was Deleted..."));
}

void frmMain::RemoveAcc_Click()
{
    removeCurrent(accId(), QStringLiteral("Please Select An Account..."),
                  QStringLiteral("Are You Sure You Want To Completely Remove This Account?"),
                  QStringLiteral("Remove Account?"), &app::removeAccount,
                  QStringLiteral("The Account Could Not Be Removed, Nothing Was Deleted..."));
}

void frmMain::AddUser_Click()
{
    AddNewUser::openForAdd(accId(), coId());
}

void frmMain::EditUser_Click()
{
    if (!RequireSelectedUser()) return;
    AddNewUser::openForEdit(accId(), coId(), selectedPhoneId());
}

void frmMain::AddCompany_Click()
{
    // The whole set-up wizard runs; its closing window brings the main window back.
    ui::bringToFront(ui::openWindow<Company>());
    close();
}

void frmMain::AdditionalAccount_Click()
{
    AddAccount *w = ui::openWindow<AddAccount>();
    w->preselectCompany(coId());
    ui::bringToFront(w);
}
