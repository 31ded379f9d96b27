#pragma once
// The payroll registers: the month's payroll parameters (minimum wage, family
// allowance, social-security bands), the earnings and deductions with their
// calculation bases, the bonus levels of a month and the due-date types.
#include <QString>

class QWidget;

namespace qpx::screens {

QWidget* criaCadastroTabelaFolha(const QString& programa);
QWidget* criaCadastroTabelaProventoDesconto(const QString& programa);
QWidget* criaCadastroTabelaPremiacao(const QString& programa);
QWidget* criaCadastroTabelaVencimento(const QString& programa);

} // namespace qpx::screens
