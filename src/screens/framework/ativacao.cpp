#include "screens/framework/ativacao.h"

#include <QEvent>
#include <QTimer>

namespace qpx::screens {

ControleAtivacao::ControleAtivacao(QObject* tela, std::function<void()> carrega,
                                   std::function<void()> ativacao)
    : m_tela(tela), m_carrega(std::move(carrega)), m_ativacao(std::move(ativacao))
{
}

void ControleAtivacao::aoMostrar()
{
    if (m_carregada) return;
    m_carregada = true;
    m_carrega();
    // The first activation, also where the window system activates no window
    // (a display without a window manager).
    QTimer::singleShot(0, m_tela, [this] { ativa(); });
}

void ControleAtivacao::ativa()
{
    if (m_ativa) return;
    m_ativa = true;
    m_ativacao();
}

void ControleAtivacao::aoEvento(const QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && m_carregada && !m_ativa) {
        m_ativa = true;
        if (m_desativado)
            // Back from a lookup, a message or another screen: left as it was.
            m_desativado = false;
        else
            m_ativacao();
    } else if (e->type() == QEvent::WindowDeactivate && m_ativa) {
        m_ativa = false;
        m_desativado = true;
    }
}

} // namespace qpx::screens
