/*
 * Shows one phone's expense ledger and lets the user add, show or delete a charge. openFor writes
 * the phone and account as held values and restarts a 10 ms timer. The timer stops itself, copies
 * the held values into the working keys, fills the month and year lists, reads the ledger lines
 * and shows them with the monthly average. List1 shows each line's text and hidden List2 its cost
 * key, both in m_lines order, so a selected row indexes m_lines directly. An accepted add or
 * delete empties everything and runs the load again.
 */
#include "monthly/Expense.h"

#include "ui_Expense.h"

#include "data/clock.h"
#include "data/database.h"
#include "data/money.h"
#include "monthly/cost_records.h"
#include "store/costs.h"
#include "ui_common/column_scroll.h"
#include "ui_common/dialogs.h"
#include "ui_common/failure.h"
#include "ui_common/period_lists.h"
#include "ui_common/text_fit.h"
#include "ui_common/timers.h"
#include "ui_common/typed_combo.h"
#include "ui_common/window_registry.h"

namespace {

const QString noType = QStringLiteral("Select Type...");
const QString detailsTitle = QStringLiteral("Expense Details");

} // namespace

Expense::Expense(QWidget *parent) : QMainWindow(parent), ui(std::make_unique<Ui::Expense>())
{
    ui->setupUi(this);
    // List2 and the three holders stay hidden; the holders carry only the keys openFor writes.
    for (QWidget *hidden : std::initializer_list<QWidget *>{ui->List2, ui->CoID, ui->AccID, ui->PhoneID})
        hidden->hide();
    // Plain text, so keys and the average text are never taken as rich text.
    for (QLabel *label : {ui->Label2, ui->CoID, ui->AccID, ui->PhoneID})
        label->setTextFormat(Qt::PlainText);
    for (QComboBox *combo : {ui->Combo1, ui->Combo2, ui->Combo3})
        ui::keepTypingAsTyped(combo);
    ui::setOneLineRows(ui->List1);
    ui->Combo1->addItems(store::costs::types::all());
    // No item is current and the prompt is the edit text; Command1 refuses while the text still
    // equals the prompt.
    ui->Combo1->setCurrentIndex(-1);
    ui->Combo1->setEditText(noType);
    ui::fitComboToText(ui->Combo1, noType);
    ui->Text1->setFocus();
    setActions(false);

    connect(ui->Command1, &QPushButton::clicked, this, &Expense::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &Expense::Command2_Click);
    connect(ui->Command3, &QPushButton::clicked, this, &Expense::Command3_Click);
    connect(ui->Close, &QAction::triggered, this, &Expense::Close_Click);

    ui::setUpTimer(Timer1, this, "Timer1", 10);
    connect(&Timer1, &QTimer::timeout, this, &Expense::Timer1_Timer);
    Timer1.start();
}

Expense::~Expense() = default;

Expense *Expense::openFor(const ui::PhoneContext &context)
{
    Expense *w = ui::openWindow<Expense>();
    w->ui->CoID->setText(context.CoID);
    w->m_heldAccountId = context.AccID;
    w->ui->AccID->setText(context.AccID);
    w->m_heldPhoneId = context.PhoneID;
    w->ui->PhoneID->setText(context.PhoneID);
    // Nothing may be added, shown or deleted for the earlier phone until the new one is loaded.
    w->setActions(false);
    w->m_lines.clear();
    w->ui->List1->clear();
    w->ui->List2->clear();
    // Restarting a running timer replaces the pending load with one for the new holders.
    w->Timer1.start();
    ui::bringToFront(w);
    return w;
}

void Expense::setActions(bool enabled)
{
    ui->Command1->setEnabled(enabled);
    ui->Command2->setEnabled(enabled);
    ui->Command3->setEnabled(enabled);
}

int Expense::selectedLine() const
{
    const QList<QListWidgetItem *> selected = ui->List1->selectedItems();
    return selected.isEmpty() ? -1 : ui->List1->row(selected.first());
}

void Expense::Timer1_Timer()
{
    Timer1.stop();
    // The keys change only here, so an add uses the phone and account whose lines are shown.
    m_phoneId = m_heldPhoneId;
    m_accountId = m_heldAccountId;
    // The lists are filled once; later loads only move them back to the current month and year.
    if (ui->Combo2->count() == 0)
        ui::FillMonthList(ui->Combo2);
    else
        ui::showCurrentMonth(ui->Combo2);
    if (ui->Combo3->count() == 0)
        ui::FillYearList(ui->Combo3, 1);
    else
        ui::showCurrentYear(ui->Combo3);

    m_lines.clear();
    ui->List1->clear();
    ui->List2->clear();
    // On a read failure the list stays empty and the average is worked out from no lines.
    try {
        data::Connection c = data::Connection::local();
        m_lines = store::costs::forPhone(c, m_phoneId);
    } catch (const data::Error &e) {
        ui::ShowFailure(e, QStringLiteral("The Expenses Of This User Could Not Be Read..."));
    }
    for (const store::costs::LedgerLine &l : m_lines) {
        ui->List1->addItem(store::costs::ledgerLineText(l));
        // Same order as List1, so row i of either list belongs to m_lines[i].
        ui->List2->addItem(l.costid);
    }
    ui->Label2->setText(monthly::monthlyAverageText(m_lines, data::clock::today()));
    setActions(true);
}

// After an accepted add or delete: the lists and the two entry boxes empty, the load again.
void Expense::startOver()
{
    m_lines.clear();
    ui->List1->clear();
    ui->List2->clear();
    ui->Text1->clear();
    ui->Text2->clear();
    Timer1.start();
}

void Expense::Command1_Click()
{
    // AmountText yields nothing for text it does not take as an amount; the checks run in order
    // and only the first refusal shows.
    const std::optional<QString> amount = data::AmountText(ui->Text1->text());
    QString refusal;
    if (!amount)
        refusal = QStringLiteral("Please Enter A Cost Amount...");
    else if (ui->Text2->text().isEmpty())
        refusal = QStringLiteral("You Must Enter A Description...");
    else if (ui->Combo1->currentText() == noType)
        refusal = QStringLiteral("You Must Select An Expense Type...");
    if (!refusal.isEmpty()) {
        ui::ShowMessage(refusal);
        return;
    }
    try {
        // With Check1 ticked the amount goes through CreditText and is booked as a credit.
        monthly::addLedgerCharge({.phoneid = m_phoneId,
                                  .accountid = m_accountId,
                                  .month = ui->Combo2->currentText(),
                                  .year = ui->Combo3->currentText(),
                                  .amount = ui->Check1->isChecked() ? data::CreditText(*amount) : *amount,
                                  .type = ui->Combo1->currentText(),
                                  .description = ui->Text2->text()});
    } catch (const data::Error &e) {
        ui::ShowFailure(e, QStringLiteral("The Expense Could Not Be Saved..."));
        return;
    }
    startOver();
}

void Expense::Command2_Click()
{
    const int line = selectedLine();
    if (line < 0) {
        ui::ShowMessage(QStringLiteral("Please Select Item..."), detailsTitle);
        return;
    }
    // A charge gone meanwhile, or one that cannot be read, shows an empty box.
    QString text;
    try {
        data::Connection c = data::Connection::local();
        if (const auto row = store::costs::byId(c, m_lines.at(line).costid))
            text = monthly::chargeDetailsText(*row);
    } catch (const data::Error &e) {
        // Logged only: the user still gets the details box, empty.
        data::logFailure(e, "expense details");
    }
    ui::ShowMessage(text, detailsTitle);
}

void Expense::Command3_Click()
{
    const int line = selectedLine();
    if (line < 0) {
        ui::ShowMessage(QStringLiteral("Please select a past expense..."));
        return;
    }
    try {
        // The key comes from the selected row; m_lines matches List1 because every change reloads
        // both.
        monthly::deleteCharge(m_lines.at(line).costid);
    } catch (const data::Error &e) {
        ui::ShowFailure(e, QStringLiteral("The Expense Could Not Be Deleted..."));
        return;
    }
    startOver();
}

void Expense::Close_Click()
{
    close();
}
