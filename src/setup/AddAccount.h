#pragma once

#include "ui_common/main_window_link.h"

#include <QStringList>
#include <QWidget>

#include <memory>

namespace Ui {
class AddAccount;
}

// A further carrier account for an existing company, then on to the phone step for its phones.
class AddAccount : public QWidget
{
    Q_OBJECT
public:
    explicit AddAccount(QWidget *parent = nullptr);
    ~AddAccount() override;

    // Shows the window with the context's company chosen.
    static AddAccount *openFor(const ui::MainContext &context);
    // Chooses the company with this key in the locked selector; an unknown key chooses none.
    void preselectCompany(const QString &coId);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void Command1_Click();
    void Command2_Click();

private:
    std::unique_ptr<Ui::AddAccount> ui;
    QStringList m_companyIds; // shown by List1, their names by Combo1
    int m_chosen = -1;        // the company chosen in the locked selector
};
