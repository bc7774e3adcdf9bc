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
const int AccountScope = 2;
}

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
    w->ui->Account->setText(QStringLiteral("Acc. #: ") + context.Account);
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
    ui->Combo6->setCurrentIndex(AccountScope);
}

void PreGrpUsgDt::Command1_Click()
{
    // One build for one wait: a second press while waiting changes nothing.
    if (Timer1.isActive()) return;
    const usage_grids::Period period{ui->Combo1->currentText(), ui->Combo3->currentText(),
                                     ui->Combo2->currentText(), ui->Combo4->currentText()};
    const QString refusal = usage_grids::groupPeriodRefusal(period);
    if (!refusal.isEmpty()) {
        ui::ShowMessage(refusal);
        return;
    }
    m_period = period;
    m_topicText = ui->Combo5->currentText();
    m_topic = ui->Combo5->currentIndex();
    m_scope = ui->Combo6->currentIndex();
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
    using store::phones::ScopeKind;
    usage_grids::GroupSelection selection;
    switch (m_scope) {
    case 0:
        selection.scope = {ScopeKind::All, QStringLiteral("0"), QStringLiteral("All")};
        break;
    case 1:
        selection.scope = {ScopeKind::Company, ui->CoID->text(), ui->Company->text()};
        break;
    default:
        selection.scope = {ScopeKind::Account, ui->AccID->text(), ui->Account->text()};
        break;
    }
    selection.period = m_period;
    selection.topicText = m_topicText;
    selection.topic = usage_grids::Topic(m_topic);
    // A grid that could not be built leaves the picker open with its choices.
    if (GrpUsgDt::openFor(selection)) close();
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
