#pragma once
// Numbers, dates and times written as a Brazilian Windows desktop shows them,
// whatever the locale of this machine: "," before the decimals, "." between
// thousands ("-1.234,56").
//
// Number patterns follow the Windows formatter's notation, in which "," asks for
// thousands grouping and "." marks the decimal point of the pattern:
//   0   a digit that is always written (leading or trailing zero if needed)
//   #   a digit written only when significant ("#" alone writes nothing for 0)
//   ,   between integer placeholders: group thousands
//   .   decimal point; placeholders after it give the decimals shown
//   %   multiplies the value by 100 and is written where it stands
//   \c  the character c; "text" the text between the quotes
// Other characters before or after the placeholders are written as they are;
// other characters among the placeholders are written after the integer digits
// (or after the decimals when they stand among the decimal placeholders).
// Hidden decimals are rounded half away from zero (2,345 with "0.00" gives
// "2,35"; -2,345 gives "-2,35"), as the Windows formatter does. A minus sign is
// written first, and only when a non-zero digit is shown, so -0,001 with "0.00"
// gives "0,00". An empty pattern writes the plain number ("1234,5").
//
// Date and time patterns (letters in either case):
//   d dd   day          m mm   month, or minutes right after an hour or before seconds
//   yy yyyy year        y      day of the year
//   h hh   hour (0-23)  n nn   minutes          s ss   seconds
// so "dd/mm/yyyy", "mm/yyyy", "yyyymm", "ddmmyyyy" are dates and "hh:mm",
// "HH:MM:SS", "HHmmss" are times. Other characters are written as they are.
// A date pattern given only a time uses the zero date of the suite (30/12/1899);
// a null date, time or date-time gives an empty text.
#include "services/money.h"

#include <QAnyStringView>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <concepts>
#include <cstdint>

namespace qpx {

QString Format(Money value, QAnyStringView pattern = {});
QString FormatInteger(std::int64_t value, QAnyStringView pattern = {});
// Codes, counts and other whole numbers of any integer type.
template <typename T>
requires(std::integral<T> && !std::same_as<T, bool>) QString
    Format(T value, QAnyStringView pattern = {})
{
    return FormatInteger(static_cast<std::int64_t>(value), pattern);
}

QString Format(const QDate& date, QAnyStringView pattern);
QString Format(const QTime& time, QAnyStringView pattern);
QString Format(const QDateTime& moment, QAnyStringView pattern);

} // namespace qpx
