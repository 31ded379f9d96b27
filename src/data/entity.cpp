/*
 * Builds parameterised SQL from a table declaration to read, browse and write one current record.
 * Localiza, edge and keyMove all end in loadFirst, which replaces the values, the raw copy of the
 * row, the current key and the navigation scope together. setValue marks columns as assigned; an
 * update writes just those and compares the raw copy in its WHERE clause, so a change made
 * meanwhile is noticed. Inserts, updates and deletes pass through audited, which puts them in a
 * transaction with their audit row when there is an audit context.
 */
#include "data/entity.h"

#include "data/database.h"
#include "services/globals.h"

#include <QSqlError>
#include <QSqlQuery>

namespace qpx {

Entity::Entity(Database& db, const TableDecl& table, int leadingArgs)
    : m_db(db), m_table(table), m_leadingArgs(leadingArgs), m_navParts(table.companyScoped ? 1 : 0)
{
    // Gives m_values and m_assigned one slot per column, which value() and setValue() then index
    // by column position.
    clear();
}

// m_read and m_currentKey are left alone, so after a clear Proximo still moves on from the old
// record and an update of that key is still compared with what was read.
void Entity::clear()
{
    m_values.clear();
    for (const ColumnDecl& c : m_table.columns)
        m_values << Dialect::emptyValue(c.kind);
    m_assigned.fill(false, m_table.columns.size());
}

// Returns the error it was given so that a catch block can write "throw readFailed(e)": the caller
// gets the exception and lastError() holds the same text.
DbError Entity::readFailed(const DbError& e)
{
    m_lastError = e.description;
    return e;
}

QVariant Entity::value(QStringView column) const
{
    const int i = m_table.columnIndex(column);
    // An unknown column gives an invalid QVariant, which the typed getters turn into 0, an empty
    // text or a null date instead of an error.
    return i < 0 ? QVariant() : m_values[i];
}

bool Entity::setValue(QStringView column, const QVariant& value)
{
    const int i = m_table.columnIndex(column);
    if (i < 0) {
        m_lastError = QStringLiteral("A tabela %1 não tem a coluna %2.").arg(m_table.name, column);
        return false;
    }
    // The converted value is what gets stored, not the caller's; when conversion fails the old
    // value and its assigned mark both stay.
    const std::optional<QVariant> v = Dialect::coerce(m_table.columns[i].kind, value);
    if (!v) {
        m_lastError = QStringLiteral("Valor inválido para %1: %2")
                          .arg(m_table.columns[i].name, value.toString());
        return false;
    }
    m_values[i] = *v;
    // Marked even when the new value equals the old one, so the next update writes this column
    // and, unless it is a key column, checks it too.
    m_assigned[i] = true;
    return true;
}

int Entity::integer(QStringView column) const
{
    return value(column).toInt();
}

QString Entity::text(QStringView column) const
{
    return value(column).toString();
}

Money Entity::money(QStringView column) const
{
    return value(column).value<Money>();
}

QDate Entity::date(QStringView column) const
{
    return value(column).toDate();
}

QTime Entity::time(QStringView column) const
{
    return value(column).toTime();
}

bool Entity::flag(QStringView column) const
{
    return value(column).toBool();
}

QString Entity::id(QStringView name) const
{
    return m_db.dialect().id(name);
}

QString Entity::selectList() const
{
    // loadFirst reads the result by position, so this list must keep the order of m_table.columns.
    QStringList cols;
    for (const ColumnDecl& c : m_table.columns)
        cols << id(c.name);
    return cols.join(QStringLiteral(", "));
}

// Takes the leading key parts, as many as there are values; values must not outnumber the key
// columns. Placeholders and params are appended in step, so a caller may add its own before or
// after as long as it keeps the same order.
void Entity::keyEqualities(const QVariantList& values, QStringList& where,
                           QVariantList& params) const
{
    const Dialect& d = m_db.dialect();
    for (int i = 0; i < values.size(); ++i) {
        const ColumnDecl* c = m_table.column(m_table.key[i]);
        if (c->kind == ColumnKind::Text || c->kind == ColumnKind::Char) {
            where << d.keyText(id(c->name));
            // The dialect's text comparison may hold more than one placeholder, each bound to the
            // same value.
            for (int n = 0; n < d.keyTextParams(); ++n)
                params << values[i];
        } else {
            where << id(c->name) + QStringLiteral(" = ?");
            params << values[i];
        }
    }
}

// Turns the caller's arguments into exactly `expected` key values of the key columns' kinds, or
// nullopt. With a two-part key and m_leadingArgs 1, three values lose the first, two are taken as
// they are, and one or four are refused.
std::optional<QVariantList> Entity::arguments(const QVariantList& args, int expected) const
{
    QVariantList values = args;
    if (values.size() == expected + m_leadingArgs && m_leadingArgs > 0)
        values = values.mid(m_leadingArgs);
    if (values.size() != expected) return std::nullopt;
    for (int i = 0; i < values.size(); ++i) {
        const ColumnDecl* c = m_table.column(m_table.key[i]);
        const std::optional<QVariant> v = Dialect::coerce(c->kind, values[i]);
        if (!v) return std::nullopt;
        values[i] = *v;
    }
    return values;
}

std::optional<QVariantList> Entity::keyPrefix(const QVariantList& args) const
{
    QVariantList values = args;
    // A scope leaves at least the last key part open. The extra leading argument is dropped only
    // when there are too many values: with a two-part key and m_leadingArgs 1, {x, 5} becomes {5},
    // while {5} alone is taken as the first key part.
    const int most = int(m_table.key.size()) - 1;
    if (values.size() > most && m_leadingArgs > 0)
        values = values.mid(std::min<qsizetype>(m_leadingArgs, values.size()));
    if (values.size() > most) return std::nullopt;
    // The expected count equals the size, so nothing more is dropped here; the call just converts
    // each value to its key column's kind.
    return arguments(values, int(values.size()));
}

QVariantList Entity::companyScope(const QVariantList& prefix) const
{
    if (!m_table.companyScoped) return {};
    if (!prefix.isEmpty()) return {prefix.first()};
    // The scope of the last record read comes before the hand-off company. It holds m_navParts
    // values, so a register that browses within two key parts stays within both.
    if (!m_navScope.isEmpty()) return m_navScope;
    return {int(globals().DadosChamada.Empresa)};
}

bool Entity::loadFirst(const QString& where, const QVariantList& params, const QString& orderBy)
{
    const Dialect& d = m_db.dialect();
    // The one-row limit has a place at the head and another at the tail of the statement, so that
    // each dialect can supply it where its syntax allows.
    QString sql = QStringLiteral("SELECT ") + d.top1() + selectList() + QStringLiteral(" FROM ") +
                  id(m_table.name);
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    if (!orderBy.isEmpty()) sql += QStringLiteral(" ORDER BY ") + orderBy;
    sql += d.limit1();
    try {
        QSqlQuery q = m_db.read(sql, params);
        // Cleared once the query has run, so a plain "no such row" returns false with an empty
        // lastError().
        m_lastError.clear();
        if (!q.next()) {
            // next() is false both at the end of the rows and on a failed fetch; the query's error
            // tells them apart, so a broken read is not taken for a missing record.
            if (q.lastError().isValid()) throw dbErrorFrom(q.lastError(), m_db.engine());
            return false;
        }
        // Every value is checked before any property changes: a record that
        // cannot be held is not half shown.
        QList<QVariant> values, raw;
        for (int i = 0; i < m_table.columns.size(); ++i) {
            const ColumnDecl& c = m_table.columns[i];
            const QVariant stored = q.value(i);
            const std::optional<QVariant> v = Dialect::readStored(c.kind, stored);
            if (!v)
                throw DbError(-1, QStringLiteral("O valor %1 da coluna %2 de %3 está fora do "
                                                 "intervalo que o programa aceita.")
                                      .arg(stored.toString(), c.name, m_table.name));
            values << *v;
            raw << stored;
        }
        m_values = values;
        // The engine's own form is kept beside the converted one because addReadCheck compares it
        // with the stored row, and a converted value might no longer match.
        m_read = raw;
        m_assigned.fill(false);
    } catch (const DbError& e) {
        throw readFailed(e);
    }
    // Reached only after a complete read, so a missing row or an error leaves the previous record
    // current.
    m_currentKey.clear();
    for (const QString& k : m_table.key)
        m_currentKey << m_values[m_table.columnIndex(k)];
    // With m_navParts 1 and key {2, 15} the scope becomes {2}; with 0 it is empty.
    m_navScope = m_currentKey.mid(0, m_navParts);
    return true;
}

std::optional<qlonglong> Entity::maxOf(QStringView column, const QString& where,
                                       const QVariantList& params)
{
    QString sql = QStringLiteral("SELECT MAX(%1) FROM %2").arg(id(column), id(m_table.name));
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    try {
        QSqlQuery q = m_db.read(sql, params);
        m_lastError.clear();
        if (!q.next()) {
            if (q.lastError().isValid()) throw dbErrorFrom(q.lastError(), m_db.engine());
            return std::nullopt;
        }
        // MAX over no rows still returns one row, holding NULL, so an empty table is recognised
        // here and not by next().
        if (q.value(0).isNull()) return std::nullopt;
        bool ok = false;
        const qlonglong n = q.value(0).toLongLong(&ok);
        // A text column can hold a maximum that is no number; it is reported rather than counted
        // as 0, which would propose code 1.
        if (!ok)
            throw DbError(-1, QStringLiteral("O maior valor da coluna %1 de %2 não é um número: %3")
                                  .arg(column, m_table.name, q.value(0).toString()));
        return n;
    } catch (const DbError& e) {
        throw readFailed(e);
    }
}

qlonglong Entity::nextCode(QStringView column, const QString& where, const QVariantList& params,
                           qlonglong highest)
{
    // With `highest` 32767, a maximum of 41 gives 42, no rows give 1, and a maximum of 32767 gives
    // 32768 and throws. Gaps below the maximum are not reused. Nothing is reserved either: two
    // stations asking before either inserts get the same code.
    const qlonglong next = maxOf(column, where, params).value_or(0) + 1;
    if (next > highest)
        throw readFailed(DbError(-1, QStringLiteral("Não há código livre em %1: o código %2 já "
                                                    "é o maior que a coluna %3 aceita.")
                                         .arg(m_table.name)
                                         .arg(next - 1)
                                         .arg(column)));
    return next;
}

bool Entity::Localiza(const QVariantList& key)
{
    const std::optional<QVariantList> k = arguments(key, int(m_table.key.size()));
    if (!k) {
        // The message lets a caller tell unusable arguments from a record that is not there, since
        // both return false.
        m_lastError = QStringLiteral("Chave inválida para %1.").arg(m_table.name);
        return false;
    }
    QStringList where;
    QVariantList params;
    keyEqualities(*k, where, params);
    // The whole key is given, so no order is needed to choose the row.
    return loadFirst(where.join(QStringLiteral(" AND ")), params, QString());
}

// Finds the first or last record by sorting on the key and taking one row. For the last one every
// key part is sorted descending, which reverses the whole order.
bool Entity::edge(const QVariantList& scope, bool last)
{
    const std::optional<QVariantList> prefix = keyPrefix(scope);
    if (!prefix) {
        m_lastError = QStringLiteral("Argumentos inválidos para %1.").arg(m_table.name);
        return false;
    }
    QVariantList filter = *prefix;
    // Without this a company-scoped table called with no arguments would search across all
    // companies.
    if (m_table.companyScoped && filter.isEmpty()) filter = companyScope({});
    QStringList order;
    for (const QString& k : m_table.key)
        order << id(k) + (last ? QStringLiteral(" DESC") : QString());
    QStringList where;
    QVariantList params;
    keyEqualities(filter, where, params);
    return loadFirst(where.join(QStringLiteral(" AND ")), params, order.join(QStringLiteral(", ")));
}

bool Entity::Primeiro(const QVariantList& scope)
{
    return edge(scope, false);
}

bool Entity::Ultimo(const QVariantList& scope)
{
    return edge(scope, true);
}

bool Entity::keyMove(bool forward)
{
    // There is no position to move from until a record has been read or updated.
    if (m_currentKey.isEmpty()) return false;
    const int first = m_navParts;
    QStringList where;
    QVariantList params;
    for (int i = 0; i < first; ++i) {
        where << id(m_table.key[i]) + QStringLiteral(" = ?");
        params << m_currentKey[i];
    }
    // "a >= x AND (a > x OR (b > y))": a range on the key's index from the
    // current record on, whatever the number of key parts.
    const QString strict = forward ? QStringLiteral(" > ?") : QStringLiteral(" < ?");
    const QString loose = forward ? QStringLiteral(" >= ?") : QStringLiteral(" <= ?");
    QString condition;
    // At least one key part must lie beyond the m_navParts fixed ones, or there would be nothing
    // left to compare.
    const int n = int(m_table.key.size());
    // Built from the last key part outwards. For key (a, b, c) with a fixed, moving forward, c
    // gives "c > ?", then b wraps it into "b >= ? AND (b > ? OR (c > ?))".
    for (int i = n - 1; i >= first; --i) {
        const QString k = id(m_table.key[i]);
        if (i == n - 1)
            condition = k + strict;
        else
            condition = QStringLiteral("%1%2 AND (%1%3 OR (%4))").arg(k, loose, strict, condition);
    }
    // Binds in the order the placeholders appear: each part but the last occurs twice. A current
    // key {1, 5, 7} with one fixed part binds 1, 5, 5, 7.
    for (int i = first; i < n; ++i) {
        params << m_currentKey[i];
        if (i < n - 1) params << m_currentKey[i];
    }
    where << QStringLiteral("(") + condition + QStringLiteral(")");
    QStringList order;
    for (const QString& k : m_table.key)
        order << id(k) + (forward ? QString() : QStringLiteral(" DESC"));
    // At either end of the scope no row matches and loadFirst returns false with the current
    // record untouched, so the screen stays on it.
    return loadFirst(where.join(QStringLiteral(" AND ")), params, order.join(QStringLiteral(", ")));
}

bool Entity::Anterior()
{
    return keyMove(false);
}

bool Entity::Proximo()
{
    return keyMove(true);
}

// Asks only whether a row exists; the properties and the current record do not change.
bool Entity::ExisteNome(const QVariantList& scope, const QString& name)
{
    if (m_table.nameColumn.isEmpty()) {
        m_lastError = QStringLiteral("A tabela %1 não tem coluna de nome.").arg(m_table.name);
        return false;
    }
    // Unlike in edge, an empty scope is not replaced by the current company: the name is then
    // looked for in the whole table.
    const std::optional<QVariantList> prefix = keyPrefix(scope);
    if (!prefix) {
        m_lastError = QStringLiteral("Argumentos inválidos para %1.").arg(m_table.name);
        return false;
    }
    const Dialect& d = m_db.dialect();
    QStringList where;
    for (const QString& k : m_table.key.mid(0, prefix->size()))
        where << id(k) + QStringLiteral(" = ?");
    // Names compare as the server engines compare them: without regard to
    // case, accents or trailing blanks.
    where << d.collated(id(m_table.nameColumn)) + QStringLiteral(" = ?");
    QVariantList params = *prefix;
    // Bound last because the name condition is the last one in the WHERE clause.
    params << name;
    try {
        QSqlQuery q =
            m_db.read(QStringLiteral("SELECT ") + d.top1() + id(m_table.nameColumn) +
                          QStringLiteral(" FROM ") + id(m_table.name) + QStringLiteral(" WHERE ") +
                          where.join(QStringLiteral(" AND ")) + d.limit1(),
                      params);
        m_lastError.clear();
        if (q.next()) return true;
        if (q.lastError().isValid()) throw dbErrorFrom(q.lastError(), m_db.engine());
        return false;
    } catch (const DbError& e) {
        throw readFailed(e);
    }
}

// Looks at all columns, assigned or not, and stops at the first that does not fit, leaving its
// reason in m_lastError.
bool Entity::checkValues()
{
    for (int i = 0; i < m_table.columns.size(); ++i) {
        const ColumnDecl& c = m_table.columns[i];
        const QVariant& v = m_values[i];
        // A declared length of 0 means no limit. With length 30, a text of 31 characters is
        // refused before the engine sees it.
        if ((c.kind == ColumnKind::Text || c.kind == ColumnKind::Char) && c.length > 0 &&
            v.toString().size() > c.length) {
            m_lastError =
                QStringLiteral("%1 aceita no máximo %2 caracteres.").arg(c.name).arg(c.length);
            return false;
        }
        // The held value can be wider than the column, so 32768 is stopped here instead of
        // reaching the statement.
        if (c.kind == ColumnKind::Integer16 && (v.toInt() < -32768 || v.toInt() > 32767)) {
            m_lastError =
                QStringLiteral("%1 fora do intervalo de um inteiro: %2").arg(c.name).arg(v.toInt());
            return false;
        }
    }
    return true;
}

// The key as the properties now spell it, which for a new record is the only place it exists:
// m_currentKey still names the last record read.
QVariantList Entity::keyOfValues() const
{
    QVariantList key;
    for (const QString& k : m_table.key)
        key << m_values[m_table.columnIndex(k)];
    return key;
}

// Selects by the same key conditions as the update and delete, so the audit describes the row they
// touch.
std::optional<QList<QVariant>> Entity::storedRow(const QVariantList& key)
{
    QStringList where;
    QVariantList params;
    keyEqualities(key, where, params);
    std::vector<QList<QVariant>> rows =
        readTableRows(m_db, m_table, where.join(QStringLiteral(" AND ")), params, true);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

bool Entity::audited(const QString& operation, const QVariantList& keyBefore,
                     const std::function<bool()>& write)
{
    // Without an audit context the statement runs on its own, with no transaction opened here.
    if (!m_db.auditContext()) return write();
    Transaction transaction(m_db);
    if (!transaction.active()) {
        m_lastError = m_db.lastError();
        return false;
    }
    // A write undone because its audit row failed must leave this record as
    // it was read, or the next try would be refused as changed elsewhere.
    const QList<QVariant> read = m_read;
    const QList<bool> assigned = m_assigned;
    const QVariantList currentKey = m_currentKey;
    // Restores what updateRow changes after a successful statement. m_values needs no copy because
    // no write changes it, so the user's input is still there for another try.
    const auto undone = [&](const QString& why) {
        m_read = read;
        m_assigned = assigned;
        m_currentKey = currentKey;
        m_lastError = why;
        return false;
    };
    std::optional<QList<QVariant>> before, after;
    QVariantList key = keyBefore;
    try {
        // Must come before the write: afterwards a deleted row is gone and an updated one may have
        // another key.
        if (!keyBefore.isEmpty()) before = storedRow(keyBefore);
        // A refused write has already set its own reason and has not touched the read state, so
        // nothing is restored.
        if (!write()) return false;
        if (operation != auditop::kDelete) {
            // updateRow has by now put the possibly changed key in m_currentKey, while an insert
            // leaves m_currentKey alone and its key comes from the properties.
            const QVariantList keyAfter =
                operation == auditop::kInsert ? keyOfValues() : m_currentKey;
            // An insert is logged under its new key; an update keeps the key it had before, even
            // when the record moved.
            if (key.isEmpty()) key = keyAfter;
            after = storedRow(keyAfter);
        }
    } catch (const DbError& e) {
        return undone(e.description);
    }
    QString error;
    // A missing side is passed as null: an insert has no row before, a delete none after.
    const AuditEntry entry{
        m_table.name, operation, auditKeyText(m_table, key),
        auditChanges(m_table, before ? &*before : nullptr, after ? &*after : nullptr)};
    if (!writeAuditRow(m_db, entry, &error)) return undone(error);
    // A commit can fail after every statement succeeded, so it too puts the read state back.
    if (!transaction.commit()) return undone(m_db.lastError());
    return true;
}

bool Entity::Inclui()
{
    return audited(auditop::kInsert, {}, [this] { return insertRow(); });
}

bool Entity::insertRow()
{
    if (!checkValues()) return false;
    QStringList cols, marks;
    QVariantList params;
    const Dialect& d = m_db.dialect();
    // Every column is written; one never assigned goes in with the value it holds, which after
    // clear() is its kind's empty value.
    for (int i = 0; i < m_table.columns.size(); ++i) {
        cols << id(m_table.columns[i].name);
        marks << QStringLiteral("?");
        params << d.toStored(m_table.columns[i].kind, m_values[i]);
    }
    std::optional<QSqlQuery> q =
        m_db.run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(id(m_table.name), cols.join(QStringLiteral(", ")),
                          marks.join(QStringLiteral(", "))),
                 params);
    if (!q) {
        m_lastError = m_db.lastError();
        return false;
    }
    m_lastError.clear();
    // The new row does not become the current record: key, raw copy and assigned marks stay as
    // they were, so a caller that wants to browse from it must locate it first.
    return q->numRowsAffected() == 1;
}

// The size test matters because updateRow sets m_currentKey even when no record was ever read;
// m_read is then empty and there is nothing to compare with.
bool Entity::sameRecordAsRead(const QVariantList& key) const
{
    return !m_currentKey.isEmpty() && m_read.size() == m_table.columns.size() &&
           key == m_currentKey;
}

void Entity::addReadCheck(int column, QStringList& where, QVariantList& params) const
{
    const Dialect& d = m_db.dialect();
    where << d.sameValue(id(m_table.columns[column].name));
    // The comparison may use its value more than once, so the raw value is bound as often as the
    // dialect asks.
    for (int n = 0; n < d.sameValueParams(); ++n)
        params << m_read[column];
}

bool Entity::Altera(const QVariantList& key)
{
    // Reset before any early return, so a refusal for a bad key or value does not show the
    // previous call's result.
    m_changedElsewhere = false;
    const std::optional<QVariantList> k = arguments(key, int(m_table.key.size()));
    if (!k) {
        m_lastError = QStringLiteral("Chave inválida para %1.").arg(m_table.name);
        return false;
    }
    if (!checkValues()) return false;
    return audited(auditop::kUpdate, *k, [&] { return updateRow(*k); });
}

bool Entity::updateRow(const QVariantList& key)
{
    const std::optional<QVariantList> k = key;
    const Dialect& d = m_db.dialect();
    // Only the columns the screen assigned are written, so a column another
    // station changed that this screen does not show is kept.
    QStringList sets;
    QVariantList params;
    QList<int> written;
    for (int i = 0; i < m_table.columns.size(); ++i) {
        if (!m_assigned[i]) continue;
        const ColumnDecl& c = m_table.columns[i];
        sets << id(c.name) + QStringLiteral(" = ?");
        // SET values go in before any WHERE value, as in the SQL text. This also keeps params[n]
        // matched to written[n], which the refresh of m_read after the update relies on.
        params << d.toStored(c.kind, m_values[i]);
        written << i;
    }
    if (sets.isEmpty()) // nothing assigned: still tells whether the record is there
        sets << id(m_table.key.first()) + QStringLiteral(" = ") + id(m_table.key.first());
    QStringList where;
    // Selects by the key passed in, even when SET gives the row a new one.
    keyEqualities(*k, where, params);
    // Written only where the row still holds what this station read in those
    // columns: another station's change in between is not overwritten.
    const bool checked = sameRecordAsRead(*k);
    // Key columns are left out because the key conditions already pin them.
    if (checked)
        for (int i : written)
            if (!m_table.key.contains(m_table.columns[i].name)) addReadCheck(i, where, params);
    std::optional<QSqlQuery> q =
        m_db.run(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                     .arg(id(m_table.name), sets.join(QStringLiteral(", ")),
                          where.join(QStringLiteral(" AND "))),
                 params);
    if (!q) {
        m_lastError = m_db.lastError();
        return false;
    }
    // A checked update that hits no row cannot tell a changed record from a deleted one, so both
    // count as changed elsewhere, with an empty message. Unchecked, the key simply was not found.
    if (q->numRowsAffected() != 1) {
        m_changedElsewhere = checked;
        m_lastError = checked ? QString()
                              : QStringLiteral("Registro não encontrado em %1.").arg(m_table.name);
        return false;
    }
    m_lastError.clear();
    m_currentKey.clear();
    // With key {1, 7} and the second key property assigned 9, the current key becomes {1, 9}.
    // Unassigned parts come from the argument, as the properties may belong to another record. The
    // marks are needed here, so they are cleared afterwards.
    for (int i = 0; i < m_table.key.size(); ++i) {
        const int c = m_table.columnIndex(m_table.key[i]);
        m_currentKey << (m_assigned[c] ? m_values[c] : k->at(i));
    }
    // What this station wrote is what it now holds as read.
    if (m_read.size() == m_table.columns.size())
        for (int n = 0; n < written.size(); ++n)
            m_read[written[n]] = d.bindValue(params[n]);
    // The next update sends only what is assigned from now on.
    m_assigned.fill(false);
    return true;
}

bool Entity::Exclui(const QVariantList& key)
{
    m_changedElsewhere = false;
    const std::optional<QVariantList> k = arguments(key, int(m_table.key.size()));
    if (!k) {
        m_lastError = QStringLiteral("Chave inválida para %1.").arg(m_table.name);
        return false;
    }
    return audited(auditop::kDelete, *k, [&] { return deleteRow(*k); });
}

bool Entity::deleteRow(const QVariantList& key)
{
    const std::optional<QVariantList> k = key;
    QStringList where;
    QVariantList params;
    keyEqualities(*k, where, params);
    // The record shown is deleted only as it was read.
    const bool checked = sameRecordAsRead(*k);
    // A delete removes the whole row, so every non-key column is compared, not just assigned ones
    // as in updateRow.
    if (checked)
        for (int i = 0; i < m_table.columns.size(); ++i)
            if (!m_table.key.contains(m_table.columns[i].name)) addReadCheck(i, where, params);
    std::optional<QSqlQuery> q =
        m_db.run(QStringLiteral("DELETE FROM %1 WHERE %2")
                     .arg(id(m_table.name), where.join(QStringLiteral(" AND "))),
                 params);
    if (!q) {
        m_lastError = m_db.lastError();
        return false;
    }
    m_lastError.clear();
    // The properties and m_currentKey stay after a delete, so Proximo and Anterior can still move
    // from the deleted key: they compare key values and do not need the row.
    if (q->numRowsAffected() == 1) return true;
    // No row deleted returns false with an empty lastError(); this flag separates a changed or
    // vanished current record from a key that was not the one read.
    m_changedElsewhere = checked;
    return false;
}

} // namespace qpx
