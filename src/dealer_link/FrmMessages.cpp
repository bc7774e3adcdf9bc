/*
 * Runs the message centre. List1 shows every stored message, with its key at the same row of
 * List2, and reading, deleting and replying act on the key of the selected row. Sending, replying
 * and retrieving first need the main window to be shown and take its current company. The dealer
 * work runs inside whileWindowWaits, with progress updates and the reply prompt passed back
 * through onGuiThread and askOnGuiThread. A deletion restarts Timer1, whose tick stops the timer
 * and reloads the list once.
 */
#include "dealer_link/FrmMessages.h"

#include "ui_FrmMessages.h"

#include "data/clock.h"
#include "data/database.h"
#include "store/messages.h"
#include "ui_common/dialogs.h"
#include "ui_common/failure.h"
#include "ui_common/main_window_link.h"
#include "ui_common/timers.h"
#include "ui_common/window_wait.h"

#include <QProgressBar>

#include <algorithm>

namespace {

// The limit given to the message box Text1.
const int MessageLimit = 254;

// Why a message, a reply or a retrieve went nowhere, in one sentence. `what` starts it ("Message
// Not Sent"); `item` names what may have reached the dealer ("The Message"; none for a retrieve).
QString failureText(const QString &what, const QString &item, dealer_link::SendOutcome outcome,
                    const data::DealerOutcome &dealer)
{
    using dealer_link::SendOutcome;
    // Sent and NotAnswered give an empty text; each other outcome maps to one sentence.
    switch (outcome) {
    case SendOutcome::Sent:
    case SendOutcome::NotAnswered:
        break;
    case SendOutcome::NoDealerRow:
        return QStringLiteral("No Dealer Is Set Up...");
    case SendOutcome::LocalFailed:
        return ui::workingDatabaseFailedText(what);
    case SendOutcome::DealerFailed:
        return data::dealerFailureText(dealer, what, item);
    }
    return {};
}

} // namespace

FrmMessages::FrmMessages(QWidget *parent) : QMainWindow(parent), ui(std::make_unique<Ui::FrmMessages>())
{
    ui->setupUi(this);
    ui->Text1->setLimit(MessageLimit);
    // Timer1 is not started here; only a successful delete starts it.
    ui::setUpTimer(Timer1, this, "Timer1", 5);

    connect(&Timer1, &QTimer::timeout, this, &FrmMessages::Timer1_Timer);
    connect(ui->Command2, &QPushButton::clicked, this, &FrmMessages::Command2_Click);
    connect(ui->List1, &QListWidget::itemDoubleClicked, this, &FrmMessages::List1_DblClick);
    connect(ui->Command3, &QPushButton::clicked, this, &FrmMessages::Command3_Click);
    connect(ui->Command1, &QPushButton::clicked, this, &FrmMessages::Command1_Click);
    connect(ui->Command5, &QPushButton::clicked, this, &FrmMessages::Command5_Click);
    connect(ui->Retrieve, &QAction::triggered, this, &FrmMessages::Retrieve_Click);
    connect(ui->Close, &QAction::triggered, this, &FrmMessages::Close_Click);

    Form_Load();
}

FrmMessages::~FrmMessages() = default;

void FrmMessages::Form_Load()
{
    const QDate today = data::clock::today();
    // Month/day/year, without zero padding.
    ui->Label7->setText(QStringLiteral("%1/%2/%3").arg(today.month()).arg(today.day()).arg(today.year()));
    fillList();
}

// Both lists are cleared and then filled together, so their rows stay paired. On a failure, the
// pairs added before it stay.
void FrmMessages::fillList()
{
    ui->List1->clear();
    ui->List2->clear();
    try {
        data::Connection c = data::Connection::local();
        for (const store::messages::Row &row : store::messages::all(c)) {
            ui->List1->addItem(dealer_link::messageListLine(row));
            ui->List2->addItem(row.messageid);
        }
    } catch (const data::Error &e) {
        ui::ShowFailure(e, ui::workingDatabaseFailedText());
    }
}

// Stopping first makes each start give exactly one reload.
void FrmMessages::Timer1_Timer()
{
    Timer1.stop();
    fillList();
}

std::optional<QString> FrmMessages::selectedKey()
{
    // A row is used only if it is current, also selected, and has a key in List2.
    const int row = ui->List1->currentRow();
    if (row < 0 || !ui->List1->item(row)->isSelected() || row >= ui->List2->count()) {
        ui::ShowMessage(QStringLiteral("Please Select A Message..."));
        return std::nullopt;
    }
    return ui->List2->item(row)->text();
}

std::optional<QString> FrmMessages::currentCompany()
{
    // The live context is read only while the main window is shown; otherwise the message explains
    // why nothing happens.
    const std::optional<ui::MainContext> live = ui::mainWindowShown() ? ui::liveMainContext() : std::nullopt;
    if (!live) {
        ui::ShowMessage(QStringLiteral("Please Open The Main Window First..."));
        return std::nullopt;
    }
    return live->CoID;
}

void FrmMessages::setBar(double value)
{
    // The work runs on a thread of its own: the bar is painted with the window, once a frame at
    // most however fast it moves.
    m_progress = std::min(100.0, value);
    // m_progress keeps the fraction, and the bar takes it truncated. With 3 messages each copy
    // adds 33.33, so the bar shows 33, 66 and 99, then 100 once the retrieve succeeds.
    ui->ProgressBar1->setValue(int(m_progress));
}

void FrmMessages::Command2_Click()
{
    const auto key = selectedKey();
    if (!key) return;
    try {
        data::Connection c = data::Connection::local();
        // A key whose row is no longer stored shows nothing.
        if (const auto row = store::messages::byId(c, *key))
            ui::ShowMessage(dealer_link::messageReadText(*row));
    } catch (const data::Error &e) {
        ui::ShowFailure(e, ui::workingDatabaseFailedText());
    }
}

void FrmMessages::List1_DblClick()
{
    Command2_Click();
}

void FrmMessages::Command3_Click()
{
    const auto key = selectedKey();
    if (!key) return;
    if (!ui::AskYesNo(QStringLiteral("Delete This Message?"), QStringLiteral("Delete Message?"))) return;
    // Any result other than Sent is reported as a working database failure. Only a success
    // restarts Timer1, which reloads the list.
    if (dealer_link::DeleteMessage(*key) != dealer_link::SendOutcome::Sent) {
        ui::ShowMessage(ui::workingDatabaseFailedText());
        return;
    }
    Timer1.start();
}

void FrmMessages::Command1_Click()
{
    const auto company = currentCompany();
    if (!company) return;
    setBar(0);
    ui->ProgressBar1->show();
    // Subject and text are read here, before the wait, and the lambda uses these copies.
    const QString subject = ui->Text2->text(), text = ui->Text1->toPlainText();
    const dealer_link::SendResult r = ui::whileWindowWaits(this, [&] {
        // Halfway, the sending work moves the bar to 50 through the GUI thread.
        return dealer_link::SendNewMessage(*company, subject, text, ui::onGuiThread([this] { setBar(50); }));
    });
    // A failure hides the bar and keeps the typed subject and text; only a success clears them.
    if (r.outcome != dealer_link::SendOutcome::Sent) {
        ui->ProgressBar1->hide();
        ui::ShowMessage(
            failureText(QStringLiteral("Message Not Sent"), QStringLiteral("The Message"), r.outcome, r.dealer));
        return;
    }
    setBar(100);
    ui::ShowMessage(QStringLiteral("Message Sent!"));
    ui->ProgressBar1->hide();
    ui->Text1->clear();
    ui->Text2->clear();
}

void FrmMessages::Command5_Click()
{
    const auto key = selectedKey();
    if (!key) return;
    // Checked before asking, so a closed main window is reported before the user writes a reply.
    if (!currentCompany()) return;
    const auto ask = ui::askOnGuiThread([this](const QString &prompt) -> std::optional<dealer_link::ReplyAnswer> {
        const std::optional<QString> answer = ui::InputBox(prompt, QStringLiteral("Reply"));
        // A cancelled or empty answer gives no reply, and then the window returns with nothing
        // shown.
        if (!answer || answer->isEmpty()) return std::nullopt;
        // The company current now, when the reply goes out.
        const auto company = currentCompany();
        if (!company) return std::nullopt;
        return dealer_link::ReplyAnswer{.text = *answer, .companyId = *company};
    });
    const dealer_link::SendResult r =
        ui::whileWindowWaits(this, [&] { return dealer_link::ReplyToMessage(*key, ask); });
    if (r.outcome == dealer_link::SendOutcome::NotAnswered) return;
    ui::ShowMessage(r.outcome == dealer_link::SendOutcome::Sent
                        ? QStringLiteral("Reply Sent!")
                        : failureText(QStringLiteral("Reply Not Sent"), QStringLiteral("The Reply"), r.outcome,
                                      r.dealer));
}

void FrmMessages::Retrieve_Click()
{
    const auto company = currentCompany();
    if (!company) return;
    setBar(0);
    ui->ProgressBar1->show();
    int count = 0;
    dealer_link::RetrieveSteps steps;
    // Receives the total number of messages, shows it in Label4 and keeps it as the step size for
    // the bar.
    steps.counted = ui::onGuiThread([&](int n) {
        count = n;
        ui->Label4->setText(QString::number(n));
    });
    // Each copied message advances the bar by 100/count: with 4 messages, by 25 each time.
    steps.copied = ui::onGuiThread([&] { setBar(m_progress + 100.0 / count); });
    QStringList lines, keys; // appended at once: a list takes a thousand rows faster than one at a time
    steps.listed = [&](const store::messages::Row &row) {
        lines << dealer_link::messageListLine(row);
        keys << row.messageid;
    };
    const dealer_link::RetrieveResult r =
        ui::whileWindowWaits(this, [&] { return dealer_link::RetrieveMessages(*company, steps); });
    // Rows are appended to the list already shown, also when the retrieve failed part way.
    ui->List1->addItems(lines);
    ui->List2->addItems(keys);
    if (r.outcome == dealer_link::SendOutcome::Sent) setBar(100);
    ui->ProgressBar1->hide();
    if (r.outcome == dealer_link::SendOutcome::Sent) return;
    // A retrieve keeps every copy or none.
    if (r.outcome == dealer_link::SendOutcome::LocalFailed && r.mayComeAgain)
        ui::ShowMessage(QStringLiteral("The Working Database Stopped Answering, So The Messages Stay With The "
                                       "Dealer And Some May Come Twice..."));
    else if (r.count < 0 || r.copied == 0)
        ui::ShowMessage(failureText(QStringLiteral("No Messages Were Retrieved"), QString(), r.outcome, r.dealer));
    else if (r.dealer.failure == data::DealerFailure::OutcomeUnknown)
        ui::ShowMessage(
            QStringLiteral("%1 Of %2 Messages Were Retrieved, The Dealer Stopped Answering, So Some May Come "
                           "Again...")
                .arg(r.copied)
                .arg(r.count));
    else
        ui::ShowMessage(
            QStringLiteral("%1 Of %2 Messages Were Retrieved, The Dealer Could Not Remove Them All And "
                           "May Send Some Again...")
                .arg(r.copied)
                .arg(r.count));
}

// Closes the window.
void FrmMessages::Close_Click()
{
    close();
}
