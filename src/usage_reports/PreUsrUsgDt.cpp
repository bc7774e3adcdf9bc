#include "usage_reports/PreUsrUsgDt.h"

#include "ui_PreUsrUsgDt.h"

#include "ui_common/dialogs.h"
#include "ui_common/period_lists.h"
#include "ui_common/window_registry.h"
#include "usage_reports/UsrUsgDt.h"
#include "usage_reports/usage_grid_figures.h"

PreUsrUsgDt::PreUsrUsgDt(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::PreUsrUsgDt>())
{
    ui->setupUi(this);
    connect(ui->Command1, &QPushButton::clicked, this, &PreUsrUsgDt::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &PreUsrUsgDt::Command2_Click);
    Form_Load();
}

PreUsrUsgDt::~PreUsrUsgDt() = default;

PreUsrUsgDt *PreUsrUsgDt::openFor(const ui::PhoneContext &context)
{
    PreUsrUsgDt *w = ui::openWindow<PreUsrUsgDt>();
    ui::bringToFront(w);
    w->ui->PhoneID->setText(context.PhoneID);
    w->ui->Alias->setText(context.Alias);
    return w;
}

void PreUsrUsgDt::Form_Load()
{
    // The pickers take only their items: a typed month outside 1 to 12 would make columns for
    // months that do not exist.
    ui::FillMonthList(ui->Combo1);
    ui::FillMonthList(ui->Combo2);
    ui::FillYearList(ui->Combo3, 3);
    ui::FillYearList(ui->Combo4, 3);
}

void PreUsrUsgDt::Command1_Click()
{
    store::ReportSelection s;
    s.scope = {.kind = store::ScopeKind::User, .id = ui->PhoneID->text(), .title = ui->Alias->text()};
    s.period = {.kind = store::PeriodKind::Range,
                .month = ui->Combo1->currentText(),
                .year = ui->Combo3->currentText(),
                .endMonth = ui->Combo2->currentText(),
                .endYear = ui->Combo4->currentText()};
    const QString refusal = usage_grids::userPeriodRefusal(s.period);
    if (!refusal.isEmpty()) {
        ui::ShowMessage(refusal);
        return;
    }
    // A grid that could not be built leaves the picker open with its period.
    if (UsrUsgDt::openFor(s)) close();
}

void PreUsrUsgDt::Command2_Click()
{
    close();
}
