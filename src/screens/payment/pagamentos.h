#pragma once
// The payment registers: the tax rates that products refer to, the credit
// cards the station accepts (cost rate and days until payment), and the items
// of the cash composition (in their order). Each is a declaration of the
// register screen; the cash composition also proposes its order.
#include <QString>

class QWidget;

namespace qpx::screens {

QWidget* criaCadastroAliquota(const QString& programa);
QWidget* criaCadastroCartao(const QString& programa);
QWidget* criaCadastroComposicaoCaixa(const QString& programa);

} // namespace qpx::screens
