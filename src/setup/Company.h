#pragma once

#include <QMainWindow>

#include <memory>

namespace Ui {
class Company;
}

// Step 1 of the set-up: the company, its first carrier account and the number of phones.
class Company : public QMainWindow
{
    Q_OBJECT
public:
    explicit Company(QWidget *parent = nullptr);
    ~Company() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void Command1_Click();
    void Command2_Click();
    void Label7_Click();
    void Label8_Click();
    void Label9_Click();
    void Tutorial_Click();
    void Terminology_Click();

private:
    std::unique_ptr<Ui::Company> ui;
};
