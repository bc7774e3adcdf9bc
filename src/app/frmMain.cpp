/*
 * The main window: a company selector, an account selector and a user list of parallel columns,
 * all read from the local database. The constructor starts Timer3, whose single run fills the
 * companies by name, the first company's accounts and that account's phones; a refresh request
 * starts Timer1, which clears every list and starts Timer3 again. Choosing a company reloads its
 * accounts and passes on to the first; choosing an account reloads its phones. m_companies,
 * m_accounts and m_rows grow and shrink with their lists' rows, so a row index picks the matching
 * record.
 */
#include "app/frmMain.h"

#include "app/main_commands.h"
#include "app/removal_records.h"
#include "data/database.h"
#include "data/settings.h"
#include "setup/Company.h"
#include "ui_common/busy_cursor.h"
#include "ui_common/column_scroll.h"
#include "ui_common/dialogs.h"
#include "ui_common/failure.h"
#include "ui_common/fonts.h"
#include "ui_common/please_wait.h"
#include "ui_common/program.h"
#include "ui_common/timers.h"
#include "ui_common/typed_combo.h"
#include "ui_common/window_registry.h"

#include "ui_frmMain.h"

#include <QIcon>
#include <QMouseEvent>

namespace {

// The toolbar pictures and the menu entry each one runs.
struct Picture
{
    // Object names of the tool button and of the menu action it triggers, and the icon's file name
    // without extension under :/toolbar.
    const char *image;
    const char *action;
    const char *file;
};
// Each pair is looked up by object name in the constructor, so both names must exist in the form.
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

} // namespace

frmMain::frmMain() : QMainWindow(nullptr), ui(std::make_unique<Ui::frmMain>())
{
    ui->setupUi(this);
    // No maximise button; with the fixed size set below, the window cannot be resized.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    ui->Label14->setText(data::settings::helpSiteAddress());
    ui->List12->setStyleSheet(QStringLiteral("QListWidget { color: red; }"));
    for (QLabel *heading : {ui->Label4, ui->Label5, ui->Label6, ui->Label8})
        ui::setPointSize(heading, 9.75);
    for (QListWidget *bold : {ui->List2, ui->List3}) {
        QFont f = bold->font();
        f.setBold(true);
        bold->setFont(f);
    }
    // Only a choice from a selector's list acts; typing in its box does nothing.
    ui::keepTypingAsTyped(ui->Combo1);
    ui::keepTypingAsTyped(ui->Combo2);
    // Both boxes show the text "Combo1" until FillMainWindow puts the current names in or empties
    // them.
    ui->Combo1->setEditText(QStringLiteral("Combo1"));
    ui->Combo2->setEditText(QStringLiteral("Combo1"));

    // The alias column is the only one the user selects in and scrolls; the others follow it.
    ui->List1->setSelectionMode(QAbstractItemView::SingleSelection);
    for (QListWidget *column : {ui->List8, ui->List12, ui->List2, ui->List3, ui->List4})
        ui::makeDisplayOnlyColumn(column);
    ui::followKeyColumn(ui->List1, {ui->List8, ui->List2, ui->List3, ui->List4, ui->List12});
    ui->List1->viewport()->installEventFilter(this);

    // Both timers act once per start, since each slot stops its timer first: Timer3 fills the
    // window, Timer1 clears it for a refill.
    ui::setUpTimer(Timer3, this, "Timer3", 100);
    connect(&Timer3, &QTimer::timeout, this, &frmMain::Timer3_Timer);
    ui::setUpTimer(Timer1, this, "Timer1", 10);
    connect(&Timer1, &QTimer::timeout, this, &frmMain::Timer1_Timer);

    connect(ui->Combo1, qOverload<int>(&QComboBox::activated), this, &frmMain::Combo1_Click);
    connect(ui->Combo2, qOverload<int>(&QComboBox::activated), this, &frmMain::Combo2_Click);
    // Must run before the toolbar loop: a tool button copies its action's enabled state, which
    // wireCommands may turn off.
    wireCommands();

    for (const Picture &p : kPictures) {
        auto *image = findChild<QToolButton *>(QLatin1String(p.image));
        auto *action = findChild<QAction *>(QLatin1String(p.action));
        image->setIcon(QIcon(QStringLiteral(":/toolbar/%1.png").arg(QLatin1String(p.file))));
        image->setEnabled(action->isEnabled());
        connect(image, &QToolButton::clicked, action, &QAction::trigger);
    }

    // The windows below the hub reach it through the link: its context and its refresh.
    ui::registerMainWindow(this, &m_context);
    connect(&ui::MainWindowNotifier::instance(), &ui::MainWindowNotifier::refreshRequested, this,
            &frmMain::requestRefresh);

    adjustSize();
    setFixedSize(sizeHint());
    // The first fill waits for the event loop, so construction itself does not read the database.
    Timer3.start();
}

frmMain::~frmMain() = default;

// The "0" keys stand until Timer3's fill sets the first company's and account's keys, or empty
// texts when there are none.
frmMain *frmMain::openForStart()
{
    frmMain *main = ui::openWindow<frmMain>();
    main->setCoId(QStringLiteral("0"));
    main->setAccId(QStringLiteral("0"));
    return main;
}

// Six actions get their own slot and every opening command goes through runCommand; object names
// are collected so any other named entry that is not a submenu can be disabled.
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
    wire(ui->AddCompany, &frmMain::AddCompany_Click);
    wire(ui->RemoveCo, &frmMain::RemoveCo_Click);
    wire(ui->RemoveAcc, &frmMain::RemoveAcc_Click);

    for (const app::Command &command : app::openingCommands()) {
        auto *action = findChild<QAction *>(QLatin1String(command.action));
        Q_ASSERT(action);
        // Each opening command is checked against its guard and opened with the selection's
        // context.
        connect(action, &QAction::triggered, this, [this, &command] { runCommand(command); });
        wired.insert(action->objectName());
    }

    // An entry whose window is not part of the program yet stays disabled.
    for (QAction *action : findChildren<QAction *>())
        if (!action->menu() && !action->objectName().isEmpty() && !wired.contains(action->objectName()))
            action->setEnabled(false);
}

// Each setter keeps m_context, which other windows reach through the registration, and its label
// in step.
void frmMain::setCoId(const QString &value)
{
    m_context.CoID = value;
    ui->Label16->setText(value);
}
void frmMain::setAccId(const QString &value)
{
    m_context.AccID = value;
    ui->Label18->setText(value);
}
void frmMain::setCompany(const QString &value)
{
    m_context.Company = value;
    ui->Label10->setText(value);
}
void frmMain::setAccount(const QString &value)
{
    m_context.Account = value;
    ui->Label12->setText(value);
}

// -1 when no alias row is selected.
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
    // List rows and m_rows are appended together in FillUserList, so the bound check only turns an
    // out-of-range row into an empty key.
    return row < 0 || row >= m_rows.size() ? QString() : m_rows.at(row).phoneId;
}

QString frmMain::selectedGroupMark() const
{
    const int row = selectedRow();
    return row < 0 || row >= m_rows.size() ? QString() : m_rows.at(row).group;
}

// Starting Timer1 rather than refilling at once defers the work to the event loop; requests made
// before it fires restart the same timer, so together they give one refresh.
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
    m_rows.clear();
    for (QListWidget *column : userColumns())
        column->clear();
}

void frmMain::clearAccountFacts()
{
    setAccId(QString());
    setAccount(QString());
    ui->Label3->clear();
    ui->Label17->clear();
}

// m_companies, Combo1 and List5 gain their rows together, so combo index i names m_companies[i];
// Combo1_Click relies on that.
void frmMain::addCompanies(const QList<store::companies::Listed> &companies)
{
    for (const store::companies::Listed &co : companies) {
        m_companies << co;
        ui->Combo1->addItem(co.name);
        ui->List5->addItem(co.id);
    }
}

void frmMain::addAccounts(const QList<store::accounts::Listed> &accounts)
{
    for (const store::accounts::Listed &acc : accounts) {
        m_accounts << acc;
        ui->Combo2->addItem(acc.account);
        ui->List13->addItem(acc.id);
    }
}

void frmMain::Timer3_Timer()
{
    Timer3.stop();
    FillMainWindow();
}

// Appends to the lists, so it expects them empty, as after construction or Timer1_Timer. No
// company clears every company and account text; a company with no accounts keeps the company but
// clears the account facts.
void frmMain::FillMainWindow()
{
    try {
        data::Connection c = data::Connection::local();
        const QList<store::companies::Listed> companies =
            store::companies::list(c, store::companies::Order::ByName);
        if (companies.isEmpty()) {
            ui->Combo1->setEditText(QString());
            ui->Combo2->setEditText(QString());
            setCoId(QString());
            setCompany(QString());
            clearAccountFacts();
            return;
        }
        addCompanies(companies);
        ui->Combo1->setEditText(companies.first().name);
        // m_companies was empty before addCompanies, so its first entry is the first company by
        // name.
        setCoId(m_companies.first().id);

        const QList<store::accounts::Listed> accounts = store::accounts::forCompany(c, coId());
        setCompany(ui->Combo1->itemText(0));
        if (accounts.isEmpty()) {
            ui->Combo2->setEditText(QString());
            clearAccountFacts();
            return;
        }
        addAccounts(accounts);
        ui->Combo2->setEditText(accounts.first().account);
        ui->Label3->setText(accounts.first().billcycle);
        ui->Label17->setText(accounts.first().service);
        setAccId(m_accounts.first().id);
        setAccount(ui->Combo2->itemText(0));

        // The first fill lists phones by group, while Combo2_Click lists them as stored, so
        // picking the same account again may reorder its rows.
        FillUserList(app::readUserRows(c, accId(), store::phones::Order::ByGroup));
    } catch (const data::Error &e) {
        ui::ShowFailure(e, QStringLiteral("The Companies And Accounts Could Not Be Read..."));
    }
}

void frmMain::FillUserList(const QList<app::UserRow> &rows)
{
    for (const app::UserRow &r : rows) {
        m_rows << r;
        ui->List1->addItem(r.alias);
        ui->List3->addItem(r.phonenumber);
        ui->List4->addItem(r.dcid);
        ui->List9->addItem(r.phoneId);
        ui->List8->addItem(r.group);
        ui->List12->addItem(r.repair);
        ui->List2->addItem(r.avgPeak);
    }
    // No user is selected after a fill, so commands that need one refuse until the user clicks a
    // row.
    ui->List1->clearSelection();
    ui->List1->setCurrentRow(-1);
}

void frmMain::Combo1_Click(int index)
{
    if (index < 0 || index >= m_companies.size()) return;
    ui::ShowPleaseWait(QStringLiteral("Filtering Users..."), ui::PleaseWaitClosing::SelfClosing, true);
    setCoId(m_companies.at(index).id);
    setCompany(ui->Combo1->itemText(index));
    ui->Combo2->clear();
    ui->List13->clear();
    m_accounts.clear();
    try {
        data::Connection c = data::Connection::local();
        addAccounts(store::accounts::forCompany(c, coId()));
    } catch (const data::Error &e) {
        ui::ShowFailure(e, QStringLiteral("The Accounts Of This Company Could Not Be Read..."));
    }
    // An empty count covers both a company without accounts and a failed read.
    if (ui->Combo2->count() == 0) {
        // A company without accounts: no account is current and no user is listed.
        ui->Combo2->setEditText(QString());
        clearAccountFacts();
        clearUserList();
        return;
    }
    // setCurrentIndex does not emit activated, so the first account is loaded by calling
    // Combo2_Click directly.
    ui->Combo2->setCurrentIndex(0);
    Combo2_Click(0);
}

void frmMain::Combo2_Click(int index)
{
    if (index < 0 || index >= m_accounts.size()) return;
    ui::ShowPleaseWait(QStringLiteral("Filtering Users..."), ui::PleaseWaitClosing::SelfClosing, true);
    setAccId(m_accounts.at(index).id);
    const QString chosen = ui->Combo2->itemText(index);
    clearUserList();
    try {
        data::Connection c = data::Connection::local();
        // The account's bill cycle and service are read again by key; when none is found the
        // labels keep their previous texts.
        if (const auto acc = store::accounts::listed(c, accId())) {
            ui->Combo2->setEditText(acc->account);
            ui->Label3->setText(acc->billcycle);
            ui->Label17->setText(acc->service);
        }
        setAccount(chosen);
        FillUserList(app::readUserRows(c, accId(), store::phones::Order::AsStored));
    } catch (const data::Error &e) {
        ui::ShowFailure(e, QStringLiteral("The Users Of This Account Could Not Be Read..."));
    }
}

void frmMain::Timer1_Timer()
{
    // Clears the selectors, their hidden key lists, the records and the user list, then leaves the
    // refill to Timer3.
    Timer1.stop();
    ui::ShowPleaseWait(QStringLiteral("Refreshing..."), ui::PleaseWaitClosing::SelfClosing, false);
    ui->Combo1->clear();
    ui->Combo2->clear();
    ui->List5->clear();
    ui->List13->clear();
    m_companies.clear();
    m_accounts.clear();
    clearUserList();
    Timer3.start();
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    // The event is passed on unchanged, so the list still handles the double click itself.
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
    // A selected row whose alias is empty counts as no selection.
    if (selectedAlias().isEmpty()) {
        ui::ShowMessage(QStringLiteral("Please Select A User..."));
        return false;
    }
    return true;
}

// Guard None needs no selection; every other guard needs a selected user, and GroupedUser also
// refuses a phone whose group mark is "-".
bool frmMain::guardPasses(app::Guard guard)
{
    if (guard == app::Guard::None) return true;
    if (!RequireSelectedUser()) return false;
    if (guard == app::Guard::GroupedUser && selectedGroupMark() == QLatin1String("-")) {
        ui::ShowMessage(QStringLiteral("Please Select A Grouped User..."));
        return false;
    }
    return true;
}

ui::PhoneContext frmMain::commandContext() const
{
    ui::PhoneContext context;
    // Copies the company and account part of the context, then adds the selected phone's key,
    // alias and group mark; with no selection those are empty.
    static_cast<ui::MainContext &>(context) = m_context;
    context.PhoneID = selectedPhoneId();
    context.Alias = selectedAlias();
    context.GroupMark = selectedGroupMark();
    return context;
}

void frmMain::runCommand(const app::Command &command)
{
    if (guardPasses(command.guard)) command.open(commandContext());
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
    // The main window is refreshed after success and after failure alike.
    try {
        ui::whileBusy([&] { app::removeUser(phoneId); });
    } catch (const data::Error &e) {
        ui::ShowFailure(e, QStringLiteral("The User Could Not Be Removed, Nothing Was Deleted..."));
        ui::RefreshMainWindow();
        return;
    }
    ui::ShowMessage(QStringLiteral("User has been deleted!"));
    ui::RefreshMainWindow();
}

// Shared by the company and account removals: an empty key shows the refusal, a No answer does
// nothing, a failure is shown, and the main window is refreshed after any attempt that was
// answered Yes.
void frmMain::removeCurrent(const QString &key, const QString &refusal, const QString &question,
                            const QString &title, void (*remove)(const QString &), const QString &failure)
{
    if (key.isEmpty()) {
        ui::ShowMessage(refusal);
        return;
    }
    if (!ui::AskYesNo(question, title)) return;
    try {
        ui::whileBusy([&] { remove(key); });
    } catch (const data::Error &e) {
        ui::ShowFailure(e, failure);
    }
    ui::RefreshMainWindow();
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

void frmMain::AddCompany_Click()
{
    // The whole set-up wizard runs; its closing window brings the main window back.
    ui::bringToFront(ui::openWindow<Company>());
    close();
}
