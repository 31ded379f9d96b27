// The register's life cycle (load, activation, leaving) and its record steps:
// clearing, showing, storing the fields, the grid.
#include "screens/framework/cadastro.h"

#include "data/acesso.h"
#include "data/database.h"
#include "data/entities.h"
#include "screens/framework/gradecadastro.h"
#include "screens/registry.h"
#include "services/globals.h"
#include "services/messages.h"
#include "ui/picturebutton.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QTabWidget>

namespace qpx::screens {

Cadastro::Cadastro(CadastroDecl declaracao, QWidget* parent)
    : QWidget(parent), m_decl(std::move(declaracao))
{
    if (const Tela* t = telaDe(m_decl.programa)) {
        if (m_decl.titulo.isEmpty()) m_decl.titulo = t->titulo;
        if (m_decl.tabela.isEmpty()) m_decl.tabela = t->tabela;
    }
    if (m_decl.grade.tabela.isEmpty()) m_decl.grade.tabela = m_decl.tabela;
    // A declaration that names a control the screen lacks is a programming
    // error: the register would silently skip a rule or lose the focus.
    if (const QStringList p = problemasDaDeclaracao(m_decl); !p.isEmpty())
        qFatal("%s", qPrintable(p.join(u'\n')));
    montaTela();
    // Before any record is shown the key is its type's empty value.
    m_chaveAtual = {codigoDe(QString())};
    // The screen sees every key before its controls do.
    qApp->installEventFilter(this);
}

Cadastro::~Cadastro()
{
    qApp->removeEventFilter(this);
}

Entity& Cadastro::entidade()
{
    if (!m_entidade) {
        m_entidade = m_decl.entidade ? m_decl.entidade(acessoDados())
                                     : makeEntity(acessoDados(), m_decl.tabela);
        if (!m_entidade) qFatal("No entity object is declared for %s", qPrintable(m_decl.programa));
    }
    return *m_entidade;
}

void Cadastro::executa(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const DbError& e) {
        erroDeConsulta(e.number, e.description);
    }
}

void Cadastro::erroDeConsulta(int numero, const QString& descricao)
{
    msgExclamation(numero == kErroCondicaoInvalida ? QStringLiteral("Condição inválida.")
                                                   : descricao,
                   kErroConsulta);
}

// ---------------------------------------------------------------- life cycle

void Cadastro::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    m_controleAtivacao.aoMostrar();
}

bool Cadastro::event(QEvent* e)
{
    const bool voltando = e->type() == QEvent::WindowActivate && m_controleAtivacao.desativado();
    m_controleAtivacao.aoEvento(e);
    if (voltando && m_decl.reativaSeEmpresaMudou && !m_controleAtivacao.desativado() &&
        globals().DadosChamada.Empresa != m_empresaAtivada)
        executa([this] {
            PreencheGrade();
            Ativacao();
        });
    return QWidget::event(e);
}

void Cadastro::closeEvent(QCloseEvent* e)
{
    if (!m_encerrada) {
        m_encerrada = true;
        EncerraCadastro();
    }
    QWidget::closeEvent(e);
}

bool Cadastro::abreModal(const QString& programa)
{
    const Fabrica fabrica = fabricaDe(programa);
    QWidget* tela = fabrica ? fabrica() : nullptr;
    if (!tela) return false;
    tela->setAttribute(Qt::WA_DeleteOnClose);
    tela->setWindowModality(Qt::ApplicationModal);
    QEventLoop espera;
    connect(tela, &QObject::destroyed, &espera, &QEventLoop::quit);
    tela->show();
    espera.exec(QEventLoop::DialogExec);
    return true;
}

void Cadastro::Carrega()
{
    setCursor(Qt::ArrowCursor);
    CentralizaTela(this);
    for (const auto& c : m_campos) {
        QString erro;
        if (!c->carregaLista(&erro)) msgExclamation(erro, kErroConsulta);
    }
    // The activation follows and shows its own record: the grid's last one is
    // read only if it does not.
    m_carregando = true;
    PreencheGrade();
    m_carregando = false;
}

void Cadastro::ativacaoDaTela()
{
    executa([this] { Ativacao(); });
    if (m_gradeCadastro) executa([this] { m_gradeCadastro->mostraUltimaAdiada(); });
}

void Cadastro::Ativacao()
{
    m_empresaAtivada = globals().DadosChamada.Empresa;
    DesabilitaBotoes();
    if (MostraUltimo(Origem::Ativacao)) {
        if (m_gradeCadastro) m_gradeCadastro->esqueceUltimaAdiada();
        HabilitaBotoes();
    } else {
        if (m_gradeCadastro) m_gradeCadastro->mostraUltimaAdiada();
        botao(QStringLiteral("cmd_novo"))->setEnabled(true);
        botao(QStringLiteral("cmd_sair"))->setEnabled(true);
    }
    botao(QStringLiteral("cmd_novo"))->setFocus();
}

void Cadastro::EncerraCadastro()
{
    m_entidade.reset();
}

// ---------------------------------------------------------------- record steps

void Cadastro::LimpaCampos()
{
    if (m_paginas) m_paginas->setCurrentIndex(0);
    for (const auto& c : m_campos) {
        c->limpa();
        const QVariant& depois = c->decl().x.aposLimpar;
        if (depois.isValid()) c->mostra(depois, tipoDaColuna(c->decl().propriedade));
    }
    limpaGradesItens();
}

void Cadastro::MostraRegistro()
{
    Entity& e = entidade();
    QVariantList partes;
    for (Campo* k : m_chaveCampos)
        partes << e.value(k->decl().propriedade);
    if (!partes.isEmpty()) m_chaveAtual = partes;
    if (m_paginas) m_paginas->setCurrentIndex(0);
    QStringList avisos;
    for (const auto& c : m_campos) {
        const QString& p = c->decl().propriedade;
        if (p.isEmpty() || !e.table().column(p)) continue;
        const ColumnKind kind = tipoDaColuna(p);
        // The entity reads the zero date as a null date, which the field shows empty.
        c->mostra(kind == ColumnKind::Date ? QVariant(e.date(p)) : e.value(p), kind);
        if (!c->avisoAoMostrar().isEmpty()) avisos << c->avisoAoMostrar();
    }
    habilitaQuadros(Modo::Navegando);
    if (!avisos.isEmpty()) avisaRegistro(avisos);
}

void Cadastro::avisaRegistro(const QStringList& avisos)
{
    // A stored value the screen cannot show (a password that does not
    // decode) is named with its record, so the user knows whose it is; the
    // record itself is left as stored.
    QStringList partes;
    for (const QVariant& p : std::as_const(m_chaveAtual))
        partes << p.toString();
    QString registro = partes.join(QStringLiteral("/"));
    if (m_nome && !m_nome->texto().trimmed().isEmpty())
        registro += QStringLiteral(" - ") + m_nome->texto().trimmed();
    msgExclamation(registro + QStringLiteral("\n\n") + avisos.join(QStringLiteral("\n")), kAtencao);
}

bool Cadastro::MostraUltimo(Origem)
{
    if (!entidade().Ultimo(escopo())) return false;
    MostraRegistro();
    return true;
}

void Cadastro::AtribuiCampos()
{
    Entity& e = entidade();
    // Every record this program stores belongs to the hand-off company.
    if (e.table().column(u"Empresa") && !campoDeclaradoPara(QStringLiteral("Empresa")) &&
        !e.setValue(u"Empresa", int(globals().DadosChamada.Empresa)))
        throw ErroConfirmacao{e.lastError()};
    const bool chaveFixa = m_modo == Modo::Alterando && m_decl.chave.travaAoAlterar;
    for (const auto& c : m_campos) {
        const QString& p = c->decl().propriedade;
        if (p.isEmpty() || c->tipo() == Tipo::Rotulo || !e.table().column(p)) continue;
        // The key of a record being altered is the one it was read with.
        if (chaveFixa && m_chaveCampos.contains(c.get())) continue;
        const QVariant valor = c->valor(tipoDaColuna(p));
        if (!e.setValue(p, valor))
            throw ErroConfirmacao{e.lastError().isEmpty() ? QStringLiteral("Tipos incompatíveis.")
                                                          : e.lastError(),
                                  c->nome()};
    }
    if (m_decl.chave.atualNaAtribuicao) m_chaveAtual = chaveDosCampos();
    if (m_modo == Modo::Incluindo)
        for (const ValorFixo& f : m_decl.fixosNaInclusao)
            if (!e.setValue(f.propriedade, f.valor)) throw ErroConfirmacao{e.lastError()};
}

QString Cadastro::consultaGrade() const
{
    return m_gradeCadastro ? m_gradeCadastro->consulta() : QString();
}

void Cadastro::FormataGrade()
{
    if (m_gradeCadastro) m_gradeCadastro->formata();
}

void Cadastro::PreencheGrade()
{
    if (m_gradeCadastro) m_gradeCadastro->preenche(m_modo == Modo::Navegando, m_carregando);
}

} // namespace qpx::screens
