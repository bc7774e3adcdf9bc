/*
 * Builds the user usage grid window. openFor either raises a grid that is already open or creates
 * one and runs Form_Load under a busy cursor. Form_Load copies the selection into the holders,
 * asks usage_grids::buildUserGrid for the title, the column headings and each month's three minute
 * figures, and then sizes the window around them. The six heading labels and six month lists are
 * paired by index in m_headings and m_months, set up once in the constructor, so column k of the
 * grid always lands in the pair at index k.
 */
#include "usage_reports/UsrUsgDt.h"

#include "ui_UsrUsgDt.h"

#include "data/database.h"
#include "ui_common/busy_cursor.h"
#include "ui_common/column_scroll.h"
#include "ui_common/failure.h"
#include "ui_common/printing.h"
#include "ui_common/text_fit.h"
#include "ui_common/window_registry.h"

#include <QListWidget>

namespace {

const QStringList RowHeadings{usage_grids::minutesHeading(store::MinuteType::Peak),
                              usage_grids::minutesHeading(store::MinuteType::OffPeak),
                              usage_grids::minutesHeading(store::MinuteType::M2M)};

// A list of three rows shows all three without a scroll bar.
void fitThreeRows(QListWidget *list)
{
    // An empty list gives no positive size hint for row 0, so the font height plus two is used
    // instead; for example, 18 pixels a row and a frame of 1 give 3*18 + 2*1 + 4 = 60 pixels.
    const int row = list->sizeHintForRow(0) > 0 ? list->sizeHintForRow(0) : list->fontMetrics().height() + 2;
    list->setFixedHeight(3 * row + 2 * list->frameWidth() + 4);
}

} // namespace

UsrUsgDt::UsrUsgDt(QWidget *parent) : QMainWindow(parent), ui(std::make_unique<Ui::UsrUsgDt>())
{
    ui->setupUi(this);
    m_headings = {ui->Label2_0, ui->Label2_1, ui->Label2_2, ui->Label2_3, ui->Label2_4, ui->Label2_5};
    m_months = {ui->List2_0, ui->List2_1, ui->List2_2, ui->List2_3, ui->List2_4, ui->List2_5};
    ui->List1->addItems(RowHeadings);
    for (QListWidget *list : QList<QListWidget *>{ui->List1} + m_months) {
        ui::makeDisplayOnlyColumn(list);
        fitThreeRows(list);
    }
    ui->List1->setFixedWidth(ui::listWidthFor(ui->List1, RowHeadings));
    connect(ui->Print, &QAction::triggered, this, &UsrUsgDt::Print_Click);
    connect(ui->Close, &QAction::triggered, this, &UsrUsgDt::Close_Click);
}

UsrUsgDt::~UsrUsgDt() = default;

UsrUsgDt *UsrUsgDt::openFor(const store::ReportSelection &selection)
{
    if (UsrUsgDt *live = ui::findWindow<UsrUsgDt>()) {
        ui::bringToFront(live);
        return live;
    }
    UsrUsgDt *w = ui::openWindow<UsrUsgDt>();
    try {
        const ui::BusyCursor busy;
        w->Form_Load(selection);
    } catch (const data::Error &e) {
        // A failed read leaves no half-filled grid open: the new window is deleted and the caller
        // gets nullptr.
        delete w;
        ui::ShowFailure(e, QStringLiteral("The Usage Of This User Could Not Be Read..."));
        return nullptr;
    }
    ui::bringToFront(w);
    return w;
}

void UsrUsgDt::Form_Load(const store::ReportSelection &selection)
{
    ui->PhoneID->setText(selection.scope.id);
    ui->Alias->setText(selection.scope.title);
    ui->StrtMonth->setText(selection.period.month);
    ui->StrtYear->setText(selection.period.year);
    ui->EndMonth->setText(selection.period.endMonth);
    ui->EndYear->setText(selection.period.endYear);

    data::Connection c = data::Connection::local();
    const usage_grids::UserGrid grid = usage_grids::buildUserGrid(c, selection);
    ui->Label8->setText(grid.title);
    for (int k = 0; k < int(grid.columns.size()); ++k)
        m_headings[k]->setText(grid.columns[k].heading);
    // A column the period does not reach keeps its design heading and is hidden with its list.
    for (int k = 0; k < usage_grids::UserColumns; ++k) {
        // Only the heading text decides here: a heading still reading Date is hidden together with
        // its list, whatever the grid's column count.
        const bool shown = m_headings[k]->text() != QLatin1String("Date");
        m_headings[k]->setVisible(shown);
        m_months[k]->setVisible(shown);
    }
    ui->PhoneNum->setText(grid.phonenumber);
    ui->DCID->setText(grid.dcid);
    ui->AllPK->setText(grid.pkmins);
    ui->AllOpk->setText(grid.opkmins);
    ui->AllM2M->setText(grid.m2mins);
    for (int k = 0; k < int(grid.columns.size()); ++k) {
        m_months[k]->addItems(grid.minutes[k]);
        // Each list is as wide as its figures need, held between its own minimum width and 160
        // pixels.
        m_months[k]->setFixedWidth(
            qBound(m_months[k]->minimumWidth(), ui::listWidthFor(m_months[k], grid.minutes[k]), 160));
    }
    adjustSize();
}

void UsrUsgDt::Print_Click()
{
    ui::PrintWindowImage(this);
}

void UsrUsgDt::Close_Click()
{
    close();
}
