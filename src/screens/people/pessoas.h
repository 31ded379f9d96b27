#pragma once
// What the customer and supplier registers share: their data frame in two
// columns of labelled fields, and the CNPJ field, which since July 2026 may
// carry letters in its first twelve places.
#include "screens/framework/cadastro.h"

namespace qpx::screens::pessoas {

// Places in twips: rows 360 apart, each column a label and its field.
constexpr int kPrimeiraLinha = 180, kPassoLinha = 360;
constexpr int kLarguraRotulo = 1815, kAlturaCampo = 285, kAlturaLista = 315;
constexpr int kColunaEsquerda = 120, kColunaDireita = 6705;

// A field in column 0 (left) or 1 (right), row n from the top.
CampoDecl campo(const char* controle, const char* rotulo, int coluna, int linha, int largura,
                int tamanho, Tipo tipo, const char* propriedade, CampoExtras x = {});

// The CNPJ: "##.###.###/####-##" with letters A-Z allowed in the first twelve
// places (typed lower case comes in upper case), stored as shown.
inline const QString kMascaraCnpj = QStringLiteral("AA.AAA.AAA/AAAA-##");
inline const QString kMascaraCep = QStringLiteral("##.###-###");

// The check of a CPF or CNPJ field: true when it is not complete (nothing to
// check yet) or its check digits are right; otherwise the check has shown the
// right digits and the answer is false.
bool cpfConfere(const Campo& c);
bool cnpjConfere(const Campo& c);

} // namespace qpx::screens::pessoas
