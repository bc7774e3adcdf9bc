#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class PrgrmInfo;
}

// Tells where help with the program is found.
class PrgrmInfo : public QWidget
{
    Q_OBJECT
public:
    explicit PrgrmInfo(QWidget *parent = nullptr);
    ~PrgrmInfo() override;

private:
    std::unique_ptr<Ui::PrgrmInfo> ui;
};
