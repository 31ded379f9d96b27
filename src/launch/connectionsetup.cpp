/*
 * Builds the connection parameters from the "SGBD" section of the settings file and, for MariaDB,
 * a client option file. The flags in globals() pick the engine, so they must be set before
 * parametrosConexao runs. Time limits are read ahead of that choice, so a bad one fails the call
 * even where the engine would be None. After a false return the parameters may be half filled.
 */
#include "launch/connectionsetup.h"

#include "launch/settings.h"
#include "platform/inifile.h"
#include "platform/winpath.h"
#include "services/globals.h"

#include <QDir>
#include <QFileInfo>

namespace qpx::launch {
namespace {
// The settings file is read once per step, for all the values the step takes.
QString sgbd(const ini::File& ini, const char* chave)
{
    return ini.value(QStringLiteral("SGBD"), QLatin1String(chave));
}

QString stringConexaoSqlServer(const ini::File& ini)
{
    QString driver = sgbd(ini, "Driver ODBC");
    if (driver.isEmpty()) driver = QStringLiteral("SQL Server");
    // Filling the three markers in one call leaves a "%2" inside a value as typed.
    // Trusted_Connection asks for integrated login, so the text needs no user or password.
    return QStringLiteral("Driver={%1};Server=%2;Database=%3;Trusted_Connection=Yes;")
        .arg(driver, sgbd(ini, "Servidor"), sgbd(ini, "Banco de Dados"));
}
} // namespace

QString stringConexaoSqlServer()
{
    return stringConexaoSqlServer(ini::File::load(arquivoIni()));
}

namespace {
// A time limit in whole seconds; empty keeps the default.
bool tempo(const ini::File& ini, const char* chave, int& segundos, QString* erro)
{
    const QString valor = sgbd(ini, chave);
    if (valor.isEmpty()) return true;
    bool ok = false;
    const int n = valor.toInt(&ok);
    // The cap also keeps the later product in milliseconds well within int: 3600 gives 3600000.
    if (!ok || n <= 0 || n > 3600) {
        if (erro)
            *erro = QStringLiteral("O valor \"%1\" de \"%2\" em %3 não é um tempo válido "
                                   "(segundos, de 1 a 3600).")
                        .arg(valor, QLatin1String(chave), arquivoIni());
        return false;
    }
    segundos = n;
    return true;
}

bool tempos(const ini::File& ini, ConnectionParams& p, QString* erro)
{
    // Whole seconds only: a default of 5000 ms becomes 5 here and 5000 again below when the key is
    // empty.
    int bloqueio = p.busyTimeoutMs / 1000;
    if (!tempo(ini, "Tempo de Conexao", p.connectTimeoutS, erro) ||
        !tempo(ini, "Tempo de Leitura", p.readTimeoutS, erro) ||
        !tempo(ini, "Tempo de Escrita", p.writeTimeoutS, erro) ||
        !tempo(ini, "Tempo de Bloqueio", bloqueio, erro))
        return false;
    p.lockWaitS = bloqueio;
    p.busyTimeoutMs = bloqueio * 1000;
    return true;
}
} // namespace

bool parametrosConexao(ConnectionParams& p, QString* erro)
{
    const auto& g = globals();
    p = ConnectionParams{};
    const ini::File ini = ini::File::load(arquivoIni());
    if (!tempos(ini, p, erro)) return false;
    if (g.BancoAccess) {
        p.engine = Engine::SQLite;
        p.sqliteFile = winpath::map(caminhoBancoAccess());
        return true;
    }
    if (g.BancoSqlServer) {
        p.engine = Engine::Odbc;
        p.odbcConnectString = stringConexaoSqlServer(ini);
        p.odbcSqlServer = true;
        return true;
    }
    // No engine still counts as success; the launcher reports it only when a known register is to
    // be opened.
    if (!g.BancoMySql) {
        p.engine = Engine::None;
        return true;
    }

    p.engine = Engine::MariaDB;
    QString arquivo = sgbd(ini, "Arquivo de Opcoes");
    const bool padrao = arquivo.isEmpty();
    if (padrao)
        arquivo = QDir::homePath() + QStringLiteral("/.my.cnf");
    else
        arquivo = winpath::map(arquivo);
    ClientOptions opcoes;
    // The default file may be missing, which leaves the options at their initial values. One named
    // in the settings must be readable, so a mistyped path ends in an error.
    if (!padrao || QFileInfo::exists(arquivo)) {
        // The reader's message names the file and gives the system's reason.
        const auto lidas = readClientOptionFile(arquivo, erro);
        if (!lidas) return false;
        opcoes = *lidas;
    }
    p.user = opcoes.user;
    p.password = opcoes.password;

    const QString servidor = sgbd(ini, "Servidor");
    const QString porta = sgbd(ini, "Porta");
    const QString socket = sgbd(ini, "Socket");
    const QString banco = sgbd(ini, "Banco de Dados");
    p.host = !servidor.isEmpty()      ? servidor
             : !opcoes.host.isEmpty() ? opcoes.host
                                      : QStringLiteral("localhost");
    // The option file's socket counts only while the settings name no server: a socket replaces
    // host and port, so keeping it would bypass the "Servidor" given.
    p.socket = !socket.isEmpty()    ? winpath::map(socket)
               : servidor.isEmpty() ? opcoes.socket
                                    : QString();
    p.port = opcoes.port > 0 ? opcoes.port : 3306;
    if (!porta.isEmpty()) {
        bool ok = false;
        const int n = porta.toInt(&ok);
        if (!ok || n <= 0 || n > 65535) {
            if (erro)
                *erro = QStringLiteral("A porta \"%1\" do banco de dados em %2 não é válida.")
                            .arg(porta, arquivoIni());
            return false;
        }
        p.port = n;
    }
    p.database = banco.isEmpty() ? QStringLiteral("qpx") : banco;
    return true;
}

} // namespace qpx::launch
