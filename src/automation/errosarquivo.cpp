/*
 * Turns failures of the communicator's file exchange into numbered records with a description.
 * Four functions return fixed pairs, while classificaErro chooses by looking at the folder on disk
 * and then at the error held by the file object.
 */
#include "automation/errosarquivo.h"

#include <QFileInfo>

namespace qpx::automacao {

ErroArquivo erroNomeInvalido()
{
    return {52, QStringLiteral("Nome ou número de arquivo incorreto")};
}

ErroArquivo erroArquivoNaoEncontrado()
{
    return {53, QStringLiteral("Arquivo não encontrado")};
}

ErroArquivo erroArquivoJaExiste()
{
    return {58, QStringLiteral("Arquivo já existe")};
}

ErroArquivo erroLinkSimbolico()
{
    return {75, QStringLiteral("Erro de acesso a caminho/arquivo (link simbólico no lugar do "
                               "arquivo)")};
}

ErroArquivo classificaErro(const QFileDevice& arquivo, const QString& caminho)
{
    const QFileInfo info(caminho);
    // The folder is tested first, so a missing one gives 76 whatever error the device holds.
    if (!QFileInfo(info.absolutePath()).isDir())
        return {76, QStringLiteral("Caminho não encontrado")};
    if (arquivo.error() == QFileDevice::PermissionsError)
        return {70, QStringLiteral("Permissão negada")};
    QString detalhe = arquivo.errorString();
    if (!detalhe.isEmpty()) detalhe = QStringLiteral(" (") + detalhe + QLatin1Char(')');
    return {75, QStringLiteral("Erro de acesso a caminho/arquivo") + detalhe};
}

} // namespace qpx::automacao
