#pragma once
// The dependants of the hand-off company's employees. The employee selector
// above the data (code and list of names) filters while browsing (choosing
// an employee shows that employee's last dependant, and the navigation buttons
// run through that employee's dependants) and names the employee of a new
// dependant. No browse grid; F5 opens the dependant lookup.
//
//   inactive or unknown employee   refused with its message, the focus stays
//   new dependant's code           the employee's last plus one, "1" for the first
//   name check                     among the same employee's dependants
//   delete                         the dependant shown, whatever the selector holds
#include <QString>

class QWidget;

namespace qpx::screens {

QWidget* criaCadastroDependente(const QString& programa);

} // namespace qpx::screens
