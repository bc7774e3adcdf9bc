/*
 * Shows and edits the held company and account. Creation and openFor set the held ids and start
 * Timer1, and its tick clears and locks every field, then reads the dealer, company, account and
 * password and fills the fields. Only when both company and account are found does it record the
 * shown ids and enable the save buttons Command2 and Command5. The edit buttons unlock one group
 * of fields. A save writes the defaulted values back into the fields, stores them under the shown
 * id and relocks the group on success. eventFilter keeps locked combo boxes from taking a choice,
 * and Command3 refreshes the accessory catalogue from the dealer.
 */
#include "dealer_link/UpdateInfo.h"

#include "ui_UpdateInfo.h"

#include "data/database.h"
#include "dealer_link/update_info_records.h"
#include "store/accounts.h"
#include "store/companies.h"
#include "store/dealer.h"
#include "ui_common/dialogs.h"
#include "ui_common/failure.h"
#include "ui_common/locked_field.h"
#include "ui_common/main_window_link.h"
#include "ui_common/timers.h"
#include "ui_common/typed_combo.h"
#include "ui_common/window_registry.h"
#include "ui_common/window_wait.h"

#include <QLineEdit>

namespace {

} // namespace

UpdateInfo::UpdateInfo(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::UpdateInfo>())
{
    ui->setupUi(this);
    // The lists also take typing, stored as typed.
    for (QComboBox *combo : {ui->state, ui->Provider, ui->BillCycle}) {
        ui::keepTypingAsTyped(combo);
        combo->setCurrentIndex(-1);
        combo->installEventFilter(this);
    }
    ui->Provider->setEditText(store::accounts::SelectYourProvider);
    clearFields();
    // Every field opens locked; only Command4 or Command1 unlocks a group.
    setLocked(companyFields() + accountFields(), true);

    ui::setUpTimer(Timer1, this, "Timer1", 10);
    connect(&Timer1, &QTimer::timeout, this, &UpdateInfo::Timer1_Timer);
    connect(ui->Command4, &QPushButton::clicked, this, &UpdateInfo::Command4_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &UpdateInfo::Command2_Click);
    connect(ui->Command1, &QPushButton::clicked, this, &UpdateInfo::Command1_Click);
    connect(ui->Command5, &QPushButton::clicked, this, &UpdateInfo::Command5_Click);
    connect(ui->Command3, &QPushButton::clicked, this, &UpdateInfo::Command3_Click);
    connect(ui->Command6, &QPushButton::clicked, this, &UpdateInfo::Command6_Click);
    // The first load runs on Timer1's tick, not here.
    Timer1.start();
}

UpdateInfo::~UpdateInfo() = default;

// Sets the held ids and their labels, then restarts Timer1, so a window opened again reloads for
// these ids and drops unsaved edits.
UpdateInfo *UpdateInfo::openFor(const ui::MainContext &context)
{
    UpdateInfo *w = ui::openWindow<UpdateInfo>();
    ui::bringToFront(w);
    w->m_heldAccountId = context.AccID;
    w->ui->AccID->setText(context.AccID);
    w->m_heldCompanyId = context.CoID;
    w->ui->CoID->setText(context.CoID);
    // Opened again, it loads for the company and account just written; edits not saved go.
    w->Timer1.start();
    return w;
}

QList<QWidget *> UpdateInfo::companyFields() const
{
    return {ui->Company, ui->addy1,    ui->addy2,   ui->city, ui->state,
            ui->zip,     ui->PhoneNum, ui->contact, ui->email};
}

QList<QWidget *> UpdateInfo::accountFields() const
{
    return {ui->Provider, ui->BillCycle, ui->Account, ui->Password};
}

void UpdateInfo::setLocked(const QList<QWidget *> &fields, bool locked)
{
    for (QWidget *field : fields)
        ui::lockField(field, locked); // a combo box's list stays shut too (eventFilter)
}

bool UpdateInfo::eventFilter(QObject *watched, QEvent *event)
{
    // A locked list takes no choice; Tab and Shift+Tab still move the focus on.
    auto *combo = qobject_cast<QComboBox *>(watched);
    // Applies only to a combo box whose line edit is read-only, that is, a locked one;
    // lockedComboSwallows decides which events are dropped by returning true.
    if (combo && combo->lineEdit()->isReadOnly() && ui::lockedComboSwallows(event)) return true;
    return QWidget::eventFilter(watched, event);
}

// Clearing the shown ids and disabling both saves means a load that fails or stops part way leaves
// nothing to save.
void UpdateInfo::clearFields()
{
    for (QLineEdit *box : {ui->Company, ui->addy1, ui->addy2, ui->city, ui->zip, ui->PhoneNum, ui->contact,
                           ui->email, ui->Account, ui->Password})
        box->clear();
    ui->state->setEditText(QString());
    ui->BillCycle->setEditText(QString());
    ui->Provider->setEditText(store::accounts::SelectYourProvider);
    m_shownCompanyId.clear();
    m_shownAccountId.clear();
    m_passwordUnread = false;
    ui->Command2->setEnabled(false);
    ui->Command5->setEnabled(false);
}

void UpdateInfo::Timer1_Timer()
{
    Timer1.stop();
    clearFields();
    setLocked(companyFields() + accountFields(), true);
    std::optional<store::companies::Details> company;
    std::optional<store::accounts::Listed> account;
    // The password is read separately: a SecretError is logged and loading goes on with an empty
    // password, while any other database error aborts with every field cleared and locked.
    bool passwordRead = true;
    QString password;
    try {
        data::Connection c = data::Connection::local();
        const auto dealer = store::dealer::first(c);
        // Without a dealer row the id is empty, and the catalogue refresh receives it as it is.
        m_dealerId = dealer ? dealer->dealerid : QString();
        ui->DlrID->setText(m_dealerId);
        company = store::companies::byId(c, m_heldCompanyId);
        account = store::accounts::listed(c, m_heldAccountId);
        if (account) {
            try {
                password =
                    store::accounts::byId(c, m_heldAccountId).value_or(store::accounts::Row{}).password;
            } catch (const data::SecretError &e) {
                data::logFailure(e, "information update, account password");
                passwordRead = false;
            }
        }
    } catch (const data::Error &e) {
        ui::ShowFailure(e, QStringLiteral("The Company And Account Could Not Be Read..."));
        return;
    }
    // Whatever was found is shown, but the saves are enabled only when both company and account
    // exist.
    if (company) {
        ui->Company->setText(company->companyname);
        ui->addy1->setText(company->addressline1);
        ui->addy2->setText(company->addressline2);
        ui->city->setText(company->city);
        ui->state->setEditText(company->state);
        ui->zip->setText(company->zip);
        ui->PhoneNum->setText(company->phonenumber);
        ui->contact->setText(company->contactname);
        ui->email->setText(company->email);
    }
    if (account) {
        ui->Provider->setEditText(account->service);
        ui->BillCycle->setEditText(account->billcycle);
        ui->Account->setText(account->account);
        ui->Password->setText(password);
    }
    if (!company) {
        ui::ShowMessage(QStringLiteral("This Company Has Been Removed..."));
        return;
    }
    if (!account) {
        ui::ShowMessage(QStringLiteral("This Account Has Been Removed..."));
        return;
    }
    m_shownCompanyId = m_heldCompanyId;
    m_shownAccountId = m_heldAccountId;
    ui->Command2->setEnabled(true);
    ui->Command5->setEnabled(true);
    if (!passwordRead) {
        // Set so that saving the account with an empty password is refused rather than overwriting
        // the stored one.
        m_passwordUnread = true;
        ui::ShowMessage(data::passwordUnreadableText());
    }
}

void UpdateInfo::Command4_Click()
{
    setLocked(companyFields(), false);
}

void UpdateInfo::Command1_Click()
{
    setLocked(accountFields(), false);
}

void UpdateInfo::Command2_Click()
{
    // The company name is the only required field.
    if (ui->Company->text().isEmpty()) {
        ui::ShowMessage(QStringLiteral("Company Name Cannot Be Empty"));
        return;
    }
    const store::companies::Details shown =
        dealer_link::companyWithDefaults({.companyname = ui->Company->text(),
                                          .addressline1 = ui->addy1->text(),
                                          .addressline2 = ui->addy2->text(),
                                          .phonenumber = ui->PhoneNum->text(),
                                          .contactname = ui->contact->text(),
                                          .city = ui->city->text(),
                                          .state = ui->state->currentText(),
                                          .zip = ui->zip->text(),
                                          .email = ui->email->text()});
    // The fields are refilled with the defaulted values, so they show what is being saved.
    ui->addy1->setText(shown.addressline1);
    ui->addy2->setText(shown.addressline2);
    ui->state->setEditText(shown.state);
    ui->zip->setText(shown.zip);
    ui->PhoneNum->setText(shown.phonenumber);
    ui->contact->setText(shown.contactname);
    ui->email->setText(shown.email);

    using Outcome = dealer_link::CompanySaveOutcome;
    // The key as it is now: opening the window again starts a reload, which may change it while the
    // dealer is waited for.
    const dealer_link::CompanySave save =
        ui::whileWindowWaits(this, [id = m_shownCompanyId, shown] { return dealer_link::saveCompany(id, shown); });
    switch (save.outcome) {
    case Outcome::Saved:
        // Only a full save relocks the company fields.
        setLocked(companyFields(), true);
        ui::RefreshMainWindow();
        return;
    case Outcome::DealerNotReached:
        ui::ShowMessage(data::dealerFailureText(save.dealer, QStringLiteral("Nothing Was Saved"), QString()));
        return;
    case Outcome::LocalFailed:
        ui::ShowMessage(QStringLiteral("The Company Could Not Be Stored, Please Try Again..."));
        return;
    case Outcome::CompanyGone:
        // With the company gone, both saves are disabled until a reload finds it again.
        ui->Command2->setEnabled(false);
        ui->Command5->setEnabled(false);
        ui::ShowMessage(QStringLiteral("This Company Has Been Removed..."));
        return;
    case Outcome::DealerNotUpdated:
    case Outcome::DealerHasNoRecord:
        // The local row stands; the fields stay open so that the details can be sent again.
        ui::RefreshMainWindow();
        ui::ShowMessage(save.outcome == Outcome::DealerNotUpdated
                            ? data::dealerFailureText(save.dealer,
                                                      QStringLiteral("Saved, But The Dealer's Copy Was Not Updated"),
                                                      QStringLiteral("The Details Saved Here"))
                            : QStringLiteral("Saved, But The Dealer Has No Record Of This Company..."));
        return;
    }
}

void UpdateInfo::Command5_Click()
{
    // Blocks saving an empty password over one that could not be read; typing any password allows
    // the save.
    if (m_passwordUnread && ui->Password->text().isEmpty()) {
        ui::ShowMessage(data::passwordUnreadableText());
        return;
    }
    const store::accounts::Details shown =
        dealer_link::accountWithDefaults({.account = ui->Account->text(),
                                          .password = ui->Password->text(),
                                          .service = ui->Provider->currentText(),
                                          .billcycle = ui->BillCycle->currentText()});
    ui->Provider->setEditText(shown.service);
    ui->BillCycle->setEditText(shown.billcycle);
    ui->Account->setText(shown.account);
    ui->Password->setText(shown.password);
    // Runs directly, without whileWindowWaits, and under the id shown at the last successful load.
    switch (dealer_link::saveAccount(m_shownAccountId, shown)) {
    case dealer_link::AccountSaveOutcome::Saved:
        break;
    case dealer_link::AccountSaveOutcome::AccountGone:
        ui->Command2->setEnabled(false);
        ui->Command5->setEnabled(false);
        ui::ShowMessage(QStringLiteral("This Account Has Been Removed..."));
        return;
    case dealer_link::AccountSaveOutcome::LocalFailed:
        ui::ShowMessage(QStringLiteral("The Account Could Not Be Stored, Please Try Again..."));
        return;
    }
    // After a save the stored password is known, so the guard is lifted and the fields relock.
    m_passwordUnread = false;
    setLocked(accountFields(), true);
    ui::RefreshMainWindow();
}

void UpdateInfo::Command3_Click()
{
    using Outcome = dealer_link::CatalogueOutcome;
    // The dealer id is copied into the lambda, as read at the last load.
    const dealer_link::CatalogueRefresh refresh =
        ui::whileWindowWaits(this, [id = m_dealerId] { return dealer_link::refreshCatalogue(id); });
    switch (refresh.outcome) {
    case Outcome::Updated:
        ui::ShowMessage(QStringLiteral("Update Complete!"));
        return;
    case Outcome::NoDealer:
        ui::ShowMessage(QStringLiteral("No Dealer Is Set Up..."));
        return;
    case Outcome::DealerFailed:
        ui::ShowMessage(
            data::dealerFailureText(refresh.dealer, QStringLiteral("The Accessory List Was Not Changed"), QString()));
        return;
    case Outcome::LocalFailed:
        // The old catalogue stays when the new one cannot be stored.
        ui::ShowMessage(QStringLiteral("The Accessory List Could Not Be Updated, The Old List Was Kept..."));
        return;
    }
}

void UpdateInfo::Command6_Click()
{
    // Closes the window.
    close();
}
