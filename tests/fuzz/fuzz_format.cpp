// Display patterns come from code, but a wrong one must still give some text.
// Input: 8 bytes of amount, then the pattern.
#include "services/format.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace qpx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 8) return 0;
    std::int64_t units = 0;
    std::memcpy(&units, data, sizeof units);
    const QString pattern = QString::fromUtf8(reinterpret_cast<const char*>(data + 8),
                                              static_cast<qsizetype>(size - 8));
    (void)Format(Money::fromUnits(units), pattern);
    (void)Format(units, pattern);
    const QDateTime moment(QDate(2000, 1, 1).addDays(units % 40000),
                           QTime(0, 0).addSecs(int(units % 86400)));
    const QString shown = Format(moment, pattern);
    if (shown.size() > pattern.size() * 4 + 4) std::abort();
    return 0;
}
