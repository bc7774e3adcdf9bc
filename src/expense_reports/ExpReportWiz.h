#pragma once

#include "ui_common/main_window_link.h"

#include <QWidget>

#include <memory>

namespace Ui {
class ExpReportWiz;
}

// The user expense wizard: a month or a year, a subject and a report type for the user selected
// in the main window; "Build" opens the user chart or the user data report and closes the wizard.
// Holders: `Label5` (the alias) and `Label6` (the phone's key).
class ExpReportWiz : public QWidget
{
    Q_OBJECT
public:
    explicit ExpReportWiz(QWidget *parent = nullptr);
    ~ExpReportWiz() override;

    // Shows the wizard (keeping the user's choices when it is open), then writes the holders.
    static ExpReportWiz *openFor(const ui::PhoneContext &context);

private slots:
    void Combo1_Click();
    void Command1_Click();

private:
    std::unique_ptr<Ui::ExpReportWiz> ui;
};
