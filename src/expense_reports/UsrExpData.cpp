/*
 * Shows the user expense data report for one phone. Unlike the group report, it has no timer:
 * openFor builds a new window at once and only then raises it. If a report is already open,
 * openFor just raises it. build writes the holders, reads the report from the local database and
 * lays it out through the shared data-report view, sizing the window to fit.
 */
#include "expense_reports/UsrExpData.h"

#include "ui_UsrExpData.h"

#include "data/database.h"
#include "expense_reports/data_report_view.h"
#include "expense_reports/expense_figures.h"
#include "expense_reports/report_failure.h"
#include "ui_common/busy_cursor.h"
#include "ui_common/printing.h"
#include "ui_common/window_registry.h"

namespace {

expense::DataReportView viewOf(Ui::UsrExpData &ui)
{
    return {ui.centralwidget,
            ui.lblTitle,
            {ui.Label7, ui.Label1, ui.Label2, ui.Label3, ui.Label4, ui.Label5},
            {ui.List1, ui.List2, ui.List3, ui.List4, ui.List5, ui.List6}};
}

} // namespace

UsrExpData::UsrExpData(QWidget *parent) : QMainWindow(parent), ui(std::make_unique<Ui::UsrExpData>())
{
    ui->setupUi(this);
    for (QLabel *holder : {ui->Label6, ui->month, ui->year}) {
        holder->setTextFormat(Qt::PlainText);
        holder->hide();
    }
    // Styling is done once here; build only fills the controls and places them.
    expense::prepareView(viewOf(*ui));

    connect(ui->Close, &QAction::triggered, this, &UsrExpData::Close_Click);
    connect(ui->Print, &QAction::triggered, this, &UsrExpData::Print_Click);
}

UsrExpData::~UsrExpData() = default;

UsrExpData *UsrExpData::openFor(const store::ReportSelection &selection)
{
    // An open report keeps its earlier figures, and the new selection is dropped.
    if (UsrExpData *open = ui::findWindow<UsrExpData>()) {
        ui::bringToFront(open);
        return open;
    }
    UsrExpData *w = ui::openWindow<UsrExpData>();
    // The build runs before bringToFront, so the window first appears already filled, or with the
    // blank layout if the read failed.
    w->build(selection);
    ui::bringToFront(w);
    return w;
}

void UsrExpData::build(const store::ReportSelection &s)
{
    // The holders are written before the read, so they hold the selection even when the read
    // fails.
    ui->Label6->setText(s.scope.id);
    ui->month->setText(s.period.month);
    ui->year->setText(s.period.year);
    expense::DataReport report;
    try {
        const ui::BusyCursor busy;
        data::Connection c = data::Connection::local();
        report = expense::loadDataReport(c, s);
    } catch (const data::Error &e) {
        // On failure, the blank layout is shown and sized before the message, so the window keeps
        // its heads and row names.
        expense::showReport(viewOf(*this->ui), expense::emptyDataReport(s));
        adjustSize();
        expense::ShowReportFailure(e);
        return;
    }
    expense::showReport(viewOf(*ui), report);
    adjustSize();
}

void UsrExpData::Close_Click()
{
    close();
}

void UsrExpData::Print_Click()
{
    ui::PrintWindowImage(this);
}
