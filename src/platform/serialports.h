#pragma once
// Serial ports as the suite numbers them. Port n is COMn on Windows; on other
// systems it is the device named by the environment variable QPX_COMn when that
// is set (a USB adapter, a pseudo-terminal of a simulator), else /dev/ttyS(n-1).
#include <QString>

class QSerialPort;

namespace qpx::serial {

// The device that port `porta` opens; empty for numbers below 1.
QString dispositivo(int porta);
// "COM2 (/dev/ttyS1)" on this machine, "COM2" on Windows: what a message shows.
QString descricao(int porta);

// Applies a settings text of the form "9600,n,8,1" (baud, parity n/e/o/m/s,
// data bits 5-8, stop bits 1/1.5/2). False, with the port untouched, when the
// text does not have that form.
bool aplicaConfiguracao(QSerialPort& porta, const QString& configuracao);

} // namespace qpx::serial
