#pragma once
// A store of several tables as the product register makes it: a product's
// price carried to its stock rows and to the nozzles that sell it. Shared by
// the tests that try such a store under faults and through the audit trail.
#include "data/database.h"
#include "data/entities/bomba.h"
#include "data/entities/produto.h"
#include "services/money.h"

#include <QVariant>
#include <utility>

namespace qpx::test {

inline Money money(const char* text)
{
    return *Money::fromDecimalString(QString::fromLatin1(text));
}

// A new record of these values; false when refused.
inline bool put(Entity& e, const QList<std::pair<QString, QVariant>>& values)
{
    e.clear();
    for (const auto& [column, value] : values)
        if (!e.setValue(column, value)) return false;
    return e.Inclui();
}

// Product 1 at 5.50 in two companies' stock and on two nozzles of company 1.
inline bool productWithStockAndNozzles(Database& db)
{
    ProdutoEntity produto(db);
    Entity estoque(db, *findTable(u"Estoque"));
    BombaEntity bomba(db);
    const QVariant preco = QVariant::fromValue(money("5.5"));
    if (!put(produto, {{"Codigo", 1}, {"Nome", "Diesel"}, {"Preco de Venda", preco}})) return false;
    for (int empresa : {1, 2})
        if (!put(estoque,
                 {{"Empresa", empresa}, {"Codigo do Produto2", 1}, {"Preco de Venda", preco}}))
            return false;
    for (int bico : {1, 2})
        if (!put(bomba, {{"Empresa", 1},
                         {"Codigo", bico},
                         {"Codigo do Produto", 1},
                         {"Preco de Venda", preco}}))
            return false;
    return true;
}

// The price change as the product register's Ok makes it.
inline bool storeNewPrice(Database& db, const char* price, QString* error)
{
    ProdutoEntity produto(db);
    BombaEntity bombas(db);
    try {
        if (!produto.Localiza({1})) {
            *error = QStringLiteral("product 1 not found");
            return false;
        }
    } catch (const DbError& e) {
        *error = e.description;
        return false;
    }
    produto.setValue(u"Preco de Venda", QVariant::fromValue(money(price)));
    bombas.setValue(u"Preco de Venda", QVariant::fromValue(money(price)));
    const bool ok = produto.Altera(1, 0, &bombas);
    *error = produto.lastError();
    return ok;
}

} // namespace qpx::test
