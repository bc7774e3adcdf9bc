#pragma once

#include "store/report_selection.h"

#include <QMainWindow>
#include <QTimer>

#include <memory>

namespace Ui {
class GrpExpData;
}

// The group expense data report: a scope's expenses of a month or a year by type with their
// shares, or of a year by month and type. Holders: `ID`, `GroupFltr`, `Group`, `month`, `year`.
class GrpExpData : public QMainWindow
{
    Q_OBJECT
public:
    explicit GrpExpData(QWidget *parent = nullptr);
    ~GrpExpData() override;

    // Takes the selection and builds 10 ms later; an open report only comes to the front.
    static GrpExpData *openFor(const store::ReportSelection &selection);

private slots:
    void Timer1_Timer();
    void Close_Click();
    void Print_Click();

private:
    std::unique_ptr<Ui::GrpExpData> ui;
    QTimer Timer1;
    store::ReportSelection m_selection;
};
