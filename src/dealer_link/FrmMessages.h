#pragma once

#include "dealer_link/message_records.h"

#include <QMainWindow>
#include <QTimer>

#include <memory>
#include <optional>

namespace Ui {
class FrmMessages;
}

// The message centre: the dealer's messages kept locally (of every company), read, deleted and
// answered, the current company's new ones retrieved from the dealer, and new messages sent. It
// reads the main window's current company at each send, reply and retrieve; opened again while
// open it only comes to the front.
class FrmMessages : public QMainWindow
{
    Q_OBJECT

public:
    explicit FrmMessages(QWidget *parent = nullptr);
    ~FrmMessages() override;

    // How far the retrieve's bar has gone, before it is shown as a whole number.
    double progress() const { return m_progress; }

private slots:
    void Command2_Click();
    void List1_DblClick();
    void Command3_Click();
    void Command1_Click();
    void Command5_Click();
    void Retrieve_Click();
    void Close_Click();
    void Timer1_Timer();

private:
    void Form_Load();
    void fillList();
    // The selected line's message key; empty (after "Please Select A Message...") with none.
    std::optional<QString> selectedKey();
    // The main window's current company; none (after saying so) while the main window is closed.
    std::optional<QString> currentCompany();
    void setBar(double value);

    std::unique_ptr<Ui::FrmMessages> ui;
    QTimer Timer1;
    double m_progress = 0;
};
