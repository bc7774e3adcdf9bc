/*
 * Runs the first set-up window. The constructor fills the provider, billing-day and phone-count
 * boxes and sends left clicks on three markers through the event filter to help topics.
 * Command1_Click checks the phone count, fills empty boxes with store::NA and stores the company
 * and account in one call to setup::storeCompanyStep. Only when that succeeds does it open the
 * Aliases step with the new keys and close itself. Command2_Click asks before ending the program,
 * and the two menu actions open the tutorial and terminology windows.
 */
#include "setup/Company.h"

#include "data/database.h"
#include "data/settings.h"
#include "setup/Aliases.h"
#include "setup/CompanyTutorial.h"
#include "setup/HelpTopic.h"
#include "setup/company_records.h"
#include "setup/phone_records.h"
#include "setup/user_entry.h"
#include "store/accounts.h"
#include "store/common.h"
#include "ui_Company.h"
#include "ui_common/FrmTerminology.h"
#include "ui_common/dialogs.h"
#include "ui_common/failure.h"
#include "ui_common/program.h"
#include "ui_common/typed_combo.h"
#include "ui_common/window_registry.h"

#include <QMouseEvent>

Company::Company(QWidget *parent) : QMainWindow(parent), ui(std::make_unique<Ui::Company>())
{
    ui->setupUi(this);
    ui->Label27->setText(data::settings::helpSiteAddress());
    // What is typed into the provider, billing-day and phone-count boxes is stored as typed.
    for (QComboBox *combo : {ui->Provider, ui->BillCycle, ui->Combo2})
        ui::keepTypingAsTyped(combo);
    // The index is cleared before the edit text is set, so the box shows the prompt text rather
    // than any item.
    ui->Provider->setCurrentIndex(-1);
    ui->Provider->setEditText(store::accounts::SelectYourProvider);
    // Days 1 to 31 as text; with the index at -1 the box stays empty until a day is picked, and
    // Command1_Click then fills it with store::NA.
    for (int day = 1; day <= 31; ++day)
        ui->BillCycle->addItem(QString::number(day));
    ui->BillCycle->setCurrentIndex(-1);
    // The choices run from "1" to "1000", then ">1000". Command1_Click refuses ">1000" because
    // setup::phoneCount accepts digits only.
    ui->Combo2->addItems(setup::phoneCountChoices());
    ui->Combo2->setCurrentIndex(-1);

    // Labels get no click signal, so each marker shows a hand cursor and routes its mouse events
    // through eventFilter below.
    for (QWidget *marker : {ui->Label7, ui->Label8, ui->Label9}) {
        marker->setCursor(Qt::PointingHandCursor);
        marker->installEventFilter(this);
    }
    connect(ui->Command1, &QPushButton::clicked, this, &Company::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &Company::Command2_Click);
    connect(ui->Tutorial, &QAction::triggered, this, &Company::Tutorial_Click);
    connect(ui->Terminology, &QAction::triggered, this, &Company::Terminology_Click);
}

Company::~Company() = default;

bool Company::eventFilter(QObject *watched, QEvent *event)
{
    // Only the release of the left button counts as a click, so a press, or a release of another
    // button, opens no topic.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == ui->Label7)
            Label7_Click();
        else if (watched == ui->Label8)
            Label8_Click();
        else if (watched == ui->Label9)
            Label9_Click();
    }
    // The event is always handed on to the base class, so the label still receives it after the
    // topic opens.
    return QMainWindow::eventFilter(watched, event);
}

void Company::Command1_Click()
{
    // Only a whole number of phones goes on: the phone step numbers its users by it.
    const QString phoneCount = ui->Combo2->currentText();
    // "12" passes; "", "0", " 5" and ">1000" are refused, and nothing has been stored at that
    // point.
    if (!setup::phoneCount(phoneCount)) {
        ui::ShowMessage(QStringLiteral("Please enter number of phones..."));
        return;
    }
    using setup::entry::defaultIfEmpty;
    const QString &na = store::NA;
    // Only boxes with no characters at all take store::NA; a box holding blanks is stored as
    // typed.
    for (QLineEdit *box : {ui->company, ui->addy1, ui->addy2, ui->city, ui->state, ui->zip, ui->phonenum,
                           ui->contact, ui->email})
        defaultIfEmpty(box, na);
    defaultIfEmpty(ui->Provider, na);
    defaultIfEmpty(ui->Account, na);
    defaultIfEmpty(ui->Password, na);
    defaultIfEmpty(ui->BillCycle, na);

    setup::NewCompanyKeys keys;
    // setup::storeCompanyStep stores all of its rows or none. On data::Error the window stays open
    // with the boxes as they are, so the user can try again.
    try {
        keys = setup::storeCompanyStep({.companyname = ui->company->text(),
                                        .addressline1 = ui->addy1->text(),
                                        .addressline2 = ui->addy2->text(),
                                        .phonenumber = ui->phonenum->text(),
                                        .contactname = ui->contact->text(),
                                        .city = ui->city->text(),
                                        .state = ui->state->text(),
                                        .zip = ui->zip->text(),
                                        .email = ui->email->text()},
                                       {.account = ui->Account->text(),
                                        .password = ui->Password->text(),
                                        .service = ui->Provider->currentText(),
                                        .billcycle = ui->BillCycle->currentText()});
    } catch (const data::Error &e) {
        ui::ShowFailure(e, QStringLiteral("The Company Could Not Be Stored, Please Try Again..."));
        return;
    }
    // The company box is read after the defaults are applied, so an empty name reaches the Aliases
    // step as store::NA.
    Aliases::open(keys.companyId, keys.accountId, phoneCount, ui->company->text());
    // This window closes only after the Aliases step is open.
    close();
}

void Company::Command2_Click()
{
    if (!ui::AskYesNo(QStringLiteral("This will terminate the installation, Continue?"),
                      QStringLiteral("Cancel Install?")))
        return;
    // The window closes before the program is ended.
    close();
    ui::endProgram();
}

// Each marker opens the topic it stands for, not the topic of the box beside it.
void Company::Label7_Click()
{
    // Label7 opens the number-of-phones topic, Label8 the billing date and Label9 the account
    // number.
    const HelpText help = numberOfPhonesHelp();
    showHelpTopic(help.topic, help.text);
}

void Company::Label8_Click()
{
    const HelpText help = billingDateHelp();
    showHelpTopic(help.topic, help.text);
}

void Company::Label9_Click()
{
    const HelpText help = accountNumberHelp();
    showHelpTopic(help.topic, help.text);
}

void Company::Tutorial_Click()
{
    ui::bringToFront(ui::openWindow<CompanyTutorial>());
}

void Company::Terminology_Click()
{
    ui::bringToFront(ui::openWindow<FrmTerminology>());
}
