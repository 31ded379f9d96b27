/*
 * Runs a SQL statement and serves its rows forward only, one at a time, reading each value
 * according to its column's kind. Opening executes the statement and steps to the first row at
 * once, so a caller reads fields first and then moves on until eof. The statement and its bound
 * values stay in the state, because returning to the start, and sometimes counting, runs it again.
 * Without state the recordset is closed.
 */
#include "data/recordset.h"

#include "data/database.h"
#include "data/dialect.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace qpx {

struct Recordset::State
{
    QSqlDatabase db;
    Engine engine = Engine::None;
    QString sql;
    QVariantList params; // already in the engine's form
    std::unique_ptr<QSqlQuery> query;
    QSqlRecord record;
    QList<ColumnKind> kinds;
    // True while the query stands on a row; hasRows instead remembers whether the latest run gave
    // a first row, so it stays true at the end.
    bool onRow = false;
    bool hasRows = false;
    // -1 until recordCount() has found the number.
    int count = -1;
};

namespace {

// Throws on failure, so a returned query has always been executed. Without parameters the text is
// executed directly, with no prepare step.
std::unique_ptr<QSqlQuery> execute(const QSqlDatabase& db, Engine engine, const QString& sql,
                                   const QVariantList& params)
{
    auto q = std::make_unique<QSqlQuery>(db);
    q->setForwardOnly(true);
    q->setNumericalPrecisionPolicy(QSql::HighPrecision);
    bool ok = false;
    if (params.isEmpty()) {
        ok = q->exec(sql);
    } else if (q->prepare(sql)) {
        for (const QVariant& p : params)
            q->addBindValue(p);
        ok = q->exec();
    }
    if (!ok) throw dbErrorFrom(q->lastError(), engine);
    return q;
}

// Keeps what follows the last dot, without its brackets or backticks: "c.[Nome]" gives "Nome".
QString bareName(const QString& name)
{
    QString n = name.section(QLatin1Char('.'), -1).trimmed();
    if (n.size() >= 2 && ((n.front() == QLatin1Char('[') && n.back() == QLatin1Char(']')) ||
                          (n.front() == QLatin1Char('`') && n.back() == QLatin1Char('`'))))
        n = n.mid(1, n.size() - 2);
    return n;
}

} // namespace

// Defaulted here because deleting the state needs its complete type.
Recordset::Recordset() = default;
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;
Recordset::Recordset(std::unique_ptr<State> state) : d(std::move(state)) {}

Recordset Recordset::open(const QSqlDatabase& db, Engine engine, const QString& sql,
                          const QVariantList& boundParams)
{
    auto state = std::make_unique<State>();
    state->db = db;
    state->engine = engine;
    state->sql = sql;
    state->params = boundParams;
    state->query = execute(db, engine, sql, boundParams);
    state->record = state->query->record();
    state->kinds = schemaKindsFor(sql, state->record);
    state->onRow = state->query->next();
    // next() returns false both at the end and on failure; only the error tells them apart.
    if (!state->onRow && state->query->lastError().isValid())
        throw dbErrorFrom(state->query->lastError(), engine);
    state->hasRows = state->onRow;
    return Recordset(std::move(state));
}

bool Recordset::isOpen() const
{
    return d && d->query;
}

void Recordset::close()
{
    d.reset();
}

bool Recordset::eof() const
{
    return !isOpen() || !d->onRow;
}

bool Recordset::hasRows() const
{
    return isOpen() && d->hasRows;
}

void Recordset::moveNext()
{
    if (!isOpen() || !d->onRow) return;
    d->onRow = d->query->next();
    if (!d->onRow && d->query->lastError().isValid())
        throw dbErrorFrom(d->query->lastError(), d->engine);
}

// A forward-only query cannot go back, so the statement runs again and may see changed rows. If
// that run throws, the old query is still in place.
void Recordset::moveFirst()
{
    if (!isOpen()) return;
    d->query = execute(d->db, d->engine, d->sql, d->params);
    d->onRow = d->query->next();
    d->hasRows = d->onRow;
}

int Recordset::recordCount()
{
    if (!isOpen()) return 0;
    if (d->count >= 0) return d->count;
    if (d->db.driver()->hasFeature(QSqlDriver::QuerySize) && d->query->size() >= 0) {
        d->count = d->query->size();
        return d->count;
    }
    // The count runs as a separate query, leaving the current row where it is.
    auto q =
        execute(d->db, d->engine,
                QStringLiteral("SELECT COUNT(*) FROM (%1) AS qpx_contagem").arg(d->sql), d->params);
    d->count = q->next() ? q->value(0).toInt() : 0;
    return d->count;
}

int Recordset::fieldCount() const
{
    return isOpen() ? d->record.count() : 0;
}

// Case is ignored, and of two columns with the same name the first wins.
int Recordset::fieldIndex(const QString& name) const
{
    if (!isOpen()) return -1;
    const QString wanted = bareName(name);
    for (int i = 0; i < d->record.count(); ++i)
        if (d->record.fieldName(i).compare(wanted, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

Field Recordset::field(int index) const
{
    if (!isOpen() || index < 0 || index >= d->record.count())
        throw DbError(kErroCampoInexistente,
                      QStringLiteral("Item não encontrado na coleção: %1").arg(index));
    Field f;
    f.name = d->record.fieldName(index);
    f.kind = d->kinds.value(index, ColumnKind::Other);
    // Off a row the field keeps its name and kind, and an empty value is read.
    const QVariant stored = d->onRow ? d->query->value(index) : QVariant();
    const std::optional<QVariant> value = Dialect::readStored(f.kind, stored);
    if (!value)
        throw DbError(-1, QStringLiteral("O valor %1 do campo %2 está fora do intervalo que o "
                                         "programa aceita.")
                              .arg(stored.toString(), f.name));
    f.value = *value;
    return f;
}

Field Recordset::field(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(kErroCampoInexistente,
                      QStringLiteral("Item não encontrado na coleção: %1").arg(name));
    return field(i);
}

// Changes how later field() calls read the column; an index out of range, such as the -1 of an
// unknown name, is ignored.
void Recordset::setKind(int index, ColumnKind kind)
{
    if (isOpen() && index >= 0 && index < d->kinds.size()) d->kinds[index] = kind;
}

void Recordset::setKind(const QString& name, ColumnKind kind)
{
    setKind(fieldIndex(name), kind);
}

// The reference points into the state, so it must not outlive close(); when closed, a static empty
// string stands in.
const QString& Recordset::sql() const
{
    static const QString none;
    return isOpen() ? d->sql : none;
}

} // namespace qpx
