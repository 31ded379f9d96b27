/*
 * Gives a test an empty database on either engine. An SQLite scratch is a new file in its own
 * folder, while the MariaDB ones share a single database per process, reached once and emptied at
 * the start of each use. The outcome of that first attempt is remembered, so later scratch
 * databases report the same error without connecting again. Because the tables are shared, two
 * MariaDB scratch databases must not be in use together: making the second empties the first.
 */
#include "testdb.h"

#include "data/schema.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace qpx::test {

namespace {

QAtomicInt scratchCounter;

// MariaDB DDL commits table by table, which makes a fresh schema cost seconds.
// So each test process creates its database once and every scratch database
// starts from it emptied; the database is dropped when the application ends.
struct MariaServer
{
    bool tried = false;
    // Set when no server is configured or it cannot be reached, which lets a test skip. A refused
    // CREATE DATABASE sets just the error, so the test fails instead.
    bool unavailable = false;
    QString error;
    ConnectionParams params;
    QString bootstrap;
    // True while the shared database holds the program's tables; whoever drops them must clear it,
    // or the next scratch database would not create them again.
    bool schemaReady = false;
};

MariaServer& server()
{
    static MariaServer s;
    return s;
}

void dropServerDatabases()
{
    MariaServer& s = server();
    if (s.bootstrap.isEmpty()) return;
    {
        // The handle and the query stay in this inner block because removeDatabase needs them gone
        // first. The false argument keeps the lookup from opening a closed connection.
        QSqlDatabase boot = QSqlDatabase::database(s.bootstrap, false);
        if (boot.isOpen() && !s.params.database.isEmpty()) {
            QSqlQuery q(boot);
            q.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(s.params.database));
        }
        boot.close();
    }
    QSqlDatabase::removeDatabase(s.bootstrap);
    s.bootstrap.clear();
}

// Connects to the server of QPX_TEST_MARIADB_CNF and creates this process's database.
MariaServer& reachServer()
{
    MariaServer& s = server();
    if (s.tried) return s;
    // Set before the attempt, so a failure is not tried again for each test row.
    s.tried = true;
    const QString cnf = qEnvironmentVariable("QPX_TEST_MARIADB_CNF");
    if (cnf.isEmpty()) {
        s.unavailable = true;
        s.error = QStringLiteral("QPX_TEST_MARIADB_CNF is not set: no MariaDB server to test on");
        return s;
    }
    QString why;
    const std::optional<ClientOptions> client = readClientOptionFile(cnf, &why);
    if (!client) {
        s.unavailable = true;
        s.error = why;
        return s;
    }
    s.params.engine = Engine::MariaDB;
    s.params.user = client->user;
    s.params.password = client->password;
    s.params.socket = client->socket;
    if (!client->host.isEmpty()) s.params.host = client->host;
    if (client->port) s.params.port = client->port;
    // Process 4321 at a clock ending in 123456 ms gets qpx_test_4321_123456; the process number
    // keeps test programs running side by side apart.
    s.params.database = QStringLiteral("qpx_test_%1_%2")
                            .arg(QCoreApplication::applicationPid())
                            .arg(QDateTime::currentMSecsSinceEpoch() % 1000000);
    s.bootstrap = QStringLiteral("qpx-test-bootstrap");
    // Opened without a database name, since the database does not exist yet. The connection stays
    // open until the final DROP DATABASE.
    QSqlDatabase boot = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), s.bootstrap);
    boot.setHostName(s.params.host);
    boot.setPort(s.params.port);
    boot.setUserName(s.params.user);
    boot.setPassword(s.params.password);
    if (!s.params.socket.isEmpty())
        boot.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + s.params.socket);
    if (!boot.open()) {
        s.unavailable = true;
        s.error = QStringLiteral("MariaDB server unreachable (%1): %2")
                      .arg(s.params.describe(), boot.lastError().text());
        return s;
    }
    QSqlQuery q(boot);
    if (!q.exec(
            QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(s.params.database))) {
        s.error = q.lastError().text();
        return s;
    }
    // Registered only once the database exists; Qt runs it when the application object is
    // destroyed.
    qAddPostRoutine(dropServerDatabases);
    return s;
}

bool emptyAllTables(Database& db, QString* error)
{
    // One transaction means one commit for all the tables rather than one per table.
    Transaction t(db);
    for (const TableDecl& table : schemaTables()) {
        if (!db.run(QStringLiteral("DELETE FROM %1").arg(db.dialect().id(table.name)))) {
            *error = db.lastError();
            return false;
        }
    }
    if (!t.commit()) {
        *error = db.lastError();
        return false;
    }
    return true;
}

} // namespace

QStringList engines()
{
    return {QStringLiteral("sqlite"), QStringLiteral("mariadb")};
}

void addEngineRows()
{
    QTest::addColumn<QString>("engine");
    for (const QString& e : engines())
        QTest::newRow(qPrintable(e)) << e;
}

bool mariadbRequired()
{
    return qEnvironmentVariable("QPX_REQUIRE_MARIADB") == QLatin1String("1");
}

ScratchDatabase::ScratchDatabase(const QString& engine, bool withSchema)
{
    if (engine == QLatin1String("sqlite")) {
        m_dir = std::make_unique<QTemporaryDir>();
        m_params.engine = Engine::SQLite;
        m_params.sqliteFile =
            m_dir->filePath(QStringLiteral("qpx%1.db").arg(scratchCounter.fetchAndAddRelaxed(1)));
        QFile empty(m_params.sqliteFile); // an empty file is an empty SQLite database
        if (!empty.open(QIODevice::WriteOnly)) {
            m_error = empty.errorString();
            return;
        }
        empty.close();
        m_db = std::make_unique<Database>(m_params);
        // A failed schema closes the database, so isReady() turns false while the error text is
        // kept.
        if (m_db->open(&m_error) && withSchema && !createSchema(*m_db, &m_error)) m_db->close();
        return;
    }
    if (engine != QLatin1String("mariadb")) {
        m_error = QStringLiteral("unknown engine %1").arg(engine);
        return;
    }
    MariaServer& s = reachServer();
    if (s.unavailable || !s.error.isEmpty()) {
        m_unavailable = s.unavailable;
        m_error = s.error;
        return;
    }
    m_params = s.params;
    m_db = std::make_unique<Database>(m_params);
    if (!m_db->open(&m_error)) return;
    if (!s.schemaReady) {
        if (!createSchema(*m_db, &m_error)) {
            m_db->close();
            return;
        }
        s.schemaReady = true;
    }
    if (!emptyAllTables(*m_db, &m_error)) {
        m_db->close();
        return;
    }
    if (!withSchema) {
        // The tables go away for this scratch database alone: clearing the mark makes the next one
        // create them again.
        for (const TableDecl& table : schemaTables())
            m_db->run(
                QStringLiteral("DROP TABLE IF EXISTS %1").arg(m_db->dialect().id(table.name)));
        s.schemaReady = false;
    }
}

ScratchDatabase::~ScratchDatabase() = default;

// Gives back an object even when opening fails, with the reason in error if the caller passed one.
std::unique_ptr<Database> ScratchDatabase::openAnother(QString* error) const
{
    auto other = std::make_unique<Database>(m_params);
    other->open(error);
    return other;
}

} // namespace qpx::test
