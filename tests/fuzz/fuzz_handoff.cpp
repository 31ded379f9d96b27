// The hand-off file is written by another program and may hold anything.
#include "launch/handoff.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    qpx::DadosChamadaT dados;
    qpx::launch::ErroChamada erro;
    if (!qpx::launch::leDadosChamada(input, dados, &erro) && erro.descricao.isEmpty()) std::abort();
    if (dados.ContaBancaria.size() > 10 || dados.PeriodoInicial.size() > 1 ||
        dados.PeriodoFinal.size() > 1)
        std::abort();
    return 0;
}
