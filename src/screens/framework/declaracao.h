#pragma once
// What a register declares of itself: its fields (campo.h), grid, key, rules,
// layout, keys and messages. The framework builds and runs the screen from it;
// a register writes code only for the steps that are really its own.
//
//   CadastroDecl d;
//   d.programa = "cadastro_banco";          // title and table from the screen table
//   d.campos = {linhas.campo("txt_codigo", "Có&digo", 0, 435, 3, Tipo::Digitos, "Codigo"), ...};
//   d.mensagens.codigoExiste = "Já existe Banco cadastrado com este código.";
//   auto* tela = new Cadastro(std::move(d)); // loads on its first show
#include "screens/framework/campo.h"
#include "screens/framework/helpers.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace qpx {
class Database;
class Entity;
} // namespace qpx

namespace qpx::screens {

class Cadastro;

// What ValidaCampos asks of a field before a confirmation.
enum class Regra {
    AcimaDeZero,     // its number (read with the field's reader) above zero
    Preenchido,      // something typed, chosen or ticked
    UmDe,            // one of `aceitos`, compared with regard to case
    AoMenos,         // its number at least `minimo`
    DataValida,      // a complete, real date
    MascaraCompleta, // every place of the mask filled
    ItemEscolhido,   // an item of the list chosen
    Predicado,       // `predicado` holds
};

struct ValidacaoDecl
{
    QString controle;
    Regra regra = Regra::Preenchido;
    QString mensagem; // shown titled "Atenção!"; empty: the predicate told the user itself
    QStringList aceitos = {};
    qint64 minimo = 0;
    std::function<bool(const Cadastro&)> predicado = {};
    QString foco = {}; // where the focus goes; empty: the field itself
};

// Where a column puts its texts: General puts a text that reads as a number
// to the right and any other to the left.
enum class Alinhamento { Geral, Esquerda, Centro, Direita };

struct ColunaDecl
{
    QString titulo;
    int largura = 1000; // twips
    // How a value is shown: a Format pattern of a number ("####,###,##0"), of a
    // date ("dd/mm/yyyy"), or "mm/yyyy" for a month kept as a first-of-month
    // date or as a "yyyymm" text; empty: plain text.
    QString formato = {};
    Alinhamento alinhamento = Alinhamento::Geral;
};

struct GradeDecl
{
    Retangulo pos;
    QList<ColunaDecl> colunas; // none: the screen has no grid
    // The grid query: "SELECT <campos> FROM <tabela> [WHERE Empresa = <company>]
    // ORDER BY <ordem>"; the company condition comes with company-scoped tables.
    QStringList campos;
    QString tabela;    // empty: the screen's table
    QStringList ordem; // "Nome", "Data DESC"
    // A grid over more than one table: `campos` and `ordem` are then SQL with
    // the suite's square brackets and aliases ("t.[Numero do Tanque]",
    // "c.Nome as Combustivel"), `de` the tables with their aliases
    // ("Tanque_Combustivel t, Combustivel c"), `onde` the joins and fixed
    // conditions, each "?" in it the company ("c.Codigo = t.[Tipo de
    // Combustivel] AND c.Empresa = ?"), and `alias` the register table's alias,
    // which the company condition names ("t.Empresa = ?").
    QString de;
    QString onde;
    QString alias;
};

// The button row: one top for all, the left edge of each button; a negative
// left means the screen has no such button.
struct BotoesDecl
{
    int topo = 3720;
    int novo = 120, alterar = 1020, excluir = 1920, pesquisa = -1, sair = 2820;
    int moveEsquerda = 3840, moveTopo = 3600;
    int ok = 4320, cancelar = 5220;

    // The row every register uses: the move frame 120 above the buttons, Ok
    // just right of it and Cancelar beside Ok; "Pesquisa" before "Sair" when
    // the register has a lookup.
    static BotoesDecl linha(int topo, int moveEsquerda, bool comPesquisa);
};

// How a new record gets its key.
enum class Proposta {
    Padrao,  // the last key of the scope plus one, formatted with `padrao`
    Nenhuma, // the key fields stay empty
    Propria, // `propoe` gives the text (an entity's next-code addition)
};

struct ChaveDecl
{
    // The key fields after the company, in key order.
    QStringList campos = {QStringLiteral("txt_codigo")};
    QList<int> colunasGrade = {0}; // the grid column of each key part
    QList<int> retorno = {1};      // the lookup's hand-back piece of each key part
    Proposta proposta = Proposta::Padrao;
    QString padrao = QStringLiteral("00");
    std::function<QString(Cadastro&)> propoe = {};
    // A proposal longer than the last key field could not be typed to find
    // the record again: on, none is made and the user is told the codes are
    // used up; off, it is shown whole.
    bool propostaCabeNoCampo = false;
    // Whether the shown key may be deleted; empty: a numeric key above zero, a
    // text key not empty.
    std::function<bool(const Cadastro&)> podeExcluir = {};
    // The code check on leaving the last key field in mode 1: off, on for any
    // typed key, or only for numeric keys above zero.
    bool verifica = true;
    bool verificaSoAcimaDeZero = false;
    // The key fields are disabled while altering; off, a changed key moves the record.
    bool travaAoAlterar = true;
    // After an alteration Ok shows the record of the key the fields hold (a
    // key that may be changed), not the one it was read with.
    bool okPelaChaveDosCampos = false;
    // The current key is taken from the key fields as they are assigned to
    // the entity, stored or not: after a refused insert the record of the
    // code typed is shown.
    bool atualNaAtribuicao = false;
    // Delete removes the record last shown, not the one the key fields name:
    // for a screen whose key fields can be changed while browsing (a selector
    // that filters what it browses).
    bool excluiPelaChaveAtual = false;
    // Values the entity's operations take ahead of the key, after the company
    // of company-scoped tables (the company of a table keyed without it).
    std::function<QVariantList()> antes = {};
};

// Which records a name must differ from.
enum class EscopoNome {
    Tela,          // the screen's scope: the company of company-scoped tables
    Tabela,        // the whole table
    PrefixoDaChave // the screen's scope and the first `partesDoPrefixo` key parts
};

enum class Acao {
    Novo,
    Alterar,
    Excluir,
    Pesquisa,
    Primeiro,
    Anterior,
    Proximo,
    Ultimo,
    Confirma,
    Cancela,
    Sai,
    Nada, // swallowed
};

struct TeclaDecl
{
    int tecla; // Qt::Key
    Modos modos;
    Acao acao;
    bool semModificadores = false; // not with Shift, Ctrl or Alt held
};
// F2..F12 and Escape as every register has them.
QList<TeclaDecl> teclasPadrao();

// A fixed message and its title; an empty text shows no box (a question
// without text counts as answered Yes).
struct Aviso
{
    QString texto;
    QString titulo;
};

struct MensagensDecl
{
    Aviso exclusao{QStringLiteral("Deseja excluir este registro?"), kAtencao};
    Aviso naoIncluiu{QStringLiteral("Não foi possível incluir este registro!"), kErroVerificacao};
    Aviso naoAlterou{QStringLiteral("Não foi possível alterar este registro!"), kErroVerificacao};
    Aviso naoExcluiu{QStringLiteral("Não foi possivel excluir este registro!"), kErroVerificacao};
    Aviso naoHaRegistro{QStringLiteral("Não há registro."), kErroVerificacao};
    // Last finding nothing, when it says more than First ("no dependants for
    // this employee"); unset: `naoHaRegistro`.
    std::optional<Aviso> naoHaUltimo = {};
    Aviso inicioArquivo{QStringLiteral("Início de Arquivo."), kAtencao};
    Aviso fimArquivo{QStringLiteral("Fim de Arquivo."), kAtencao};
    // The duplicate messages: the register's first sentence ("Já existe Banco
    // cadastrado com este código."), then the framework's second; an empty
    // first sentence: no box.
    QString codigoExiste = {};
    QString mudeCodigo = QStringLiteral("Mude o código informado.");
    QString nomeExiste = {};
    QString cadastraAssimMesmo = QStringLiteral("Deseja cadastrar assim mesmo?");
    QString tituloDuplicidade = kDuplicidade;
    // The errors of the confirmation steps: title and icon of their box.
    QString tituloErroConfirmacao = kTituloPrograma;
    bool erroConfirmacaoComExclamacao = false;
};

// Tab pages beside the data frame.
struct PaginasDecl
{
    QString nome = QStringLiteral("tab_dados");
    Retangulo pos;
    QStringList titulos; // none: no tab pages
    // The page the data frame sits on (at `dados`, within the page); -1: the
    // screen. The first page comes to the front at each clear and each record shown.
    int paginaDados = -1;
};

struct QuadroDecl
{
    QString nome;    // "frm_dados_2"
    Retangulo pos;   // in its page, or in the screen
    int pagina = -1; // the tab page it sits on; -1: the screen
    QString titulo = {};
    Modos modos = kEmEdicao; // enabled in these modes
};

// A label that belongs to no field: a heading, a unit sign beside a field.
struct RotuloDecl
{
    QString nome;
    QString texto;
    Retangulo pos;
    QString quadro = {}; // empty: the data frame
    bool negrito = false;
    bool moldura = false;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    std::function<void(Cadastro&)> aoClicar = {};
};

// A grid that holds part of the record (the items of a base), not the
// browse list: the user cannot type into it; the register's own steps add and
// change its rows, and the default clearing empties it.
struct GradeItensDecl
{
    QString nome;
    Retangulo pos;
    QList<ColunaDecl> colunas; // titles, widths and alignment; the register writes the texts
    QString quadro = {};       // empty: the data frame
    // Asked when Delete is pressed on a filled row; Yes empties the row's
    // cells (the row stays). An empty text: Delete leaves the rows alone.
    Aviso esvaziaLinha = {};
};

struct BotaoDecl
{
    QString nome; // "cmd_calcula"
    QString legenda;
    Retangulo pos;
    Modos modos = kEmEdicao; // enabled in these modes
    std::function<void(Cadastro&)> acao;
    QString quadro = {}; // empty: the screen
    QString dica = {};
    QString figura = QStringLiteral("search");
    bool negrito = false; // the caption in bold
};

// A value a column gets on every insert, whatever the screen shows.
struct ValorFixo
{
    QString propriedade;
    QVariant valor;
};

struct CadastroDecl
{
    QString programa;    // screen and object name; names its title and table in the screen table
    QString titulo = {}; // empty: the screen table's
    QString tabela = {}; // empty: the screen table's
    int largura = 6135, altura = 4695;
    QString quadroDados = QStringLiteral("frm_dados");
    Retangulo dados{120, 60, 5895, 1155};
    QList<CampoDecl> campos; // in the order Enter moves through them
    GradeDecl grade;
    BotoesDecl botoes;
    ChaveDecl chave;
    QList<ValidacaoDecl> validacoes; // checked in this order
    // The name asked about on leaving it in mode 1; empty: no name check.
    QString campoNome = QStringLiteral("txt_nome");
    EscopoNome escopoNome = EscopoNome::Tela;
    int partesDoPrefixo = 1;
    MensagensDecl mensagens;
    QString focoInclusao = QStringLiteral("txt_nome");
    QString focoAlteracao = QStringLiteral("txt_nome");
    QList<TeclaDecl> teclas = teclasPadrao();
    QList<ValorFixo> fixosNaInclusao;
    // An activation after the hand-off company changed (another screen of the
    // run changed it) is a full one even when coming back from that screen.
    bool reativaSeEmpresaMudou = false;
    // After Ok and Cancelar the fields show whatever Localiza left in the
    // entity, found or not.
    bool mostraSempre = false;
    // A fixed border without minimise and maximise buttons.
    bool bordaFixa = false;
    // The entity object; empty: the one the data layer gives for the table.
    std::function<std::unique_ptr<Entity>(Database&)> entidade = {};

    PaginasDecl paginas;
    QList<QuadroDecl> quadros;
    QList<RotuloDecl> rotulos;
    QList<BotaoDecl> botoesExtras;
    QList<GradeItensDecl> gradesItens;
    // Asked by New before the fields are cleared; Yes keeps what the screen
    // shows as the start of the new record. An empty text: no question.
    Aviso aproveitaDados = {};
};

// What a declaration names that the screen would not have: a rule, focus,
// key, Enter target or frame naming a missing control. Empty when sound; the
// register refuses to be built otherwise.
QStringList problemasDaDeclaracao(const CadastroDecl& d);

} // namespace qpx::screens
