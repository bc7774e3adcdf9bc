#pragma once

#include "store/report_selection.h"

#include <QMainWindow>

#include <memory>

namespace Ui {
class UsrExpnsChrt;
}

// The user expense chart: one phone's costs of a month or a year by type, or of a year by month.
// Holders: `PhoneID`, `Alias`, `month`, `year`.
class UsrExpnsChrt : public QMainWindow
{
    Q_OBJECT
public:
    explicit UsrExpnsChrt(QWidget *parent = nullptr);
    ~UsrExpnsChrt() override;

    // Takes the selection and builds the chart at once; an open chart only comes to the front.
    static UsrExpnsChrt *openFor(const store::ReportSelection &selection);

private slots:
    void Close_Click();
    void Print_Click();

private:
    void build(const store::ReportSelection &selection);

    std::unique_ptr<Ui::UsrExpnsChrt> ui;
};
