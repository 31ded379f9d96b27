#pragma once
// Starting another program of the suite, independent of this one's life.
#include <QString>

namespace qpx::process {

// Starts the program at `caminho` (a Windows path, mapped to this machine)
// detached from this process. False, with the reason in *erro, when it could
// not be started.
bool iniciaDesanexado(const QString& caminho, QString* erro = nullptr);

} // namespace qpx::process
