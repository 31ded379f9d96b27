#pragma once
// The data-access object: one per run. It opens the shared database, runs the
// program's queries with bound values and turns engine errors into the numbers
// the screens know (3075 for a malformed condition).
//
// One error convention for the whole data layer:
// - Reads (AbreConsulta, read, and every entity read: Localiza, Anterior,
//   Proximo, Primeiro, Ultimo, ExisteNome, next-code additions) throw DbError
//   when the query fails: engine error, lost connection that could not be
//   reopened, a time limit reached, a stored value the program cannot hold.
//   A result of false or "no rows" means only that no such row exists.
// - Writes (Executa, run, Inclui, Altera, Exclui and the write additions)
//   return 0/false/nullopt when refused, with the engine's reason in
//   lastError() (empty when there is none); the entities also say
//   changedElsewhere() when another station changed or deleted the record
//   since it was read.
// - A connection found lost outside a transaction is opened again once, under
//   the same connection name (grid models keep their handle), and a read is
//   repeated; a write whose outcome is unknown, and anything inside a
//   transaction, is reported instead of repeated.
#include "data/audit.h"
#include "data/connection.h"
#include "data/dialect.h"
#include "data/recordset.h"
#include <functional>

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <exception>
#include <memory>
#include <optional>

namespace qpx {

// The error number Access gave a malformed query expression; the screens show
// "Condição inválida." for it.
inline constexpr int kErroCondicaoInvalida = 3075;
// No such field in a recordset (the number ADO gives).
inline constexpr int kErroCampoInexistente = 3265;

struct DbError : std::exception
{
    DbError(int n, QString text)
        : number(n), description(std::move(text)), m_what(description.toUtf8())
    {
    }
    const char* what() const noexcept override { return m_what.constData(); }

    int number;
    QString description;

  private:
    QByteArray m_what;
};

// An engine error as the screens see it: 3075 for a malformed query.
DbError dbErrorFrom(const QSqlError& error, Engine engine);

// A connection to the same database opened beside the program's own (a count
// on a thread of its own): it compares names as the program's connection does
// (on SQLite the functions of namecollation.h), since its statements may.
bool prepareSideConnection(const QSqlDatabase& db, QString* error);

// Told when a statement starts and ends, so that the screens can show the busy
// pointer while the program waits for the database (a server slow to answer,
// a lock held elsewhere). Calls nest; none installed: nothing is told.
using BusyHook = std::function<void(bool busy)>;
void setBusyHook(BusyHook hook);

class Database
{
  public:
    explicit Database(ConnectionParams params);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // SQLite: the file must exist; a file this user cannot write is opened for
    // reading only (reads work, writes fail with a clear error). MariaDB: by
    // socket or host and port, counting matched rather than changed rows so an
    // update that changes nothing still reports its row.
    bool open(QString* error);
    // open() on a thread of its own, returning at once, so that a screen can be
    // made meanwhile. Anything that needs the connection first waits for the
    // opening; the connection is then this thread's, as if opened here.
    void beginOpen();
    // Waits until beginOpen's opening is known to have worked or not, and
    // tells what open() would have (its reason in *error).
    bool finishOpen(QString* error);
    // Gives `task` to the opening thread, which runs it once the connection is
    // open and before handing it over: a read that the screen being made will
    // need. The task may use this object only, and is told whether the
    // connection opened (when not, it must not use it). Returns false, running
    // nothing, when no opening is under way any more.
    bool whileOpening(std::function<void(bool opened)> task);
    // True while beginOpen's opening still takes such tasks (asked on this
    // object's own thread): what whileOpening would take is worth preparing.
    bool isOpening() const;
    void close();
    bool isOpen() const;
    bool isReadOnly() const
    {
        settle();
        return m_readOnly;
    }

    Engine engine() const { return m_params.engine; }
    const Dialect& dialect() const { return *m_dialect; }
    const ConnectionParams& params() const { return m_params; }

    // A connection text for data-bound lists: which database, never the password.
    QString StringConexao() const;

    // A SELECT with its bound values. Throws DbError: number 3075 for a
    // malformed query (syntax error, unknown column), else the engine's number
    // and text.
    Recordset AbreConsulta(const QString& sql, const QVariantList& params = {});
    // A SELECT read forward by the caller; throws DbError as AbreConsulta does.
    QSqlQuery read(const QString& sql, const QVariantList& params = {});
    // An INSERT, UPDATE or DELETE: the rows affected, 0 on failure (see lastError).
    int Executa(const QString& sql, const QVariantList& params = {});

    QString lastError() const
    {
        settle();
        return m_lastError;
    }
    int lastErrorNumber() const
    {
        settle();
        return m_lastErrorNumber;
    }

    // For the lazily fetched grid models, which run their queries themselves.
    // The handle keeps its name for the whole run; a connection known to be
    // lost is opened again here first (when that fails the handle stays closed
    // and their query reports it).
    QSqlDatabase connection() const;

    // Runs one statement that writes (or anything that must not be repeated);
    // nullopt on failure with lastError set. Values are bound through the
    // dialect (Money, QDate, QTime, bool).
    std::optional<QSqlQuery> run(const QString& sql, const QVariantList& params = {});

    // True when the last failure was the connection going away (or not
    // answering in time): the next statement opens it again first.
    bool connectionLost() const
    {
        settle();
        return m_lost;
    }
    // True when the last failure may pass by itself: the connection went away
    // or did not answer in time, or a record (MariaDB) or the file (SQLite)
    // stayed locked by another station. The same action can then be tried
    // again as it stands.
    bool lastFailureTransient() const;

    // Transactions nest by joining the outer one; see Transaction.
    bool beginTransaction();
    bool commit();
    bool rollback();
    bool inTransaction() const
    {
        settle();
        return m_transactionDepth > 0;
    }

    // While set, every change the entities make is written to the audit trail
    // with it (see audit.h).
    void setAuditContext(std::optional<AuditContext> context) { m_audit = std::move(context); }
    const AuditContext* auditContext() const { return m_audit ? &*m_audit : nullptr; }

  private:
    struct Opening;
    // Waits for an opening under way (beginOpen), unless called by it.
    void settle() const
    {
        if (m_opening) waitForOpening();
    }
    void waitForOpening() const;
    void takeOpenOutcome() const;
    void setError(const QSqlError& error);
    void setError(const DbError& error);
    // Opens the configured handle and sets the session up; on failure *error
    // is `failure`, the database and the engine's reason.
    bool openHandle(const QString& failure, QString* error);
    bool setUpSession(QString* error);
    // Reopens a lost connection before a statement (and, before a write after
    // a pause, asks the server whether it is still there). False with
    // lastError set when the statement cannot run.
    bool readyFor(bool write, bool probe = true);
    bool execBound(QSqlQuery& q, const QString& sql, const QVariantList& params) const;
    bool reopen();
    // Notes a failure: the engine refused the statement, the connection went
    // away, or the server did not answer within the time limit.
    enum class Failure { Refused, Lost, TimedOut };
    Failure noteFailure(int number, qint64 elapsedMs);
    template <typename Result, typename Exec> Result readWithRetry(Exec exec);
    QSqlDatabase handle() const;

    ConnectionParams m_params;
    const Dialect* m_dialect;
    QString m_connectionName;
    QString m_lastError;
    int m_lastErrorNumber = 0;
    int m_transactionDepth = 0;
    bool m_rollbackOnly = false;
    bool m_readOnly = false;
    mutable bool m_lost = false;
    mutable qint64 m_lastUseMs = 0;
    mutable std::unique_ptr<Opening> m_opening;
    // How beginOpen's opening went (opened, or why not), once waited for.
    mutable std::optional<std::pair<bool, QString>> m_openAside;
    std::optional<AuditContext> m_audit;
};

// Commits when told, rolls back when it goes out of scope without commit().
class Transaction
{
  public:
    explicit Transaction(Database& db) : m_db(db), m_active(db.beginTransaction()) {}
    ~Transaction()
    {
        if (m_active) m_db.rollback();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool active() const { return m_active; }
    bool commit()
    {
        if (!m_active) return false;
        m_active = false;
        return m_db.commit();
    }

  private:
    Database& m_db;
    bool m_active;
};

} // namespace qpx
