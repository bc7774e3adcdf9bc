#pragma once

#include "usage_reports/usage_grid_figures.h"

#include <QList>
#include <QMainWindow>

#include <memory>

namespace Ui {
class GrpUsgDt;
}
class QLabel;
class QListWidget;

// The group activity grid: every phone of a scope with one kind of minutes for each month of a
// period of at most twelve months, beside its alias and peak allotment. Built once, when it
// opens, behind the held please-wait window. Holders: Grp, id, tl, StrtMonth, StrtYear,
// EndMonth, EndYear, Topic and TopicID.
class GrpUsgDt : public QMainWindow
{
    Q_OBJECT
public:
    explicit GrpUsgDt(QWidget *parent = nullptr);
    ~GrpUsgDt() override;

    // Builds the grid for the selection, moving the please-wait window's bar, hides the
    // please-wait window and shows the grid. A grid that is open keeps its selection and rows
    // and only comes to the front. None when the grid could not be built (the user is told).
    static GrpUsgDt *openFor(const store::ReportSelection &selection);

private slots:
    void List1_Click(int row);
    void Print_Click();
    void Close_Click();

private:
    void build(const store::ReportSelection &selection);
    QList<QListWidget *> followers() const;

    std::unique_ptr<Ui::GrpUsgDt> ui;
    QList<QLabel *> m_headings; // Label2 elements 0 to 11
    QList<QListWidget *> m_months;
};
