#pragma once
// The pump-nozzle register's link with the forecourt automation: the request
// files that ask the communicator program to free the serial port, the serial
// port itself with the read-price and set-price frames, and the restart of the
// communicator when the register closes. Every step leaves a line in the daily
// log; every failure the user must know about goes through the message service.
// Everything runs on the user-interface thread.
#include "services/money.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QSerialPort>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

namespace qpx {
namespace platform {
class WaitGuard;
}

// Key "Porta da Automacao" of section "CUPOM FISCAL" of "c:\Tolvera.Net\qpx.ini";
// 2 when it is missing or not a 16-bit number.
qint16 PortaDaAutomacao();

// Key "Confere Preco Enviado" of section "CUPOM FISCAL": only the exact "SIM"
// has a price sent to the pump read back and compared. Off when missing.
bool ConferePrecoEnviado();

class AutomacaoLink : public QObject
{
    Q_OBJECT
  public:
    // Nozzle-conversion table: the controller's nozzle code for a register
    // nozzle number, or nothing when the table has no row for it.
    using ConversaoBico = std::function<std::optional<QString>(int)>;
    using Relogio = std::function<QDateTime()>;
    using FonteNomeHost = std::function<QString()>;

    static constexpr int kIntervaloTimerMs = 500;
    static constexpr std::chrono::milliseconds kEsperaRespostaPadrao{7000};
    static constexpr std::chrono::milliseconds kEsperaLeituraPadrao{kIntervaloTimerMs};
    static QString configuracaoSerial() { return QStringLiteral("9600,n,8,1"); }

    explicit AutomacaoLink(QObject* parent = nullptr);
    ~AutomacaoLink() override;

    void setConversaoBico(ConversaoBico conversao) { m_conversao = std::move(conversao); }
    // Date and time of log texts and of request names (system clock when empty).
    void setRelogio(Relogio relogio) { m_relogio = std::move(relogio); }
    // This computer's name (ObtemNomeHost when empty).
    void setNomeHost(FonteNomeHost fonte) { m_nomeHost = std::move(fonte); }
    // How long an exchange waits for the communicator's reply, and how often it
    // looks for the reply file meanwhile.
    void setEsperaResposta(std::chrono::milliseconds limite,
                           std::chrono::milliseconds intervalo = std::chrono::milliseconds(50));
    // How long a price read that the screen waits for (lePrecoAgora) gives the
    // controller to answer; one timer tick unless set otherwise.
    void setEsperaLeitura(std::chrono::milliseconds limite) { m_esperaLeitura = limite; }
    // The screen's guard: while the exchange waits for the communicator, closing
    // the screen ends the wait at once and withdraws the request.
    void setGuarda(platform::WaitGuard* guarda);

    // --- Load of the register ---
    // "AUTOMACAO PAUSA" and, only when that was answered "OK", "AUTOMACAO FECHA".
    // True when the communicator closed. A screen closed during the first
    // exchange sends no second one.
    bool liberaPortaDoComunicador();
    // The communicator answered "OK" to this link's close request: it is this
    // link's to start again when the screen closes.
    bool comunicadorFechado() const { return m_comunicadorFechado; }
    // One request/reply exchange; True when the communicator answered exactly "OK"
    // in time. Screen events keep flowing while it waits.
    bool ComunicaAutomacaoTolvera(const QString& pComando, const QString& pParametro);

    // --- Every activation of the register ---
    // With the automation switch on: port number from PortaDaAutomacao, serial
    // settings, port opened when closed, no reading pending. Always: timer off.
    void ativa();
    // Port number and settings text used by the next AutomacaoAbrePorta.
    void definePorta(int porta, const QString& configuracao = configuracaoSerial());
    // Opens the port when it is closed. A failure is shown once (naming the port
    // and its device) and the register goes on without the automation.
    bool AutomacaoAbrePorta();
    bool portaAberta() const { return m_porta.isOpen(); }
    int porta() const { return m_numeroPorta; }

    // --- Prices ---
    QString ConverteBico(const QString& pBico);
    // Sale price entered while altering: converts the register's nozzle code,
    // sends the read-price frame and arms the timer, whose next tick reads the
    // reply for that same code.
    void solicitaPrecoAtual(int codigoBico);
    // The confirmed new price: logs the change, converts the code and sends the
    // set-price frame. False when nothing was sent (the user has been told why).
    bool enviaPrecoNovo(int codigoBico, Money precoAnterior, const QString& precoNovoTexto,
                        Money precoNovo);
    bool AutomacaoEnviaComandoPrecoNovo(const QString& pBico, Money preco);

    // One price read that the caller waits for, with no message to the user:
    // the read-price frame for the register's nozzle goes out, and the reply
    // is taken as soon as it is complete or once the read's limit has passed,
    // with the screen's events flowing meanwhile. A reading the sale-price
    // field had asked for is dropped. Logged as the field's reading is.
    struct LeituraPreco
    {
        enum class Resultado {
            Preco,       // the nozzle's price
            Ocupado,     // the nozzle is in use
            SemResposta, // nothing came back in time
            Invalida,    // something came back that is no price of this nozzle
            NaoEnviada,  // the port is closed or refused the frame
            Interrompida // the screen is closing
        };
        Resultado resultado = Resultado::SemResposta;
        Money preco = {};        // Preco only
        QString precoTexto = {}; // Preco only: "3,459"
    };
    LeituraPreco lePrecoAgora(int codigoBico);

    // A line of the screen's own in the daily log, stamped with the link's time.
    void registraNoLog(const QString& texto);

    bool leituraPendente() const { return m_pendente; }
    const QTimer& TimerAutomacao() const { return m_timer; }

    // --- Unload of the register ---
    // With the automation switch on: port closed, and the communicator program
    // started again when this link closed it (never a second instance beside
    // one that kept running).
    void encerra();

  signals:
    // A price read from the controller, as the sale-price field shows it ("3,459").
    void precoLido(const QString& texto);

  private:
    // Private because the timer tick must know the register's code that the
    // frame was sent for; solicitaPrecoAtual keeps the two together.
    void AutomacaoEnviaComandoPrecoAtual(const QString& pBico);
    void AutomacaoBuscaPreco(const QString& pBico);
    // The receive buffer emptied, then the read-price frame logged and written.
    bool enviaQuadroLeitura(const QString& pBico);
    // What the receive buffer holds, judged by its length and logged; a
    // count that is neither a price's nor a busy reply's stays in the buffer.
    LeituraPreco leResposta(const QString& pBico);
    void tick();
    // The device is gone: logged, the port closed, any reading dropped.
    void portaPerdida();
    QString hora() const;
    QDateTime agora() const;
    QString nomeHost() const;
    bool escreve(const QByteArray& quadro);

    QSerialPort m_porta;
    QTimer m_timer;
    int m_numeroPorta = 2;
    QString m_configuracao = configuracaoSerial();
    bool m_pendente = false;
    int m_codigoLeitura = 0;
    QString m_falhaAvisada;
    ConversaoBico m_conversao;
    Relogio m_relogio;
    FonteNomeHost m_nomeHost;
    std::chrono::milliseconds m_limiteResposta = kEsperaRespostaPadrao;
    std::chrono::milliseconds m_intervaloResposta{50};
    std::chrono::milliseconds m_esperaLeitura = kEsperaLeituraPadrao;
    QPointer<platform::WaitGuard> m_guarda;
    bool m_comunicadorFechado = false;
};

} // namespace qpx
