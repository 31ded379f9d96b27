#include "data/entities/programa.h"

namespace qpx {

ProgramaEntity::ProgramaEntity(Database& db) : Entity(db, *findTable(u"Programa")) {}

qint16 ProgramaEntity::ProximoCodigo()
{
    return qint16(maxOf(u"Codigo", {}, {}).value_or(0) + 1);
}

bool ProgramaEntity::LocalizaPorMenu(const QString& tipo, const QString& nomeParaMenu)
{
    return loadFirst(id(u"Tipo") + QStringLiteral(" = ? AND ") + id(u"Nome para Menu") +
                         QStringLiteral(" = ?"),
                     {tipo, nomeParaMenu}, id(u"Nome no Disco"));
}

} // namespace qpx
