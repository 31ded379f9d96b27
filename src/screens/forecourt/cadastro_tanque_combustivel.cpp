/*
 * Declares the fuel tank register and leaves all of its behaviour to Cadastro. declaracaoTanque
 * fills in a CadastroDecl with the fields, grid query, checks and messages, and
 * criaCadastroTanqueCombustivel hands it to a new Cadastro, which builds the controls and runs the
 * record steps from it. Controls are tied together by name, so the key, the checks and the focus
 * entries must repeat the names given in the field list.
 */
#include "screens/forecourt/cadastro_tanque_combustivel.h"

#include "data/acesso.h"
#include "data/database.h"
#include "screens/framework/cadastro.h"
#include "screens/framework/fontes.h"
#include "services/globals.h"

namespace qpx::screens {

namespace {

// Rows of the data frame: labels at the left, fields beside them.
constexpr Linhas kLinhas{.esquerdaRotulo = 180, .larguraRotulo = 2535, .esquerdaCampo = 2820};

// The column name holds spaces, so the dialect quotes it. The field list keeps this function's
// address, not its result, so the query is put together when the list asks for it.
FonteLista capacidades()
{
    const Dialect& d = acessoDados().dialect();
    return {QStringLiteral("SELECT ") + d.id(u"Capacidade de Armazenamento") +
            QStringLiteral(" FROM Capacidade_Tanque")};
}

CadastroDecl declaracaoTanque()
{
    const QString capacidade = QStringLiteral("Capacidade de Armazenamento");
    CadastroDecl d;
    d.programa = QStringLiteral("cadastro_tanque_combustivel");
    d.largura = 6135;
    d.altura = 5025;
    // The frames stack downwards: this one ends at 60 + 1395 = 1455, the grid starts at 1515 and
    // ends at 3930, and the buttons follow at 4050.
    d.dados = {120, 60, 5895, 1395};
    const Linhas& l = kLinhas;
    // No field stands for Empresa, so AtribuiCampos stores the hand-off company there. A field
    // whose property is not a column of the table is neither shown nor stored.
    d.campos = {
        l.campo("txt_numero_tanque", "&Número do Tanque", 0, 375, 2, Tipo::Digitos,
                "Numero do Tanque"),
        l.campo("dtcbo_combustivel", "Combustível", 1, 2895, 0, Tipo::ListaDados,
                "Tipo de Combustivel", {.lista = combustiveisDaEmpresa()}),
        l.campo("dtcbo_capacidade_tanque", "Capacidade de Armazenamento", 2, 1455, 0,
                Tipo::ListaDados, "Capacidade de Armazenamento",
                {.lista = {.fonte = &capacidades,
                           .colunasTexto = {capacidade},
                           .colunaValor = capacidade}}),
    };
    d.grade.pos = {120, 1515, 5895, 2415};
    d.grade.colunas = {
        {QStringLiteral("Número do Tanque"), 1000},
        {QStringLiteral("Combustível"), 2000},
        {QStringLiteral("Capacidade de Armazenamento"), 2000, QStringLiteral("####,###,##0")},
    };
    // A tank whose fuel is not in the company's fuels is left out. The company
    // condition of the register's table names its alias: both tables have one.
    d.grade.campos = {QStringLiteral("t.[Numero do Tanque]"),
                      QStringLiteral("c.Nome as Combustivel"),
                      QStringLiteral("t.[Capacidade de Armazenamento]")};
    d.grade.de = QStringLiteral("Tanque_Combustivel t, Combustivel c");
    d.grade.onde = QStringLiteral("c.Empresa = ? AND c.Codigo = t.[Tipo de Combustivel]");
    d.grade.alias = QStringLiteral("t");
    d.grade.ordem = {QStringLiteral("t.[Numero do Tanque]")};
    d.botoes = BotoesDecl::linha(4050, 3840, false);
    d.chave.campos = {QStringLiteral("txt_numero_tanque")};
    d.chave.padrao = QStringLiteral("###0"); // "1", "10": no leading zeros
    // Checked in this order up to the first failure, which takes the focus: with both number and
    // fuel missing, only the number is reported.
    d.validacoes = {
        {QStringLiteral("txt_numero_tanque"), Regra::AcimaDeZero,
         QStringLiteral("Informe o número do tanque.")},
        {QStringLiteral("dtcbo_combustivel"), Regra::ItemEscolhido,
         QStringLiteral("Escolha o Combustível.")},
        {QStringLiteral("dtcbo_capacidade_tanque"), Regra::ItemEscolhido,
         QStringLiteral("Escolha a capacidade de armazenamento.")},
    };
    // Also shown when an insertion fails because another station took the number first; left
    // empty, the user would get the general refusal instead.
    d.mensagens.codigoExiste =
        QStringLiteral("Já existe tanque de combustível cadastrado com este código.");
    d.campoNome.clear();
    // A text here makes excluir ask before it deletes; with none it would delete at once.
    d.mensagens.exclusao = {QStringLiteral("Deseja Realmente Excluir Este Registro?"),
                            QStringLiteral("Exclusão de Registro!")};
    d.focoInclusao = QStringLiteral("dtcbo_combustivel");
    d.focoAlteracao = QStringLiteral("dtcbo_combustivel");
    return d;
}

} // namespace

// The widget is created without a parent, so the caller must see to its deletion, as abreModal
// does with WA_DeleteOnClose.
QWidget* criaCadastroTanqueCombustivel(const QString&)
{
    return new Cadastro(declaracaoTanque());
}

} // namespace qpx::screens
