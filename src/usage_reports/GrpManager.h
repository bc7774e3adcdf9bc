#pragma once

#include <QMainWindow>
#include <QTimer>

#include <memory>

namespace Ui {
class GrpManager;
}

// One pool of shared minutes: its members with their average peak minutes per stored month, the
// total and the overage over the pool. Holder: PhoneID, the selected phone's key.
class GrpManager : public QMainWindow
{
    Q_OBJECT

public:
    explicit GrpManager(QWidget *parent = nullptr);
    ~GrpManager() override;

    // Writes the phone's key (a new window loads 5 ms later) and shows the window; an open one
    // comes to the front still showing the group it first loaded.
    static GrpManager *openFor(const QString &phoneId);

private slots:
    void Timer1_Timer();
    void Print_Click();
    void Close_Click();

private:
    std::unique_ptr<Ui::GrpManager> ui;
    QTimer Timer1;
};
