#include "setup/AddNewUser.h"

#include "app/main_window_api.h"
#include "data/database.h"
#include "data/phone_numbers.h"
#include "setup/phone_records.h"
#include "setup/user_entry.h"
#include "ui_AddNewUser.h"
#include "ui_common/dialogs.h"
#include "ui_common/failure.h"
#include "ui_common/phone_entry_advance.h"
#include "ui_common/window_registry.h"

namespace {
const QString kAddMode = QStringLiteral("Add New User");
const QString kEditMode = QStringLiteral("Edit User");
} // namespace

AddNewUser::AddNewUser(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::AddNewUser>())
{
    ui->setupUi(this);
    ui->GroupID->setItems(OneRowSpinner::groupItems());
    ui->SubPhoneID->setItems(OneRowSpinner::subPhoneItems());
    for (QComboBox *letters : {ui->Combo3, ui->Combo4, ui->Combo5})
        letters->setCurrentIndex(-1);
    // The tab order starts at the alias; left to itself the focus would go to the first control
    // made, the group picker above it.
    ui->Alias->setFocus();

    connect(ui->Command1, &QPushButton::clicked, this, &AddNewUser::Command1_Click);
    connect(ui->Combo3, &QComboBox::activated, this, &AddNewUser::Combo3_Click);
    connect(ui->Combo4, &QComboBox::activated, this, &AddNewUser::Combo4_Click);
    connect(ui->Combo5, &QComboBox::activated, this, &AddNewUser::Combo5_Click);
    connect(ui->pharea, &QLineEdit::textChanged, this, &AddNewUser::pharea_Change);
    connect(ui->phpre, &QLineEdit::textChanged, this, &AddNewUser::phpre_Change);
    connect(ui->phfour, &QLineEdit::textChanged, this, &AddNewUser::phfour_Change);
}

AddNewUser::~AddNewUser() = default;

bool AddNewUser::inEditMode() const
{
    return ui->Label1->text() == kEditMode;
}

void AddNewUser::resetToOpeningState()
{
    setWindowTitle(kAddMode);
    ui->Label1->setText(kAddMode);
    ui->Command1->setText(QStringLiteral("Add"));
    ui->GroupID->setValue(0);
    ui->SubPhoneID->setValue(0);
    for (QLineEdit *box : {ui->Alias, ui->pharea, ui->phpre, ui->phfour, ui->email, ui->Text4, ui->Model,
                           ui->ESN, ui->PlanName, ui->Pk, ui->OPk, ui->M2M})
        box->clear();
    for (QComboBox *letters : {ui->Combo3, ui->Combo4, ui->Combo5})
        letters->setCurrentIndex(-1);
    ui->CoID->clear();
    ui->AccID->clear();
    ui->PhoneID->clear();
    ui->Alias->setFocus();
}

void AddNewUser::openForAdd(const QString &accId, const QString &coId)
{
    if (accId.isEmpty() || coId.isEmpty()) {
        ui::ShowMessage(QStringLiteral("Please Select An Account..."));
        return;
    }
    AddNewUser *w = ui::findWindow<AddNewUser>();
    if (w && w->inEditMode()) w->resetToOpeningState();
    if (!w) w = ui::openWindow<AddNewUser>();
    ui::bringToFront(w);
    ui::setHolder(w, QStringLiteral("AccID"), accId);
    ui::setHolder(w, QStringLiteral("CoID"), coId);
}

bool AddNewUser::openForEdit(const QString &accId, const QString &coId, const QString &phoneId)
{
    AddNewUser *w = ui::findWindow<AddNewUser>();
    if (w)
        w->resetToOpeningState();
    else
        w = ui::openWindow<AddNewUser>();
    ui::bringToFront(w);
    w->setWindowTitle(kEditMode);
    w->ui->Label1->setText(kEditMode);
    w->ui->Command1->setText(QStringLiteral("Update"));
    ui::setHolder(w, QStringLiteral("AccID"), accId);
    ui::setHolder(w, QStringLiteral("CoID"), coId);
    ui::setHolder(w, QStringLiteral("PhoneID"), phoneId);
    return w->fillForEdit();
}

bool AddNewUser::fillForEdit()
{
    std::optional<setup::PhoneDetails> p;
    try {
        p = setup::readPhone(ui->PhoneID->text());
    } catch (const data::Error &e) {
        ui::ShowFailure(e, QStringLiteral("The User Could Not Be Read..."));
        close();
        return false;
    }
    if (!p) {
        phoneGone();
        return false;
    }
    if (p->groupid != QLatin1String("0")) {
        ui->GroupID->showItem(p->groupid);
        ui->SubPhoneID->showItem(p->subphoneid == QLatin1String("-1") ? QStringLiteral("Ind")
                                                                      : p->subphoneid);
    }
    ui->Alias->setText(p->alias);
    if (p->phonenumber != QLatin1String("NA")) {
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
    app::RefreshMainWindow();
    close();
}

void AddNewUser::Command1_Click()
{
    if (setup::entry::refused(*ui)) return;
    setup::entry::writeDefaults(*ui);

    // The user window stores the pickers' values as they are: group 0 for "----" and the
    // sub-phone picker's value (-1 for "Ind") in every case.
    const setup::PhoneDetails phone =
        setup::entry::details(*ui, ui->CoID->text(), ui->AccID->text(), QString::number(ui->GroupID->value()),
                              QString::number(ui->SubPhoneID->value() - 1));
    if (!inEditMode()) {
        try {
            setup::addUserPhone(phone);
        } catch (const data::Error &e) {
            ui::ShowFailure(e, QStringLiteral("The User Could Not Be Stored, Please Try Again..."));
            return;
        }
        ui->GroupID->setValue(0);
        ui->SubPhoneID->setValue(0);
        setup::entry::clearForNextPhone(*ui);
        app::RefreshMainWindow();
        return;
    }
    try {
        if (!setup::updateUserPhone(ui->PhoneID->text(), phone)) {
            phoneGone();
            return;
        }
    } catch (const data::Error &e) {
        ui::ShowFailure(e, QStringLiteral("The User Could Not Be Updated, Please Try Again..."));
        return;
    }
    app::RefreshMainWindow();
    close();
}

void AddNewUser::Combo3_Click(int index)
{
    ui->Pk->setText(ui->Combo3->itemText(index));
}
void AddNewUser::Combo4_Click(int index)
{
    ui->OPk->setText(ui->Combo4->itemText(index));
}
void AddNewUser::Combo5_Click(int index)
{
    ui->M2M->setText(ui->Combo5->itemText(index));
}

void AddNewUser::pharea_Change()
{
    ui::PhoneEntryAdvance(ui->pharea, 3, ui->phpre);
}
void AddNewUser::phpre_Change()
{
    ui::PhoneEntryAdvance(ui->phpre, 3, ui->phfour);
}
void AddNewUser::phfour_Change()
{
    ui::PhoneEntryAdvance(ui->phfour, 4, ui->email);
}
