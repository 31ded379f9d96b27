#pragma once
// Dependants: the register moves to the last dependant of one employee.
#include "data/entity.h"

namespace qpx {

class DependenteEntity : public Entity
{
  public:
    explicit DependenteEntity(Database& db);
    // The employee's dependant with the highest code becomes current; False
    // when the employee has none. First, Previous and Next stay within the
    // employee of the current record.
    bool UltimoDoFuncionario(qint16 empresa, qint16 funcionario);
};

} // namespace qpx
