/*
 * Works out both check digits of a CPF or CNPJ and compares them with the ones given. DigitosCPF
 * and DigitosCNPJ hand their own weights and character values to one shared template; the Valida
 * functions call them and, on a mismatch, show the right digits in a message box. No state is kept
 * between calls.
 */
#include "services/documents.h"

#include "services/messages.h"
#include "services/textpieces.h"

#include <span>

namespace qpx {
namespace {

constexpr QStringView kWrongDigit = u" está com o dígito errado!\nO dígito correto é: ";

int cpfValue(QChar c)
{
    // Anything but a digit adds nothing, yet still takes up a position and its weight.
    return text::isAsciiDigit(c) ? c.unicode() - u'0' : 0;
}

int cnpjValue(QChar c)
{
    // 'A' (65) gives 17 and 'Z' (90) gives 42; a lowercase letter falls through to 0.
    if (text::isAsciiDigit(c) || (c.unicode() >= u'A' && c.unicode() <= u'Z'))
        return c.unicode() - u'0';
    return 0;
}

int checkDigit(int sum)
{
    const int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}

// The size of w1 sets how many characters are read, so w2 must hold at least as many weights.
template <typename Value>
DigitosVerificadores compute(QStringView c, std::span<const int> w1, std::span<const int> w2,
                             Value value)
{
    int s1 = 0, s2 = 0;
    for (size_t i = 0; i < w1.size(); ++i) {
        const int v = value(text::at(c, qsizetype(i) + 1));
        s1 += v * w1[i];
        s2 += v * w2[i];
    }
    const int d1 = checkDigit(s1);
    // The first digit enters the second sum with weight 2, so it must be known by now. For
    // "111444777" s1 is 162, remainder 8, digit 3; s2 is 198 + 6 = 204, remainder 6, digit 5.
    const int d2 = checkDigit(s2 + d1 * 2);
    return {d1, d2};
}

bool matches(QChar c, int digit)
{
    return text::isAsciiDigit(c) && c.unicode() - u'0' == digit;
}

QString digitsText(DigitosVerificadores d)
{
    return text::concat(u'"', QString::number(d.primeiro), QString::number(d.segundo), u'"');
}

} // namespace

DigitosVerificadores DigitosCPF(QStringView cpf)
{
    static constexpr int w1[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr int w2[] = {11, 10, 9, 8, 7, 6, 5, 4, 3};
    return compute(cpf, w1, w2, cpfValue);
}

DigitosVerificadores DigitosCNPJ(QStringView cnpj)
{
    static constexpr int w1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr int w2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3};
    return compute(cnpj, w1, w2, cnpjValue);
}

bool ValidaCPF(QStringView c)
{
    const DigitosVerificadores d = DigitosCPF(c);
    if (matches(text::at(c, 10), d.primeiro) && matches(text::at(c, 11), d.segundo)) return true;
    using text::mid;
    msgInformation(text::concat(u"O CPF: ", mid(c, 1, 3), u'.', mid(c, 4, 3), u'.', mid(c, 7, 3),
                                u'-', mid(c, 10, 2), kWrongDigit, digitsText(d)),
                   QStringLiteral("Dígito de CPF Inválido!"));
    return false;
}

bool ValidaCNPJ(QStringView c)
{
    const DigitosVerificadores d = DigitosCNPJ(c);
    if (matches(text::at(c, 13), d.primeiro) && matches(text::at(c, 14), d.segundo)) return true;
    using text::mid;
    msgInformation(text::concat(u"O CNPJ: ", mid(c, 1, 2), u'.', mid(c, 3, 3), u'.', mid(c, 6, 3),
                                u'/', mid(c, 9, 4), u'-', mid(c, 13, 2), kWrongDigit,
                                digitsText(d)),
                   QStringLiteral("Dígito de CGC Inválido!"));
    return false;
}

} // namespace qpx
