/*
 * Shows a twelve-row, three-column chart of one year's usage for the selection openFor stores,
 * with average, percentage, highest and lowest figures beside it. Timer1 loads the monthly values
 * into List2 and the allotment into Label3. It fires 10 ms after construction, and again each time
 * Command2 is pressed. showFigures computes the cells and figures only from what List2 and Label3
 * show. Command1 therefore copies Text1 into Label3 and recomputes through Timer2, without reading
 * the database.
 */
#include "usage_reports/UsageChrt.h"

#include "ui_UsageChrt.h"

#include "data/database.h"
#include "data/periods.h"
#include "ui_common/busy_cursor.h"
#include "ui_common/column_scroll.h"
#include "ui_common/failure.h"
#include "ui_common/outer_size.h"
#include "ui_common/printing.h"
#include "ui_common/text_colour.h"
#include "ui_common/timers.h"
#include "ui_common/window_registry.h"
#include "usage_reports/usage_chart_figures.h"

UsageChrt::UsageChrt(QWidget *parent) : QMainWindow(parent), ui(std::make_unique<Ui::UsageChrt>())
{
    ui->setupUi(this);
    ui::setTextColour(ui->Label1, ui::AboveAllotmentRed);
    ui->MSChart1->setRowCount(12);
    ui->MSChart1->setColumnCount(3);
    ui->MSChart1->setColumnLabels(usage_reports::UsageColumnLabels());
    ui::makeDisplayOnlyColumn(ui->List2);
    ui::followKeyColumn(ui->List1, {ui->List2});

    ui::setUpTimer(Timer1, this, "Timer1", 10);
    ui::setUpTimer(Timer2, this, "Timer2", 10);
    connect(&Timer1, &QTimer::timeout, this, &UsageChrt::Timer1_Timer);
    connect(&Timer2, &QTimer::timeout, this, &UsageChrt::Timer2_Timer);
    connect(ui->Command1, &QPushButton::clicked, this, &UsageChrt::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &UsageChrt::Command2_Click);
    connect(ui->Print, &QAction::triggered, this, &UsageChrt::Print_Click);
    connect(ui->Close, &QAction::triggered, this, &UsageChrt::Close_Click);
    // The timer fires only after openFor has stored m_selection, which the load reads.
    Timer1.start();
}

UsageChrt::~UsageChrt() = default;

UsageChrt *UsageChrt::openFor(const store::ReportSelection &selection)
{
    const bool open = ui::findWindow<UsageChrt>() != nullptr;
    UsageChrt *w = ui::openWindow<UsageChrt>();
    // An open chart keeps its earlier selection and labels, and is only raised and resized.
    if (!open) {
        w->m_selection = selection;
        w->ui->lblyear->setText(selection.period.year);
        w->ui->lbltype->setText(usage_reports::UsageChartTypeText(selection.minutes));
        w->ui->Label4->setText(selection.scope.id);
    }
    ui::bringToFront(w);
    // The window's outer size is set on every open, even for a chart that was already open.
    ui::setOuterSizeTwips(w, 9795, 9330);
    return w;
}

void UsageChrt::Timer1_Timer()
{
    Timer1.stop();
    usage_reports::UsageChartData loaded;
    try {
        const ui::BusyCursor busy;
        data::Connection c = data::Connection::local();
        loaded = usage_reports::LoadUsageChart(c, m_selection);
    } catch (const data::Error &e) {
        ui::ShowFailure(e, QStringLiteral("The Usage Chart Could Not Be Loaded..."));
        return;
    }
    // List2 must already hold twelve items, and the load must return twelve months.
    for (int m = 0; m < 12; ++m)
        ui->List2->item(m)->setText(loaded.months.at(m));
    ui->MSChart1->setTitle(loaded.title);
    ui->Label3->setText(loaded.allotment);
    // The pooled note is only ever shown here, never hidden, so a reload leaves it showing.
    if (loaded.pooled) ui->Label1->setVisible(true);
    const QStringList &labels = data::UsageChartMonthLabels();
    // Chart rows are numbered from 1, so row r takes label r - 1.
    for (int r = 1; r <= 12; ++r)
        ui->MSChart1->setRowLabel(r, labels.at(r - 1));
    showFigures();
}

void UsageChrt::Timer2_Timer()
{
    Timer2.stop();
    showFigures();
}

void UsageChrt::showFigures()
{
    QStringList months;
    for (int m = 0; m < 12; ++m)
        months << ui->List2->item(m)->text();
    const usage_reports::UsageChartFigures f =
        usage_reports::ComputeUsageChart(months, ui->Label3->text(), m_selection.period.year);
    for (int m = 0; m < 12; ++m)
        for (int col = 0; col < 3; ++col)
            ui->MSChart1->setCell(m + 1, col + 1, f.cells[m][col]);
    ui->Label9->setText(f.average);
    ui->Label10->setText(f.allocated);
    ui->Label12->setText(f.percentage);
    ui->Label24->setText(f.highest);
    ui->Label28->setText(f.highestOn);
    ui->Label26->setText(f.lowest);
    ui->Label29->setText(f.lowestOn);
}

void UsageChrt::Command1_Click()
{
    // The typed text is used as the allotment exactly as entered, for this and every later
    // recomputation until the next load.
    ui->Label3->setText(ui->Text1->text());
    Timer2.start();
}

void UsageChrt::Command2_Click()
{
    Timer1.start();
}

void UsageChrt::Print_Click()
{
    ui::PrintWindowImage(this);
}

void UsageChrt::Close_Click()
{
    close();
}
