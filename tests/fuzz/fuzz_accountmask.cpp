// The account-code mask runs on every code typed into the chart of accounts.
#include "services/accountmask.h"

#include <cstdint>
#include <cstdlib>

using namespace qpx;

// Runs the mask functions on any text, where only a crash counts, and for plain digit codes of 1,
// 2, 4, 6 or 9 characters also checks that removing the mask gives the code back. A broken promise
// aborts, which the fuzzer reports.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString code =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString masked = MascaraConta(code);
    const QString bare = RetiraMascaraConta(code);
    (void)ContaMascarada(code);
    (void)ContaMascarada(masked);
    (void)MascaraConta(bare);

    bool digits = !code.isEmpty();
    for (QChar c : code)
        digits = digits && c >= u'0' && c <= u'9';
    const qsizetype n = code.size();
    if (digits && (n == 1 || n == 2 || n == 4 || n == 6 || n == 9)) {
        if (RetiraMascaraConta(masked) != code || !ContaMascarada(masked)) std::abort();
    }
    return 0;
}
