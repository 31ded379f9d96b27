#pragma once
// The host name as the pump-nozzle register asks for it: a failure is shown to
// the user, and the caller gets an empty name.
#include <QString>

namespace qpx {

// This computer's name, or an empty text after a failure that has been shown
// (OK button, the program's title).
QString ObtemNomeHost();

} // namespace qpx
