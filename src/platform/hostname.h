#pragma once
// This computer's name, as the suite's request files name their origin.
#include <QString>

namespace qpx {

struct NomeHost
{
    QString nome; // empty when the system could not tell it
    int erro = 0; // the system's error number in that case
};

// Looked up afresh at each call; cut at 255 characters and at a NUL, as the
// suite's Windows programs read it into their buffer.
NomeHost consultaNomeHost();

} // namespace qpx
