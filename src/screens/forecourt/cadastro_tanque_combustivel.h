#pragma once
// The tank register: each company's underground tanks, with the fuel each
// holds and its storage capacity, chosen from the list of tank sizes.
#include <QString>

class QWidget;

namespace qpx::screens {

QWidget* criaCadastroTanqueCombustivel(const QString& programa);

} // namespace qpx::screens
