#pragma once
// The agreements (code and name) and the customers enrolled under each
// agreement, numbered within their agreement: a customer's key is the pair of
// the agreement and its number there.
#include <QString>

class QWidget;

namespace qpx::screens {

QWidget* criaCadastroConvenio(const QString& programa);
QWidget* criaCadastroClienteConveniado(const QString& programa);

} // namespace qpx::screens
