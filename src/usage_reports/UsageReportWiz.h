#pragma once

#include <QMainWindow>

#include <memory>

namespace Ui {
class UsageReportWiz;
}

// The wizard of the user usage chart: the year and the minute type. Holder: Text1, the phone's
// key, written before the wizard is shown.
class UsageReportWiz : public QMainWindow
{
    Q_OBJECT

public:
    explicit UsageReportWiz(QWidget *parent = nullptr);
    ~UsageReportWiz() override;

    // Writes the phone's key (a new wizard fills its lists first), then shows the wizard; an
    // open one keeps its lists and the user's choices.
    static UsageReportWiz *openFor(const QString &phoneId);

private slots:
    void Command1_Click();

private:
    void Form_Load();

    std::unique_ptr<Ui::UsageReportWiz> ui;
};
