/*
 * Builds a form window from its declaration and runs it from load to close. The activation control
 * calls Carrega and Ativacao, and closing calls EncerraCadastro. An event filter on the
 * application hands focus changes to focoMudou, which runs the leaving step of one field and the
 * entering step of the next, and hands key presses to teclaDaTela and then to enter. The steps of
 * the screen run inside executa, which turns a DbError into a message.
 */
#include "screens/framework/formulario.h"

#include "data/database.h"
#include "screens/framework/construcao.h"
#include "screens/registry.h"
#include "services/messages.h"
#include "ui/units.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QTabWidget>

namespace qpx::screens {

Formulario::Formulario(FormularioDecl declaracao, QWidget* parent)
    : QWidget(parent), m_decl(std::move(declaracao))
{
    if (const Tela* t = telaDe(m_decl.programa); t && m_decl.titulo.isEmpty())
        m_decl.titulo = t->titulo;
    ui::setupScreen(this, m_decl.programa, m_decl.titulo, m_decl.largura, m_decl.altura);
    if (m_decl.bordaFixa)
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    m_paginas = montaPaginas(this, m_decl.paginas);
    // Frames are built before labels and fields, because paiDe looks for them by name among the
    // children that already exist.
    for (const QuadroDecl& q : m_decl.quadros)
        montaQuadro(this, m_paginas, q)->setEnabled(true);
    auto paiDe = [this](const QString& quadro) {
        QWidget* pai = quadro.isEmpty() ? nullptr : findChild<QWidget*>(quadro);
        return pai ? pai : static_cast<QWidget*>(this);
    };
    for (const RotuloDecl& r : m_decl.rotulos) {
        std::function<void()> clique;
        // The name is copied into the closure, which outlives the loop's reference.
        if (m_decl.rotulosClicaveis.contains(r.nome))
            clique = [this, nome = r.nome] { executa([&] { rotuloClicado(nome); }); };
        montaRotulo(paiDe(r.quadro), r, std::move(clique));
    }
    m_campos = montaCampos(m_decl.campos, paiDe);
    qApp->installEventFilter(this);
}

Formulario::~Formulario()
{
    qApp->removeEventFilter(this);
}

Campo* Formulario::campo(const QString& controle) const
{
    for (const auto& c : m_campos)
        if (c->nome() == controle) return c.get();
    return nullptr;
}

QWidget* Formulario::controle(const QString& nome) const
{
    if (Campo* c = campo(nome)) return c->widget();
    return findChild<QWidget*>(nome);
}

void Formulario::foca(QWidget* w, Qt::FocusReason motivo)
{
    if (!w) return;
    viraPaginas(w, this);
    w->setFocus(motivo);
}

void Formulario::foca(const QString& nome)
{
    foca(controle(nome));
}

void Formulario::executa(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const DbError& e) {
        msgExclamation(e.number == kErroCondicaoInvalida ? QStringLiteral("Condição inválida.")
                                                         : e.description,
                       kErroConsulta);
    }
}

void Formulario::Carrega()
{
    setCursor(Qt::ArrowCursor);
    CentralizaTela(this);
    for (const auto& c : m_campos) {
        QString erro;
        if (!c->carregaLista(&erro)) msgExclamation(erro, kErroConsulta);
    }
}

void Formulario::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    m_controleAtivacao.aoMostrar();
}

bool Formulario::event(QEvent* e)
{
    m_controleAtivacao.aoEvento(e);
    return QWidget::event(e);
}

void Formulario::closeEvent(QCloseEvent* e)
{
    // The flag is set before the call, so a close started from within EncerraCadastro does not run
    // it twice; focoMudou also reads it to skip leaving steps.
    if (!m_encerrada) {
        m_encerrada = true;
        EncerraCadastro();
    }
    QWidget::closeEvent(e);
}

Campo* Formulario::campoDoWidget(const QObject* obj) const
{
    return campoDoControle(m_campos, obj, this);
}

bool Formulario::eventFilter(QObject* obj, QEvent* e)
{
    const QEvent::Type tipo = e->type();
    if (tipo != QEvent::KeyPress && tipo != QEvent::FocusIn) return false;
    // The filter sees the events of the whole application, so those of other windows are dropped
    // here.
    if (!obj->isWidgetType() || static_cast<QWidget*>(obj)->window() != this) return false;
    if (tipo == QEvent::FocusIn) {
        focoMudou(static_cast<QWidget*>(obj));
        return false;
    }
    auto* tecla = static_cast<QKeyEvent*>(e);
    // Stays false when teclaDaTela throws, and the key then still gets the Enter handling.
    bool tomada = false;
    executa([&] { tomada = teclaDaTela(tecla); });
    return tomada || enter(obj, tecla);
}

void Formulario::focoMudou(QWidget* agora)
{
    // As in a register: a field is left when the focus lands elsewhere in this
    // screen; a message box or a list's popup taking it for a while is not
    // leaving, the focus comes back to the same control.
    Campo* antes = m_campoComFoco;
    Campo* c = campoDoWidget(agora);
    // Recorded before any step runs, because a step may move the focus and bring control back into
    // this method.
    m_campoComFoco = c;
    if (c) c->entra();
    if (antes == c) return;
    if (antes && !m_encerrada && antes->widget()->isEnabled())
        executa([this, antes] {
            antes->sai();
            if (!saiuDoCampo(*antes)) foca(antes->widget());
        });
    // If the leaving step sent the focus elsewhere, m_campoComFoco is no longer c and the entering
    // step is skipped.
    if (c && m_campoComFoco == c) executa([this, c] { entrouNoCampo(*c); });
}

bool Formulario::enter(QObject* obj, QKeyEvent* e)
{
    if (codigoTecla(e) != 13) return false;
    Campo* c = campoDoWidget(obj);
    if (!c) return false;
    // The screen's own answer comes first, then the field's declared next control; seguinteAoEnter
    // works from that name and the field order, and aposUltimo serves when it finds nothing.
    QString proximo = destinoDoEnter(*c);
    if (proximo.isEmpty()) proximo = c->decl().x.proximo;
    QWidget* destino =
        seguinteAoEnter(m_campos, c, proximo, [this](const QString& n) { return controle(n); });
    if (!destino) destino = controle(m_decl.aposUltimo);
    foca(destino, Qt::TabFocusReason);
    return true;
}

} // namespace qpx::screens
