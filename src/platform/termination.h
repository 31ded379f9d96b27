#pragma once
// A desktop session that logs off, or a user pressing Ctrl+C in a terminal,
// asks the program to end. The program then closes its windows as if their close
// boxes were pressed, so the register ends its work and the run ends normally.
#include <functional>

namespace qpx::platform {

// Calls `handler` on the user-interface thread when SIGTERM, SIGINT or SIGHUP
// arrives. Call once, after the application object exists.
void onTerminationRequest(std::function<void()> handler);

} // namespace qpx::platform
