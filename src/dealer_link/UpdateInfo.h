#pragma once

#include "ui_common/main_window_link.h"

#include <QTimer>
#include <QWidget>

#include <memory>

namespace Ui {
class UpdateInfo;
}
class QComboBox;
class QLineEdit;

// The company's contact details and the carrier account's details, each frame locked until
// unlocked and saved on its own (the company's also to the dealer's copy), and the refresh of the
// accessory catalogue from the dealer's. Holders: CoID and AccID (written by the opener), DlrID
// (the dealer id, read by the load).
class UpdateInfo : public QWidget
{
    Q_OBJECT

public:
    explicit UpdateInfo(QWidget *parent = nullptr);
    ~UpdateInfo() override;

    // Shows the window, then writes the holders from the context; the load runs 10 ms later. Opened
    // again while open, it comes to the front and loads again for the new company and account.
    static UpdateInfo *openFor(const ui::MainContext &context);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void Timer1_Timer();
    void Command4_Click();
    void Command2_Click();
    void Command1_Click();
    void Command5_Click();
    void Command3_Click();
    void Command6_Click();

private:
    QList<QWidget *> companyFields() const;
    QList<QWidget *> accountFields() const;
    void setLocked(const QList<QWidget *> &fields, bool locked);
    // Empties the thirteen fields and disables both saves until a load has found both rows.
    void clearFields();

    std::unique_ptr<Ui::UpdateInfo> ui;
    QTimer Timer1;
    QString m_heldCompanyId, m_heldAccountId; // the holders, as the opener wrote them
    // The rows the fields show: every save stores under these, whatever the holders say by then.
    QString m_shownCompanyId, m_shownAccountId;
    QString m_dealerId; // DlrID, as the load read it
    // The stored password could not be read at the load: an empty box then stands for nothing
    // typed, never for a password to store as "NA" over the stored one.
    bool m_passwordUnread = false;
};
