#pragma once
// A screen that waits in a nested event loop (for another program's reply, say)
// keeps handling events meanwhile, close requests among them: Escape, a Leave
// button, the window's close box, a termination signal. A screen that deletes
// itself on close would then be freed under the code that is still waiting.
//
// The guard watches one window. While a guarded section runs, a close request
// is held back (the window stays), every wait that consults the guard ends at
// once, and once the last section has ended the close is asked for again from
// the event loop, where nothing of the window is left on the stack.
//
//   WaitGuard guarda(tela);
//   {
//       WaitGuard::Section secao(&guarda);
//       if (waitUntil(respostaChegou, 7s, 50ms, &guarda) == WaitEnd::Closing) return;
//       ...
//   } // a close held back meanwhile is asked for again
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>

namespace qpx::platform {

class WaitGuard final : public QObject
{
    Q_OBJECT
  public:
    // `window` is any object that gets close events and has a close() slot.
    explicit WaitGuard(QObject* window);
    ~WaitGuard() override;

    class Section
    {
      public:
        explicit Section(WaitGuard* guard); // null: nothing is guarded
        ~Section();
        Section(const Section&) = delete;
        Section& operator=(const Section&) = delete;

      private:
        QPointer<WaitGuard> m_guard;
    };

    bool guarding() const { return m_depth > 0; }
    // A close arrived during the sections now running: what they do should stop.
    bool closing() const { return m_closeHeld; }

  signals:
    // A close request was held back; running waits end on it.
    void closeHeld();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void enter();
    void leave();

    QPointer<QObject> m_window;
    int m_depth = 0;
    bool m_closeHeld = false;
};

enum class WaitEnd { Done, TimedOut, Closing };

// Processes events until `done` returns true (asked every `interval`), `limit`
// has passed, or the guard's window is asked to close. The wait is a guarded
// section of its own; with no guard it cannot end by closing.
WaitEnd waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
                  std::chrono::milliseconds interval, WaitGuard* guard = nullptr);

} // namespace qpx::platform
