#pragma once

#include "monthly/problem_records.h"
#include "ui_common/main_window_link.h"

#include <QMainWindow>
#include <QTimer>

#include <functional>
#include <memory>

namespace Ui {
class Repairs;
}
class QListWidget;

// The repair log of one phone: its current and past repair and billing issues, with adding,
// fixing, removing, details and the report to the dealer. Holders: Label5 (company), Label8
// (account), Label4 (phone) and Label3 (alias).
class Repairs : public QMainWindow
{
    Q_OBJECT

public:
    explicit Repairs(QWidget *parent = nullptr);
    ~Repairs() override;

    // Writes the holders from the context and its selected user, then shows the log; opened
    // again while open (for this or another user), the four lists are cleared at once and the
    // load runs 10 ms later for the new holders; the pickers are kept.
    static Repairs *openFor(const ui::PhoneContext &context);

private slots:
    void Timer1_Timer();
    void Combo1_Click(int index);
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command2_Click();
    void Command1_Click();
    void Command6_Click();
    void Close_Click();

private:
    void Form_Load();
    // Clears the four lists and runs the load 10 ms later.
    void reload();
    // Runs a change of the stored issues; when it is stored, loads again and asks the main window
    // to follow. A removed phone or a failed database is told in one sentence.
    bool storeAndReload(const std::function<monthly::StoreOutcome()> &store);
    void showDetails(const QListWidget *lines, const QList<store::problems::Row> &rows, bool past);

    std::unique_ptr<Ui::Repairs> ui;
    QTimer Timer1;
    ui::PhoneContext m_context;            // the holders, as the opener wrote them
    QList<store::problems::Row> m_past;    // shown by List1, their keys by List3
    QList<store::problems::Row> m_current; // shown by List2, their keys by List4
};
