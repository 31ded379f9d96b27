#include "data/entities/produto.h"

#include "data/database.h"
#include "data/entities/bomba.h"

namespace qpx {

ProdutoEntity::ProdutoEntity(Database& db) : Entity(db, *findTable(u"Produto")) {}

bool ProdutoEntity::Altera(qint32 codigo, qint16 empresaDoPreco, BombaEntity* bombas,
                           std::optional<Money> precoDaEmpresa)
{
    Transaction transaction(database());
    if (!transaction.active()) {
        setLastError(database().lastError());
        return false;
    }
    if (!Entity::Altera({codigo})) return false;
    QString where = id(u"Codigo do Produto2") + QStringLiteral(" = ?");
    QVariantList params{int(codigo)};
    if (empresaDoPreco != 0) {
        where += QStringLiteral(" AND %1 = ?").arg(id(u"Empresa"));
        params << int(empresaDoPreco);
    }
    QString error;
    if (!runAuditedUpdate(
            database(), *findTable(u"Estoque"),
            {{QStringLiteral("Preco de Venda"),
              QVariant::fromValue(precoDaEmpresa.value_or(money(u"Preco de Venda")))}},
            where, params, &error)) {
        setLastError(error);
        return false;
    }
    // The nozzles change in the same transaction and only after the product
    // was updated: a pump never sells at a price the register refused, and the
    // product and its nozzles never disagree.
    if (bombas && !bombas->AtualizaPreco(empresaDoPreco, codigo)) {
        setLastError(bombas->lastError());
        return false;
    }
    if (!transaction.commit()) {
        setLastError(database().lastError());
        return false;
    }
    return true;
}

} // namespace qpx
