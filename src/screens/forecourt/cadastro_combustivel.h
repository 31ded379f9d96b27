#pragma once
// The fuel register: the fuels each company sells (a two-character code, the
// name, the stock, the storage capacity and the average selling price). The
// list behind the fuel combos of the nozzle, tank and product registers.
#include <QString>

class QWidget;

namespace qpx::screens {

class Cadastro;

QWidget* criaCadastroCombustivel(const QString& programa);

// The average price against the prices of one nozzle of the fuel (a cash
// nozzle before a term one; 0 and 0 when no nozzle sells it): below its cost or
// above its sale price the user is asked whether to go on. True to go on.
bool ValidaPrecoMedio(const Cadastro& tela);

} // namespace qpx::screens
