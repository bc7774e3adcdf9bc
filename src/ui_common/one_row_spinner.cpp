/*
 * Presents a string list through QSpinBox: the value is an index into m_items, textFromValue and
 * valueFromText map between index and item, and validate accepts only an exact item.
 */
#include "ui_common/one_row_spinner.h"

#include <QLineEdit>

OneRowSpinner::OneRowSpinner(QWidget *parent) : QSpinBox(parent)
{
    setRange(0, 0);
    setWrapping(false);
    setAlignment(Qt::AlignCenter);
    lineEdit()->setReadOnly(true); // the arrows, wheel and keys step; nothing is typed
}

void OneRowSpinner::setItems(const QStringList &items)
{
    m_items = items;
    // An empty list still gives the range 0..0, whose text is empty; three items give 0..2.
    setRange(0, qMax(0, int(items.size()) - 1));
    setValue(0);
    // setValue(0) changes nothing when the value was already 0, so the shown text is written here
    // from the new list.
    lineEdit()->setText(textFromValue(value()));
}

bool OneRowSpinner::showItem(const QString &text)
{
    const qsizetype at = m_items.indexOf(text);
    if (at < 0) return false;
    setValue(int(at));
    return true;
}

QString OneRowSpinner::textFromValue(int value) const
{
    return m_items.value(value);
}

int OneRowSpinner::valueFromText(const QString &text) const
{
    const qsizetype at = m_items.indexOf(text);
    return at < 0 ? value() : int(at);
}

QValidator::State OneRowSpinner::validate(QString &text, int &) const
{
    return m_items.contains(text) ? QValidator::Acceptable : QValidator::Intermediate;
}
