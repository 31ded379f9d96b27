#pragma once
// The run's one data-access object, created by the launcher before any screen
// and used by every screen for its grids, lists, lookups and entity objects.
namespace qpx {

class Database;

// The object in use; only valid after the launcher (or a test) installed one.
Database& acessoDados();
bool temAcessoDados();
void defineAcessoDados(Database* db); // not owned

} // namespace qpx
