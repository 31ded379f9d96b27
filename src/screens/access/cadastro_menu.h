#pragma once
// The personal menus: for one user at a time, the programs of the catalogue
// that the suite's menu offers that user, moved in and out of the menu by
// choosing them in two trees grouped by program type.
#include <QString>

class QWidget;

namespace qpx::screens {

QWidget* criaCadastroMenu(const QString& programa);

} // namespace qpx::screens
