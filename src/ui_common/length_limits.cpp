#include "ui_common/length_limits.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QValidator>

#include <algorithm>

namespace ui {

int characterCount(QStringView text)
{
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++n)
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    return n;
}

QString firstCharacters(const QString &text, int count)
{
    qsizetype end = 0;
    for (int n = 0; n < count && end < text.size(); ++n) {
        if (text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate())
            end += 2;
        else
            ++end;
    }
    // A lone half at the end is what a cut elsewhere left behind: it goes too.
    if (end > 0 && text[end - 1].isHighSurrogate()) --end;
    return text.left(end);
}

namespace {

// Keeps a box within its limit. Every change of the box's text passes here, so the text before
// the change is known: what came in is cut to the room left, and the text around it stays.
class CharacterLimit : public QValidator
{
public:
    CharacterLimit(int limit, const QString &current, QObject *parent)
        : QValidator(parent), m_limit(limit), m_last(current)
    {
    }

    State validate(QString &input, int &pos) const override
    {
        if (characterCount(input) > m_limit) cut(input, pos);
        m_last = input;
        return Acceptable;
    }

private:
    void cut(QString &input, int &pos) const
    {
        const QString &old = m_last;
        const qsizetype common = std::min(old.size(), input.size());
        qsizetype head = 0;
        while (head < common && old[head] == input[head])
            ++head;
        qsizetype tail = 0;
        while (tail < common - head && old[old.size() - 1 - tail] == input[input.size() - 1 - tail])
            ++tail;
        // The edges of the change fall between characters.
        if (head > 0 && input[head - 1].isHighSurrogate()) --head;
        if (tail > 0 && input[input.size() - tail].isLowSurrogate()) --tail;
        const QString before = input.left(head);
        const QString after = input.right(tail);
        const int room = std::max(0, m_limit - characterCount(before) - characterCount(after));
        const QString kept = firstCharacters(input.mid(head, input.size() - head - tail), room);
        QString result = before + kept + after;
        if (characterCount(result) > m_limit) result = firstCharacters(result, m_limit);
        input = result;
        pos = int(std::min(head + kept.size(), result.size()));
    }

    int m_limit;
    mutable QString m_last;
};

} // namespace

void limitLength(QLineEdit *box, int characters)
{
    // Setting the box's own limit sets its text again, which drops the selection and the cursor
    // the window may have set up: they are put back.
    const int start = box->selectionStart();
    const int length = box->selectionLength();
    const int cursor = box->cursorPosition();
    // The box's own limit counts UTF-16 units: room for the longest text of that many characters.
    box->setMaxLength(2 * characters);
    box->setValidator(new CharacterLimit(characters, box->text(), box));
    if (start < 0)
        box->setCursorPosition(cursor);
    else if (cursor == start)
        box->setSelection(start + length, -length);
    else
        box->setSelection(start, length);
}

void limitBoxes(QWidget *window)
{
    for (QLineEdit *box : window->findChildren<QLineEdit *>())
        if (!box->validator()) limitLength(box, std::min(box->maxLength(), DefaultBoxLimit));
}

} // namespace ui

MultiLineBox::MultiLineBox(QWidget *parent) : QPlainTextEdit(parent)
{
    // Tab and Shift+Tab move on, so that the keyboard reaches the window's other controls.
    setTabChangesFocus(true);
}

int MultiLineBox::room() const
{
    const int selected = ui::characterCount(textCursor().selectedText());
    return std::max(0, m_limit - ui::characterCount(toPlainText()) + selected);
}

void MultiLineBox::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText()) return;
    QTextCursor cursor = textCursor();
    cursor.insertText(ui::firstCharacters(source->text(), room()));
    setTextCursor(cursor);
    ensureCursorVisible();
}

void MultiLineBox::keyPressEvent(QKeyEvent *event)
{
    const bool typing =
        !event->text().isEmpty() &&
        (event->text().front().isPrint() || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter);
    if (typing && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
        room() < ui::characterCount(event->text())) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MultiLineBox::inputMethodEvent(QInputMethodEvent *event)
{
    if (event->commitString().isEmpty()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent kept(event->preeditString(), event->attributes());
    kept.setCommitString(ui::firstCharacters(event->commitString(), room()), event->replacementStart(),
                         event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&kept);
}
