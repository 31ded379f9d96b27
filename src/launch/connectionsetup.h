#pragma once
// Turns the settings file into the parameters of the data-access object's
// connection. Only the server's place comes from the settings file; user and
// password of a MariaDB server come from the client option file, never from
// qpx.ini, and are never logged or shown.
//
// Keys of section "SGBD" besides "Gerenciador de Banco de Dados":
//   MYSQL:     "Servidor" (localhost), "Porta" (3306), "Socket" (a unix socket,
//              used instead of host and port), "Banco de Dados" (qpx),
//              "Arquivo de Opcoes" (client option file; default ~/.my.cnf)
//   SQLSERVER: "Driver ODBC" (SQL Server), "Servidor", "Banco de Dados"
// Time limits in seconds, so that a station never hangs on a stopped server
// or a row another station keeps locked:
//   MYSQL:     "Tempo de Conexao" (5), "Tempo de Leitura" (30),
//              "Tempo de Escrita" (30)
//   MYSQL and ACCESS: "Tempo de Bloqueio" (5), the wait for a row or a file
//              another station holds locked
#include "data/connection.h"

namespace qpx::launch {

// Engine::None for a kind this machine cannot reach (Oracle, empty, unknown).
// Returns false with `erro` set when the settings name a kind but its
// parameters cannot be made (an unreadable option file, a bad port).
bool parametrosConexao(ConnectionParams& params, QString* erro);

// The ODBC text of a SQL Server connection, from the settings.
QString stringConexaoSqlServer();

} // namespace qpx::launch
