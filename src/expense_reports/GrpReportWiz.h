#pragma once

#include "ui_common/main_window_link.h"

#include <QWidget>

#include <memory>

namespace Ui {
class GrpReportWiz;
}

// The group expense wizard: a scope (all phones, the current company's or the current account's),
// a month or a year, a subject and a report type; "Build" opens the share chart or the group data
// report and closes the wizard. Holders: `CoID`, `AccID`, `Company`, `Account`.
class GrpReportWiz : public QWidget
{
    Q_OBJECT
public:
    explicit GrpReportWiz(QWidget *parent = nullptr);
    ~GrpReportWiz() override;

    // Shows the wizard (keeping the user's choices when it is open), then writes the holders.
    static GrpReportWiz *openFor(const ui::MainContext &context);

private slots:
    void Combo1_Click();
    void Command1_Click();

private:
    std::unique_ptr<Ui::GrpReportWiz> ui;
};
