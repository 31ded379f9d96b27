// The number readers take whatever a user can type or paste into a field.
#include "services/format.h"
#include "services/numbers.h"

#include <cstdint>
#include <cstdlib>

using namespace qpx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ErroNumero e1 = ErroNumero::Nenhum, e2 = ErroNumero::Nenhum, e3 = ErroNumero::Nenhum;
    const Money n = ConverteNumero(text, &e1);
    const Money v = ConverteValor(text, &e2);
    const Money p = ConvertePreco(text, &e3);
    // The three readers agree, and a refused text never yields an amount.
    if (n != v || n != p || e1 != e2 || e1 != e3) std::abort();
    if (e1 != ErroNumero::Nenhum && !n.isZero()) std::abort();
    if (e1 == ErroNumero::Nenhum) {
        // What a field shows for the amount reads back as the same amount.
        if (ConvertePreco(Format(n, "###,##0.0000")) != n) std::abort();
        if (ConverteNumero(Format(n)) != n) std::abort();
        if (ConverteValor(Format(n, "###,##0.00")) != n.rounded(2)) std::abort();
    }
    return 0;
}
