#pragma once
// Drives a modal window a test opens (a lookup, a box) from inside its own
// event loop: `act` runs on the modal window once `ready` says it may. A
// window that never gets ready (on a loaded machine it may not become active)
// is closed after `limitMs` and gaveUp() says so, so that the test fails
// instead of waiting in the window's loop for ever. The watch ends with the
// scope that holds it.
//
//   ModalWatch watch([](QWidget* w) { return ...; }, [&](QWidget* w) { ... });
//   t.tecla(Qt::Key_F5); // returns when the modal window closes
//   QVERIFY(!watch.gaveUp());
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace qpx::test {

class ModalWatch
{
  public:
    ModalWatch(std::function<bool(QWidget*)> ready, std::function<void(QWidget*)> act,
               int limitMs = 30000)
        : m_ready(std::move(ready)), m_act(std::move(act)), m_limitMs(limitMs)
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
        if (modal && m_ready(modal)) {
            m_act(modal);
            return;
        }
        if (m_clock.elapsed() > m_limitMs) {
            m_gaveUp = true;
            if (modal) modal->close();
            return;
        }
        m_timer->start();
    }

    std::function<bool(QWidget*)> m_ready;
    std::function<void(QWidget*)> m_act;
    int m_limitMs;
    QElapsedTimer m_clock;
    std::unique_ptr<QTimer> m_timer = std::make_unique<QTimer>();
    bool m_gaveUp = false;
};

} // namespace qpx::test
