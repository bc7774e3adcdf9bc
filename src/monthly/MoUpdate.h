#pragma once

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

public slots:
    // The opener wrote new holders: load again for them.
    void holdersWritten();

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
    int rowCount() const;
    int currentRow() const;
    void makeCurrent(int row, bool loadEntries);
    void clearEntries();
    void setMoving(bool enabled);

    std::unique_ptr<Ui::MoUpdate> ui;
    QTimer Timer1;
    // The holders as the last load read them: what the rows shown are stored under.
    QString m_companyId;
    QString m_accountId;
};
