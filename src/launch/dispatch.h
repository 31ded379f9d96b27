#pragma once
// The register screens that the suite's menu may name in the hand-off file:
// the registers of the screen table (screens/registry.h).
#include "screens/registry.h"

#include <QList>
#include <QString>

class QWidget;

namespace qpx::launch {

using TelaCadastro = screens::Tela;

// The 33 registers, in the order they are compared.
const QList<TelaCadastro>& telasCadastro();
// Exact, case-sensitive lookup; nullptr for a name that is not a register.
const TelaCadastro* procuraTela(const QString& programa);

// Adds a register that the hand-off file may name in this run only, after the
// 33 (a tool that measures the program declares its own over a table of its
// choice). Its `cria` builds it; the title and table are its declaration's.
void acrescentaTela(const TelaCadastro& tela);

// Builds the screen's top-level window (not yet shown). Screens that are not
// written yet get a plain window with their title, so that the run goes on.
QWidget* criaTela(const TelaCadastro& tela);

} // namespace qpx::launch
