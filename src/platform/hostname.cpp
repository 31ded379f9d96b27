#include "platform/hostname.h"

#include <QHostInfo>

#include <cerrno>

namespace qpx {

NomeHost consultaNomeHost()
{
    errno = 0;
    NomeHost r;
    r.nome = QHostInfo::localHostName();
    r.erro = errno;
    const qsizetype nul = r.nome.indexOf(QChar(0));
    if (nul >= 0) r.nome.truncate(nul);
    r.nome.truncate(255);
    return r;
}

} // namespace qpx
