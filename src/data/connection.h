#pragma once
// Where the shared database is and how to reach it. One ConnectionParams names
// one database on one engine; the settings of the run decide which.
#include <QString>
#include <optional>

namespace qpx {

enum class Engine { None, SQLite, MariaDB, Odbc };

struct ConnectionParams
{
    Engine engine = Engine::None;
    // SQLite: the database file. It must exist: an empty database created in
    // its place would look like a station with no records at all.
    QString sqliteFile;
    // A statement that finds the file locked by another station waits this long:
    // short, as the screen is frozen meanwhile; then the screen says why.
    int busyTimeoutMs = 2000;
    // Opens the file for reading only (also chosen by itself for a file this
    // user may not write).
    bool readOnly = false;
    // MariaDB: a unix socket when given, else host and port.
    QString host = QStringLiteral("localhost");
    int port = 3306;
    QString socket;
    QString database = QStringLiteral("qpx");
    QString user;
    QString password;
    // MariaDB time limits in seconds: reaching the server, waiting for an
    // answer, sending a statement, and waiting for a row another station holds
    // locked. A station must never hang on a stopped server or a forgotten lock.
    int connectTimeoutS = 5;
    int readTimeoutS = 30;
    int writeTimeoutS = 30;
    int lockWaitS = 2;
    // ODBC: the full connect string; the flag says the server behind it is
    // SQL Server (booleans 1/0) rather than Access (booleans -1/0).
    QString odbcConnectString;
    bool odbcSqlServer = false;

    // For messages and logs: never includes the password.
    QString describe() const;
};

// What the [client] groups of a MariaDB option file say. Qt's MariaDB driver
// cannot read option files itself, so the run reads one and passes the values on.
struct ClientOptions
{
    QString user, password, host, socket;
    int port = 0;
};

// Reads the groups [client], [client-server] and [client-mariadb] (later
// groups override earlier ones). An empty path means ~/.my.cnf. Returns
// nullopt with *error set when the file cannot be read.
std::optional<ClientOptions> readClientOptionFile(const QString& path, QString* error);

// The connect string of an ODBC source with its password entries removed.
QString withoutPassword(const QString& odbcConnectString);

} // namespace qpx
