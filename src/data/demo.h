#pragma once
// A small, realistic demo set for a Brazilian fuel station: what a fresh
// database needs before every register screen can be tried.
#include <QString>

namespace qpx {

class Database;

// Inserts the rows that are missing, so running it again adds nothing and
// changes nothing the user edited. All or nothing: on failure no row stays.
bool loadDemoData(Database& db, QString* error);

} // namespace qpx
