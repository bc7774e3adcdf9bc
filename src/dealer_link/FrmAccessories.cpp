/*
 * Runs the accessory cart window. On creation it takes the account and company from the main
 * window's live context, loads that account's users, the accessory catalogue and the first dealer,
 * and fills two pickers that each hold a prompt at position 0, with the parallel lists List7 and
 * List9 lined up row for row. A change of quantity or accessory reprices the pending line into
 * m_linePrice and Label9. Adding appends a CartLine to m_lines and one row to every column list,
 * so row i everywhere is line i. Removing drops that row everywhere and renumbers List6, and
 * ordering hands m_lines to PlaceOrder while the window waits.
 */
#include "dealer_link/FrmAccessories.h"

#include "ui_FrmAccessories.h"

#include "data/database.h"
#include "data/money.h"
#include "store/dealer.h"
#include "ui_common/column_scroll.h"
#include "ui_common/dialogs.h"
#include "ui_common/failure.h"
#include "ui_common/main_window_link.h"
#include "ui_common/select_on_focus.h"
#include "ui_common/typed_combo.h"
#include "ui_common/window_registry.h"
#include "ui_common/window_wait.h"

namespace {


// The item a picker stands on: the one chosen from its list while its text still shows, else the
// first item whose text is exactly the one typed; -1 for the prompt at position 0, no item, or a
// text that matches none.
int chosenItem(const QComboBox *picker)
{
    // A current index counts only while the picker's text still equals that item's text; once the
    // user types over a choice, the typed text decides instead.
    const int i = picker->currentIndex();
    if (i > 0 && picker->currentText() == picker->itemText(i)) return i;
    const int typed = picker->findText(picker->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Requiring a position above 0 rejects the prompt: typing "User" exactly finds position 0 and
    // still gives -1.
    return typed > 0 ? typed : -1;
}

// In a list the current row need not be selected, so both must hold; otherwise -1 means no line is
// chosen.
int selectedPosition(const QListWidget *list)
{
    const int row = list->currentRow();
    if (row < 0 || !list->item(row)->isSelected()) return -1;
    return row;
}

} // namespace

FrmAccessories::FrmAccessories(QWidget *parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::FrmAccessories>())
{
    ui->setupUi(this);
    for (QComboBox *picker : {ui->Combo1, ui->Combo2})
        ui::keepTypingAsTyped(picker);
    ui::followKeyColumn(ui->List6, {ui->List5, ui->List1, ui->List2, ui->List3, ui->List4});
    // Typing a quantity replaces the "1" the box holds, rather than following it.
    ui::selectWholeOnFocus(ui->Text1);

    // A choice from the list and any edit of the accessory text both reprice, always with the
    // quantity currently in Text1.
    connect(ui->Combo2, &QComboBox::activated, this, &FrmAccessories::Combo2_Click);
    // A typed accessory is priced as the item it names, so that a line carries its item's price.
    connect(ui->Combo2, &QComboBox::editTextChanged, this, &FrmAccessories::Combo2_Change);
    connect(ui->Text1, &QLineEdit::textChanged, this, &FrmAccessories::Text1_Change);
    connect(ui->Command1, &QPushButton::clicked, this, &FrmAccessories::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &FrmAccessories::Command2_Click);
    connect(ui->Command4, &QPushButton::clicked, this, &FrmAccessories::Command4_Click);
    connect(ui->Command3, &QPushButton::clicked, this, &FrmAccessories::Command3_Click);
    connect(ui->Close, &QAction::triggered, this, &FrmAccessories::Close_Click);

    // Runs after the connections, so setting the prompts' text here already fires the repricing
    // slots.
    Form_Load();
}

FrmAccessories::~FrmAccessories() = default;

void FrmAccessories::Form_Load()
{
    // Without a live main context both ids stay empty, and the labels and store queries below use
    // them as they are.
    if (const auto context = ui::liveMainContext()) {
        m_accId = context->AccID;
        m_coId = context->CoID;
    }
    ui->AccID->setText(m_accId);
    ui->CoID->setText(m_coId);

    // Position 0 of each picker is a prompt, and its parallel list gets a "0" at the same row so
    // that row k of Combo1 matches row k of List7, and likewise Combo2 and List9.
    ui->Combo1->addItem(QStringLiteral("User"));
    ui->List7->addItem(QStringLiteral("0"));
    ui->Combo2->addItem(QStringLiteral("Accessory Item..."));
    ui->List9->addItem(QStringLiteral("0"));
    // On a database failure the failure is shown and the pickers keep their prompts plus whatever
    // was read before the failure.
    try {
        data::Connection c = data::Connection::local();
        m_users = store::phones::forAccount(c, m_accId, store::phones::Order::AsStored);
        m_catalogue = store::accessories::all(c);
        if (const auto dealer = store::dealer::first(c)) m_dealerId = dealer->dealerid;
    } catch (const data::Error &e) {
        ui::ShowFailure(e, ui::workingDatabaseFailedText());
    }
    // Picker position k holds m_users[k - 1] and m_catalogue[k - 1]; the "item - 1" and "user - 1"
    // lookups depend on this order.
    for (const store::phones::UserListed &u : m_users) {
        ui->Combo1->addItem(u.alias);
        ui->List7->addItem(u.phoneId);
    }
    for (const store::accessories::Row &a : m_catalogue) {
        ui->Combo2->addItem(a.name + QLatin1String(" - ") + a.type);
        ui->List9->addItem(a.price);
    }
    // Stays empty when there is no dealer row; ordering is refused in that case.
    ui->DlrID->setText(m_dealerId.value_or(QString()));
    // The prompts show, but neither is a choice.
    ui->Combo1->setCurrentIndex(-1);
    ui->Combo1->setEditText(QStringLiteral("User"));
    ui->Combo2->setCurrentIndex(-1);
    ui->Combo2->setEditText(QStringLiteral("Accessory Item..."));
    // The three figures open on "$0.00" whatever the regional settings (the prompt above has
    // priced the empty entry already); from their first change on they take the regional form.
    for (QLabel *figure : {ui->Label9, ui->Label14, ui->Label11})
        figure->setText(QStringLiteral("$0.00"));
}

void FrmAccessories::Combo2_Click(int)
{
    Text1_Change(ui->Text1->text());
}

void FrmAccessories::Combo2_Change(const QString &)
{
    Text1_Change(ui->Text1->text());
}

// The price text comes from the chosen catalogue row, or is empty when no accessory is chosen;
// linePrice combines it with the quantity text.
void FrmAccessories::Text1_Change(const QString &text)
{
    const int item = chosenItem(ui->Combo2);
    m_linePrice = dealer_link::linePrice(text, item > 0 ? m_catalogue.at(item - 1).price : QString());
    ui->Label9->setText(data::CurrencyText(m_linePrice));
}

void FrmAccessories::showFigures()
{
    ui->Label14->setText(data::CurrencyText(m_shipping));
    ui->Label11->setText(data::CurrencyText(dealer_link::totalOf(m_lines)));
}

void FrmAccessories::Command1_Click()
{
    // Checked in order: quantity, then user, then accessory; the first failure is the only message
    // shown.
    if (!dealer_link::isCartQuantity(ui->Text1->text())) {
        ui::ShowMessage(QStringLiteral("Quantity must be a numeric value..."));
        return;
    }
    const int user = chosenItem(ui->Combo1);
    if (user < 0) {
        ui::ShowMessage(QStringLiteral("User is not valid..."));
        return;
    }
    const int item = chosenItem(ui->Combo2);
    if (item < 0) {
        ui::ShowMessage(QStringLiteral("Accessory is not valid"));
        return;
    }
    const store::accessories::Row &accessory = m_catalogue.at(item - 1);
    // The price is m_linePrice and priceText is Label9 as shown, both kept current by Text1_Change
    // for this quantity and accessory.
    const dealer_link::CartLine line{.quantity = ui->Text1->text(),
                                     .alias = ui->Combo1->currentText(),
                                     .name = accessory.name,
                                     .type = accessory.type,
                                     .price = m_linePrice,
                                     .priceText = ui->Label9->text(),
                                     .phoneId = m_users.at(user - 1).phoneId};
    m_lines << line;
    // The line's 1-based number, which is also its row in every column.
    ui->List6->addItem(QString::number(m_lines.size()));
    ui->List5->addItem(line.quantity);
    ui->List1->addItem(line.alias);
    ui->List2->addItem(line.name);
    ui->List3->addItem(line.type);
    ui->List4->addItem(line.priceText);
    ui->List10->addItem(line.phoneId);
    // Shipping grows from the previous total by this line's quantity; removal instead recomputes
    // it from all remaining lines.
    m_shipping = dealer_link::shippingAfterAdd(m_shipping, line.quantity);
    showFigures();

    // Index 0 is the prompt, which chosenItem does not accept, so the next line needs a fresh user
    // and accessory. These resets fire the repricing slots, and the shown price then ends at 0
    // whatever those slots computed.
    ui->Combo1->setCurrentIndex(0);
    ui->Text1->setText(QStringLiteral("1"));
    ui->Combo2->setCurrentIndex(0);
    m_linePrice = 0;
    ui->Label9->setText(data::CurrencyText(0));
    ui->Combo1->setFocus();
}

void FrmAccessories::Command2_Click()
{
    const int line = selectedPosition(ui->List6);
    if (line < 0) {
        ui::ShowMessage(QStringLiteral("Please select an order line..."));
        return;
    }
    // The same index is removed from m_lines and from every column, which keeps line i at row i.
    // takeItem gives up ownership of the item, hence the delete.
    m_lines.removeAt(line);
    for (QListWidget *column : {ui->List5, ui->List1, ui->List2, ui->List3, ui->List4, ui->List10})
        delete column->takeItem(line);
    ui->List6->clear();
    for (int i = 1; i <= m_lines.size(); ++i)
        ui->List6->addItem(QString::number(i));
    m_shipping = dealer_link::shippingOf(m_lines);
    showFigures();
}

void FrmAccessories::Command4_Click()
{
    // An order needs a non-empty cart, a dealer id and the user's confirmation, checked in that
    // order.
    if (m_lines.isEmpty()) {
        ui::ShowMessage(QStringLiteral("Your Cart Is Empty..."));
        return;
    }
    if (!m_dealerId) {
        ui::ShowMessage(QStringLiteral("No Dealer Is Set Up..."));
        return;
    }
    if (!ui::AskYesNo(QStringLiteral("WARNING: To continue you must be connected to the internet, Continue?"),
                      QStringLiteral("Internet Connected?")))
        return;
    using dealer_link::OrderOutcome;
    // The request is built inside the lambda from the current ids and the whole cart.
    const dealer_link::OrderResult r = ui::whileWindowWaits(this, [&] {
        return dealer_link::PlaceOrder(
            {.coId = m_coId, .accId = m_accId, .dealerId = *m_dealerId, .lines = m_lines});
    });
    switch (r.outcome) {
    // Only a placed order closes the window; every other outcome keeps the cart for the user to
    // change or retry.
    case OrderOutcome::Placed:
        ui::ShowMessage(QStringLiteral("Order Has Been Placed, Thank You..."));
        close();
        return;
    case OrderOutcome::PhoneGone:
        // r.alias names the user whose phone is missing, so the user knows which line to delete.
        ui::ShowMessage(QStringLiteral("User %1 No Longer Exists, Please Delete That Line...").arg(r.alias));
        return;
    case OrderOutcome::LocalFailed:
        ui::ShowMessage(ui::workingDatabaseFailedText(QStringLiteral("The Order Could Not Be Placed")));
        return;
    case OrderOutcome::DealerFailed:
        // The cart stays, also when the dealer may have the order: the user decides.
        ui::ShowMessage(data::dealerFailureText(r.dealer, QStringLiteral("The Order Could Not Be Placed"),
                                                r.dealerMayHaveIt ? QStringLiteral("The Order") : QString()));
        return;
    case OrderOutcome::CostsUncertain:
        // The order may have failed while its costs were stored, so the user is sent to the
        // expense ledger.
        ui::ShowMessage(QStringLiteral("The Order May Not Have Reached The Dealer, But Its Costs May Have Been "
                                       "Stored, Please Check The Expense Ledger..."));
        return;
    }
}

// The button and the Close action both just close the window.
void FrmAccessories::Command3_Click()
{
    close();
}

void FrmAccessories::Close_Click()
{
    close();
}
