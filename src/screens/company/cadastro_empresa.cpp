// The companies: not company-scoped, no grid; CEP and CGC kept as bare digits.
#include "screens/company/empresas.h"

#include "data/schema.h"
#include "screens/framework/cadastro.h"

namespace qpx::screens {

namespace {

const QString kCep = QStringLiteral("msk_cep");

constexpr Linhas kLinhas{
    .topo = 240, .esquerdaRotulo = 120, .larguraRotulo = 1455, .esquerdaCampo = 1680};

// A CEP is judged by its digits: the masked text would read as its first
// two. One that starts with 0 reads below the bound and is refused too.
bool cepValido(const Cadastro& t)
{
    const QString digitos = t.campo(kCep)->valor(ColumnKind::Text).toString();
    return digitos.toLongLong() >= 10000000;
}

CadastroDecl empresa()
{
    CadastroDecl d;
    d.programa = QStringLiteral("cadastro_empresa");
    d.largura = 6885;
    d.altura = 5025;
    d.dados = {60, 60, 6675, 3915};
    const Linhas& l = kLinhas;
    CampoDecl cep =
        l.campo("msk_cep", "C.E.P.", 5, 1215, 10, Tipo::Mascara, "CEP",
                {.mascara = {.mascara = QStringLiteral("##.###-###"), .soDigitos = true}});
    // On the state's row, at the right.
    cep.posRotulo.esquerda = 4320;
    cep.posRotulo.largura = 975;
    cep.pos.esquerda = 5340;
    CampoDecl inativo =
        l.campo("chk_inativo", "&Empresa Inativa", 9, 1500, 0, Tipo::Marca, "Inativo");
    inativo.pos.topo = 3540;
    d.campos = {
        l.campo("txt_codigo", "Código", 0, 435, 3, Tipo::Digitos, "Codigo"),
        l.campo("txt_nome", "Razão Social", 1, 4815, 40, Tipo::Texto, "Nome"),
        l.campo("txt_endereco", "Endereço", 2, 4815, 40, Tipo::Texto, "Endereco"),
        l.campo("txt_bairro", "Bairro", 3, 2535, 20, Tipo::Texto, "Bairro"),
        l.campo("txt_cidade", "Cidade", 4, 3615, 30, Tipo::Texto, "Cidade"),
        l.campo("txt_estado", "Estado", 5, 375, 2, Tipo::Texto, "Estado"),
        cep,
        // Enter here is a Tab: the next control of the tab order, which is the
        // state registration below it.
        l.campo("msk_cgc", "C.G.C.", 6, 2055, 18, Tipo::Mascara, "CGC",
                {.mascara = {.mascara = QStringLiteral("##.###.###/####-##"), .soDigitos = true}}),
        l.campo("txt_inscricao_estadual", "Inscrição Estadual", 7, 2535, 20, Tipo::Texto,
                "InscricaoEstadual"),
        l.campo("txt_distribuidora", "Distribuidora", 8, 4815, 40, Tipo::Texto, "Distribuidora"),
        inativo,
    };
    d.botoes = BotoesDecl::linha(4080, 4560, false);
    // The highest code plus one, as a plain number ("1" for the first).
    d.chave.padrao = QStringLiteral("0");
    const auto preenchido = [](const char* controle, const char* mensagem) {
        return ValidacaoDecl{QLatin1String(controle), Regra::Preenchido,
                             QString::fromUtf8(mensagem)};
    };
    d.validacoes = {
        {QStringLiteral("txt_codigo"), Regra::AcimaDeZero,
         QStringLiteral("Informe o código da empresa.")},
        preenchido("txt_nome", "Informe a razão social da empresa."),
        preenchido("txt_endereco", "Informe o endereco."),
        preenchido("txt_bairro", "Informe o bairro."),
        preenchido("txt_cidade", "Informe a cidade."),
        preenchido("txt_estado", "Informe o estado."),
        {kCep, Regra::Predicado, QStringLiteral("Informe o cep."), {}, 0, &cepValido},
        preenchido("msk_cgc", "Informe o CGC."),
        preenchido("txt_inscricao_estadual", "Informe a Inscrição Estadual."),
        preenchido("txt_distribuidora", "Informe a distribuidora."),
    };
    d.mensagens.codigoExiste = QStringLiteral("Já existe empresa cadastrada com este código.");
    d.mensagens.nomeExiste = QStringLiteral("Já existe empresa cadastrada com este nome.");
    d.mensagens.exclusao.titulo = QStringLiteral("Exclusão de Registro!");
    d.mostraSempre = true;
    return d;
}

} // namespace

QWidget* criaCadastroEmpresa(const QString&)
{
    return new Cadastro(empresa());
}

} // namespace qpx::screens
