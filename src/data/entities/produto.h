#pragma once
// Products: the update also rewrites the sale price kept in the stock rows,
// of one company or of all of them, and can pass the new prices on to the
// pump nozzles that sell the product.
#include "data/entity.h"

#include <optional>

namespace qpx {

class BombaEntity;

class ProdutoEntity : public Entity
{
  public:
    explicit ProdutoEntity(Database& db);
    using Entity::Altera;
    // Updates the product, and the sale price of its stock rows in company
    // empresaDoPreco (0: in every company). With `bombas`, the nozzles of the
    // product in that company (0: in every company) take the cost and sale
    // prices that entity object holds (BombaEntity::AtualizaPreco). All of it
    // together or nothing: a refused update leaves the product, its stock rows
    // and its nozzles as they were. With `precoDaEmpresa` the stock rows take
    // that price instead of the product's (a company's own price).
    bool Altera(qint32 codigo, qint16 empresaDoPreco, BombaEntity* bombas = nullptr,
                std::optional<Money> precoDaEmpresa = std::nullopt);
};

} // namespace qpx
