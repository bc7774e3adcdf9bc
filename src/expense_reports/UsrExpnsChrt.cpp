/*
 * Shows the user expense chart for one phone. openFor builds a new window at once and then raises
 * it; if a chart is already open, openFor only raises it. build reads every charge of the phone
 * from the local database and passes them to expense::userChart. userChart picks the year, month
 * and type, and the result fills one bar row. Print sends the chart's picture.
 */
#include "expense_reports/UsrExpnsChrt.h"

#include "ui_UsrExpnsChrt.h"

#include "data/database.h"
#include "expense_reports/expense_figures.h"
#include "expense_reports/report_failure.h"
#include "ui_common/busy_cursor.h"
#include "ui_common/printing.h"
#include "ui_common/window_registry.h"

UsrExpnsChrt::UsrExpnsChrt(QWidget *parent) : QMainWindow(parent), ui(std::make_unique<Ui::UsrExpnsChrt>())
{
    ui->setupUi(this);
    for (QLabel *holder : {ui->PhoneID, ui->Alias, ui->month, ui->year}) {
        holder->setTextFormat(Qt::PlainText);
        holder->hide();
    }
    ui->MSChart1->setKind(ChartGrid::Kind::Bars);
    // This default title stays whenever userChart leaves its title unset.
    ui->MSChart1->setTitle(QStringLiteral("User Expenses"));
    ui->MSChart1->setRowCount(1);
    ui->MSChart1->setColumnCount(0);

    connect(ui->Close, &QAction::triggered, this, &UsrExpnsChrt::Close_Click);
    connect(ui->Print, &QAction::triggered, this, &UsrExpnsChrt::Print_Click);
}

UsrExpnsChrt::~UsrExpnsChrt() = default;

UsrExpnsChrt *UsrExpnsChrt::openFor(const store::ReportSelection &selection)
{
    if (UsrExpnsChrt *open = ui::findWindow<UsrExpnsChrt>()) {
        ui::bringToFront(open);
        return open;
    }
    UsrExpnsChrt *w = ui::openWindow<UsrExpnsChrt>();
    w->build(selection);
    ui::bringToFront(w);
    return w;
}

void UsrExpnsChrt::build(const store::ReportSelection &s)
{
    ui->year->setText(s.period.year);
    ui->month->setText(s.period.month);
    // The holders are written before the read, so they hold the selection even if the read fails.
    ui->PhoneID->setText(s.scope.id);
    ui->Alias->setText(s.scope.title);
    QList<store::costs::Charge> charges;
    try {
        const ui::BusyCursor busy;
        data::Connection c = data::Connection::local();
        // Every charge of the phone is read, whatever its period; the year and month filtering
        // happens in userChart.
        charges = store::costs::ofPhone(c, s.scope.id);
    } catch (const data::Error &e) {
        // On failure, the chart keeps zero columns and its default title.
        expense::ShowReportFailure(e);
        return;
    }
    const expense::UserChart chart = expense::userChart(charges, s);
    ChartGrid *g = ui->MSChart1;
    if (chart.title) g->setTitle(*chart.title);
    g->setColumnCount(int(chart.columns.size()));
    // Grid columns count from 1, so grid column i shows chart.columns[i - 1]. There are five
    // columns by type, or twelve by month.
    for (int i = 1; i <= chart.columns.size(); ++i) {
        g->setCell(1, i, chart.columns.at(i - 1).value);
        g->setColumnLabel(i, chart.columns.at(i - 1).label);
    }
    g->setRowLabel(1, QString());
}

void UsrExpnsChrt::Close_Click()
{
    close();
}

void UsrExpnsChrt::Print_Click()
{
    ui::PrintChartPicture(ui->MSChart1);
}
