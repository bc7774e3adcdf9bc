/*
 * One window serves two modes: adding phones one after another to an account, or editing one
 * phone's stored record. The static openers reuse an already open window if there is one and reset
 * it as needed. They record the account, company and phone keys both in members and in label
 * holders through hold. Command1 checks the shared entry fields and fills their defaults, then
 * builds the phone's details from them and the held keys. It then either adds the phone and clears
 * the fields for the next one, or updates the phone and closes. A phone removed meanwhile ends an
 * edit through phoneGone.
 */
#include "setup/AddNewUser.h"

#include "data/database.h"
#include "data/phone_numbers.h"
#include "setup/phone_records.h"
#include "setup/user_entry.h"
#include "store/phones.h"
#include "ui_AddNewUser.h"
#include "ui_common/dialogs.h"
#include "ui_common/failure.h"
#include "ui_common/main_window_link.h"
#include "ui_common/window_registry.h"

namespace {
// Each mode's name serves as both the window title and the heading label.
const QString kAddMode = QStringLiteral("Add New User");
const QString kEditMode = QStringLiteral("Edit User");
} // namespace

AddNewUser::AddNewUser(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::AddNewUser>())
{
    ui->setupUi(this);
    ui->GroupID->setItems(store::GroupSlot::groupItems());
    ui->SubPhoneID->setItems(store::GroupSlot::subPhoneItems());
    for (QComboBox *letters : {ui->Combo3, ui->Combo4, ui->Combo5})
        letters->setCurrentIndex(-1);
    // The tab order starts at the alias; left to itself the focus would go to the first control
    // made, the group picker above it.
    ui->Alias->setFocus();

    connect(ui->Command1, &QPushButton::clicked, this, &AddNewUser::Command1_Click);
    setup::entry::wire(*ui, this);
}

AddNewUser::~AddNewUser() = default;

void AddNewUser::setMode(Mode mode)
{
    m_mode = mode;
    const bool edit = mode == Mode::Edit;
    setWindowTitle(edit ? kEditMode : kAddMode);
    ui->Label1->setText(edit ? kEditMode : kAddMode);
    ui->Command1->setText(edit ? QStringLiteral("Update") : QStringLiteral("Add"));
}

// holder must be the object name of a QLabel in the form, since findChild's result is used without
// a check.
void AddNewUser::hold(QString &member, const char *holder, const QString &value)
{
    member = value;
    findChild<QLabel *>(QLatin1String(holder))->setText(value);
}

// Clears every held key and returns to Add mode, so a reused window keeps nothing from the phone
// it showed before.
void AddNewUser::resetToOpeningState()
{
    setMode(Mode::Add);
    ui->GroupID->setValue(0);
    ui->SubPhoneID->setValue(0);
    for (QLineEdit *box : {ui->Alias, ui->pharea, ui->phpre, ui->phfour, ui->email, ui->Text4, ui->Model,
                           ui->ESN, ui->PlanName, ui->Pk, ui->OPk, ui->M2M})
        box->clear();
    for (QComboBox *letters : {ui->Combo3, ui->Combo4, ui->Combo5})
        letters->setCurrentIndex(-1);
    hold(m_coId, "CoID", QString());
    hold(m_accId, "AccID", QString());
    hold(m_phoneId, "PhoneID", QString());
    ui->Alias->setFocus();
}

void AddNewUser::openForAdd(const QString &accId, const QString &coId)
{
    if (accId.isEmpty() || coId.isEmpty()) {
        ui::ShowMessage(QStringLiteral("Please Select An Account..."));
        return;
    }
    AddNewUser *w = ui::findWindow<AddNewUser>();
    // A window already in add mode keeps its typed fields and only takes the new holders, so what
    // was typed is then saved under the new account.
    if (w && w->m_mode == Mode::Edit) w->resetToOpeningState();
    if (!w) w = ui::openWindow<AddNewUser>();
    ui::bringToFront(w);
    w->hold(w->m_accId, "AccID", accId);
    w->hold(w->m_coId, "CoID", coId);
}

bool AddNewUser::openForEdit(const QString &accId, const QString &coId, const QString &phoneId)
{
    AddNewUser *w = ui::findWindow<AddNewUser>();
    if (w)
        w->resetToOpeningState();
    else
        w = ui::openWindow<AddNewUser>();
    ui::bringToFront(w);
    // Edit mode is set after the reset, because resetToOpeningState always switches back to Add.
    w->setMode(Mode::Edit);
    w->hold(w->m_accId, "AccID", accId);
    w->hold(w->m_coId, "CoID", coId);
    w->hold(w->m_phoneId, "PhoneID", phoneId);
    // The result tells the caller whether the phone's row was found and shown.
    return w->fillForEdit();
}

bool AddNewUser::fillForEdit()
{
    std::optional<store::phones::Details> p;
    try {
        data::Connection c = data::Connection::local();
        p = store::phones::byId(c, m_phoneId);
    } catch (const data::Error &e) {
        ui::ShowFailure(e, QStringLiteral("The User Could Not Be Read..."));
        close();
        return false;
    }
    if (!p) {
        phoneGone();
        return false;
    }
    // When no picker items match the stored group and sub-phone, both pickers keep the value 0
    // they were reset to.
    if (const auto shown = store::GroupSlot::pickerItemsFor(p->groupid, p->subphoneid)) {
        ui->GroupID->showItem(shown->groupid);
        ui->SubPhoneID->showItem(shown->subphoneid);
    }
    ui->Alias->setText(p->alias);
    // A number stored as NA leaves the three number boxes empty instead of being split.
    if (p->phonenumber != store::NA) {
        const data::PhoneNumberParts parts = data::SplitPhoneNumber(p->phonenumber);
        ui->pharea->setText(parts.area);
        ui->phpre->setText(parts.prefix);
        ui->phfour->setText(parts.line);
    }
    ui->Text4->setText(p->dcid);
    ui->Model->setText(p->model);
    ui->ESN->setText(p->esn);
    ui->email->setText(p->email);
    ui->PlanName->setText(p->planname);
    ui->Pk->setText(p->pkmins);
    ui->OPk->setText(p->opkmins);
    ui->M2M->setText(p->m2mins);
    return true;
}

// The phone was removed (in the main window) while this window was opened for it.
void AddNewUser::phoneGone()
{
    ui::ShowMessage(QStringLiteral("This User No Longer Exists..."));
    ui::RefreshMainWindow();
    close();
}

void AddNewUser::Command1_Click()
{
    // refused shows its own message when a check fails, so nothing more is needed here.
    if (setup::entry::refused(*ui)) return;
    setup::entry::writeDefaults(*ui);

    // The user window stores the pickers' values as they are: group 0 for "----" and the
    // sub-phone picker's value (-1 for "Ind") in every case.
    const store::phones::Details phone =
        setup::entry::details(*ui, m_coId, m_accId, setup::entry::groupSlot(*ui).stored());
    if (m_mode == Mode::Add) {
        try {
            setup::addUserPhone(phone);
        } catch (const data::Error &e) {
            ui::ShowFailure(e, QStringLiteral("The User Could Not Be Stored, Please Try Again..."));
            return;
        }
        // After an add, the pickers go back to 0 and the entry fields clear, but the window stays
        // open for the next phone of the same account.
        ui->GroupID->setValue(0);
        ui->SubPhoneID->setValue(0);
        setup::entry::clearForNextPhone(*ui);
        ui::RefreshMainWindow();
        return;
    }
    try {
        // A false return means the phone's row was gone when the update ran.
        if (!setup::updateUserPhone(m_phoneId, phone)) {
            phoneGone();
            return;
        }
    } catch (const data::Error &e) {
        ui::ShowFailure(e, QStringLiteral("The User Could Not Be Updated, Please Try Again..."));
        return;
    }
    ui::RefreshMainWindow();
    close();
}
