#include "data/entities/cliente_conveniado.h"

namespace qpx {

ClienteConveniadoEntity::ClienteConveniadoEntity(Database& db)
    : Entity(db, *findTable(u"Cliente_Conveniado"))
{
}

qint32 ClienteConveniadoEntity::ProximoCodigo(qint16 convenio)
{
    return qint32(maxOf(u"Codigo do Conveniado", id(u"Codigo do Convenio") + QStringLiteral(" = ?"),
                        {int(convenio)})
                      .value_or(0) +
                  1);
}

} // namespace qpx
