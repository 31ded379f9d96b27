// What the register does with keys and field events: the function keys (the
// screen sees them before its controls), Enter moving on, entering and
// leaving a field.
#include "screens/framework/cadastro.h"

#include "screens/framework/construcao.h"
#include "ui/picturebutton.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

namespace qpx::screens {

bool Cadastro::escondido(const QWidget* w) const
{
    for (; w && w != this; w = w->parentWidget()) {
        const QWidget* pilha = w->parentWidget();
        const bool pagina = pilha && pilha->parentWidget() && pilha->parentWidget() == m_paginas;
        if (w->isHidden() && !pagina) return true;
    }
    return false;
}

Campo* Cadastro::campoDoWidget(const QObject* obj) const
{
    return campoDoControle(m_campos, obj, this);
}

bool Cadastro::eventFilter(QObject* obj, QEvent* e)
{
    const QEvent::Type tipo = e->type();
    if (tipo != QEvent::KeyPress && tipo != QEvent::FocusIn) return false;
    if (!obj->isWidgetType() || static_cast<QWidget*>(obj)->window() != this) return false;
    if (tipo == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(e);
        if (teclaDaTela(tecla)) return true;
        return teclaDoCampo(obj, tecla);
    }
    focoMudou(static_cast<QWidget*>(obj), static_cast<QFocusEvent*>(e)->reason());
    return false;
}

void Cadastro::focoMudou(QWidget* agora, Qt::FocusReason motivo)
{
    // A field is left when the focus lands elsewhere in this screen, whatever
    // moved it: Tab, a click, a rule sending it to another field while a
    // message box had the window. A message, a list's popup or a lookup
    // taking the focus for a while is not leaving; the focus comes back to
    // the same control.
    Campo* antes = m_campoComFoco;
    Campo* c = campoDoWidget(agora);
    m_campoComFoco = c;
    if (c) c->entra();
    if (antes == c) return;
    if (antes) executa([this, antes] { saidaDoCampo(antes); });
    if (!c || m_campoComFoco != c) return;
    executa([this, c] { entradaNoCampo(c); });
    // A list that opens on entry opens also when the focus reaches it as the
    // window comes back (a rule moved it while a message box was up).
    if (motivo == Qt::ActiveWindowFocusReason && c->decl().x.lista.abreAoEntrar &&
        m_modo != Modo::Navegando)
        if (auto* lista = qobject_cast<QComboBox*>(agora))
            QTimer::singleShot(0, lista, [lista] {
                if (lista->hasFocus() && lista->isEnabled()) lista->showPopup();
            });
}

void Cadastro::age(Acao acao)
{
    switch (acao) {
    case Acao::Novo:
        return novo();
    case Acao::Alterar:
        return alterar();
    case Acao::Excluir:
        return excluir();
    case Acao::Pesquisa:
        return Pesquisa();
    case Acao::Primeiro:
        return primeiro();
    case Acao::Anterior:
        return anterior();
    case Acao::Proximo:
        return proximo();
    case Acao::Ultimo:
        return ultimo();
    case Acao::Confirma:
        return confirma();
    case Acao::Cancela:
        return cancela();
    case Acao::Sai:
        return sai();
    case Acao::Nada:
        return;
    }
}

bool Cadastro::teclaDaTela(QKeyEvent* e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    for (const TeclaDecl& t : m_decl.teclas) {
        if (t.tecla != e->key() || !t.modos.contem(m_modo)) continue;
        if (t.semModificadores &&
            (mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
            continue;
        // The search key belongs to the screens that have a search button.
        if (t.acao == Acao::Pesquisa && !botao(QStringLiteral("cmd_pesquisa"))) continue;
        executa([this, a = t.acao] { age(a); });
        return true;
    }
    return false;
}

bool Cadastro::teclaDoCampo(QObject* obj, QKeyEvent* e)
{
    if (codigoTecla(e) != 13) return false;
    Campo* c = campoDoWidget(obj);
    if (!c) return false;
    // Enter moves on: to the declared next control, else the next field, from
    // the last one to Ok.
    QString proximo = c->decl().x.desvio ? c->decl().x.desvio(*this) : QString();
    if (proximo.isEmpty()) proximo = c->decl().x.proximo;
    QWidget* destino =
        seguinteAoEnter(m_campos, c, proximo, [this](const QString& n) { return controle(n); });
    if (!destino) destino = botao(QStringLiteral("cmd_ok"));
    foca(destino, Qt::TabFocusReason);
    return true;
}

void Cadastro::entradaNoCampo(Campo* c)
{
    const CampoExtras& x = c->decl().x;
    if (x.aoEntrar && x.modosEntrada.contem(m_modo)) x.aoEntrar(*this, *c);
}

void Cadastro::saidaDoCampo(Campo* c)
{
    QWidget* f = c->widget();
    // A field that is being disabled or hidden (a confirmation showing the
    // record) is not left by the user; one whose tab page was turned away is.
    if (!f->isEnabled() || escondido(f) || m_encerrada) return;
    if (m_modo != Modo::Navegando) c->sai();
    const CampoExtras& x = c->decl().x;
    if (x.aoSair && x.modosSaida.contem(m_modo) && !x.aoSair(*this, *c)) {
        foca(f);
        return;
    }
    if (m_modo != Modo::Incluindo || c->vazio()) return;
    if (!m_chaveCampos.isEmpty() && c == m_chaveCampos.last() && m_decl.chave.verifica)
        verificaCodigo(c);
    else if (c == m_nome)
        verificaNome(c);
}

} // namespace qpx::screens
