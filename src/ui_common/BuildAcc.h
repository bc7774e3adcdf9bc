#pragma once

#include <QTimer>
#include <QWidget>

#include <memory>

namespace Ui {
class BuildAcc;
}

// The please-wait window: a message line, a fixed line and a progress bar. It closes itself
// 750 ms after a self-closing show, or stays up until its caller hides it.
class BuildAcc : public QWidget
{
    Q_OBJECT
public:
    BuildAcc();
    ~BuildAcc() override;

    void setMessage(const QString &message);
    void armSelfClose();
    void disarmSelfClose();
    void hideBar();
    void setProgress(double value);
    int progress() const;
    bool barVisible() const;
    QString message() const;

private slots:
    void Timer2_Timer();

private:
    std::unique_ptr<Ui::BuildAcc> ui;
    QTimer Timer2;
};
