#include "platform/hostname.h"

#include <cerrno>

#include <unistd.h>

namespace qpx {

NomeHost consultaNomeHost()
{
    NomeHost r;
    // Room for the 255 characters kept and the terminating NUL, which a name
    // that fills the buffer may lack.
    char nome[257] = {};
    errno = 0;
    if (gethostname(nome, sizeof nome - 1) != 0) {
        r.erro = errno;
        return r;
    }
    r.nome = QString::fromLocal8Bit(nome);
    r.nome.truncate(255);
    return r;
}

} // namespace qpx
