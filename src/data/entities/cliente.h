#pragma once
// Customers: the register proposes the next free code.
#include "data/entity.h"

namespace qpx {

class ClienteEntity : public Entity
{
  public:
    explicit ClienteEntity(Database& db);
    // The highest customer code plus one (1 for an empty table).
    qint32 ProximoCodigo();
};

} // namespace qpx
