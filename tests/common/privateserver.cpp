/*
 * Runs a throwaway MariaDB server for tests, with its data, socket, temporary tables and log in
 * one temporary folder. The first start() installs the data files, launches the server, waits for
 * an answer and creates the database, its user and the schema; later ones reuse the data. Between
 * starts, shutdown() ends the server in order and kill() at once, while pause() and resume()
 * freeze and wake it. Steps that can fail return false, and start() leaves the reason in m_error.
 */
#include "privateserver.h"

#include "data/database.h"
#include "data/schema.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <pwd.h>
#include <unistd.h>

namespace qpx::test {

namespace {

// Looks in PATH first, then in the sbin folders, which an ordinary user's PATH often leaves out.
// Returns an empty string when the program is not found; available() relies on that.
QString program(const char* name)
{
    QString found = QStandardPaths::findExecutable(QLatin1String(name));
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(
            QLatin1String(name), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin")});
    return found;
}

// Goes by the effective user, the one that will own the data files. An account without a passwd
// entry, as in some containers, falls back to USER.
QString userName()
{
    const passwd* pw = ::getpwuid(::geteuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : qEnvironmentVariable("USER");
}

// Used both to create the account and in params(). It goes into a quoted SQL string as it is, so
// it must not contain a single quote or a backslash.
const char* kPassword = "senha-da-estacao";

} // namespace

PrivateMariaServer::PrivateMariaServer() : m_dir(std::make_unique<QTemporaryDir>()) {}

// kill() waits for the process to end, so the server is gone before m_dir, destroyed after this
// body, deletes the folder.
PrivateMariaServer::~PrivateMariaServer()
{
    resume();
    kill();
}

bool PrivateMariaServer::available()
{
    return !program("mariadbd").isEmpty() && !program("mariadb-install-db").isEmpty() &&
           !program("mariadb").isEmpty();
}

bool PrivateMariaServer::start()
{
    if (!available()) {
        m_error = QStringLiteral("no mariadbd, mariadb-install-db or mariadb on this machine");
        return false;
    }
    const QString data = m_dir->filePath(QStringLiteral("data"));
    // Temporary tables in a folder of this server's own: the shared /tmp is
    // written and swept by every other test running beside it.
    const QString tmp = m_dir->filePath(QStringLiteral("tmp"));
    QDir().mkpath(tmp);
    if (!m_installed) {
        QProcess install;
        // Socket authentication lets the system user named in --user log in without a password,
        // which is how admin() gets in. MariaDB programs accept --no-defaults only as the first
        // argument; it keeps the machine's own configuration out.
        install.start(program("mariadb-install-db"),
                      {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data,
                       QStringLiteral("--user=") + userName(),
                       QStringLiteral("--auth-root-authentication-method=socket"),
                       QStringLiteral("--skip-test-db"), QStringLiteral("--tmpdir=") + tmp});
        // Covers a program that did not start, a timeout and a failed run. After a timeout the
        // QProcess kills the installer when it goes out of scope.
        if (!install.waitForFinished(120000) || install.exitCode() != 0) {
            m_error = QStringLiteral("mariadb-install-db failed: ") +
                      QString::fromLocal8Bit(install.readAllStandardError());
            return false;
        }
    }
    // Without networking there is no TCP port for parallel tests to fight over. The socket's full
    // path must fit the 108 bytes Linux allows, so its name is kept short.
    const QStringList args = {QStringLiteral("--no-defaults"),
                              QStringLiteral("--datadir=") + data,
                              QStringLiteral("--tmpdir=") + tmp,
                              QStringLiteral("--socket=") + m_dir->filePath(QStringLiteral("s")),
                              QStringLiteral("--skip-networking"),
                              QStringLiteral("--user=") + userName(),
                              QStringLiteral("--innodb-buffer-pool-size=16M"),
                              QStringLiteral("--innodb-log-file-size=8M"),
                              QStringLiteral("--skip-log-bin"),
                              QStringLiteral("--character-set-server=utf8mb4"),
                              QStringLiteral("--collation-server=utf8mb4_general_ci"),
                              QStringLiteral("--log-error=") +
                                  m_dir->filePath(QStringLiteral("error.log"))};
    // If an earlier server is still held here, replacing its QProcess kills it.
    m_server = std::make_unique<QProcess>();
    m_server->setStandardOutputFile(QProcess::nullDevice());
    m_server->setStandardErrorFile(QProcess::nullDevice());
    m_server->start(program("mariadbd"), args);
    // Started only means that the program was launched; whether it accepts connections is found
    // out next.
    if (!m_server->waitForStarted(10000)) {
        m_error = QStringLiteral("mariadbd did not start: ") + m_server->errorString();
        return false;
    }
    if (!waitUntilAnswering(60000)) {
        QFile log(m_dir->filePath(QStringLiteral("error.log")));
        log.open(QIODevice::ReadOnly);
        m_error =
            QStringLiteral("mariadbd did not answer: ") + QString::fromLocal8Bit(log.readAll());
        return false;
    }
    // On a restart the database, user and schema are already in the data folder.
    if (m_installed) return true;
    m_installed = true;
    if (!admin(QStringLiteral("CREATE DATABASE qpx CHARACTER SET utf8mb4;"
                              "CREATE USER 'estacao'@'localhost' IDENTIFIED BY '%1';"
                              "GRANT ALL PRIVILEGES ON qpx.* TO 'estacao'@'localhost';")
                   .arg(QLatin1String(kPassword))))
        return false;
    // Connects with the new account, not the administrator's, so a start that succeeds has also
    // proved the login tests will use.
    Database db(params());
    return db.open(&m_error) && createSchema(db, &m_error);
}

bool PrivateMariaServer::waitUntilAnswering(int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QProcess ping;
        ping.start(program("mariadb-admin"),
                   {QStringLiteral("--no-defaults"),
                    QStringLiteral("--socket=") + m_dir->filePath(QStringLiteral("s")),
                    QStringLiteral("ping")});
        // The ping exits with 0 even when the login is refused: it proves that the server answers,
        // not that an account works.
        if (ping.waitForFinished(5000) && ping.exitCode() == 0) return true;
        QThread::msleep(100);
    }
    return false;
}

bool PrivateMariaServer::admin(const QString& sql)
{
    QProcess client;
    client.start(program("mariadb"),
                 {QStringLiteral("--no-defaults"),
                  QStringLiteral("--socket=") + m_dir->filePath(QStringLiteral("s")),
                  QStringLiteral("-e"), sql});
    if (!client.waitForFinished(30000) || client.exitCode() != 0) {
        // Both values go in by one arg() call, so a %2 inside the SQL text is not taken for a
        // placeholder.
        m_error = QStringLiteral("%1: %2").arg(
            sql, QString::fromLocal8Bit(client.readAllStandardError()).trimmed());
        return false;
    }
    return true;
}

bool PrivateMariaServer::shutdown()
{
    if (!m_server) return true;
    // Asks for an orderly stop with SIGTERM. A paused server cannot act on it, so call resume()
    // first, or the full 30 seconds pass and it is killed.
    m_server->terminate();
    const bool gone = m_server->waitForFinished(30000);
    if (!gone) kill();
    m_server.reset();
    return gone;
}

// Ends the server as a crash would, with nothing flushed. The data folder stays, and InnoDB
// recovers from its log at the next start().
void PrivateMariaServer::kill()
{
    if (!m_server) return;
    m_server->kill();
    m_server->waitForFinished(10000);
    m_server.reset();
}

namespace {

// Every thread of the process in the stopped state: a signal only asks the
// kernel to stop them, and a thread busy on another core answers one more
// statement before it gets there.
bool allThreadsStopped(pid_t pid)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    const QStringList ids = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // No entries means that the process is gone or cannot be read, which does not count as
    // stopped.
    if (ids.isEmpty()) return false;
    for (const QString& id : ids) {
        QFile stat(tasks.filePath(id + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly)) continue; // ended meanwhile
        const QByteArray line = stat.readAll();
        // The line reads like "123 (mariadbd) T 1". The name may itself hold spaces or
        // parentheses, so the state is found from the last one: index 13 here, and the letter at
        // 15.
        const qsizetype afterName = line.lastIndexOf(')');
        if (afterName < 0 || afterName + 2 >= line.size()) return false;
        const char state = line.at(afterName + 2);
        // T is stopped by a signal, t by a tracer.
        if (state != 'T' && state != 't') return false;
    }
    return true;
}

} // namespace

// A frozen server keeps its sockets open, so clients hang instead of losing the connection.
// Returns after 5 seconds at the latest, even if some thread has not stopped.
void PrivateMariaServer::pause()
{
    if (!m_server) return;
    const pid_t pid = pid_t(m_server->processId());
    ::kill(pid, SIGSTOP);
    const QDeadlineTimer deadline(5000);
    while (!allThreadsStopped(pid) && !deadline.hasExpired())
        QThread::msleep(1);
}

void PrivateMariaServer::resume()
{
    // SIGCONT does nothing to a server that is already running, so the destructor can call this
    // without knowing about a pause. The :: picks the system call over the member kill().
    if (m_server) ::kill(pid_t(m_server->processId()), SIGCONT);
}

ConnectionParams PrivateMariaServer::params() const
{
    ConnectionParams p;
    p.engine = Engine::MariaDB;
    // Must stay the same path as in start(), waitUntilAnswering() and admin().
    p.socket = m_dir->filePath(QStringLiteral("s"));
    p.database = QStringLiteral("qpx");
    p.user = QStringLiteral("estacao");
    p.password = QLatin1String(kPassword);
    return p;
}

} // namespace qpx::test
