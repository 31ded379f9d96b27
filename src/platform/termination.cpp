/*
 * Carries a Unix signal into the Qt event loop: the signal handler writes a byte to a socket pair,
 * and a notifier on the other end runs the callback there.
 */
#include "platform/termination.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#ifndef Q_OS_WIN
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace qpx::platform {

#ifndef Q_OS_WIN
namespace {
int g_pipe[2] = {-1, -1};

// Runs in signal context, where Qt calls are not allowed; write() is.
extern "C" void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(g_pipe[0], &c, 1);
}
} // namespace

void onTerminationRequest(std::function<void()> handler)
{
    // A filled pair marks the setup as done, so a second call keeps the first handler.
    if (g_pipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_pipe) != 0) return;
    auto* notifier =
        new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [handler] {
        char c = 0;
        // Takes the byte out, or the notifier would keep firing.
        [[maybe_unused]] const auto n = ::read(g_pipe[1], &c, 1);
        handler();
    });
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
}
#else
void onTerminationRequest(std::function<void()>) {}
#endif

} // namespace qpx::platform
