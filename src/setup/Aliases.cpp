/*
 * Runs the setup wizard's phone step. For a new account it takes phones one at a time up to the
 * given count, stores each, and lists what was entered in a grid of parallel list columns. open
 * reuses a shown window through startOver and sets the company, account, count and name. Timer1
 * then fills the pickers and the user numbers from that count. Each Command1 stores a phone, adds
 * a grid row and advances the user number until the count is reached. Command4 ends the step by
 * opening Congrats.
 */
#include "setup/Aliases.h"

#include "data/database.h"
#include "data/settings.h"
#include "setup/AliasTutorial.h"
#include "setup/Company.h"
#include "setup/Congrats.h"
#include "setup/user_entry.h"
#include "ui_Aliases.h"
#include "ui_common/FrmTerminology.h"
#include "ui_common/column_scroll.h"
#include "ui_common/failure.h"
#include "ui_common/text_fit.h"
#include "ui_common/timers.h"
#include "ui_common/window_registry.h"

#include <QAbstractListModel>

// The user numbers "1" to N of List1, made on demand: a count typed far above the offered
// choices costs nothing.
class UserNumbers : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;
    // A model reset rather than row inserts, so attached views reload whole; a count of 0 empties
    // the list.
    void setCount(int n)
    {
        beginResetModel();
        m_count = n;
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // A flat list: only the invisible root has rows.
        return parent.isValid() ? 0 : m_count;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || index.row() < 0 || index.row() >= m_count) return {};
        // Row k shows k + 1, so row 0 shows "1"; rows outside the count give an empty QVariant.
        return QString::number(index.row() + 1);
    }

private:
    int m_count = 0;
};

Aliases::Aliases(QWidget *parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::Aliases>()), m_userNumbers(new UserNumbers(this))
{
    ui->setupUi(this);
    ui->Label39->setText(data::settings::helpSiteAddress());
    ui->List1->setModel(m_userNumbers);
    ui->Combo3->setCurrentIndex(-1);
    ui->Combo4->setCurrentIndex(-1);
    ui->Combo5->setCurrentIndex(-1);

    // The grid shows rows only; its "#" column carries the scroll bar and the others follow it.
    const QList<QListWidget *> columns = gridColumns();
    // mid(1) leaves out List2, the "#" column, which stays the scrolling key column that the
    // others follow.
    for (QListWidget *column : columns.mid(1))
        ui::makeDisplayOnlyColumn(column);
    ui->List2->setFocusPolicy(Qt::NoFocus);
    ui->List2->setSelectionMode(QAbstractItemView::NoSelection);
    ui->List2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui::followKeyColumn(ui->List2, columns.mid(1));
    // Each column as wide as its widest likely row: a whole phone number, a fifteen-digit serial, a
    // push-to-talk number, five-digit minutes; the alias and model columns take twenty and ten
    // characters and any room the window has beyond that.
    const QList<QPair<QListWidget *, QStringList>> fixed = {
        {ui->List2, {QStringLiteral("----.Ind"), QStringLiteral("100.99")}},
        {ui->LstPhone, {QStringLiteral("000-000-0000")}},
        {ui->LstESN, {QString(15, QLatin1Char('0'))}},
        {ui->LstPk, {QStringLiteral("00000")}},
        {ui->LstOPk, {QStringLiteral("00000")}},
        {ui->LstM2M, {QStringLiteral("00000")}},
        {ui->LstDC, {QStringLiteral("000*000*00000")}},
    };
    // Each fixed column gets the width its sample texts need; the alias and model columns are
    // fitted instead, so they can still grow.
    for (const auto &[column, texts] : fixed)
        column->setFixedWidth(ui::listWidthFor(column, texts));
    ui::fitListToTexts(ui->LstAlias, {QString(20, QLatin1Char('n'))});
    ui::fitListToTexts(ui->LstModel, {QString(10, QLatin1Char('n'))});

    connect(ui->Command1, &QPushButton::clicked, this, &Aliases::Command1_Click);
    connect(ui->Command4, &QPushButton::clicked, this, &Aliases::Command4_Click);
    setup::entry::wire(*ui, this);
    connect(ui->Tutorial, &QAction::triggered, this, &Aliases::Tutorial_Click);
    connect(ui->Terminology, &QAction::triggered, this, &Aliases::Terminology_Click);

    // The handler reads m_phoneCount and m_companyName, which open sets only after the window
    // exists, so the work is deferred to the timer rather than done here.
    ui::setUpTimer(Timer1, this, "Timer1", 10);
    connect(&Timer1, &QTimer::timeout, this, &Aliases::Timer1_Timer);
    Timer1.start();
}

Aliases::~Aliases() = default;

Aliases *Aliases::open(const QString &companyId, const QString &accountId, const QString &phoneCount,
                       const QString &companyName)
{
    Aliases *w = ui::findWindow<Aliases>();
    if (w)
        w->startOver();
    else
        w = ui::openWindow<Aliases>();
    ui::bringToFront(w);
    // Each key is kept both in a member and in its on-screen holder.
    w->m_companyId = companyId;
    w->ui->Text6->setText(companyId);
    w->m_accountId = accountId;
    w->ui->Text8->setText(accountId);
    w->m_phoneCount = phoneCount;
    w->ui->Label36->setText(phoneCount);
    w->m_companyName = companyName;
    w->ui->Label37->setText(companyName);
    return w;
}

void Aliases::setAssigned(int count)
{
    m_assigned = count;
    ui->Text3->setText(QString::number(count));
}

QList<QListWidget *> Aliases::gridColumns() const
{
    return {ui->List2, ui->LstAlias, ui->LstPhone, ui->LstESN, ui->LstModel,
            ui->LstPk, ui->LstOPk,   ui->LstM2M,   ui->LstDC};
}

void Aliases::startOver()
{
    for (QListWidget *column : gridColumns())
        column->clear();
    for (QLineEdit *box : {ui->Alias, ui->pharea, ui->phpre, ui->phfour, ui->email, ui->Text4, ui->Model,
                           ui->ESN, ui->PlanName, ui->Pk, ui->OPk, ui->M2M, ui->Text1, ui->Text2, ui->Text3})
        box->clear();
    m_assigned = 0;
    for (QComboBox *letters : {ui->Combo3, ui->Combo4, ui->Combo5})
        letters->setCurrentIndex(-1);
    // Both pickers go back to 0, the value a new phone starts from.
    ui->GroupID->setValue(0);
    ui->SubPhoneID->setValue(0);
    // The count is 0 until Timer1 runs again with the new phone count.
    m_userNumbers->setCount(0);
    ui->Command1->setEnabled(true);
    // Restarting the timer repeats the count and picker setup for the new account.
    Timer1.start();
}

void Aliases::Timer1_Timer()
{
    // The pickers are filled only on the first run; later runs keep their items.
    if (ui->GroupID->items().isEmpty()) {
        ui->GroupID->setItems(store::GroupSlot::groupItems());
        ui->SubPhoneID->setItems(store::GroupSlot::subPhoneItems());
    }
    // The openers take only a whole number of 1 or more; anything else leaves nothing to assign.
    const int n = setup::phoneCount(m_phoneCount).value_or(0);
    m_userNumbers->setCount(n);
    ui->Label4->setText(QStringLiteral("Assigning 'Aliases' For ") + m_companyName);
    setAssigned(0);
    // Text2 shows the number of the next phone to enter, starting at 1; Text1 shows the total.
    ui->Text2->setText(n > 0 ? QStringLiteral("1") : QString());
    // The company step is hidden while this one is in use.
    if (Company *step = ui::findWindow<Company>()) step->hide();
    ui->Text1->setText(QString::number(m_userNumbers->rowCount()));
    ui->Command1->setEnabled(n > 0);
}

void Aliases::Command1_Click()
{
    if (setup::entry::refused(*ui)) return;
    setup::entry::writeDefaults(*ui);

    // The phone step keeps a phone without a group as group "0", sub-phone "0"; a grouped phone
    // keeps its sub-phone number (-1 for "Ind"), and sub-phone "0" opens the group's pool.
    const store::GroupSlot group = setup::entry::groupSlot(*ui);
    // The grid row and counter advance only after the store succeeds, so a failed store leaves the
    // user number unchanged.
    try {
        setup::storeWizardPhone(
            setup::entry::details(*ui, m_companyId, m_accountId, group.storedByPhoneStep()),
            group.opensPool());
    } catch (const data::Error &e) {
        ui::ShowFailure(e, QStringLiteral("The User Could Not Be Stored, Please Try Again..."));
        return;
    }

    const int n = m_userNumbers->rowCount();
    const int k = m_assigned;
    if (k != n) {
        ui->List2->addItem(ui->GroupID->shownItem() + QLatin1Char('.') + ui->SubPhoneID->shownItem());
        ui->LstAlias->addItem(ui->Alias->text());
        ui->LstPhone->addItem(
            data::JoinPhoneNumber(ui->pharea->text(), ui->phpre->text(), ui->phfour->text()));
        ui->LstESN->addItem(ui->ESN->text());
        ui->LstModel->addItem(ui->Model->text());
        ui->LstPk->addItem(ui->Pk->text());
        ui->LstOPk->addItem(ui->OPk->text());
        ui->LstM2M->addItem(ui->M2M->text());
        ui->LstDC->addItem(ui->Text4->text());
        ui->List2->scrollToBottom();
        // With n = 3, after the first phone k = 0, so Text2 shows row 1's "2" and the count
        // becomes 1. After the third phone, index(3) is past the list and Text2 is left empty.
        ui->Text2->setText(m_userNumbers->index(k + 1).data().toString());
        setAssigned(k + 1);
        ui->Alias->setFocus();
    }
    setup::entry::clearForNextPhone(*ui);
    // Reaching the count disables Add; startOver re-enables it, and Timer1 leaves it enabled for a
    // count above 0.
    if (m_assigned == n) ui->Command1->setEnabled(false);
}

void Aliases::Command4_Click()
{
    // Congrats opens before this window closes.
    ui::bringToFront(ui::openWindow<Congrats>());
    close();
}

void Aliases::Tutorial_Click()
{
    ui::bringToFront(ui::openWindow<AliasTutorial>());
}

void Aliases::Terminology_Click()
{
    ui::bringToFront(ui::openWindow<FrmTerminology>());
}
