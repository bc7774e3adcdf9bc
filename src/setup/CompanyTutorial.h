#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class CompanyTutorial;
}

// The company step's tutorial: its picture with numbered markers and the topics they stand for.
class CompanyTutorial : public QWidget
{
    Q_OBJECT
public:
    explicit CompanyTutorial(QWidget *parent = nullptr);
    ~CompanyTutorial() override;

private slots:
    void Combo1_Click(int index);

private:
    std::unique_ptr<Ui::CompanyTutorial> ui;
};
