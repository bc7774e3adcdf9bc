#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class AliasTutorial;
}

// The phone step's tutorial: its picture with numbered markers and the topics they stand for.
class AliasTutorial : public QWidget
{
    Q_OBJECT
public:
    explicit AliasTutorial(QWidget *parent = nullptr);
    ~AliasTutorial() override;

private slots:
    void Combo1_Click(int index);

private:
    std::unique_ptr<Ui::AliasTutorial> ui;
};
