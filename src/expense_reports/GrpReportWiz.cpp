/*
 * Builds the group expense wizard. The constructor hides the company and account holders, fills
 * the scope list and prepares the five shared lists. openFor writes the holders from the main
 * window's context. Build turns the chosen scope and the lists into a selection and hands it to
 * the shared opener, which opens the share chart or the group data report; the wizard then closes.
 */
#include "expense_reports/GrpReportWiz.h"

#include "ui_GrpReportWiz.h"

#include "expense_reports/ExpnsChrt.h"
#include "expense_reports/GrpExpData.h"
#include "expense_reports/expense_wizard.h"
#include "ui_common/window_registry.h"

namespace {

// The shared helpers take the five lists in this order, with Combo1 first.
expense::wizard::Lists listsOf(Ui::GrpReportWiz &ui)
{
    return {ui.Combo1, ui.Combo4, ui.Combo5, ui.Combo2, ui.Combo3};
}

} // namespace

GrpReportWiz::GrpReportWiz(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::GrpReportWiz>())
{
    ui->setupUi(this);
    for (QLabel *holder : {ui->CoID, ui->AccID, ui->Company, ui->Account}) {
        holder->setTextFormat(Qt::PlainText);
        holder->hide();
    }
    ui->Combo6->setEditable(false);
    // The items are added in the same order as the enum values that the list index is cast back to
    // in Command1_Click. Reordering them would change which scope is built.
    for (store::ScopeKind kind :
         {store::ScopeKind::All, store::ScopeKind::Company, store::ScopeKind::Account})
        ui->Combo6->addItem(store::scopeListText(kind));
    // The wizard opens with the current account as its scope.
    ui->Combo6->setCurrentIndex(int(store::ScopeKind::Account));
    expense::wizard::setUp(listsOf(*ui));

    connect(ui->Combo1, qOverload<int>(&QComboBox::activated), this, &GrpReportWiz::Combo1_Click);
    connect(ui->Command1, &QPushButton::clicked, this, &GrpReportWiz::Command1_Click);
}

GrpReportWiz::~GrpReportWiz() = default;

GrpReportWiz *GrpReportWiz::openFor(const ui::MainContext &context)
{
    GrpReportWiz *w = ui::openWindow<GrpReportWiz>();
    ui::bringToFront(w);
    // The holders are rewritten on every open, so Build always uses the main window's current
    // company and account.
    w->ui->AccID->setText(context.AccID);
    w->ui->CoID->setText(context.CoID);
    w->ui->Company->setText(context.Company);
    w->ui->Account->setText(context.Account);
    return w;
}

void GrpReportWiz::Combo1_Click()
{
    expense::wizard::applyPeriod(listsOf(*ui));
}

void GrpReportWiz::Command1_Click()
{
    // The scope is picked only, so its position is one of the three.
    store::ReportSelection s;
    // pickedScope receives both the company and the account ids and titles along with the chosen
    // kind, so each of the three kinds can be built from the holders.
    s.scope = store::pickedScope(store::ScopeKind(ui->Combo6->currentIndex()), ui->CoID->text(),
                                 ui->Company->text(), ui->AccID->text(), ui->Account->text());
    expense::wizard::read(listsOf(*ui), s);
    expense::wizard::openReport(
        s, [](const store::ReportSelection &sel) { ExpnsChrt::openFor(sel); },
        [](const store::ReportSelection &sel) { GrpExpData::openFor(sel); });
    close();
}
