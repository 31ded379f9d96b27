#pragma once
// The general configuration of the current company: one record, opened (and
// created with its defaults when missing) as the screen opens, edited on four
// tab pages and stored as a whole by Ok.
#include <QString>

class QWidget;

namespace qpx::screens {

QWidget* criaCadastroConfiguracao(const QString& programa);

} // namespace qpx::screens
