#pragma once
// The ten lookup screens, each a declaration: what it searches, how its grid
// looks, what it hands back and the little it does differently. The screen
// itself (Consulta) is written once.
//
// SQL pieces are written with the suite's square brackets around names with a
// blank; they reach the engine in its own quoting. "?" in the fixed condition
// stands for the current company's code.
#include <QList>
#include <QString>
#include <QStringList>

namespace qpx::lookup {

// How a cell is written, beyond the plain text of its value's kind.
enum class FormatoCelula {
    Texto,
    SimNao,     // "Sim" when true, else "Não"
    Percentual, // "##0.00" followed by "%"
    Valor,      // "###,###,##0.00"
};

struct ColunaGradeDecl
{
    QString titulo;
    int largura = 1000; // twips; 1 keeps a column filled but out of sight
    FormatoCelula formato = FormatoCelula::Texto;
};

// What choosing a row hands back, each piece followed by "|@|".
enum class Devolucao {
    Coluna0,      // column 0, when it reads as a number above 0
    TextoColuna0, // column 0, when not empty
    TextoColuna3, // column 3, when not empty
    Colunas0e2,   // columns 0 and 2, when column 0 reads as a number above 0
    Colunas2e0,   // columns 2 and 0, when column 0 reads as a number above 0
};

// Where the condition text's selection goes when the field gets the focus.
enum class SelecaoCondicao { Tudo, Mes };

struct ConsultaDecl
{
    QString nome; // screen and object name: "consulta_fornecedor"
    QString titulo;
    // The searched table: the field list holds its columns and the condition
    // is written on them. Its columns are learnt from the rows whose
    // `colunaZero` is 0 (normally none).
    QString tabela;
    QString colunaZero;
    // The search: SELECT <selecao> FROM <de> WHERE [<onde> AND] <condition>
    // [AND <table>.Inativo = false] ORDER BY <ordem>, <the table's key>. Each
    // item of the select list is a column ("[Telefone 2]", "Produto.Codigo")
    // with an optional alias ("Grupo.Nome As NomeGrupo"); the column gives the
    // item its kind.
    QStringList selecao;
    QString de;
    QString onde; // may hold "?": the current company
    QString ordem;

    // The condition the screen opens with when none was saved.
    QString campoPadrao;
    QString operadorPadrao;
    QString condicaoPadrao;         // empty with condicaoPadraoMes
    bool condicaoPadraoMes = false; // the working month of the hand-off file, "yyyymm"

    int alturaCabecalho = 500;
    QList<ColunaGradeDecl> colunas;
    Devolucao devolucao = Devolucao::Coluna0;

    bool escolhaComUmClique = false;       // a single click on the grid chooses
    bool somenteAtivosPeloRetorno = false; // "True|@|" in the hand-back text lists active rows only
    QString campoVoltaACondicao; // after Ok with this field, the focus stays on the condition
    SelecaoCondicao selecaoCondicao = SelecaoCondicao::Tudo;
};

// Every lookup, in no particular order.
const QList<ConsultaDecl>& catalogo();
// The declaration of a lookup by its screen name; nullptr when there is none.
const ConsultaDecl* declaracaoConsulta(const QString& nome);

} // namespace qpx::lookup
