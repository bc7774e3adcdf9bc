#include "setup/Congrats.h"

#include "app/main_window_api.h"
#include "ui_Congrats.h"

Congrats::Congrats(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::Congrats>())
{
    ui->setupUi(this);
    connect(ui->Command1, &QPushButton::clicked, this, &Congrats::Command1_Click);
}

Congrats::~Congrats() = default;

void Congrats::Command1_Click()
{
    if (app::mainWindowShown())
        app::RefreshMainWindow();
    else
        app::showMainWindow();
    close();
}
