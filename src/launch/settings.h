#pragma once
// What the launcher reads from the machine-wide settings file before any screen
// exists: the drive and folder of the database and the kind of database server.
#include <QString>

namespace qpx::launch {

// The settings file of the suite; a fixed Windows path, mapped on this machine.
QString arquivoIni();

// Reads "Drive", "Diretorio BD" and "Nome do Banco de Dados" of "LOCAL" into
// globals().ConfiguracaoLocal and makes that drive and folder current. On failure
// shows the drive message and returns false; values read stay set.
bool DefineUnidade();

// Clears the four kind flags and sets the one that "Gerenciador de Banco de
// Dados" names, compared exactly ("access" sets nothing).
void LeTipoBanco();

// Drive + folder + file name, joined without separators, as the settings give them.
QString caminhoBancoAccess();
// The two Access connection texts of the suite (kept for the data-bound lists and
// for the record; on this machine the file is an SQLite database at the mapped path).
QString stringConexaoAccessControles();
QString stringConexaoAccessSessao();

} // namespace qpx::launch
