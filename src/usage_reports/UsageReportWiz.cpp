#include "usage_reports/UsageReportWiz.h"

#include "ui_UsageReportWiz.h"

#include "data/database.h"
#include "data/periods.h"
#include "data/values.h"
#include "store/usage.h"
#include "ui_common/typed_combo.h"
#include "ui_common/window_registry.h"
#include "usage_reports/UsageChrt.h"

UsageReportWiz::UsageReportWiz(QWidget *parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::UsageReportWiz>())
{
    ui->setupUi(this);
    // A year may be typed; the minute type is picked from its list.
    ui::keepTypingAsTyped(ui->Combo1);
    connect(ui->Command1, &QPushButton::clicked, this, &UsageReportWiz::Command1_Click);
    Form_Load();
}

UsageReportWiz::~UsageReportWiz() = default;

UsageReportWiz *UsageReportWiz::openFor(const QString &phoneId)
{
    UsageReportWiz *w = ui::openWindow<UsageReportWiz>();
    w->ui->Text1->setText(phoneId);
    ui::bringToFront(w);
    return w;
}

void UsageReportWiz::Form_Load()
{
    // Each stored year once: a year equal as a number to the one before it is a repeat. Without
    // the years the list stays empty; the wizard opens all the same.
    try {
        data::Connection c = data::Connection::local();
        QString kept;
        bool first = true;
        for (const QString &year : store::usage::storedYears(c)) {
            if (!first && data::LeadingNumber(year) == data::LeadingNumber(kept)) continue;
            ui->Combo1->addItem(year);
            kept = year;
            first = false;
        }
    } catch (const data::Error &e) {
        data::logFailure(e, "usage report wizard: years");
    }
    ui->Combo1->setEditText(data::currentYearText());
    ui->Combo2->setCurrentIndex(0);
}

void UsageReportWiz::Command1_Click()
{
    // The minute type is picked only, so its position is one of the three.
    store::ReportSelection s;
    s.scope = {.kind = store::ScopeKind::User, .id = ui->Text1->text(), .title = QString()};
    s.period.kind = store::PeriodKind::Year;
    s.period.year = ui->Combo1->currentText();
    s.minutes = store::MinuteType(ui->Combo2->currentIndex());
    UsageChrt::openFor(s);
    close();
}
