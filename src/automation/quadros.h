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

// What the link makes of the reply to a read-price frame, judged by its length.
struct RespostaPreco
{
    enum class Tipo { Preco, Ocupado, Outra };
    Tipo tipo = Tipo::Outra;
    QString precoTexto; // Preco only: units digit, ",", three decimals ("3,459")
};
RespostaPreco interpretaResposta(const QByteArray& resposta);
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

// The controller's replies. The price reply puts the four price digits at
// characters 10 to 13, where the link reads them; its other characters are the
// simulator's own choice.
QByteArray respostaPreco(const QString& bico, Money preco);
QByteArray respostaOcupado(const QString& bico);

} // namespace qpx::automacao
