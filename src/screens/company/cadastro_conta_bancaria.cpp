// Each company's bank accounts: the account number is any text, the bank is
// chosen from the bank register's list, which "+..." opens over this screen.
#include "screens/company/empresas.h"

#include "screens/framework/cadastro.h"
#include "screens/framework/fontes.h"
#include "services/messages.h"
#include "ui/lists.h"

#include <QSet>

namespace qpx::screens {

namespace {

const QString kBanco = QStringLiteral("dtcbo_banco");
const QString kAgencia = QStringLiteral("txt_agencia");

constexpr Linhas kLinhas{.topo = 240,
                         .esquerdaRotulo = 120,
                         .larguraRotulo = 1815,
                         .esquerdaCampo = 1980,
                         .desceRotulo = 30};

// The bank register over this screen. When it closes the list is read again,
// so that a bank added there can be chosen here: that bank is chosen (the
// highest code, when several were added); otherwise the bank chosen before
// stays chosen.
void abreBancos(Cadastro& t)
{
    auto* lista = static_cast<ui::DataCombo*>(t.controle(kBanco));
    QSet<QString> antes;
    for (int i = 0; i < lista->count(); ++i)
        antes << lista->itemData(i).toString();
    t.setCursor(Qt::WaitCursor);
    Cadastro::abreModal(QStringLiteral("cadastro_banco"));
    t.setCursor(Qt::ArrowCursor);
    QString erro;
    if (!t.campo(kBanco)->carregaLista(&erro)) msgExclamation(erro, kErroConsulta);
    int novo = -1;
    for (int i = 0; i < lista->count(); ++i) {
        const QVariant codigo = lista->itemData(i);
        if (antes.contains(codigo.toString())) continue;
        if (novo < 0 || codigo.toLongLong() > lista->itemData(novo).toLongLong()) novo = i;
    }
    if (novo >= 0) lista->setCurrentIndex(novo);
    t.foca(kAgencia);
}

CadastroDecl contaBancaria()
{
    CadastroDecl d;
    d.programa = QStringLiteral("cadastro_conta_bancaria");
    d.largura = 8175;
    d.altura = 2835;
    d.dados = {120, 0, 7995, 1755};
    const Linhas& l = kLinhas;
    d.campos = {
        // Any characters: "1234-5", "A-1".
        l.campo("txt_codigo", "Número da Conta:", 0, 1215, 10, Tipo::Texto, "Codigo"),
        l.campo("txt_nome", "Nome da Conta:", 1, 4815, 40, Tipo::Texto, "Nome"),
        // Enter goes on to the agency.
        l.campo("dtcbo_banco", "Banco:", 2, 5280, 0, Tipo::ListaDados, "Banco",
                {.lista = codigoENome(QStringLiteral("Bancos"))}),
        l.campo("txt_agencia", "Nome da Agência:", 3, 3615, 30, Tipo::Texto, "Agencia"),
    };
    // In the data frame, beside the bank list: a caption alone, in bold.
    d.botoesExtras = {{.nome = QStringLiteral("cmd_mais_banco"),
                       .legenda = QStringLiteral("+..."),
                       .pos = {7320, 960, 435, 315},
                       .acao = &abreBancos,
                       .quadro = QStringLiteral("frm_dados"),
                       .dica = QStringLiteral("Abre o cadastro de bancos."),
                       .figura = {},
                       .negrito = true}};
    d.botoes = BotoesDecl::linha(1860, 5940, false);
    d.chave.proposta = Proposta::Nenhuma;
    // A number already used is refused by the insert itself.
    d.chave.verifica = false;
    d.focoInclusao = QStringLiteral("txt_codigo");
    d.validacoes = {
        {QStringLiteral("txt_codigo"), Regra::Preenchido,
         QStringLiteral("Informe código da conta bancária.")},
        {QStringLiteral("txt_nome"), Regra::Preenchido,
         QStringLiteral("Informe o nome da conta bancária.")},
        {kBanco, Regra::ItemEscolhido, QStringLiteral("Selecione o banco.")},
        {kAgencia, Regra::Preenchido, QStringLiteral("Informe o nome da agência.")},
    };
    d.mensagens.nomeExiste = QStringLiteral("Já existe conta bancaria cadastrada com este nome.");
    d.mensagens.exclusao = {QStringLiteral("Deseja Realmente Excluir Este Registro?"),
                            QStringLiteral("Exclusão de Registro!")};
    d.mostraSempre = true;
    return d;
}

} // namespace

QWidget* criaCadastroContaBancaria(const QString&)
{
    return new Cadastro(contaBancaria());
}

} // namespace qpx::screens
