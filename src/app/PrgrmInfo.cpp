/*
 * Sets up the program information form and puts the help site address from the settings into
 * Label9.
 */
#include "app/PrgrmInfo.h"
#include "ui_PrgrmInfo.h"

#include "data/settings.h"

PrgrmInfo::PrgrmInfo(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::PrgrmInfo>())
{
    ui->setupUi(this);
    ui->Label9->setText(data::settings::helpSiteAddress());
}

PrgrmInfo::~PrgrmInfo() = default;
