/*
 * Adds a carrier account to a company chosen by the window's opener, then hands on to the phone
 * step. The constructor fills the company picker from the working database. It keeps the keys in
 * m_companyIds in the same order as the names in Combo1 and the keys in List1. openFor then
 * preselects one company, and an event filter keeps the picker locked. Command1 fills defaults and
 * checks that the company still exists, that an account number was typed and that the phone count
 * is valid. It then stores the account and opens Aliases with the new account's key before
 * closing.
 */
#include "setup/AddAccount.h"

#include "data/database.h"
#include "setup/Aliases.h"
#include "setup/company_records.h"
#include "setup/phone_records.h"
#include "setup/user_entry.h"
#include "store/accounts.h"
#include "store/common.h"
#include "store/companies.h"
#include "ui_AddAccount.h"
#include "ui_common/dialogs.h"
#include "ui_common/failure.h"
#include "ui_common/typed_combo.h"
#include "ui_common/window_registry.h"

#include <QLineEdit>

AddAccount::AddAccount(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::AddAccount>())
{
    ui->setupUi(this);
    // What is typed into the provider, phone-count and billing-day boxes is stored as typed.
    for (QComboBox *combo : {ui->Combo4, ui->Combo2, ui->Combo3})
        ui::keepTypingAsTyped(combo);
    // A read failure is shown but the window still opens with no companies, and any save is then
    // refused for lacking a company.
    try {
        data::Connection c = data::Connection::local();
        for (const store::companies::Listed &co :
             store::companies::list(c, store::companies::Order::AsStored)) {
            m_companyIds << co.id;
            ui->Combo1->addItem(co.name);
            ui->List1->addItem(co.id);
        }
    } catch (const data::Error &e) {
        ui::ShowFailure(e, QStringLiteral("The Companies Could Not Be Read..."));
    }
    // The pickers start with nothing chosen until preselectCompany picks one.
    ui->Combo1->setCurrentIndex(-1);
    ui->List1->setCurrentRow(-1);
    ui->Combo2->addItems(setup::phoneCountChoices());
    ui->Combo2->setCurrentIndex(-1);
    ui->Combo3->setCurrentIndex(-1);
    ui->Combo4->setCurrentIndex(-1);
    ui->Combo4->setEditText(store::accounts::SelectYourProvider);
    // The window opens with the focus here: typing replaces the opening text, as Tab into it would.
    ui->Combo4->lineEdit()->selectAll();

    // The company selector is locked: it shows the opener's choice and takes no input.
    ui->Combo1->installEventFilter(this);

    connect(ui->Command1, &QPushButton::clicked, this, &AddAccount::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &AddAccount::Command2_Click);
}

AddAccount::~AddAccount() = default;

bool AddAccount::eventFilter(QObject *watched, QEvent *event)
{
    // The lock takes no choice, but Tab and Shift+Tab still move the focus on.
    if (watched == ui->Combo1 && ui::lockedComboSwallows(event)) return true;
    return QWidget::eventFilter(watched, event);
}

AddAccount *AddAccount::openFor(const ui::MainContext &context)
{
    AddAccount *w = ui::openWindow<AddAccount>();
    // A CoID not in the list gives indexOf -1, which leaves both selectors empty.
    w->preselectCompany(context.CoID);
    ui::bringToFront(w);
    return w;
}

void AddAccount::preselectCompany(const QString &coId)
{
    // One index serves m_companyIds, List1 and Combo1 alike, because the constructor filled all
    // three in the same order.
    m_chosen = int(m_companyIds.indexOf(coId));
    ui->List1->setCurrentRow(m_chosen);
    ui->Combo1->setCurrentIndex(m_chosen);
}

void AddAccount::Command1_Click()
{
    using setup::entry::defaultIfEmpty;
    const QString &na = store::NA;
    // A blank billing day, password or provider is stored as NA; the account number and phone
    // count have no default and are checked below.
    defaultIfEmpty(ui->Combo3, na);
    defaultIfEmpty(ui->Text3, na);
    defaultIfEmpty(ui->Combo4, na);

    // value() yields an empty key for -1, which skips the lookup and leads to the "You Must
    // Select" refusal.
    const QString companyId = m_companyIds.value(m_chosen);
    bool companyThere = false;
    try {
        // The company may have been removed in the main window since this window opened.
        if (!companyId.isEmpty()) {
            data::Connection c = data::Connection::local();
            companyThere = store::companies::exists(c, companyId);
        }
    } catch (const data::Error &e) {
        ui::ShowFailure(e, QStringLiteral("The Account Could Not Be Stored, Please Try Again..."));
        return;
    }
    if (!companyThere) {
        ui::ShowMessage(QStringLiteral("You Must Select A Company To Add Account To"));
        return;
    }
    if (ui->Text2->text().isEmpty()) {
        ui::ShowMessage(QStringLiteral("Please Enter An Account Number"));
        return;
    }
    const QString phoneCount = ui->Combo2->currentText();
    // The count is only validated here; the text as typed goes on to Aliases, which parses it
    // again.
    if (!setup::phoneCount(phoneCount)) {
        ui::ShowMessage(QStringLiteral("Please Enter The Number Of Phones"));
        return;
    }

    QString accountId;
    try {
        accountId = setup::addAccount(companyId, {.account = ui->Text2->text(),
                                                  .password = ui->Text3->text(),
                                                  .service = ui->Combo4->currentText(),
                                                  .billcycle = ui->Combo3->currentText()});
    } catch (const data::Error &e) {
        ui::ShowFailure(e, QStringLiteral("The Account Could Not Be Stored, Please Try Again..."));
        return;
    }
    // Aliases receives the company's shown name for its heading, along with the new account's key.
    Aliases::open(companyId, accountId, phoneCount, ui->Combo1->currentText());
    close();
}

void AddAccount::Command2_Click()
{
    close();
}
