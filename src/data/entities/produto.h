#pragma once
// Products: the update also rewrites the sale price kept in the stock rows,
// of one company or of all of them.
#include "data/entity.h"

namespace qpx {

class ProdutoEntity : public Entity
{
  public:
    explicit ProdutoEntity(Database& db);
    using Entity::Altera;
    // Updates the product, and the sale price of its stock rows in company
    // empresaDoPreco (0: in every company), together or not at all.
    bool Altera(qint32 codigo, qint16 empresaDoPreco);
};

} // namespace qpx
