#pragma once
// File failures of the communicator exchange, numbered as the suite's Windows
// programs number them in their logs (53 file not found, 58 file already exists,
// 70 permission denied, 75 path/file access error, 76 path not found, 52 bad
// file name), with a Portuguese description.
#include <QFileDevice>
#include <QString>

namespace qpx::automacao {

struct ErroArquivo
{
    int numero = 0;
    QString descricao;
};

ErroArquivo erroNomeInvalido();
ErroArquivo erroArquivoNaoEncontrado();
ErroArquivo erroArquivoJaExiste();
// A symbolic link stands where this program creates a file of its own.
ErroArquivo erroLinkSimbolico();
// Classifies a failed open, write, rename or remove of `caminho` (a host path).
ErroArquivo classificaErro(const QFileDevice& arquivo, const QString& caminho);

} // namespace qpx::automacao
