#include "data/entities/cliente.h"

namespace qpx {

ClienteEntity::ClienteEntity(Database& db) : Entity(db, *findTable(u"Cliente")) {}

qint32 ClienteEntity::ProximoCodigo()
{
    return qint32(maxOf(u"Codigo", {}, {}).value_or(0) + 1);
}

} // namespace qpx
