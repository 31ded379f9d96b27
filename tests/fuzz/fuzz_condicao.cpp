// The lookup condition reader takes whatever a user types into the condition
// field, and whatever field and operator names Configuracao_Pesquisa hands
// back (any station can write that table).
//
// Input: byte 0 picks the table, byte 1 its column, byte 2 the operator (past
// the end of the operator list: the text up to the first line feed is the
// operator's name), byte 3 the engine; the rest is the condition text.
#include "data/dialect.h"
#include "data/schema.h"
#include "screens/lookup/condicao.h"

#include <cstdint>
#include <cstdlib>

using namespace qpx;
using namespace qpx::lookup;

namespace {

// A text every reader takes as a value of the kind.
QString valorComum(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Date:
        return QStringLiteral("01/02/2000");
    case ColumnKind::Time:
        return QStringLiteral("08:30");
    case ColumnKind::Flag:
        return QStringLiteral("Sim");
    default:
        return QStringLiteral("1");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4) return 0;
    const QList<TableDecl>& tabelas = schemaTables();
    const TableDecl& tabela = tabelas[data[0] % tabelas.size()];
    const ColumnDecl& coluna = tabela.columns[data[1] % tabela.columns.size()];
    const Engine motores[] = {Engine::SQLite, Engine::MariaDB, Engine::Odbc};
    const Dialect& dialeto = dialectFor(motores[data[3] % 3], data[3] & 0x80);

    QString texto = QString::fromUtf8(reinterpret_cast<const char*>(data + 4),
                                      static_cast<qsizetype>(size - 4));
    QString operador;
    const qsizetype nOperadores = operadores().size();
    if (data[2] % (nOperadores + 1) < nOperadores) {
        operador = operadores()[data[2] % (nOperadores + 1)].nome;
    } else {
        const qsizetype fim = texto.indexOf(u'\n');
        operador = texto.left(fim < 0 ? 0 : fim);
        texto = fim < 0 ? texto : texto.mid(fim + 1);
    }

    (void)valorDaCondicao(coluna.kind, texto);
    (void)nomeDaColuna(texto);
    (void)operadorSql(operador);
    const QString expressao = dialeto.id(tabela.name + u'.' + coluna.name);
    const auto c = montaCondicao(dialeto, expressao, coluna.kind, operador, texto);
    if (!c) return 0;
    // The SQL depends on the field and the operator only: the same as for
    // any other value of the kind, and the typed text is not in it.
    const auto referencia =
        montaCondicao(dialeto, expressao, coluna.kind, operador, valorComum(coluna.kind));
    if (referencia && referencia->sql != c->sql) std::abort();
    if (texto.size() >= 3 && !referencia && c->sql.contains(texto)) std::abort();
    // The condition is on that column (through the engine's own LIKE of
    // names where it has one).
    if (!c->sql.contains(expressao)) std::abort();
    return 0;
}
