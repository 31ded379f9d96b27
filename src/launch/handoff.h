#pragma once
// The hand-off file that the suite's menu writes before starting this program:
// one "Key=value" line per field of DadosChamada.
#include "services/globals.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace qpx::launch {

// "C:" + the database folder without its last five characters (its last folder
// name of four letters and the backslash) + "qpx_cadastro.ini". A folder shorter
// than five characters has nothing to cut: the file is then "C:qpx_cadastro.ini",
// the root of drive C.
QString caminhoArquivoChamada(const QString& diretorioBD);

struct ErroChamada
{
    int linha = 0;
    QString chave;
    QString valor;
    QString descricao; // ready to show to the user
};

// Converts the file's bytes (Windows-1252 text) into `dados`, field by field as
// each line is read; the last value of a key wins. Returns false at the first
// value that does not convert, with `erro` filled; fields read before it stay set.
bool leDadosChamada(const QByteArray& conteudo, DadosChamadaT& dados, ErroChamada* erro);

enum class ResultadoChamada { SemArquivo, Lido, ErroConversao, ErroArquivo };

// Reads the hand-off file into globals().DadosChamada and deletes it. On a
// conversion error the file stays in place for the user to see and fix.
// `conteudo`, when given, gets the bytes read.
ResultadoChamada LeQpxCadastroIni(QString* descricaoErro, QByteArray* conteudo = nullptr);

// The hand-off file's bytes as they stand, read without taking the file;
// nullopt when it cannot be read.
std::optional<QByteArray> espiaQpxCadastroIni();

} // namespace qpx::launch
