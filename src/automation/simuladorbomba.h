#pragma once
// A pump controller that answers the link's frames, for the tests, the demo and
// a person at a desk without a forecourt: on this machine it sits on the master
// side of a pseudo-terminal whose slave device the link opens as its serial port.
#include "automation/quadros.h"
#include "services/money.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace qpx::automacao {

// The protocol side alone, with no device: bytes in, replies out.
class MotorBomba
{
  public:
    // What the controller does with a read-price frame for a nozzle.
    enum class Modo { Preco, Ocupado, Mudo };

    struct Evento
    {
        enum class Tipo {
            LeituraPreco,
            PrecoNovo,
            PrecoNovoIgnorado,
            ChecksumInvalido,
            QuadroDesconhecido
        };
        Tipo tipo;
        QString bico;
        Money preco; // the price replied (LeituraPreco) or asked for (PrecoNovo*)
        QByteArray quadro;
        QByteArray checksumEsperado; // ChecksumInvalido only
    };

    void definePrecoPadrao(Money preco) { m_precoPadrao = preco; }
    void definePreco(const QString& bico, Money preco) { m_precos.insert(bico, preco); }
    Money preco(const QString& bico) const { return m_precos.value(bico, m_precoPadrao); }
    // "*" sets the mode of every nozzle without one of its own.
    void defineModo(const QString& bico, Modo modo) { m_modos.insert(bico, modo); }
    Modo modo(const QString& bico) const;
    // Answers read-price frames for `bico` with exactly these bytes, whatever its
    // mode: line noise, a reply naming another nozzle, a bad checksum.
    void defineResposta(const QString& bico, const QByteArray& resposta)
    {
        m_respostas.insert(bico, resposta);
    }

    // Set-price frames for `bico` ("*": every nozzle) are taken but the price
    // stays: a pump in manual mode, a command that the controller dropped.
    void defineIgnoraPrecoNovo(const QString& bico, bool ignora = true)
    {
        if (ignora)
            m_ignoraPrecoNovo.insert(bico, true);
        else
            m_ignoraPrecoNovo.remove(bico);
    }

    // Takes received bytes (frames may arrive in pieces) and returns what the
    // controller answers; what happened is appended to *eventos.
    QByteArray recebe(const QByteArray& bytes, QList<Evento>* eventos);

  private:
    QByteArray trataQuadro(const QByteArray& quadro, QList<Evento>* eventos);

    QByteArray m_pendente;
    QHash<QString, Money> m_precos;
    QHash<QString, Modo> m_modos;
    QHash<QString, QByteArray> m_respostas;
    QHash<QString, bool> m_ignoraPrecoNovo;
    Money m_precoPadrao = Money::fromInteger(5);
};

// The engine on a pseudo-terminal (POSIX only).
class SimuladorBomba : public QObject
{
    Q_OBJECT
  public:
    explicit SimuladorBomba(QObject* parent = nullptr);
    ~SimuladorBomba() override;

    // Creates the pseudo-terminal; false with the reason in erro() on failure.
    bool abre();
    // The device the link opens (e.g. "/dev/pts/3").
    QString dispositivo() const { return m_dispositivo; }
    QString erro() const { return m_erro; }

    MotorBomba& motor() { return m_motor; }
    // Replies leave this many milliseconds after their frame (0: at once).
    void setAtraso(int ms) { m_atrasoMs = ms; }

    // Text of an event as the tool prints it.
    static QString descreve(const MotorBomba::Evento& evento);

  signals:
    void evento(const qpx::automacao::MotorBomba::Evento& evento);

  private:
    void le();
    void envia(const QByteArray& bytes);

    MotorBomba m_motor;
    int m_mestre = -1;
    int m_escravoReserva = -1;
    QSocketNotifier* m_notificador = nullptr;
    QString m_dispositivo;
    QString m_erro;
    int m_atrasoMs = 0;
};

} // namespace qpx::automacao
