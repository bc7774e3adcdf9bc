#pragma once

#include <QTimer>
#include <QWidget>

#include <memory>

namespace Ui {
class frmSplash;
}

// The start-up window: shows the title for two seconds, then takes the first-run way (the set-up
// wizard) or the normal way (the main window, shown a second later).
class frmSplash : public QWidget
{
    Q_OBJECT
public:
    frmSplash();
    ~frmSplash() override;

private slots:
    void Timer1_Timer();
    void Timer2_Timer();

private:
    std::unique_ptr<Ui::frmSplash> ui;
    QTimer Timer1;
    QTimer Timer2;
};
