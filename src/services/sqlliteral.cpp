/*
 * Builds the pieces of SQL text that depend on the database kind in globals(), and cuts one piece
 * out of a text joined with "|@|".
 */
#include "services/sqlliteral.h"

#include "services/globals.h"

namespace qpx {

QString ValorLogico(bool valor)
{
    if (globals().BancoAccess) return valor ? QStringLiteral("-1") : QStringLiteral("0");
    return valor ? QStringLiteral("1") : QStringLiteral("0");
}

QString EntreAspas(QStringView texto)
{
    const bool backslashes = globals().BancoMySql;
    QString out;
    out.reserve(texto.size() + 2);
    out.append(u'\'');
    for (QChar c : texto) {
        out.append(c);
        if (c == u'\'' || (backslashes && c == u'\\')) out.append(c);
    }
    out.append(u'\'');
    return out;
}

QString PegaCampo(qint16 n, QStringView texto)
{
    static constexpr QStringView kSeparador = u"|@|";
    if (n < 1) return QString();
    qsizetype start = 0;
    for (qint16 piece = 1;; ++piece) {
        const qsizetype end = texto.indexOf(kSeparador, start);
        // In "a|@|b|@|" piece 2 starts at 4 and ends at 5, giving "b"; piece 3 finds no further
        // separator and is empty.
        if (end < 0) return QString();
        if (piece == n) return texto.sliced(start, end - start).toString();
        start = end + kSeparador.size();
    }
}

} // namespace qpx
