/*
 * Reads and replaces the row that keeps a program's last search condition. Reading and writing
 * both build the key with chavePesquisa, so a row stored under a long name is found again. A
 * failed read looks the same as a missing row, while a failed write is shown to the user and
 * returned as false.
 */
#include "screens/lookup/pesquisasalva.h"

#include "data/database.h"
#include "screens/framework/helpers.h"
#include "services/messages.h"

namespace qpx::lookup {

QString chavePesquisa(const QString& programa)
{
    // Two names that agree in their first 40 characters share one row, so screens must differ
    // before that point.
    return programa.left(40);
}

std::optional<PesquisaSalva> CarregaPesquisa(Database& db, const QString& programa)
{
    try {
        Recordset rs = db.AbreConsulta(QStringLiteral("SELECT Campo, Operador, Condicao"
                                                      " FROM Configuracao_Pesquisa"
                                                      " WHERE Programa = ?"),
                                       {chavePesquisa(programa)});
        if (rs.eof()) return std::nullopt;
        // The positions follow the SELECT list above, so the two must change together.
        return PesquisaSalva{rs.field(0).value.toString(), rs.field(1).value.toString(),
                             rs.field(2).value.toString()};
    } catch (const DbError&) {
        return std::nullopt;
    }
}

bool GravaPesquisa(Database& db, const QString& programa, const PesquisaSalva& pesquisa)
{
    const QString chave = chavePesquisa(programa);
    // One transaction: a failed insert must not leave the lookup without the
    // condition it had. Without one nothing is written.
    Transaction transacao(db);
    bool gravou = transacao.active();
    if (gravou) {
        // No row to delete is no failure: only the error text tells them apart.
        db.Executa(QStringLiteral("DELETE FROM Configuracao_Pesquisa WHERE Programa = ?"), {chave});
        gravou = db.lastError().isEmpty();
    }
    if (gravou)
        gravou = db.Executa(QStringLiteral("INSERT INTO Configuracao_Pesquisa"
                                           " ( Programa, Campo, Operador, Condicao)"
                                           " VALUES (?, ?, ?, ?)"),
                            {chave, pesquisa.campo, pesquisa.operador, pesquisa.condicao}) > 0;
    // A commit that fails counts as a failed write, so it also reaches the message below.
    if (gravou) gravou = transacao.commit();
    if (!gravou) {
        // The error text can be empty, for instance when the insert reports neither a row nor an
        // error; the fixed sentence then stands in.
        const QString erro = db.lastError();
        msgCritical(erro.isEmpty() ? QStringLiteral("Não foi possível gravar a pesquisa.") : erro,
                    screens::kTituloPrograma);
    }
    return gravou;
}

} // namespace qpx::lookup
