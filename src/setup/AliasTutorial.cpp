/*
 * Shows the phone step's tutorial: a picture and a topic picker, both set up by prepareTutorial
 * from a fixed topic list, and a slot that shows the chosen topic's message through
 * showTutorialTopic. The topic list is built once, on first use. The same list is handed to both
 * the setup and the lookup, so a picker index and a topic line up as long as the list's order
 * holds.
 */
#include "setup/AliasTutorial.h"
#include "ui_AliasTutorial.h"

#include "setup/tutorial_window.h"

namespace {

const QList<setup::TutorialTopic> &topics()
{
    // A function-local static, built on the first call and kept for the program's life. Its order
    // sets the picker's indices: topic 3 sits at index 2, so moving an entry changes which message
    // an index shows.
    static const QList<setup::TutorialTopic> all = {
        {.item = QStringLiteral("1. Groups"),
         .message = QStringLiteral(
             "1. This option is only used when phones are pooled or shared.  This means that several "
             "phones use minutes from the same grouping.  Select the group # from the first drop-down "
             "box and the phone id from the second.  Each grouping has a phone id '0' that contains "
             "all of the minutes the others share.  If a phone has its own individual plan, leave the "
             "default setting.")},
        {.item = QStringLiteral("2. Alias"),
         .message = QStringLiteral(
             "2. The alias assigned to each user is helpful in tracking the phones through the "
             "software.")},
        // This topic has no explanation of its own: its message repeats the item.
        {.item = QStringLiteral("3. Phone #"), .message = QStringLiteral("3. Phone #")},
        {.item = QStringLiteral("4. DC #"),
         .message = QStringLiteral(
             "4. DC#, Direct Connect Num., is only to be used for Nextel Accounts.  Each Nextel phone "
             "has a Direct Connect Number that is used in connecting the phones.")},
        {.item = QStringLiteral("5. Model #"),
         .message = QStringLiteral(
             "5. This is the model number of the phone.  This is helpful in keeping track of issues, "
             "replacements and accessory orders.  It can be found on the front of the phone or "
             "underneath the battery.  Ex: TP2100, N400, i85, R225")},
        {.item = QStringLiteral("6. ESN/IMEI"),
         .message = QStringLiteral(
             "6. ESN is the Electronic Serial Number. Each phone has its individual own ESN.  Tracking "
             "these help track/solve issues.")},
        {.item = QStringLiteral("7. Plan Name"),
         .message = QStringLiteral(
             "7. This doesn't have to be the official name of the plan and is optional.  It is just "
             "helpful in tracking the plan abilities.")},
        {.item = QStringLiteral("8. Minutes"),
         .message = QStringLiteral(
             "8. These are the amount of minutes alloted to each phone.  Broken into three categories: "
             "Peak, daytime. Offpeak, night/weekends. Mobile-to-Mobile, Phone-to-phone/Direct "
             "Connect.")},
    };
    return all;
}

} // namespace

AliasTutorial::AliasTutorial(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::AliasTutorial>())
{
    ui->setupUi(this);
    setup::prepareTutorial(ui->Image1, QStringLiteral(":/tutorials/AliasTutorial.png"), ui->Combo1, topics());
    // activated fires on a user's choice, including choosing the current item again, but not when
    // the index is changed in code. Setting the picker programmatically therefore shows no
    // message.
    connect(ui->Combo1, &QComboBox::activated, this, &AliasTutorial::Combo1_Click);
}

AliasTutorial::~AliasTutorial() = default;

void AliasTutorial::Combo1_Click(int index)
{
    // The index is passed on unchanged together with the same list used to set up the picker.
    setup::showTutorialTopic(topics(), index);
}
