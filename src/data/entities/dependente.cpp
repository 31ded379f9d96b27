#include "data/entities/dependente.h"

namespace qpx {

DependenteEntity::DependenteEntity(Database& db) : Entity(db, *findTable(u"Dependente")) {}

bool DependenteEntity::UltimoDoFuncionario(qint16 empresa, qint16 funcionario)
{
    return Ultimo({int(empresa), int(funcionario)});
}

} // namespace qpx
