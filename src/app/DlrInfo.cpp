/*
 * Reads the first dealer row once, when the window is made, and puts its name, key, address,
 * phone, website and e-mail into the labels; a failed read is reported and leaves the labels as
 * designed.
 */
#include "app/DlrInfo.h"
#include "ui_DlrInfo.h"

#include "data/database.h"
#include "store/dealer.h"
#include "ui_common/dialogs.h"
#include "ui_common/failure.h"

DlrInfo::DlrInfo(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::DlrInfo>())
{
    ui->setupUi(this);
    Form_Load();
}

DlrInfo::~DlrInfo() = default;

void DlrInfo::Form_Load()
{
    std::optional<store::dealer::Row> dealer;
    try {
        data::Connection c = data::Connection::local();
        dealer = store::dealer::first(c);
    } catch (const data::Error &e) {
        ui::ShowFailure(e, QStringLiteral("Unable To Read The Dealer Information..."));
        return;
    }
    // Without a dealer row the labels keep their design texts.
    if (!dealer) return;
    ui->Label1->setText(dealer->dealername);
    ui->Label5->setText(dealer->dealerid);
    ui->Label2->setText(dealer->address);
    // Only the phone label gets a prefix, "P: ".
    ui->Label6->setText(QStringLiteral("P: ") + dealer->phonenumber);
    ui->Label11->setText(dealer->website);
    ui->Label12->setText(dealer->email);
}
