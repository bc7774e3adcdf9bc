/*
 * Builds and shows a grid with one phone per row and up to twelve minute columns, taken from
 * usage_grids::buildGroupGrid over the local database. openFor either brings an open grid forward
 * or creates one and builds it under a busy cursor, with advanceBar moving the held please-wait
 * window's bar. That window is hidden on every path out of openFor. List1, the alias column,
 * drives selection and scrolling, and the mark, allotment and minute columns returned by
 * followers() copy its row. A data::Error during the build deletes the new window and reports the
 * failure.
 */
#include "usage_reports/GrpUsgDt.h"

#include "ui_GrpUsgDt.h"

#include "data/database.h"
#include "ui_common/busy_cursor.h"
#include "ui_common/BuildAcc.h"
#include "ui_common/column_scroll.h"
#include "ui_common/failure.h"
#include "ui_common/please_wait.h"
#include "ui_common/printing.h"
#include "ui_common/text_fit.h"
#include "ui_common/window_registry.h"

#include <QListWidget>
#include <QSet>

namespace {

// The bar of the held please-wait window, painted at once: the build keeps the event loop
// waiting until it ends, so nothing else would show it move.
void advanceBar(double percent)
{
    // With no held please-wait window there is no bar to move, so the callback does nothing.
    BuildAcc *wait = ui::findWindow<BuildAcc>();
    if (!wait) return;
    // The window is repainted only when the value it shows has changed, so repeated callbacks with
    // the same shown value cost no paint.
    const int before = wait->progress();
    ui::setPleaseWaitProgress(percent);
    if (wait->isVisible() && wait->progress() != before) wait->repaint();
}

// A month column as wide as its widest text needs, within bounds.
void fitColumn(QListWidget *list, const QStringList &texts)
{
    // Duplicate texts are dropped before measuring, since only the distinct ones can set the
    // width.
    const QSet<QString> distinct(texts.cbegin(), texts.cend());
    // The result is at least the list's minimum width and at most 140 pixels. For example, texts
    // needing 200 pixels give 140, and texts needing 30 under a minimum of 50 give 50.
    list->setFixedWidth(qBound(list->minimumWidth(), ui::listWidthFor(list, distinct.values()), 140));
}

} // namespace

GrpUsgDt::GrpUsgDt(QWidget *parent) : QMainWindow(parent), ui(std::make_unique<Ui::GrpUsgDt>())
{
    ui->setupUi(this);
    // Entry k of m_headings and of m_months serves column k of the grid. build indexes both up to
    // usage_grids::GroupColumns, so neither list may be shorter than that.
    m_headings = {ui->Label2_0, ui->Label2_1, ui->Label2_2, ui->Label2_3, ui->Label2_4,  ui->Label2_5,
                  ui->Label2_6, ui->Label2_7, ui->Label2_8, ui->Label2_9, ui->Label2_10, ui->Label2_11};
    m_months = {ui->List2_0, ui->List2_1, ui->List2_2, ui->List2_3, ui->List2_4,  ui->List2_5,
                ui->List2_6, ui->List2_7, ui->List2_8, ui->List2_9, ui->List2_10, ui->List2_11};
    // List4 holds the marks, drawn in red.
    ui->List4->setStyleSheet(QStringLiteral("QListWidget { color: red; }"));

    // The alias column alone takes clicks and scrolling; the others show its rows beside it.
    ui->List1->setSelectionMode(QAbstractItemView::SingleSelection);
    for (QListWidget *column : followers()) {
        ui::makeDisplayOnlyColumn(column);
        // Selected from the alias column only, and never scrolled by a selection of its own.
        column->setSelectionMode(QAbstractItemView::SingleSelection);
        column->setAutoScroll(false);
    }
    // Scrolling List1 also scrolls every follower, so the rows stay level.
    ui::followKeyColumn(ui->List1, followers());

    connect(ui->List1, &QListWidget::currentRowChanged, this, &GrpUsgDt::List1_Click);
    connect(ui->Print, &QAction::triggered, this, &GrpUsgDt::Print_Click);
    connect(ui->Close, &QAction::triggered, this, &GrpUsgDt::Close_Click);
}

GrpUsgDt::~GrpUsgDt() = default;

QList<QListWidget *> GrpUsgDt::followers() const
{
    // The mark column comes first, then the allotment column, then the minute columns in heading
    // order.
    return QList<QListWidget *>{ui->List4, ui->List3} + m_months;
}

GrpUsgDt *GrpUsgDt::openFor(const store::ReportSelection &selection)
{
    // An open grid is not rebuilt, and the selection passed in is ignored. The caller's
    // please-wait window is still hidden.
    if (GrpUsgDt *live = ui::findWindow<GrpUsgDt>()) {
        ui::HidePleaseWait();
        ui::bringToFront(live);
        return live;
    }
    GrpUsgDt *w = ui::openWindow<GrpUsgDt>();
    try {
        const ui::BusyCursor busy;
        // BusyCursor is scoped to the try block, so the cursor is restored before either exit path
        // hides the please-wait window.
        w->build(selection);
    } catch (const data::Error &e) {
        // Only data::Error is caught here. Any other exception leaves openFor with the window
        // still open.
        delete w;
        ui::HidePleaseWait();
        ui::ShowFailure(e, QStringLiteral("The Report Could Not Be Generated..."));
        return nullptr;
    }
    ui::HidePleaseWait();
    ui::bringToFront(w);
    return w;
}

void GrpUsgDt::build(const store::ReportSelection &selection)
{
    // The holders record the selection: Grp holds the scope kind's numeric value and TopicID the
    // minutes value.
    ui->Grp->setText(QString::number(int(selection.scope.kind)));
    ui->id->setText(selection.scope.id);
    ui->tl->setText(usage_grids::groupScopeTitle(selection.scope));
    ui->StrtMonth->setText(selection.period.month);
    ui->StrtYear->setText(selection.period.year);
    ui->EndMonth->setText(selection.period.endMonth);
    ui->EndYear->setText(selection.period.endYear);
    ui->Topic->setText(usage_grids::minutesHeading(selection.minutes));
    ui->TopicID->setText(QString::number(int(selection.minutes)));

    data::Connection c = data::Connection::local();
    const usage_grids::GroupGrid grid = usage_grids::buildGroupGrid(c, selection, &advanceBar);

    ui->Label8->setText(grid.title);
    for (int k = 0; k < int(grid.columns.size()); ++k)
        m_headings[k]->setText(grid.columns[k].heading);
    // Columns past the grid's size are hidden along with their headings. A grid with three columns
    // shows entries 0 to 2 and hides 3 to 11.
    for (int k = 0; k < usage_grids::GroupColumns; ++k) {
        const bool shown = k < int(grid.columns.size());
        m_headings[k]->setVisible(shown);
        m_months[k]->setVisible(shown);
    }

    QStringList ids, marks, aliases, allotments;
    // The rows are turned into one list per column. Each row's minutes must have an entry for
    // every column.
    QList<QStringList> minutes(grid.columns.size());
    for (const usage_grids::GroupRow &row : grid.rows) {
        ids << row.phoneId;
        marks << row.mark;
        aliases << row.alias;
        allotments << row.allotment;
        for (int k = 0; k < int(grid.columns.size()); ++k)
            minutes[k] << row.minutes[k];
    }
    // All four columns are filled in the grid's row order, so row i means the same phone in each.
    ui->PhoneID->addItems(ids);
    ui->List4->addItems(marks);
    ui->List1->addItems(aliases);
    ui->List3->addItems(allotments);
    const QSet<QString> distinctAliases(aliases.cbegin(), aliases.cend());
    // The alias column gets the same fit as fitColumn, but with a cap of 260 pixels.
    ui->List1->setFixedWidth(
        qBound(ui->List1->minimumWidth(), ui::listWidthFor(ui->List1, distinctAliases.values()), 260));
    fitColumn(ui->List3, allotments);
    for (int k = 0; k < int(grid.columns.size()); ++k) {
        m_months[k]->addItems(minutes[k]);
        // The heading is measured with the column's values, so the heading also fits.
        fitColumn(m_months[k], minutes[k] + QStringList{grid.columns[k].heading});
    }
    // The pooled note shows only when some row of the grid is pooled.
    ui->Label2_12->setVisible(grid.anyPooled);
    // The window shrinks or grows to fit the columns now shown and their fixed widths.
    adjustSize();
}

void GrpUsgDt::List1_Click(int row)
{
    // A row of -1 from a cleared selection clears the followers' rows as well.
    for (QListWidget *column : followers())
        column->setCurrentRow(row);
    ui::SyncColumnScroll(ui->List1, followers());
}

void GrpUsgDt::Print_Click()
{
    ui::PrintWindowImage(this);
}

void GrpUsgDt::Close_Click()
{
    close();
}
