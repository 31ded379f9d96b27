#pragma once
// A MariaDB server of a test's own, for the cases that stop, kill or restart
// the server: the shared test server must keep running for the other tests.
// Its data folder and socket live in a temporary folder; it reads no option
// file. The test process's user connects as the server's administrator (unix
// socket authentication), and the program's connection uses the account
// "estacao" with a password, as a station would.
#include "data/connection.h"
#include "testdb.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace qpx::test {

class PrivateMariaServer
{
  public:
    PrivateMariaServer();
    ~PrivateMariaServer();
    PrivateMariaServer(const PrivateMariaServer&) = delete;
    PrivateMariaServer& operator=(const PrivateMariaServer&) = delete;

    // No mariadbd on this machine.
    static bool available();

    // Creates the data folder (first time), starts the server and waits for
    // it to answer; creates the database "qpx" with the program's tables and
    // the station's account. False with error() set on failure.
    bool start();
    // A clean shutdown, or the process killed outright (no chance to close
    // its sessions), or stopped and resumed (it keeps its sockets but answers
    // nothing while stopped).
    bool shutdown();
    void kill();
    void pause();
    void resume();

    bool running() const { return m_server != nullptr; }

    // Runs statements as the administrator; false with error() set on failure.
    bool admin(const QString& sql);

    // The station's connection: the database "qpx" through the socket.
    ConnectionParams params() const;
    QString error() const { return m_error; }

  private:
    bool waitUntilAnswering(int ms);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_server;
    bool m_installed = false;
    QString m_error;
};

} // namespace qpx::test

// Makes sure `server` is running, or ends the test: skipped when no server
// program exists here and MariaDB is not required, failed otherwise.
#define QPX_PRIVATE_SERVER(server)                                                                 \
    do {                                                                                           \
        if (!qpx::test::PrivateMariaServer::available() && !qpx::test::mariadbRequired())          \
            QSKIP("no mariadbd on this machine");                                                  \
        if (!(server).running()) QVERIFY2((server).start(), qPrintable((server).error()));         \
    } while (false)
