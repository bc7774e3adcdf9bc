/*
 * A glossary window. A fixed table of term and explanation pairs fills the list at construction,
 * and choosing a row shows that row's explanation in the label. The list row is used directly as
 * the index into the table, so the table's order is both the display order and the lookup. The
 * constructor selects the first row, so an explanation is shown as soon as the window opens.
 */
#include "ui_common/FrmTerminology.h"
#include "ui_FrmTerminology.h"

#include <iterator>

namespace {

// One glossary entry. Both members point to string literals, so they stay valid for the program's
// whole run.
struct Term
{
    // The text added to the list.
    const char *entry;
    // The explanation shown in the label when this entry's row is chosen.
    const char *text;
};

// The terms in the order the list shows them. The texts are shown as written, doubled blanks
// and backslashes included.
constexpr Term kTerms[] = {
    {"M2M",
     R"(M2M stands for Mobile-to-mobile.  Some carriers refer to this as Phone-to-phone, PCS-to-PCS or Direct Connect.  For our purposes, they are all the same thing.  Any minutes that are specifically alloted for calls made between the phones are considered M2M minutes.)"},
    {"PTT",
     R"(PTT stands for Push-to-talk.  Nextel calls this feature Direct Connect.  We consider this feature to be the same as M2M, but it requires a special number which we will call the PTT Number.  PTT is an instant connecting form of communication also refered to as Walkie-Talkie.)"},
    {"DCID",
     R"(DCID stands for Direct Connect ID.  This is synonymous with PTT.  It is the special number used to instantly connect with other users for Walkie-Talkie communication.)"},
    {"Direct Connect",
     R"(Direct Connect.  This is what Nextel officially calls their Push-to-talk or Walkie-Talkie feature.)"},
    {"Peak (Pk)",
     R"(Peak Minutes, sometimes shortened to Pk.  These are the minutes used and\or alloted for daytime use.  These minutes can be used at anytime but are primarily used in the day from roughly 7am to 9pm, depending upon your service provider.)"},
    {"OffPeak (OPk)",
     R"(OffPeak Minutes, sometimes shortened to OPk.  These are the minutes used\alloted for night or weekend usage.  Typically in use from 9pm to 7am during the week and all day saturday and sunday on weekends, depending upon your service provider.)"},
    {"Group",
     R"(Group sometimes pooled, family plan or shared minute plans.  These plans derive when several phones share minutes from the same grouping of minutes.)"},
    {R"(ESN\IMEI)",
     R"(ESN\IMEI or Electronic Serial Number.  Each phone has it's own ESN or IMEI, depending upon your service provider.  Typcially, this number is located on the back of the phone underneath the battery.  It is a good idea to keep record of these numbers in case of theft.)"},
    {"Email",
     R"(Email.  Some phones are equipped with their own individual email address.  Phones with this capability can recieve email from you default mail client on their phone.)"},
    {"Alias",
     R"(Alias.  This is an alternate name given to the user or phonenumber.  Aliases help avoid confusion when discussing different users and their numbers.)"},
    {"Phone Number",
     R"(Phone Number sometimes PTN.  Each phone has its own individual phone number that is used for placing calls to that phone.)"},
    {"Overage",
     R"(Overage or 'Going Over'.  This occurs when the user uses more minutes in a specific time period than are alloted for him to use in that period.  Minutes used over the alloted amount are sometimes charged an over the limit rate.)"},
    {"MRC",
     R"(MRC stands for Monthly Recurring Charge.  This is the amount that is typically and or actually charged to the phone each month for service and\or equipment.)"},
    {"Service Provider",
     R"(Service Provider or Carrier is the company that provides your phone with the wireless service directly.  Typically, this is the same company from which you recieve your bills.)"},
};

} // namespace

FrmTerminology::FrmTerminology(QWidget *parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::FrmTerminology>())
{
    ui->setupUi(this);
    // Items are added in table order, so list row i always stands for kTerms[i], which is what
    // List1_Click relies on.
    for (const Term &t : kTerms)
        ui->List1->addItem(QString::fromUtf8(t.entry));
    connect(ui->List1, &QListWidget::currentRowChanged, this, &FrmTerminology::List1_Click);
    connect(ui->Close, &QAction::triggered, this, &FrmTerminology::Close_Click);
    // Selecting row 0 after the connection is made fires currentRowChanged, so the first term's
    // explanation fills the label on opening.
    ui->List1->setCurrentRow(0);
}

FrmTerminology::~FrmTerminology() = default;

void FrmTerminology::List1_Click(int row)
{
    // currentRowChanged passes -1 when the selection is cleared. That value, and any row past the
    // table, leaves the label unchanged.
    if (row < 0 || row >= int(std::size(kTerms))) return;
    // The raw literals are converted from UTF-8 as they stand, so their backslashes and doubled
    // blanks are shown as written.
    ui->Label1->setText(QString::fromUtf8(kTerms[row].text));
}

void FrmTerminology::Close_Click()
{
    close();
}
