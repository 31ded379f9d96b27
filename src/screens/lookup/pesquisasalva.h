#pragma once
// The last condition of each lookup, kept in Configuracao_Pesquisa: one row per
// lookup screen for the whole database, so every user and every later run
// opens the lookup with the condition last searched.
//
// The texts are stored exactly as typed and always travel as bound values.
// Anyone who can write the shared database can write this table too, so what
// comes back is only a proposal: the lookup accepts the field and operator
// only when they are among its own lists.
#include <QString>
#include <optional>

namespace qpx {
class Database;
}

namespace qpx::lookup {

struct PesquisaSalva
{
    QString campo;
    QString operador;
    QString condicao;
};

// The key of a lookup's row: its screen name cut to 40 characters.
QString chavePesquisa(const QString& programa);

// The saved condition of `programa`; nullopt when there is none or it cannot be
// read (the lookup then starts from its default, without a message).
std::optional<PesquisaSalva> CarregaPesquisa(Database& db, const QString& programa);

// Replaces the saved condition of `programa`. The old row is kept when the new
// one cannot be written. A failure shows the engine's text and gives false.
bool GravaPesquisa(Database& db, const QString& programa, const PesquisaSalva& pesquisa);

} // namespace qpx::lookup
