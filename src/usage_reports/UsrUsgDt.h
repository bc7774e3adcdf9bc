#pragma once

#include "usage_reports/usage_grid_figures.h"

#include <QList>
#include <QMainWindow>

#include <memory>

namespace Ui {
class UsrUsgDt;
}
class QLabel;
class QListWidget;

// The user usage grid: one phone's peak, off-peak and M2M minutes for each month of a period of
// at most six months, beside its number, push-to-talk number and allotments. Holders: PhoneID,
// Alias, StrtMonth, StrtYear, EndMonth, EndYear.
class UsrUsgDt : public QMainWindow
{
    Q_OBJECT
public:
    explicit UsrUsgDt(QWidget *parent = nullptr);
    ~UsrUsgDt() override;

    // Creates the grid for the picker's phone and period and builds it at once; a grid that is
    // already open keeps its phone, period and figures and only comes to the front.
    static UsrUsgDt *openFor(const store::ReportSelection &selection);

private slots:
    void Print_Click();
    void Close_Click();

private:
    void Form_Load(const store::ReportSelection &selection);

    std::unique_ptr<Ui::UsrUsgDt> ui;
    QList<QLabel *> m_headings;
    QList<QListWidget *> m_months;
};
