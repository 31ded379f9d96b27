/*
 * Picks the object that works over a table: the short list of exceptions is searched first, and a
 * table not in it gets a plain Entity over its schema declaration. Each exception carries the
 * function that builds it, so makeEntity calls that pointer without knowing the concrete class.
 */
#include "data/entities.h"

#include "data/entities/bomba.h"
#include "data/entities/cliente.h"
#include "data/entities/cliente_conveniado.h"
#include "data/entities/dependente.h"
#include "data/entities/produto.h"
#include "data/entities/programa.h"

namespace qpx {
namespace {

std::unique_ptr<Entity> generic(Database& db, const EntityDecl& decl)
{
    // findTable's result is dereferenced unchecked, so a table listed with this maker must exist
    // in the schema.
    return std::make_unique<Entity>(db, *findTable(decl.table), decl.leadingArgs);
}

// The declaration is ignored, so a leadingArgs given beside this maker would have no effect.
template <class T> std::unique_ptr<Entity> special(Database& db, const EntityDecl&)
{
    return std::make_unique<T>(db);
}

EntityDecl decl(const char* table, int leadingArgs = 0,
                std::unique_ptr<Entity> (*make)(Database&, const EntityDecl&) = &generic)
{
    return {QString::fromLatin1(table), leadingArgs, make};
}

} // namespace

const QList<EntityDecl>& entityDecls()
{
    // Built once on first use and kept, so the pointers entityDeclFor returns into it stay valid.
    static const QList<EntityDecl> decls = {
        decl("Bomba", 0, &special<BombaEntity>),
        // Its operations take the company ahead of the measure, which alone is the key.
        decl("Conversao_Medicao_Combustivel", 1),
        decl("Produto", 0, &special<ProdutoEntity>),
        // Its operations take an always-empty text ahead of the code.
        decl("Aliquota", 1),
        decl("Cliente_Conveniado", 0, &special<ClienteConveniadoEntity>),
        decl("Dependente", 0, &special<DependenteEntity>),
        decl("Cliente", 0, &special<ClienteEntity>),
        decl("Programa", 0, &special<ProgramaEntity>),
    };
    return decls;
}

const EntityDecl* entityDeclFor(QStringView table)
{
    for (const EntityDecl& d : entityDecls())
        if (d.table.compare(table, Qt::CaseInsensitive) == 0) return &d;
    return nullptr;
}

std::unique_ptr<Entity> makeEntity(Database& db, QStringView table)
{
    if (const EntityDecl* d = entityDeclFor(table)) return d->make(db, *d);
    if (const TableDecl* t = findTable(table)) return std::make_unique<Entity>(db, *t);
    return nullptr;
}

} // namespace qpx
