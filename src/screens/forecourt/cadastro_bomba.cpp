#include "screens/forecourt/cadastro_bomba.h"

#include "automation/automacaolink.h"
#include "data/acesso.h"
#include "data/database.h"
#include "data/dialect.h"
#include "data/entities.h"
#include "platform/waitguard.h"
#include "screens/framework/helpers.h"
#include "services/format.h"
#include "services/globals.h"
#include "services/messages.h"
#include "services/numbers.h"
#include "ui/lists.h"
#include "ui/picturebutton.h"
#include "ui/textfield.h"
#include "ui/units.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>

namespace qpx::screens {

namespace {

const QString kCodigo = QStringLiteral("txt_codigo");
const QString kSerie = QStringLiteral("txtNumeroSerie");
const QString kCusto = QStringLiteral("msk_custo");
const QString kVenda = QStringLiteral("msk_venda");
const QString kTanque = QStringLiteral("txt_tanque");
const QString kIlha = QStringLiteral("txt_numero_ilha");

// Rows of the data frame, in twips: labels at the left, fields beside them.
constexpr int kLinha0 = 240, kPassoLinha = 360;
constexpr int kEsquerdaRotulo = 180, kLarguraRotulo = 1935, kEsquerdaCampo = 2220;
constexpr int kAlturaCampo = 285, kAlturaLista = 315;

constexpr int linha(int n)
{
    return kLinha0 + n * kPassoLinha;
}

CampoDecl texto(const QString& controle, const QString& rotulo, int n, int largura, int tamanho,
                const char* propriedade, Filtro filtro = Filtro::Livre)
{
    return {controle,
            rotulo,
            {kEsquerdaRotulo, linha(n), kLarguraRotulo, 255},
            {kEsquerdaCampo, linha(n), largura, kAlturaCampo},
            tamanho,
            filtro,
            {},
            QLatin1String(propriedade)};
}

// The text fields go through the framework (the screen shows and stores them
// itself: prices have their own formats); the two data combos and the
// price-type list are added by the screen between them.
CadastroDecl declaracaoBomba()
{
    CadastroDecl d;
    d.programa = QStringLiteral("cadastro_bomba");
    d.titulo = QStringLiteral("Cadastro de Bicos de Bombas de Combustíveis");
    d.largura = 6135;
    d.altura = 4695;
    d.dados = {120, 60, 5895, 3495};
    d.campos = {
        texto(kCodigo, QStringLiteral("&Número do Bico"), 0, 435, 3, "Codigo", Filtro::Numeros),
        texto(kSerie, QStringLiteral("&Número de Série"), 2, 1335, 10, "Numero de Serie"),
        texto(kCusto, QStringLiteral("&Preço de Custo"), 3, 1335, 10, "Preco de Custo"),
        texto(kVenda, QStringLiteral("Preço de &Venda"), 4, 1335, 10, "Preco de Venda"),
        texto(kTanque, QStringLiteral("Número do &Tanque"), 5, 255, 1, "Numero do Tanque",
              Filtro::Numeros),
        texto(kIlha, QStringLiteral("Número da &Ilha"), 6, 255, 1, "Numero da Ilha",
              Filtro::Numeros),
    };
    d.codigoExiste = QStringLiteral("Já existe bico de combustível cadastrado com este código.");
    d.tituloExclusao = QStringLiteral("Exclusão de Registro!");
    // Nozzle numbers are proposed without leading zeros: "1", "10".
    d.padraoCodigo = QStringLiteral("###0");
    // The fuel combo takes the focus of a new record (see PreparaInclusao).
    d.focoInclusao.clear();
    d.focoAlteracao = kCusto;
    return d;
}

} // namespace

CadastroBomba::CadastroBomba(QWidget* parent)
    : Cadastro(declaracaoBomba(), parent), m_link(std::make_unique<AutomacaoLink>())
{
    montaListas();
    m_link->setConversaoBico([this](int bico) { return converteBico(bico); });
    connect(m_link.get(), &AutomacaoLink::precoLido, this, &CadastroBomba::precoLido);
    connect(campo(kVenda), &QLineEdit::textEdited, this, [this] { m_precoDigitado = true; });
    montaGuardaDeEspera();
}

CadastroBomba::~CadastroBomba() = default;

void CadastroBomba::montaListas()
{
    QGroupBox* dados = frmDados();
    auto rotulo = [&](const char* nome, const QString& textoRotulo, int n, QWidget* buddy) {
        auto* r = new QLabel(textoRotulo, dados);
        r->setObjectName(QLatin1String(nome));
        ui::place(r, kEsquerdaRotulo, linha(n), kLarguraRotulo, 255);
        r->setBuddy(buddy);
    };

    m_combustivel = new ui::DataCombo(dados);
    m_combustivel->setObjectName(QStringLiteral("dtcbo_combustivel"));
    ui::place(m_combustivel, kEsquerdaCampo, linha(1), 3375, kAlturaLista);
    rotulo("Label7", QStringLiteral("Co&mbustível"), 1, m_combustivel);

    m_tipoPreco = new ui::DropDownList(dados);
    m_tipoPreco->setObjectName(QStringLiteral("cbo_tipo_preco"));
    m_tipoPreco->setDropDownOnFocus(true);
    ui::place(m_tipoPreco, kEsquerdaCampo, linha(7), 1455, kAlturaLista);
    rotulo("Label8", QStringLiteral("Tipo de Preço"), 7, m_tipoPreco);

    m_produto = new ui::DataCombo(dados);
    m_produto->setObjectName(QStringLiteral("dtcbo_produto"));
    ui::place(m_produto, kEsquerdaCampo, linha(8), 3375, kAlturaLista);
    rotulo("Label9", QStringLiteral("Produto"), 8, m_produto);

    m_ordem = {campo(kCodigo), m_combustivel, campo(kSerie), campo(kCusto), campo(kVenda),
               campo(kTanque), campo(kIlha),  m_tipoPreco,   m_produto};
    for (qsizetype i = 1; i < m_ordem.size(); ++i)
        setTabOrder(m_ordem[i - 1], m_ordem[i]);

    // The code, serial number and cost price select their text on entry; the
    // sale price does so after its automation step, which comes first because
    // the screen sees the focus before the field does.
    campo(kSerie)->setSelectAllOnEntry(true);
    campo(kCusto)->setSelectAllOnEntry(true);
    campo(kVenda)->setSelectAllOnEntry(true);
    campo(kTanque)->setSelectAllOnEntry(false);
    campo(kIlha)->setSelectAllOnEntry(false);
}

bool CadastroBomba::automacaoLigada() const
{
    return globals().DadosChamada.Automacao;
}

// ---------------------------------------------------------------- life cycle

void CadastroBomba::Carrega()
{
    const platform::WaitGuard::Section secao(m_guarda.get());
    setCursor(Qt::ArrowCursor);
    CentralizaTela(this);
    // The communicator holds the serial port; it is asked to let go whatever
    // the hand-off file said about the automation.
    m_link->liberaPortaDoComunicador();
    if (cargaInterrompida()) return;
    // The forecourt belongs to company 1, and this register always drives it.
    globals().DadosChamada.Empresa = 1;
    globals().DadosChamada.Automacao = true;
    carregaListas();
}

void CadastroBomba::carregaListas()
{
    Database& db = acessoDados();
    const Dialect& d = db.dialect();
    m_combustivel->setRecordSource(
        db.connection(),
        QStringLiteral("SELECT Codigo, Nome FROM Combustivel WHERE Empresa = ? ORDER BY Nome"),
        {int(globals().DadosChamada.Empresa)});
    m_combustivel->setListField(QStringLiteral("Nome"));
    m_combustivel->setBoundColumn(QStringLiteral("Codigo"));
    // The active products of group 4 (fuels).
    m_produto->setRecordSource(db.connection(),
                               QStringLiteral("SELECT Codigo, Nome FROM Produto WHERE Inativo = ? "
                                              "AND ") +
                                   d.id(u"Codigo do Grupo") + QStringLiteral(" = 4 ORDER BY Nome"),
                               {d.boolValue(false)});
    m_produto->setListField(QStringLiteral("Nome"));
    m_produto->setBoundColumn(QStringLiteral("Codigo"));
    for (ui::DataCombo* lista : {m_combustivel, m_produto}) {
        if (!lista->refresh()) {
            const DbError e = dbErrorFrom(lista->lastError(), db.engine());
            msgExclamation(e.description, kErroConsulta);
        }
    }

    m_tipoPreco->clear();
    m_tipoPreco->addItem(QStringLiteral("À Vista"), 0);
    m_tipoPreco->addItem(QStringLiteral("À Prazo"), 1);
    m_tipoPreco->setCurrentIndex(-1);
}

void CadastroBomba::Ativacao()
{
    if (m_fechada) return;
    Cadastro::Ativacao();
    m_link->ativa();
    m_ativandoAgora = true;
}

bool CadastroBomba::event(QEvent* e)
{
    m_ativandoAgora = false;
    const bool tratado = Cadastro::event(e);
    // The port is opened at every activation, also on a return from another
    // window, which the framework otherwise leaves as it was.
    if (e->type() == QEvent::WindowActivate && !m_ativandoAgora) m_link->ativa();
    return tratado;
}

void CadastroBomba::EncerraCadastro()
{
    m_fechada = true;
    m_link->encerra();
    m_conversao.reset();
    Cadastro::EncerraCadastro();
}

void CadastroBomba::montaGuardaDeEspera()
{
    m_guarda = std::make_unique<platform::WaitGuard>(this);
    m_link->setGuarda(m_guarda.get());
}

bool CadastroBomba::cargaInterrompida() const
{
    return m_guarda->closing();
}

std::optional<QString> CadastroBomba::converteBico(int bico)
{
    if (!m_conversao) m_conversao = makeEntity(acessoDados(), u"Conversao_Bico");
    if (m_conversao && m_conversao->Localiza({bico})) return m_conversao->text(u"Bico Automacao");
    return std::nullopt;
}

// ---------------------------------------------------------------- the hooks

void CadastroBomba::LimpaCampos()
{
    Cadastro::LimpaCampos();
    m_combustivel->setCurrentIndex(-1);
    m_produto->setCurrentIndex(-1);
    m_tipoPreco->setCurrentIndex(-1);
}

void CadastroBomba::MostraRegistro()
{
    Entity& e = entidade();
    defineCodigoAtual(e.value(u"Codigo"));
    m_precoSalvo = e.money(u"Preco de Venda");

    campo(kCodigo)->setText(QString::number(e.integer(u"Codigo")));
    m_combustivel->setCurrentIndex(-1);
    m_combustivel->setBoundText(e.text(u"Tipo de Combustivel"));
    campo(kSerie)->setText(e.text(u"Numero de Serie"));
    campo(kCusto)->setText(Format(e.money(u"Preco de Custo"), u"###0.0000"));
    campo(kVenda)->setText(Format(e.money(u"Preco de Venda"), u"###0.0000"));
    campo(kTanque)->setText(e.text(u"Numero do Tanque"));
    campo(kIlha)->setText(QString::number(e.integer(u"Numero da Ilha")));

    const QString tipo = e.text(u"Tipo de Preco");
    m_tipoPreco->setCurrentIndex(tipo == QLatin1String("V")   ? 0
                                 : tipo == QLatin1String("P") ? 1
                                                              : -1);
    m_produto->setCurrentIndex(-1);
    m_produto->setBoundText(QString::number(e.integer(u"Codigo do Produto")));
    frmDados()->setEnabled(false);
}

void CadastroBomba::AtribuiCampos()
{
    Entity& e = entidade();
    auto define = [&e](QStringView coluna, const QVariant& valor) {
        if (!e.setValue(coluna, valor))
            throw ErroConfirmacao{e.lastError().isEmpty() ? QStringLiteral("Tipos incompatíveis.")
                                                          : e.lastError()};
    };
    auto inteiro16 = [](const QString& texto) {
        const qint64 n = ValorNumerico(texto);
        if (n < -32768 || n > 32767) throw ErroConfirmacao{QStringLiteral("Estouro.")};
        return int(n);
    };
    if (modo() == Incluindo) {
        define(u"Empresa", int(globals().DadosChamada.Empresa));
        define(u"Codigo", inteiro16(campo(kCodigo)->text()));
    }
    define(u"Tipo de Combustivel", m_combustivel->boundText());
    define(u"Numero de Serie", campo(kSerie)->text());
    define(u"Preco de Custo", QVariant::fromValue(ConverteNumero(campo(kCusto)->text())));
    define(u"Preco de Venda", QVariant::fromValue(ConverteNumero(campo(kVenda)->text())));
    define(u"Numero do Tanque", campo(kTanque)->text());
    define(u"Numero da Ilha", inteiro16(campo(kIlha)->text()));
    define(u"Tipo de Preco",
           m_tipoPreco->currentIndex() == 0 ? QStringLiteral("V") : QStringLiteral("P"));
    bool ok = false;
    const int produto = m_produto->boundValue().toInt(&ok);
    if (!ok) throw ErroConfirmacao{QStringLiteral("Tipos incompatíveis.")};
    define(u"Codigo do Produto", produto);
}

void CadastroBomba::PreparaInclusao()
{
    Cadastro::PreparaInclusao();
    // The proposed code can still be changed, but the user usually starts with the fuel.
    frmDados()->setEnabled(true);
    m_combustivel->setFocus();
}

bool CadastroBomba::ValidaCampos()
{
    struct Regra
    {
        QWidget* campo;
        bool passa;
        const char* mensagem;
    };
    const Regra regras[] = {
        {campo(kCodigo), ValorNumerico(campo(kCodigo)->text()) > 0, "Informe o codigo do Bico."},
        {m_combustivel, m_combustivel->currentIndex() >= 0, "Escolha o Combustível."},
        {campo(kSerie), !campo(kSerie)->text().isEmpty(), "Informe o número de série da bomba."},
        {campo(kCusto), ConvertePreco(campo(kCusto)->text()) > Money(),
         "Informe o Preço de Custo."},
        {campo(kVenda), ConvertePreco(campo(kVenda)->text()) > Money(),
         "Informe o Preço de Venda."},
        {campo(kTanque), !campo(kTanque)->text().isEmpty(), "Informe o Número do Tanque."},
        {campo(kIlha), ValorNumerico(campo(kIlha)->text()) > 0,
         "O número da ilha deve ser maior que 0."},
        {m_tipoPreco, m_tipoPreco->currentIndex() >= 0, "Escolha um tipo de preço."},
        {m_produto, m_produto->currentIndex() >= 0, "Escolha um produto."},
    };
    for (const Regra& r : regras) {
        if (r.passa) continue;
        msgInformation(QString::fromUtf8(r.mensagem), kAtencao);
        r.campo->setFocus();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- Ok

void CadastroBomba::confirma()
{
    try {
        if (!ValidaCampos()) return;
        HabilitaBotoes();
        Entity& e = entidade();
        const QString textoVenda = campo(kVenda)->text();
        const Money venda = ConvertePreco(textoVenda);
        if (modo() == Incluindo) {
            // A new nozzle sends nothing to the pump.
            AtribuiCampos();
            if (e.Inclui()) {
                defineCodigoAtual(codigoDe(campo(kCodigo)->text()));
                m_precoSalvo = venda;
            } else {
                msgInformation(QStringLiteral("Não foi possível incluir este registro!"),
                               kErroVerificacao);
            }
        } else if (modo() == Alterando) {
            const int bico = codigoAtual().toInt();
            const Money precoAnterior = m_precoSalvo;
            const bool mudaNaBomba = automacaoLigada() && m_precoSalvo != venda &&
                                     msgAsk(QStringLiteral("Deseja mudar o preço pela automação?"),
                                            QStringLiteral("Alteração de Preço!"));
            AtribuiCampos();
            if (e.Altera(chave(codigoAtual()))) {
                defineCodigoAtual(codigoDe(campo(kCodigo)->text()));
                m_precoSalvo = venda;
                // The pump sells at what the register holds: it learns the price
                // only once the register has stored it.
                if (mudaNaBomba) m_link->enviaPrecoNovo(bico, precoAnterior, textoVenda, venda);
            } else {
                msgInformation(QStringLiteral("Não foi possível alterar este registro!"),
                               kErroVerificacao);
            }
        }
        defineModo(Navegando);
        if (e.Localiza(chave(codigoAtual()))) MostraRegistro();
        botao(QStringLiteral("cmd_novo"))->setFocus();
    } catch (const ErroConfirmacao& erro) {
        mostraErroConfirmacao(erro.descricao);
    } catch (const DbError& erro) {
        mostraErroConfirmacao(erro.description);
    }
}

// ---------------------------------------------------------------- keys and fields

bool CadastroBomba::eventFilter(QObject* obj, QEvent* e)
{
    const QEvent::Type tipo = e->type();
    const bool interessa =
        tipo == QEvent::KeyPress || tipo == QEvent::FocusIn || tipo == QEvent::FocusOut;
    if (interessa && obj->isWidgetType() && static_cast<QWidget*>(obj)->window() == this) {
        const bool preco = obj == campo(kCusto) || obj == campo(kVenda);
        switch (tipo) {
        case QEvent::KeyPress: {
            auto* tecla = static_cast<QKeyEvent*>(e);
            if (moveComEnter(obj, tecla)) return true;
            if (preco && tecla->text() == QLatin1String(".")) {
                // Prices are typed the Brazilian way whatever the keyboard gives.
                static_cast<QLineEdit*>(obj)->insert(QStringLiteral(","));
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
            if (obj == campo(kVenda) && focoPeloUsuario(e)) entradaPrecoVenda();
            break;
        case QEvent::FocusOut:
            if (preco && focoPeloUsuario(e)) reformataPreco(obj);
            break;
        default:
            break;
        }
    }
    return Cadastro::eventFilter(obj, e);
}

bool CadastroBomba::moveComEnter(QObject* obj, QKeyEvent* e)
{
    if (codigoTecla(e) != 13) return false;
    const qsizetype i = m_ordem.indexOf(static_cast<QWidget*>(obj));
    if (i < 0) return false;
    // Enter moves on: to the next field, from the product to Ok.
    if (i + 1 < m_ordem.size())
        m_ordem[i + 1]->setFocus(Qt::TabFocusReason);
    else
        botao(QStringLiteral("cmd_ok"))->setFocus(Qt::TabFocusReason);
    return true;
}

void CadastroBomba::entradaPrecoVenda()
{
    if (!automacaoLigada() || modo() != Alterando) return;
    m_precoDigitado = false;
    m_link->solicitaPrecoAtual(codigoAtual().toInt());
}

void CadastroBomba::precoLido(const QString& texto)
{
    // A reply that arrives after the alteration ended (Ok, Cancelar) would put
    // into a browsed record a price that is not the stored one; one that
    // arrives after the user began typing would replace what was typed.
    if (modo() != Alterando || m_precoDigitado) return;
    campo(kVenda)->setText(texto);
}

void CadastroBomba::reformataPreco(QObject* obj)
{
    auto* f = static_cast<ui::TextField*>(obj);
    // A field being disabled by the screen showing a record is not left by the user.
    if (!f->isEnabled() || !f->isVisible() || f->text().isEmpty()) return;
    ErroNumero erro = ErroNumero::Nenhum;
    const Money valor = ConvertePreco(f->text(), &erro);
    if (erro == ErroNumero::Nenhum) f->setText(Format(valor, u"###,##0.0000"));
}

} // namespace qpx::screens
