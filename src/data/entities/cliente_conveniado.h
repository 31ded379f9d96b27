#pragma once
// Agreement customers are numbered within their agreement.
#include "data/entity.h"

namespace qpx {

class ClienteConveniadoEntity : public Entity
{
  public:
    explicit ClienteConveniadoEntity(Database& db);
    // The highest customer number of the agreement plus one (1 for none).
    qint32 ProximoCodigo(qint16 convenio);
};

} // namespace qpx
