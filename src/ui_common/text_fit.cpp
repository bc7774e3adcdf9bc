#include "ui_common/text_fit.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <array>
#include <cmath>

namespace ui {

namespace {
// Room for the rounding of a text advance and for an edit field's cursor.
constexpr int kSlack = 2;
// QLineEdit keeps this margin on either side of its text.
constexpr int kLineEditMargin = 2;
// Up to this many texts are all shaped, for the exact width.
constexpr qsizetype kShapedTexts = 64;
} // namespace

CharacterAdvances::CharacterAdvances(const QFont &font) : m_metrics(font)
{
    m_advance.fill(-1);
}

std::optional<qreal> CharacterAdvances::sum(const QString &text)
{
    qreal sum = 0;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u > 0xFF) return std::nullopt;
        if (m_advance[u] < 0) m_advance[u] = m_metrics.horizontalAdvance(ch);
        sum += m_advance[u];
    }
    return sum;
}

namespace {
// The widest of these texts as drawn: a long list by its characters' advances, with the pixel the
// drawn width may round up to added.
int widestAdvance(const QFont &font, const QStringList &texts)
{
    const QFontMetrics fm(font);
    if (texts.size() <= kShapedTexts) {
        int widest = 0;
        for (const QString &text : texts)
            widest = qMax(widest, fm.horizontalAdvance(text));
        return widest;
    }
    CharacterAdvances advances(font);
    qreal widestSum = 0;
    int widest = 0;
    for (const QString &text : texts) {
        if (const std::optional<qreal> sum = advances.sum(text))
            widestSum = qMax(widestSum, *sum);
        else
            widest = qMax(widest, fm.horizontalAdvance(text));
    }
    return qMax(widest, widestSum > 0 ? int(std::ceil(widestSum)) + 1 : 0);
}
} // namespace

int listWidthFor(const QListView *list, const QStringList &texts)
{
    const int widest = widestAdvance(list->font(), texts);
    // The item delegate keeps this margin on either side of a row's text.
    const int textMargin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    int width = widest + 2 * textMargin + 2 * list->frameWidth() + kSlack;
    if (list->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        width += list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list->verticalScrollBar());
    return width;
}

void fitListToTexts(QListView *list, const QStringList &texts, int maxWidth)
{
    list->setMinimumWidth(qMin(listWidthFor(list, texts), maxWidth));
}

void layOutNow(QWidget *window, const QList<QListView *> &lists)
{
    for (QListView *list : lists)
        list->doItemsLayout();
    // A list's new scroll bar asks its parent for a new layout; the window's layout then asks the
    // window for a new size.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (QLayout *layout = window->layout()) layout->activate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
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
