/*
 * Builds the user expense wizard. The constructor hides the alias and phone-key holders and
 * prepares the five lists through the shared wizard helpers. openFor writes the holders from the
 * main window's context. Build reads the lists into a selection scoped to that user and hands it
 * to the shared opener, which opens the user chart or the user data report; the wizard then
 * closes.
 */
#include "expense_reports/ExpReportWiz.h"

#include "ui_ExpReportWiz.h"

#include "expense_reports/UsrExpData.h"
#include "expense_reports/UsrExpnsChrt.h"
#include "expense_reports/expense_wizard.h"
#include "ui_common/window_registry.h"

namespace {

// The shared helpers take the five lists in this order, with Combo1 first. Reordering these would
// hand them the wrong boxes.
expense::wizard::Lists listsOf(Ui::ExpReportWiz &ui)
{
    return {ui.Combo1, ui.Combo4, ui.Combo5, ui.Combo2, ui.Combo3};
}

} // namespace

ExpReportWiz::ExpReportWiz(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::ExpReportWiz>())
{
    ui->setupUi(this);
    for (QLabel *holder : {ui->Label5, ui->Label6}) {
        holder->setTextFormat(Qt::PlainText);
        holder->hide();
    }
    expense::wizard::setUp(listsOf(*ui));

    connect(ui->Combo1, qOverload<int>(&QComboBox::activated), this, &ExpReportWiz::Combo1_Click);
    connect(ui->Command1, &QPushButton::clicked, this, &ExpReportWiz::Command1_Click);
}

ExpReportWiz::~ExpReportWiz() = default;

ExpReportWiz *ExpReportWiz::openFor(const ui::PhoneContext &context)
{
    ExpReportWiz *w = ui::openWindow<ExpReportWiz>();
    ui::bringToFront(w);
    // The holders are written after the window is shown, so a wizard that was already open takes
    // the current user while its lists keep their choices.
    w->ui->Label5->setText(context.Alias);
    w->ui->Label6->setText(context.PhoneID);
    return w;
}

void ExpReportWiz::Combo1_Click()
{
    // Picking a period kind in Combo1 lets the shared helper adjust the other lists to match.
    expense::wizard::applyPeriod(listsOf(*ui));
}

void ExpReportWiz::Command1_Click()
{
    store::ReportSelection s;
    s.scope = {.kind = store::ScopeKind::User, .id = ui->Label6->text(), .title = ui->Label5->text()};
    expense::wizard::read(listsOf(*ui), s);
    expense::wizard::openReport(
        s, [](const store::ReportSelection &sel) { UsrExpnsChrt::openFor(sel); },
        [](const store::ReportSelection &sel) { UsrExpData::openFor(sel); });
    close();
}
