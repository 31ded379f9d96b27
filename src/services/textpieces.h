#pragma once
// Pieces of a text addressed the way the suite's procedures address them:
// positions count from 1, a piece that runs past either end is cut (never an
// error), and "trimmed" means surrounding blanks only.
#include <QString>
#include <QStringView>

namespace qpx::text {

inline QStringView mid(QStringView s, qsizetype from1, qsizetype length = -1)
{
    qsizetype begin = from1 - 1;
    qsizetype end = length < 0 ? s.size() : begin + length;
    if (begin < 0) begin = 0;
    if (end > s.size()) end = s.size();
    return begin < end ? s.sliced(begin, end - begin) : QStringView();
}

// The character at position `pos1`, or a null character outside the text.
inline QChar at(QStringView s, qsizetype pos1)
{
    return pos1 >= 1 && pos1 <= s.size() ? s[pos1 - 1] : QChar();
}

inline QStringView trimmedBlanks(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ')
        ++b;
    while (e > b && s[e - 1] == u' ')
        --e;
    return s.sliced(b, e - b);
}

inline bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Every character a digit 0-9 (an empty text too).
inline bool allAsciiDigits(QStringView s)
{
    for (const QChar c : s)
        if (!isAsciiDigit(c)) return false;
    return true;
}

// The text after one leading "+" or "-".
inline QStringView withoutSign(QStringView s)
{
    return !s.isEmpty() && (s.front() == u'+' || s.front() == u'-') ? s.sliced(1) : s;
}

// Joins pieces (views, characters, texts) into one text.
template <typename... Pieces> QString concat(const Pieces&... pieces)
{
    QString out;
    (out.append(pieces), ...);
    return out;
}

} // namespace qpx::text
