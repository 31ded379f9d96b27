#pragma once
// The suite's programs: found by disk name (the key), by type and menu name,
// and numbered by the library when inserted.
#include "data/entity.h"

namespace qpx {

class ProgramaEntity : public Entity
{
  public:
    explicit ProgramaEntity(Database& db);
    // The number for a new program: the highest plus one (1 for an empty table);
    // throws DbError when that is beyond the 16-bit code.
    qint16 ProximoCodigo();
    // The program of this type shown in menus under this name becomes current.
    bool LocalizaPorMenu(const QString& tipo, const QString& nomeParaMenu);
};

} // namespace qpx
