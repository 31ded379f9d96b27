/*
 * Describes the supplier screen to the generic Cadastro and adds one behaviour of its own, the
 * label that repeats the code of the chosen account. The declaration lays the fields out in the
 * two shared columns and sets the key, the required fields and the messages. The label is written
 * by mostraCodigoDaConta alone, which runs when the user picks an account and again after a record
 * is shown.
 */
#include "screens/people/cadastro_fornecedor.h"

#include "data/acesso.h"
#include "data/database.h"
#include "data/schema.h"
#include "screens/people/pessoas.h"
#include "services/format.h"
#include "ui/lists.h"

#include <QLabel>

namespace qpx::screens {

namespace {

using pessoas::kDireita;
using pessoas::kEsquerda;

const QString kConta = QStringLiteral("cbo_conta");
const QString kRotuloConta = QStringLiteral("lbl_conta");

CadastroDecl declaracaoFornecedor()
{
    CadastroDecl d;
    d.programa = QStringLiteral("cadastro_fornecedor");
    d.largura = 13050;
    d.altura = 4335;
    d.dados = {120, 60, 12810, 3180};
    const Linhas &E = kEsquerda, &D = kDireita;
    // The boxed code beside the account list: shown, never typed.
    CampoDecl rotulo = D.campo("lbl_conta", "", 5, 435, 0, Tipo::Rotulo, "");
    // Moves the label from the list's own position to just past it: the list is 3375 wide and 60
    // is the gap. From the column's 8595 that gives 12030, and the label's 435 end at 12465,
    // inside the 12810 wide frame.
    rotulo.pos.esquerda += 3375 + 60;
    rotulo.pos.altura = D.alturaLista;
    d.campos = {
        E.campo("txt_codigo", "Código do Fo&rnecedor", 0, 555, 4, Tipo::Digitos, "Codigo"),
        E.campo("txt_nome", "No&me", 1, 4455, 40, Tipo::Texto, "Nome"),
        E.campo("txt_endereco", "&Endereço", 2, 4455, 40, Tipo::Texto, "Endereco"),
        E.campo("txt_bairro", "&Bairro", 3, 3375, 30, Tipo::Texto, "Bairro"),
        E.campo("txt_cidade", "Ci&dade", 4, 3375, 30, Tipo::Texto, "Cidade"),
        E.campo("txt_uf", "Sigl&a do Estado", 5, 375, 2, Tipo::Texto, "UF"),
        E.campo("msk_cep", "C.E.&P.", 6, 1095, 10, Tipo::Mascara, "CEP",
                {.mascara = {.mascara = pessoas::kMascaraCep}}),
        E.campo("txt_fone", "&Telefone 1", 7, 1575, 15, Tipo::Telefone, "Telefone"),
        D.campo("txt_fone2", "&Telefone 2", 0, 1575, 15, Tipo::Telefone, "Telefone 2"),
        D.campo("txt_fax", "&Fax", 1, 1575, 15, Tipo::Telefone, "Fax"),
        D.campo("txt_vendedor", "&Vendedor", 2, 4095, 40, Tipo::Texto, "Vendedor"),
        D.campo("msk_cgc", "C.&G.C.", 3, 1815, 18, Tipo::Mascara, "CGC",
                {.mascara = {.mascara = pessoas::kMascaraCnpj}}),
        D.campo("txt_inscricao_estadual", "&Inscrição Estadual", 4, 1455, 13, Tipo::Texto,
                "Inscricao Estadual"),
        // Enter goes past the label beside the list.
        D.campo("cbo_conta", "Co&nta", 5, 3375, 0, Tipo::Lista, "Codigo da Conta",
                {.proximo = QStringLiteral("txt_conta_contabil"),
                 .lista = pessoas::listaConfirmada("Contas")}),
        rotulo,
        D.campo("txt_conta_contabil", "&N. da Conta Contábil", 6, 915, 8, Tipo::Digitos,
                "Conta Contabil", {.seleciona = false}),
    };

    // The data frame ends at 60 + 3180 = 3240, so the buttons begin 120 below it.
    d.botoes = BotoesDecl::linha(3360, 4740, true);
    // "1" on an empty company, else the company's last code plus one.
    d.chave.padrao = QStringLiteral("###0");
    d.chave.verifica = false;
    d.chave.atualNaAtribuicao = true;
    // Any code typed may be deleted, as the field reads it.
    d.chave.podeExcluir = [](const Cadastro& c) { return !c.campo("txt_codigo")->vazio(); };
    // With no name field declared there is nothing to compare names by, so two suppliers may share
    // one.
    d.campoNome.clear();
    // Telephones, fax, salesperson, CNPJ and state registration are not in this list, so it does
    // not demand them.
    d.validacoes = {
        {QStringLiteral("txt_codigo"), Regra::Preenchido,
         QStringLiteral("Informe o código do fornecedor.")},
        {QStringLiteral("txt_nome"), Regra::Preenchido,
         QStringLiteral("Informe o nome do fornecedor.")},
        {QStringLiteral("txt_endereco"), Regra::Preenchido, QStringLiteral("Informe o endereço.")},
        {QStringLiteral("txt_bairro"), Regra::Preenchido, QStringLiteral("Informe o bairro.")},
        {QStringLiteral("txt_cidade"), Regra::Preenchido, QStringLiteral("Informe a cidade.")},
        {QStringLiteral("txt_uf"), Regra::Preenchido, QStringLiteral("Informe a sígla do estado.")},
        {QStringLiteral("msk_cep"), Regra::Preenchido, QStringLiteral("Informe o cep.")},
        {kConta, Regra::ItemEscolhido, QStringLiteral("Informe a conta.")},
        {QStringLiteral("txt_conta_contabil"), Regra::Preenchido,
         QStringLiteral("Informe a conta contábil.")},
    };
    d.mensagens.exclusao = {QStringLiteral("Deseja Realmente Excluir Este Registro?"),
                            QStringLiteral("Exclusão de Registro!")};
    return d;
}

} // namespace

CadastroFornecedor::CadastroFornecedor(QWidget* parent) : Cadastro(declaracaoFornecedor(), parent)
{
    auto* lista = qobject_cast<ui::DropDownList*>(controle(kConta));
    // QComboBox emits activated only for a choice made by the user. A list filled by code stays
    // silent, which is why MostraRegistro refreshes the label itself.
    connect(lista, &QComboBox::activated, this, [this] { mostraCodigoDaConta({}); });
}

void CadastroFornecedor::MostraRegistro()
{
    // The base fills the account field first; the label is derived from that field and would
    // otherwise show the previous supplier's account.
    Cadastro::MostraRegistro();
    mostraCodigoDaConta(QStringLiteral("**"));
}

// The argument is the text for a list with no account chosen. A record being shown passes "**", so
// a lost account is noticeable, while the user's own choice passes an empty text.
void CadastroFornecedor::mostraCodigoDaConta(const QString& semConta)
{
    const Campo* conta = campo(kConta);
    auto* rotulo = qobject_cast<QLabel*>(controle(kRotuloConta));
    // The "00" format pads to two digits: account 7 gives "07" and 12 stays "12".
    rotulo->setText(conta->vazio()
                        ? semConta
                        : FormatInteger(conta->valor(ColumnKind::Integer16).toLongLong(), "00"));
}

} // namespace qpx::screens
