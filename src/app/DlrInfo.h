#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class DlrInfo;
}

// Shows the customer's dealer, read once when the window is created.
class DlrInfo : public QWidget
{
    Q_OBJECT
public:
    explicit DlrInfo(QWidget *parent = nullptr);
    ~DlrInfo() override;

private:
    void Form_Load();

    std::unique_ptr<Ui::DlrInfo> ui;
};
