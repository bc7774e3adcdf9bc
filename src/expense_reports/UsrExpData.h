#pragma once

#include "store/report_selection.h"

#include <QMainWindow>

#include <memory>

namespace Ui {
class UsrExpData;
}

// The user expense data report: one phone's expenses of a month or a year by type with their
// shares, or of a year by month and type. Holders: `Label6`, `month`, `year`.
class UsrExpData : public QMainWindow
{
    Q_OBJECT
public:
    explicit UsrExpData(QWidget *parent = nullptr);
    ~UsrExpData() override;

    // Takes the selection and builds at once, before it is shown; an open report only comes to
    // the front.
    static UsrExpData *openFor(const store::ReportSelection &selection);

private slots:
    void Close_Click();
    void Print_Click();

private:
    void build(const store::ReportSelection &selection);

    std::unique_ptr<Ui::UsrExpData> ui;
};
