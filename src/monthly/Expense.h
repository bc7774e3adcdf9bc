#pragma once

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

public slots:
    // The opener wrote new holders: load again for them.
    void holdersWritten();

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
    // The holders as the last load read them: what the list shown belongs to.
    QString m_phoneId;
    QString m_accountId;
};
