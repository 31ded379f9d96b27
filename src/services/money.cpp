/*
 * Does decimal arithmetic on whole counts of ten-thousandths, in 128 bits, and goes back to 64 at
 * the end. The operators widen their operands first, so sums and products are exact; divRound then
 * drops surplus decimals and clamp stops the result at the ends of the range. Reading text is
 * stricter: fromDecimalString gives nullopt for a number out of range, where the operators
 * saturate.
 */
#include "services/money.h"

#include <limits>

namespace qpx {
namespace {
__extension__ typedef __int128 i128;
constexpr i128 kMax = std::numeric_limits<std::int64_t>::max();
constexpr i128 kMin = std::numeric_limits<std::int64_t>::min();

// Saturates instead of wrapping: a wrapped amount would be silently wrong.
std::int64_t clamp(i128 v)
{
    if (v > kMax) return std::numeric_limits<std::int64_t>::max();
    if (v < kMin) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

i128 divRound(i128 num, i128 den)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const i128 q = num / den;
    const i128 r = num % den;
    // The sign comes from num because q may be 0: -6000 / 10000 has q 0 and r -6000, and 12000 >=
    // 10000 gives -1.
    if (2 * (r < 0 ? -r : r) >= den) return num < 0 ? q - 1 : q + 1;
    return q;
}
} // namespace

std::optional<Money> Money::fromDecimalString(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool neg = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        neg = text[i] == QLatin1Char('-');
        ++i;
    }
    i128 whole = 0;
    int digits = 0;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        whole = whole * 10 + (text[i].unicode() - '0');
        // Checked at each digit, so a long run of digits cannot overflow even the 128 bits.
        if (whole > kMax) return std::nullopt;
        ++i;
        ++digits;
    }
    i128 frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            const int d = text[i].unicode() - '0';
            if (fracDigits < kDecimals) {
                frac = frac * 10 + d;
                ++fracDigits;
            } else if (fracDigits == kDecimals) {
                roundUp = d >= 5;
                ++fracDigits;
            }
            ++i;
            ++digits;
        }
    }
    if (i != n || digits == 0) return std::nullopt;
    while (fracDigits < kDecimals) {
        frac *= 10;
        ++fracDigits;
    }
    i128 units = whole * kScale + frac + (roundUp ? 1 : 0);
    // The sign goes on after rounding, so halves move away from zero, and before the range check,
    // since the negative end reaches one unit further.
    if (neg) units = -units;
    if (units > kMax || units < kMin) return std::nullopt;
    return Money(static_cast<std::int64_t>(units));
}

QString Money::toDecimalString() const
{
    // Widened first because the lowest 64-bit value has no positive counterpart.
    const i128 u = m_units;
    const i128 a = u < 0 ? -u : u;
    const auto whole = static_cast<unsigned long long>(a / kScale);
    const auto frac = static_cast<unsigned long long>(a % kScale);
    return QStringLiteral("%1%2.%3")
        .arg(u < 0 ? QStringLiteral("-") : QString())
        .arg(whole)
        .arg(frac, 4, 10, QLatin1Char('0'));
}

Money Money::rounded(int decimals) const
{
    if (decimals >= kDecimals) return *this;
    if (decimals < 0) decimals = 0;
    i128 step = 1;
    for (int i = decimals; i < kDecimals; ++i)
        step *= 10;
    // With 2 decimals step is 100: 12350 units round to 124 steps, so 12400.
    return Money(clamp(divRound(m_units, step) * step));
}

Money Money::operator+(Money o) const
{
    return Money(clamp(i128(m_units) + o.m_units));
}

Money Money::operator-(Money o) const
{
    return Money(clamp(i128(m_units) - o.m_units));
}

Money Money::operator*(Money o) const
{
    // Both factors carry the scale, so one is divided out: 15000 * 25000 / 10000 = 37500, that is
    // 1.5 * 2.5 = 3.75.
    return Money(clamp(divRound(i128(m_units) * o.m_units, kScale)));
}

Money Money::operator/(Money o) const
{
    if (o.m_units == 0) return Money();
    return Money(clamp(divRound(i128(m_units) * kScale, o.m_units)));
}

Money Money::operator*(std::int64_t k) const
{
    return Money(clamp(i128(m_units) * k));
}

} // namespace qpx
