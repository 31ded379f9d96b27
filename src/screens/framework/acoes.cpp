// The register's modes and what its buttons do: the button states of each
// mode, alter, delete, confirm, cancel, leave and the four navigation steps.
#include "screens/framework/cadastro.h"

#include "data/acesso.h"
#include "data/database.h"
#include "data/entities.h"
#include "screens/framework/gradecadastro.h"
#include "services/globals.h"
#include "services/messages.h"
#include "ui/grid.h"
#include "ui/picturebutton.h"

#include <QGroupBox>

namespace qpx::screens {

namespace {

const QString kAlteradoPorOutra =
    QStringLiteral("Este registro foi alterado ou excluído por outra estação.");

void avisa(const Aviso& a)
{
    if (!a.texto.isEmpty()) msgInformation(a.texto, a.titulo);
}

} // namespace

// ---------------------------------------------------------------- states

void Cadastro::habilitaQuadros(Modo modo)
{
    for (const Quadro& q : m_quadros)
        q.widget->setEnabled(q.modos.contem(modo));
}

void Cadastro::habilitaExtras()
{
    for (const BotaoDecl& e : m_decl.botoesExtras)
        if (QWidget* b = findChild<QWidget*>(e.nome)) b->setEnabled(e.modos.contem(m_modo));
}

void Cadastro::DesabilitaBotoes()
{
    for (const char* nome : {"cmd_novo", "cmd_alterar", "cmd_excluir", "cmd_pesquisa", "cmd_sair"})
        if (auto* b = botao(QLatin1String(nome))) b->setEnabled(false);
    if (m_grade) m_grade->setEnabled(false);
    m_move->hide();
    botao(QStringLiteral("cmd_ok"))->hide();
    botao(QStringLiteral("cmd_cancelar"))->hide();
    habilitaExtras();
}

void Cadastro::HabilitaBotoes()
{
    for (const char* nome : {"cmd_novo", "cmd_excluir", "cmd_alterar", "cmd_pesquisa", "cmd_sair"})
        if (auto* b = botao(QLatin1String(nome))) b->setEnabled(true);
    if (m_grade) m_grade->setEnabled(true);
    botao(QStringLiteral("cmd_ok"))->hide();
    botao(QStringLiteral("cmd_cancelar"))->hide();
    m_move->show();
    for (Campo* k : m_chaveCampos)
        k->widget()->setEnabled(true);
    habilitaExtras();
}

void Cadastro::estadoDeEdicao()
{
    DesabilitaBotoes();
    botao(QStringLiteral("cmd_ok"))->show();
    botao(QStringLiteral("cmd_cancelar"))->show();
    habilitaQuadros(m_modo);
    if (m_modo == Modo::Alterando && m_decl.chave.travaAoAlterar)
        for (Campo* k : m_chaveCampos)
            k->widget()->setEnabled(false);
}

void Cadastro::estadoTabelaVazia()
{
    DesabilitaBotoes();
    habilitaQuadros(Modo::Navegando);
    botao(QStringLiteral("cmd_novo"))->setEnabled(true);
    botao(QStringLiteral("cmd_sair"))->setEnabled(true);
    botao(QStringLiteral("cmd_novo"))->setFocus();
}

// ---------------------------------------------------------------- checks

bool Cadastro::ValidaCampos()
{
    for (const ValidacaoDecl& v : m_decl.validacoes) {
        Campo* c = campo(v.controle);
        bool passa = true;
        switch (v.regra) {
        case Regra::AcimaDeZero:
            passa = c->numero() > Money();
            break;
        case Regra::Preenchido:
            passa = !c->vazio();
            break;
        case Regra::UmDe:
            passa = v.aceitos.contains(c->texto(), Qt::CaseSensitive);
            break;
        case Regra::AoMenos:
            passa = c->numero() >= Money::fromInteger(v.minimo);
            break;
        case Regra::DataValida:
            passa = c->dataValida();
            break;
        case Regra::MascaraCompleta:
            passa = c->mascaraCompleta();
            break;
        case Regra::ItemEscolhido:
            passa = c->itemEscolhido();
            break;
        case Regra::Predicado:
            passa = v.predicado(*this);
            break;
        }
        if (!passa) {
            // An empty message: the check has shown its own.
            if (!v.mensagem.isEmpty()) msgInformation(v.mensagem, kAtencao);
            foca(v.foco.isEmpty() ? v.controle : v.foco);
            return false;
        }
    }
    return true;
}

void Cadastro::recusa(const Aviso& aviso, const QString& motivo)
{
    // The user reads the register's message; the engine's reason goes to the
    // technician, in the box's details and the daily log.
    QString mensagem = aviso.texto;
    if (entidade().changedElsewhere()) mensagem += QStringLiteral("\n") + kAlteradoPorOutra;
    msgInformation(mensagem, aviso.titulo, motivo);
}

bool Cadastro::codigoTomadoPorOutra(const QVariantList& digitada, const QString& motivo)
{
    // Another station stored the same key since the code was checked: the
    // register's own duplicate message, and the user changes the code.
    const MensagensDecl& m = m_decl.mensagens;
    Entity& e = entidade();
    if (m.codigoExiste.isEmpty() || m_chaveCampos.isEmpty() || e.database().lastFailureTransient())
        return false;
    if (!e.Localiza(chave(digitada))) return false;
    QString texto = m.codigoExiste;
    if (!m.mudeCodigo.isEmpty()) texto += QStringLiteral("\n\n") + m.mudeCodigo;
    msgInformation(texto, m.tituloDuplicidade, motivo);
    foca(m_chaveCampos.last()->widget());
    return true;
}

void Cadastro::mostraAfresco()
{
    // Another station changed or deleted the record: what it holds now, or,
    // when it is gone, the table as a deletion leaves it.
    Entity& e = entidade();
    LimpaCampos();
    m_modo = Modo::Navegando;
    if (e.Localiza(chave(m_chaveAtual)) || e.Ultimo(escopo())) {
        MostraRegistro();
        HabilitaBotoes();
        PreencheGrade();
        botao(QStringLiteral("cmd_alterar"))->setFocus();
    } else {
        estadoTabelaVazia();
        PreencheGrade();
    }
}

// ---------------------------------------------------------------- the buttons

void Cadastro::alterar()
{
    m_modo = Modo::Alterando;
    estadoDeEdicao();
    foca(m_decl.focoAlteracao);
}

void Cadastro::excluir()
{
    const QVariantList partes = m_decl.chave.excluiPelaChaveAtual ? m_chaveAtual : chaveDosCampos();
    bool pode = false;
    if (m_decl.chave.podeExcluir) {
        pode = m_decl.chave.podeExcluir(*this);
    } else if (!m_chaveCampos.isEmpty()) {
        // Numeric keys above zero, text keys ("AA", "A-1") when not empty.
        pode = true;
        for (const QVariant& p : partes) {
            const bool vazia = p.typeId() == QMetaType::QDate     ? !p.toDate().isValid()
                               : p.typeId() == QMetaType::QString ? p.toString().trimmed().isEmpty()
                                                                  : p.toLongLong() <= 0;
            if (vazia) pode = false;
        }
    }
    if (!pode) return;
    const MensagensDecl& m = m_decl.mensagens;
    if (!m.exclusao.texto.isEmpty() && !msgAsk(m.exclusao.texto, m.exclusao.titulo)) return;
    Entity& e = entidade();
    if (!e.Exclui(chave(partes))) {
        recusa(m.naoExcluiu, e.lastError());
        if (e.changedElsewhere()) mostraAfresco();
        return;
    }
    LimpaCampos();
    if (MostraUltimo(Origem::Exclusao))
        HabilitaBotoes();
    else
        estadoTabelaVazia();
    PreencheGrade();
}

void Cadastro::confirmaPassos(bool& gravou)
{
    Entity& e = entidade();
    const MensagensDecl& m = m_decl.mensagens;
    const QVariantList digitada = chaveDosCampos();
    if (m_modo == Modo::Incluindo) {
        AtribuiCampos();
        if (!AntesDeGravar()) return;
        gravou = true;
        if (e.Inclui()) {
            m_chaveAtual = digitada;
            DepoisDeGravar();
        } else if (const QString motivo = e.lastError(); codigoTomadoPorOutra(digitada, motivo)) {
            gravou = false;
            return;
        } else {
            recusa(m.naoIncluiu, motivo);
            // A server gone or slow, or a lock held elsewhere: what was typed
            // stays for the next Ok.
            if (e.database().lastFailureTransient()) {
                gravou = false;
                return;
            }
        }
    } else if (m_modo == Modo::Alterando) {
        AtribuiCampos();
        if (!AntesDeGravar()) return;
        gravou = true;
        if (GravaAlteracao(chave(m_chaveAtual))) {
            if (m_decl.chave.okPelaChaveDosCampos) m_chaveAtual = digitada;
            DepoisDeGravar();
        } else {
            recusa(m.naoAlterou, e.lastError());
            if (e.changedElsewhere()) return mostraAfresco();
            if (e.database().lastFailureTransient()) {
                gravou = false;
                return;
            }
        }
    }
    // The grid is refilled before browsing resumes: the record stays the one
    // just stored rather than the grid's last row.
    const bool achou = e.Localiza(chave(m_chaveAtual));
    if (achou || m_decl.mostraSempre) {
        MostraRegistro();
        PreencheGrade();
    }
    m_modo = Modo::Navegando;
    // The buttons were enabled while the mode was still the editing one.
    habilitaExtras();
    botao(QStringLiteral("cmd_novo"))->setFocus();
}

void Cadastro::confirma()
{
    if (!ValidaCampos()) return;
    HabilitaBotoes();
    bool gravou = false;
    QString erro, campoComErro;
    try {
        confirmaPassos(gravou);
        if (!gravou && m_modo != Modo::Navegando) {
            // A question before storing answered No: the user goes on editing.
            estadoDeEdicao();
        }
        return;
    } catch (const ErroConfirmacao& e) {
        erro = e.descricao;
        campoComErro = e.controle;
    } catch (const DbError& e) {
        erro = e.description;
    }
    const MensagensDecl& m = m_decl.mensagens;
    if (m.erroConfirmacaoComExclamacao)
        msgExclamation(erro, m.tituloErroConfirmacao);
    else
        msgPlain(erro, m.tituloErroConfirmacao);
    if (m_modo == Modo::Navegando || gravou) {
        // The record was stored (or the mode already left): browsing it is.
        m_modo = Modo::Navegando;
        HabilitaBotoes();
        return;
    }
    // Nothing was stored: the user goes on editing, at the field at fault.
    estadoDeEdicao();
    if (!campoComErro.isEmpty())
        foca(campoComErro);
    else
        botao(QStringLiteral("cmd_ok"))->setFocus();
}

bool Cadastro::GravaAlteracao(const QVariantList& chave)
{
    return entidade().Altera(chave);
}

void Cadastro::cancela()
{
    // Read first: when the record cannot be read the user goes on editing.
    const bool achou = entidade().Localiza(chave(m_chaveAtual));
    LimpaCampos();
    m_modo = Modo::Navegando;
    if (achou || m_decl.mostraSempre) {
        MostraRegistro();
        HabilitaBotoes();
        botao(QStringLiteral("cmd_alterar"))->setFocus();
    } else {
        estadoTabelaVazia();
    }
}

void Cadastro::sai()
{
    close();
}

// ---------------------------------------------------------------- navigation

void Cadastro::primeiro()
{
    // Primeiro takes no company: the entity stays in the company it last read,
    // which is the hand-off company for every record this screen reads.
    if (entidade().Primeiro()) {
        MostraRegistro();
        botao(QStringLiteral("cmd_proximo"))->setFocus();
    } else {
        avisa(m_decl.mensagens.naoHaRegistro);
    }
}

void Cadastro::anterior()
{
    if (entidade().Anterior()) {
        MostraRegistro();
    } else {
        avisa(m_decl.mensagens.inicioArquivo);
        botao(QStringLiteral("cmd_proximo"))->setFocus();
    }
}

void Cadastro::proximo()
{
    if (entidade().Proximo()) {
        MostraRegistro();
    } else {
        avisa(m_decl.mensagens.fimArquivo);
        botao(QStringLiteral("cmd_anterior"))->setFocus();
    }
}

void Cadastro::ultimo()
{
    if (MostraUltimo(Origem::Ultimo)) {
        // The browse buttons come back also from the empty-table state (a
        // record stored meanwhile by another station).
        HabilitaBotoes();
        botao(QStringLiteral("cmd_anterior"))->setFocus();
    } else {
        avisa(m_decl.mensagens.naoHaUltimo.value_or(m_decl.mensagens.naoHaRegistro));
    }
}

} // namespace qpx::screens
