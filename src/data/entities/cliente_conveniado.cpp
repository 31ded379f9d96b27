/*
 * Numbers customers separately in each agreement: the condition and its bound value narrow
 * nextCode to one convenio, so two agreements can share a number.
 */
#include "data/entities/cliente_conveniado.h"

#include <limits>

namespace qpx {

ClienteConveniadoEntity::ClienteConveniadoEntity(Database& db)
    : Entity(db, *findTable(u"Cliente_Conveniado"))
{
}

qint32 ClienteConveniadoEntity::ProximoCodigo(qint16 convenio)
{
    return qint32(nextCode(u"Codigo do Conveniado",
                           id(u"Codigo do Convenio") + QStringLiteral(" = ?"), {int(convenio)},
                           std::numeric_limits<qint32>::max()));
}

} // namespace qpx
