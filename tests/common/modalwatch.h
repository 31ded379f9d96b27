#pragma once
// Drives a modal window a test opens (a lookup, a box) from inside its own
// event loop: `act` runs on the modal window once `ready` says it may. On a
// loaded machine a key sent to a window that has only just become active is
// sometimes lost: an `act` that may be repeated (Repeat::Yes) runs again on
// the same window while it stays open. A window that never gets ready, or
// stays open, is closed after `limitMs` and gaveUp() says so, so that the
// test fails instead of waiting in the window's loop for ever. The watch ends
// with the scope that holds it.
//
//   ModalWatch watch([](QWidget* w) { return ...; }, [&](QWidget* w) { ... });
//   t.tecla(Qt::Key_F5); // returns when the modal window closes
//   QVERIFY(!watch.gaveUp());
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace qpx::test {

class ModalWatch
{
  public:
    enum class Repeat { No, Yes };

    ModalWatch(std::function<bool(QWidget*)> ready, std::function<void(QWidget*)> act,
               Repeat repeat = Repeat::No, int limitMs = 30000)
        : m_ready(std::move(ready)), m_act(std::move(act)), m_repeat(repeat), m_limitMs(limitMs)
    {
        m_clock.start();
        m_timer->setInterval(10);
        // `ready` may wait in a loop of its own: the next look comes after it.
        m_timer->setSingleShot(true);
        QObject::connect(m_timer.get(), &QTimer::timeout, [this] { look(); });
        m_timer->start();
    }
    ModalWatch(const ModalWatch&) = delete;
    ModalWatch& operator=(const ModalWatch&) = delete;

    bool gaveUp() const { return m_gaveUp; }

  private:
    void look()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (m_acted) {
            // Acted on: done when the window has closed.
            if (!m_actedOn || !m_actedOn->isVisible()) return;
            if (m_clock.elapsed() > m_limitMs) return giveUp(m_actedOn);
            if (m_repeat == Repeat::Yes && m_sinceAct.elapsed() > 2000 && modal == m_actedOn &&
                m_ready(modal)) {
                m_sinceAct.start();
                m_act(modal);
            }
            m_timer->start();
            return;
        }
        if (modal && m_ready(modal)) {
            m_acted = true;
            m_actedOn = modal;
            m_sinceAct.start();
            m_act(modal);
            m_timer->start();
            return;
        }
        if (m_clock.elapsed() > m_limitMs) return giveUp(modal);
        m_timer->start();
    }

    void giveUp(QWidget* modal)
    {
        m_gaveUp = true;
        if (modal) modal->close();
    }

    std::function<bool(QWidget*)> m_ready;
    std::function<void(QWidget*)> m_act;
    Repeat m_repeat;
    int m_limitMs;
    QElapsedTimer m_clock;
    QElapsedTimer m_sinceAct;
    bool m_acted = false;
    QPointer<QWidget> m_actedOn;
    std::unique_ptr<QTimer> m_timer = std::make_unique<QTimer>();
    bool m_gaveUp = false;
};

} // namespace qpx::test
