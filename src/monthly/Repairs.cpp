/*
 * Runs the repair log window of one phone. openFor writes the holders and m_context, and reload
 * clears the four lists and restarts Timer1. The timer's tick reads the phone's issues: solved
 * rows go to m_past, List1 and List3, and all others go to m_current, List2 and List4. Each row
 * list stays in step with its lines, so a selected line's position indexes its row to find the
 * issue's key. Add, fix and remove go through storeAndReload, which reloads only when the store
 * reports Stored. Details and the dealer report read one selected row and change nothing in the
 * log.
 */
#include "monthly/Repairs.h"

#include "ui_Repairs.h"

#include "data/database.h"
#include "data/money.h"
#include "monthly/problem_records.h"
#include "monthly/problem_report_records.h"
#include "store/costs.h"
#include "ui_common/dialogs.h"
#include "ui_common/failure.h"
#include "ui_common/period_lists.h"
#include "ui_common/text_fit.h"
#include "ui_common/timers.h"
#include "ui_common/typed_combo.h"
#include "ui_common/window_registry.h"
#include "ui_common/window_wait.h"

#include <QListWidget>

#include <functional>
#include <optional>

namespace {

// Index 6 is also the number of common issues before it, so the constructor's sizing loop covers
// items 0 to 5 only.
const int OtherIssue = 6; // "Other...", the seventh common issue

// Both texts are turned into QString with fromLatin1, so they must stay Latin-1 text.
const char *const PhoneGoneText = "This User Has Been Removed...";
const char *const IssueGoneText = "This Issue Has Been Removed...";

// The position of the selected line, or -1 when no line is selected (a current line that was
// never selected does not count).
int selectedPosition(const QListWidget *list)
{
    const int row = list->currentRow();
    // Both tests are needed: a line can be current without being selected, and acting on it would
    // pick an issue the user never chose.
    if (row < 0 || !list->item(row)->isSelected()) return -1;
    return row;
}

QString keyAt(const QList<store::problems::Row> &rows, int position)
{
    // A position outside rows, such as -1, gives an empty key instead of an out-of-range read.
    return position >= 0 && position < rows.size() ? rows.at(position).repairid : QString();
}

// Gives the one sentence shown for each unsuccessful outcome. Reported has no text here because
// Command6_Click shows its own success message.
QString reportFailureText(const monthly::ReportResult &r)
{
    using monthly::ReportOutcome;
    switch (r.outcome) {
    case ReportOutcome::Reported:
        break;
    case ReportOutcome::DealerFailed:
        return data::dealerFailureText(r.dealer, QStringLiteral("Problem Not Reported"),
                                       QStringLiteral("The Report"));
    case ReportOutcome::LocalUnreadable:
        return ui::workingDatabaseFailedText(QStringLiteral("Problem Not Reported"));
    case ReportOutcome::DealerRowMissing:
        return QStringLiteral("Problem Not Reported, The Dealer Record Is Missing...");
    case ReportOutcome::PhoneRowMissing:
        return QStringLiteral("Problem Not Reported, The Phone Record Is Missing...");
    case ReportOutcome::IssueRowMissing:
        return QStringLiteral("Problem Not Reported, The Issue Record Is Missing...");
    case ReportOutcome::AccountRowMissing:
        return QStringLiteral("Problem Not Reported, The Account Record Is Missing...");
    }
    // Reached for Reported, and for any value outside the listed cases.
    return {};
}

} // namespace

Repairs::Repairs(QWidget *parent) : QMainWindow(parent), ui(std::make_unique<Ui::Repairs>())
{
    // Builds the widgets; every line below reads them.
    ui->setupUi(this);
    // Typing an issue, a month or a year is typing: it stays as typed and chooses no item.
    for (QComboBox *combo : {ui->Combo1, ui->Combo2, ui->Combo3})
        ui::keepTypingAsTyped(combo);
    // No issue is chosen until the first load sets item 0.
    ui->Combo1->setCurrentIndex(-1);
    // Both lists show the line of any common issue whole, a two-digit month included.
    QStringList commonLines;
    // The sample prefix has the shape ProblemListLine gives (month/year, then " - ") with the
    // widest month and a four-digit year. Item 6 is left out because a stored "Other..." issue
    // carries Text1's text instead.
    for (int i = 0; i < OtherIssue; ++i)
        commonLines << QStringLiteral("12/0000 - ") + ui->Combo1->itemText(i);
    for (QListWidget *list : {ui->List2, ui->List1})
        ui::fitListToTexts(list, commonLines);

    // Timer1_Timer stops the timer at its first tick, so each start gives exactly one load.
    ui::setUpTimer(Timer1, this, "Timer1", 10);

    connect(&Timer1, &QTimer::timeout, this, &Repairs::Timer1_Timer);
    // activated fires only on a user's choice, not on setCurrentIndex, so Timer1_Timer and
    // Command3_Click call Combo1_Click themselves.
    connect(ui->Combo1, &QComboBox::activated, this, &Repairs::Combo1_Click);
    connect(ui->Command3, &QPushButton::clicked, this, &Repairs::Command3_Click);
    connect(ui->Command4, &QPushButton::clicked, this, &Repairs::Command4_Click);
    connect(ui->Command5, &QPushButton::clicked, this, &Repairs::Command5_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &Repairs::Command2_Click);
    connect(ui->Command1, &QPushButton::clicked, this, &Repairs::Command1_Click);
    connect(ui->Command6, &QPushButton::clicked, this, &Repairs::Command6_Click);
    connect(ui->Close, &QAction::triggered, this, &Repairs::Close_Click);

    // The month and year pickers are filled only here; reload never clears them, so the user's
    // picks survive reopening.
    Form_Load();
    // A tick can only come once the event loop runs again, so openFor's holders and its reload,
    // which restarts this timer, are in place before the load.
    Timer1.start();
}

Repairs::~Repairs() = default;

// m_context is set before reload, so the pending tick reads the new PhoneID. The labels only
// display the holders; every action reads m_context.
Repairs *Repairs::openFor(const ui::PhoneContext &context)
{
    Repairs *w = ui::openWindow<Repairs>();
    w->m_context = context;
    w->ui->Label5->setText(context.CoID);
    w->ui->Label8->setText(context.AccID);
    w->ui->Label4->setText(context.PhoneID);
    w->ui->Label3->setText(context.Alias);
    w->reload();
    ui::bringToFront(w);
    return w;
}

void Repairs::Form_Load()
{
    ui::FillMonthList(ui->Combo2);
    ui::FillYearList(ui->Combo3, 1);
}

// The row lists are cleared together with their lines so positions stay aligned. While the lists
// are empty, every action that needs a selection refuses with its message.
void Repairs::reload()
{
    m_past.clear();
    m_current.clear();
    ui->List1->clear();
    ui->List2->clear();
    ui->List3->clear();
    ui->List4->clear();
    Timer1.start();
}

void Repairs::Timer1_Timer()
{
    // Stopped first so the timer acts as a one-shot.
    Timer1.stop();
    try {
        data::Connection c = data::Connection::local();
        // Each row is appended to its row list, its line list and its key list in the same order.
        // Position i in List1 therefore matches m_past[i] and row i of List3, and the same holds
        // for List2, m_current and List4.
        for (const store::problems::Row &row : store::problems::forPhone(c, m_context.PhoneID)) {
            if (row.solved == store::problems::Solved) {
                m_past << row;
                ui->List1->addItem(monthly::ProblemListLine(row));
                ui->List3->addItem(row.repairid);
            } else {
                m_current << row;
                ui->List2->addItem(monthly::ProblemListLine(row));
                ui->List4->addItem(row.repairid);
            }
        }
    } catch (const data::Error &e) {
        // Rows appended before the error stay shown; the combo reset below still runs.
        ui::ShowFailure(e, ui::workingDatabaseFailedText());
    }
    // setCurrentIndex emits no activated, so the handler is called directly to hide Text1 for item
    // 0.
    ui->Combo1->setCurrentIndex(0);
    Combo1_Click(0);
}

void Repairs::Combo1_Click(int index)
{
    // Text1, the free-text description, shows only while "Other..." is the chosen item.
    ui->Text1->setVisible(index == OtherIssue);
}

bool Repairs::storeAndReload(const std::function<monthly::StoreOutcome()> &store)
{
    try {
        // A data::Error thrown by the store, whether while connecting or while writing, is caught
        // below and shown as one failure.
        switch (store()) {
        case monthly::StoreOutcome::Stored:
            break;
        case monthly::StoreOutcome::PhoneGone:
            ui::ShowMessage(QString::fromLatin1(PhoneGoneText));
            return false;
        case monthly::StoreOutcome::IssueGone:
            ui::ShowMessage(QString::fromLatin1(IssueGoneText));
            return false;
        }
    } catch (const data::Error &e) {
        ui::ShowFailure(e, ui::workingDatabaseFailedText());
        return false;
    }
    // reload only restarts the timer, so the lists refill 10 ms later, after RefreshMainWindow has
    // run. A false return lets callers keep their inputs for another try.
    reload();
    // The main window marks every user with an open issue.
    ui::RefreshMainWindow();
    return true;
}

// lines and rows must be a matching pair, List2 with m_current or List1 with m_past, so the
// position indexes the right row.
void Repairs::showDetails(const QListWidget *lines, const QList<store::problems::Row> &rows, bool past)
{
    const int position = selectedPosition(lines);
    if (position < 0) {
        ui::ShowMessage(QStringLiteral("Please select an issue..."));
        return;
    }
    try {
        data::Connection c = data::Connection::local();
        // The issue is read again by key instead of shown from the loaded row, so an issue removed
        // elsewhere is reported as gone.
        const auto row = store::problems::byId(c, keyAt(rows, position));
        if (!row) {
            ui::ShowMessage(QString::fromLatin1(IssueGoneText));
            return;
        }
        using store::problems::DetailsEnding;
        using store::problems::RepairDetailsText;
        // Only a past issue has its cost looked up through its costid and shown with the Fixed
        // ending. A current issue is shown with the Current ending and no amount.
        ui::ShowMessage(
            past ? RepairDetailsText(*row, DetailsEnding::Fixed, store::costs::amountOf(c, row->costid))
                 : RepairDetailsText(*row, DetailsEnding::Current));
    } catch (const data::Error &e) {
        ui::ShowFailure(e, ui::workingDatabaseFailedText());
    }
}

void Repairs::Command3_Click()
{
    // Empty means nothing chosen or typed.
    if (ui->Combo1->currentText().isEmpty()) {
        ui::ShowMessage(QStringLiteral("Please Select An Issue..."));
        return;
    }
    // Typing into the combo leaves no item chosen, even after "Other..." was picked.
    const bool other = ui->Combo1->currentIndex() == OtherIssue &&
                       ui->Combo1->currentText() == ui->Combo1->itemText(OtherIssue);
    // Month and year are taken as the pickers show them, typed text included. With "Other..."
    // chosen the description is Text1's text; otherwise it is the combo text, chosen or typed.
    const store::problems::NewProblem p{.phoneId = m_context.PhoneID,
                                        .companyId = m_context.CoID,
                                        .month = ui->Combo2->currentText(),
                                        .year = ui->Combo3->currentText(),
                                        .description =
                                            other ? ui->Text1->toPlainText() : ui->Combo1->currentText()};
    if (!storeAndReload([&] { return monthly::AddProblem(p); })) return;
    // Reset only after a stored issue: Text1 is cleared, the combo goes back to item 0, and Text1
    // is hidden again.
    ui->Text1->clear();
    ui->Combo1->setCurrentIndex(0);
    Combo1_Click(0);
}

void Repairs::Command4_Click()
{
    // Only current issues (List2) can be fixed; the position indexes m_current.
    const int position = selectedPosition(ui->List2);
    if (position < 0) {
        ui::ShowMessage(QStringLiteral("Please select an issue to repair..."));
        return;
    }
    // Cancelling this prompt gives an empty fix text and still goes on to the cost prompt; only
    // cancelling the cost stops the fix.
    const QString fix =
        ui::InputBox(QStringLiteral("Breifly describe how was this issue fixed, repaired or resolved:"),
                     QStringLiteral("Fix Issue"))
            .value_or(QString());
    const std::optional<QString> cost =
        ui::InputBox(QStringLiteral("How much did it cost to repair this issue?  If nothing, put 0.00"),
                     QStringLiteral("Fix Issue - Cost"));
    if (!cost) return; // cancelled: the issue stays current
    // ProblemFix::amount must already be in stored money form. The typed cost goes through
    // data::AmountText, and text it cannot read stops here with nothing stored.
    const std::optional<QString> amount = data::AmountText(*cost);
    if (!amount) {
        ui::ShowMessage(QStringLiteral("Please Enter A Cost Amount..."));
        return;
    }
    const monthly::ProblemFix f{.repairId = keyAt(m_current, position),
                                .phoneId = m_context.PhoneID,
                                .companyId = m_context.CoID,
                                .accountId = m_context.AccID,
                                .fixText = fix,
                                .amount = *amount};
    // The result is not needed: nothing is reset after a fix.
    storeAndReload([&] { return monthly::FixProblem(f); });
}

void Repairs::Command5_Click()
{
    const int position = selectedPosition(ui->List2);
    if (position < 0) {
        ui::ShowMessage(QStringLiteral("Please select an issue..."));
        return;
    }
    if (!ui::AskYesNo(QStringLiteral("Remove This Issue, Are You Sure?"), QStringLiteral("Remove Issue?")))
        return;
    // The key is taken before the store runs; reload clears m_current only after the removal.
    const QString repairId = keyAt(m_current, position);
    // RemoveProblem reports no outcome, so Stored is returned whenever it does not throw. The main
    // window is refreshed even if the key was already gone.
    storeAndReload([&] {
        monthly::RemoveProblem(repairId);
        return monthly::StoreOutcome::Stored;
    });
}

void Repairs::Command2_Click()
{
    // Current issues: List2 with m_current, shown without a cost.
    showDetails(ui->List2, m_current, false);
}

void Repairs::Command1_Click()
{
    // Past issues: List1 with m_past, shown with the cost of their repair row.
    showDetails(ui->List1, m_past, true);
}

void Repairs::Command6_Click()
{
    // Only current issues (List2) can be reported.
    const int position = selectedPosition(ui->List2);
    if (position < 0) {
        ui::ShowMessage(QStringLiteral("Please Select An Issue To Report..."));
        return;
    }
    // The company current in the main window at the moment of sending; with the main window
    // closed (or only kept hidden), the company the log was opened for.
    const std::optional<ui::MainContext> live = ui::mainWindowShown() ? ui::liveMainContext() : std::nullopt;
    const monthly::ProblemReportRequest request{.repairId = keyAt(m_current, position),
                                                .phoneId = m_context.PhoneID,
                                                .accountId = m_context.AccID,
                                                .alias = m_context.Alias,
                                                .companyId = live ? live->CoID : m_context.CoID};
    // The send runs inside whileWindowWaits, and its result is returned. A failed outcome becomes
    // a sentence through reportFailureText, where r.dealer feeds the DealerFailed text.
    const monthly::ReportResult r = ui::whileWindowWaits(this, [&] { return monthly::SendProblemReport(request); });
    ui::ShowMessage(r.outcome == monthly::ReportOutcome::Reported ? QStringLiteral("Problem Reported!")
                                                                 : reportFailureText(r));
}

void Repairs::Close_Click()
{
    // Closes only this window; the holders and lists stay as they are.
    close();
}
