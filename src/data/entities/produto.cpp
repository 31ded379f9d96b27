#include "data/entities/produto.h"

#include "data/database.h"

namespace qpx {

ProdutoEntity::ProdutoEntity(Database& db) : Entity(db, *findTable(u"Produto")) {}

bool ProdutoEntity::Altera(qint32 codigo, qint16 empresaDoPreco)
{
    Transaction transaction(database());
    if (!transaction.active()) {
        setLastError(database().lastError());
        return false;
    }
    if (!Entity::Altera({codigo})) return false;
    QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                      .arg(id(u"Estoque"), id(u"Preco de Venda"), id(u"Codigo do Produto2"));
    QVariantList params{QVariant::fromValue(money(u"Preco de Venda")), int(codigo)};
    if (empresaDoPreco != 0) {
        sql += QStringLiteral(" AND %1 = ?").arg(id(u"Empresa"));
        params << int(empresaDoPreco);
    }
    if (!database().run(sql, params) || !transaction.commit()) {
        setLastError(database().lastError());
        return false;
    }
    return true;
}

} // namespace qpx
