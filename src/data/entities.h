#pragma once
// Which entity object works over each table. Most tables use the generic
// Entity; those whose register has an operation of its own get the class from
// data/entities/ (BombaEntity, ProdutoEntity, ClienteEntity,
// ClienteConveniadoEntity, DependenteEntity, ProgramaEntity), and a few take an
// argument ahead of the key. The screens name the table (screens/registry.h).
#include "data/entity.h"

#include <QList>
#include <QString>
#include <memory>

namespace qpx {

class Database;

struct EntityDecl
{
    QString table;       // "Bomba"
    int leadingArgs = 0; // see Entity::Entity
    std::unique_ptr<Entity> (*make)(Database&, const EntityDecl&) = nullptr;
};

const QList<EntityDecl>& entityDecls();
// The tables with an entity of their own or a leading argument, by table name
// (case does not matter); nullptr for a table the generic entity serves as it is.
const EntityDecl* entityDeclFor(QStringView table);
// The entity object of that table; nullptr for an unknown table.
std::unique_ptr<Entity> makeEntity(Database& db, QStringView table);

} // namespace qpx
