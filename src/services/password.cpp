/*
 * Converts a password to its stored form and back by adding or subtracting one offset on the code
 * page bytes. The overloads without an offset ask DeslocamentoSenha for it and then call the
 * others; both directions end in shift, which converts the full text or returns only a message.
 * Encoding upper-cases first, so decoding gives capitals: with offset 7 "abc" is stored as "HIJ"
 * and comes back as "ABC".
 */
#include "services/password.h"

#include "platform/ansi.h"
#include "platform/inifile.h"

namespace qpx {
namespace {

constexpr int kMaxDeslocamento = 127;

QString settingsError()
{
    return QStringLiteral("O deslocamento de senha configurado em qpx.ini ([%1] %2) é inválido. "
                          "Informe um número inteiro de 1 a %3.")
        .arg(QLatin1String(kSecaoSenha), QLatin1String(kChaveDeslocamentoSenha))
        .arg(kMaxDeslocamento);
}

ResultadoSenha failure(const char* why)
{
    return {QString(), QString::fromUtf8(why)};
}

// Windows upper-cases an ANSI text within its code page: a letter whose upper
// case lies outside it (such as the micro sign) stays as it is.
QChar upperInCodePage(QChar c)
{
    const QChar upper = c.toUpper();
    return ansi::encodable(QString(upper)) ? upper : c;
}

ResultadoSenha shift(const QString& text, int delta, const char* why)
{
    if (!ansi::encodable(text)) return failure(why);
    QByteArray bytes = ansi::encode(text);
    for (char& b : bytes) {
        // Goes through unsigned char because a plain char may be signed: É must count as 201, not
        // -55. An offset of 60 would take it to 261, which is refused.
        const int moved = static_cast<unsigned char>(b) + delta;
        if (moved < 0 || moved > 255) return failure(why);
        b = static_cast<char>(moved);
    }
    return {ansi::decode(bytes), QString()};
}

bool validOffset(int deslocamento)
{
    return deslocamento >= 1 && deslocamento <= kMaxDeslocamento;
}

} // namespace

std::optional<int> DeslocamentoSenha()
{
    const QString value = LeIni(QLatin1String(kSecaoSenha), QLatin1String(kChaveDeslocamentoSenha),
                                QStringLiteral("c:\\Tolvera.Net\\qpx.ini"));
    if (value.isEmpty()) return kDeslocamentoSenhaPadrao;
    bool ok = false;
    const int n = value.toInt(&ok);
    // A bad setting is not replaced by the default: a text encoded with one offset and decoded
    // with another comes out as a different password.
    if (!ok || !validOffset(n)) return std::nullopt;
    return n;
}

ResultadoSenha CodificaSenha(const QString& senha, int deslocamento)
{
    if (!validOffset(deslocamento)) return {QString(), settingsError()};
    // Each character gives exactly one, so the size is known beforehand; QString::toUpper would
    // turn ß into SS and lengthen the text.
    QString upper(senha.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < senha.size(); ++i)
        upper[i] = upperInCodePage(senha[i]);
    return shift(upper, deslocamento,
                 "A senha contém um caractere que não pode ser codificado. Use letras, números "
                 "ou sinais comuns.");
}

ResultadoSenha DecodificaSenha(const QString& codificada, int deslocamento)
{
    if (!validOffset(deslocamento)) return {QString(), settingsError()};
    return shift(codificada, -deslocamento,
                 "A senha gravada contém um caractere que não pode ser decodificado. "
                 "Informe uma nova senha.");
}

ResultadoSenha CodificaSenha(const QString& senha)
{
    const std::optional<int> deslocamento = DeslocamentoSenha();
    if (!deslocamento) return {QString(), settingsError()};
    return CodificaSenha(senha, *deslocamento);
}

ResultadoSenha DecodificaSenha(const QString& codificada)
{
    const std::optional<int> deslocamento = DeslocamentoSenha();
    if (!deslocamento) return {QString(), settingsError()};
    return DecodificaSenha(codificada, *deslocamento);
}

} // namespace qpx
