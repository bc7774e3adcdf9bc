/*
 * Builds the company step's tutorial window from one fixed list of six topics. The constructor
 * puts the picture and the topic names into Combo1, and picking an entry shows that topic's
 * message. Both calls use the same list, so a combo position maps straight to the topic at that
 * index.
 */
#include "setup/CompanyTutorial.h"
#include "ui_CompanyTutorial.h"

#include "setup/tutorial_window.h"

namespace {

const QList<setup::TutorialTopic> &topics()
{
    // A function-local static, built on the first call and shared afterwards. The order of entries
    // is the combo order, and each item's leading number is repeated in its message, so keep the
    // two in step when reordering.
    static const QList<setup::TutorialTopic> all = {
        {.item = QStringLiteral("1. Dealer ID"),
         .message = QStringLiteral(
             "1. The DealerID is a unique number given to your company buy your dealer.  This number "
             "links your company to the dealer's software and allows you to communicate to them "
             "directly.")},
        {.item = QStringLiteral("2. Service Prov."),
         .message = QStringLiteral(
             "2. Your service provider is the company who provides the tower systems, phones and "
             "billing services.")},
        {.item = QStringLiteral("3. Account #"),
         .message = QStringLiteral(
             "3. Your account number is stated in the upper left or right hand corner of your bill.")},
        {.item = QStringLiteral("4. Account Pass."),
         .message = QStringLiteral(
             "4. Your account password is a password setup on your account to verify your control of "
             "the account to the service provider.")},
        {.item = QStringLiteral("5. Billing Date"),
         .message = QStringLiteral(
             "5. The billing date is the date every month in which your bill compiles and ships to "
             "you.")},
        {.item = QStringLiteral("6. Number Of Phones"),
         .message = QStringLiteral(
             "6. This is the complete number of phones that are currently activated on this account.")},
    };
    return all;
}

} // namespace

CompanyTutorial::CompanyTutorial(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::CompanyTutorial>())
{
    ui->setupUi(this);
    setup::prepareTutorial(ui->Image1, QStringLiteral(":/tutorials/CompanyTutorial.png"), ui->Combo1,
                           topics());
    // activated fires only on a user's pick, including a pick of the same entry again. The -1
    // index set while preparing the combo therefore shows no message.
    connect(ui->Combo1, &QComboBox::activated, this, &CompanyTutorial::Combo1_Click);
}

CompanyTutorial::~CompanyTutorial() = default;

void CompanyTutorial::Combo1_Click(int index)
{
    setup::showTutorialTopic(topics(), index);
}
