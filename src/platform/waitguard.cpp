#include "platform/waitguard.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>

namespace qpx::platform {

WaitGuard::WaitGuard(QObject* window) : m_window(window)
{
    if (window) window->installEventFilter(this);
}

WaitGuard::~WaitGuard()
{
    if (m_window) m_window->removeEventFilter(this);
}

bool WaitGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Close && m_depth > 0) {
        // An ignored close leaves the window open and alive; the request is kept
        // and asked for again when nothing waits any more.
        event->ignore();
        if (!m_closeHeld) {
            m_closeHeld = true;
            emit closeHeld();
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void WaitGuard::enter()
{
    ++m_depth;
}

void WaitGuard::leave()
{
    if (--m_depth > 0 || !m_closeHeld) return;
    m_closeHeld = false;
    // Queued: the code that ran the section is still on the stack, and a close
    // from here could free the window under it.
    if (m_window) QMetaObject::invokeMethod(m_window, "close", Qt::QueuedConnection);
}

WaitGuard::Section::Section(WaitGuard* guard) : m_guard(guard)
{
    if (m_guard) m_guard->enter();
}

WaitGuard::Section::~Section()
{
    if (m_guard) m_guard->leave();
}

WaitEnd waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
                  std::chrono::milliseconds interval, WaitGuard* guard)
{
    const WaitGuard::Section section(guard);
    auto closing = [guard] { return guard && guard->closing(); };
    if (closing()) return WaitEnd::Closing;
    if (done()) return WaitEnd::Done;

    QElapsedTimer elapsed;
    elapsed.start();
    WaitEnd end = WaitEnd::TimedOut;
    QEventLoop loop;
    QTimer check;
    check.setInterval(std::max(interval, std::chrono::milliseconds(1)));
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (closing())
            end = WaitEnd::Closing;
        else if (done())
            end = WaitEnd::Done;
        else if (elapsed.elapsed() < limit.count())
            return;
        else
            end = WaitEnd::TimedOut;
        loop.quit();
    });
    if (guard)
        QObject::connect(guard, &WaitGuard::closeHeld, &loop, [&] {
            end = WaitEnd::Closing;
            loop.quit();
        });
    check.start();
    loop.exec();
    return end;
}

} // namespace qpx::platform
