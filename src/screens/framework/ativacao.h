#pragma once
// The load and activation rules that every screen of the program shares: the
// load step runs at the first show; the activation step runs at the first
// activation and whenever the screen becomes active again, except when it only
// lost the activation to something it opened itself (a lookup, a message box,
// another screen), which leaves it as it was (`Desativado`).
#include <functional>

class QEvent;
class QObject;

namespace qpx::screens {

class ControleAtivacao
{
  public:
    ControleAtivacao(QObject* tela, std::function<void()> carrega, std::function<void()> ativacao);

    // From the screen's showEvent.
    void aoMostrar();
    // From the screen's event(): follows activation and deactivation.
    void aoEvento(const QEvent* e);

    bool desativado() const { return m_desativado; }

  private:
    void ativa();

    QObject* m_tela;
    std::function<void()> m_carrega;
    std::function<void()> m_ativacao;
    bool m_desativado = false;
    bool m_ativa = false;
    bool m_carregada = false;
};

} // namespace qpx::screens
