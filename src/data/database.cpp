#include "data/database.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>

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

} // namespace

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

bool Database::open(QString* error)
{
    close();
    m_readOnly = false;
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
    // Configured and opened in a scope of its own: the connection can only be
    // removed once no handle to it is left.
    const QString openError = [&]() -> QString {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, m_connectionName);
        db.setNumericalPrecisionPolicy(QSql::HighPrecision);
        QStringList options;
        switch (m_params.engine) {
        case Engine::SQLite: {
            const QFileInfo file(m_params.sqliteFile);
            if (!file.exists() || !file.isFile())
                return QStringLiteral("Banco de dados não encontrado: %1")
                    .arg(QDir::toNativeSeparators(m_params.sqliteFile));
            m_readOnly = m_params.readOnly || !file.isWritable();
            options << QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_params.busyTimeoutMs);
            if (m_readOnly) options << QStringLiteral("QSQLITE_OPEN_READONLY");
            db.setDatabaseName(file.absoluteFilePath());
            break;
        }
        case Engine::MariaDB:
            if (!m_params.socket.isEmpty())
                options << QStringLiteral("UNIX_SOCKET=%1").arg(m_params.socket);
            options << QStringLiteral("CLIENT_FOUND_ROWS");
            db.setHostName(m_params.host);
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
        if (!db.open())
            return QStringLiteral("Não foi possível abrir o banco de dados (%1): %2")
                .arg(m_params.describe(), errorText(db.lastError()));
        return {};
    }();
    if (!openError.isEmpty()) return fail(openError);
    // Opening a SQLite file reads nothing yet: make sure it is a database now,
    // not at the first screen.
    if (m_params.engine == Engine::SQLite &&
        !run(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")))
        return fail(QStringLiteral("O arquivo não é um banco de dados válido (%1): %2")
                        .arg(m_params.describe(), m_lastError));
    if (m_params.engine == Engine::MariaDB &&
        (!run(QStringLiteral("SET NAMES utf8mb4")) ||
         !run(QStringLiteral(
             "SET SESSION sql_mode = 'STRICT_TRANS_TABLES,NO_ENGINE_SUBSTITUTION'"))))
        return fail(m_lastError);
    m_lastError.clear();
    m_lastErrorNumber = 0;
    return true;
}

void Database::close()
{
    if (m_connectionName.isEmpty()) return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connectionName.clear();
    m_transactionDepth = 0;
    m_rollbackOnly = false;
}

bool Database::isOpen() const
{
    return !m_connectionName.isEmpty() && QSqlDatabase::database(m_connectionName, false).isOpen();
}

QSqlDatabase Database::connection() const
{
    return m_connectionName.isEmpty() ? QSqlDatabase()
                                      : QSqlDatabase::database(m_connectionName, false);
}

QString Database::StringConexao() const
{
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
    const DbError e = dbErrorFrom(error, m_params.engine);
    m_lastErrorNumber = e.number;
    m_lastError = e.description;
    if (m_readOnly && m_lastError.contains(QLatin1String("readonly"), Qt::CaseInsensitive))
        m_lastError = QStringLiteral("O banco de dados está aberto somente para leitura "
                                     "(sem permissão de escrita no arquivo %1).")
                          .arg(QDir::toNativeSeparators(m_params.sqliteFile));
}

std::optional<QSqlQuery> Database::run(const QString& sql, const QVariantList& params)
{
    if (!isOpen()) {
        m_lastError = QStringLiteral("O banco de dados não está aberto.");
        m_lastErrorNumber = -1;
        return std::nullopt;
    }
    QSqlQuery q(connection());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    bool ok = false;
    if (params.isEmpty()) {
        ok = q.exec(sql);
    } else if (q.prepare(sql)) {
        for (const QVariant& p : params)
            q.addBindValue(m_dialect->bindValue(p));
        ok = q.exec();
    }
    if (!ok) {
        setError(q.lastError());
        return std::nullopt;
    }
    m_lastError.clear();
    m_lastErrorNumber = 0;
    return q;
}

Recordset Database::AbreConsulta(const QString& sql, const QVariantList& params)
{
    if (!isOpen()) throw DbError(-1, QStringLiteral("O banco de dados não está aberto."));
    QVariantList bound;
    bound.reserve(params.size());
    for (const QVariant& p : params)
        bound << m_dialect->bindValue(p);
    try {
        Recordset rs = Recordset::open(connection(), m_params.engine, sql, bound);
        m_lastError.clear();
        m_lastErrorNumber = 0;
        return rs;
    } catch (const DbError& e) {
        m_lastError = e.description;
        m_lastErrorNumber = e.number;
        throw;
    }
}

int Database::Executa(const QString& sql, const QVariantList& params)
{
    std::optional<QSqlQuery> q = run(sql, params);
    if (!q) return 0;
    return std::max(0, q->numRowsAffected());
}

bool Database::beginTransaction()
{
    if (m_transactionDepth > 0) {
        ++m_transactionDepth;
        return true;
    }
    // SQLite: take the write lock at once, so two stations wait for each other
    // (busy timeout) instead of failing when a read lock would have to grow.
    const bool ok = m_params.engine == Engine::SQLite
                        ? run(QStringLiteral("BEGIN IMMEDIATE")).has_value()
                        : connection().transaction();
    if (!ok) {
        if (m_params.engine != Engine::SQLite) setError(connection().lastError());
        return false;
    }
    m_transactionDepth = 1;
    m_rollbackOnly = false;
    return true;
}

bool Database::commit()
{
    if (m_transactionDepth == 0) return false;
    if (m_transactionDepth > 1) {
        --m_transactionDepth;
        return !m_rollbackOnly;
    }
    if (m_rollbackOnly) {
        rollback();
        return false;
    }
    const bool ok = m_params.engine == Engine::SQLite ? run(QStringLiteral("COMMIT")).has_value()
                                                      : connection().commit();
    if (!ok) {
        if (m_params.engine != Engine::SQLite) setError(connection().lastError());
        rollback();
        return false;
    }
    m_transactionDepth = 0;
    return true;
}

bool Database::rollback()
{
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
    const bool ok = m_params.engine == Engine::SQLite ? run(QStringLiteral("ROLLBACK")).has_value()
                                                      : connection().rollback();
    // The failure that led here is the one worth reporting.
    if (!keptError.isEmpty()) {
        m_lastError = keptError;
        m_lastErrorNumber = keptNumber;
    }
    return ok;
}

} // namespace qpx
