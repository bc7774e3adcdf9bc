/*
 * Shows help text in a small window and supplies the three topics behind the company step's
 * markers. showHelpTopic gets the window through ui::openWindow, brings it forward and then sets
 * the topic. The HelpText functions only build caption and text pairs and store nothing.
 */
#include "setup/HelpTopic.h"
#include "ui_HelpTopic.h"

#include "ui_common/dialogs.h"
#include "ui_common/window_registry.h"

HelpTopic::HelpTopic(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::HelpTopic>())
{
    ui->setupUi(this);
    // The window title comes from ui::programTitle rather than from the form.
    setWindowTitle(ui::programTitle());
}

HelpTopic::~HelpTopic() = default;

void HelpTopic::setTopic(const QString &topic, const QString &text)
{
    // Both the caption and the body are replaced on each call; nothing from an earlier topic is
    // kept.
    ui->Frame1->setTitle(topic);
    ui->Label1->setText(text);
}

void showHelpTopic(const QString &topic, const QString &text)
{
    HelpTopic *w = ui::openWindow<HelpTopic>();
    ui::bringToFront(w);
    // The topic is written last, on whichever window ui::openWindow returned.
    w->setTopic(topic, text);
}

HelpText numberOfPhonesHelp()
{
    return {.topic = QStringLiteral("Number Of Phones"),
            .text = QStringLiteral(
                "Count the number of phones on your account that you are currently using.  Please do "
                "not include any phones that are on standby, inactive, or not currently in use.  Also, "
                "do not include any phones that you plan on deactivating.")};
}

HelpText billingDateHelp()
{
    return {.topic = QStringLiteral("Billing Date"),
            .text = QStringLiteral(
                "Typically refered to as your 'billing cycle date', this date can be found on your "
                "billing typically in the top corner or on the front page.  This is the date that most "
                "account changes take effect and the date in which the bills are generated.")};
}

HelpText accountNumberHelp()
{
    return {.topic = QStringLiteral("Account Number"),
            .text = QStringLiteral(
                "Your account number is the number that your service provider uses do identify your "
                "company.  Your account number can vary in length and can be found in the top corner "
                "of your bill.")};
}
