#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

// Every window exists at most once. openWindow<T>() gives the live window or creates it; windows
// are top-level, modeless, ownerless and deleted when they close. Every box of a window made here
// counts its length limit in whole characters (ui::limitBoxes).
namespace ui {

namespace registry_detail {
QHash<QString, QPointer<QWidget>> &windows();
// What every new window gets: deleted on close, and its boxes' limits in whole characters.
void prepare(QWidget *w);
} // namespace registry_detail

template <class T> T *findWindow()
{
    auto &all = registry_detail::windows();
    auto it = all.find(QString::fromLatin1(T::staticMetaObject.className()));
    if (it == all.end() || it.value().isNull()) return nullptr;
    return qobject_cast<T *>(it.value().data());
}

template <class T> T *openWindow()
{
    if (T *live = findWindow<T>()) return live;
    T *w = new T();
    registry_detail::prepare(w);
    registry_detail::windows().insert(QString::fromLatin1(T::staticMetaObject.className()), w);
    return w;
}

// Shows a window and brings it to the front.
void bringToFront(QWidget *w);

// Closes every open window (tests and tools).
void closeAllWindows();

} // namespace ui
