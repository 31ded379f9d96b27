#pragma once
// The tank measurement conversion table: one row per gauge measure, giving the
// litres in a tank of 10.000, 15.000, 20.000 and 30.000 litres at that measure.
// The register only keeps the table; nothing is computed from it.
//
// It has no grid: the "&Pesquisa" button (and F5 while browsing) opens the
// lookup consulta_conversao_medicao and shows the row chosen there. The
// measure alone is the key, but the entity's operations take the hand-off
// company ahead of it, and the company is stored with each row. Escape does
// not leave this screen.
#include "screens/framework/cadastro.h"

#include <optional>

namespace qpx::screens {

class CadastroConversaoMedicao : public Cadastro
{
    Q_OBJECT
  public:
    explicit CadastroConversaoMedicao(QWidget* parent = nullptr);

    // A volume as the screen reads its field: a whole number of litres with
    // the display's thousands points ("12.345"); a decimal comma rounds to the
    // nearest whole litre, halves to even. nullopt when it is not a number.
    static std::optional<qint64> litrosDoTexto(QStringView texto);
};

} // namespace qpx::screens
