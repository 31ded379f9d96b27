#pragma once
// The automation communicator's side of the request/reply exchange, for the
// tests, the demo and a desk without the real communicator: it takes the ready
// requests ("Pedido_*.AUT") from the request folder and writes the reply
// ("Retorno_" + the request's date, time and ".AUT") into the reply folder.
#include <QObject>
#include <QString>
#include <QTimer>

namespace qpx::automacao {

class SimuladorComunicador : public QObject
{
    Q_OBJECT
  public:
    enum class Modo {
        Responde, // takes each request and replies
        Silencio, // leaves the requests where they are, as when nobody runs
        Engole,   // takes each request and never replies
    };

    struct Pedido
    {
        QString arquivo; // host path of the ready request
        QString comando;
        QString origem;
        QString parametro;
        QString resposta; // the "Retorno" written; empty when none was
    };

    // Both folders are host paths.
    SimuladorComunicador(const QString& pastaPedidos, const QString& pastaRespostas,
                         QObject* parent = nullptr);

    void setModo(Modo modo) { m_modo = modo; }
    // The "Retorno" for every command; when empty, "OK" for "AUTOMACAO PAUSA" and
    // "AUTOMACAO FECHA" and "COMANDO DESCONHECIDO" for anything else.
    void setResposta(const QString& resposta) { m_resposta = resposta; }
    // Milliseconds between taking a request and writing its reply.
    void setAtraso(int ms) { m_atrasoMs = ms; }

    // Looks into the request folder every `intervaloMs` until para().
    void inicia(int intervaloMs = 50);
    void para() { m_timer.stop(); }
    // One look into the request folder; the number of requests taken.
    int verifica();

    QString pastaPedidos() const { return m_pastaPedidos; }
    QString pastaRespostas() const { return m_pastaRespostas; }

    static QString descreve(const Pedido& pedido);

  signals:
    void pedidoTratado(const qpx::automacao::SimuladorComunicador::Pedido& pedido);
    // A reply that could not be written (folder missing, no rights).
    void falha(const QString& mensagem);

  private:
    void escreveResposta(const Pedido& pedido);

    QString m_pastaPedidos;
    QString m_pastaRespostas;
    Modo m_modo = Modo::Responde;
    QString m_resposta;
    int m_atrasoMs = 0;
    QTimer m_timer;
};

} // namespace qpx::automacao
