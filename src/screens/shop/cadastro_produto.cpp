/*
 * Builds the product register from a declaration of fields, checks and messages, and adds the
 * steps the general Cadastro does not have. Showing a record also reads the current company's
 * stock record, whose own sale price, if above zero, replaces the product's in the field. Saving a
 * change runs through AtribuiCampos, which copies the prices for the nozzles, AntesDeGravar, which
 * settles the companies the price is for, and GravaAlteracao, which hands it all to the product
 * entity. These steps share m_precoDoProduto, m_precoDaEmpresa, m_empresaDoPreco and m_bomba, so
 * their order matters. The fuel list is open only for the fuel group.
 */
#include "screens/shop/cadastro_produto.h"

#include "data/acesso.h"
#include "data/database.h"
#include "data/entities.h"
#include "data/entities/bomba.h"
#include "data/entities/produto.h"
#include "platform/inifile.h"
#include "screens/framework/fontes.h"
#include "services/format.h"
#include "services/globals.h"
#include "services/messages.h"
#include "services/numbers.h"
#include "ui/lists.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>

namespace qpx::screens {

namespace {

// These names must equal the control names given to the fields in declaracaoProduto, because
// campo() and controle() find the controls by them.
const QString kCodigo = QStringLiteral("txt_codigo");
const QString kUnidade = QStringLiteral("txt_unidade");
const QString kGrupo = QStringLiteral("dtcboGrupo");
const QString kCusto = QStringLiteral("txt_preco_custo");
const QString kMargem = QStringLiteral("txt_margem_lucro_desejada");
const QString kVenda = QStringLiteral("txt_preco_venda");
const QString kEstoque = QStringLiteral("lbl_quantidade_estoque");
const QString kPosto = QStringLiteral("chkExclusivoPosto");
const QString kLoja = QStringLiteral("chkExclusivoLoja");
const QString kInativo = QStringLiteral("chk_inativo");
const QString kTicketCar = QStringLiteral("dtcboTCS");
const QString kCombustivel = QStringLiteral("dtcbo_combustivel");
constexpr int kGrupoCombustiveis = 4;

// Two columns of rows in the data frame: labels at the left, fields beside them.
constexpr Linhas kEsquerda{.esquerdaRotulo = 180, .larguraRotulo = 2175, .esquerdaCampo = 2400};
constexpr Linhas kDireita{.esquerdaRotulo = 5400, .larguraRotulo = 1815, .esquerdaCampo = 7320};

// A check box of the bottom row.
CampoDecl marca(const char* controle, const char* rotulo, int esquerda, int largura,
                const char* propriedade)
{
    // Label and field start at the same left edge, on row 9, below the last row of the two
    // columns. Positions are chosen by hand: a box at 180 with width 1695 ends at 1875, and the
    // next starts at 2040, a gap of 165 that the later boxes keep.
    const Linhas caixa{.esquerdaRotulo = esquerda, .esquerdaCampo = esquerda};
    return caixa.campo(controle, rotulo, 9, largura, 0, Tipo::Marca, propriedade);
}

AjustesLista lista(const char* tabela)
{
    return codigoENome(QLatin1String(tabela));
}

bool grupoDeCombustivel(const Cadastro& tela)
{
    return tela.campo(kGrupo)->numero() == Money::fromInteger(kGrupoCombustiveis);
}

// Passes at once for a product outside the fuel group; only a fuel has to name an item of the fuel
// list.
bool combustivelEscolhido(const Cadastro& tela)
{
    return !grupoDeCombustivel(tela) || tela.campo(kCombustivel)->itemEscolhido();
}

CadastroDecl declaracaoProduto()
{
    const CampoExtras quatroDecimais{.formato = QStringLiteral("####,##0.0000"),
                                     .numero = {.formatoSaida = QStringLiteral("####,##0.0000")}};
    // Enter goes on to the fuel only where the product is a fuel.
    const auto ticketCarDepois = [](const Cadastro& t) {
        // Reads the enabled state instead of the group, since LimpaCampos, MostraRegistro and
        // grupoEscolhido already keep that state in step with it.
        QWidget* c = t.controle(kCombustivel);
        return c && c->isEnabled() ? kCombustivel : QStringLiteral("cmd_ok");
    };
    // The cast holds because this declaration is handed only to the constructor of
    // CadastroProduto, so the screen that runs the handlers is of that class.
    const auto produto = [](Cadastro& t) -> CadastroProduto& {
        return static_cast<CadastroProduto&>(t);
    };

    CadastroDecl d;
    d.programa = QStringLiteral("cadastro_produto");
    d.largura = 9975;
    d.altura = 5055;
    d.dados = {120, 60, 9735, 3900};
    const Linhas &E = kEsquerda, &D = kDireita;
    // A field with an empty property name has no product column behind it: mostraTicketCar fills
    // dtcboTCS and mostraEstoque fills lbl_quantidade_estoque.
    d.campos = {
        // Shown "001", and "1000" after 999, also once typed and left.
        E.campo("txt_codigo", "Código do P&roduto", 0, 555, 4, Tipo::Digitos, "Codigo",
                {.formato = QStringLiteral("#000"), .proximo = QStringLiteral("txt_nome")}),
        D.campo("txt_codigo_barra", "Código de Barra", 0, 1695, 13, Tipo::Digitos,
                "Codigo de Barra", {.seleciona = false}),
        E.campo("txt_nome", "&Nome", 1, 7095, 40, Tipo::Texto, "Nome"),
        E.campo("txt_unidade", "&Unidade", 2, 495, 3, Tipo::Texto, "Unidade"),
        E.campo("dtcboGrupo", "&Grupo", 3, 2775, 0, Tipo::ListaDados, "Codigo do Grupo",
                {.aoSair =
                     [produto](Cadastro& t, Campo&) {
                         // The constructor also calls this when the list changes during editing,
                         // so it may run twice for one choice. That does no harm, as a second run
                         // ends in the same state.
                         produto(t).grupoEscolhido();
                         return true;
                     },
                 .lista = lista("Grupo")}),
        D.campo("dtcboSubGrupo", "Sub-Grupo", 3, 2175, 0, Tipo::ListaDados, "Codigo do SubGrupo",
                {.lista = lista("Sub_Grupo")}),
        E.campo("dtcboAliquota", "Alíquo&ta", 4, 2775, 0, Tipo::ListaDados, "Codigo da Aliquota",
                {.lista = lista("Aliquota")}),
        E.campo("txt_preco_custo", "Preço de C&usto", 5, 1455, 13, Tipo::Preco, "Preco de Custo",
                quatroDecimais),
        E.campo("txt_margem_lucro_desejada", "Margem de Lucro Desejada", 6, 795, 6, Tipo::Numero,
                "Margem de Lucro Desejada",
                {.formato = QStringLiteral("##0.00"),
                 .aoSair =
                     [produto](Cadastro& t, Campo&) {
                         produto(t).margemDeixada();
                         return true;
                     }}),
        E.campo("txt_preco_venda", "Preço de &Venda", 7, 1455, 13, Tipo::Preco, "Preco de Venda",
                quatroDecimais),
        marca("chkExclusivoPosto", "Exclusivo Posto", 180, 1695, "Exclusivo Posto"),
        D.campo("txt_quantidade_minima", "&Quantidade Mínima", 5, 1455, 13, Tipo::Numero,
                "Quantidade Minima", {.formato = QStringLiteral("##,###,##0.00")}),
        D.campo("txt_quantidade_maxima", "Quantidade &Máxima", 6, 1455, 13, Tipo::Numero,
                "Quantidade Maxima", {.formato = QStringLiteral("##,###,##0.00")}),
        marca("chkExclusivoLoja", "Exclusivo Loja", 2040, 1695, "Exclusivo Loja"),
        D.campo("msk_data_ultima_compra", "&Data última Compra", 7, 1215, 0, Tipo::Data,
                "Data Ultima Compra", {.mascara = {.invalidaEZero = true}}),
        marca("chk_inativo", "Produto &Inativo", 3900, 1815, "Inativo"),
        D.campo("msk_data_acerto", "Data &Acerto", 8, 1215, 0, Tipo::Data, "Data Acerto",
                {.mascara = {.invalidaEZero = true}}),
        marca("chk_comissao", "&Produto c/ comissão", 5880, 2295, "Comissao"),
        D.campo("dtcboTCS", "Código TC Smart", 4, 2175, 0, Tipo::ListaDados, "",
                {.desvio = ticketCarDepois, .lista = lista("TicketCarProduto")}),
        E.campo("dtcbo_combustivel", "Co&mbustível", 8, 2775, 0, Tipo::ListaDados,
                "Codigo do Combustivel",
                {.proximo = QStringLiteral("cmd_ok"), .lista = combustiveisDaEmpresa()}),
        D.campo("lbl_quantidade_estoque", "Quantidade Estoque", 2, 1455, 0, Tipo::Rotulo, ""),
    };
    d.botoes = BotoesDecl::linha(4080, 7680, true);
    d.chave.padrao = QStringLiteral("#000"); // "001", and "1000" after 999
    // The entry for the inactive box carries no text because ProdutoInativo shows its own message,
    // naming the quantity and the company. The predicates return true when the record may be
    // stored.
    d.validacoes = {
        {kCodigo, Regra::Preenchido, QStringLiteral("Informe o código do produto.")},
        {QStringLiteral("txt_nome"), Regra::Preenchido,
         QStringLiteral("Informe o nome do produto.")},
        {kUnidade, Regra::Preenchido, QStringLiteral("Informe a unidade.")},
        {kGrupo, Regra::AcimaDeZero, QStringLiteral("Escolha um grupo.")},
        {QStringLiteral("dtcboSubGrupo"), Regra::ItemEscolhido,
         QStringLiteral("Selecione um Sub-Grupo.")},
        {kCusto, Regra::AcimaDeZero, QStringLiteral("Informe o preço de custo.")},
        {kMargem, Regra::AcimaDeZero, QStringLiteral("Informe a margem de lucro desejada.")},
        {kVenda, Regra::AcimaDeZero, QStringLiteral("Informe o preço de venda.")},
        {QStringLiteral("dtcboAliquota"), Regra::ItemEscolhido,
         QStringLiteral("Informe a aliquota.")},
        {kInativo, Regra::Predicado, {}, {}, 0, &CadastroProduto::ProdutoInativo},
        {kCombustivel,
         Regra::Predicado,
         QStringLiteral("Selecione o tipo de combustível."),
         {},
         0,
         &combustivelEscolhido},
    };
    d.mensagens.codigoExiste = QStringLiteral("Já existe produto cadastrado com este código.");
    d.mensagens.nomeExiste = QStringLiteral("Já existe produto cadastrado com este nome.");
    d.mensagens.exclusao.titulo = QStringLiteral("Exclusão de Registro!");
    d.focoInclusao = QStringLiteral("txt_codigo_barra");
    d.focoAlteracao = QStringLiteral("txt_nome");
    d.reativaSeEmpresaMudou = true;
    // Must make a ProdutoEntity: produto() casts the screen's entity to that type without a check.
    d.entidade = [](Database& db) -> std::unique_ptr<Entity> {
        return std::make_unique<ProdutoEntity>(db);
    };
    return d;
}

// Only the exact "SIM" passes new product prices on to the pump nozzles.
bool atualizaPrecoNasBombas()
{
    return LeIni(QStringLiteral("ESTOQUE"), QStringLiteral("Atualizar Preco no Cadastro de Bomba"),
                 QStringLiteral("c:\\Tolvera.Net\\qpx.ini")) == QLatin1String("SIM");
}

} // namespace

QWidget* criaCadastroProduto(const QString&)
{
    return new CadastroProduto;
}

// The base constructor builds the controls from the declaration, so the group list already exists
// when the signal is connected in the body.
CadastroProduto::CadastroProduto(QWidget* parent) : Cadastro(declaracaoProduto(), parent)
{
    // A group chosen while editing decides at once whether a fuel can be named.
    connect(static_cast<QComboBox*>(controle(kGrupo)), &QComboBox::currentIndexChanged, this,
            [this] {
                // While browsing, the list changes because another record is shown, and
                // MostraRegistro sets the fuel list itself. Calling grupoEscolhido then could
                // clear the fuel field of the record being shown.
                if (modo() != Modo::Navegando) grupoEscolhido();
            });
}

// Defined here, where BombaEntity is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
CadastroProduto::~CadastroProduto() = default;

ProdutoEntity& CadastroProduto::produto()
{
    return static_cast<ProdutoEntity&>(entidade());
}

// Being static, it fits the validation table as a plain function pointer, but it cannot reach
// m_estoque and therefore opens a stock entity of its own.
bool CadastroProduto::ProdutoInativo(const Cadastro& tela)
{
    // An unticked box passes without any reading of stock.
    if (!static_cast<QCheckBox*>(tela.controle(kInativo))->isChecked()) return true;
    const qint64 codigo = ValorNumerico(tela.campo(kCodigo)->texto());
    std::unique_ptr<Entity> estoque = makeEntity(acessoDados(), u"Estoque");
    // Only the companies listed are asked, so stock held under another number does not stop the
    // product from being made inactive.
    for (int empresa : {1, 2, 3, 4, 5, 6, 9}) {
        if (!estoque->Localiza({empresa, codigo})) continue;
        const Money quantidade = estoque->money(u"Quantidade");
        // A missing stock record, a zero or a negative quantity does not block. The first company
        // with a positive quantity ends the search, so the message names that one alone.
        if (quantidade <= Money()) continue;
        msgInformation(
            QStringLiteral("Este produto não pode ser inativado.\n\r\nEste produto tem ") +
                Format(quantidade) + u' ' + tela.campo(kUnidade)->texto() +
                QStringLiteral(" na empresa: ") + QString::number(empresa) + u'.',
            QStringLiteral("Mensagem do Sistema"));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- the hooks

void CadastroProduto::LimpaCampos()
{
    auto* inativo = static_cast<QCheckBox*>(controle(kInativo));
    // Read before the base class clears the fields and put back afterwards, so the inactive box
    // keeps its state through the clearing.
    const bool estavaInativo = inativo->isChecked();
    Cadastro::LimpaCampos();
    inativo->setChecked(estavaInativo);
    campo(kEstoque)->defineTexto(Format(Money(), "###,##0.00"));
    // A shop company's products are the shop's, any other company's the station's.
    const bool loja = globals().DadosChamada.NomeEmpresa.toUpper().contains(u"LOJA");
    // Both boxes are set from one test, so exactly one ends up ticked. The name is compared in
    // capitals and the word may stand anywhere in it: "Loja Centro" ticks the shop box.
    static_cast<QCheckBox*>(controle(kPosto))->setChecked(!loja);
    static_cast<QCheckBox*>(controle(kLoja))->setChecked(loja);
    // A cleared form has no group yet; grupoEscolhido opens the list once group 4 is chosen.
    controle(kCombustivel)->setEnabled(false);
}

void CadastroProduto::MostraRegistro()
{
    // The base class fills the declared fields first, so that the company's price can then replace
    // the product's in the sale price field.
    Cadastro::MostraRegistro();
    // Taken from the entity and not from the field, which mostraEstoque may overwrite.
    // GravaAlteracao needs this value to leave the product's price unchanged.
    m_precoDoProduto = entidade().money(u"Preco de Venda");
    // Reset before mostraEstoque, which only ever sets it to true; otherwise the flag of the
    // previous record would remain.
    m_precoDaEmpresa = false;
    const qint32 codigo = entidade().integer(u"Codigo");
    mostraEstoque(codigo);
    mostraTicketCar(codigo);
    controle(kCombustivel)
        ->setEnabled(entidade().integer(u"Codigo do Grupo") == kGrupoCombustiveis);
}

void CadastroProduto::mostraEstoque(qint32 codigo)
{
    if (!m_estoque) m_estoque = makeEntity(acessoDados(), u"Estoque");
    // The key is the company first, then the product. Without a record the function returns early,
    // so the field keeps the product's price and m_precoDaEmpresa stays false.
    if (!m_estoque->Localiza({int(globals().DadosChamada.Empresa), codigo})) {
        msgInformation(QStringLiteral("Quantidade não cadastrada"),
                       QStringLiteral("Erro de Integridade!"));
        campo(kEstoque)->defineTexto(QStringLiteral("0"));
        return;
    }
    campo(kEstoque)->defineTexto(Format(m_estoque->money(u"Quantidade"), "##,###,##0.00"));
    // The company may sell at a price of its own.
    const Money venda = m_estoque->money(u"Preco de Venda");
    // Zero means the company has no price of its own. With 10.00 in the product and 9.50 in the
    // stock record, the field shows 9.50, the flag turns true and m_precoDoProduto still holds
    // 10.00.
    if (venda > Money()) {
        campo(kVenda)->defineTexto(Format(venda, "####,##0.0000"));
        m_precoDaEmpresa = true;
    }
}

void CadastroProduto::mostraTicketCar(qint32 codigo)
{
    Campo* tc = campo(kTicketCar);
    // Cleared first, since a product without a record here would otherwise go on showing the code
    // of the one before.
    tc->limpa();
    if (!m_ticketCar) m_ticketCar = makeEntity(acessoDados(), u"Produto_TicketCar");
    if (m_ticketCar->Localiza({codigo}))
        tc->mostra(m_ticketCar->value(u"Codigo TicketCar"), ColumnKind::Integer32);
}

void CadastroProduto::AtribuiCampos()
{
    // The base class moves the fields into the entity first; the prices copied to m_bomba below
    // are read back from there.
    Cadastro::AtribuiCampos();
    Entity& e = entidade();
    // These columns have no field on the form. A new record starts them at zero, while a change
    // leaves what the record holds.
    if (modo() == Modo::Incluindo)
        for (const char16_t* c :
             {u"Preco de Venda Anterior", u"Margem de Lucro Real", u"Quantidade de Compra"})
            e.setValue(c, QVariant::fromValue(Money()));
    // This only fills the object; nothing is written to the nozzles here. The copy is made before
    // GravaAlteracao may put the product's old price back, so the nozzles receive the price that
    // was typed.
    if (!m_bomba) m_bomba = std::make_unique<BombaEntity>(acessoDados());
    m_bomba->setValue(u"Preco de Custo", e.value(u"Preco de Custo"));
    m_bomba->setValue(u"Preco de Venda", e.value(u"Preco de Venda"));
}

bool CadastroProduto::AntesDeGravar()
{
    // Asked only when changing a record. A yes stores 0, which stands for all companies, and a no
    // stores the current company; neither answer stops the saving, as the function returns true in
    // both cases.
    if (modo() == Modo::Alterando)
        m_empresaDoPreco =
            msgAsk(QStringLiteral("Deseja regravar o preço de venda em todas empresas?"),
                   QStringLiteral("Alteração de Preços"))
                ? 0
                : globals().DadosChamada.Empresa;
    return true;
}

bool CadastroProduto::GravaAlteracao(const QVariantList& chave)
{
    // The nozzles follow the product only once its update has gone through, in
    // the same transaction: an update refused (another station changed the
    // product meanwhile) leaves the product and its nozzles as they were, and
    // a pump never sells at a price the register does not hold. Their reach is
    // the sale price's: this company's nozzles, or every company's when the
    // price was rewritten in all of them.
    //
    // The field shows the company's own price where it has one: rewritten for
    // this company only, that price goes to the company's stock record and the
    // product keeps the price the other companies sell at.
    std::optional<Money> precoDaEmpresa;
    // Example: the product sells at 10.00, this company at 9.50, and 9.80 is typed. For this
    // company only, precoDaEmpresa becomes 9.80 and the product returns to 10.00. If all companies
    // were chosen, or the field showed the product's own price, precoDaEmpresa stays empty and the
    // product keeps the typed price.
    if (m_empresaDoPreco != 0 && m_precoDaEmpresa) {
        // The typed price must be read before the next line overwrites it in the entity.
        precoDaEmpresa = produto().money(u"Preco de Venda");
        produto().setValue(u"Preco de Venda", QVariant::fromValue(m_precoDoProduto));
    }
    // A null pointer tells Altera to leave the nozzles out. Otherwise it receives m_bomba, which
    // AtribuiCampos must have filled before.
    return produto().Altera(chave.value(0).toInt(), m_empresaDoPreco,
                            atualizaPrecoNasBombas() ? m_bomba.get() : nullptr, precoDaEmpresa);
}

void CadastroProduto::EncerraCadastro()
{
    // The functions that use these entities create them again when the pointer is null, so
    // releasing them does not prevent later use.
    m_estoque.reset();
    m_ticketCar.reset();
    m_bomba.reset();
    Cadastro::EncerraCadastro();
}

// ---------------------------------------------------------------- leaving fields

void CadastroProduto::grupoEscolhido()
{
    QWidget* combustivel = controle(kCombustivel);
    if (grupoDeCombustivel(*this)) {
        combustivel->setEnabled(true);
    } else {
        // Cleared as well as disabled, so that a product moved out of the fuel group does not keep
        // a fuel code. Returning to group 4 means choosing the fuel again.
        campo(kCombustivel)->limpa();
        combustivel->setEnabled(false);
    }
}

void CadastroProduto::margemDeixada()
{
    const Money margem = ConverteNumero(campo(kMargem)->texto());
    // Without a positive margin there is nothing to suggest, and the price stays as typed.
    if (margem <= Money()) return;
    const Money custo = ConverteNumero(campo(kCusto)->texto());
    // Suggested with two decimals, as the price lists show it.
    const Money sugerido = (custo + custo * margem / Money::fromInteger(100)).rounded(2);
    const QString venda = campo(kVenda)->texto();
    // Compared as amounts, not as text, so "10,0000" equals a suggestion of 10.00 and no question
    // appears.
    if (sugerido == ConverteNumero(venda)) return;
    if (msgAsk(QStringLiteral("De acordo com a margem de lucro desejada em ") +
                   campo(kMargem)->texto() + QStringLiteral("%.\nO preço de venda deveria ser ") +
                   Format(sugerido, "###,##0.00") +
                   QStringLiteral(".\nE o preço atual de venda é ") + venda +
                   QStringLiteral(".\n\nDeseja alterá-lo?"),
               QStringLiteral("Preço de Venda Fora da Margem Desejada!")))
        campo(kVenda)->defineTexto(Format(sugerido, "###,##0.0000"));
}

} // namespace qpx::screens
