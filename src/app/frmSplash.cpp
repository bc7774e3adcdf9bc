#include "app/frmSplash.h"

#include "app/frmMain.h"
#include "data/database.h"
#include "data/settings.h"
#include "setup/Company.h"
#include "store/companies.h"
#include "ui_common/dialogs.h"
#include "ui_common/failure.h"
#include "ui_common/fonts.h"
#include "ui_common/program.h"
#include "ui_common/timers.h"
#include "ui_common/window_registry.h"

#include "ui_frmSplash.h"

frmSplash::frmSplash()
    : QWidget(nullptr, Qt::Dialog | Qt::FramelessWindowHint), ui(std::make_unique<Ui::frmSplash>())
{
    ui->setupUi(this);
    ui::setPointSize(ui->heading, 15.75);

    ui::setUpTimer(Timer1, this, "Timer1", 2000);
    connect(&Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);
    ui::setUpTimer(Timer2, this, "Timer2", 1000);
    connect(&Timer2, &QTimer::timeout, this, &frmSplash::Timer2_Timer);
    Timer1.start();
}

frmSplash::~frmSplash() = default;

void frmSplash::Timer1_Timer()
{
    Timer1.stop();
    int companies = 0;
    try {
        data::Connection c = data::Connection::local();
        companies = store::companies::count(c);
    } catch (const data::Error &e) {
        // Not a first run: the set-up could store nothing in a database that cannot be opened.
        ui::ShowFailure(
            e,
            QStringLiteral("The Data Source %1 Cannot Be Opened...").arg(data::settings::localSourceName()));
        close();
        ui::endProgram();
        return;
    }

    if (companies == 0) {
        ui::bringToFront(ui::openWindow<Company>());
        close();
        return;
    }

    frmMain::openForStart();
    Timer2.start();
}

void frmSplash::Timer2_Timer()
{
    Timer2.stop();
    if (frmMain *main = ui::findWindow<frmMain>()) main->show();
    close();
}
