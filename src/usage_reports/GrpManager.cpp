/*
 * Shows one pool of shared minutes: the constructor starts a 5 ms one-shot timer, and its slot
 * loads the group for the phone key in PhoneID and fills the labels and both lists. openFor writes
 * that key before the timer fires, and List2 scrolls with List1.
 */
#include "usage_reports/GrpManager.h"

#include "ui_GrpManager.h"

#include "data/database.h"
#include "ui_common/busy_cursor.h"
#include "ui_common/column_scroll.h"
#include "ui_common/printing.h"
#include "ui_common/text_colour.h"
#include "ui_common/timers.h"
#include "ui_common/window_registry.h"
#include "usage_reports/group_manager_figures.h"

GrpManager::GrpManager(QWidget *parent) : QMainWindow(parent), ui(std::make_unique<Ui::GrpManager>())
{
    ui->setupUi(this);
    ui::setTextColour(ui->Label11, ui::AboveAllotmentRed);
    ui::makeDisplayOnlyColumn(ui->List2);
    ui::followKeyColumn(ui->List1, {ui->List2});

    ui::setUpTimer(Timer1, this, "Timer1", 5);
    connect(&Timer1, &QTimer::timeout, this, &GrpManager::Timer1_Timer);
    connect(ui->Print, &QAction::triggered, this, &GrpManager::Print_Click);
    connect(ui->Close, &QAction::triggered, this, &GrpManager::Close_Click);
    Timer1.start();
}

GrpManager::~GrpManager() = default;

GrpManager *GrpManager::openFor(const QString &phoneId)
{
    GrpManager *w = ui::openWindow<GrpManager>();
    w->ui->PhoneID->setText(phoneId);
    ui::bringToFront(w);
    return w;
}

void GrpManager::Timer1_Timer()
{
    Timer1.stop();
    // Each step that fails is skipped: what it would have shown keeps its placeholder.
    usage_reports::GroupManagerData loaded;
    try {
        const ui::BusyCursor busy;
        data::Connection c = data::Connection::local();
        // Label3's current text goes along with the phone key; on a failure, loaded keeps its
        // default-constructed value.
        loaded = usage_reports::LoadGroupManager(c, ui->PhoneID->text(), ui->Label3->text());
    } catch (const data::Error &e) {
        data::logFailure(e, "group manager");
    }
    if (loaded.groupid) ui->Label3->setText(*loaded.groupid);
    if (loaded.sharedMins) ui->Label6->setText(*loaded.sharedMins);
    for (const usage_reports::GroupMember &m : loaded.members) {
        ui->List1->addItem(m.alias);
        ui->List2->addItem(m.average);
    }
    const usage_reports::GroupManagerTotals t =
        usage_reports::GroupManagerTotal(loaded.members, ui->Label6->text());
    ui->Label8->setText(t.total);
    ui->Label11->setText(t.overage);
    // Set again on each load because the constructor made it red; within the pool it takes the
    // palette's button text colour.
    ui::setTextColour(ui->Label11,
                      t.overPool ? ui::AboveAllotmentRed : palette().color(QPalette::ButtonText));
}

void GrpManager::Print_Click()
{
    ui::PrintWindowImage(this);
}

void GrpManager::Close_Click()
{
    close();
}
