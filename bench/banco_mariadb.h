#pragma once
// The benchmarks measure MariaDB on the server the tests use (the client option
// file QPX_TEST_MARIADB_CNF names), each in a database of its own made for the
// run and dropped by it.
#include "data/connection.h"
#include "data/database.h"

#include <QCoreApplication>
#include <QString>
#include <optional>

// The server the client options name, without a database.
inline qpx::ConnectionParams servidorMariaDB(const qpx::ClientOptions& cliente)
{
    qpx::ConnectionParams p;
    p.engine = qpx::Engine::MariaDB;
    p.user = cliente.user;
    p.password = cliente.password;
    p.socket = cliente.socket;
    if (!cliente.host.isEmpty()) p.host = cliente.host;
    if (cliente.port) p.port = cliente.port;
    p.database.clear();
    return p;
}

// The connection to `<prefixo>_<pid>` on that server, made empty; nothing,
// with the reason in *erro, when the file cannot be read or the database made.
inline std::optional<qpx::ConnectionParams> novoBancoMariaDB(const QString& cnf,
                                                             const QString& prefixo, QString* erro)
{
    const std::optional<qpx::ClientOptions> cliente = qpx::readClientOptionFile(cnf, erro);
    if (!cliente) return std::nullopt;
    qpx::ConnectionParams p = servidorMariaDB(*cliente);
    const QString banco = prefixo + QStringLiteral("_%1").arg(QCoreApplication::applicationPid());
    qpx::Database inicio(p);
    if (!inicio.open(erro)) return std::nullopt;
    if (!inicio.run(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(banco))) {
        *erro = inicio.lastError();
        return std::nullopt;
    }
    p.database = banco;
    return p;
}
