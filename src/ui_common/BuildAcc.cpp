/*
 * A frameless tool window that stays on top and shows a message and a progress bar. armSelfClose
 * starts the single-fire close timer, and disarmSelfClose cancels it.
 */
#include "ui_common/BuildAcc.h"
#include "ui_common/fonts.h"
#include "ui_common/timers.h"

#include "ui_BuildAcc.h"

#include <cmath>

BuildAcc::BuildAcc()
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint),
      ui(std::make_unique<Ui::BuildAcc>())
{
    ui->setupUi(this);
    ui::setPointSize(ui->Label2, 13.5);
    // A please-wait window never keeps the program running.
    setAttribute(Qt::WA_QuitOnClose, false);
    ui::setUpTimer(Timer2, this, "Timer2", 750);
    connect(&Timer2, &QTimer::timeout, this, &BuildAcc::Timer2_Timer);
}

BuildAcc::~BuildAcc() = default;

void BuildAcc::setMessage(const QString &message)
{
    ui->Label2->setText(message);
}
QString BuildAcc::message() const
{
    return ui->Label2->text();
}
void BuildAcc::armSelfClose()
{
    Timer2.start();
}
void BuildAcc::disarmSelfClose()
{
    Timer2.stop();
}
void BuildAcc::hideBar()
{
    ui->ProgressBar1->setVisible(false);
}
bool BuildAcc::barVisible() const
{
    // Uses isHidden rather than isVisible, so this reports the bar's own state even while the
    // window is not shown.
    return !ui->ProgressBar1->isHidden();
}
int BuildAcc::progress() const
{
    return ui->ProgressBar1->value();
}

void BuildAcc::setProgress(double value)
{
    // The value is clamped to 0 to 100 and then rounded, so 42.6 becomes 43 and 130 becomes 100.
    ui->ProgressBar1->setValue(int(std::lround(qBound(0.0, value, 100.0))));
}

void BuildAcc::Timer2_Timer()
{
    // Stopping first means the timer fires only once for each armSelfClose.
    Timer2.stop();
    close();
}
