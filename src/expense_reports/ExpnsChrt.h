#pragma once

#include "store/report_selection.h"

#include <QMainWindow>
#include <QTimer>

#include <memory>

namespace Ui {
class ExpnsChrt;
}

// The group expense share chart: one column per phone of a scope, its total cost in a month or a
// year, labelled with the alias and its share of the scope's total.
// Holders: `mnth`, `yr`, `tl`, `GroupID`, `id`.
class ExpnsChrt : public QMainWindow
{
    Q_OBJECT
public:
    explicit ExpnsChrt(QWidget *parent = nullptr);
    ~ExpnsChrt() override;

    // Takes the selection and loads 5 ms later; an open chart only comes to the front, unchanged.
    static ExpnsChrt *openFor(const store::ReportSelection &selection);

private slots:
    void Timer1_Timer();
    void Close_Click();
    void Print_Click();

private:
    std::unique_ptr<Ui::ExpnsChrt> ui;
    QTimer Timer1;
    store::ReportSelection m_selection;
};
