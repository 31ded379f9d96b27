#pragma once
// The catalogue of the suite's programs, from which the menus are built: each
// program found by the name of its file on disk, grouped by a two-letter type.
#include <QString>

class QWidget;

namespace qpx::screens {

QWidget* criaCadastroPrograma(const QString& programa);

} // namespace qpx::screens
