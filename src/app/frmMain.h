#pragma once

#include "app/main_window_records.h"
#include "store/accounts.h"
#include "store/companies.h"
#include "ui_common/main_window_link.h"

#include <QMainWindow>
#include <QTimer>

#include <memory>

class QListWidget;

namespace Ui {
class frmMain;
}

namespace app {
struct Command;
enum class Guard;
} // namespace app

// The hub: one company and one of its accounts at a time, with that account's users, and the
// commands that open every other window. Its state is held in members (the current context, the
// companies, accounts and users listed); the labels and lists show it.
class frmMain : public QMainWindow
{
    Q_OBJECT
public:
    frmMain();
    ~frmMain() override;

    // Creates the main window hidden, its company and account keys "0" until its fill.
    static frmMain *openForStart();

    // The current context, as text.
    QString coId() const { return m_context.CoID; }
    QString accId() const { return m_context.AccID; }
    QString company() const { return m_context.Company; }
    QString account() const { return m_context.Account; }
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
    void AddCompany_Click();
    void RemoveCo_Click();
    void RemoveAcc_Click();

private:
    void FillMainWindow();
    void addCompanies(const QList<store::companies::Listed> &companies);
    void addAccounts(const QList<store::accounts::Listed> &accounts);
    void FillUserList(const QList<app::UserRow> &rows);
    void clearUserList();
    void clearAccountFacts();
    // Each writes a member of the context and the label that shows it.
    void setCoId(const QString &value);
    void setAccId(const QString &value);
    void setCompany(const QString &value);
    void setAccount(const QString &value);
    bool RequireSelectedUser();
    int selectedRow() const;
    QList<QListWidget *> userColumns() const;
    void wireCommands();
    // Whether a command may run: its guard's message when not.
    bool guardPasses(app::Guard guard);
    // The context and the selected user, copied at the moment a command runs.
    ui::PhoneContext commandContext() const;
    void runCommand(const app::Command &command);
    // Removes the current company or account after its question; refuses an empty key.
    void removeCurrent(const QString &key, const QString &refusal, const QString &question,
                       const QString &title, void (*remove)(const QString &), const QString &failure);

    std::unique_ptr<Ui::frmMain> ui;
    QTimer Timer3;
    QTimer Timer1;
    ui::MainContext m_context;
    QList<store::companies::Listed> m_companies; // shown by Combo1 and List5
    QList<store::accounts::Listed> m_accounts;   // shown by Combo2 and List13
    QList<app::UserRow> m_rows;                  // shown by the user list's columns
};
