/*
 * Shows the group share chart, with one bar per phone of a scope. openFor stores the selection and
 * writes the hidden holders and a first title on a new window; if a chart is already open, openFor
 * only raises it. The timer started in the constructor fires 5 ms later, loads the figures from
 * the local database through expense::loadShareChart and fills the grid. m_selection must be set
 * before that timeout arrives, and openFor does this in the same call that creates the window.
 * Print and Close are menu actions.
 */
#include "expense_reports/ExpnsChrt.h"

#include "ui_ExpnsChrt.h"

#include "data/database.h"
#include "expense_reports/expense_figures.h"
#include "expense_reports/report_failure.h"
#include "ui_common/busy_cursor.h"
#include "ui_common/printing.h"
#include "ui_common/text_fit.h"
#include "ui_common/timers.h"
#include "ui_common/window_registry.h"

ExpnsChrt::ExpnsChrt(QWidget *parent) : QMainWindow(parent), ui(std::make_unique<Ui::ExpnsChrt>())
{
    ui->setupUi(this);
    for (QLabel *holder : {ui->mnth, ui->yr, ui->tl, ui->GroupID, ui->id}) {
        holder->setTextFormat(Qt::PlainText);
        holder->hide();
    }
    ui->MSChart1->setKind(ChartGrid::Kind::Bars);
    ui->MSChart1->setRowCount(1);
    ui->MSChart1->setColumnCount(0);

    connect(ui->Close, &QAction::triggered, this, &ExpnsChrt::Close_Click);
    connect(ui->Print, &QAction::triggered, this, &ExpnsChrt::Print_Click);
    // The load is deferred, so the window can appear before the database is read.
    ui::setUpTimer(Timer1, this, "Timer1", 5);
    connect(&Timer1, &QTimer::timeout, this, &ExpnsChrt::Timer1_Timer);
    Timer1.start();
}

ExpnsChrt::~ExpnsChrt() = default;

ExpnsChrt *ExpnsChrt::openFor(const store::ReportSelection &selection)
{
    // An open chart keeps its earlier selection, and the new one is dropped.
    if (ExpnsChrt *open = ui::findWindow<ExpnsChrt>()) {
        ui::bringToFront(open);
        return open;
    }
    ExpnsChrt *w = ui::openWindow<ExpnsChrt>();
    w->m_selection = selection;
    w->ui->mnth->setText(expense::shareChartMonth(selection));
    w->ui->yr->setText(selection.period.year);
    w->ui->tl->setText(expense::shareChartScopeTitle(selection));
    w->ui->GroupID->setText(QString::number(int(selection.scope.kind)));
    w->ui->id->setText(selection.scope.id);
    w->ui->MSChart1->setTitle(
        expense::shareChartTitle(w->ui->mnth->text(), selection.period.year, w->ui->tl->text()));
    ui::bringToFront(w);
    return w;
}

void ExpnsChrt::Timer1_Timer()
{
    // The timer is stopped first, so the load runs only once per window even if the timer repeats.
    Timer1.stop();
    expense::ShareChart chart;
    // If the database fails, the grid keeps zero columns and the title written by openFor, and
    // only the message is shown.
    try {
        const ui::BusyCursor busy;
        data::Connection c = data::Connection::local();
        chart = expense::loadShareChart(c, m_selection);
    } catch (const data::Error &e) {
        expense::ShowReportFailure(e);
        return;
    }
    ChartGrid *g = ui->MSChart1;
    g->setTitle(chart.title);
    g->setColumnCount(int(chart.columns.size()));
    // ChartGrid rows and columns count from 1, so grid column i shows chart.columns[i - 1]. With
    // no phones, no column is drawn.
    for (int i = 1; i <= chart.columns.size(); ++i) {
        const expense::ShareColumn &column = chart.columns.at(i - 1);
        g->setCell(1, i, column.total);
        g->setColumnLabel(i, column.label);
    }
    g->setRowLabel(1, QString());
    // Drawn and laid out now, so that the window's first paint is its only one.
    g->updateChart();
    ui::layOutNow(this, {});
}

void ExpnsChrt::Close_Click()
{
    close();
}

void ExpnsChrt::Print_Click()
{
    ui::PrintChartPicture(ui->MSChart1);
}
