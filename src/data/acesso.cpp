/*
 * Holds one process-wide, non-owning database pointer, which must be set before acessoDados is
 * called.
 */
#include "data/acesso.h"

#include <QtGlobal>

namespace qpx {
namespace {
Database* g_db = nullptr;
}

Database& acessoDados()
{
    Q_ASSERT(g_db);
    return *g_db;
}

bool temAcessoDados()
{
    return g_db != nullptr;
}

void defineAcessoDados(Database* db)
{
    g_db = db;
}

} // namespace qpx
