/*
 * Fills month and year combo boxes from the data layer's item lists and selects the current
 * period's text.
 */
#include "ui_common/period_lists.h"

#include "data/periods.h"

#include <QComboBox>
#include <QLineEdit>

namespace ui {

namespace {

void show(QComboBox *picker, const QString &text)
{
    // findText gives -1 when the text is not an item, which clears the selection; an editable
    // picker still shows the text and so loses anything typed.
    picker->setCurrentIndex(picker->findText(text, Qt::MatchExactly));
    if (picker->isEditable()) picker->setEditText(text);
}

void fill(QComboBox *picker, const QStringList &items)
{
    // Typing into a picker never adds an item of its own.
    picker->setInsertPolicy(QComboBox::NoInsert);
    picker->clear();
    picker->addItems(items);
}

} // namespace

void FillMonthList(QComboBox *picker, bool withWholeYear)
{
    fill(picker, data::monthItems(withWholeYear));
    showCurrentMonth(picker);
}

void FillYearList(QComboBox *picker, int span)
{
    fill(picker, data::yearItems(span));
    showCurrentYear(picker);
}

void showCurrentMonth(QComboBox *picker)
{
    show(picker, data::currentMonthText());
}

void showCurrentYear(QComboBox *picker)
{
    show(picker, data::currentYearText());
}

} // namespace ui
