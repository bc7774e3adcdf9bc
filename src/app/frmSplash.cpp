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
    // The slogan stands on two lines: the window is at least as wide as the narrowest wrap of it
    // into two.
    const QString slogan = ui->Label2->text();
    const QFontMetrics fm(ui->Label2->font());
    auto lines = [&](int width) {
        const QRect wrapped = fm.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, slogan);
        return qRound(double(wrapped.height()) / fm.lineSpacing());
    };
    int width = fm.horizontalAdvance(slogan) / 2;
    while (lines(width) > 2)
        width += 4;
    ui->Label2->setMinimumWidth(width);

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
        data::createWorkingFileIfMissing(); // the first run's embedded database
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
