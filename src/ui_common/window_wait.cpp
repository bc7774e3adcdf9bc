#include "ui_common/window_wait.h"

#include "ui_common/busy_cursor.h"
#include "ui_common/dialogs.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace ui {

namespace {

// What the work asks of the GUI thread, in order. Handed over under a mutex of the standard
// library, the GUI thread only woken through the event queue (a timer's start, which Qt's own code
// carries), so that the race checker sees every hand-over.
class WorkCalls
{
public:
    explicit WorkCalls(QEventLoop &loop)
    {
        m_wake.setSingleShot(true);
        m_wake.setInterval(0);
        QObject::connect(&m_wake, &QTimer::timeout, &m_wake, [this, &loop] {
            if (runCalls()) loop.quit();
        });
    }

    // On the work's thread.
    void post(std::function<void()> call)
    {
        bool wake = false;
        {
            const std::lock_guard lock(m_mutex);
            wake = m_calls.empty();
            m_calls.push_back(std::move(call));
        }
        m_changed.notify_all();
        if (wake) QMetaObject::invokeMethod(&m_wake, "start", Qt::QueuedConnection);
    }
    void ask(const std::function<void()> &question)
    {
        bool answered = false;
        post([&] {
            question();
            {
                const std::lock_guard lock(m_mutex);
                answered = true;
            }
            m_changed.notify_all();
        });
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return answered; });
    }
    void end()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_ended = true;
        }
        m_changed.notify_all();
        QMetaObject::invokeMethod(&m_wake, "start", Qt::QueuedConnection);
    }

    // On the GUI thread: runs the calls made so far; true once the work has ended.
    bool runCalls()
    {
        for (;;) {
            std::function<void()> call;
            {
                const std::lock_guard lock(m_mutex);
                if (m_calls.empty()) return m_ended;
                call = std::move(m_calls.front());
                m_calls.pop_front();
            }
            call();
        }
    }
    // Waits for the work's next call or its end, without the event loop.
    void waitForMore()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_ended || !m_calls.empty(); });
    }

private:
    QTimer m_wake;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_calls;
    bool m_ended = false;
};

// On a work thread: where its calls to the GUI thread go.
thread_local WorkCalls *t_calls = nullptr;

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// Keeps the user's input and the window's own timers from a window while it waits, and refuses its
// closing. Its controls are left as they are: a greyed window would look broken rather than busy.
class InputHold : public QObject
{
public:
    explicit InputHold(QWidget *window) : m_window(window) { qApp->installEventFilter(this); }
    ~InputHold() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_window) return false;
        // The window's own timers (a load the opener asked for) fire once the wait is over, as they
        // did when the work held the event: a held tick comes again at the timer's next interval.
        if (event->type() == QEvent::Timer && watched->parent() == m_window && qobject_cast<QTimer *>(watched))
            return true;
        if (!inWindow(watched)) return false;
        if (event->type() == QEvent::Close && watched == m_window) {
            event->ignore();
            if (!m_refusing) {
                m_refusing = true;
                ShowMessage(stillWaitingText());
                m_refusing = false;
            }
            return true;
        }
        // A shortcut runs unless the focused control takes its key first.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        return isInput(event->type());
    }

private:
    bool inWindow(QObject *watched) const
    {
        if (watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            return w == m_window || m_window->isAncestorOf(w);
        }
        if (auto *action = qobject_cast<QAction *>(watched))
            for (QObject *shown : action->associatedObjects())
                if (shown->isWidgetType() && inWindow(shown)) return true;
        return false;
    }

    QPointer<QWidget> m_window;
    bool m_refusing = false;
};

} // namespace

namespace detail {

void runWhileWindowWaits(QWidget *window, const std::function<void()> &work)
{
    const InputHold hold(window);
    const BusyCursor busy;
    QEventLoop loop;
    WorkCalls calls(loop);
    std::exception_ptr failure;
    std::thread thread([&] {
        t_calls = &calls;
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        t_calls = nullptr;
        calls.end();
    });
    loop.exec();
    // The loop also ends when the program is ended meanwhile: the work still runs to its end (what
    // it stores stays whole), its calls served from here.
    while (!calls.runCalls())
        calls.waitForMore();
    thread.join();
    if (failure) std::rethrow_exception(failure);
}

void post(std::function<void()> call)
{
    if (t_calls)
        t_calls->post(std::move(call));
    else
        call(); // not on a work thread: the caller's own
}

void ask(const std::function<void()> &question)
{
    if (!t_calls) {
        question();
        return;
    }
    t_calls->ask([&] {
        // The question waits on the user, not the dealer.
        QGuiApplication::restoreOverrideCursor();
        question();
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    });
}

} // namespace detail

QString stillWaitingText()
{
    return QStringLiteral("Please Wait Until The Dealer Has Answered...");
}

} // namespace ui
