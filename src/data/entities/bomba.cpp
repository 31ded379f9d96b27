#include "data/entities/bomba.h"

#include "data/database.h"

namespace qpx {

BombaEntity::BombaEntity(Database& db) : Entity(db, *findTable(u"Bomba")) {}

bool BombaEntity::AtualizaPreco(qint16 empresa, qint32 produto)
{
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ? AND %5 = ?")
                            .arg(id(u"Bomba"), id(u"Preco de Custo"), id(u"Preco de Venda"),
                                 id(u"Empresa"), id(u"Codigo do Produto"));
    if (!database().run(sql, {QVariant::fromValue(money(u"Preco de Custo")),
                              QVariant::fromValue(money(u"Preco de Venda")), int(empresa),
                              int(produto)})) {
        setLastError(database().lastError());
        return false;
    }
    setLastError({});
    return true;
}

} // namespace qpx
