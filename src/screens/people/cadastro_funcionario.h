#pragma once
// The employee register of the hand-off company: personal data and documents,
// three personal references and the payroll data, each on a tab page of its
// own, and the employee's access password. No browse grid: the navigation
// buttons and the employee lookup (F5) reach the records.
//
//   dates        a date typed half or impossible is stored as the zero date
//                and shows as the empty mask
//   password     stored encoded, in upper case, as the suite's other programs read it
//   name check   against every employee, whatever the company
#include <QString>

class QWidget;

namespace qpx::screens {

QWidget* criaCadastroFuncionario(const QString& programa);

} // namespace qpx::screens
