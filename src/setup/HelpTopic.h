#pragma once

#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class HelpTopic;
}

// A small window with one help topic: the topic as the frame's caption, its text inside.
class HelpTopic : public QWidget
{
    Q_OBJECT
public:
    explicit HelpTopic(QWidget *parent = nullptr);
    ~HelpTopic() override;

    void setTopic(const QString &topic, const QString &text);

private:
    std::unique_ptr<Ui::HelpTopic> ui;
};

// Shows the help window without blocking its opener, then gives it the topic and its text. An
// open help window comes forward and takes the new topic.
void showHelpTopic(const QString &topic, const QString &text);

// The help topics behind the company step's markers.
struct HelpText
{
    QString topic;
    QString text;
};
HelpText numberOfPhonesHelp(); // the attention text
HelpText billingDateHelp();    // the "*" beside the number of phones
HelpText accountNumberHelp();  // the "*" beside the provider box
