#pragma once
// What the customer and supplier registers share: their data frame in two
// columns of labelled fields, and the CNPJ field, which since July 2026 may
// carry letters in its first twelve places.
#include "screens/framework/cadastro.h"

namespace qpx::screens::pessoas {

// The two columns of labelled fields, rows 360 apart from the top.
inline constexpr Linhas kEsquerda{.topo = 180,
                                  .esquerdaRotulo = 120,
                                  .larguraRotulo = 1815,
                                  .esquerdaCampo = 120 + 1815 + 75,
                                  .desceRotulo = 30};
inline constexpr Linhas kDireita{.topo = 180,
                                 .esquerdaRotulo = 6705,
                                 .larguraRotulo = 1815,
                                 .esquerdaCampo = 6705 + 1815 + 75,
                                 .desceRotulo = 30};

// The CNPJ: "##.###.###/####-##" with letters A-Z allowed in the first twelve
// places (typed lower case comes in upper case), stored as shown.
inline const QString kMascaraCnpj = QStringLiteral("AA.AAA.AAA/AAAA-##");
inline const QString kMascaraCep = QStringLiteral("##.###-###");

// A list of code and name that opens when entered and shows a stored code
// only while its table still holds it (another station may have deleted it).
AjustesLista listaConfirmada(const char* tabela);

// The check of a CPF or CNPJ field: true when it is not complete (nothing to
// check yet) or its check digits are right; otherwise the check has shown the
// right digits and the answer is false.
bool cpfConfere(const Campo& c);
bool cnpjConfere(const Campo& c);
// The same as leave steps of the field.
bool cpfAoSair(Cadastro&, Campo& c);
bool cnpjAoSair(Cadastro&, Campo& c);

} // namespace qpx::screens::pessoas
