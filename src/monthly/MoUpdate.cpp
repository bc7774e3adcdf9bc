/*
 * Enters one month's usage and cost for each phone of a company, row by row. openFor writes the
 * company and account as held values and restarts a 10 ms timer. The timer copies them to the
 * working keys and reads the company's phones into one MonthRowsModel that all eight list columns
 * show. It turns the buttons on only when the current month is not yet stored. Picking a month or
 * year checks that period instead and clears the entries kept in the model. Command1 stores the
 * boxes for the current row and moves on; Command2 and Command3 move back and forth, loading the
 * row's kept entries into the boxes.
 */
#include "monthly/MoUpdate.h"

#include "ui_MoUpdate.h"

#include "data/database.h"
#include "data/periods.h"
#include "store/phones.h"
#include "store/usage.h"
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

// Whether any phone of the company has minutes stored for the month.
bool monthStored(const QString &companyId, const QString &month, const QString &year)
{
    data::Connection c = data::Connection::local();
    return store::usage::monthStored(c, companyId, month, year);
}

} // namespace

MoUpdate::MoUpdate(QWidget *parent) : QMainWindow(parent), ui(std::make_unique<Ui::MoUpdate>())
{
    ui->setupUi(this);
    // Each view shows one column of the same model, so rows line up by index across all eight;
    // List6 to List8 hold keys and stay hidden.
    const std::pair<QListView *, monthly::MonthRowsModel::Column> columns[] = {
        {ui->List1, monthly::MonthRowsModel::Text},    {ui->List2, monthly::MonthRowsModel::Peak},
        {ui->List3, monthly::MonthRowsModel::OffPeak}, {ui->List4, monthly::MonthRowsModel::M2m},
        {ui->List5, monthly::MonthRowsModel::Cost},    {ui->List6, monthly::MonthRowsModel::PhoneId},
        {ui->List7, monthly::MonthRowsModel::CostId},  {ui->List8, monthly::MonthRowsModel::UsageId}};
    for (const auto &[list, column] : columns) {
        list->setModel(&m_rows);
        list->setModelColumn(column);
    }
    for (QWidget *hidden :
         std::initializer_list<QWidget *>{ui->List6, ui->List7, ui->List8, ui->Label14, ui->id, ui->acntid})
        hidden->hide();
    for (QLabel *shown : {ui->Label7, ui->Label14, ui->id, ui->acntid})
        shown->setTextFormat(Qt::PlainText);
    // The columns follow the current row only; the user neither selects nor scrolls them.
    for (QListView *column : {ui->List1, ui->List2, ui->List3, ui->List4, ui->List5}) {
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
    // This is a current row signal, not a click, so makeCurrent moving the row from code also runs
    // List1_Click.
    connect(ui->List1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &MoUpdate::List1_Click);

    ui::setUpTimer(Timer1, this, "Timer1", 10);
    connect(&Timer1, &QTimer::timeout, this, &MoUpdate::Timer1_Timer);
    Timer1.start();
}

MoUpdate::~MoUpdate() = default;

MoUpdate *MoUpdate::openFor(const ui::MainContext &context)
{
    MoUpdate *w = ui::openWindow<MoUpdate>();
    w->m_heldCompanyId = context.CoID;
    w->ui->id->setText(context.CoID);
    w->m_heldAccountId = context.AccID;
    w->ui->acntid->setText(context.AccID);
    // The buttons stay off until the reload for the new company decides whether entry is allowed.
    w->setMoving(false);
    w->Timer1.start();
    ui::bringToFront(w);
    return w;
}

void MoUpdate::setMoving(bool enabled)
{
    ui->Command1->setEnabled(enabled);
    ui->Command2->setEnabled(enabled);
    ui->Command3->setEnabled(enabled);
}

void MoUpdate::makeCurrent(int row, bool loadEntries)
{
    m_current = row;
    // Label14 keeps the current row as text; it is hidden.
    ui->Label14->setText(QString::number(row));
    // As a list of one selection selects its current row.
    ui->List1->selectionModel()->setCurrentIndex(m_rows.index(row, monthly::MonthRowsModel::Text),
                                                 QItemSelectionModel::ClearAndSelect);
    ui->Label7->setText(m_rows.row(row).text);
    // Without loadEntries the entry boxes keep their text; a load or a month pick makes row 0
    // current this way.
    if (!loadEntries) return;
    const monthly::MonthRow &r = m_rows.row(row);
    ui->Text1->setText(r.peak);
    ui->Text2->setText(r.offpeak);
    ui->Text3->setText(r.m2m);
    ui->Text4->setText(r.cost);
    ui->Text1->setFocus();
}

void MoUpdate::Timer1_Timer()
{
    Timer1.stop();
    m_companyId = m_heldCompanyId;
    m_accountId = m_heldAccountId;
    setMoving(false);
    // The model is emptied before any read, so a failing read leaves no rows of the previous
    // company.
    m_rows.setRows({});
    m_current = 0;
    ui->Label14->setText(QStringLiteral("0"));
    ui->Label7->setText(QStringLiteral("-----------"));
    // The month list is filled once; later loads only move it back to the current month, and the
    // year list likewise.
    if (ui->Combo1->count() == 0)
        ui::FillMonthList(ui->Combo1);
    else
        ui::showCurrentMonth(ui->Combo1);
    if (ui->Combo2->count() == 0)
        ui::FillYearList(ui->Combo2, 3);
    else
        ui::showCurrentYear(ui->Combo2);

    QList<store::phones::Listed> phones;
    try {
        // An empty company key has no phones: nothing to open a connection for.
        if (!m_companyId.isEmpty()) {
            data::Connection c = data::Connection::local();
            phones = store::phones::forCompany(c, m_companyId);
        }
    } catch (const data::Error &e) {
        ui::ShowFailure(e, QStringLiteral("The Phones Of This Company Could Not Be Read..."));
        return;
    }
    // Every list takes its rows at once, from the one model.
    QList<monthly::MonthRow> rows;
    QStringList rowTexts;
    rows.reserve(phones.size());
    rowTexts.reserve(phones.size());
    for (const store::phones::Listed &p : phones) {
        rowTexts << monthly::monthRowText(p.alias, p.phonenumber);
        rows << monthly::MonthRow{
            .text = rowTexts.last(), .phoneid = p.phoneid, .peak = {}, .offpeak = {}, .m2m = {}, .cost = {}, .kept = {}};
    }
    // The user cannot scroll the rows sideways: the column takes the width its rows need, up to
    // half the screen so that the entry panel stays in view.
    ui::fitListToTexts(ui->List1, rowTexts, screen()->availableGeometry().width() / 2);
    m_rows.setRows(std::move(rows));
    if (phones.isEmpty()) return; // nothing to enter: the buttons stay off
    makeCurrent(0, false);
    // Lay the columns and the window out now, so that the first paint shows them as they stay.
    ui::layOutNow(this, {ui->List1, ui->List2, ui->List3, ui->List4, ui->List5});

    // One phone of the company with minutes stored for the current month is enough to keep entry
    // closed for every phone.
    bool updated = false;
    try {
        updated = monthStored(m_companyId, data::currentMonthText(), data::currentYearText());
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
    // Ignored with no rows, or while a load is pending and the working keys may still belong to
    // the previous company.
    if (rowCount() == 0 || Timer1.isActive()) return;
    const QString month = ui->Combo1->currentText();
    const QString year = ui->Combo2->currentText();
    bool updated = false;
    try {
        // The picked month and year are checked, not the current ones the load checked.
        updated = monthStored(m_companyId, month, year);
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
    // A new period drops the entries the model kept for the earlier one and goes back to the first
    // row.
    m_rows.clearEntries();
    makeCurrent(0, false);
}

void MoUpdate::Command1_Click()
{
    const monthly::TypedMonth typed{.peak = ui->Text1->text(),
                                    .month = ui->Combo1->currentText(),
                                    .year = ui->Combo2->currentText(),
                                    .offpeak = ui->Text2->text(),
                                    .m2m = ui->Text3->text(),
                                    .cost = ui->Text4->text()};
    const monthly::MonthCheck check = monthly::checkMonth(typed);
    if (!check.refusal.isEmpty()) {
        ui::ShowMessage(check.refusal);
        return;
    }

    // m_current is set only through makeCurrent and the load, so it names the row shown in Label7.
    const int row = m_current;
    if (row < 0 || row >= rowCount()) return; // the buttons are off without rows
    monthly::MonthRow r = m_rows.row(row);
    monthly::MonthEntry e;
    e.phoneid = r.phoneid;
    e.companyid = m_companyId;
    e.accountid = m_accountId;
    e.month = typed.month;
    e.year = typed.year;
    e.amount = check.amount;
    e.description = QStringLiteral("Monthly Service for ") + ui->Label7->text();
    e.peak = typed.peak;
    e.offpeak = typed.offpeak;
    e.m2m = typed.m2m;
    try {
        // The row's kept value from an earlier save goes in and the returned one replaces it, so
        // saving the same row again builds on the first save.
        r.kept = monthly::storeMonth(e, r.kept);
    } catch (const data::Error &e) {
        ui::ShowFailure(e, QStringLiteral("This Month Could Not Be Saved, Nothing Was Stored..."));
        return;
    }
    // The model takes the typed texts only after the store succeeds, so a failed save leaves the
    // row as it was.
    r.peak = typed.peak;
    r.offpeak = typed.offpeak;
    r.m2m = typed.m2m;
    r.cost = typed.cost;
    m_rows.setEntries(row, r);
    for (QLineEdit *box : {ui->Text1, ui->Text2, ui->Text3, ui->Text4})
        box->clear();

    // Example: with 3 rows, saving row 2 shows End Of List and turns Command1 off; Command2 turns
    // it on again.
    if (row == rowCount() - 1) {
        ui::ShowMessage(QStringLiteral("End Of List..."));
        ui->Command1->setEnabled(false);
        return;
    }
    makeCurrent(row + 1, true);
}

void MoUpdate::Command2_Click()
{
    const int row = m_current;
    // Row 0 has nothing before it; the current row stays.
    if (row == 0) {
        ui::ShowMessage(QStringLiteral("Beginning Of List..."));
        return;
    }
    makeCurrent(row - 1, true);
    // Turns saving back on after the last row's save turned it off.
    ui->Command1->setEnabled(true);
}

void MoUpdate::Command3_Click()
{
    const int row = m_current;
    // Example: with 4 rows the last index is 3, where Command3 stops without moving.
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
    if (const QModelIndex current = ui->List1->currentIndex(); current.isValid()) ui->List1->scrollTo(current);
    // The value columns are disabled and take no scrolling of their own, so they are brought in
    // line with List1 here.
    ui::SyncColumnScroll(ui->List1, {ui->List2, ui->List3, ui->List4, ui->List5});
}
