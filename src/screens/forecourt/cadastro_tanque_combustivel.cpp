#include "screens/forecourt/cadastro_tanque_combustivel.h"

#include "data/acesso.h"
#include "data/database.h"
#include "screens/framework/cadastro.h"
#include "services/globals.h"

namespace qpx::screens {

namespace {

// Rows of the data frame, in twips: labels at the left, fields beside them.
constexpr int kLinha0 = 240, kPassoLinha = 360;
constexpr int kEsquerdaRotulo = 180, kLarguraRotulo = 2535, kEsquerdaCampo = 2820;

CampoDecl campo(const char* controle, const char* rotulo, int n, int largura, int tamanho,
                Tipo tipo, const char* propriedade, CampoExtras x = {})
{
    const int topo = kLinha0 + n * kPassoLinha;
    const bool lista = tipo == Tipo::ListaDados;
    return {QLatin1String(controle),
            QString::fromUtf8(rotulo),
            {kEsquerdaRotulo, topo, kLarguraRotulo, 255},
            {kEsquerdaCampo, topo, largura, lista ? 315 : 285},
            tamanho,
            tipo,
            {},
            QLatin1String(propriedade),
            std::move(x)};
}

FonteLista combustiveis()
{
    return {QStringLiteral("SELECT Codigo, Nome FROM Combustivel WHERE Empresa = ? ORDER BY Nome"),
            {int(globals().DadosChamada.Empresa)}};
}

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
    d.dados = {120, 60, 5895, 1395};
    d.campos = {
        campo("txt_numero_tanque", "&Número do Tanque", 0, 375, 2, Tipo::Digitos,
              "Numero do Tanque"),
        campo("dtcbo_combustivel", "Combustível", 1, 2895, 0, Tipo::ListaDados,
              "Tipo de Combustivel",
              {.fonte = &combustiveis,
               .colunasTexto = {QStringLiteral("Nome")},
               .colunaValor = QStringLiteral("Codigo")}),
        campo("dtcbo_capacidade_tanque", "Capacidade de Armazenamento", 2, 1455, 0,
              Tipo::ListaDados, "Capacidade de Armazenamento",
              {.fonte = &capacidades, .colunasTexto = {capacidade}, .colunaValor = capacidade}),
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
    d.validacoes = {
        {QStringLiteral("txt_numero_tanque"), Regra::AcimaDeZero,
         QStringLiteral("Informe o número do tanque.")},
        {QStringLiteral("dtcbo_combustivel"), Regra::ItemEscolhido,
         QStringLiteral("Escolha o Combustível.")},
        {QStringLiteral("dtcbo_capacidade_tanque"), Regra::ItemEscolhido,
         QStringLiteral("Escolha a capacidade de armazenamento.")},
    };
    d.codigoExiste = QStringLiteral("Já existe tanque de combustível cadastrado com este código.");
    d.campoNome.clear();
    d.mensagens.perguntaExclusao = QStringLiteral("Deseja Realmente Excluir Este Registro?");
    d.mensagens.tituloExclusao = QStringLiteral("Exclusão de Registro!");
    d.focoInclusao = QStringLiteral("dtcbo_combustivel");
    d.focoAlteracao = QStringLiteral("dtcbo_combustivel");
    return d;
}

} // namespace

QWidget* criaCadastroTanqueCombustivel(const QString&)
{
    return new Cadastro(declaracaoTanque());
}

} // namespace qpx::screens
