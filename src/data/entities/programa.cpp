/*
 * Ties the generic entity to one table and adds a next number and a menu lookup through the base
 * class's query helpers.
 */
#include "data/entities/programa.h"

#include <limits>

namespace qpx {

ProgramaEntity::ProgramaEntity(Database& db) : Entity(db, *findTable(u"Programa")) {}

qint16 ProgramaEntity::ProximoCodigo()
{
    return qint16(nextCode(u"Codigo", {}, {}, std::numeric_limits<qint16>::max()));
}

bool ProgramaEntity::LocalizaPorMenu(const QString& tipo, const QString& nomeParaMenu)
{
    // The order settles which row wins when several match.
    return loadFirst(id(u"Tipo") + QStringLiteral(" = ? AND ") + id(u"Nome para Menu") +
                         QStringLiteral(" = ?"),
                     {tipo, nomeParaMenu}, id(u"Nome no Disco"));
}

} // namespace qpx
