#pragma once

#include "ui_common/main_window_link.h"

#include <QMainWindow>

#include <memory>

namespace Ui {
class GrpUsageWiz;
}

// The wizard of the group usage analysis: scope, period and minute type. Holders: CoID, AccID,
// Company and Account, written after the wizard is shown.
class GrpUsageWiz : public QMainWindow
{
    Q_OBJECT

public:
    explicit GrpUsageWiz(QWidget *parent = nullptr);
    ~GrpUsageWiz() override;

    // Shows the wizard (its pickers as the user left them when it is open) and then writes the
    // four holders from the context.
    static GrpUsageWiz *openFor(const ui::MainContext &context);

private slots:
    void Combo6_Click(int index);
    void Command1_Click();

private:
    void Form_Load();

    std::unique_ptr<Ui::GrpUsageWiz> ui;
    ui::MainContext m_context; // the holders, as the opener wrote them
};
