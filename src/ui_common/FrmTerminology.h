#pragma once

#include <QMainWindow>

#include <memory>

namespace Ui {
class FrmTerminology;
}

// The glossary: a list of terms and the explanation of the selected one.
class FrmTerminology : public QMainWindow
{
    Q_OBJECT
public:
    explicit FrmTerminology(QWidget *parent = nullptr);
    ~FrmTerminology() override;

private slots:
    void List1_Click(int row);
    void Close_Click();

private:
    std::unique_ptr<Ui::FrmTerminology> ui;
};
