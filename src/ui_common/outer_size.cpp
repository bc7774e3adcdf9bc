/*
 * Keeps a window at a given outer size in twips. setOuterSizeTwips converts twips to pixels and
 * hands the size to one OuterSizeKeeper per window, found again by its object name. The keeper
 * filters the widget's events and its QWindow's. Whenever the reported frame differs from the one
 * last subtracted, it resizes the client area to the outer size less that frame.
 */
#include "ui_common/outer_size.h"

#include <QEvent>
#include <QMargins>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace ui {

namespace {

// Watches one window and gives it its outer size again whenever its frame changes.
class OuterSizeKeeper : public QObject
{
public:
    // Parented to the window, so it is deleted with it; the window handle may not exist yet, so
    // watchHandle adds the filter on it later.
    explicit OuterSizeKeeper(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(QStringLiteral("OuterSizeKeeper"));
        window->installEventFilter(this);
    }

    void apply(const QSize &outer)
    {
        m_outer = outer;
        watchHandle();
        resizeTo(frame());
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Expose:
        case QEvent::WinIdChange: {
            watchHandle();
            const QMargins now = frame();
            // Only a frame change resizes, so a size the user drags stays; a maximized or
            // full-screen window is left alone.
            if (now != m_frame && !(m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
                resizeTo(now);
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    // The frame as the window system reports it now (none before the window is made).
    QMargins frame() const
    {
        const QWindow *handle = m_window->windowHandle();
        return handle ? handle->frameMargins() : QMargins();
    }

    // Its expose comes once the window system shows it, framed.
    void watchHandle()
    {
        QWindow *handle = m_window->windowHandle();
        if (handle && handle != m_handle) {
            m_handle = handle;
            handle->installEventFilter(this);
        }
    }

    void resizeTo(const QMargins &frame)
    {
        m_frame = frame;
        // Example: 480 by 384 outer pixels with frame margins 8, 8, 31, 8 give a client of 464 by
        // 345; each side is at least 1 pixel.
        m_window->resize(qMax(1, m_outer.width() - frame.left() - frame.right()),
                         qMax(1, m_outer.height() - frame.top() - frame.bottom()));
    }

    QWidget *m_window;
    QPointer<QWindow> m_handle;
    QSize m_outer;
    QMargins m_frame;
};

} // namespace

void setOuterSizeTwips(QWidget *window, int widthTwips, int heightTwips)
{
    const QSize outer(int(std::lround(widthTwips * window->logicalDpiX() / 1440.0)),
                      int(std::lround(heightTwips * window->logicalDpiY() / 1440.0)));
    QObject *kept = window->findChild<QObject *>(QStringLiteral("OuterSizeKeeper"), Qt::FindDirectChildrenOnly);
    auto *keeper = kept ? static_cast<OuterSizeKeeper *>(kept) : new OuterSizeKeeper(window);
    keeper->apply(outer);
}

} // namespace ui
