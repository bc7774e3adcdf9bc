#include "monthly/MoUpdate.h"

#include "ui_MoUpdate.h"

#include "data/database.h"
#include "data/money.h"
#include "data/periods.h"
#include "monthly/usage_records.h"
#include "ui_common/column_scroll.h"
#include "ui_common/dialogs.h"
#include "ui_common/failure.h"
#include "ui_common/period_lists.h"
#include "ui_common/text_fit.h"
#include "ui_common/timers.h"
#include "ui_common/typed_combo.h"
#include "ui_common/window_registry.h"

#include <QScreen>

namespace {

QString entry(const QListWidget *list, int row)
{
    const QListWidgetItem *item = list->item(row);
    return item ? item->text() : QString();
}

void setEntry(QListWidget *list, int row, const QString &text)
{
    if (QListWidgetItem *item = list->item(row)) item->setText(text);
}

} // namespace

MoUpdate::MoUpdate(QWidget *parent) : QMainWindow(parent), ui(std::make_unique<Ui::MoUpdate>())
{
    ui->setupUi(this);
    for (QWidget *hidden :
         std::initializer_list<QWidget *>{ui->List6, ui->List7, ui->List8, ui->Label14, ui->id, ui->acntid})
        hidden->hide();
    for (QLabel *shown : {ui->Label7, ui->Label14, ui->id, ui->acntid})
        shown->setTextFormat(Qt::PlainText);
    // The columns follow the current row only; the user neither selects nor scrolls them.
    for (QListWidget *column : {ui->List1, ui->List2, ui->List3, ui->List4, ui->List5}) {
        column->setEnabled(false);
        ui::keepLegibleWhenDisabled(column);
    }
    // Typing a month or year stores what was typed and is not tested; only a pick is.
    ui::keepTypingAsTyped(ui->Combo1);
    ui::keepTypingAsTyped(ui->Combo2);
    ui::followKeyColumn(ui->List1, {ui->List2, ui->List3, ui->List4, ui->List5});
    setMoving(false);

    connect(ui->Combo1, &QComboBox::activated, this, &MoUpdate::Combo1_Click);
    connect(ui->Combo2, &QComboBox::activated, this, &MoUpdate::Combo2_Click);
    connect(ui->Command1, &QPushButton::clicked, this, &MoUpdate::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &MoUpdate::Command2_Click);
    connect(ui->Command3, &QPushButton::clicked, this, &MoUpdate::Command3_Click);
    connect(ui->Close, &QAction::triggered, this, &MoUpdate::Close_Click);
    connect(ui->List1, &QListWidget::currentRowChanged, this, &MoUpdate::List1_Click);

    ui::setUpTimer(Timer1, this, "Timer1", 10);
    connect(&Timer1, &QTimer::timeout, this, &MoUpdate::Timer1_Timer);
    Timer1.start();
}

MoUpdate::~MoUpdate() = default;

void MoUpdate::holdersWritten()
{
    setMoving(false);
    Timer1.start();
}

int MoUpdate::rowCount() const
{
    return ui->List1->count();
}

int MoUpdate::currentRow() const
{
    return ui->Label14->text().toInt();
}

void MoUpdate::setMoving(bool enabled)
{
    ui->Command1->setEnabled(enabled);
    ui->Command2->setEnabled(enabled);
    ui->Command3->setEnabled(enabled);
}

void MoUpdate::makeCurrent(int row, bool loadEntries)
{
    ui->Label14->setText(QString::number(row));
    ui->List1->setCurrentRow(row);
    ui->Label7->setText(entry(ui->List1, row));
    if (!loadEntries) return;
    ui->Text1->setText(entry(ui->List2, row));
    ui->Text2->setText(entry(ui->List3, row));
    ui->Text3->setText(entry(ui->List4, row));
    ui->Text4->setText(entry(ui->List5, row));
    ui->Text1->setFocus();
}

// Every row back to not stored: no entries and no kept keys.
void MoUpdate::clearEntries()
{
    for (QListWidget *list : {ui->List2, ui->List3, ui->List4, ui->List5, ui->List7, ui->List8})
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setText(QString());
}

void MoUpdate::Timer1_Timer()
{
    Timer1.stop();
    m_companyId = ui::holder(this, QStringLiteral("id"));
    m_accountId = ui::holder(this, QStringLiteral("acntid"));
    setMoving(false);
    for (QListWidget *list :
         {ui->List1, ui->List2, ui->List3, ui->List4, ui->List5, ui->List6, ui->List7, ui->List8})
        list->clear();
    ui->Label14->setText(QStringLiteral("0"));
    ui->Label7->setText(QStringLiteral("-----------"));
    if (ui->Combo1->count() == 0)
        ui::FillMonthList(ui->Combo1);
    else
        ui::showCurrentMonth(ui->Combo1);
    if (ui->Combo2->count() == 0)
        ui::FillYearList(ui->Combo2, 3);
    else
        ui::showCurrentYear(ui->Combo2);

    QList<monthly::CompanyPhone> phones;
    try {
        phones = monthly::companyPhones(m_companyId);
    } catch (const data::Error &e) {
        ui::ShowFailure(e, QStringLiteral("The Phones Of This Company Could Not Be Read..."));
        return;
    }
    // Each list takes its rows at once: a row added alone costs every list a change of its own.
    QStringList rowTexts, keys;
    rowTexts.reserve(phones.size());
    keys.reserve(phones.size());
    for (const monthly::CompanyPhone &p : phones) {
        rowTexts << monthly::monthRowText(p.alias, p.phonenumber);
        keys << p.phoneid;
    }
    ui->List1->addItems(rowTexts);
    ui->List6->addItems(keys);
    const QStringList empty(phones.size(), QString());
    for (QListWidget *list : {ui->List2, ui->List3, ui->List4, ui->List5, ui->List7, ui->List8})
        list->addItems(empty);
    // The user cannot scroll the rows sideways: the column takes the width its rows need, up to
    // half the screen so that the entry panel stays in view.
    ui::fitListToTexts(ui->List1, rowTexts, screen()->availableGeometry().width() / 2);
    if (phones.isEmpty()) return; // nothing to enter: the buttons stay off
    makeCurrent(0, false);

    bool updated = false;
    try {
        updated =
            monthly::monthAlreadyUpdated(m_companyId, data::currentMonthText(), data::currentYearText());
    } catch (const data::Error &e) {
        ui::ShowFailure(e, QStringLiteral("The Month Could Not Be Checked..."));
        return;
    }
    if (updated) {
        ui::ShowMessage(QStringLiteral("Current Month Has Already Been Updated..."));
        return;
    }
    setMoving(true);
}

void MoUpdate::Combo1_Click()
{
    monthPicked();
}

void MoUpdate::Combo2_Click()
{
    monthPicked();
}

void MoUpdate::monthPicked()
{
    if (rowCount() == 0 || Timer1.isActive()) return;
    const QString month = ui->Combo1->currentText();
    const QString year = ui->Combo2->currentText();
    bool updated = false;
    try {
        updated = monthly::monthAlreadyUpdated(m_companyId, month, year);
    } catch (const data::Error &e) {
        setMoving(false);
        ui::ShowFailure(e, QStringLiteral("The Month Could Not Be Checked..."));
        return;
    }
    if (updated) {
        ui::ShowMessage(month + QLatin1Char('/') + year + QStringLiteral(" Has Already Been Updated..."));
        setMoving(false);
        return;
    }
    setMoving(true);
    clearEntries();
    makeCurrent(0, false);
}

void MoUpdate::Command1_Click()
{
    const QString peak = ui->Text1->text();
    const QString month = ui->Combo1->currentText();
    const QString year = ui->Combo2->currentText();
    const QString offpeak = ui->Text2->text();
    const QString m2m = ui->Text3->text();
    const QString cost = ui->Text4->text();
    QString refusal;
    std::optional<QString> amount;
    if (peak.isEmpty())
        refusal = QStringLiteral("Please enter peak minutes...");
    else if (month.isEmpty())
        refusal = QStringLiteral("Please enter a month...");
    else if (year.isEmpty())
        refusal = QStringLiteral("Please enter a year...");
    else if (offpeak.isEmpty())
        refusal = QStringLiteral("Please enter offpeak minutes...");
    else if (m2m.isEmpty())
        refusal = QStringLiteral("Please enter m2m minutes...");
    else if (!(amount = data::AmountText(cost)))
        refusal = QStringLiteral("Please enter monthly cost...");
    if (!refusal.isEmpty()) {
        ui::ShowMessage(refusal);
        return;
    }

    const int row = currentRow();
    monthly::MonthEntry e;
    e.phoneid = entry(ui->List6, row);
    e.companyid = m_companyId;
    e.accountid = m_accountId;
    e.month = month;
    e.year = year;
    e.amount = *amount;
    e.description = QStringLiteral("Monthly Service for ") + ui->Label7->text();
    e.peak = peak;
    e.offpeak = offpeak;
    e.m2m = m2m;
    monthly::MonthKeys keys;
    try {
        keys = monthly::storeMonth(e, {entry(ui->List7, row), entry(ui->List8, row)});
    } catch (const data::Error &e) {
        ui::ShowFailure(e, QStringLiteral("This Month Could Not Be Saved, Nothing Was Stored..."));
        return;
    }
    setEntry(ui->List7, row, keys.costid);
    setEntry(ui->List8, row, keys.usageid);
    setEntry(ui->List2, row, peak);
    setEntry(ui->List3, row, offpeak);
    setEntry(ui->List4, row, m2m);
    setEntry(ui->List5, row, cost);
    for (QLineEdit *box : {ui->Text1, ui->Text2, ui->Text3, ui->Text4})
        box->clear();

    if (row == rowCount() - 1) {
        ui::ShowMessage(QStringLiteral("End Of List..."));
        ui->Command1->setEnabled(false);
        return;
    }
    makeCurrent(row + 1, true);
}

void MoUpdate::Command2_Click()
{
    const int row = currentRow();
    if (row == 0) {
        ui::ShowMessage(QStringLiteral("Beginning Of List..."));
        return;
    }
    makeCurrent(row - 1, true);
    ui->Command1->setEnabled(true);
}

void MoUpdate::Command3_Click()
{
    const int row = currentRow();
    if (row >= rowCount() - 1) {
        ui::ShowMessage(QStringLiteral("End Of List..."));
        return;
    }
    makeCurrent(row + 1, true);
}

void MoUpdate::Close_Click()
{
    close();
}

void MoUpdate::List1_Click()
{
    if (QListWidgetItem *item = ui->List1->currentItem()) ui->List1->scrollToItem(item);
    ui::SyncColumnScroll(ui->List1, {ui->List2, ui->List3, ui->List4, ui->List5});
}
