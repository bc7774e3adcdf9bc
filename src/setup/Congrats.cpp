/*
 * Ends the set-up: its single button refreshes the main window when it is already shown, otherwise
 * shows it, then closes this window.
 */
#include "setup/Congrats.h"

#include "ui_Congrats.h"
#include "ui_common/main_window_link.h"

Congrats::Congrats(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::Congrats>())
{
    ui->setupUi(this);
    connect(ui->Command1, &QPushButton::clicked, this, &Congrats::Command1_Click);
}

Congrats::~Congrats() = default;

void Congrats::Command1_Click()
{
    if (ui::mainWindowShown())
        ui::RefreshMainWindow();
    else
        ui::showMainWindow();
    close();
}
