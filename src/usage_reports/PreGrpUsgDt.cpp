#include "usage_reports/PreGrpUsgDt.h"

#include "ui_PreGrpUsgDt.h"

#include "ui_common/dialogs.h"
#include "ui_common/period_lists.h"
#include "ui_common/please_wait.h"
#include "ui_common/timers.h"
#include "ui_common/window_registry.h"
#include "usage_reports/GrpUsgDt.h"

#include <QCloseEvent>

namespace {
// The Account holder holds the account as the grid titles it; the scope keeps the number alone.
const QString AccountPrefix = QStringLiteral("Acc. #: ");
} // namespace

PreGrpUsgDt::PreGrpUsgDt(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::PreGrpUsgDt>())
{
    ui->setupUi(this);
    ui::setUpTimer(Timer1, this, "Timer1", 800);
    connect(&Timer1, &QTimer::timeout, this, &PreGrpUsgDt::Timer1_Timer);
    connect(ui->Command1, &QPushButton::clicked, this, &PreGrpUsgDt::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &PreGrpUsgDt::Command2_Click);
    Form_Load();
}

PreGrpUsgDt::~PreGrpUsgDt() = default;

PreGrpUsgDt *PreGrpUsgDt::openFor(const ui::MainContext &context)
{
    PreGrpUsgDt *w = ui::openWindow<PreGrpUsgDt>();
    ui::bringToFront(w);
    w->ui->CoID->setText(context.CoID);
    w->ui->AccID->setText(context.AccID);
    w->ui->Account->setText(AccountPrefix + context.Account);
    w->ui->Company->setText(context.Company);
    return w;
}

void PreGrpUsgDt::Form_Load()
{
    // Every box takes only its items: the grid needs whole months and a topic and scope from
    // their lists.
    ui::FillMonthList(ui->Combo1);
    ui::FillMonthList(ui->Combo2);
    ui::FillYearList(ui->Combo3, 3);
    ui::FillYearList(ui->Combo4, 3);
    ui->Combo5->setCurrentIndex(0);
    ui->Combo6->setCurrentIndex(int(store::ScopeKind::Account));
}

void PreGrpUsgDt::Command1_Click()
{
    // One build for one wait: a second press while waiting changes nothing.
    if (Timer1.isActive()) return;
    const store::ReportPeriod period{.kind = store::PeriodKind::Range,
                                     .month = ui->Combo1->currentText(),
                                     .year = ui->Combo3->currentText(),
                                     .endMonth = ui->Combo2->currentText(),
                                     .endYear = ui->Combo4->currentText()};
    const QString refusal = usage_grids::groupPeriodRefusal(period);
    if (!refusal.isEmpty()) {
        ui::ShowMessage(refusal);
        return;
    }
    // Topic and scope are picked only, so each position is one of their items.
    m_selection.period = period;
    m_selection.minutes = store::Topic(ui->Combo5->currentIndex());
    m_selection.scope.kind = store::ScopeKind(ui->Combo6->currentIndex());
    ui::ShowPleaseWait(QStringLiteral("Generating Report"), ui::PleaseWaitClosing::Held, false);
    Timer1.start();
}

void PreGrpUsgDt::Command2_Click()
{
    close();
}

void PreGrpUsgDt::Timer1_Timer()
{
    Timer1.stop();
    QString account = ui->Account->text();
    if (account.startsWith(AccountPrefix)) account.remove(0, AccountPrefix.size());
    m_selection.scope = store::pickedScope(m_selection.scope.kind, ui->CoID->text(), ui->Company->text(),
                                           ui->AccID->text(), account);
    // A grid that could not be built leaves the picker open with its choices.
    if (GrpUsgDt::openFor(m_selection)) close();
}

void PreGrpUsgDt::closeEvent(QCloseEvent *event)
{
    // Closed during the wait (by "Cancel" or its close box): no grid, and no please-wait window
    // left on the screen.
    if (Timer1.isActive()) {
        Timer1.stop();
        ui::HidePleaseWait();
    }
    QWidget::closeEvent(event);
}
