#pragma once
// Money, prices and quantities: a fixed-point number with 4 decimals held as a
// count of ten-thousandths in 64 bits (the range of the currency type of the
// suite's Windows programs: about +-922 337 203 685 477,5807). No binary
// floating point is used in storage or arithmetic.
#include <QMetaType>
#include <QString>
#include <compare>
#include <cstdint>
#include <limits>
#include <optional>

namespace qpx {

class Money
{
  public:
    static constexpr int kDecimals = 4;
    static constexpr std::int64_t kScale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(std::int64_t units) { return Money(units); }
    // Saturates at the ends of the range, as the arithmetic does: a wrapped
    // amount would be silently wrong.
    static constexpr Money fromInteger(std::int64_t whole)
    {
        if (whole > kMaxWhole) return Money(kMaxUnits);
        if (whole < kMinWhole) return Money(kMinUnits);
        return Money(whole * kScale);
    }
    // A whole amount that this type can hold exactly; nullopt outside the range.
    static constexpr std::optional<Money> fromIntegerExact(std::int64_t whole)
    {
        if (whole > kMaxWhole || whole < kMinWhole) return std::nullopt;
        return Money(whole * kScale);
    }

    // Reads the canonical decimal text of a database column or a program constant:
    // optional sign, digits, optional '.' and digits. More than 4 decimals are
    // rounded half away from zero. Anything else (or out of range) gives nullopt.
    static std::optional<Money> fromDecimalString(QStringView text);
    // Canonical text with '.' and exactly 4 decimals ("-1234.5600"): what the
    // database columns receive as a bound value.
    QString toDecimalString() const;

    constexpr std::int64_t units() const { return m_units; }
    constexpr bool isZero() const { return m_units == 0; }
    constexpr bool isNegative() const { return m_units < 0; }

    // Rounds to `decimals` (0..4) half away from zero.
    Money rounded(int decimals) const;

    // The most negative amount has no positive twin: it saturates at the top.
    constexpr Money operator-() const
    {
        return m_units == kMinUnits ? Money(kMaxUnits) : Money(-m_units);
    }
    Money operator+(Money o) const;
    Money operator-(Money o) const;
    // Products and quotients keep 4 decimals, rounded half away from zero.
    Money operator*(Money o) const;
    Money operator/(Money o) const; // division by zero gives zero; callers check first
    Money operator*(std::int64_t k) const;
    Money& operator+=(Money o) { return *this = *this + o; }
    Money& operator-=(Money o) { return *this = *this - o; }

    constexpr auto operator<=>(const Money&) const = default;

  private:
    static constexpr std::int64_t kMaxUnits = std::numeric_limits<std::int64_t>::max();
    static constexpr std::int64_t kMinUnits = std::numeric_limits<std::int64_t>::min();
    static constexpr std::int64_t kMaxWhole = kMaxUnits / kScale;
    static constexpr std::int64_t kMinWhole = kMinUnits / kScale;
    constexpr explicit Money(std::int64_t units) : m_units(units) {}
    std::int64_t m_units = 0;
};

} // namespace qpx

Q_DECLARE_METATYPE(qpx::Money)
