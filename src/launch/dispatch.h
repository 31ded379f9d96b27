#pragma once
// The register screens that the suite's menu may name in the hand-off file.
#include <QString>

#include <functional>

class QWidget;

namespace qpx::launch {

struct TelaCadastro
{
    const char* programa; // the "Programa=" value, compared exactly
    QString titulo;
};

// The 33 screens, in the order they are compared.
const QList<TelaCadastro>& telasCadastro();
// Exact, case-sensitive lookup; nullptr for a name that is not in the table.
const TelaCadastro* procuraTela(const QString& programa);

// Builds the screen's top-level window (not yet shown). Screens that are not
// written yet get a plain window with their title, so that the run goes on.
using FabricaTela = std::function<QWidget*()>;
QWidget* criaTela(const TelaCadastro& tela);

} // namespace qpx::launch
