#include "usage_reports/GroupUsage.h"

#include "ui_GroupUsage.h"

#include "data/database.h"
#include "ui_common/busy_cursor.h"
#include "ui_common/column_scroll.h"
#include "ui_common/failure.h"
#include "ui_common/outer_size.h"
#include "ui_common/printing.h"
#include "ui_common/text_colour.h"
#include "ui_common/text_fit.h"
#include "ui_common/timers.h"
#include "ui_common/window_registry.h"
#include "usage_reports/usage_chart_figures.h"

GroupUsage::GroupUsage(QWidget *parent) : QMainWindow(parent), ui(std::make_unique<Ui::GroupUsage>())
{
    ui->setupUi(this);
    ui::setTextColour(ui->Label2, ui::AboveAllotmentRed);
    ui->MSChart1->setColumnCount(3);
    ui->MSChart1->setColumnLabels(usage_reports::UsageColumnLabels());
    // The alias column is the one the user scrolls; the others follow it.
    for (QListWidget *column : {ui->List1, ui->Used, ui->Alloted, ui->Overage})
        ui::makeDisplayOnlyColumn(column);
    ui::followKeyColumn(ui->Alias, {ui->List1, ui->Used, ui->Alloted, ui->Overage, ui->PhoneID});
    // The names take the width they need (fitted on load) and never scroll sideways, so that the
    // last row stays level with its figures; a name wider than the most the column takes keeps its
    // start and its end.
    ui->Alias->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->Alias->setTextElideMode(Qt::ElideMiddle);
    // The chart takes the height the table and the details leave: its labels need it more than
    // the lists need rows, which scroll.
    ui->mainLayout->setContentsMargins(4, 4, 4, 4);
    ui->mainLayout->setStretch(0, 1);
    for (QListWidget *list : {ui->List1, ui->Alias, ui->Used, ui->Alloted, ui->Overage}) {
        QSizePolicy policy = list->sizePolicy();
        policy.setVerticalPolicy(QSizePolicy::Ignored);
        list->setSizePolicy(policy);
    }
    for (QBoxLayout *column : {ui->List1Layout, ui->AliasLayout, ui->UsedLayout, ui->AllotedLayout, ui->OverageLayout})
        column->setStretch(1, 1); // the list below its heading takes the column's height

    ui::setUpTimer(Timer1, this, "Timer1", 10);
    connect(&Timer1, &QTimer::timeout, this, &GroupUsage::Timer1_Timer);
    connect(ui->Print, &QAction::triggered, this, &GroupUsage::Print_Click);
    connect(ui->Close, &QAction::triggered, this, &GroupUsage::Close_Click);
    Timer1.start();
}

GroupUsage::~GroupUsage() = default;

GroupUsage *GroupUsage::openFor(const store::ReportSelection &s)
{
    const bool open = ui::findWindow<GroupUsage>() != nullptr;
    GroupUsage *w = ui::openWindow<GroupUsage>();
    if (!open) {
        w->m_selection = s;
        w->ui->Grp->setText(QString::number(int(s.scope.kind)));
        w->ui->id->setText(s.scope.id);
        w->ui->tl->setText(usage_reports::GroupUsageScopeTitle(s));
        w->ui->year->setText(s.period.year);
        w->ui->month->setText(usage_reports::GroupUsageMonth(s));
        w->ui->Tpe->setText(QString::number(int(s.minutes)));
    }
    ui::bringToFront(w);
    ui::setOuterSizeTwips(w, 8475, 8850);
    return w;
}

void GroupUsage::Timer1_Timer()
{
    Timer1.stop();
    try {
        const ui::BusyCursor busy;
        data::Connection c = data::Connection::local();
        showReport(usage_reports::LoadGroupUsage(c, m_selection));
    } catch (const data::Error &e) {
        ui::ShowFailure(e, QStringLiteral("The Group Usage Analysis Could Not Be Loaded..."));
    }
}

void GroupUsage::showReport(const usage_reports::GroupUsageReport &report)
{
    QStringList marks, aliases, ids, used, alloted, overage;
    for (const usage_reports::GroupUsageRow &row : report.rows) {
        marks << row.mark;
        aliases << row.alias;
        ids << row.phoneId;
        used << row.used;
        alloted << row.alloted;
        overage << row.overage;
    }
    ui->List1->addItems(marks);
    ui->Alias->addItems(aliases);
    ui->PhoneID->addItems(ids);
    ui->Used->addItems(used);
    ui->Alloted->addItems(alloted);
    ui->Overage->addItems(overage);
    if (report.pooled) ui->Label2->setVisible(true);

    ChartGrid *chart = ui->MSChart1;
    chart->setTitle(report.title);
    chart->setRowCount(int(report.rows.size()));
    for (int i = 0; i < report.rows.size(); ++i) {
        const usage_reports::GroupUsageRow &row = report.rows.at(i);
        chart->setRowLabel(i + 1, row.alias);
        chart->setCell(i + 1, 1, row.within);
        chart->setCell(i + 1, 2, row.left);
        chart->setCell(i + 1, 3, row.over);
    }
    ui->Label9->setText(report.mostOverage);
    ui->Label28->setText(report.totalUsed);
    ui->Label8->setText(report.totalOverage);
    // The names' column takes what they need, up to what the window's width leaves it beside the
    // other columns and the details.
    const int others = ui->lowerLayout->minimumSize().width() - ui->Alias->minimumSizeHint().width();
    const QMargins margins = ui->mainLayout->contentsMargins();
    ui::fitListToTexts(ui->Alias, aliases,
                       std::max(ui->Alias->minimumWidth(),
                                centralWidget()->width() - margins.left() - margins.right() - others));
    // Laid out now, so that the window's first paint is its only one: thousands of rows otherwise
    // draw the chart and the lists again as each lays out on its own.
    chart->updateChart();
    ui::layOutNow(this, {ui->List1, ui->Alias, ui->Used, ui->Alloted, ui->Overage});
}

void GroupUsage::Print_Click()
{
    ui::PrintWindowImage(this);
}

void GroupUsage::Close_Click()
{
    close();
}
