#include "platform/process.h"

#include "platform/winpath.h"

#include <QFileInfo>
#include <QProcess>

namespace qpx::process {

bool iniciaDesanexado(const QString& caminho, QString* erro)
{
    const QString programa = winpath::map(caminho);
    const QFileInfo info(programa);
    // QProcess tells only "could not start"; the user needs to know which of these it was.
    if (!info.exists()) {
        if (erro) *erro = QStringLiteral("Arquivo não encontrado: ") + programa;
        return false;
    }
    QProcess p;
    p.setProgram(programa);
    p.setWorkingDirectory(info.absolutePath());
    if (!p.startDetached()) {
        if (erro) *erro = p.errorString() + QStringLiteral(": ") + programa;
        return false;
    }
    return true;
}

} // namespace qpx::process
