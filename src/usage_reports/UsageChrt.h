#pragma once

#include "store/report_selection.h"

#include <QMainWindow>
#include <QTimer>

#include <memory>

namespace Ui {
class UsageChrt;
}

// The user usage chart: one phone's minutes of one type in each month of a year against its
// peak allotment, with a what-if allotment. Holders: lblyear, lbltype and Label4 (the
// selection), Label3 (the allotment the chart is computed from).
class UsageChrt : public QMainWindow
{
    Q_OBJECT

public:
    explicit UsageChrt(QWidget *parent = nullptr);
    ~UsageChrt() override;

    // A new window takes the selection and loads 10 ms later; an open one keeps its selection and
    // all it shows. Either is shown at its outer size.
    static UsageChrt *openFor(const store::ReportSelection &selection);

private slots:
    void Timer1_Timer();
    void Timer2_Timer();
    void Command1_Click();
    void Command2_Click();
    void Print_Click();
    void Close_Click();

private:
    // The cells and figures from the month table and the allotment holder as they stand.
    void showFigures();

    std::unique_ptr<Ui::UsageChrt> ui;
    QTimer Timer1;
    QTimer Timer2;
    store::ReportSelection m_selection; // the one the window opened with; "Default" reloads it
};
