#include "screens/forecourt/cadastro_bomba.h"

#include "automation/automacaolink.h"
#include "data/acesso.h"
#include "data/audit.h"
#include "data/database.h"
#include "data/dialect.h"
#include "data/entities.h"
#include "data/recordset.h"
#include "platform/waitguard.h"
#include "screens/forecourt/conferencia_precos.h"
#include "screens/framework/fontes.h"
#include "screens/framework/helpers.h"
#include "services/format.h"
#include "services/globals.h"
#include "services/messages.h"
#include "services/numbers.h"
#include "ui/textfield.h"
#include "ui/units.h"

#include <QEvent>
#include <QHash>
#include <QProgressDialog>
#include <QTimer>

namespace qpx::screens {

namespace {

const QString kSerie = QStringLiteral("txtNumeroSerie");
const QString kVenda = QStringLiteral("msk_venda");
const QString kTituloPreco = QStringLiteral("Alteração de Preço!");
const QString kTituloConferencia = QStringLiteral("Conferência de Preços");

// Prices as the pump holds them: three decimals.
QString precoDaBomba(Money preco)
{
    return Format(preco, u"##,##0.000");
}

// What a reading says of a nozzle that should hold `esperado` (three decimals:
// what a set-price frame for the register's price carries).
LinhaConferencia::Situacao situacaoDaLeitura(const AutomacaoLink::LeituraPreco& lida,
                                             Money esperado)
{
    using R = AutomacaoLink::LeituraPreco::Resultado;
    using S = LinhaConferencia::Situacao;
    switch (lida.resultado) {
    case R::Preco:
        return lida.preco == esperado ? S::Igual : S::Diferente;
    case R::Ocupado:
        return S::EmUso;
    case R::SemResposta:
    case R::Interrompida:
        return S::SemResposta;
    case R::Invalida:
        return S::RespostaInvalida;
    case R::NaoEnviada:
        return S::PortaFechada;
    }
    return S::SemResposta;
}

// Rows of the data frame: labels at the left, fields beside them.
constexpr Linhas kLinhas{.esquerdaRotulo = 180, .larguraRotulo = 1935, .esquerdaCampo = 2220};

// The active products of group 4 (fuels).
FonteLista produtos()
{
    const Dialect& d = acessoDados().dialect();
    return {QStringLiteral("SELECT Codigo, Nome FROM Produto WHERE Inativo = ? AND ") +
                d.id(u"Codigo do Grupo") + QStringLiteral(" = 4 ORDER BY ") +
                d.collated(QStringLiteral("Nome")),
            {d.boolValue(false)}};
}

CadastroDecl declaracaoBomba()
{
    const CampoExtras preco{.formato = QStringLiteral("###0.0000"),
                            .numero = {.formatoSaida = QStringLiteral("###,##0.0000")}};
    AjustesLista produto = codigoENome(QStringLiteral("Produto"));
    produto.fonte = &produtos;

    CadastroDecl d;
    d.programa = QStringLiteral("cadastro_bomba");
    d.largura = 6135;
    d.altura = 4695;
    d.dados = {120, 60, 5895, 3495};
    const Linhas& l = kLinhas;
    d.campos = {
        l.campo("txt_codigo", "&Número do Bico", 0, 435, 3, Tipo::Digitos, "Codigo"),
        l.campo("dtcbo_combustivel", "Co&mbustível", 1, 3375, 0, Tipo::ListaDados,
                "Tipo de Combustivel", {.lista = combustiveisDaEmpresa()}),
        // The serial number selects its text on entry like the code and prices;
        // the one-character tank and island do not.
        l.campo("txtNumeroSerie", "&Número de Série", 2, 1335, 10, Tipo::Texto, "Numero de Serie",
                {.seleciona = true}),
        l.campo("msk_custo", "&Preço de Custo", 3, 1335, 10, Tipo::Preco, "Preco de Custo", preco),
        l.campo("msk_venda", "Preço de &Venda", 4, 1335, 10, Tipo::Preco, "Preco de Venda", preco),
        l.campo("txt_tanque", "Número do &Tanque", 5, 255, 1, Tipo::Digitos, "Numero do Tanque",
                {.seleciona = false}),
        l.campo("txt_numero_ilha", "Número da &Ilha", 6, 255, 1, Tipo::Digitos, "Numero da Ilha",
                {.seleciona = false}),
        l.campo("cbo_tipo_preco", "Tipo de Preço", 7, 1455, 0, Tipo::Lista, "Tipo de Preco",
                {.lista = {.itens = {{QStringLiteral("À Vista"), QStringLiteral("V")},
                                     {QStringLiteral("À Prazo"), QStringLiteral("P")}},
                           .abreAoEntrar = true}}),
        l.campo("dtcbo_produto", "Produto", 8, 3375, 0, Tipo::ListaDados, "Codigo do Produto",
                {.lista = produto}),
    };
    d.chave.padrao = QStringLiteral("###0"); // nozzle numbers without leading zeros: "1", "10"
    d.validacoes = {
        {QStringLiteral("txt_codigo"), Regra::AcimaDeZero,
         QStringLiteral("Informe o codigo do Bico.")},
        {QStringLiteral("dtcbo_combustivel"), Regra::ItemEscolhido,
         QStringLiteral("Escolha o Combustível.")},
        {kSerie, Regra::Preenchido, QStringLiteral("Informe o número de série da bomba.")},
        {QStringLiteral("msk_custo"), Regra::AcimaDeZero,
         QStringLiteral("Informe o Preço de Custo.")},
        {kVenda, Regra::AcimaDeZero, QStringLiteral("Informe o Preço de Venda.")},
        {QStringLiteral("txt_tanque"), Regra::Preenchido,
         QStringLiteral("Informe o Número do Tanque.")},
        {QStringLiteral("txt_numero_ilha"), Regra::AcimaDeZero,
         QStringLiteral("O número da ilha deve ser maior que 0.")},
        {QStringLiteral("cbo_tipo_preco"), Regra::ItemEscolhido,
         QStringLiteral("Escolha um tipo de preço.")},
        {QStringLiteral("dtcbo_produto"), Regra::ItemEscolhido,
         QStringLiteral("Escolha um produto.")},
    };
    d.mensagens.codigoExiste =
        QStringLiteral("Já existe bico de combustível cadastrado com este código.");
    d.campoNome.clear();
    d.mensagens.exclusao.titulo = QStringLiteral("Exclusão de Registro!");
    // The proposed code can still be changed, but the user usually starts with the fuel.
    d.focoInclusao = QStringLiteral("dtcbo_combustivel");
    d.focoAlteracao = QStringLiteral("msk_custo");
    // The row of buttons is full: the conference sits in the free space at the
    // right of the short fields, usable while browsing only (the pump is read
    // against the stored prices, not against a record being edited).
    d.botoesExtras = {{.nome = QStringLiteral("cmd_conferir_precos"),
                       .legenda = QStringLiteral("Con&ferir preços"),
                       .pos = {4320, 1515, 1455, 855},
                       .modos = kEmNavegacao,
                       .acao = [](Cadastro& c) { static_cast<CadastroBomba&>(c).conferePrecos(); },
                       .dica = QStringLiteral("Lê o preço de cada bico na bomba e o compara com "
                                              "o preço do cadastro."),
                       .figura = QStringLiteral("conferir")}};
    return d;
}

} // namespace

CadastroBomba::CadastroBomba(QWidget* parent)
    : Cadastro(declaracaoBomba(), parent), m_link(std::make_unique<AutomacaoLink>())
{
    m_link->setConversaoBico([this](int bico) { return converteBico(bico); });
    connect(m_link.get(), &AutomacaoLink::precoLido, this, &CadastroBomba::precoLido);
    connect(campoTexto(kVenda), &QLineEdit::textEdited, this, [this] { m_precoDigitado = true; });
    montaGuardaDeEspera();
}

CadastroBomba::~CadastroBomba() = default;

bool CadastroBomba::automacaoLigada() const
{
    return globals().DadosChamada.Automacao;
}

Money CadastroBomba::precoVendaDigitado() const
{
    return ConvertePreco(campoTexto(kVenda)->text());
}

// ---------------------------------------------------------------- life cycle

void CadastroBomba::Carrega()
{
    const platform::WaitGuard::Section secao(m_guarda.get());
    CentralizaTela(this);
    // The communicator holds the serial port; it is asked to let go whatever
    // the hand-off file said about the automation.
    m_link->liberaPortaDoComunicador();
    if (cargaInterrompida()) return;
    // The forecourt belongs to company 1, and this register always drives it.
    globals().DadosChamada.Empresa = 1;
    globals().DadosChamada.Automacao = true;
    Cadastro::Carrega();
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

void CadastroBomba::MostraRegistro()
{
    Cadastro::MostraRegistro();
    m_precoSalvo = entidade().money(u"Preco de Venda");
}

bool CadastroBomba::AntesDeGravar()
{
    // A new nozzle sends nothing to the pump.
    m_precoAnterior = m_precoSalvo;
    m_mudaNaBomba = modo() == Modo::Alterando && automacaoLigada() &&
                    m_precoSalvo != precoVendaDigitado() &&
                    msgAsk(QStringLiteral("Deseja mudar o preço pela automação?"),
                           QStringLiteral("Alteração de Preço!"));
    return true;
}

void CadastroBomba::DepoisDeGravar()
{
    const Money venda = precoVendaDigitado();
    m_precoSalvo = venda;
    // The pump sells at what the register holds: it learns the price only
    // once the register has stored it.
    if (m_mudaNaBomba) {
        const int bico = codigoAtual().toInt();
        const bool aceito =
            m_link->enviaPrecoNovo(bico, m_precoAnterior, campoTexto(kVenda)->text(), venda);
        precoEnviadoABomba({bico, entidade().text(u"Tipo de Combustivel").trimmed(),
                            m_precoAnterior, venda, aceito});
        // The controller is given a tick to take the price before it is asked
        // for it; the screen goes on meanwhile.
        if (aceito && ConferePrecoEnviado())
            QTimer::singleShot(AutomacaoLink::kIntervaloTimerMs, this,
                               [this, bico, venda] { leDeVolta(bico, venda.rounded(3)); });
    }
    m_mudaNaBomba = false;
}

// ---------------------------------------------------------------- price sent, read back

void CadastroBomba::precoEnviadoABomba(const EnvioPreco& envio)
{
    // The set-price frame has no reply: what the trail can tell is whether
    // it went out.
    auditaNaBomba(auditop::kPriceSent, envio.bico,
                  {{QStringLiteral("Preço na bomba"), precoDaBomba(envio.precoAnterior),
                    precoDaBomba(envio.precoNovo)},
                   {QStringLiteral("Combustível"), envio.combustivel, envio.combustivel},
                   {QStringLiteral("Resposta da bomba"), QString(),
                    envio.enviado ? QStringLiteral("Comando Enviado")
                                  : QStringLiteral("Comando não enviado")}});
}

void CadastroBomba::auditaNaBomba(const QString& operacao, int bico,
                                  const QList<AuditChange>& mudancas)
{
    Database& db = entidade().database();
    if (!db.auditContext()) return;
    const AuditEntry entrada{
        entidade().table().name, operacao,
        auditKeyText(entidade().table(), {int(globals().DadosChamada.Empresa), bico}), mudancas};
    QString erro;
    if (writeAuditEvent(db, entrada, &erro)) return;
    // The pump has the price already: what could not be recorded is told,
    // in the daily log and to the user.
    m_link->registraNoLog(QStringLiteral(" - Trilha de auditoria não gravada: ") + erro);
    msgExclamation(QStringLiteral("Não foi possível registrar na trilha de auditoria o preço do "
                                  "bico %1.")
                       .arg(bico),
                   kTituloPreco, erro);
}

void CadastroBomba::leDeVolta(int bico, Money precoEnviado)
{
    if (m_fechada) return;
    const platform::WaitGuard::Section secao(m_guarda.get());
    const AutomacaoLink::LeituraPreco lida = m_link->lePrecoAgora(bico);
    if (lida.resultado == AutomacaoLink::LeituraPreco::Resultado::Interrompida) return;
    const LinhaConferencia::Situacao situacao = situacaoDaLeitura(lida, precoEnviado);
    LeituraDeVolta leitura{.bico = bico, .precoEnviado = precoEnviado};
    leitura.confirmado = situacao == LinhaConferencia::Situacao::Igual;
    if (lida.resultado == AutomacaoLink::LeituraPreco::Resultado::Preco)
        leitura.precoLido = lida.preco;
    else
        leitura.semPreco = marcaDaConferencia(situacao).toLower();
    leituraDeVoltaConferida(leitura);
}

void CadastroBomba::leituraDeVoltaConferida(const LeituraDeVolta& leitura)
{
    const QString lido = leitura.precoLido ? precoDaBomba(*leitura.precoLido) : leitura.semPreco;
    auditaNaBomba(
        auditop::kPriceReadBack, leitura.bico,
        {{QStringLiteral("Preço enviado"), QString(), precoDaBomba(leitura.precoEnviado)},
         {QStringLiteral("Preço lido na bomba"), QString(), lido},
         {QStringLiteral("Conferência"), QString(),
          leitura.confirmado ? QStringLiteral("Confirmado") : QStringLiteral("Não confirmado")}});
    m_link->registraNoLog(
        QStringLiteral(" - Conferência do Preço Enviado: Bico=") + QString::number(leitura.bico) +
        QStringLiteral(" Preço Enviado=") + precoDaBomba(leitura.precoEnviado) +
        QStringLiteral(" Preço Lido=") + lido +
        (leitura.confirmado ? QStringLiteral(" Confirmado") : QStringLiteral(" Não confirmado")));
    if (leitura.confirmado) {
        msgInformation(QStringLiteral("Preço confirmado pela bomba."), kTituloPreco);
        return;
    }
    msgExclamation(QStringLiteral("A bomba não confirmou o preço do bico ") +
                       QString::number(leitura.bico) + QStringLiteral(".\r\n\r\nPreço enviado: ") +
                       precoDaBomba(leitura.precoEnviado) +
                       QStringLiteral("\r\nPreço lido na bomba: ") + lido,
                   kTituloPreco);
}

// ---------------------------------------------------------------- price conference

namespace {
struct BicoDoCadastro
{
    int codigo = 0;
    QString combustivel;
    Money preco;
};

// Read whole before the pump is asked anything: no statement stays open
// while the screen waits for the controller.
QList<BicoDoCadastro> bicosDoCadastro()
{
    Database& db = acessoDados();
    const Dialect& d = db.dialect();
    const int empresa = globals().DadosChamada.Empresa;
    QHash<QString, QString> nomes;
    {
        Recordset rs = db.AbreConsulta(
            QStringLiteral("SELECT Codigo, Nome FROM Combustivel WHERE Empresa = ?"), {empresa});
        for (; !rs.eof(); rs.moveNext())
            nomes.insert(rs.field(0).value.toString().trimmed(), rs.field(1).value.toString());
    }
    QList<BicoDoCadastro> bicos;
    Recordset rs =
        db.AbreConsulta(QStringLiteral("SELECT Codigo, ") + d.id(u"Tipo de Combustivel") +
                            QStringLiteral(", ") + d.id(u"Preco de Venda") +
                            QStringLiteral(" FROM Bomba WHERE Empresa = ? ORDER BY Codigo"),
                        {empresa});
    for (; !rs.eof(); rs.moveNext()) {
        const QString codigo = rs.field(1).value.toString().trimmed();
        bicos.append({rs.field(0).value.toInt(), nomes.value(codigo, codigo),
                      rs.field(2).value.value<Money>()});
    }
    return bicos;
}

LinhaConferencia confere(const BicoDoCadastro& b, const AutomacaoLink::LeituraPreco& lida)
{
    LinhaConferencia l{.bico = b.codigo,
                       .combustivel = b.combustivel,
                       .precoCadastro = b.preco,
                       .situacao = situacaoDaLeitura(lida, b.preco.rounded(3))};
    if (lida.resultado == AutomacaoLink::LeituraPreco::Resultado::Preco) l.precoBomba = lida.preco;
    return l;
}
} // namespace

void CadastroBomba::conferePrecos()
{
    if (!m_link->portaAberta() && !m_link->AutomacaoAbrePorta()) {
        msgExclamation(QStringLiteral("A porta da automação não está aberta: os preços não podem "
                                      "ser lidos da bomba."),
                       kTituloConferencia);
        return;
    }
    const QList<BicoDoCadastro> bicos = bicosDoCadastro();
    if (bicos.isEmpty()) {
        msgInformation(QStringLiteral("Não há registro."), QStringLiteral("Erro de Verificação!"));
        return;
    }

    // Closing the screen meanwhile (a session ending) ends the reading at once
    // and closes the table; the screen closes once this has returned.
    const platform::WaitGuard::Section secao(m_guarda.get());
    QList<LinhaConferencia> linhas;
    {
        QProgressDialog progresso(this);
        progresso.setObjectName(QStringLiteral("frm_progresso_conferencia"));
        progresso.setWindowTitle(kTituloConferencia);
        progresso.setCancelButtonText(QStringLiteral("Cancelar"));
        progresso.setRange(0, int(bicos.size()));
        progresso.setWindowModality(Qt::WindowModal);
        progresso.setMinimumDuration(0);
        progresso.setAutoReset(false);
        progresso.setAutoClose(false);
        progresso.setMinimumWidth(ui::twipsToPixels(4500)); // room for its title
        for (const BicoDoCadastro& b : bicos) {
            // Cancelar is seen between nozzles: the one being read is finished.
            if (progresso.wasCanceled() || cargaInterrompida()) break;
            progresso.setLabelText(QStringLiteral("Lendo o preço do bico ") +
                                   QString::number(b.codigo) + QStringLiteral("..."));
            progresso.setValue(int(linhas.size()));
            const AutomacaoLink::LeituraPreco lida = m_link->lePrecoAgora(b.codigo);
            if (lida.resultado == AutomacaoLink::LeituraPreco::Resultado::Interrompida) break;
            linhas.append(confere(b, lida));
        }
        progresso.setValue(int(linhas.size()));
    }
    if (cargaInterrompida()) return;
    ConferenciaPrecos resultado(linhas, int(bicos.size()), this);
    connect(m_guarda.get(), &platform::WaitGuard::closeHeld, &resultado, &QDialog::reject);
    resultado.exec();
}

// ---------------------------------------------------------------- the sale price

bool CadastroBomba::eventFilter(QObject* obj, QEvent* e)
{
    // The screen sees the focus before the field does: the price is asked for
    // before the field selects its text.
    if (e->type() == QEvent::FocusIn && obj == campoTexto(kVenda) && focoPeloUsuario(e))
        entradaPrecoVenda();
    return Cadastro::eventFilter(obj, e);
}

void CadastroBomba::entradaPrecoVenda()
{
    if (!automacaoLigada() || modo() != Modo::Alterando) return;
    m_precoDigitado = false;
    m_link->solicitaPrecoAtual(codigoAtual().toInt());
}

void CadastroBomba::precoLido(const QString& texto)
{
    // A reply that arrives after the alteration ended (Ok, Cancelar) would put
    // into a browsed record a price that is not the stored one; one that
    // arrives after the user began typing would replace what was typed.
    if (modo() != Modo::Alterando || m_precoDigitado) return;
    campoTexto(kVenda)->setText(texto);
}

} // namespace qpx::screens
