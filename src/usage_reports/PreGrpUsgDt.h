#pragma once

#include "ui_common/main_window_link.h"
#include "usage_reports/usage_grid_figures.h"

#include <QTimer>
#include <QWidget>

#include <memory>

namespace Ui {
class PreGrpUsgDt;
}

// The group activity grid's picker: a period of at most twelve months, the minutes to show and
// the scope. "Generate" holds the please-wait window up and opens the grid 800 ms later.
// Holders: CoID, AccID, Company and Account ("Acc. #: " and the number).
class PreGrpUsgDt : public QWidget
{
    Q_OBJECT
public:
    explicit PreGrpUsgDt(QWidget *parent = nullptr);
    ~PreGrpUsgDt() override;

    // Shows the picker (keeping its choices when it is open), then writes the four holders; the
    // grid reads them when it is built.
    static PreGrpUsgDt *openFor(const ui::MainContext &context);

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void Command1_Click();
    void Command2_Click();
    void Timer1_Timer();

private:
    void Form_Load();

    std::unique_ptr<Ui::PreGrpUsgDt> ui;
    QTimer Timer1;
    // The choices "Generate" accepted: the grid is built for them, whatever the boxes show when
    // the wait ends; the scope's id and title come from the holders as they are then.
    store::ReportSelection m_selection;
};
