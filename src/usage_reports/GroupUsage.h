#pragma once

#include "usage_reports/group_usage_figures.h"

#include <QMainWindow>
#include <QTimer>

#include <memory>

namespace Ui {
class GroupUsage;
}

// The group usage and overage analysis: one row and one chart bar per phone of a scope, with the
// most overage and the totals. Holders: Grp, id, tl, year, month and Tpe, the wizard's selection.
class GroupUsage : public QMainWindow
{
    Q_OBJECT

public:
    explicit GroupUsage(QWidget *parent = nullptr);
    ~GroupUsage() override;

    // A new window takes the selection and loads 10 ms later; an open one keeps the selection
    // and figures it opened with. Either is shown at its outer size.
    static GroupUsage *openFor(const store::ReportSelection &selection);

private slots:
    void Timer1_Timer();
    void Print_Click();
    void Close_Click();

private:
    void showReport(const usage_reports::GroupUsageReport &report);

    std::unique_ptr<Ui::GroupUsage> ui;
    QTimer Timer1;
    store::ReportSelection m_selection;
};
