#pragma once

#include <QMainWindow>
#include <QTimer>

#include <memory>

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
    void Tutorial_Click();
    void Terminology_Click();

private:
    void startOver();
    void setAssigned(int count);
    QList<QListWidget *> gridColumns() const;

    std::unique_ptr<Ui::Aliases> ui;
    QTimer Timer1;
    UserNumbers *m_userNumbers; // the items of List1
    // The holders as the opener wrote them (Text6, Text8, Label36, Label37) and the phones
    // assigned so far (Text3).
    QString m_companyId;
    QString m_accountId;
    QString m_phoneCount;
    QString m_companyName;
    int m_assigned = 0;
};
