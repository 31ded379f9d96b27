// What the register does with keys and field events: the function keys (the
// screen sees them before its controls), Enter moving on, entering and
// leaving a field.
#include "screens/framework/cadastro.h"

#include "ui/picturebutton.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace qpx::screens {

Campo* Cadastro::campoDoWidget(const QObject* obj) const
{
    for (const auto& c : m_campos)
        if (c->widget() == obj) return c.get();
    // The buttons of an option pair belong to the pair.
    for (const auto& c : m_campos)
        if (c->tipo() == Tipo::Opcao && obj && obj->parent() == c->widget()) return c.get();
    return nullptr;
}

bool Cadastro::eventFilter(QObject* obj, QEvent* e)
{
    const QEvent::Type tipo = e->type();
    if (tipo != QEvent::KeyPress && tipo != QEvent::FocusOut && tipo != QEvent::FocusIn)
        return false;
    if (!obj->isWidgetType() || static_cast<QWidget*>(obj)->window() != this) return false;
    if (tipo == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(e);
        if (teclaDaTela(tecla)) return true;
        return teclaDoCampo(obj, tecla);
    }
    Campo* c = campoDoWidget(obj);
    if (!c) return false;
    if (tipo == QEvent::FocusIn) {
        c->entra();
        if (focoPeloUsuario(e)) executa([this, c] { entradaNoCampo(c); });
        return false;
    }
    // Another window (a message, a lookup) taking the focus is not leaving the field.
    if (focoPeloUsuario(e)) executa([this, c] { saidaDoCampo(c); });
    return false;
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
    QWidget* destino = proximo.isEmpty() ? nullptr : controle(proximo);
    if (!destino) {
        for (size_t i = 0; i + 1 < m_campos.size(); ++i)
            if (m_campos[i].get() == c) destino = m_campos[i + 1]->widget();
    }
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
    // record) is not left by the user.
    if (!f->isEnabled() || !f->isVisible() || m_encerrada) return;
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
