/*
 * Plays a pump controller's end of the serial link on a pseudo-terminal, from raw bytes to
 * replies. abre sets up the terminal pair and a notifier, which calls le whenever bytes reach the
 * master. le hands them to recebe, which cuts them into frames that trataQuadro checks and
 * answers, and each outcome becomes an event. The events are emitted before the joined replies go
 * out through envia, at once or after the set delay. An unfinished frame, the prices and the modes
 * stay in the engine between calls.
 */
#include "automation/simuladorbomba.h"

#include <QSocketNotifier>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace qpx::automacao {
namespace {
// The limit is tested only after the check for ")", so a frame closed by its 65th byte is still
// handled, while 65 bytes without ")" are dropped.
constexpr qsizetype kMaiorQuadro = 64;

QString precoTexto(Money preco)
{
    const QByteArray d = digitosPreco(preco).value_or(QByteArrayLiteral("????"));
    return QString::fromLatin1(d.left(1)) + QLatin1Char(',') + QString::fromLatin1(d.mid(1));
}
} // namespace

// A nozzle's own mode wins over the "*" entry, and with neither the nozzle replies with its price.
MotorBomba::Modo MotorBomba::modo(const QString& bico) const
{
    if (m_modos.contains(bico)) return m_modos.value(bico);
    return m_modos.value(QStringLiteral("*"), Modo::Preco);
}

// Works byte by byte and keeps the unfinished frame in m_pendente, so one call may complete a
// frame begun in an earlier one, or several frames whose replies are joined in order. eventos must
// not be null.
QByteArray MotorBomba::recebe(const QByteArray& bytes, QList<Evento>* eventos)
{
    QByteArray saida;
    for (char c : bytes) {
        if (c == '(') {
            // A new frame start drops any unfinished one, as a controller resynchronises.
            m_pendente = QByteArray(1, c);
            continue;
        }
        // Bytes outside a frame are skipped without an event; after an oversized frame this lasts
        // until the next "(".
        if (m_pendente.isEmpty()) continue;
        m_pendente.append(c);
        if (c == ')') {
            saida += trataQuadro(m_pendente, eventos);
            m_pendente.clear();
        } else if (m_pendente.size() > kMaiorQuadro) {
            eventos->append({Evento::Tipo::QuadroDesconhecido, {}, {}, m_pendente, {}});
            m_pendente.clear();
        }
    }
    return saida;
}

// Only a recognised read-price frame with a right checksum can get a reply; the other outcomes
// return empty and show only as events.
QByteArray MotorBomba::trataQuadro(const QByteArray& quadro, QList<Evento>* eventos)
{
    const QuadroRecebido q = analisaQuadro(quadro);
    if (q.tipo == QuadroRecebido::Tipo::Desconhecido) {
        eventos->append({Evento::Tipo::QuadroDesconhecido, {}, {}, quadro, {}});
        return {};
    }
    if (!q.checksumValido) {
        eventos->append({Evento::Tipo::ChecksumInvalido, q.bico, {}, quadro, q.checksumEsperado});
        return {};
    }
    if (q.tipo == QuadroRecebido::Tipo::PrecoNovo) {
        // The "*" entry holds for every nozzle; removing a single nozzle's entry does not exempt
        // it.
        if (m_ignoraPrecoNovo.contains(q.bico) || m_ignoraPrecoNovo.contains(QStringLiteral("*"))) {
            eventos->append({Evento::Tipo::PrecoNovoIgnorado, q.bico, q.preco, quadro, {}});
            return {};
        }
        m_precos.insert(q.bico, q.preco);
        eventos->append({Evento::Tipo::PrecoNovo, q.bico, q.preco, quadro, {}});
        return {};
    }
    const Money p = preco(q.bico);
    eventos->append({Evento::Tipo::LeituraPreco, q.bico, p, quadro, {}});
    // A fixed reply goes before the mode, and an empty one counts too: the nozzle then stays
    // silent. The read event is already recorded, with the nozzle's price, whatever is sent.
    if (m_respostas.contains(q.bico)) return m_respostas.value(q.bico);
    switch (modo(q.bico)) {
    case Modo::Preco:
        return respostaPreco(q.bico, p);
    case Modo::Ocupado:
        return respostaOcupado(q.bico);
    case Modo::Mudo:
        break;
    }
    return {};
}

SimuladorBomba::SimuladorBomba(QObject* parent) : QObject(parent) {}

SimuladorBomba::~SimuladorBomba()
{
#ifdef Q_OS_UNIX
    // The notifier goes before its descriptor is closed; left to the QObject parent, it would
    // outlive the descriptor it watches.
    delete m_notificador;
    if (m_escravoReserva >= 0) ::close(m_escravoReserva);
    if (m_mestre >= 0) ::close(m_mestre);
#endif
}

bool SimuladorBomba::abre()
{
#ifdef Q_OS_UNIX
    // Reads errno, so it has to run straight after the failed call. Descriptors opened by then
    // stay in their members for the destructor to close.
    const auto falha = [this](const char* passo) {
        m_erro = QString::fromLatin1(passo) + QStringLiteral(": ") +
                 QString::fromLocal8Bit(std::strerror(errno));
        return false;
    };
    m_mestre = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_mestre < 0) return falha("posix_openpt");
    // The slave can be opened only after both calls have succeeded.
    if (::grantpt(m_mestre) != 0 || ::unlockpt(m_mestre) != 0) return falha("grantpt/unlockpt");
    const char* nome = ::ptsname(m_mestre);
    if (!nome) return falha("ptsname");
    m_dispositivo = QString::fromLocal8Bit(nome);
    // Holding the slave open keeps the master readable while the link closes and
    // reopens its port, and raw mode keeps the line discipline from echoing frames.
    m_escravoReserva = ::open(nome, O_RDWR | O_NOCTTY);
    if (m_escravoReserva < 0) return falha("open slave");
    termios modo{};
    if (::tcgetattr(m_escravoReserva, &modo) != 0) return falha("tcgetattr");
    ::cfmakeraw(&modo);
    if (::tcsetattr(m_escravoReserva, TCSANOW, &modo) != 0) return falha("tcsetattr");
    ::fcntl(m_mestre, F_SETFL, ::fcntl(m_mestre, F_GETFL) | O_NONBLOCK);
    m_notificador = new QSocketNotifier(m_mestre, QSocketNotifier::Read, this);
    connect(m_notificador, &QSocketNotifier::activated, this, &SimuladorBomba::le);
    return true;
#else
    m_erro = QStringLiteral("pseudo-terminais existem só em sistemas POSIX");
    return false;
#endif
}

void SimuladorBomba::le()
{
#ifdef Q_OS_UNIX
    QByteArray recebido;
    char buffer[256];
    // Reads until nothing is left, which depends on abre having made the master non-blocking;
    // otherwise the read after the last byte would hang the event loop.
    for (;;) {
        const ssize_t n = ::read(m_mestre, buffer, sizeof buffer);
        if (n <= 0) break;
        recebido.append(buffer, n);
    }
    if (recebido.isEmpty()) return;
    QList<MotorBomba::Evento> eventos;
    const QByteArray resposta = m_motor.recebe(recebido, &eventos);
    for (const MotorBomba::Evento& e : eventos)
        emit evento(e);
    if (resposta.isEmpty()) return;
    // The timer keeps its own copy of the reply and is tied to this object, so nothing is sent
    // once the simulator is destroyed.
    if (m_atrasoMs > 0)
        QTimer::singleShot(m_atrasoMs, this, [this, resposta] { envia(resposta); });
    else
        envia(resposta);
#endif
}

// One write may take only part of the bytes, so feito marks where the next starts. An interrupted
// write is repeated; any other failure ends the sending.
void SimuladorBomba::envia(const QByteArray& bytes)
{
#ifdef Q_OS_UNIX
    qsizetype feito = 0;
    while (feito < bytes.size()) {
        const ssize_t n = ::write(m_mestre, bytes.constData() + feito, bytes.size() - feito);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        feito += n;
    }
#else
    Q_UNUSED(bytes);
#endif
}

QString SimuladorBomba::descreve(const MotorBomba::Evento& e)
{
    const QString quadro = QString::fromLatin1(e.quadro);
    switch (e.tipo) {
    case MotorBomba::Evento::Tipo::LeituraPreco:
        // The single arg call replaces all the markers in one pass, so a "%1" among the received
        // bytes is printed as it is.
        return QStringLiteral("LEITURA bico=%1 preco=%2 quadro=%3")
            .arg(e.bico, precoTexto(e.preco), quadro);
    case MotorBomba::Evento::Tipo::PrecoNovo:
        return QStringLiteral("PRECO NOVO bico=%1 preco=%2 quadro=%3")
            .arg(e.bico, precoTexto(e.preco), quadro);
    case MotorBomba::Evento::Tipo::PrecoNovoIgnorado:
        return QStringLiteral("PRECO IGNORADO bico=%1 preco=%2 quadro=%3")
            .arg(e.bico, precoTexto(e.preco), quadro);
    case MotorBomba::Evento::Tipo::ChecksumInvalido:
        return QStringLiteral("CHECKSUM INVALIDO quadro=%1 esperado=%2")
            .arg(quadro, QString::fromLatin1(e.checksumEsperado));
    case MotorBomba::Evento::Tipo::QuadroDesconhecido:
        break;
    }
    return QStringLiteral("QUADRO DESCONHECIDO quadro=%1").arg(quadro);
}

} // namespace qpx::automacao
