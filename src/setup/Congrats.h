#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class Congrats;
}

// The set-up's closing step: on to the main window.
class Congrats : public QWidget
{
    Q_OBJECT
public:
    explicit Congrats(QWidget *parent = nullptr);
    ~Congrats() override;

private slots:
    void Command1_Click();

private:
    std::unique_ptr<Ui::Congrats> ui;
};
