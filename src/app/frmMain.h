#pragma once

#include <QMainWindow>
#include <QTimer>

#include <memory>

class QListWidget;

namespace Ui {
class frmMain;
}

namespace app {
struct UserRow;
struct Command;
} // namespace app

// The hub: one company and one of its accounts at a time, with that account's users, and the
// commands that open every other window. Holds the current context in its labels and lists.
class frmMain : public QMainWindow
{
    Q_OBJECT
public:
    frmMain();
    ~frmMain() override;

    // The current context, as text.
    QString coId() const;
    QString accId() const;
    QString company() const;
    QString account() const;
    // The selected user's phone key, alias and group mark; empty with no row selected.
    QString selectedPhoneId() const;
    QString selectedAlias() const;
    QString selectedGroupMark() const;

    // Arms the 10 ms refresh; requests before it runs coalesce.
    void requestRefresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void Timer3_Timer(); // FillMainWindow
    void Timer1_Timer(); // RefreshMainWindow
    void Combo1_Click(int index);
    void Combo2_Click(int index);
    void List1_DblClick();

    void FileExit_Click();
    void Refresh_Click();
    void RemoveUser_Click();
    void AddUser_Click();
    void EditUser_Click();
    void AddCompany_Click();
    void AdditionalAccount_Click();
    void RemoveCo_Click();
    void RemoveAcc_Click();

private:
    void FillMainWindow();
    void FillUserList(const QList<app::UserRow> &rows);
    void clearUserList();
    void clearAccountFacts();
    bool RequireSelectedUser();
    int selectedRow() const;
    QList<QListWidget *> userColumns() const;
    void wireCommands();
    void runCommand(const app::Command &command);
    // Removes the current company or account after its question; refuses an empty key.
    void removeCurrent(const QString &key, const QString &refusal, const QString &question,
                       const QString &title, void (*remove)(const QString &), const QString &failure);

    std::unique_ptr<Ui::frmMain> ui;
    QTimer Timer3;
    QTimer Timer1;
};
