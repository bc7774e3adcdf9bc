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
    l.period->setCurrentIndex(Month);
    applyPeriod(l);
    l.subject->setCurrentIndex(TypePercent);
    l.reportType->setCurrentIndex(Chart);

    ui::keepTypingAsTyped(l.month);
    ui::keepTypingAsTyped(l.year);
    ui::FillMonthList(l.month, true);
    ui::FillYearList(l.year, 3);
}

void applyPeriod(const Lists &l)
{
    if (l.period->currentIndex() == Year) {
        l.month->setEnabled(false);
        l.subject->setEnabled(true);
        return;
    }
    l.subject->setCurrentIndex(TypePercent);
    l.subject->setEnabled(false);
    l.month->setEnabled(true);
}

void read(const Lists &l, Selection &s)
{
    s.period = l.period->currentIndex();
    s.month = l.month->currentText();
    s.year = l.year->currentText();
    s.subject = l.subject->currentIndex();
    s.reportType = l.reportType->currentIndex();
}

void openReport(const Selection &s, void (*chart)(const Selection &), void (*data)(const Selection &))
{
    if (s.subject != Monthly && s.subject != TypePercent) return;
    if (s.reportType == Chart) chart(s);
    if (s.reportType == Data) data(s);
}

} // namespace expense::wizard
