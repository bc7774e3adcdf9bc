#pragma once

#include "ui_common/main_window_link.h"

#include <QWidget>

#include <memory>

namespace Ui {
class PreUsrUsgDt;
}

// The user usage grid's period picker: a start and an end month and year of at most six months
// for the user selected in the main window. Holders: PhoneID and Alias.
class PreUsrUsgDt : public QWidget
{
    Q_OBJECT
public:
    explicit PreUsrUsgDt(QWidget *parent = nullptr);
    ~PreUsrUsgDt() override;

    // Shows the picker (keeping its period when it is open), then writes PhoneID and Alias; the
    // next "Generate" builds for them.
    static PreUsrUsgDt *openFor(const ui::PhoneContext &context);

private slots:
    void Command1_Click();
    void Command2_Click();

private:
    void Form_Load();

    std::unique_ptr<Ui::PreUsrUsgDt> ui;
};
