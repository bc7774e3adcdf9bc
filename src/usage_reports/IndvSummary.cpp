/*
 * Shows one phone's stored details, problems, usage, features and charges, read by
 * summary::readSummary from the local database 10 ms after the window opens or reopens. The
 * constructor always returns the window to its opening state, and openFor does so when the window
 * was already open. openFor then writes m_phoneId before the timer fires, so the load reads the
 * new key. showSummary fills the values and records in m_featuresShownFor and m_planShownFor the
 * phone the panels were loaded for. The two save handlers refuse to store unless that record
 * matches m_phoneId. An event filter on the e-mail label turns a left click into a new mail.
 */
#include "usage_reports/IndvSummary.h"

#include "ui_IndvSummary.h"

#include "data/clock.h"
#include "data/database.h"
#include "store/common.h"
#include "store/costs.h"
#include "ui_common/column_scroll.h"
#include "ui_common/dialogs.h"
#include "ui_common/failure.h"
#include "ui_common/mail.h"
#include "ui_common/printing.h"
#include "ui_common/text_colour.h"
#include "ui_common/text_fit.h"
#include "ui_common/timers.h"
#include "ui_common/window_registry.h"

#include <QMouseEvent>

namespace summary = usage_reports::summary;

namespace {

// Each text is shown both as the refusal message and as the heading of a failure report.
const char *const FeaturesNotSavedText = "The Features Could Not Be Saved...";
const char *const PlanNotSavedText = "The Plan Could Not Be Saved...";

const QColor Black(0, 0, 0);
const QColor LinkBlue(0, 0, 192);

} // namespace

IndvSummary::IndvSummary(QWidget *parent) : QMainWindow(parent), ui(std::make_unique<Ui::IndvSummary>())
{
    ui->setupUi(this);
    // Label10 is the group note, drawn in red.
    ui::setTextColour(ui->Label10, ui::AboveAllotmentRed);

    // Only the date column scrolls; the three minute columns follow it.
    for (QListWidget *column : {ui->List2, ui->List3, ui->List4})
        ui::makeDisplayOnlyColumn(column);
    // List5, the date column, drives scrolling for the three minute columns.
    ui::followKeyColumn(ui->List5, {ui->List2, ui->List3, ui->List4});
    ui->List1->setSelectionMode(QAbstractItemView::SingleSelection);
    for (QListWidget *list : {ui->List1, ui->List6})
        ui::setOneLineRows(list);
    // The lists show their longest usual lines whole.
    ui::fitListToTexts(ui->List1, {QStringLiteral("12/2026 - Will Not Place\\Recieve Calls - Yes")});
    ui::fitListToTexts(ui->List6, {QStringLiteral("12/2026    Accessory    1250.00")});
    ui::fitListToTexts(ui->List5, {QStringLiteral("12-2026")});
    for (QListWidget *column : {ui->List2, ui->List3, ui->List4})
        ui::fitListToTexts(column, {QStringLiteral("00000")});

    // The allotment boxes show five digits whole.
    for (QLineEdit *minutes : {ui->Text7, ui->Text8, ui->Text9}) {
        const QMargins m = minutes->textMargins();
        // The width is five zeros, plus the box's left and right text margins, plus 12 pixels.
        minutes->setMinimumWidth(minutes->fontMetrics().horizontalAdvance(QStringLiteral("00000")) +
                                 m.left() + m.right() + 12);
    }

    // Values keep room for their usual texts, so a load lays out and repaints the values alone
    // rather than growing the whole window.
    const QFontMetrics metrics = fontMetrics();
    for (QLabel *value :
         {ui->Account, ui->Company, ui->Alias, ui->DCID, ui->phonenumber, ui->ESN, ui->Model, ui->email})
        value->setMinimumWidth(metrics.averageCharWidth() * 22);
    for (QLabel *figure : {ui->Label29, ui->Label31, ui->Label33, ui->Label19, ui->Label21, ui->Label47})
        figure->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("000.0%")));
    for (QLabel *money : {ui->Label8, ui->Label45})
        money->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("$000.00")));

    // The group note keeps its place while hidden: showing it moves nothing.
    QSizePolicy notePolicy = ui->Label10->sizePolicy();
    notePolicy.setRetainSizeWhenHidden(true);
    ui->Label10->setSizePolicy(notePolicy);

    // The label takes clicks only through eventFilter, which calls email_Click.
    ui->email->installEventFilter(this);

    // The timer is started at the end of the constructor. It fires only once the event loop runs
    // again, after openFor has written m_phoneId.
    ui::setUpTimer(Timer1, this, "Timer1", 10);
    connect(&Timer1, &QTimer::timeout, this, &IndvSummary::Timer1_Timer);
    connect(ui->Command3, &QPushButton::clicked, this, &IndvSummary::Command3_Click);
    connect(ui->Command1, &QPushButton::clicked, this, &IndvSummary::Command1_Click);
    connect(ui->Command11, &QPushButton::clicked, this, &IndvSummary::Command11_Click);
    connect(ui->Command4, &QPushButton::clicked, this, &IndvSummary::Command4_Click);
    connect(ui->Print, &QAction::triggered, this, &IndvSummary::Print_Click);
    connect(ui->Close, &QAction::triggered, this, &IndvSummary::Close_Click);

    resetToOpeningState();
    Timer1.start();
}

IndvSummary::~IndvSummary() = default;

IndvSummary *IndvSummary::openFor(const ui::PhoneContext &context)
{
    // The question is asked before openWindow, so it describes the state before this call.
    const bool wasOpen = ui::findWindow<IndvSummary>() != nullptr;
    IndvSummary *w = ui::openWindow<IndvSummary>();
    if (wasOpen) {
        // Nothing shown for the earlier phone may be stored under the new one.
        w->resetToOpeningState();
        // The timer is restarted so the load runs again, this time for the new phone.
        w->Timer1.start();
    }
    ui::bringToFront(w);
    w->m_phoneId = context.PhoneID;
    w->ui->PhoneID->setText(context.PhoneID);
    return w;
}

QList<QCheckBox *> IndvSummary::featureBoxes() const
{
    // In the order of the Feature columns.
    return {ui->Voicemail, ui->CallerID,      ui->Roaming,        ui->Insurance,
            ui->Web,       ui->TextMessaging, ui->RoadsideAssist, ui->CallRestrictions};
}

void IndvSummary::lockFeatures(bool locked)
{
    // When locked, the boxes are disabled, Save (Command11) is hidden and Command1 is enabled to
    // unlock. When unlocked, all three are reversed.
    for (QCheckBox *box : featureBoxes())
        box->setEnabled(!locked);
    ui->Command11->setVisible(!locked);
    ui->Command1->setEnabled(locked);
}

void IndvSummary::lockPlan(bool locked)
{
    for (QLineEdit *box : {ui->PlanName, ui->Text7, ui->Text8, ui->Text9})
        box->setEnabled(!locked);
    // Command4 both unlocks and saves, and its text says which the next press will do.
    ui->Command4->setText(locked ? QStringLiteral("Update") : QStringLiteral("Save"));
}

void IndvSummary::setEmailLink(bool link)
{
    ui::setTextColour(ui->email, link ? LinkBlue : Black);
    QFont f = ui->email->font();
    f.setUnderline(link);
    ui->email->setFont(f);
    if (link)
        ui->email->setCursor(Qt::PointingHandCursor);
    else
        ui->email->unsetCursor();
}

void IndvSummary::resetToOpeningState()
{
    // Clearing both shown-for keys makes the save handlers refuse until a load succeeds again.
    m_email.clear();
    m_problemKeys.clear();
    m_featuresShownFor.clear();
    m_planShownFor.clear();
    for (QListWidget *list : {ui->List1, ui->List8, ui->List5, ui->List2, ui->List3, ui->List4, ui->List6})
        list->clear();
    for (QLabel *value : {ui->Account, ui->Company, ui->Alias, ui->DCID, ui->phonenumber, ui->ESN, ui->Model,
                          ui->email, ui->Label29, ui->Label31, ui->Label33, ui->Label19, ui->Label21,
                          ui->Label47, ui->Label8, ui->Label45})
        value->setText(summary::Placeholder);
    // The colour goes back to black because showUsage may have turned it red.
    ui::setTextColour(ui->Label47, Black);
    ui->Label23->clear();
    ui->companyid->clear();
    ui->Label10->hide();
    // The label is enabled again because an "NA" address greys it.
    ui->email->setEnabled(true);
    setEmailLink(false);
    for (QCheckBox *box : featureBoxes())
        box->setChecked(false);
    lockFeatures(true);
    for (QLineEdit *box : {ui->PlanName, ui->Text7, ui->Text8, ui->Text9})
        box->clear();
    lockPlan(true);
}

void IndvSummary::Timer1_Timer()
{
    Timer1.stop();
    try {
        data::Connection c = data::Connection::local();
        // The summary is read for today's date. When no summary comes back, the lists stay empty
        // and both shown-for keys stay empty, so a save is refused.
        const std::optional<summary::Summary> s = summary::readSummary(c, m_phoneId, data::clock::today());
        if (!s) {
            ui::ShowMessage(QStringLiteral("This User No Longer Exists..."));
            return;
        }
        showSummary(*s);
    } catch (const data::Error &e) {
        ui::ShowFailure(e, ui::workingDatabaseFailedText());
    }
}

void IndvSummary::showSummary(const summary::Summary &s)
{
    const store::phones::Details &p = s.phone;
    ui->phonenumber->setText(p.phonenumber);
    ui->Alias->setText(p.alias);
    ui->ESN->setText(p.esn);
    ui->Model->setText(p.model);
    ui->DCID->setText(p.dcid);
    ui->PlanName->setText(p.planname);
    ui->Text7->setText(p.pkmins);
    ui->Text8->setText(p.opkmins);
    ui->Text9->setText(p.m2mins);
    ui->companyid->setText(p.companyId);
    // The plan is marked as loaded only after its boxes hold this phone's stored values.
    m_planShownFor = m_phoneId;

    m_email = p.email;
    ui->email->setText(p.email);
    // An address of "NA" greys the label. Any other address, even an empty one, is styled as a
    // link, and email_Click ignores clicks on an empty one.
    if (p.email == store::NA)
        ui->email->setEnabled(false);
    else
        setEmailLink(true);
    // The figures below use the phone's own allotments, never the group's pool.
    ui->Label10->setVisible(p.groupid != QLatin1String("0"));
    ui->Label23->setText(QStringLiteral("Ind. Summary : ") + p.alias);

    if (s.company) ui->Company->setText(*s.company);
    if (s.account) ui->Account->setText(*s.account);

    // List1, List8 and m_problemKeys are filled in the same order, so row i of List1 has the key
    // m_problemKeys[i].
    for (const store::problems::Row &row : s.problems) {
        ui->List1->addItem(summary::problemLine(row));
        ui->List8->addItem(row.repairid);
        m_problemKeys << row.repairid;
    }

    showUsage(s);

    // When no features are stored, the boxes keep the unchecked state set by the reset.
    if (s.features) {
        const QList<QCheckBox *> boxes = featureBoxes();
        for (qsizetype i = 0; i < boxes.size(); ++i)
            boxes.at(i)->setChecked(s.features->at(i));
    }
    // This is set even when no features were stored, so the panel can then save the boxes as they
    // stand.
    m_featuresShownFor = m_phoneId;

    for (const store::costs::LedgerLine &line : s.charges)
        ui->List6->addItem(store::costs::ledgerLineText(line));
    ui->Label8->setText(s.chargeFigures.total);
    ui->Label45->setText(s.chargeFigures.monthlyAverage);
}

void IndvSummary::showUsage(const summary::Summary &s)
{
    // The four columns get one line for each usage row, in the same order, so they stay level.
    for (const store::usage::Row &row : s.usage) {
        ui->List5->addItem(summary::usageDate(row));
        ui->List2->addItem(row.peak);
        ui->List3->addItem(row.offpeak);
        ui->List4->addItem(row.m2m);
    }
    if (!s.usageFigures) return; // no usage: the six figures keep their placeholders
    const summary::UsageFigures &f = *s.usageFigures;
    ui->Label29->setText(f.avgPeak);
    ui->Label31->setText(f.avgOffPeak);
    ui->Label33->setText(f.avgM2m);
    ui->Label19->setText(f.highest);
    ui->Label21->setText(f.lowest);
    ui->Label47->setText(f.percentage);
    // The percentage turns red when usage is over the allotment, and black otherwise.
    ui::setTextColour(ui->Label47, f.overAllotment ? ui::AboveAllotmentRed : Black);
}

void IndvSummary::Command3_Click()
{
    const int row = ui->List1->currentRow();
    // The current row must also be selected and must have a key. A row that is current but has
    // lost its selection is refused.
    if (row < 0 || !ui->List1->item(row)->isSelected() || row >= m_problemKeys.size()) {
        ui::ShowMessage(QStringLiteral("Please select an issue..."));
        return;
    }
    try {
        data::Connection c = data::Connection::local();
        // No text means the problem's record is gone.
        const std::optional<QString> text = summary::problemDetails(c, m_problemKeys.at(row));
        ui::ShowMessage(text ? *text : QStringLiteral("This Issue Has Been Removed..."));
    } catch (const data::Error &e) {
        ui::ShowFailure(e, ui::workingDatabaseFailedText());
    }
}

void IndvSummary::Command1_Click()
{
    lockFeatures(false);
}

void IndvSummary::Command11_Click()
{
    const QString sentence = QString::fromLatin1(FeaturesNotSavedText);
    // Features never loaded for this phone (its load failed) are not stored over its own.
    if (m_featuresShownFor.isEmpty() || m_featuresShownFor != m_phoneId) {
        ui::ShowMessage(sentence);
        return;
    }
    store::features::Flags flags{};
    const QList<QCheckBox *> boxes = featureBoxes();
    for (qsizetype i = 0; i < boxes.size(); ++i)
        flags.at(i) = boxes.at(i)->isChecked();
    try {
        // Any outcome other than Stored leaves the boxes unlocked, so the user can try again.
        if (summary::saveFeatures(m_phoneId, flags) != summary::SaveOutcome::Stored) {
            ui::ShowMessage(sentence);
            return; // the panel stays open, to try again
        }
    } catch (const data::Error &e) {
        ui::ShowFailure(e, sentence);
        return;
    }
    // The panel locks only after a successful save.
    lockFeatures(true);
}

void IndvSummary::Command4_Click()
{
    // While the boxes are locked, a press only unlocks them and turns the button to "Save". The
    // next press saves.
    if (!ui->PlanName->isEnabled()) {
        lockPlan(false);
        return;
    }
    const QString sentence = QString::fromLatin1(PlanNotSavedText);
    if (m_planShownFor.isEmpty() || m_planShownFor != m_phoneId) {
        ui::ShowMessage(sentence);
        return;
    }
    // Stored exactly as typed: nothing trimmed, filled in or changed in case.
    const store::phones::Plan plan{.planname = ui->PlanName->text(),
                                   .pkmins = ui->Text7->text(),
                                   .opkmins = ui->Text8->text(),
                                   .m2mins = ui->Text9->text()};
    try {
        if (summary::savePlan(m_phoneId, plan) != summary::SaveOutcome::Stored) {
            ui::ShowMessage(sentence);
            return;
        }
    } catch (const data::Error &e) {
        ui::ShowFailure(e, sentence);
        return;
    }
    lockPlan(true);
}

bool IndvSummary::eventFilter(QObject *watched, QEvent *event)
{
    // The event is always passed on afterwards, so the label handles the release as usual.
    if (watched == ui->email && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        email_Click();
    return QMainWindow::eventFilter(watched, event);
}

void IndvSummary::email_Click()
{
    // A label greyed for "NA" takes no click; an empty address forms no mail either.
    if (!ui->email->isEnabled() || m_email.isEmpty() || m_email == store::NA) return;
    // A desktop without a mail program takes nothing: say so, rather than nothing happening.
    if (!ui::ComposeMailTo(m_email))
        ui::ShowMessage(QStringLiteral("No Mail Program Could Take This Address..."));
}

void IndvSummary::Print_Click()
{
    ui::PrintWindowImage(this);
}

void IndvSummary::Close_Click()
{
    close();
}
