#include "screens/forecourt/cadastro_conversao_medicao.h"

#include "data/database.h"
#include "data/entity.h"
#include "screens/framework/helpers.h"
#include "screens/lookup/consulta.h"
#include "services/format.h"
#include "services/globals.h"
#include "services/messages.h"
#include "ui/picturebutton.h"
#include "ui/textfield.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>

#include <limits>

namespace qpx::screens {

namespace {

const QString kMedida = QStringLiteral("txt_medida");
const QString kTanque10 = QStringLiteral("txt_medicao_tanque_10");
const QString kTanque15 = QStringLiteral("txt_medicao_tanque_15");
const QString kTanque20 = QStringLiteral("txt_medicao_tanque_20");
const QString kTanque30 = QStringLiteral("txt_medicao_tanque_30");

const QString kFormatoMedida = QStringLiteral("##0");
const QString kFormatoVolume = QStringLiteral("##,##0");

// Rows of the data frame, in twips.
constexpr int kLinha0 = 300, kPassoLinha = 360;
constexpr int kEsquerdaRotulo = 180, kLarguraRotulo = 2895, kEsquerdaCampo = 3180;

CampoDecl campoDecl(const QString& controle, const char* rotulo, int n, int largura, int tamanho,
                    const char* formato, const char* propriedade)
{
    const int topo = kLinha0 + n * kPassoLinha;
    return {controle,
            QString::fromUtf8(rotulo),
            {kEsquerdaRotulo, topo, kLarguraRotulo, 255},
            {kEsquerdaCampo, topo, largura, 285},
            tamanho,
            Filtro::Livre,
            QLatin1String(formato),
            QLatin1String(propriedade)};
}

CadastroDecl declaracaoConversaoMedicao()
{
    CadastroDecl d;
    d.programa = QStringLiteral("cadastro_conversao_medicao");
    d.titulo = QStringLiteral("Tabela de Conversão de Medição de Tanques");
    // No grid: the buttons sit under the data frame, the search button between
    // Excluir and Sair, and the navigation frame after them.
    d.largura = 7035;
    d.altura = 3315;
    d.dados = {120, 60, 6795, 2175};
    d.campos = {
        campoDecl(kMedida, "&Medida", 0, 435, 3, "##0", "Medida"),
        campoDecl(kTanque10, "&Medição do tanque de 10.000 lts.", 1, 795, 6, "##,##0",
                  "Medicao tanque 10"),
        campoDecl(kTanque15, "&Medição do tanque de 15.000 lts.", 2, 795, 6, "##,##0",
                  "Medicao tanque 15"),
        campoDecl(kTanque20, "&Medição do tanque de 20.000 lts.", 3, 795, 6, "##,##0",
                  "Medicao tanque 20"),
        campoDecl(kTanque30, "&Medição do tanque de 30.000 lts.", 4, 795, 6, "##,##0",
                  "Medicao tanque 30"),
    };
    BotoesDecl& b = d.botoes;
    b.topo = 2340;
    b.novo = 120;
    b.alterar = 1020;
    b.excluir = 1920;
    b.pesquisa = 2820;
    b.sair = 3720;
    b.moveEsquerda = 4740;
    b.moveTopo = 2220;
    b.ok = 5220;
    b.cancelar = 6120;
    d.validacoes = {
        {kMedida, Regra::AcimaDeZero, QStringLiteral("Informe o número da medida.")},
        {kTanque10, Regra::Preenchido,
         QStringLiteral("Informe a medição do tanque de 10.000 litros.")},
        {kTanque15, Regra::Preenchido,
         QStringLiteral("Informe a medição do tanque de 15.000 litros.")},
        {kTanque20, Regra::Preenchido,
         QStringLiteral("Informe a medição do tanque de 20.000 litros.")},
        {kTanque30, Regra::Preenchido,
         QStringLiteral("Informe a medição do tanque de 30.000 litros.")},
    };
    d.tituloExclusao = QStringLiteral("Exclusão de Registro!");
    d.focoInclusao = kTanque10;
    d.focoAlteracao = kTanque10;
    return d;
}

} // namespace

CadastroConversaoMedicao::CadastroConversaoMedicao(QWidget* parent)
    : Cadastro(declaracaoConversaoMedicao(), parent)
{
    for (const CampoDecl& d : declaracao().campos)
        campo(d.controle)->setSelectAllOnEntry(true);
    // Delete and the two ends speak their own messages here.
    const auto religa = [this](const char* nome, void (CadastroConversaoMedicao::*acao)()) {
        ui::PictureButton* b = botao(QLatin1String(nome));
        disconnect(b, &QAbstractButton::clicked, this, nullptr);
        connect(b, &QAbstractButton::clicked, this, acao);
    };
    religa("cmd_excluir", &CadastroConversaoMedicao::excluiMedida);
    religa("cmd_primeiro", &CadastroConversaoMedicao::primeiraMedida);
    religa("cmd_ultimo", &CadastroConversaoMedicao::ultimaMedida);
}

QVariantList CadastroConversaoMedicao::escopoEmpresa() const
{
    return {int(globals().DadosChamada.Empresa)};
}

QVariantList CadastroConversaoMedicao::chave(const QVariant& codigo) const
{
    return escopoEmpresa() << codigo;
}

std::optional<qint64> CadastroConversaoMedicao::litrosDoTexto(QStringView texto)
{
    texto = texto.trimmed();
    bool negativo = false;
    if (!texto.isEmpty() && (texto.front() == u'-' || texto.front() == u'+')) {
        negativo = texto.front() == u'-';
        texto = texto.mid(1);
    }
    qint64 inteiro = 0;
    bool digitos = false, decimais = false;
    int primeiroDecimal = -1;
    bool restoNaoZero = false;
    constexpr qint64 kLimite = qint64(std::numeric_limits<qint32>::max()) + 1;
    for (QChar c : texto) {
        if (c == u'.' && !decimais) continue; // a thousands point of the display
        if (c == u',' && !decimais) {
            decimais = true;
            continue;
        }
        if (c < u'0' || c > u'9') return std::nullopt;
        const int d = c.unicode() - u'0';
        digitos = true;
        if (!decimais) {
            inteiro = inteiro * 10 + d;
            if (inteiro > kLimite) return std::nullopt;
        } else if (primeiroDecimal < 0) {
            primeiroDecimal = d;
        } else if (d != 0) {
            restoNaoZero = true;
        }
    }
    if (!digitos) return std::nullopt;
    // Halves go to the even neighbour, as the suite's integer conversion does.
    if (primeiroDecimal > 5 || (primeiroDecimal == 5 && (restoNaoZero || inteiro % 2 != 0)))
        ++inteiro;
    return negativo ? -inteiro : inteiro;
}

// ---------------------------------------------------------------- the hooks

void CadastroConversaoMedicao::MostraRegistro()
{
    Entity& e = entidade();
    defineCodigoAtual(e.integer(u"Medida"));
    campo(kMedida)->setText(Format(e.integer(u"Medida"), kFormatoMedida));
    for (const CampoDecl& d : declaracao().campos)
        if (d.controle != kMedida)
            campo(d.controle)->setText(Format(e.money(d.propriedade), kFormatoVolume));
    frmDados()->setEnabled(false);
}

void CadastroConversaoMedicao::AtribuiCampos()
{
    Entity& e = entidade();
    auto define = [&e](QStringView coluna, const QVariant& valor) {
        if (!e.setValue(coluna, valor))
            throw ErroConfirmacao{e.lastError().isEmpty() ? QStringLiteral("Tipos incompatíveis.")
                                                          : e.lastError()};
    };
    define(u"Empresa", int(globals().DadosChamada.Empresa));
    const QString medida = campo(kMedida)->text();
    const std::optional<qint64> m = litrosDoTexto(medida);
    if (!m) throw ErroConfirmacao{QStringLiteral("Tipos incompatíveis.")};
    if (*m < -32768 || *m > 32767) throw ErroConfirmacao{QStringLiteral("Estouro.")};
    define(u"Medida", int(*m));
    for (const CampoDecl& d : declaracao().campos) {
        if (d.controle == kMedida) continue;
        const std::optional<qint64> litros = litrosDoTexto(campo(d.controle)->text());
        if (!litros) throw ErroConfirmacao{QStringLiteral("Tipos incompatíveis.")};
        if (*litros < std::numeric_limits<qint32>::min() ||
            *litros > std::numeric_limits<qint32>::max())
            throw ErroConfirmacao{QStringLiteral("Estouro.")};
        define(d.propriedade, QVariant::fromValue(Money::fromInteger(*litros)));
    }
}

void CadastroConversaoMedicao::PreparaInclusao()
{
    defineModo(Incluindo);
    DesabilitaBotoes();
    botao(QStringLiteral("cmd_novo"))->setEnabled(false);
    botao(QStringLiteral("cmd_ok"))->show();
    botao(QStringLiteral("cmd_cancelar"))->show();
    Entity& e = entidade();
    // The next measure, as a plain number: "1" on an empty table.
    qint64 proxima = 1;
    if (e.Ultimo(escopoEmpresa())) proxima = e.integer(u"Medida") + 1;
    campo(kMedida)->setText(QString::number(proxima));
}

void CadastroConversaoMedicao::Pesquisa()
{
    // The lookup takes the activation; the guard keeps this screen as it is
    // when it comes back, chosen row or not.
    if (!lookup::abrePesquisa(QStringLiteral("consulta_conversao_medicao"), this)) return;
    const std::optional<qint16> medida = Inteiro16(PegaRetorno(1));
    if (!medida) return;
    defineCodigoAtual(int(*medida));
    if (entidade().Localiza(chave(codigoAtual()))) MostraRegistro();
}

// ---------------------------------------------------------------- the buttons

void CadastroConversaoMedicao::confirma()
{
    try {
        if (!ValidaCampos()) return;
        HabilitaBotoes();
        Entity& e = entidade();
        if (modo() == Incluindo) {
            AtribuiCampos();
            if (e.Inclui())
                defineCodigoAtual(int(e.integer(u"Medida")));
            else
                msgInformation(QStringLiteral("Não foi possível incluir este registro!"),
                               kErroVerificacao);
        } else if (modo() == Alterando) {
            AtribuiCampos();
            if (!e.Altera(chave(codigoAtual())))
                msgInformation(QStringLiteral("Não foi possível alterar este registro!"),
                               kErroVerificacao);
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

void CadastroConversaoMedicao::excluiMedida()
{
    const QString texto = campo(kMedida)->text();
    if (ValorNumerico(texto) <= 0) return;
    if (!msgAsk(QStringLiteral("Deseja Realmente Excluir Este Registro?"),
                declaracao().tituloExclusao))
        return;
    const std::optional<qint16> medida = Inteiro16(texto);
    Entity& e = entidade();
    if (!medida || !e.Exclui(chave(int(*medida)))) {
        msgInformation(QStringLiteral("Registro não excluido!"),
                       QStringLiteral("Erro de Integridade!"));
        return;
    }
    LimpaCampos();
    if (e.Ultimo(escopoEmpresa())) {
        MostraRegistro();
        HabilitaBotoes();
    } else {
        estadoTabelaVazia();
    }
}

void CadastroConversaoMedicao::primeiraMedida()
{
    if (entidade().Primeiro()) {
        MostraRegistro();
        botao(QStringLiteral("cmd_proximo"))->setFocus();
    } else {
        msgInformation(QStringLiteral("Não há registros."), kErroVerificacao);
    }
}

void CadastroConversaoMedicao::ultimaMedida()
{
    if (entidade().Ultimo(escopoEmpresa())) {
        MostraRegistro();
        botao(QStringLiteral("cmd_anterior"))->setFocus();
    } else {
        msgInformation(QStringLiteral("Não há registros."), kErroVerificacao);
    }
}

// ---------------------------------------------------------------- keys and fields

bool CadastroConversaoMedicao::eventFilter(QObject* obj, QEvent* e)
{
    const QEvent::Type tipo = e->type();
    if ((tipo == QEvent::KeyPress || tipo == QEvent::FocusOut) && obj->isWidgetType() &&
        static_cast<QWidget*>(obj)->window() == this) {
        if (tipo == QEvent::KeyPress && teclaDaMedicao(static_cast<QKeyEvent*>(e))) return true;
        if (tipo == QEvent::FocusOut && focoPeloUsuario(e)) reformata(obj);
    }
    return Cadastro::eventFilter(obj, e);
}

bool CadastroConversaoMedicao::teclaDaMedicao(QKeyEvent* e)
{
    const bool navegando = modo() == Navegando;
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    switch (e->key()) {
    case Qt::Key_Escape:
        // This screen is left by its Sair button only.
        return true;
    case Qt::Key_F4:
        if (!navegando || (mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
            return false;
        excluiMedida();
        return true;
    case Qt::Key_F7:
        if (!navegando) return false;
        primeiraMedida();
        return true;
    case Qt::Key_F10:
        if (!navegando) return false;
        ultimaMedida();
        return true;
    default:
        return false;
    }
}

void CadastroConversaoMedicao::reformata(QObject* obj)
{
    const CampoDecl* d = nullptr;
    for (const CampoDecl& x : declaracao().campos)
        if (campo(x.controle) == obj) d = &x;
    if (!d) return;
    auto* f = static_cast<ui::TextField*>(obj);
    // A field emptied or disabled by the screen itself (Cancelar, a row being
    // shown) is not left by the user.
    if (modo() == Navegando || !f->isEnabled() || !f->isVisible()) return;
    const QString texto = f->text();
    if (texto.isEmpty()) {
        // A visited volume is never reported empty.
        if (d->controle != kMedida) f->setText(QStringLiteral("0"));
        return;
    }
    if (const std::optional<qint64> n = litrosDoTexto(texto)) f->setText(Format(*n, d->formato));
}

} // namespace qpx::screens
