#pragma once

#include <QMainWindow>

#include <memory>

class QTimer;
class QListWidget;

namespace Ui {
class Aliases;
}

class UserNumbers;

// Step 2 of the set-up: the phones of one account, one "Assign" each, listed in a grid.
class Aliases : public QMainWindow
{
    Q_OBJECT
public:
    explicit Aliases(QWidget *parent = nullptr);
    ~Aliases() override;

    // Shows the step for an account and writes its holders; a step already open starts over
    // for the new account, as if just created.
    static Aliases *open(const QString &companyId, const QString &accountId, const QString &phoneCount,
                         const QString &companyName);

private slots:
    void Timer1_Timer();
    void Command1_Click();
    void Command4_Click();
    void Combo3_Click(int index);
    void Combo4_Click(int index);
    void Combo5_Click(int index);
    void pharea_Change();
    void phpre_Change();
    void phfour_Change();
    void Tutorial_Click();
    void Terminology_Click();

private:
    void startOver();
    QList<QListWidget *> gridColumns() const;

    std::unique_ptr<Ui::Aliases> ui;
    QTimer *Timer1;
    UserNumbers *m_userNumbers; // the items of List1
};
