/*
 * Turns a field, an operator and a typed text into one SQL condition with a bound value, and
 * writes the suite's bracketed names in the engine's quoting. montaCondicao finds the operator,
 * has valorDaCondicao read the text by the column's kind through the small readers below, and
 * words the comparison. A text that does not read gives nullopt at whichever step refuses it, and
 * montaCondicao hands that on, so no SQL comes out of a half-understood condition. Nothing is kept
 * between calls but constant tables and patterns.
 */
#include "screens/lookup/condicao.h"

#include "data/dialect.h"
#include "services/money.h"
#include "services/numbers.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace qpx::lookup {

const QList<Operador>& operadores()
{
    static const QList<Operador> lista = {
        {QStringLiteral("Diferente"), QStringLiteral("<>")},
        {QStringLiteral("Igual"), QStringLiteral("=")},
        {QStringLiteral("Maior"), QStringLiteral(">")},
        {QStringLiteral("Maior Igual"), QStringLiteral(">=")},
        {QStringLiteral("Menor"), QStringLiteral("<")},
        {QStringLiteral("Menor Igual"), QStringLiteral("<=")},
        {kSemelhante, QStringLiteral("Like")},
    };
    return lista;
}

QString operadorSql(QStringView nome)
{
    // The match is exact, case included: "igual" finds nothing, and the empty result is what makes
    // montaCondicao refuse the condition.
    for (const Operador& o : operadores())
        if (o.nome == nome) return o.sql;
    return {};
}

namespace {

bool ehTexto(ColumnKind kind)
{
    return kind == ColumnKind::Text || kind == ColumnKind::Char || kind == ColumnKind::Other;
}

// One number as a user of these screens writes it: "12", "-3", with a single
// decimal separator ("12,5", "0.5", as the SQL of the screens always read a
// point) or grouped in the Brazilian form with its decimal comma ("1.234,56").
std::optional<Money> numero(QStringView texto)
{
    // "1.234" fits the second form, a point before decimals; "1.234.567" fits none, because
    // grouping asks for the decimal comma, and "12," fails for want of a digit after it.
    static const QRegularExpression forma(
        QStringLiteral(R"(^[+-]?(\d+|\d*[.,]\d+|\d{1,3}(\.\d{3})+,\d+)$)"));
    const QString t = texto.trimmed().toString();
    if (!forma.match(t).hasMatch()) return std::nullopt;
    ErroNumero erro = ErroNumero::Nenhum;
    const Money m = ConverteNumero(t, &erro);
    if (erro != ErroNumero::Nenhum) return std::nullopt;
    return m;
}

int anoCompleto(int ano, qsizetype digitos)
{
    // Counts the digits typed, not the size of the year: "05" becomes 2005, "29" 2029 and "30"
    // 1930, while "0005" stays the year 5.
    if (digitos > 2) return ano;
    // Two-digit years as the Windows desktop reads them: 00-29 this century.
    return ano < 30 ? 2000 + ano : 1900 + ano;
}

std::optional<QDate> data(QStringView texto)
{
    // \2 asks for the same separator twice, so "1/2-05" is refused, and so is a year of three
    // digits.
    static const QRegularExpression diaMesAno(
        QStringLiteral(R"(^(\d{1,2})([/.-])(\d{1,2})\2(\d{4}|\d{2})$)"));
    static const QRegularExpression anoMesDia(
        QStringLiteral(R"(^(\d{4})([/-])(\d{1,2})\2(\d{1,2})$)"));
    const QString t = texto.trimmed().toString();
    QDate d;
    if (const auto m = diaMesAno.match(t); m.hasMatch())
        d = QDate(anoCompleto(m.captured(4).toInt(), m.captured(4).size()), m.captured(3).toInt(),
                  m.captured(1).toInt());
    else if (const auto m2 = anoMesDia.match(t); m2.hasMatch())
        d = QDate(m2.captured(1).toInt(), m2.captured(3).toInt(), m2.captured(4).toInt());
    // Catches both a text of neither form, which leaves d unset, and one of the right form that is
    // no day, such as 31/02/1999.
    if (!d.isValid()) return std::nullopt;
    return d;
}

std::optional<QTime> hora(QStringView texto)
{
    const QString t = texto.trimmed().toString();
    for (const char* forma : {"H:mm:ss", "H:mm"}) {
        const QTime h = QTime::fromString(t, QLatin1String(forma));
        if (h.isValid()) return h;
    }
    return std::nullopt;
}

std::optional<bool> logico(QStringView texto)
{
    const QString t = texto.trimmed().toString().toLower();
    for (const char* sim : {"sim", "verdadeiro", "true", "1", "-1"})
        if (t == QLatin1String(sim)) return true;
    // fromUtf8 here, not QLatin1String: the "ã" takes two bytes in UTF-8.
    for (const char* nao : {"não", "nao", "falso", "false", "0"})
        if (t == QString::fromUtf8(nao)) return false;
    return std::nullopt;
}

} // namespace

std::optional<QVariant> valorDaCondicao(ColumnKind kind, QStringView texto)
{
    switch (kind) {
    case ColumnKind::Text:
    case ColumnKind::Char:
    case ColumnKind::Other:
        // Taken as typed, blanks at the ends included; the other kinds trim first.
        return QVariant(texto.toString());
    case ColumnKind::Integer16:
    case ColumnKind::Integer32: {
        const std::optional<Money> m = numero(texto);
        if (!m) return std::nullopt;
        // A whole number compares as one; "1,5" against a code still compares
        // by value, as the number it is.
        if (m->units() % Money::kScale == 0)
            return QVariant(static_cast<qlonglong>(m->units() / Money::kScale));
        return QVariant::fromValue(*m);
    }
    case ColumnKind::Money: {
        const std::optional<Money> m = numero(texto);
        if (!m) return std::nullopt;
        return QVariant::fromValue(*m);
    }
    case ColumnKind::Date: {
        const std::optional<QDate> d = data(texto);
        if (!d) return std::nullopt;
        return QVariant(*d);
    }
    case ColumnKind::Time: {
        const std::optional<QTime> h = hora(texto);
        if (!h) return std::nullopt;
        return QVariant(*h);
    }
    case ColumnKind::Flag: {
        const std::optional<bool> b = logico(texto);
        if (!b) return std::nullopt;
        return QVariant(*b);
    }
    }
    return std::nullopt;
}

std::optional<CondicaoMontada> montaCondicao(const Dialect& dialect, const QString& expressao,
                                             ColumnKind kind, QStringView operador,
                                             QStringView texto)
{
    const QString sqlOperador = operadorSql(operador);
    if (sqlOperador.isEmpty()) return std::nullopt;
    const std::optional<QVariant> valor = valorDaCondicao(kind, texto);
    if (!valor) return std::nullopt;
    // The "Like" of the operator table is never written out: both returns here come before
    // sqlOperador is used, and it only has to be non-empty to pass the test above. On a number
    // column, "12" gives "= ?" bound to 12.
    if (operador == kSemelhante) {
        if (ehTexto(kind))
            return CondicaoMontada{dialect.containsCondition(expressao),
                                   dialect.containsPattern(texto.toString())};
        return CondicaoMontada{expressao + QStringLiteral(" = ?"), *valor};
    }
    // Names compare as they sort: through the dialect's collation on both sides.
    if (ehTexto(kind))
        return CondicaoMontada{dialect.collated(expressao) + u' ' + sqlOperador + u' ' +
                                   dialect.collated(QStringLiteral("?")),
                               *valor};
    return CondicaoMontada{expressao + u' ' + sqlOperador + QStringLiteral(" ?"), *valor};
}

QString nomeDaColuna(QStringView campo)
{
    if (campo.size() >= 2 && campo.front() == u'[' && campo.back() == u']')
        return campo.sliced(1, campo.size() - 2).toString();
    return campo.toString();
}

QString textoDoCampo(const QString& coluna)
{
    // The screen compares this text with the list's current item before it searches, so the list
    // must be filled through this same function.
    return coluna.contains(u' ') ? u'[' + coluna + u']' : coluna;
}

QString sqlDoDialeto(const Dialect& dialect, const QString& sql)
{
    static const QRegularExpression nome(QStringLiteral(R"(\[([^\]]*)\])"));
    QString out;
    qsizetype desde = 0;
    for (auto it = nome.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Copies what stands between the last name and this one: in "Produto.[Preco de Venda] > 0"
        // first "Produto.", then the quoted name, and the rest after the loop.
        out += QStringView(sql).sliced(desde, m.capturedStart() - desde);
        out += dialect.id(m.captured(1));
        desde = m.capturedEnd();
    }
    out += QStringView(sql).sliced(desde);
    return out;
}

} // namespace qpx::lookup
