#include "data/database.h"

#include "data/namecollation.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>

#include <condition_variable>
#include <future>
#include <mutex>
#include <vector>

namespace qpx {

namespace {

QString errorText(const QSqlError& e)
{
    const QString text = e.databaseText().isEmpty() ? e.driverText() : e.databaseText();
    return text.trimmed();
}

bool malformed(const QSqlError& e, Engine engine)
{
    const QString text = errorText(e).toLower();
    const QString code = e.nativeErrorCode();
    switch (engine) {
    case Engine::SQLite:
        // SQLite reports every such fault as SQLITE_ERROR; only its text tells them apart.
        return text.contains(QLatin1String("syntax error")) ||
               text.contains(QLatin1String("no such column")) ||
               text.contains(QLatin1String("unrecognized token")) ||
               text.contains(QLatin1String("incomplete input")) ||
               text.contains(QLatin1String("ambiguous column name"));
    case Engine::MariaDB:
        // ER_PARSE_ERROR, ER_BAD_FIELD_ERROR, ER_NON_UNIQ_ERROR
        return code == QLatin1String("1064") || code == QLatin1String("1054") ||
               code == QLatin1String("1052");
    case Engine::Odbc:
        for (const char* state : {"3075", "42000", "37000", "42S22", "07002", "-3100"})
            if (code.contains(QLatin1String(state)) || text.contains(QLatin1String(state)))
                return true;
        return false;
    case Engine::None:
        break;
    }
    return false;
}

QString driverFor(Engine engine)
{
    switch (engine) {
    case Engine::SQLite:
        return QStringLiteral("QSQLITE");
    case Engine::MariaDB:
        return QStringLiteral("QMYSQL");
    case Engine::Odbc:
        return QStringLiteral("QODBC");
    case Engine::None:
        break;
    }
    return {};
}

QAtomicInt connectionCounter;

// Client and server errors that mean the session is gone: the server went
// away or restarted, the connection broke or timed out, the server closed an
// idle session (wait_timeout), or the session was killed.
bool lostConnection(Engine engine, int number)
{
    if (engine != Engine::MariaDB) return false;
    switch (number) {
    case 2002: // CR_CONNECTION_ERROR
    case 2003: // CR_CONN_HOST_ERROR
    case 2006: // CR_SERVER_GONE_ERROR
    case 2013: // CR_SERVER_LOST
    case 2055: // CR_SERVER_LOST_EXTENDED
    case 1053: // ER_SERVER_SHUTDOWN
    case 1927: // ER_CONNECTION_KILLED
    case 4031: // ER_CLIENT_INTERACTION_TIMEOUT
        return true;
    default:
        return false;
    }
}

// Another station holds what the statement needs: a row lock waited out or a
// deadlock (MariaDB), the database file locked (SQLite).
bool lockedElsewhere(Engine engine, int number)
{
    switch (engine) {
    case Engine::MariaDB:
        return number == 1205 || number == 1213; // ER_LOCK_WAIT_TIMEOUT, ER_LOCK_DEADLOCK
    case Engine::SQLite:
        return number == 5 || number == 6; // SQLITE_BUSY, SQLITE_LOCKED
    case Engine::Odbc:
    case Engine::None:
        break;
    }
    return false;
}

// The grids ask for the connection at every page; they probe only after a
// pause, shorter than any server's idle limit worth having.
constexpr qint64 kGridProbeAfterMs = 1000;

BusyHook& busyHook()
{
    static BusyHook hook;
    return hook;
}

// Set on a thread that opens a connection aside (Database::beginOpen): it
// neither waits for itself nor touches the busy pointer, which belongs to the
// user-interface thread.
thread_local bool t_openingAside = false;

// Marks a statement under way for the busy pointer.
class Busy
{
  public:
    Busy()
    {
        if (busyHook() && !t_openingAside) busyHook()(true);
    }
    ~Busy()
    {
        if (busyHook() && !t_openingAside) busyHook()(false);
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
};

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

void setBusyHook(BusyHook hook)
{
    busyHook() = std::move(hook);
}

DbError dbErrorFrom(const QSqlError& error, Engine engine)
{
    if (malformed(error, engine)) return DbError(kErroCondicaoInvalida, errorText(error));
    bool ok = false;
    int n = error.nativeErrorCode().toInt(&ok);
    if (!ok || n == kErroCondicaoInvalida) n = -1;
    return DbError(n, errorText(error));
}

Database::Database(ConnectionParams params)
    : m_params(std::move(params)), m_dialect(&dialectFor(m_params.engine, m_params.odbcSqlServer))
{
}

Database::~Database()
{
    close();
}

struct Database::Opening
{
    std::mutex lock;
    std::condition_variable given;
    std::vector<std::function<void(bool)>> tasks;
    // Reads ahead are taken until the connection is first used here.
    bool takingTasks = true;
    // Whether the connection opened, and why not, told as soon as it is known.
    std::promise<std::pair<bool, QString>> opened;
    std::future<std::pair<bool, QString>> outcome;
    std::future<void> done;
};

void Database::beginOpen()
{
    close();
    m_openAside.reset();
    m_opening = std::make_unique<Opening>();
    Opening* o = m_opening.get();
    o->outcome = o->opened.get_future();
    o->done = std::async(std::launch::async, [this, o, owner = QThread::currentThread()] {
        t_openingAside = true;
        QString error;
        const bool opened = open(&error);
        o->opened.set_value({opened, error});
        // The reads ahead, as they are given, until the connection is wanted.
        for (;;) {
            std::vector<std::function<void(bool)>> tasks;
            {
                std::unique_lock<std::mutex> guard(o->lock);
                o->given.wait(guard, [o] { return !o->tasks.empty() || !o->takingTasks; });
                if (o->tasks.empty()) break;
                tasks.swap(o->tasks);
            }
            for (const auto& task : tasks) {
                try {
                    task(opened);
                } catch (...) {
                    // A read ahead that fails is done again, and reported, where it is needed.
                }
            }
        }
        // Qt hands a connection out only on the thread its driver lives in.
        if (opened)
            if (QSqlDriver* driver = handle().driver()) driver->moveToThread(owner);
        t_openingAside = false;
    });
}

bool prepareSideConnection(const QSqlDatabase& db, QString* error)
{
    if (db.driverName() != QLatin1String("QSQLITE")) return true;
    return registerNameFunctions(db, error);
}

bool Database::finishOpen(QString* error)
{
    if (t_openingAside) return false;
    // Only the outcome is waited for: the reads ahead may still run, and the
    // first use of the connection waits for them.
    if (m_opening) takeOpenOutcome();
    if (!m_openAside) return isOpen();
    if (!m_openAside->first && error) *error = m_openAside->second;
    return m_openAside->first;
}

void Database::takeOpenOutcome() const
{
    if (m_opening->outcome.valid()) m_openAside = m_opening->outcome.get();
}

bool Database::isOpening() const
{
    return m_opening && !t_openingAside;
}

bool Database::whileOpening(std::function<void(bool opened)> task)
{
    if (!isOpening()) return false;
    const std::lock_guard<std::mutex> guard(m_opening->lock);
    if (!m_opening->takingTasks) return false;
    m_opening->tasks.push_back(std::move(task));
    m_opening->given.notify_one();
    return true;
}

void Database::waitForOpening() const
{
    if (t_openingAside) return;
    takeOpenOutcome();
    {
        const std::lock_guard<std::mutex> guard(m_opening->lock);
        m_opening->takingTasks = false;
    }
    m_opening->given.notify_one();
    // Let go only once the opening thread is done: it looks at it until then.
    m_opening->done.get();
    m_opening.reset();
    // Should Qt refuse here a connection opened on another thread, it is
    // opened again on this one.
    if (m_openAside && m_openAside->first && !handle().isValid()) {
        QString why;
        if (!const_cast<Database*>(this)->open(&why)) m_openAside = {false, why};
    }
}

bool Database::open(QString* error)
{
    close();
    m_readOnly = false;
    m_lost = false;
    auto fail = [&](const QString& text) {
        m_lastError = text;
        m_lastErrorNumber = -1;
        if (error) *error = text;
        if (!m_connectionName.isEmpty()) {
            QSqlDatabase::removeDatabase(m_connectionName);
            m_connectionName.clear();
        }
        return false;
    };
    const QString driver = driverFor(m_params.engine);
    if (driver.isEmpty()) return fail(QStringLiteral("Nenhum banco de dados foi configurado."));
    if (!QSqlDatabase::isDriverAvailable(driver))
        return fail(QStringLiteral("O driver %1 não está instalado.").arg(driver));

    m_connectionName = QStringLiteral("qpx-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    // Configured in a scope of its own: the connection can only be removed once
    // no handle to it is left.
    const QString configError = [&]() -> QString {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, m_connectionName);
        db.setNumericalPrecisionPolicy(QSql::HighPrecision);
        QStringList options;
        switch (m_params.engine) {
        case Engine::SQLite: {
            const QFileInfo file(m_params.sqliteFile);
            if (!file.exists() || !file.isFile())
                return QStringLiteral("Banco de dados não encontrado: %1")
                    .arg(QDir::toNativeSeparators(m_params.sqliteFile));
            // A file marked read-only is opened for reading even by a user the
            // system would let write it (as Windows keeps its read-only
            // attribute for administrators too).
            const auto writeBits = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
            m_readOnly =
                m_params.readOnly || !file.isWritable() || !(file.permissions() & writeBits);
            options << QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_params.busyTimeoutMs);
            if (m_readOnly) options << QStringLiteral("QSQLITE_OPEN_READONLY");
            db.setDatabaseName(file.absoluteFilePath());
            break;
        }
        case Engine::MariaDB:
            if (!m_params.socket.isEmpty())
                options << QStringLiteral("UNIX_SOCKET=%1").arg(m_params.socket);
            options << QStringLiteral("CLIENT_FOUND_ROWS");
            // The client library's own reconnection would lose the session's
            // settings and repeat nothing; reopening is done here instead.
            options << QStringLiteral("MYSQL_OPT_RECONNECT=0");
            if (m_params.connectTimeoutS > 0)
                options
                    << QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(m_params.connectTimeoutS);
            if (m_params.readTimeoutS > 0)
                options << QStringLiteral("MYSQL_OPT_READ_TIMEOUT=%1").arg(m_params.readTimeoutS);
            if (m_params.writeTimeoutS > 0)
                options << QStringLiteral("MYSQL_OPT_WRITE_TIMEOUT=%1").arg(m_params.writeTimeoutS);
            // The client library takes the socket only for the host
            // "localhost"; any other host name means TCP, and the socket
            // would be ignored.
            db.setHostName(m_params.socket.isEmpty() ? m_params.host : QStringLiteral("localhost"));
            db.setPort(m_params.port);
            db.setUserName(m_params.user);
            db.setPassword(m_params.password);
            db.setDatabaseName(m_params.database);
            break;
        case Engine::Odbc:
            db.setDatabaseName(m_params.odbcConnectString);
            break;
        case Engine::None:
            break;
        }
        db.setConnectOptions(options.join(QLatin1Char(';')));
        return {};
    }();
    if (!configError.isEmpty()) return fail(configError);
    QString openError;
    if (!openHandle(QStringLiteral("Não foi possível abrir o banco de dados"), &openError))
        return fail(openError);
    m_lastError.clear();
    m_lastErrorNumber = 0;
    return true;
}

bool Database::openHandle(const QString& failure, QString* error)
{
    {
        QSqlDatabase db = handle();
        if (db.isOpen()) db.close();
        if (!db.open()) {
            *error = QStringLiteral("%1 (%2): %3")
                         .arg(failure, m_params.describe(), errorText(db.lastError()));
            m_lastErrorNumber = db.lastError().nativeErrorCode().toInt();
            return false;
        }
    }
    m_lost = false;
    m_lastUseMs = nowMs();
    if (setUpSession(error)) return true;
    if (m_params.engine == Engine::MariaDB)
        *error = QStringLiteral("%1 (%2): %3").arg(failure, m_params.describe(), *error);
    return false;
}

bool Database::setUpSession(QString* error)
{
    QSqlDatabase db = handle();
    auto exec = [&](const QString& sql) {
        QSqlQuery q(db);
        if (q.exec(sql)) return true;
        *error = errorText(q.lastError());
        return false;
    };
    switch (m_params.engine) {
    case Engine::SQLite: {
        // Opening a SQLite file reads nothing yet: make sure it is a database
        // now, not at the first screen.
        QString why;
        if (!exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"))) {
            *error = QStringLiteral("O arquivo não é um banco de dados válido (%1): %2")
                         .arg(m_params.describe(), *error);
            return false;
        }
        // Pages are read through a mapping of the file rather than copied in
        // by a call each: ordering by name reads every row of a table. The
        // mapping belongs to this connection; the file is not changed.
        // A few megabytes: the mapped pages count in the program's memory.
        QSqlQuery(db).exec(QStringLiteral("PRAGMA mmap_size = 4194304"));
        if (!registerNameFunctions(db, &why)) {
            *error = QStringLiteral("Não foi possível preparar o banco de dados (%1): %2")
                         .arg(m_params.describe(), why);
            return false;
        }
        return true;
    }
    case Engine::MariaDB: {
        const int lockWait = std::max(1, m_params.lockWaitS);
        // One statement, one round trip to the server.
        if (!exec(QStringLiteral("SET NAMES utf8mb4, SESSION sql_mode = "
                                 "'STRICT_TRANS_TABLES,NO_ENGINE_SUBSTITUTION', SESSION "
                                 "innodb_lock_wait_timeout = %1, SESSION lock_wait_timeout = %1")
                      .arg(lockWait)))
            return false;
        // A join read in the order of one table's index stops at the page's
        // LIMIT only when the server is told that stopping early may pay off
        // (servers from 10.6.17 on; older ones do not know the setting and
        // plan as before). Without it a product search sorts every product
        // with stock before its first page. Set on every session, a reopened
        // one included.
        QSqlQuery(db).exec(QStringLiteral("SET SESSION optimizer_join_limit_pref_ratio = 100"));
        return true;
    }
    case Engine::Odbc:
    case Engine::None:
        break;
    }
    return true;
}

bool Database::reopen()
{
    const Busy busy;
    QString why;
    if (openHandle(QStringLiteral("A conexão com o banco de dados foi perdida e não pôde ser "
                                  "reaberta"),
                   &why))
        return true;
    m_lost = true;
    // The handle stays closed, so nothing runs on a half-open session.
    handle().close();
    m_lastError = why;
    if (m_lastErrorNumber == 0 || m_lastErrorNumber == kErroCondicaoInvalida)
        m_lastErrorNumber = -1;
    return false;
}

void Database::close()
{
    settle();
    if (m_connectionName.isEmpty()) return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connectionName.clear();
    m_transactionDepth = 0;
    m_rollbackOnly = false;
    m_lost = false;
}

bool Database::isOpen() const
{
    settle();
    // A lost connection still counts: the next statement opens it again.
    return !m_connectionName.isEmpty() && (m_lost || handle().isOpen());
}

QSqlDatabase Database::handle() const
{
    settle();
    return m_connectionName.isEmpty() ? QSqlDatabase()
                                      : QSqlDatabase::database(m_connectionName, false);
}

QSqlDatabase Database::connection() const
{
    settle();
    // The grid models' queries get the same care as a write: a connection
    // found lost, or closed by the server during a pause, is opened again
    // first. A failure shows in their own query.
    if (!m_connectionName.isEmpty() && m_transactionDepth == 0) {
        auto* self = const_cast<Database*>(this);
        const QString keptError = m_lastError;
        const int keptNumber = m_lastErrorNumber;
        if (self->readyFor(true, nowMs() - m_lastUseMs > kGridProbeAfterMs)) {
            self->m_lastError = keptError;
            self->m_lastErrorNumber = keptNumber;
        }
    }
    return handle();
}

QString Database::StringConexao() const
{
    settle();
    switch (m_params.engine) {
    case Engine::SQLite:
        return QStringLiteral("Driver=QSQLITE;Database=%1%2")
            .arg(QFileInfo(m_params.sqliteFile).absoluteFilePath(),
                 m_readOnly ? QStringLiteral(";ReadOnly=1") : QString());
    case Engine::MariaDB: {
        QString s =
            QStringLiteral("Driver=QMYSQL;Server=%1;Port=%2").arg(m_params.host).arg(m_params.port);
        if (!m_params.socket.isEmpty()) s += QStringLiteral(";Socket=") + m_params.socket;
        return s + QStringLiteral(";Database=%1;Uid=%2").arg(m_params.database, m_params.user);
    }
    case Engine::Odbc:
        return withoutPassword(m_params.odbcConnectString);
    case Engine::None:
        break;
    }
    return {};
}

void Database::setError(const QSqlError& error)
{
    setError(dbErrorFrom(error, m_params.engine));
}

void Database::setError(const DbError& e)
{
    m_lastErrorNumber = e.number;
    m_lastError = e.description;
    if (m_readOnly && m_lastError.contains(QLatin1String("readonly"), Qt::CaseInsensitive))
        m_lastError = QStringLiteral("O banco de dados está aberto somente para leitura "
                                     "(sem permissão de escrita no arquivo %1).")
                          .arg(QDir::toNativeSeparators(m_params.sqliteFile));
}

Database::Failure Database::noteFailure(int number, qint64 elapsedMs)
{
    if (!lostConnection(m_params.engine, number)) return Failure::Refused;
    m_lost = true;
    // The server did not answer within the time limit (stopped, overloaded or
    // unreachable): say so, as the client's own text only says "lost".
    const int limitS = std::max(m_params.readTimeoutS, m_params.writeTimeoutS);
    if (number == 2013 && limitS > 0 && elapsedMs >= qint64(limitS) * 1000 - 500) {
        m_lastError = QStringLiteral("O servidor do banco de dados não respondeu em %1 s. %2")
                          .arg(limitS)
                          .arg(m_lastError);
        return Failure::TimedOut;
    }
    return Failure::Lost;
}

bool Database::lastFailureTransient() const
{
    settle();
    return m_lost || lockedElsewhere(m_params.engine, m_lastErrorNumber);
}

bool Database::readyFor(bool write, bool probe)
{
    settle();
    if (m_connectionName.isEmpty()) {
        m_lastError = QStringLiteral("O banco de dados não está aberto.");
        m_lastErrorNumber = -1;
        return false;
    }
    if (m_lost) {
        if (m_transactionDepth > 0) {
            m_lastError = QStringLiteral("A conexão com o banco de dados foi perdida durante a "
                                         "gravação; nada foi gravado.");
            m_lastErrorNumber = -1;
            return false;
        }
        return reopen();
    }
    // A session the server closed (idle limit, restart) is only found out by
    // using it, and a write is not repeated, so ask first: one round trip,
    // and writes come at the pace of a user's Ok.
    if (write && probe && m_params.engine == Engine::MariaDB && m_transactionDepth == 0) {
        QSqlQuery probe(handle());
        QElapsedTimer timer;
        timer.start();
        const bool answered = probe.exec(QStringLiteral("SELECT 1"));
        m_lastUseMs = nowMs();
        if (!answered) {
            setError(probe.lastError());
            // Gone: open it again. Not answering in time: reopening would
            // only wait again.
            return noteFailure(m_lastErrorNumber, timer.elapsed()) == Failure::Lost && reopen();
        }
    }
    return true;
}

// Forward only, numbers exact; values bound through the dialect.
bool Database::execBound(QSqlQuery& q, const QString& sql, const QVariantList& params) const
{
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (params.isEmpty()) return q.exec(sql);
    if (!q.prepare(sql)) return false;
    for (const QVariant& p : params)
        q.addBindValue(m_dialect->bindValue(p));
    return q.exec();
}

std::optional<QSqlQuery> Database::run(const QString& sql, const QVariantList& params)
{
    const Busy busy;
    if (!readyFor(true)) return std::nullopt;
    QSqlQuery q(handle());
    QElapsedTimer timer;
    timer.start();
    const bool ok = execBound(q, sql, params);
    m_lastUseMs = nowMs();
    if (!ok) {
        setError(q.lastError());
        noteFailure(m_lastErrorNumber, timer.elapsed());
        return std::nullopt;
    }
    m_lastError.clear();
    m_lastErrorNumber = 0;
    return q;
}

template <typename Result, typename Exec> Result Database::readWithRetry(Exec exec)
{
    for (int attempt = 0;; ++attempt) {
        if (!readyFor(false)) throw DbError(m_lastErrorNumber, m_lastError);
        QElapsedTimer timer;
        timer.start();
        try {
            Result r = exec();
            m_lastUseMs = nowMs();
            m_lastError.clear();
            m_lastErrorNumber = 0;
            return r;
        } catch (const DbError& e) {
            m_lastUseMs = nowMs();
            setError(e);
            // A read changes nothing: after a lost connection it is repeated
            // once on a fresh one, unless the server let it wait out the time
            // limit (it would only wait again) or a transaction was open.
            if (noteFailure(e.number, timer.elapsed()) == Failure::Lost && attempt == 0 &&
                m_transactionDepth == 0)
                continue;
            throw DbError(m_lastErrorNumber, m_lastError);
        }
    }
}

QSqlQuery Database::read(const QString& sql, const QVariantList& params)
{
    const Busy busy;
    return readWithRetry<QSqlQuery>([&] {
        QSqlQuery q(handle());
        if (!execBound(q, sql, params)) throw dbErrorFrom(q.lastError(), m_params.engine);
        return q;
    });
}

Recordset Database::AbreConsulta(const QString& sql, const QVariantList& params)
{
    QVariantList bound;
    bound.reserve(params.size());
    for (const QVariant& p : params)
        bound << m_dialect->bindValue(p);
    const Busy busy;
    return readWithRetry<Recordset>(
        [&] { return Recordset::open(handle(), m_params.engine, sql, bound); });
}

int Database::Executa(const QString& sql, const QVariantList& params)
{
    std::optional<QSqlQuery> q = run(sql, params);
    if (!q) return 0;
    return std::max(0, q->numRowsAffected());
}

bool Database::beginTransaction()
{
    settle();
    if (m_transactionDepth > 0) {
        ++m_transactionDepth;
        return true;
    }
    // SQLite: take the write lock at once, so two stations wait for each other
    // (busy timeout) instead of failing when a read lock would have to grow.
    if (m_params.engine == Engine::SQLite) {
        if (!run(QStringLiteral("BEGIN IMMEDIATE"))) return false;
    } else {
        if (!readyFor(true)) return false;
        QSqlDatabase db = handle();
        QElapsedTimer timer;
        timer.start();
        const bool begun = db.transaction();
        m_lastUseMs = nowMs();
        if (!begun) {
            setError(db.lastError());
            noteFailure(m_lastErrorNumber, timer.elapsed());
            return false;
        }
    }
    m_transactionDepth = 1;
    m_rollbackOnly = false;
    return true;
}

bool Database::commit()
{
    settle();
    if (m_transactionDepth == 0) return false;
    if (m_transactionDepth > 1) {
        --m_transactionDepth;
        return !m_rollbackOnly;
    }
    if (m_rollbackOnly) {
        rollback();
        return false;
    }
    bool ok = false;
    if (m_params.engine == Engine::SQLite) {
        ok = run(QStringLiteral("COMMIT")).has_value();
    } else {
        QSqlDatabase db = handle();
        QElapsedTimer timer;
        timer.start();
        ok = db.commit();
        m_lastUseMs = nowMs();
        if (!ok) {
            setError(db.lastError());
            noteFailure(m_lastErrorNumber, timer.elapsed());
        }
    }
    if (!ok) {
        rollback();
        return false;
    }
    m_transactionDepth = 0;
    return true;
}

bool Database::rollback()
{
    settle();
    if (m_transactionDepth == 0) return false;
    if (m_transactionDepth > 1) {
        --m_transactionDepth;
        m_rollbackOnly = true;
        return true;
    }
    m_transactionDepth = 0;
    m_rollbackOnly = false;
    const QString keptError = m_lastError;
    const int keptNumber = m_lastErrorNumber;
    // A lost session took its transaction with it: nothing to undo.
    bool ok = m_lost;
    if (!m_lost) {
        if (m_params.engine == Engine::SQLite) {
            QSqlQuery q(handle());
            ok = q.exec(QStringLiteral("ROLLBACK"));
        } else {
            ok = handle().rollback();
        }
    }
    // The failure that led here is the one worth reporting.
    if (!keptError.isEmpty()) {
        m_lastError = keptError;
        m_lastErrorNumber = keptNumber;
    }
    return ok;
}

} // namespace qpx
