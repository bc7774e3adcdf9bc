#pragma once

#include "store/costs.h"
#include "ui_common/main_window_link.h"

#include <QMainWindow>
#include <QTimer>

#include <memory>

namespace Ui {
class Expense;
}

// The expense ledger of one phone: every charge booked to it, the current year's monthly
// average, and adding, showing and deleting one charge.
// Holders: `CoID`, `AccID` (the account of every row added) and `PhoneID`.
class Expense : public QMainWindow
{
    Q_OBJECT
public:
    explicit Expense(QWidget *parent = nullptr);
    ~Expense() override;

    // Writes the holders (the context's company, account and selected phone), shows the window
    // and loads again 10 ms later for them; until then nothing may be added, shown or deleted.
    static Expense *openFor(const ui::PhoneContext &context);

private slots:
    void Timer1_Timer();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Close_Click();

private:
    int selectedLine() const;
    void startOver();
    void setActions(bool enabled);

    std::unique_ptr<Ui::Expense> ui;
    QTimer Timer1;
    // The holders as the opener wrote them, and as the last load read them: what the list shown
    // belongs to.
    QString m_heldPhoneId;
    QString m_heldAccountId;
    QString m_phoneId;
    QString m_accountId;
    QList<store::costs::LedgerLine> m_lines; // shown by List1, their keys by List2
};
