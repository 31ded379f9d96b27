/*
 * Copies the cost and sale prices this object holds to a product's nozzle rows in one audited
 * update, leaving the outcome in the last error.
 */
#include "data/entities/bomba.h"

#include "data/database.h"

namespace qpx {

BombaEntity::BombaEntity(Database& db) : Entity(db, *findTable(u"Bomba")) {}

bool BombaEntity::AtualizaPreco(qint16 empresa, qint32 produto)
{
    QString where = id(u"Codigo do Produto") + QStringLiteral(" = ?");
    QVariantList params{int(produto)};
    // Values follow the order of the placeholders: product 25 in company 3 binds 25, then 3.
    if (empresa != 0) {
        where += QStringLiteral(" AND %1 = ?").arg(id(u"Empresa"));
        params << int(empresa);
    }
    QString error;
    if (!runAuditedUpdate(
            database(), table(),
            {{QStringLiteral("Preco de Custo"), QVariant::fromValue(money(u"Preco de Custo"))},
             {QStringLiteral("Preco de Venda"), QVariant::fromValue(money(u"Preco de Venda"))}},
            where, params, &error)) {
        setLastError(error);
        return false;
    }
    setLastError({});
    return true;
}

} // namespace qpx
