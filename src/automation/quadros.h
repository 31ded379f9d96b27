#pragma once
// The frames of the pump controller's serial protocol, shared by the link and by
// the controller simulator. Frames are ASCII; the checksum is the sum of the
// character codes from the '&' to the last character before the checksum,
// modulo 256, as two upper-case hexadecimal digits.
#include "services/money.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace qpx::automacao {

QByteArray checksum(QByteArrayView corpo);

// "(&T" + bico + "U" + checksum + ")".
QByteArray quadroLeituraPreco(const QString& bico);

// The four price digits: units digit and three decimals of the price rounded to
// 3 decimals (3.459 gives "3459"). Empty for a negative price or one of 10.000
// or more, which those digits cannot carry.
std::optional<QByteArray> digitosPreco(Money preco);

// "(&U" + bico + "10" + digits + checksum + ")"; empty when the price does not fit.
std::optional<QByteArray> quadroPrecoNovo(const QString& bico, Money preco);

// What the link makes of the reply to a read-price frame for nozzle `bico`
// (the code the frame carried). A reply of the price's length is a price only
// when its checksum is right, its four price digits are digits and it names
// that same nozzle; otherwise it is Invalida and its digits are not used.
struct RespostaPreco
{
    enum class Tipo { Preco, Ocupado, Invalida, Outra };
    Tipo tipo = Tipo::Outra;
    QString precoTexto; // Preco only: units digit, ",", three decimals ("3,459")
};
RespostaPreco interpretaResposta(const QByteArray& resposta, const QString& bico);
constexpr qsizetype kTamanhoRespostaPreco = 16;
constexpr qsizetype kTamanhoRespostaOcupado = 5;

// The controller's side: what a complete frame asks for.
struct QuadroRecebido
{
    enum class Tipo { LeituraPreco, PrecoNovo, Desconhecido };
    Tipo tipo = Tipo::Desconhecido;
    QString bico;
    Money preco; // PrecoNovo only
    bool checksumValido = false;
    QByteArray checksumEsperado; // what the frame should have carried
};
// `quadro` is one frame from "(" to ")".
QuadroRecebido analisaQuadro(const QByteArray& quadro);

// The controller's replies. The price reply is "(&T", the nozzle's two
// characters, "1000", the four price digits at characters 10 to 13, the
// checksum of characters 2 to 13 and ")".
QByteArray respostaPreco(const QString& bico, Money preco);
QByteArray respostaOcupado(const QString& bico);

} // namespace qpx::automacao
