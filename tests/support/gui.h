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
#include <QTest>
#include <QTimer>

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

// Types into a box as the user would: replaces its text, key by key.
inline void type(QWidget *window, const char *boxName, const QString &text)
{
    auto *box = control<QLineEdit>(window, boxName);
    QVERIFY(box);
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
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

inline QStringList items(QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

inline QStringList items(QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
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

} // namespace testsupport
