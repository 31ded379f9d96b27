#pragma once
// Pump nozzles: the product register passes its new prices to the nozzles of a product.
#include "data/entity.h"

namespace qpx {

class BombaEntity : public Entity
{
  public:
    explicit BombaEntity(Database& db);
    // Every nozzle of the company (0: of every company) that books its sales
    // under the product takes this entity's cost and sale prices. True when the
    // update ran (also when no nozzle uses the product).
    bool AtualizaPreco(qint16 empresa, qint32 produto);
};

} // namespace qpx
