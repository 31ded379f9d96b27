#pragma once
// Which entity object each register screen works with. Most registers use the
// generic Entity over their table; those with an operation of their own get
// the class from data/entities/ (BombaEntity, ProdutoEntity, ClienteEntity,
// ClienteConveniadoEntity, DependenteEntity, ProgramaEntity).
#include "data/entity.h"

#include <QList>
#include <QString>
#include <memory>

namespace qpx {

class Database;

struct EntityDecl
{
    QString screen;      // "cadastro_banco"; empty for tables no register edits
    QString table;       // "Bancos"
    int leadingArgs = 0; // see Entity::Entity
    std::unique_ptr<Entity> (*make)(Database&, const EntityDecl&) = nullptr;
};

const QList<EntityDecl>& entityDecls();
// By screen name or by table name (case does not matter).
const EntityDecl* entityDeclFor(QStringView screenOrTable);
// The entity object of that screen or table; nullptr for an unknown name.
std::unique_ptr<Entity> makeEntity(Database& db, QStringView screenOrTable);

} // namespace qpx
