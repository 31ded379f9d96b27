#pragma once
// The registers of code and name (banks, groups, sub-groups, degrees of
// dependence, document types, collection places, situations of returned
// cheques) and the company's accounting history texts: each is a declaration
// of the register screen and nothing more.
#include "screens/framework/cadastro.h"

namespace qpx::screens {

// The declaration of one of these registers by its screen name; nullptr for
// any other name.
const CadastroDecl* declaracaoSimples(const QString& programa);

} // namespace qpx::screens
