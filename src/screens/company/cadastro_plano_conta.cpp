// Each company's chart of accounts: the account code is edited bare, shown
// with its level points and stored bare; it may be changed while altering.
#include "screens/company/empresas.h"

#include "data/schema.h"
#include "screens/framework/cadastro.h"

#include <algorithm>

namespace qpx::screens {

namespace {

const QString kCodigo = QStringLiteral("txt_codigo");

// The code as it is stored, whether the field shows it with its points (it
// was left) or bare (Ok pressed while still in it).
QString codigoSemPontos(const Cadastro& t)
{
    return t.campo(kCodigo)->valor(ColumnKind::Text).toString();
}

bool soDigitos(const QString& s)
{
    return !s.isEmpty() &&
           std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The five levels hold 1, 1, 2, 2 and 3 digits: a complete code has 1, 2, 4,
// 6 or 9 of them.
bool niveisCompletos(const Cadastro& t)
{
    const qsizetype n = codigoSemPontos(t).size();
    return n == 1 || n == 2 || n == 4 || n == 6 || n == 9;
}

CadastroDecl planoConta()
{
    CadastroDecl d;
    d.programa = QStringLiteral("cadastro_plano_conta");
    const Linhas l{
        .topo = 300, .esquerdaRotulo = 180, .larguraRotulo = 1455, .esquerdaCampo = 1740};
    d.campos = {
        // Enter goes on to the name.
        l.campo("txt_codigo", "Có&digo", 0, 1155, 13, Tipo::Conta, "Codigo"),
        l.campo("txt_nome", "&Nome", 1, 3975, 40, Tipo::Texto, "Nome"),
    };
    // The stored codes in text order: each account under the one above it.
    d.grade.pos = {120, 1200, 5895, 2415};
    // Wide enough for a code of all five levels, and at the left: the grid
    // reads as the chart's tree.
    d.grade.colunas = {{QStringLiteral("Código"), 1035, {}, Alinhamento::Esquerda},
                       {QStringLiteral("Nome"), 4000}};
    d.grade.campos = {QStringLiteral("Codigo"), QStringLiteral("Nome")};
    d.grade.ordem = {QStringLiteral("Codigo")};
    d.chave.proposta = Proposta::Nenhuma;
    // Altering may move the account to another code; Ok then shows it there.
    d.chave.travaAoAlterar = false;
    d.chave.okPelaChaveDosCampos = true;
    d.focoInclusao = kCodigo;
    d.validacoes = {
        {kCodigo,
         Regra::Predicado,
         QStringLiteral("Formato de código inválido."),
         {},
         0,
         [](const Cadastro& t) { return soDigitos(codigoSemPontos(t)); }},
        {kCodigo,
         Regra::Predicado,
         QStringLiteral("O formato do código informado não é válido."),
         {},
         0,
         &niveisCompletos},
        {QStringLiteral("txt_nome"), Regra::Preenchido, QStringLiteral("Informe o nome da Conta.")},
    };
    // A name used by an account of any company counts.
    d.escopoNome = EscopoNome::Tabela;
    d.mensagens.codigoExiste = QStringLiteral("Já existe Conta cadastrada com este código.");
    d.mensagens.nomeExiste = QStringLiteral("Existe outra Conta cadastrada com o mesmo nome.");
    return d;
}

} // namespace

QWidget* criaCadastroPlanoConta(const QString&)
{
    return new Cadastro(planoConta());
}

} // namespace qpx::screens
