#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace testsupport {

// Watches the GUI thread while a window waits on the dealer: made before the click that starts
// the work, it ticks every 10 ms. Once `waiting()` holds (the dealer has the connection, say), it
// measures the gaps between ticks, and at the first such tick it notes the cursor, asks the window
// to paint and runs `meanwhile` (a second click, a close), all on the GUI thread.
class WaitWatch : public QObject
{
public:
    WaitWatch(QWidget *window, std::function<bool()> waiting, std::function<void()> meanwhile = {});

    // Whether the GUI thread was seen serving the wait: ticks within 100 ms of each other, the busy
    // cursor, a paint of the window. `why` says what was missing.
    bool keptServing(QString *why) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tick();

    QPointer<QWidget> m_window;
    std::function<bool()> m_waiting;
    std::function<void()> m_meanwhile;
    QTimer m_ticks;
    QElapsedTimer m_sinceTick;
    int m_ticksWhileWaiting = 0;
    bool m_busyCursor = false;
    bool m_askedToPaint = false;
    bool m_painted = false;
    qint64 m_longestGap = 0;
};

} // namespace testsupport
