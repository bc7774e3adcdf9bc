#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QStringView>

class QLineEdit;
class QWidget;

// Length limits of the entry boxes, counted in characters as the user sees them: a character
// outside the basic plane (two UTF-16 units) is one, and no limit ever keeps half of one.
namespace ui {

// The most a box takes where its design sets no limit of its own; it also keeps every box
// responsive for any paste.
constexpr int DefaultBoxLimit = 32767;

int characterCount(QStringView text);
// The first `count` characters of a text, never half of one.
QString firstCharacters(const QString &text, int count);

// Limits a one-line box to `characters` characters: typing and pastes keep what fits, as a
// box's own maximum length would, without cutting a character in half.
void limitLength(QLineEdit *box, int characters);
// Every one-line box of a window that has no validator of its own gets its design limit (its
// maximum length) counted in whole characters.
void limitBoxes(QWidget *window);

} // namespace ui

// A multi-line box that takes at most ui::DefaultBoxLimit characters, or the smaller limit its
// window sets: a paste keeps what fits, so that the box never lays out more than that. Tab and
// Shift+Tab move the focus, as in every other box.
class MultiLineBox : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit MultiLineBox(QWidget *parent = nullptr);
    void setLimit(int characters) { m_limit = characters; }

protected:
    void insertFromMimeData(const QMimeData *source) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    int room() const;
    int m_limit = ui::DefaultBoxLimit;
};
