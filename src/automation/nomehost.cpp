/*
 * Asks the platform for the computer's name and, when it comes back empty, shows the error number
 * before returning that empty name.
 */
#include "automation/nomehost.h"

#include "platform/hostname.h"
#include "services/messages.h"

#include <QCoreApplication>

namespace qpx {

QString ObtemNomeHost()
{
    const NomeHost h = consultaNomeHost();
    if (h.nome.isEmpty())
        msgPlain(QStringLiteral("Windows Sockets error ") + QString::number(h.erro) +
                     QStringLiteral(" não é possivel obter nome do Host."),
                 QCoreApplication::applicationName());
    return h.nome;
}

} // namespace qpx
