#pragma once
// Database fixtures: every data and screen test runs once per engine.
//   "sqlite"  always: a fresh file in a temporary folder.
//   "mariadb" on the server named by QPX_TEST_MARIADB_CNF (a client option
//             file): a database with a unique name for the test process, all
//             tables emptied for each scratch database, dropped at the end.
// Without that server the MariaDB rows fail when QPX_REQUIRE_MARIADB=1 and are
// skipped, with the reason, otherwise.
#include "data/connection.h"
#include "data/database.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace qpx::test {

// The run as the launcher sets it from a hand-off file: the screens' tests
// write the audit trail, as the program always does.
inline AuditContext testAuditContext(qint16 company = 1)
{
    return AuditContext{QStringLiteral("teste"), 1, QStringLiteral("Teste"), company,
                        QStringLiteral("ESTACAO-TESTE")};
}

// The engine names, in the order the rows are made.
QStringList engines();
// Adds the QString column "engine" and one row per engine.
void addEngineRows();
bool mariadbRequired();

class ScratchDatabase
{
  public:
    explicit ScratchDatabase(const QString& engine, bool withSchema = true);
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    // The engine cannot be reached here (no server configured or running).
    bool unavailable() const { return m_unavailable; }
    bool isReady() const { return m_db && m_db->isOpen(); }
    QString error() const { return m_error; }

    Database& db() { return *m_db; }
    const ConnectionParams& params() const { return m_params; }
    // A second station on the same database (opened; check isOpen()).
    std::unique_ptr<Database> openAnother(QString* error = nullptr) const;
    // SQLite: the database file.
    QString file() const { return m_params.sqliteFile; }

  private:
    ConnectionParams m_params;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_error;
    bool m_unavailable = false;
};

} // namespace qpx::test

// Declares `name`, a ready scratch database of `engine`, or ends the test:
// failing, or skipping with the reason when MariaDB may be absent.
#define QPX_SCRATCH_DATABASE(name, engine)                                                         \
    qpx::test::ScratchDatabase name(engine);                                                       \
    do {                                                                                           \
        if (name.unavailable() && !qpx::test::mariadbRequired()) QSKIP(qPrintable(name.error()));  \
        QVERIFY2(name.isReady(), qPrintable(name.error()));                                        \
    } while (false)

// QVERIFY that prints the last error of a database or entity when it fails.
#define QPX_VERIFY_DB(condition, source) QVERIFY2(condition, qPrintable((source).lastError()))
