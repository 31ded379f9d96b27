/*
 * Builds the fuel register by filling in a declaration (layout, fields, grid, rules, messages) and
 * handing it to the general Cadastro screen, which does the rest. Control passes back here through
 * two predicates in the rule list, which receive the screen and read what was typed by control
 * name. One needs only the screen; the other also queries the nozzle table for the current company
 * and may put a question to the user. Nothing here writes to the database.
 */
#include "screens/forecourt/cadastro_combustivel.h"

#include "data/acesso.h"
#include "data/database.h"
#include "screens/framework/cadastro.h"
#include "services/format.h"
#include "services/globals.h"
#include "services/messages.h"
#include "services/numbers.h"

namespace qpx::screens {

namespace {

// These repeat control names written as literals in the field list below, so a rename has to be
// made in both places or the lookups miss the field.
const QString kCodigo = QStringLiteral("txt_codigo");
const QString kCapacidade = QStringLiteral("txt_capacidade_armazenamento");
const QString kPrecoMedio = QStringLiteral("txt_preco_medio");

// Rows of the data frame: labels at the left, fields beside them.
constexpr Linhas kLinhas{.esquerdaRotulo = 180, .larguraRotulo = 2535, .esquerdaCampo = 2820};

bool capacidadeInformada(const Cadastro& tela)
{
    // Strictly above zero: 0 is refused, 15000 passes.
    return ConverteValor(tela.campo(kCapacidade)->texto()) > Money();
}

CadastroDecl declaracaoCombustivel()
{
    CadastroDecl d;
    d.programa = QStringLiteral("cadastro_combustivel");
    d.largura = 7635;
    d.altura = 5745;
    d.dados = {120, 60, 7395, 2115};
    const Linhas& l = kLinhas;
    d.campos = {
        // Any key: a one-letter code is typed with its blank ("G ").
        l.campo("txt_codigo", "Código do Co&mbustível", 0, 375, 2, Tipo::Texto, "Codigo",
                {.seleciona = true}),
        l.campo("txt_nome", "&Nome do Combustível", 1, 2655, 20, Tipo::Texto, "Nome"),
        l.campo("txt_quantidade_estoque", "&Quantidade em Estoque", 2, 1455, 13, Tipo::Numero,
                "Quantidade em Estoque", {.formato = QStringLiteral("##,###,##0.00")}),
        l.campo("txt_capacidade_armazenamento", "Capacidade de &Armazenamento", 3, 1455, 13,
                Tipo::Numero, "Capacidade de Armazenamento",
                {.formato = QStringLiteral("##,###,##0.00")}),
        l.campo("txt_preco_medio", "&Preço de Venda Médio", 4, 1455, 13, Tipo::Numero,
                "Preco Medio", {.formato = QStringLiteral("###,##0.0000")}),
    };
    // The blocks are stacked by hand: the data frame ends at 60 + 2115 = 2175 and the grid starts
    // at 2235; the grid ends at 4650 and the buttons start at 4770. A taller block means moving
    // those under it.
    d.grade.pos = {120, 2235, 7395, 2415};
    d.grade.colunas = {
        {QStringLiteral("Código"), 700, {}, Alinhamento::Centro},
        {QStringLiteral("Nome"), 2500, {}, Alinhamento::Esquerda},
        {QStringLiteral("Quantidade em Estoque"), 1200, {}, Alinhamento::Direita},
        {QStringLiteral("Capacidade de Armazenamento"), 1300, {}, Alinhamento::Direita},
        {QStringLiteral("Preço de Venda Médio"), 1200, {}, Alinhamento::Direita},
    };
    // Runs parallel to the column titles above, matched by position; a column added to one list
    // needs its partner at the same place in the other.
    d.grade.campos = {QStringLiteral("Codigo"), QStringLiteral("Nome"),
                      QStringLiteral("Quantidade em Estoque"),
                      QStringLiteral("Capacidade de Armazenamento"), QStringLiteral("Preco Medio")};
    d.grade.ordem = {QStringLiteral("Codigo")};
    d.botoes = BotoesDecl::linha(4770, 5340, false);
    // Codes come from a fixed set of letters, so there is no next number to propose.
    d.chave.proposta = Proposta::Nenhuma;
    // The average price rule carries no message because its predicate words its own question, with
    // the limit in it.
    d.validacoes = {
        // Compared exactly: "G" alone and lower case are not fuel codes.
        {kCodigo,
         Regra::UmDe,
         QStringLiteral("Informe um código de combustível válido."),
         {QStringLiteral("A "), QStringLiteral("AA"), QStringLiteral("D "), QStringLiteral("DA"),
          QStringLiteral("G "), QStringLiteral("GA")}},
        {QStringLiteral("txt_nome"), Regra::Preenchido,
         QStringLiteral("Informe o nome do combustível.")},
        {kCapacidade,
         Regra::Predicado,
         QStringLiteral("Informe a capacidade de armazenamento do combustível."),
         {},
         0,
         &capacidadeInformada},
        {kPrecoMedio, Regra::Predicado, {}, {}, 0, &ValidaPrecoMedio},
    };
    d.mensagens.codigoExiste = QStringLiteral("Já existe combustível cadastrado com este código.");
    d.mensagens.nomeExiste = QStringLiteral("Já existe combustível cadastrado com este nome.");
    d.mensagens.exclusao.titulo = QStringLiteral("Exclusão de Registro!");
    d.focoInclusao = kCodigo;
    d.focoAlteracao = QStringLiteral("txt_quantidade_estoque");
    d.reativaSeEmpresaMudou = true;
    return d;
}

} // namespace

// The argument is ignored, and the screen is created without a parent, so the caller has to take
// charge of it.
QWidget* criaCadastroCombustivel(const QString&)
{
    return new Cadastro(declaracaoCombustivel());
}

bool ValidaPrecoMedio(const Cadastro& tela)
{
    Database& db = acessoDados();
    const Dialect& d = db.dialect();
    // Both stay zero when no row is found; an average above zero then counts as too high, while
    // zero passes. The inner block ends the recordset's life before any question waits for the
    // user.
    Money custo, venda;
    {
        // The cash price ("V") sorts after the term price ("P").
        Recordset rs = db.AbreConsulta(
            QStringLiteral("SELECT ") + d.top1() + d.id(u"Preco de Custo") + QStringLiteral(", ") +
                d.id(u"Preco de Venda") + QStringLiteral(" FROM Bomba WHERE Empresa = ? AND ") +
                d.id(u"Tipo de Combustivel") + QStringLiteral(" = ? ORDER BY ") +
                d.id(u"Tipo de Preco") + QStringLiteral(" DESC") + d.limit1(),
            {int(globals().DadosChamada.Empresa), tela.campo(kCodigo)->texto()});
        if (!rs.eof()) {
            custo = rs.field(0).value.value<Money>();
            venda = rs.field(1).value.value<Money>();
        }
    }
    const Money medio = ConverteNumero(tela.campo(kPrecoMedio)->texto());
    QString pergunta, titulo;
    // The limits themselves pass: with cost 5 and sale 6, both 5 and 6 are accepted, while 4.99
    // and 6.01 ask. Cost is tested first, so at most one question appears.
    if (medio < custo) {
        pergunta = QStringLiteral("O preço de venda médio não pode ser menor que: ") +
                   Format(custo, "###,##0.0000");
        titulo = QStringLiteral("Preço Está Menor que o de Custo!");
    } else if (medio > venda) {
        pergunta = QStringLiteral("O preço de venda médio não pode ser maior que: ") +
                   Format(venda, "###,##0.0000");
        titulo = QStringLiteral("Preço Está Maior que o de Venda!");
    } else {
        return true;
    }
    // The answer becomes the rule's result, so the limits warn rather than forbid.
    return msgAsk(pergunta + QStringLiteral(".\n\nDeseja continuar mesmo assim?"), titulo);
}

} // namespace qpx::screens
