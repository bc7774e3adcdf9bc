#pragma once

#include "ui_common/main_window_link.h"
#include "usage_reports/summary_records.h"

#include <QMainWindow>
#include <QTimer>

#include <memory>

namespace Ui {
class IndvSummary;
}
class QCheckBox;

// What the system holds about one phone on one screen: its identity, company and account, plan,
// problems, months of usage with their figures, service features and this year's charges. The
// features and the plan can be edited here; the e-mail address opens a new mail. Holder: PhoneID
// (the phone's key); companyid and List8 (the listed problems' keys) are filled by the load.
class IndvSummary : public QMainWindow
{
    Q_OBJECT

public:
    explicit IndvSummary(QWidget *parent = nullptr);
    ~IndvSummary() override;

    // Shows the summary, then writes the selected phone's key into PhoneID; it loads 10 ms later.
    // Opened again while open, it first returns to its opening state, dropping any unsaved edit,
    // and then loads for the new phone.
    static IndvSummary *openFor(const ui::PhoneContext &context);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void Timer1_Timer();
    void Command3_Click();
    void Command1_Click();
    void Command11_Click();
    void Command4_Click();
    void email_Click();
    void Print_Click();
    void Close_Click();

private:
    // Every list and value emptied, the placeholders back, both panels locked.
    void resetToOpeningState();
    void showSummary(const usage_reports::summary::Summary &s);
    void showUsage(const usage_reports::summary::Summary &s);
    void setEmailLink(bool link);
    QList<QCheckBox *> featureBoxes() const;
    void lockFeatures(bool locked);
    void lockPlan(bool locked);

    std::unique_ptr<Ui::IndvSummary> ui;
    QTimer Timer1;
    QString m_phoneId;         // as the opener wrote it
    QString m_email;           // the stored address, as the e-mail label shows it
    QStringList m_problemKeys; // the keys of List1's problems, shown by List8
    // The phone whose stored features and plan the panels show: a panel stores only what was
    // loaded for the phone it belongs to.
    QString m_featuresShownFor;
    QString m_planShownFor;
};
