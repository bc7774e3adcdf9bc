#include "usage_reports/GrpUsageWiz.h"

#include "ui_GrpUsageWiz.h"

#include "ui_common/period_lists.h"
#include "ui_common/typed_combo.h"
#include "ui_common/window_registry.h"
#include "usage_reports/GroupUsage.h"

namespace {
const int AccountScope = 2;
const int YearPeriod = 1;
} // namespace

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
    ui->Combo5->setCurrentIndex(AccountScope);
    ui->Combo6->setCurrentIndex(0);
    ui->Combo2->setCurrentIndex(0);
}

void GrpUsageWiz::Combo6_Click(int index)
{
    ui->Combo4->setEnabled(index != YearPeriod);
}

void GrpUsageWiz::Command1_Click()
{
    usage_reports::GroupUsageSelection s;
    const int scope = ui->Combo5->currentIndex();
    s.Grp = QString::number(scope);
    if (scope == 0) {
        s.id = QStringLiteral("0");
        s.tl = QStringLiteral("All");
    } else if (scope == 1) {
        s.id = m_context.CoID;
        s.tl = m_context.Company;
    } else {
        s.id = m_context.AccID;
        s.tl = QStringLiteral("Acc. #") + m_context.Account;
    }
    s.year = ui->Combo1->currentText();
    s.month = ui->Combo4->isEnabled() ? ui->Combo4->currentText() : QStringLiteral("0");
    s.Tpe = QString::number(ui->Combo2->currentIndex());
    GroupUsage::openFor(s);
    close();
}
