#pragma once
// The lists of code and name that registers offer (groups, rates, fuels, ...):
// written once, in the name order the registers and lookups sort by.
#include "screens/framework/campo.h"

namespace qpx::screens {

// "SELECT Codigo, Nome FROM <tabela> [WHERE Empresa = <company>] ORDER BY Nome":
// shows the name, carries the code.
AjustesLista codigoENome(const QString& tabela, bool daEmpresa = false);
// The hand-off company's fuels.
AjustesLista combustiveisDaEmpresa();

} // namespace qpx::screens
