#pragma once

#include "monthly/month_rows_model.h"
#include "ui_common/main_window_link.h"

#include <QMainWindow>
#include <QTimer>

#include <memory>

namespace Ui {
class MoUpdate;
}

// The monthly update: phone after phone, the minutes used in a month and its service charge.
// Holders: `id` (the company) and `acntid` (the account every service charge is booked to).
class MoUpdate : public QMainWindow
{
    Q_OBJECT
public:
    explicit MoUpdate(QWidget *parent = nullptr);
    ~MoUpdate() override;

    // Writes the holders (the context's company, then its account), shows the window and loads
    // again 10 ms later for them.
    static MoUpdate *openFor(const ui::MainContext &context);

private slots:
    void Timer1_Timer();
    void Combo1_Click();
    void Combo2_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Close_Click();
    void List1_Click();

private:
    void monthPicked();
    int rowCount() const { return m_rows.rowCount(); }
    void makeCurrent(int row, bool loadEntries);
    void setMoving(bool enabled);

    std::unique_ptr<Ui::MoUpdate> ui;
    QTimer Timer1;
    // The holders as the opener wrote them, and as the last load read them: what the rows shown
    // are stored under.
    QString m_heldCompanyId;
    QString m_heldAccountId;
    QString m_companyId;
    QString m_accountId;
    monthly::MonthRowsModel m_rows; // shown by List1 to List8, a column each
    int m_current = 0; // shown by Label14
};
