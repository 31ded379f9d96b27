#pragma once
// Dependants: the register moves to the last dependant of one employee.
#include "data/entity.h"

namespace qpx {

class DependenteEntity : public Entity
{
  public:
    explicit DependenteEntity(Database& db);
    // The employee's dependant with the highest code becomes current; False
    // when the employee has none. Navigation then goes on within the company.
    bool UltimoDoFuncionario(qint16 empresa, qint16 funcionario);
};

} // namespace qpx
