/*
 * Shows the group expense data report for a scope. openFor stores the selection and writes the
 * hidden holders on a new window; if a report is already open, openFor only raises it. The
 * constructor's timer fires 10 ms later, loads the report from the local database and lays it out
 * through the shared data-report view. The window is resized to fit after each build.
 */
#include "expense_reports/GrpExpData.h"

#include "ui_GrpExpData.h"

#include "data/database.h"
#include "expense_reports/data_report_view.h"
#include "expense_reports/expense_figures.h"
#include "expense_reports/report_failure.h"
#include "ui_common/busy_cursor.h"
#include "ui_common/printing.h"
#include "ui_common/timers.h"
#include "ui_common/window_registry.h"

namespace {

// The six heads pair with the six lists by position, with Label7 heading List1. Both the view
// helpers and showReport rely on this pairing.
expense::DataReportView viewOf(Ui::GrpExpData &ui)
{
    return {ui.centralwidget,
            ui.lblTitle,
            {ui.Label7, ui.Label1, ui.Label2, ui.Label3, ui.Label4, ui.Label5},
            {ui.List1, ui.List2, ui.List3, ui.List4, ui.List5, ui.List6}};
}

} // namespace

GrpExpData::GrpExpData(QWidget *parent) : QMainWindow(parent), ui(std::make_unique<Ui::GrpExpData>())
{
    ui->setupUi(this);
    for (QLabel *holder : {ui->ID, ui->GroupFltr, ui->Group, ui->month, ui->year}) {
        holder->setTextFormat(Qt::PlainText);
        holder->hide();
    }
    // Styling is done once here; later builds only fill the controls and place them.
    expense::prepareView(viewOf(*ui));

    connect(ui->Close, &QAction::triggered, this, &GrpExpData::Close_Click);
    connect(ui->Print, &QAction::triggered, this, &GrpExpData::Print_Click);
    // The build is deferred, so the window can show before the database is read.
    ui::setUpTimer(Timer1, this, "Timer1", 10);
    connect(&Timer1, &QTimer::timeout, this, &GrpExpData::Timer1_Timer);
    Timer1.start();
}

GrpExpData::~GrpExpData() = default;

GrpExpData *GrpExpData::openFor(const store::ReportSelection &selection)
{
    // An open report keeps its earlier selection, and the new one is dropped.
    if (GrpExpData *open = ui::findWindow<GrpExpData>()) {
        ui::bringToFront(open);
        return open;
    }
    GrpExpData *w = ui::openWindow<GrpExpData>();
    w->m_selection = selection;
    w->ui->ID->setText(selection.scope.id);
    w->ui->GroupFltr->setText(store::scopeListText(selection.scope.kind));
    w->ui->month->setText(selection.period.month);
    w->ui->year->setText(selection.period.year);
    w->ui->Group->setText(selection.scope.title);
    ui::bringToFront(w);
    return w;
}

void GrpExpData::Timer1_Timer()
{
    // The timer is stopped first, so the report is built only once per window.
    Timer1.stop();
    expense::DataReport report;
    try {
        const ui::BusyCursor busy;
        data::Connection c = data::Connection::local();
        report = expense::loadDataReport(c, m_selection);
    } catch (const data::Error &e) {
        // On failure, the blank layout for the selection (title, heads and type or month names
        // with no figures) is still shown and sized before the message appears, so the window is
        // never left unformatted.
        expense::showReport(viewOf(*ui), expense::emptyDataReport(m_selection));
        adjustSize();
        expense::ShowReportFailure(e);
        return;
    }
    expense::showReport(viewOf(*ui), report);
    // adjustSize follows showReport because showReport sets the area's minimum size, which is what
    // the window fits to.
    adjustSize();
}

void GrpExpData::Close_Click()
{
    close();
}

void GrpExpData::Print_Click()
{
    ui::PrintWindowImage(this);
}
