#pragma once

// The chart rows' close: the time from a window's close until it and its children are gone, added
// to a row's goal and its met (under 100 ms).

#include "bench.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace bench {

inline void addCloseTime(Row &row, QWidget *window)
{
    const Stopwatch closing;
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const double closeMs = closing.ms();
    row.goal += QStringLiteral("; closed in %1, under 100 ms").arg(msText(closeMs));
    row.met = row.met && closeMs < 100;
}

} // namespace bench
