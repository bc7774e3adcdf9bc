/*
 * Fills, reads and acts on the five lists the expense report wizards share. setUp fills the
 * period, subject and report type lists and runs applyPeriod for the default Month period. read
 * casts each list position straight to its enum, so the item order must match the enum values.
 * openReport then calls the opener that matches the report type.
 */
#include "expense_reports/expense_wizard.h"

#include "ui_common/period_lists.h"
#include "ui_common/typed_combo.h"

#include <QComboBox>

namespace expense::wizard {

void setUp(const Lists &l)
{
    // Scope, period, subject and report type are picked only: a typed one would build nothing.
    for (QComboBox *picked : {l.period, l.subject, l.reportType})
        picked->setEditable(false);
    l.period->addItems({QStringLiteral("Month"), QStringLiteral("Year")});
    l.subject->addItems({QStringLiteral("Monthly"), QStringLiteral("Type %")});
    l.reportType->addItems({QStringLiteral("Chart"), QStringLiteral("Data")});
    // Month is item 0 and Year item 1, matching the PeriodKind values this index and read rely on.
    l.period->setCurrentIndex(int(store::PeriodKind::Month));
    // Run once the period is set, so the month list opens enabled and the subject list locked.
    applyPeriod(l);
    l.subject->setCurrentIndex(int(store::Subject::TypePercent));
    l.reportType->setCurrentIndex(int(store::ReportType::Chart));

    ui::keepTypingAsTyped(l.month);
    ui::keepTypingAsTyped(l.year);
    ui::FillMonthList(l.month, true);
    ui::FillYearList(l.year, 3);
}

void applyPeriod(const Lists &l)
{
    if (l.period->currentIndex() == int(store::PeriodKind::Year)) {
        l.month->setEnabled(false);
        l.subject->setEnabled(true);
        return;
    }
    // A month period forces Type %, so a Monthly subject picked under Year does not carry over.
    l.subject->setCurrentIndex(int(store::Subject::TypePercent));
    l.subject->setEnabled(false);
    l.month->setEnabled(true);
}

void read(const Lists &l, store::ReportSelection &s)
{
    // Period, subject and report type are picked only, so each position is one of their items.
    s.period.kind = store::PeriodKind(l.period->currentIndex());
    s.period.month = l.month->currentText();
    s.period.year = l.year->currentText();
    s.subject = store::Subject(l.subject->currentIndex());
    s.reportType = store::ReportType(l.reportType->currentIndex());
}

void openReport(const store::ReportSelection &s, Opener chart, Opener data)
{
    // A report type that is neither Chart nor Data opens nothing.
    if (s.reportType == store::ReportType::Chart) chart(s);
    if (s.reportType == store::ReportType::Data) data(s);
}

} // namespace expense::wizard
