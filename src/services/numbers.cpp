/*
 * Turns typed amounts into Money by two separate routes. ConverteNumero trims the text, splitSign
 * takes off a leading sign, readGeneral finds the last separator and readDigits makes one pass
 * over the rest, building the count of ten-thousandths; ConverteValor and ConvertePreco lead into
 * the same route. A failure returns zero, so only erro tells it from a real 0. NumeroSimples
 * shares none of this: it reports no error and stops at the end of the range.
 */
#include "services/numbers.h"

#include "services/textpieces.h"

#include <limits>

namespace qpx {
namespace {
__extension__ typedef __int128 i128;
constexpr i128 kMaxUnits = std::numeric_limits<std::int64_t>::max();

QStringView trimmedSpace(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].isSpace())
        ++b;
    while (e > b && s[e - 1].isSpace())
        --e;
    return s.sliced(b, e - b);
}

bool isSeparator(QChar c)
{
    return c == u',' || c == u'.';
}

bool isGroupingChar(QChar c)
{
    return isSeparator(c) || c.isSpace();
}

Money fail(ErroNumero* erro, ErroNumero why)
{
    if (erro) *erro = why;
    return Money();
}

// `body` is the text without its sign; `decimal` the index of its decimal
// separator, or -1 when it has none.
Money readDigits(QStringView body, qsizetype decimal, bool negative, ErroNumero* erro)
{
    i128 units = 0;
    int fracDigits = 0;
    bool roundUp = false;
    bool anyDigit = false;
    // For "1.234,56" decimal is 5: the digits before it build 1234, those after it make 123456,
    // and the two missing decimals bring it to 12345600 units.
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        if (!text::isAsciiDigit(c)) {
            if (!isGroupingChar(c)) return fail(erro, ErroNumero::Invalido);
            continue;
        }
        anyDigit = true;
        const int d = c.unicode() - u'0';
        if (decimal < 0 || i < decimal) {
            units = units * 10 + d;
            // Stopping here bounds the whole part, so the four decimals still to come fit in 128
            // bits whatever the length of the text.
            if (units > kMaxUnits) return fail(erro, ErroNumero::Estouro);
        } else if (fracDigits < Money::kDecimals) {
            units = units * 10 + d;
            ++fracDigits;
        } else if (fracDigits == Money::kDecimals) {
            roundUp = d >= 5;
            ++fracDigits;
        }
    }
    if (!anyDigit) return fail(erro, ErroNumero::Invalido);
    for (; fracDigits < Money::kDecimals; ++fracDigits)
        units *= 10;
    if (roundUp) ++units;
    // The magnitude is tested before the sign is applied, so -u below cannot overflow.
    if (units > kMaxUnits) return fail(erro, ErroNumero::Estouro);
    // Success also writes erro, which clears a reason left by an earlier call.
    if (erro) *erro = ErroNumero::Nenhum;
    const auto u = static_cast<std::int64_t>(units);
    return Money::fromUnits(negative ? -u : u);
}

struct Signed
{
    QStringView body;
    bool negative = false;
};

Signed splitSign(QStringView t)
{
    if (!t.isEmpty() && (t[0] == u'-' || t[0] == u'+')) return {t.sliced(1), t[0] == u'-'};
    return {t, false};
}

Money readGeneral(QStringView t, ErroNumero* erro)
{
    const Signed s = splitSign(t);
    // Scans backwards over the body without its sign, so the index is the one readDigits counts
    // by; with no separator it ends at -1, which readDigits takes for a whole number.
    qsizetype decimal = s.body.size() - 1;
    while (decimal >= 0 && !isSeparator(s.body[decimal]))
        --decimal;
    return readDigits(s.body, decimal, s.negative, erro);
}

} // namespace

Money ConverteNumero(QStringView texto, ErroNumero* erro)
{
    const QStringView t = trimmedSpace(texto);
    if (t.isEmpty()) {
        if (erro) *erro = ErroNumero::Nenhum;
        return Money();
    }
    return readGeneral(t, erro);
}

// In a text formatted with two (four) decimals the separator two (four) places
// from the end is also the last one, so the general reading is the same; and
// a text not so formatted is better read in full than cut at a fixed place.
Money ConverteValor(QStringView texto, ErroNumero* erro)
{
    return ConverteNumero(texto, erro);
}

Money ConvertePreco(QStringView texto, ErroNumero* erro)
{
    return ConverteNumero(texto, erro);
}

QString MensagemErroNumero(ErroNumero erro)
{
    switch (erro) {
    case ErroNumero::Nenhum:
        break;
    case ErroNumero::Invalido:
        return QStringLiteral("O valor informado não é um número válido.");
    case ErroNumero::Estouro:
        return QStringLiteral("O valor informado excede o limite permitido.");
    }
    return QString();
}

Money NumeroSimples(QStringView texto)
{
    qsizetype i = 0;
    while (i < texto.size() && (texto[i] == u' ' || texto[i] == u'\t'))
        ++i;
    bool negativo = false;
    if (i < texto.size() && (texto[i] == u'-' || texto[i] == u'+')) negativo = texto[i++] == u'-';
    constexpr std::int64_t kLimite = std::numeric_limits<std::int64_t>::max();
    std::int64_t unidades = 0;
    bool estouro = false;
    for (; i < texto.size() && texto[i] >= u'0' && texto[i] <= u'9'; ++i) {
        const int d = texto[i].unicode() - u'0';
        // Tested before multiplying, so the 64 bits never overflow: the largest whole part is
        // 922337203685477, so after 92233720368547 a 7 still fits and an 8 does not.
        if (unidades > (kLimite / Money::kScale - d) / 10) estouro = true;
        if (!estouro) unidades = unidades * 10 + d;
    }
    std::int64_t decimos = 0;
    if (i < texto.size() && texto[i] == u'.') {
        std::int64_t passo = Money::kScale / 10;
        for (++i; i < texto.size() && texto[i] >= u'0' && texto[i] <= u'9'; ++i) {
            const int d = texto[i].unicode() - u'0';
            if (passo == 0) {
                // The fifth decimal rounds the fourth; the rest is dropped.
                if (d >= 5) ++decimos;
                break;
            }
            decimos += d * passo;
            passo /= 10;
        }
    }
    // decimos can reach 10000 (0.99995 gives 9999 + 1), which carries into the whole part here.
    // Taking it from the limit keeps the comparison itself from overflowing.
    unidades = estouro || unidades * Money::kScale > kLimite - decimos
                   ? kLimite
                   : unidades * Money::kScale + decimos;
    const Money m = Money::fromUnits(unidades);
    return negativo ? -m : m;
}

} // namespace qpx
