/*
 * Turns amounts, whole numbers, dates and times into text by pattern, without asking the machine's
 * locale. The public overloads lead to two routines: formatNumber, which works on whole
 * ten-thousandths so that decimals stay exact, and formatDateTime. Both read the pattern as UTF-16
 * units and split it into tokens that tell literal characters from meaningful ones; an empty
 * number pattern skips the split. Nothing is kept between calls.
 */
#include "services/format.h"

#include <QVarLengthArray>

namespace qpx {
namespace {
// A 64-bit integer times kScale, and times 100 again for a percentage, can pass 64 bits but fits
// easily in 128.
__extension__ typedef __int128 i128;

using Chars = QVarLengthArray<char16_t, 32>;

// The pattern as UTF-16 code units, without a heap allocation for the short
// patterns the screens use.
Chars patternChars(QAnyStringView pattern)
{
    Chars out;
    pattern.visit([&out](auto view) {
        using View = decltype(view);
        // ASCII bytes can be copied one by one; any other UTF-8 character spans several bytes and
        // has to be decoded first.
        if constexpr (std::is_same_v<View, QUtf8StringView>) {
            bool ascii = true;
            for (char c : view)
                ascii = ascii && static_cast<unsigned char>(c) < 0x80;
            if (!ascii) {
                const QString wide = QString::fromUtf8(view.data(), view.size());
                for (QChar c : wide)
                    out.append(c.unicode());
                return;
            }
            for (char c : view)
                out.append(char16_t(c));
        } else if constexpr (std::is_same_v<View, QLatin1StringView>) {
            // The cast through unsigned char keeps bytes from 0x80 up from being sign-extended
            // into wrong code units.
            for (char c : view)
                out.append(char16_t(static_cast<unsigned char>(c)));
        } else {
            for (QChar c : view)
                out.append(c.unicode());
        }
    });
    return out;
}

// One unit of a pattern: a character that may have a meaning, or a literal
// (escaped with a backslash, quoted, or without meaning).
struct Token
{
    char16_t c;
    bool literal;
};
using Tokens = QVarLengthArray<Token, 32>;

Tokens tokenize(const Chars& p)
{
    Tokens out;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const char16_t c = p[i];
        if (c == u'\\') {
            // A backslash that ends the pattern has nothing to escape and is dropped.
            if (i + 1 < p.size()) out.append({p[++i], true});
        } else if (c == u'"') {
            // The quotes themselves are not kept, a backslash between them is plain text, and a
            // quote left open runs to the end of the pattern.
            while (++i < p.size() && p[i] != u'"')
                out.append({p[i], true});
        } else {
            out.append({c, false});
        }
    }
    return out;
}

void append(QString& out, const Chars& chars)
{
    if (!chars.isEmpty())
        out.append(reinterpret_cast<const QChar*>(chars.constData()), chars.size());
}

// Expects v >= 0. Digits come out lowest first and are copied back in reverse; the do loop makes 0
// write "0". The largest 128-bit value has 39 digits, so the buffer is long enough.
void appendDigits(Chars& out, i128 v)
{
    char16_t buf[48];
    int n = 0;
    do {
        buf[n++] = char16_t(u'0' + int(v % 10));
        v /= 10;
    } while (v > 0);
    while (n > 0)
        out.append(buf[--n]);
}

i128 pow10(int n)
{
    i128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

bool isNumberPlaceholder(char16_t c)
{
    return c == u'0' || c == u'#' || c == u'.' || c == u',';
}

// `units` counts ten-thousandths.
QString formatNumber(i128 units, QAnyStringView pattern)
{
    const bool negative = units < 0;
    i128 magnitude = negative ? -units : units;
    const Chars chars = patternChars(pattern);

    if (chars.isEmpty()) {
        Chars digits;
        appendDigits(digits, magnitude / Money::kScale);
        int frac = int(magnitude % Money::kScale);
        int places = Money::kDecimals;
        // places shrinks with each zero removed, so the zeros after the comma can be put back:
        // 0,05 leaves frac 5 with 2 places, written "05".
        while (places > 0 && frac % 10 == 0) {
            frac /= 10;
            --places;
        }
        QString out;
        if (negative && magnitude != 0) out.append(u'-');
        append(out, digits);
        if (places > 0) {
            out.append(u',');
            out.append(QString::number(frac).rightJustified(places, u'0'));
        }
        return out;
    }

    const Tokens tokens = tokenize(chars);
    // The first and last placeholders must be known before the main pass, which sends text before
    // them to the prefix, text after them to the suffix and text between them to the literal
    // lists.
    qsizetype first = -1, last = -1;
    bool percent = false;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (tokens[i].literal) continue;
        if (isNumberPlaceholder(tokens[i].c)) {
            if (first < 0) first = i;
            last = i;
        } else if (tokens[i].c == u'%') {
            percent = true;
        }
    }

    Chars prefix, suffix, intLiterals, fracLiterals;
    int intMin = 0; // placeholders from the first integer '0' to the point
    bool zeroSeen = false;
    bool grouping = false;
    bool point = false;
    int fracPlaces = 0;
    int fracMin = 0;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token t = tokens[i];
        if (first < 0 || i < first) {
            prefix.append(t.c);
            continue;
        }
        if (i > last) {
            suffix.append(t.c);
            continue;
        }
        if (t.literal || !isNumberPlaceholder(t.c)) {
            (point ? fracLiterals : intLiterals).append(t.c);
            continue;
        }
        if (!point) {
            switch (t.c) {
            case u'0':
                zeroSeen = true;
                ++intMin;
                break;
            case u'#':
                // A '#' to the right of a '0' is also a forced digit: "0##" writes 7 as "007",
                // while "#,##0" forces only one.
                if (zeroSeen) ++intMin;
                break;
            case u',':
                grouping = true;
                break;
            default:
                // Only '.' is left here. Once the point is seen, a further '.' or ',' has no
                // effect.
                point = true;
            }
        } else if (t.c == u'0' || t.c == u'#') {
            ++fracPlaces;
            // The last '0' decides how many decimals stay: "0.0#" keeps at least 1, "0.#0" keeps
            // 2.
            if (t.c == u'0') fracMin = fracPlaces;
        }
    }

    // Scaled before rounding, so that the decimals shown are those of the percentage: 0,1234 with
    // "0.0%" gives "12,3%".
    if (percent) magnitude *= 100;

    // Round the hidden decimals half away from zero (the sign is applied last).
    i128 whole;
    Chars frac;
    if (fracPlaces >= Money::kDecimals) {
        whole = magnitude / Money::kScale;
        const i128 f = magnitude % Money::kScale + Money::kScale; // keeps leading zeros
        appendDigits(frac, f);
        // Drops the 1 that adding kScale put in front: 500 became 10500 and now reads "0500".
        frac.remove(0);
        for (int i = Money::kDecimals; i < fracPlaces; ++i)
            frac.append(u'0');
    } else {
        const i128 step = pow10(Money::kDecimals - fracPlaces);
        // With two decimals 2,345 is 23450 units and step is 100: (23450 + 50) / 100 = 235, then
        // split into 2 and 35. The split follows the rounding so that a carry reaches the integer
        // part: 0,999 becomes 100, thus "1,00".
        const i128 scaled = (magnitude + step / 2) / step;
        const i128 unit = pow10(fracPlaces);
        whole = scaled / unit;
        if (fracPlaces > 0) {
            appendDigits(frac, scaled % unit + unit);
            frac.remove(0);
        }
    }
    // Zeros that only a '#' asked for go: 2,5 with "0.0##" has "500" here and keeps "5".
    while (frac.size() > fracMin && frac.back() == u'0')
        frac.removeLast();
    // Looked at after rounding and trimming, since the minus sign depends on the digits really
    // shown.
    bool nonZero = whole != 0;
    for (char16_t c : frac)
        nonZero = nonZero || c != u'0';

    Chars digits;
    // A zero integer part yields no digits of its own, only the zeros forced by intMin: 0,5 with
    // "#.00" gives ",50".
    if (whole != 0) appendDigits(digits, whole);
    if (digits.size() < intMin) digits.insert(digits.cbegin(), intMin - digits.size(), u'0');

    QString out;
    out.reserve(prefix.size() + digits.size() * 4 / 3 + frac.size() + suffix.size() + 4);
    // The sign goes before the prefix too: -5 with "R$ 0.00" gives "-R$ 5,00".
    if (negative && nonZero) out.append(u'-');
    append(out, prefix);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A point goes in wherever the digits still to write are a multiple of three: 1234567 gets
        // one before the 2 and one before the 5. Forced leading zeros are grouped as well.
        if (grouping && i > 0 && (digits.size() - i) % 3 == 0) out.append(u'.');
        out.append(QChar(digits[i]));
    }
    append(out, intLiterals);
    // The comma depends on the pattern's point alone, so it stays when every decimal was trimmed:
    // 2 with "0.##" gives "2,".
    if (point) {
        out.append(u',');
        append(out, frac);
    }
    append(out, fracLiterals);
    append(out, suffix);
    return out;
}

enum class Part {
    Literal,
    Day,
    Month,
    // Provisional: parseDatePattern settles each one as Month or Minute before it returns.
    MonthOrMinute,
    Year2,
    Year4,
    DayOfYear,
    Hour,
    Minute,
    Second
};

struct DatePiece
{
    Part part;
    // Read for day, month, hour, minute and second only; the years and the day of the year have
    // fixed widths.
    bool twoDigits;
    char16_t c;
};

char16_t lower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

// Works in two passes: the first cuts the tokens into pieces, the second settles each "m" by its
// neighbours, which needs the whole list.
QVarLengthArray<DatePiece, 24> parseDatePattern(const Tokens& tokens)
{
    QVarLengthArray<DatePiece, 24> out;
    qsizetype i = 0;
    while (i < tokens.size()) {
        const Token t = tokens[i];
        const char16_t c = lower(t.c);
        const bool meaningful = !t.literal && (c == u'd' || c == u'm' || c == u'y' || c == u'h' ||
                                               c == u'n' || c == u's');
        if (!meaningful) {
            out.append({Part::Literal, false, t.c});
            ++i;
            continue;
        }
        qsizetype run = 0;
        // An escaped or quoted letter ends the run, even when it is the same letter.
        while (i + run < tokens.size() && !tokens[i + run].literal && lower(tokens[i + run].c) == c)
            ++run;
        qsizetype used;
        if (c == u'y') {
            // A run is used up in bites, and the rest goes round the loop again: "yyy" is a
            // two-digit year followed by the day of the year, just as "ddd" is "dd" and then "d".
            used = run >= 4 ? 4 : run >= 2 ? 2 : 1;
            out.append({used == 4   ? Part::Year4
                        : used == 2 ? Part::Year2
                                    : Part::DayOfYear,
                        false, c});
        } else {
            used = run >= 2 ? 2 : 1;
            const Part p = c == u'd'   ? Part::Day
                           : c == u'm' ? Part::MonthOrMinute
                           : c == u'h' ? Part::Hour
                           : c == u'n' ? Part::Minute
                                       : Part::Second;
            out.append({p, used == 2, c});
        }
        i += used;
    }
    // "m" is minutes right after an hour or right before seconds, else the month.
    for (qsizetype k = 0; k < out.size(); ++k) {
        if (out[k].part != Part::MonthOrMinute) continue;
        Part before = Part::Literal, after = Part::Literal;
        // Separators are skipped in both directions. In "dd/mm hh:mm" the first "mm" lies between
        // a day and an hour and is the month; the second follows the hour and is minutes.
        for (qsizetype j = k - 1; j >= 0 && before == Part::Literal; --j)
            before = out[j].part;
        for (qsizetype j = k + 1; j < out.size() && after == Part::Literal; ++j)
            after = out[j].part;
        out[k].part = before == Part::Hour || after == Part::Second ? Part::Minute : Part::Month;
    }
    return out;
}

// width counts digits only; a minus sign comes on top of it, and a longer value is never cut.
void appendNumber(QString& out, int value, int width)
{
    if (value < 0) {
        out.append(u'-');
        value = -value;
    }
    Chars d;
    appendDigits(d, value);
    for (qsizetype i = d.size(); i < width; ++i)
        out.append(u'0');
    append(out, d);
}

QString formatDateTime(const QDate& date, const QTime& time, QAnyStringView pattern)
{
    const auto pieces = parseDatePattern(tokenize(patternChars(pattern)));
    QString out;
    out.reserve(pieces.size() + 8);
    for (const DatePiece& p : pieces) {
        const int width = p.twoDigits ? 2 : 1;
        switch (p.part) {
        case Part::Literal:
            out.append(QChar(p.c));
            break;
        case Part::Day:
            appendNumber(out, date.day(), width);
            break;
        case Part::Month:
        case Part::MonthOrMinute:
            appendNumber(out, date.month(), width);
            break;
        case Part::Year2:
            // QDate allows negative years and % keeps their sign; the second step brings the
            // result back to 0-99, so -1 gives 99.
            appendNumber(out, (date.year() % 100 + 100) % 100, 2);
            break;
        case Part::Year4:
            appendNumber(out, date.year(), 4);
            break;
        case Part::DayOfYear:
            appendNumber(out, date.dayOfYear(), 1);
            break;
        case Part::Hour:
            appendNumber(out, time.hour(), width);
            break;
        case Part::Minute:
            appendNumber(out, time.minute(), width);
            break;
        case Part::Second:
            appendNumber(out, time.second(), width);
            break;
        }
    }
    return out;
}
} // namespace

QString Format(Money value, QAnyStringView pattern)
{
    return formatNumber(value.units(), pattern);
}

QString FormatInteger(std::int64_t value, QAnyStringView pattern)
{
    // Widened before the multiplication, which could overflow in 64 bits.
    return formatNumber(i128(value) * Money::kScale, pattern);
}

QString Format(const QDate& date, QAnyStringView pattern)
{
    if (!date.isValid()) return QString();
    // Midnight stands in for the time, so hour, minute and second letters write zeros.
    return formatDateTime(date, QTime(0, 0), pattern);
}

QString Format(const QTime& time, QAnyStringView pattern)
{
    if (!time.isValid()) return QString();
    return formatDateTime(QDate(1899, 12, 30), time, pattern);
}

QString Format(const QDateTime& moment, QAnyStringView pattern)
{
    if (!moment.isValid()) return QString();
    return formatDateTime(moment.date(), moment.time(), pattern);
}

} // namespace qpx
