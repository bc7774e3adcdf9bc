#include "ui_common/text_fit.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace ui {

namespace {
// Room for the rounding of a text advance and for an edit field's cursor.
constexpr int kSlack = 2;
// QLineEdit keeps this margin on either side of its text.
constexpr int kLineEditMargin = 2;
} // namespace

int listWidthFor(const QListWidget *list, const QStringList &texts)
{
    const QFontMetrics fm(list->font());
    int widest = 0;
    for (const QString &text : texts)
        widest = qMax(widest, fm.horizontalAdvance(text));
    // The item delegate keeps this margin on either side of a row's text.
    const int textMargin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    int width = widest + 2 * textMargin + 2 * list->frameWidth() + kSlack;
    if (list->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        width += list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list->verticalScrollBar());
    return width;
}

void fitListToTexts(QListWidget *list, const QStringList &texts, int maxWidth)
{
    list->setMinimumWidth(qMin(listWidthFor(list, texts), maxWidth));
}

void fitComboToText(QComboBox *combo, const QString &text)
{
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    opt.frame = combo->hasFrame();
    opt.rect = QRect(0, 0, 200, combo->sizeHint().height());
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
    int inner = QFontMetrics(combo->font()).horizontalAdvance(text) + kSlack;
    if (const QLineEdit *edit = combo->lineEdit()) {
        const QMargins m = edit->textMargins();
        inner += 2 * kLineEditMargin + m.left() + m.right();
    }
    combo->setMinimumWidth(qMax(combo->minimumWidth(), opt.rect.width() - field.width() + inner));
}

void keepLegibleWhenDisabled(QWidget *widget)
{
    QPalette p = widget->palette();
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::Base,
                                     QPalette::Highlight, QPalette::HighlightedText})
        p.setColor(QPalette::Disabled, role, p.color(QPalette::Active, role));
    widget->setPalette(p);
}

} // namespace ui
