/*
 * Builds two register screens, each by filling a CadastroDecl and handing it to a Cadastro. The
 * agreement is keyed by its code alone, the enrolled customer by the agreement and a number within
 * it. That number comes from proponhaCodigo, which runs while creating, either when the agreement
 * field is left or when the code field is entered empty.
 */
#include "screens/payment/convenios.h"

#include "data/entities/cliente_conveniado.h"
#include "screens/framework/cadastro.h"
#include "screens/framework/fontes.h"

namespace qpx::screens {

namespace {

// Fields, key, rules and focus find each other by these texts, so they must equal the names given
// to kLinhas.campo in clienteConveniado.
const QString kConvenio = QStringLiteral("dtcbo_convenio");
const QString kCodigo = QStringLiteral("txt_codigo");

constexpr Linhas kLinhas{
    .topo = 300, .esquerdaRotulo = 180, .larguraRotulo = 1935, .esquerdaCampo = 2220};

CadastroDecl convenio()
{
    CadastroDecl d;
    d.programa = QStringLiteral("cadastro_convenio");
    d.campos = {
        kLinhas.campo("txt_codigo", "Có&digo do Convênio", 0, 435, 3, Tipo::Digitos, "Codigo"),
        kLinhas.campo("txt_nome", "&Nome do Convênio", 1, 3375, 30, Tipo::Texto, "Nome"),
    };
    d.grade.pos = {120, 1200, 5895, 2415};
    // Headings and field names pair up by position: the first column, "Código", goes with Codigo.
    d.grade.colunas = {{QStringLiteral("Código"), 700}, {QStringLiteral("Nome"), 4000}};
    d.grade.campos = {QStringLiteral("Codigo"), QStringLiteral("Nome")};
    d.grade.ordem = {QStringLiteral("Nome")};
    // The highest code plus one, as a plain number.
    d.chave.padrao = QStringLiteral("0");
    d.chave.atualNaAtribuicao = true;
    d.validacoes = {
        // Above zero: an agreement numbered 0 could be neither deleted nor chosen.
        {QStringLiteral("txt_codigo"), Regra::AcimaDeZero,
         QStringLiteral("Informe o código do convênio.")},
        {QStringLiteral("txt_nome"), Regra::Preenchido,
         QStringLiteral("Informe o nome do convênio.")},
    };
    d.mensagens.codigoExiste = QStringLiteral("Já existe convênio cadastrado com este código.");
    d.mensagens.nomeExiste = QStringLiteral("Existe outro convênio cadastrado com o mesmo nome.");
    return d;
}

// The agreement's next customer number in the code field ("1" when nothing
// more can be read).
void proponhaCodigo(Cadastro& tela)
{
    Campo* codigo = tela.campo(kCodigo);
    // The field's number is held in units of 1/kScale, so agreement 7 is 7 * kScale units and the
    // division gives 7 back.
    const int convenio = tela.campo(kConvenio)->numero().units() / Money::kScale;
    // Without an agreement there is nothing to count within, and the code field keeps its text.
    if (convenio <= 0) return;
    // Written before the entity is asked, so "1" already stands if ProximoCodigo leaves by an
    // exception; on a normal return the last line replaces it.
    codigo->defineTexto(QStringLiteral("1"));
    // The cast is unchecked. It holds because the entidade factory in clienteConveniado makes
    // exactly this type; change both together.
    auto& e = static_cast<ClienteConveniadoEntity&>(tela.entidade());
    codigo->defineTexto(QString::number(e.ProximoCodigo(qint16(convenio))));
}

CadastroDecl clienteConveniado()
{
    CadastroDecl d;
    d.programa = QStringLiteral("cadastro_cliente_conveniado");
    d.largura = 7035;
    // The frame keeps 120 free on either side: 7035 - 2 * 120 = 6795.
    d.dados = {120, 60, 6795, 1440};
    AjustesLista convenios = codigoENome(QStringLiteral("Convenio"));
    d.campos = {
        kLinhas.campo("dtcbo_convenio", "Convenio", 0, 3375, 0, Tipo::ListaDados,
                      "Codigo do Convenio",
                      {// Enter goes to the code only while creating.
                       .desvio =
                           [](const Cadastro& t) {
                               return t.modo() == Modo::Incluindo ? kCodigo : kConvenio;
                           },
                       // The agreement chosen proposes its next customer number.
                       .aoSair =
                           [](Cadastro& t, Campo&) {
                               // This replaces even a number already typed, since a number only
                               // has meaning within its agreement. Entering the code field, by
                               // contrast, fills it only when empty.
                               proponhaCodigo(t);
                               return true;
                           },
                       .modosSaida = {Modo::Incluindo},
                       .lista = convenios}),
        kLinhas.campo("txt_codigo", "Código do conveniado", 1, 795, 6, Tipo::Digitos,
                      "Codigo do Conveniado",
                      // Entering an empty code proposes one; a code typed stays.
                      {.aoEntrar =
                           [](Cadastro& t, Campo& c) {
                               if (c.texto().isEmpty()) proponhaCodigo(t);
                           },
                       .modosEntrada = {Modo::Incluindo}}),
        kLinhas.campo("txt_nome", "Nome do conveniado", 2, 4455, 40, Tipo::Texto, "Nome"),
    };
    d.botoes = BotoesDecl::linha(1620, 4740, true);
    // 1620 is also the top given to the button row, so both lines must move together.
    d.altura = 1620 + 975;
    // The pair is the key, so the same customer number may occur under two agreements.
    d.chave.campos = {kConvenio, kCodigo};
    d.chave.retorno = {1, 2};
    // The next number depends on the agreement, which is still to be chosen when creating starts,
    // so the field handlers above propose it instead.
    d.chave.proposta = Proposta::Nenhuma;
    d.chave.atualNaAtribuicao = true;
    // Looks at the code field only: with no customer number there is no record to delete.
    d.chave.podeExcluir = [](const Cadastro& t) { return !t.campo(kCodigo)->vazio(); };
    d.escopoNome = EscopoNome::PrefixoDaChave;
    d.validacoes = {
        {kConvenio, Regra::AcimaDeZero, QStringLiteral("Informe o convênio.")},
        {kCodigo, Regra::AcimaDeZero, QStringLiteral("Informe o código do conveniado.")},
        {QStringLiteral("txt_nome"), Regra::Preenchido,
         QStringLiteral("Informe a nome do conveniado.")},
    };
    d.mensagens.codigoExiste =
        QStringLiteral("Já existe cliente conveniado cadastrado com este código.");
    d.mensagens.nomeExiste =
        QStringLiteral("Já existe cliente conveniado cadastrado com este nome.");
    d.mensagens.exclusao.titulo = QStringLiteral("Exclusão de Registro!");
    d.focoInclusao = kConvenio;
    d.mostraSempre = true;
    d.entidade = [](Database& db) -> std::unique_ptr<Entity> {
        return std::make_unique<ClienteConveniadoEntity>(db);
    };
    return d;
}

} // namespace

QWidget* criaCadastroConvenio(const QString&)
{
    // The argument is not used; the program name comes from the declaration. No parent is passed,
    // so placing the widget is left to the caller.
    return new Cadastro(convenio());
}

QWidget* criaCadastroClienteConveniado(const QString&)
{
    return new Cadastro(clienteConveniado());
}

} // namespace qpx::screens
