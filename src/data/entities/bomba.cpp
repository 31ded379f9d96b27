#include "data/entities/bomba.h"

#include "data/database.h"

namespace qpx {

BombaEntity::BombaEntity(Database& db) : Entity(db, *findTable(u"Bomba")) {}

bool BombaEntity::AtualizaPreco(qint16 empresa, qint32 produto)
{
    QString sql = QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ?")
                      .arg(id(u"Bomba"), id(u"Preco de Custo"), id(u"Preco de Venda"),
                           id(u"Codigo do Produto"));
    QVariantList params{QVariant::fromValue(money(u"Preco de Custo")),
                        QVariant::fromValue(money(u"Preco de Venda")), int(produto)};
    if (empresa != 0) {
        sql += QStringLiteral(" AND %1 = ?").arg(id(u"Empresa"));
        params << int(empresa);
    }
    if (!database().run(sql, params)) {
        setLastError(database().lastError());
        return false;
    }
    setLastError({});
    return true;
}

} // namespace qpx
