/*
 * Every 10 ms a timer ticks on the GUI thread, and tick() asks the waiting predicate whether the
 * wait is on. While it is, tick() keeps the longest gap between ticks. On the first waiting tick
 * it samples the override cursor, requests a repaint and runs the callback. The event filter
 * counts a paint only after that request, and keptServing() reads the results afterwards.
 */
#include "support/wait_watch.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>

namespace testsupport {

WaitWatch::WaitWatch(QWidget *window, std::function<bool()> waiting, std::function<void()> meanwhile)
    : m_window(window), m_waiting(std::move(waiting)), m_meanwhile(std::move(meanwhile))
{
    window->installEventFilter(this);
    m_ticks.setInterval(10);
    connect(&m_ticks, &QTimer::timeout, this, &WaitWatch::tick);
    m_ticks.start();
    m_sinceTick.start();
}

void WaitWatch::tick()
{
    const qint64 gap = m_sinceTick.restart();
    if (!m_waiting()) {
        // Stopping only once a waiting tick was seen keeps the watch ticking until the wait
        // begins.
        if (m_ticksWhileWaiting > 0) m_ticks.stop(); // the wait is over
        return;
    }
    // The first waiting tick's gap is left out, since it was measured from a tick before the wait;
    // later gaps count.
    if (m_ticksWhileWaiting++ > 0) {
        m_longestGap = std::max(m_longestGap, gap);
        return;
    }
    const QCursor *cursor = QGuiApplication::overrideCursor();
    m_busyCursor = cursor && cursor->shape() == Qt::WaitCursor;
    if (m_window) {
        m_askedToPaint = true;
        m_window->update();
    }
    if (m_meanwhile) m_meanwhile();
    m_sinceTick.restart(); // what `meanwhile` took is the test's own time
}

bool WaitWatch::keptServing(QString *why) const
{
    if (m_ticksWhileWaiting < 2)
        *why = QStringLiteral("no wait was seen");
    else if (!m_busyCursor)
        *why = QStringLiteral("no busy cursor while waiting");
    else if (!m_painted)
        *why = QStringLiteral("the window was not painted while waiting");
    else if (m_longestGap >= 100)
        *why = QStringLiteral("the GUI thread went %1 ms without a tick").arg(m_longestGap);
    else
        return true;
    return false;
}

bool WaitWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Paint && m_askedToPaint) m_painted = true;
    return false;
}

} // namespace testsupport
