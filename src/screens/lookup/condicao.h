#pragma once
// The one condition of a lookup (field, operator, value) turned into SQL.
//
// The field and the operator come from closed lists (the table's own columns
// and the operator table); the value the user typed never becomes SQL text: it
// is read as a value of the column's kind and bound as a parameter.
//
//   const auto c = montaCondicao(db.dialect(), "Fornecedor.Nome", ColumnKind::Text,
//                                "Semelhante", "SILVA");
//   if (!c) ...;                                   // "Condição inválida."
//   sql += c->sql;  valores << c->valor;  // "Fornecedor.Nome LIKE ? ESCAPE '!'", "%SILVA%"
//
// Conditions on text columns compare as the registers compare names, on every
// engine: without regard to case or accents, in Portuguese order (through the
// dialect's collation and its LIKE of names).
#include "data/schema.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <optional>

namespace qpx {
class Dialect;
}

namespace qpx::lookup {

struct Operador
{
    QString nome; // as the operator list shows it and Configuracao_Pesquisa keeps it
    QString sql;
};

// In the order the operator list shows them.
const QList<Operador>& operadores();
// The SQL operator of a shown name; empty for a name not in the table.
QString operadorSql(QStringView nome);

inline const QString kSemelhante = QStringLiteral("Semelhante");

// A typed condition read as one value of the column's kind: a whole or decimal
// number ("12", "-3", "12,5", "1.234,56", "0.5"), a date ("31/12/1999",
// "1/2/05", "1999-12-31"), a flag ("Sim", "Não", "Verdadeiro", "Falso", "True",
// "False", "1", "0", "-1"), a time ("08:30"); any text for text columns.
// nullopt when the text is not such a value.
std::optional<QVariant> valorDaCondicao(ColumnKind kind, QStringView texto);

struct CondicaoMontada
{
    QString sql;    // "Fornecedor.Codigo = ?", "QPX_SEMELHANTE(Fornecedor.Nome, ?, '!')"
    QVariant valor; // the bound value, in the program's types (bound through the dialect)
};

// The condition on `expressao` (an already quoted column reference). "Semelhante"
// on a text column matches the text anywhere in the value, its % and _ matching
// only themselves; on other kinds it compares for equality, as a pattern
// without wildcards does. nullopt when the operator is unknown or the text is
// not a value of the column's kind.
std::optional<CondicaoMontada> montaCondicao(const Dialect& dialect, const QString& expressao,
                                             ColumnKind kind, QStringView operador,
                                             QStringView texto);

// "[Razao Social]" -> "Razao Social": the column name of a field as the field
// list shows it.
QString nomeDaColuna(QStringView campo);
// The field list's text of a column: in square brackets when it holds a blank.
QString textoDoCampo(const QString& coluna);

// SQL written with the suite's square brackets ("[Codigo do Convenio]") in the
// quoting of the engine in use. For the program's own SQL texts only.
QString sqlDoDialeto(const Dialect& dialect, const QString& sql);

} // namespace qpx::lookup
