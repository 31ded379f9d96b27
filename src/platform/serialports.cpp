/*
 * Translates the suite's port numbers and settings texts into what QSerialPort needs. dispositivo
 * gives the device to open, descricao builds the text shown for it, and aplicaConfiguracao sets up
 * a port object the caller owns.
 */
#include "platform/serialports.h"

#include <QSerialPort>
#include <QStringList>

namespace qpx::serial {

QString dispositivo(int porta)
{
    if (porta < 1) return QString();
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(porta);
#else
    // Port 3 looks at QPX_COM3 first and falls back to /dev/ttyS2, as the ttyS devices count from
    // 0. An empty variable counts as unset.
    const QByteArray variavel = QByteArrayLiteral("QPX_COM") + QByteArray::number(porta);
    const QString definido = qEnvironmentVariable(variavel.constData());
    if (!definido.isEmpty()) return definido;
    return QStringLiteral("/dev/ttyS%1").arg(porta - 1);
#endif
}

QString descricao(int porta)
{
    const QString com = QStringLiteral("COM%1").arg(porta);
#ifdef Q_OS_WIN
    return com;
#else
    const QString dev = dispositivo(porta);
    // A number below 1 has no device, so only the COM name is shown.
    return dev.isEmpty() ? com : com + QStringLiteral(" (") + dev + QLatin1Char(')');
#endif
}

bool aplicaConfiguracao(QSerialPort& porta, const QString& configuracao)
{
    const QStringList partes = configuracao.split(QLatin1Char(','));
    // Empty parts are kept by the split, so a trailing comma makes five parts and is refused.
    if (partes.size() != 4) return false;
    bool ok = false;
    const int baud = partes[0].trimmed().toInt(&ok);
    if (!ok || baud <= 0) return false;

    QSerialPort::Parity paridade;
    const QString p = partes[1].trimmed().toLower();
    if (p == QLatin1String("n"))
        paridade = QSerialPort::NoParity;
    else if (p == QLatin1String("e"))
        paridade = QSerialPort::EvenParity;
    else if (p == QLatin1String("o"))
        paridade = QSerialPort::OddParity;
    else if (p == QLatin1String("m"))
        paridade = QSerialPort::MarkParity;
    else if (p == QLatin1String("s"))
        paridade = QSerialPort::SpaceParity;
    else
        return false;

    const int bits = partes[2].trimmed().toInt(&ok);
    if (!ok || bits < 5 || bits > 8) return false;

    QSerialPort::StopBits parada;
    const QString s = partes[3].trimmed();
    if (s == QLatin1String("1"))
        parada = QSerialPort::OneStop;
    else if (s == QLatin1String("1.5"))
        parada = QSerialPort::OneAndHalfStop;
    else if (s == QLatin1String("2"))
        parada = QSerialPort::TwoStop;
    else
        return false;

    // The port is touched only from here on, after all four parts were accepted; a bad stop-bits
    // text therefore leaves the earlier settings alone.
    porta.setBaudRate(baud);
    porta.setParity(paridade);
    // The cast is valid because the enum's values are the bit counts, 5 to 8, checked above.
    porta.setDataBits(static_cast<QSerialPort::DataBits>(bits));
    porta.setStopBits(parada);
    return true;
}

} // namespace qpx::serial
