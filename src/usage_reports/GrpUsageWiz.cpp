#include "usage_reports/GrpUsageWiz.h"

#include "ui_GrpUsageWiz.h"

#include "ui_common/period_lists.h"
#include "ui_common/typed_combo.h"
#include "ui_common/window_registry.h"
#include "usage_reports/GroupUsage.h"

GrpUsageWiz::GrpUsageWiz(QWidget *parent) : QMainWindow(parent), ui(std::make_unique<Ui::GrpUsageWiz>())
{
    ui->setupUi(this);
    // Month and year may be typed; scope, period and minute type are picked from their lists.
    ui::keepTypingAsTyped(ui->Combo4);
    ui::keepTypingAsTyped(ui->Combo1);
    connect(ui->Combo6, &QComboBox::activated, this, &GrpUsageWiz::Combo6_Click);
    connect(ui->Command1, &QPushButton::clicked, this, &GrpUsageWiz::Command1_Click);
    Form_Load();
}

GrpUsageWiz::~GrpUsageWiz() = default;

GrpUsageWiz *GrpUsageWiz::openFor(const ui::MainContext &context)
{
    GrpUsageWiz *w = ui::openWindow<GrpUsageWiz>();
    ui::bringToFront(w);
    w->m_context = context;
    w->ui->AccID->setText(context.AccID);
    w->ui->CoID->setText(context.CoID);
    w->ui->Company->setText(context.Company);
    w->ui->Account->setText(context.Account);
    return w;
}

void GrpUsageWiz::Form_Load()
{
    ui::FillMonthList(ui->Combo4);
    ui::FillYearList(ui->Combo1, 3);
    ui->Combo5->setCurrentIndex(int(store::ScopeKind::Account));
    ui->Combo6->setCurrentIndex(0);
    ui->Combo2->setCurrentIndex(0);
}

void GrpUsageWiz::Combo6_Click(int index)
{
    ui->Combo4->setEnabled(index != int(store::PeriodKind::Year));
}

void GrpUsageWiz::Command1_Click()
{
    // Scope, period and minute type are picked only, so each list's position is one of its items.
    store::ReportSelection s;
    s.scope = store::pickedScope(store::ScopeKind(ui->Combo5->currentIndex()), m_context.CoID,
                                 m_context.Company, m_context.AccID, m_context.Account);
    // The month counts while its picker is enabled, which the period's "Year" turns off.
    s.period.kind = ui->Combo4->isEnabled() ? store::PeriodKind::Month : store::PeriodKind::Year;
    s.period.month = ui->Combo4->currentText();
    s.period.year = ui->Combo1->currentText();
    s.minutes = store::MinuteType(ui->Combo2->currentIndex());
    GroupUsage::openFor(s);
    close();
}
