#pragma once

// Small helpers for driving real windows in tests: find a control by its object name, click,
// choose, type, and wait for windows to come and go.

#include "ui_common/window_registry.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTest>
#include <QTextLayout>
#include <QTimer>

#include <cmath>
#include <functional>

namespace testsupport {

// The control of a window by its object name; fails the calling test (returns nullptr) when absent.
template <class T> T *control(QWidget *window, const char *name)
{
    T *c = window ? window->findChild<T *>(QLatin1String(name)) : nullptr;
    if (!c)
        qWarning("no control %s in window %s", name, window ? qPrintable(window->objectName()) : "(none)");
    return c;
}

// Opens a window as a menu entry does: the live one or a new one, shown in front.
template <class T> T *openShown()
{
    T *w = ui::openWindow<T>();
    ui::bringToFront(w);
    return w;
}

// A window's one-shot timer by its object name.
inline QTimer *timer(QObject *window, const char *timerName)
{
    auto *t = window ? window->findChild<QTimer *>(QLatin1String(timerName)) : nullptr;
    if (!t) qWarning("no timer %s", timerName);
    return t;
}

// Lets an armed one-shot timer run out now, as when its interval has passed, instead of waiting
// for it on the clock.
inline void fire(QTimer *t)
{
    QVERIFY(t && t->isActive());
    t->stop();
    QMetaObject::invokeMethod(t, "timeout", Qt::DirectConnection);
}

inline void click(QWidget *window, const char *buttonName)
{
    auto *b = control<QAbstractButton>(window, buttonName);
    QVERIFY(b);
    QVERIFY2(b->isEnabled(), buttonName);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Triggers a menu entry by its object name.
inline void trigger(QWidget *window, const char *actionName)
{
    auto *a = control<QAction>(window, actionName);
    QVERIFY(a);
    QVERIFY2(a->isEnabled(), actionName);
    a->trigger();
}

// Types a text key by key; a character beyond ASCII comes as the key that carries its text.
inline void typeKeys(QWidget *widget, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].unicode() < 0x80) {
            QTest::keyClick(widget, char(text[i].unicode()));
            continue;
        }
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
        i += length - 1;
    }
}

// Types into a box as the user would: replaces its text, key by key.
inline void type(QWidget *window, const char *boxName, const QString &text)
{
    auto *box = control<QLineEdit>(window, boxName);
    QVERIFY(box);
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    typeKeys(box, text);
}

// Types into the edit field of an editable combo box, key by key, replacing its text.
inline void typeInCombo(QWidget *window, const char *comboName, const QString &text)
{
    auto *combo = control<QComboBox>(window, comboName);
    QVERIFY(combo && combo->lineEdit());
    QLineEdit *edit = combo->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Chooses the item at a position of a combo box from its list (emits activated).
inline void choose(QWidget *window, const char *comboName, int index)
{
    auto *combo = control<QComboBox>(window, comboName);
    QVERIFY(combo);
    QVERIFY(index >= 0 && index < combo->count());
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Clicks a row of a list, as the user selects it.
inline void pickRow(QWidget *window, const char *listName, int row)
{
    auto *list = control<QListWidget>(window, listName);
    QVERIFY(list && row >= 0 && row < list->count());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    QCOMPARE(list->currentRow(), row);
}

inline QStringList items(QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The texts a view shows, one per row of the model's column it shows.
inline QStringList items(const QListView *list)
{
    QStringList out;
    for (int i = 0; i < list->model()->rowCount(); ++i)
        out << list->model()->index(i, list->modelColumn()).data().toString();
    return out;
}

inline QStringList items(QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// What printing a window puts on the page: the window below its menu bar.
inline QImage belowMenuBar(QMainWindow *window)
{
    const QWidget *menu = window->menuWidget();
    const int top = menu && menu->isVisible() ? menu->height() : 0;
    return window->grab(QRect(0, top, window->width(), window->height() - top)).toImage();
}

// The text of a window's holder: the hidden label (or box) with that object name.
inline QString holderText(const QWidget *window, const char *holderName)
{
    if (auto *label = window->findChild<QLabel *>(QLatin1String(holderName))) return label->text();
    if (auto *box = window->findChild<QLineEdit *>(QLatin1String(holderName))) return box->text();
    qWarning("no holder %s in window %s", holderName, qPrintable(window->objectName()));
    return {};
}

inline QString labelText(QWidget *window, const char *labelName)
{
    auto *l = control<QLabel>(window, labelName);
    return l ? l->text() : QString();
}

// The control that has the keyboard focus: a combo box or spin box rather than its edit field.
inline QString focused()
{
    QWidget *f = QApplication::focusWidget();
    if (f && (f->objectName().isEmpty() || f->objectName().startsWith(QLatin1String("qt_"))) &&
        f->parentWidget())
        f = f->parentWidget();
    return f ? f->objectName() : QString();
}

// Types as the user does: each key goes to the control that has the focus when it is pressed, so
// that a box which passes the focus on sends the keys after it where the user's would go.
inline void typeAtFocus(const QString &text)
{
    for (const QChar ch : text) {
        QWidget *target = QApplication::focusWidget();
        QVERIFY2(target, "no control has the focus");
        QTest::keyClick(target, ch.toLatin1());
    }
}

// Presses Tab (or Shift+Tab) this many times; the controls the focus reaches, in turn.
inline QStringList tabWalk(int presses, bool backwards = false)
{
    QStringList reached;
    for (int i = 0; i < presses; ++i) {
        if (backwards)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << focused();
    }
    return reached;
}

// Whether a list's row shows its whole text on one line, measured with the list's font: the part
// of the row inside the list's viewport leaves room for the text and the delegate's margins.
inline bool rowShowsWhole(const QListView *list, int row)
{
    const QModelIndex index = list->model()->index(row, list->modelColumn());
    if (!index.isValid()) return false;
    const QRect rect = list->visualRect(index);
    const QRect view = list->viewport()->rect();
    const int shown = qMin(rect.right(), view.right()) - qMax(rect.left(), view.left()) + 1;
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    // A row without a font of its own is drawn in the list's.
    const QVariant font = index.data(Qt::FontRole);
    return QFontMetrics(font.isValid() ? font.value<QFont>() : list->font())
                   .horizontalAdvance(index.data().toString()) +
               2 * margin <=
           shown;
}

// The rows of a list that do not show their whole text.
inline QStringList rowsCut(const QListView *list)
{
    QStringList out;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        if (!rowShowsWhole(list, row)) out << list->model()->index(row, list->modelColumn()).data().toString();
    return out;
}

// The lines a label shows its text on: wrapped at word boundaries to its width when it wraps.
inline int shownLines(const QLabel *label)
{
    if (!label->wordWrap()) return int(label->text().count(QLatin1Char('\n'))) + 1;
    QTextLayout layout(label->text(), label->font());
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label->contentsRect().width());
        ++lines;
    }
    layout.endLayout();
    return lines;
}

// The contrast ratio of two colours, from 1 (none) to 21 (black on white); text wants 4.5 or more.
inline double contrastRatio(const QColor &a, const QColor &b)
{
    auto luminance = [](const QColor &c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// Whether an edit box shows its whole text: text, cursor and the box's own margin of 2 px on
// either side fit inside it, so it is not scrolled, and its first character sits at the left edge.
inline bool editShowsWhole(QLineEdit *edit)
{
    edit->end(false);
    const QMargins m = edit->textMargins();
    const int room = edit->contentsRect().width() - m.left() - m.right() - 2 * 2;
    const int need = QFontMetrics(edit->font()).horizontalAdvance(edit->text()) + 1;
    const QRect inside = edit->contentsRect();
    return need <= room &&
           edit->cursorPositionAt(QPoint(inside.left() + m.left() + 3, inside.center().y())) == 0;
}

// Selects, with a click, the first row of a list that shows a text (such as a user in the main
// window's alias column), waiting for the list to show it; false when it never does.
inline bool clickRowShowing(QListWidget *list, const QString &text)
{
    if (!list || !QTest::qWaitFor([&] { return !list->findItems(text, Qt::MatchExactly).isEmpty(); }))
        return false;
    const QListWidgetItem *item = list->findItems(text, Qt::MatchExactly).first();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    return list->currentItem() == item;
}

// A menu title or entry as it shows, without the mark of its mnemonic.
inline QString caption(const QAction *a)
{
    return QString(a->text()).remove(QLatin1Char('&'));
}

// What keeps a window's menus from the keyboard: a title or entry without a mnemonic, or two of
// one menu on the same letter. Empty when every one opens by Alt and its letter.
inline QStringList mnemonicFaults(QMainWindow *window)
{
    QStringList faults;
    std::function<void(const QString &, const QList<QAction *> &)> walk =
        [&](const QString &where, const QList<QAction *> &actions) {
            QMap<QString, QString> letters;
            for (QAction *a : actions) {
                if (a->isSeparator()) continue;
                const QString letter = QKeySequence::mnemonic(a->text()).toString();
                if (letter.isEmpty())
                    faults << where + caption(a) + ": no mnemonic";
                else if (letters.contains(letter))
                    faults << where + caption(a) + ": " + letter + " as " + letters[letter];
                letters.insert(letter, caption(a));
                if (a->menu()) walk(where + caption(a) + " > ", a->menu()->actions());
            }
        };
    walk(window->objectName() + ": ", window->menuBar()->actions());
    return faults;
}

// Activates a window, as a click on it would, so that its keys and shortcuts reach it.
inline bool activate(QWidget *window)
{
    window->show();
    window->raise();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

} // namespace testsupport
