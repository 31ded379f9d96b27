/*
 * Builds and parses the text frames of the price exchange, keeping no state between calls. One
 * half is the register's side: read and set requests, and the judging of replies. The other half
 * is the controller's side: analisaQuadro takes a request apart and the two resposta functions
 * build answers. Both sides share checksum and digitosPreco, so a change there alters requests and
 * replies together.
 */
#include "automation/quadros.h"

namespace qpx::automacao {
namespace {
bool todosDigitos(QByteArrayView v)
{
    for (char c : v)
        if (c < '0' || c > '9') return false;
    return !v.isEmpty();
}

// The nozzle as the reply's two fixed places carry it: a longer code keeps its
// last two characters, a shorter one gets a leading zero.
QByteArray bicoDoisCaracteres(const QString& bico)
{
    QByteArray b = bico.toLatin1().right(2);
    while (b.size() < 2)
        b.prepend('0');
    return b;
}
} // namespace

// Sums the bytes modulo 256 as two upper-case hex digits. "&T01U" adds up to 304, leaving 48, so
// the result is "30".
QByteArray checksum(QByteArrayView corpo)
{
    unsigned soma = 0;
    for (char c : corpo)
        soma += static_cast<unsigned char>(c);
    return QByteArray::number(soma % 256, 16).toUpper().rightJustified(2, '0');
}

QByteArray quadroLeituraPreco(const QString& bico)
{
    const QByteArray corpo = QByteArrayLiteral("&T") + bico.toLatin1() + 'U';
    return '(' + corpo + checksum(corpo) + ')';
}

std::optional<QByteArray> digitosPreco(Money preco)
{
    // Units are ten-thousandths: 3.459 is 34590 units and becomes "3459". Four digits stop at
    // 9.999, so 10.000 gives nothing.
    const std::int64_t milesimos = preco.rounded(3).units() / 10;
    if (milesimos < 0 || milesimos > 9999) return std::nullopt;
    return QByteArray::number(static_cast<qlonglong>(milesimos)).rightJustified(4, '0');
}

std::optional<QByteArray> quadroPrecoNovo(const QString& bico, Money preco)
{
    const std::optional<QByteArray> digitos = digitosPreco(preco);
    if (!digitos) return std::nullopt;
    const QByteArray corpo = QByteArrayLiteral("&U") + bico.toLatin1() + "10" + *digitos;
    return '(' + corpo + checksum(corpo) + ')';
}

RespostaPreco interpretaResposta(const QByteArray& resposta, const QString& bico)
{
    RespostaPreco r;
    if (resposta.size() == kTamanhoRespostaPreco) {
        // A reply of the right length can still be line noise, a reply to an
        // earlier frame for another nozzle, or cut and joined: the price is
        // taken only when all of it holds together.
        const QByteArrayView v(resposta);
        // In "(&T011000345971)" the body is places 1 to 12, the checksum "71" 13 and 14, the
        // nozzle "01" 3 and 4, and the price "3459" 9 to 12.
        const bool somaConfere = checksum(v.sliced(1, 12)) == v.sliced(13, 2);
        const QByteArrayView digitos = v.sliced(9, 4);
        const bool mesmoBico = v.sliced(3, 2) == bicoDoisCaracteres(bico);
        if (!somaConfere || !todosDigitos(digitos) || !mesmoBico) {
            r.tipo = RespostaPreco::Tipo::Invalida;
            return r;
        }
        r.tipo = RespostaPreco::Tipo::Preco;
        r.precoTexto = QString::fromLatin1(digitos.first(1)) + QLatin1Char(',') +
                       QString::fromLatin1(digitos.sliced(1));
    } else if (resposta.size() == kTamanhoRespostaOcupado) {
        r.tipo = RespostaPreco::Tipo::Ocupado;
    }
    return r;
}

QuadroRecebido analisaQuadro(const QByteArray& quadro)
{
    QuadroRecebido q;
    // "(" + "&X" + at least one nozzle character + ... + two checksum digits + ")"
    if (quadro.size() < 8 || !quadro.startsWith("(&") || !quadro.endsWith(')')) return q;
    const QByteArrayView corpo = QByteArrayView(quadro).sliced(1, quadro.size() - 4);
    const QByteArrayView recebido = QByteArrayView(quadro).sliced(quadro.size() - 3, 2);
    q.checksumEsperado = checksum(corpo);
    // A mismatch is only recorded; the fields below are still filled, so callers must look at this
    // flag themselves.
    q.checksumValido = recebido == q.checksumEsperado;

    const char comando = corpo[1];
    if (comando == 'T' && corpo.endsWith('U') && corpo.size() >= 4) {
        q.tipo = QuadroRecebido::Tipo::LeituraPreco;
        // The nozzle has no fixed width here; it is whatever remains after "&T" and the final "U".
        q.bico = QString::fromLatin1(corpo.sliced(2, corpo.size() - 3));
    } else if (comando == 'U' && corpo.size() >= 9) {
        // Counted from the end because the nozzle's width varies: "&U01103459" ends in level "10"
        // and digits "3459", which become 34590 units.
        const QByteArrayView nivel = corpo.sliced(corpo.size() - 6, 2);
        const QByteArrayView digitos = corpo.sliced(corpo.size() - 4);
        if (nivel == "10" && todosDigitos(digitos)) {
            q.tipo = QuadroRecebido::Tipo::PrecoNovo;
            q.bico = QString::fromLatin1(corpo.sliced(2, corpo.size() - 8));
            q.preco = Money::fromUnits(digitos.toByteArray().toLongLong() * 10);
        }
    }
    return q;
}

QByteArray respostaPreco(const QString& bico, Money preco)
{
    // A price that four digits cannot hold is answered as 9.999.
    const QByteArray digitos = digitosPreco(preco).value_or(QByteArrayLiteral("9999"));
    const QByteArray corpo = QByteArrayLiteral("&T") + bicoDoisCaracteres(bico) + "1000" + digitos;
    return '(' + corpo + checksum(corpo) + ')';
}

QByteArray respostaOcupado(const QString& bico)
{
    return QByteArrayLiteral("(B") + bicoDoisCaracteres(bico) + ')';
}

} // namespace qpx::automacao
