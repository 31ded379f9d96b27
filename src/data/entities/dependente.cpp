#include "data/entities/dependente.h"

namespace qpx {

DependenteEntity::DependenteEntity(Database& db) : Entity(db, *findTable(u"Dependente"))
{
    // A user browses the dependants of the employee chosen, not the company's.
    setNavigationParts(2);
}

bool DependenteEntity::UltimoDoFuncionario(qint16 empresa, qint16 funcionario)
{
    return Ultimo({int(empresa), int(funcionario)});
}

} // namespace qpx
