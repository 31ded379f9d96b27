#pragma once
// The customer register: legal name and address, telephone, CPF or CNPJ, the
// due-date type of the customer's bills, the agreement and the company the
// customer belongs to. Customers are not kept per company: each one carries
// the company chosen in its list. No browse grid: the navigation buttons and
// the customer lookup (F5) reach the records.
//
//   lists       due-date types, agreements and companies, filled at load; an
//               agreement or company deleted since shows no item chosen
//   telephone   bare digits while edited, punctuated when left, stored bare
//   CPF, CNPJ   checked when left complete (and on Ok); the CNPJ may carry
//               letters in its first twelve places
//   new record  the next free code, "Imp. Duplicata" ticked
#include <QString>

class QWidget;

namespace qpx::screens {

QWidget* criaCadastroCliente(const QString& programa);

} // namespace qpx::screens
