/*
 * Numbers customers over the whole table, with qint32's maximum as the limit given to nextCode.
 */
#include "data/entities/cliente.h"

#include <limits>

namespace qpx {

ClienteEntity::ClienteEntity(Database& db) : Entity(db, *findTable(u"Cliente")) {}

qint32 ClienteEntity::ProximoCodigo()
{
    return qint32(nextCode(u"Codigo", {}, {}, std::numeric_limits<qint32>::max()));
}

} // namespace qpx
