/*
 * Turns one grid query into SELECT statements that fetch its rows a page at a time, and into
 * counts of the whole result. `page` asks `candidateRows` for a short list of rows where an index
 * can supply one, has `statement` write the text around `conditions` and `orderTerms`, and runs it
 * through `read` and `each`. Each row comes back with its order terms split off as keys, and those
 * keys start the next page. Values travel in a list beside the text, in the order of its question
 * marks. A failed statement leaves its error in `m_error`, except in the task from `countTask`,
 * which uses a connection of its own.
 */
#include "screens/lookup/keysetsource.h"

#include "data/database.h"
#include "data/dialect.h"
#include "data/nameindexwalk.h"

#include <QAtomicInt>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <limits>

namespace qpx::lookup {

namespace {

// Rows of one statement of a count in slices: a few milliseconds of reading.
constexpr qint64 kCountSlice = 16384;

} // namespace

KeysetSource::KeysetSource(Database& db, KeysetQuery query) : m_db(db), m_query(std::move(query)) {}

// Asking for 0 rows leaves out TOP and LIMIT, so the text covers the whole result.
QString KeysetSource::firstPageSql() const
{
    QVariantList ignored;
    return statement(nullptr, false, 0, 0, &ignored);
}

// Reading backward flips every term: Nome, Codigo DESC becomes Nome DESC, Codigo. The comparisons
// in `conditions` follow the same flip and the same collation; if the two disagreed, pages would
// skip or repeat rows.
QStringList KeysetSource::orderTerms(bool backward) const
{
    const Dialect& d = m_db.dialect();
    QStringList order;
    for (const KeysetQuery::Term& t : m_query.order) {
        const QString sorted = t.text ? d.collated(t.expr) : t.expr;
        order << sorted + (t.descending != backward ? QStringLiteral(" DESC") : QString());
    }
    return order;
}

// The query's own condition and the page's start: after (or, backward,
// before) the row's keys.
QStringList KeysetSource::conditions(const ui::GridRow* from, bool backward,
                                     QVariantList* params) const
{
    const Dialect& d = m_db.dialect();
    QStringList conditions;
    *params = m_query.params;
    // The parentheses keep an OR inside the query's condition from mixing with the ANDs added
    // after it.
    if (!m_query.where.isEmpty()) conditions << u'(' + m_query.where + u')';
    // A row whose key count differs from the number of order terms is ignored, and the page starts
    // at the end it reads from.
    if (from && from->keys.size() == m_query.order.size() && !m_query.order.isEmpty()) {
        // (t0 > v0 OR (t0 = v0 AND (t1 > v1 OR (t1 = v1 AND ...)))), with
        // "t0 >= v0" in front so the engine can start the index there. Nulls
        // sort first on both engines.
        QString nested;
        QVariantList nestedParams;
        // Built from the last term outwards. For Nome, Codigo after the row (Ana, 7), the first
        // pass gives Codigo > ? with 7, the second (Nome > ? OR (Nome = ? AND Codigo > ?)) with
        // Ana, Ana, 7.
        for (qsizetype i = m_query.order.size() - 1; i >= 0; --i) {
            const KeysetQuery::Term& t = m_query.order.at(i);
            const QVariant v = from->keys.at(i);
            const QString e = t.text ? d.collated(t.expr) : t.expr;
            const QString p = t.text ? d.collated(QStringLiteral("?")) : QStringLiteral("?");
            // True when this term's values grow along the reading direction: ascending read
            // forward, or descending read backward.
            const bool up = t.descending == backward;
            QString greater, equal;
            QVariantList greaterParams, equalParams;
            // A comparison with NULL is never true in SQL, so a null key needs its own tests.
            // Going up, every non-null value follows it; going down, nothing does, hence 1 = 0.
            if (v.isNull()) {
                greater = up ? t.expr + QStringLiteral(" IS NOT NULL") : QStringLiteral("1 = 0");
                equal = t.expr + QStringLiteral(" IS NULL");
            } else {
                // Going down, the null rows are still ahead, and a plain < would lose them.
                greater = up ? e + QStringLiteral(" > ") + p
                             : u'(' + e + QStringLiteral(" < ") + p + QStringLiteral(" OR ") +
                                   t.expr + QStringLiteral(" IS NULL)");
                greaterParams << v;
                equal = e + QStringLiteral(" = ") + p;
                equalParams << v;
            }
            if (nested.isEmpty()) {
                nested = greater;
                nestedParams = greaterParams;
            } else {
                nested = u'(' + greater + QStringLiteral(" OR (") + equal +
                         QStringLiteral(" AND ") + nested + QStringLiteral("))");
                nestedParams = greaterParams + equalParams + nestedParams;
            }
        }
        const KeysetQuery::Term& first = m_query.order.first();
        const QVariant v0 = from->keys.first();
        // Going down, a <= bound would shut out the null rows that come last, and a null key gives
        // no value to start at, so both go without a bound.
        if (!v0.isNull() && first.descending == backward) {
            const QString e = first.text ? d.collated(first.expr) : first.expr;
            const QString p = first.text ? d.collated(QStringLiteral("?")) : QStringLiteral("?");
            conditions << e + QStringLiteral(" >= ") + p;
            *params << v0;
        }
        conditions << nested;
        *params += nestedParams;
    }
    return conditions;
}

// SELECT <list>, <order terms> FROM .. WHERE (<where>) AND <after the row>
// ORDER BY <terms> LIMIT n [OFFSET k]. The order terms come last in each row:
// they are the keys of the next page.
QString KeysetSource::statement(const ui::GridRow* from, bool backward, int n, qint64 offset,
                                QVariantList* params, const QString& among) const
{
    const Dialect& d = m_db.dialect();
    const bool top = d.traits().topOne;
    QStringList terms;
    for (const KeysetQuery::Term& t : m_query.order)
        terms << t.expr;
    const QStringList order = orderTerms(backward);
    QString sql = QStringLiteral("SELECT ");
    // With TOP there is no place for an offset, which is dropped; `at` turns such engines away
    // beforehand.
    if (top && n > 0) sql += QStringLiteral("TOP %1 ").arg(n);
    sql += m_query.select;
    if (!terms.isEmpty()) sql += QStringLiteral(", ") + terms.join(QStringLiteral(", "));
    sql += QStringLiteral(" FROM ") + m_query.from;

    QStringList conditions = this->conditions(from, backward, params);
    // The candidate list holds no question marks, so `params` still matches the text. The other
    // conditions and the ORDER BY stay, since IN gives no order.
    if (!among.isEmpty()) conditions << among;
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    if (!order.isEmpty()) sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    if (!top && n > 0) {
        sql += QStringLiteral(" LIMIT %1").arg(n);
        if (offset > 0) sql += QStringLiteral(" OFFSET %1").arg(offset);
    }
    return sql;
}

// Asks the name index for the rowids that can fill this page, so the statement sorts a few rows
// rather than the table. Empty text means an ordinary read, either because the query does not
// qualify or because the walk gave no answer.
QString KeysetSource::candidateRows(const ui::GridRow* from, bool backward, int n) const
{
    if (m_db.engine() != Engine::SQLite || m_query.nameColumn.isEmpty() ||
        m_query.order.isEmpty() || !m_query.order.first().text || n <= 0)
        return {};
    const Dialect& d = m_db.dialect();
    NameIndexWalk walk;
    walk.db = m_db.connection();
    walk.table = m_query.nameTable;
    walk.column = m_query.nameColumn;
    walk.leading = m_query.nameLeading;
    walk.filter = m_query.where;
    // The query's values go in twice, here for `filter` and again at the front of `params`,
    // because `conditions` includes the query's own condition.
    for (const QVariant& v : m_query.params)
        walk.filterParams << d.bindValue(v);
    QVariantList params;
    walk.conditions = conditions(from, backward, &params).join(QStringLiteral(" AND "));
    for (const QVariant& v : params)
        walk.params << d.bindValue(v);
    walk.order = orderTerms(backward).join(QStringLiteral(", "));
    walk.ascending = m_query.order.first().descending == backward;
    if (from && from->keys.size() == m_query.order.size()) {
        const QVariant v = from->keys.first();
        walk.bound = v.isNull() ? QString() : v.toString();
    }
    walk.limit = n;
    const std::optional<QList<qint64>> ids = nameIndexCandidates(walk);
    if (!ids) return {};
    // An empty answer differs from no answer: no row qualifies, and 0 = 1 makes the page empty
    // instead of falling back to the full read.
    if (ids->isEmpty()) return QStringLiteral("0 = 1");
    QStringList list;
    list.reserve(ids->size());
    for (const qint64 id : *ids)
        list << QString::number(id);
    return QStringLiteral("rowid IN (") + list.join(u',') + u')';
}

// Backward, the engine returns the rows nearest to `from` first: before 7 with n = 3 it gives 6,
// 5, 4, and the reversal hands over 4, 5, 6. Without a starting row, backward gives the last n
// rows.
std::optional<QList<ui::GridRow>> KeysetSource::page(const ui::GridRow* from, bool backward, int n)
{
    QVariantList params;
    const QString sql = statement(from, backward, n, 0, &params, candidateRows(from, backward, n));
    std::optional<QList<ui::GridRow>> rows = read(sql, params);
    if (rows && backward) std::reverse(rows->begin(), rows->end());
    return rows;
}

std::optional<QList<ui::GridRow>> KeysetSource::read(const QString& sql, const QVariantList& params)
{
    QList<ui::GridRow> rows;
    if (!each(sql, params, [&rows](ui::GridRow&& r) {
            rows << std::move(r);
            return true;
        }))
        return std::nullopt;
    return rows;
}

bool KeysetSource::each(const QString& sql, const QVariantList& params,
                        const std::function<bool(ui::GridRow&&)>& row)
{
    QSqlQuery q(m_db.connection());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant& v : params)
            q.addBindValue(m_db.dialect().bindValue(v));
        ok = q.exec();
    }
    if (ok) {
        const int fields = q.record().count();
        const int keys = int(m_query.order.size());
        // `statement` puts the order terms last, so the last `keys` fields are the keys and the
        // rest are for the grid.
        const int shown = fields - keys;
        bool more = true;
        while (more && q.next()) {
            ui::GridRow r;
            r.values.reserve(shown);
            for (int i = 0; i < shown; ++i) {
                const ColumnKind kind = m_query.kinds.value(i, ColumnKind::Other);
                r.values << (kind == ColumnKind::Other ? q.value(i)
                                                       : Dialect::fromStored(kind, q.value(i)));
            }
            // Keys skip `fromStored` because the next page compares them with the stored columns.
            for (int i = shown; i < fields; ++i)
                r.keys << q.value(i);
            more = row(std::move(r));
        }
        // next() returns false both at the end and on an error; the last error tells them apart. A
        // callback that stops early still counts as success.
        ok = !q.lastError().isValid();
    }
    if (!ok) {
        const DbError e = dbErrorFrom(q.lastError(), m_db.engine());
        m_error = {e.number, e.description};
        return false;
    }
    // Ended before the caller goes on: a page's rows are shown only once
    // its statement is finished.
    q.finish();
    return true;
}

// Reading through keeps one statement open for the whole result, so it is refused where an open
// read holds up writers.
bool KeysetSource::readsThrough() const
{
    return !m_db.dialect().traits().readsHoldWriters;
}

// A refusal returns false without setting `m_error`, so ask `readsThrough` first to tell it from a
// failed read.
bool KeysetSource::readThrough(const std::function<bool(const ui::GridRow&)>& row)
{
    if (!readsThrough()) return false;
    QVariantList params;
    const QString sql = statement(nullptr, false, 0, 0, &params);
    return each(sql, params, [&row](ui::GridRow&& r) { return row(r); });
}

std::optional<qint64> KeysetSource::count()
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + m_query.from;
    if (!m_query.where.isEmpty()) sql += QStringLiteral(" WHERE ") + m_query.where;
    QSqlQuery q(m_db.connection());
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant& v : m_query.params)
            q.addBindValue(m_db.dialect().bindValue(v));
        ok = q.exec();
    }
    if (!ok || !q.next()) {
        const DbError e = dbErrorFrom(q.lastError(), m_db.engine());
        m_error = {e.number, e.description};
        return std::nullopt;
    }
    const qint64 n = q.value(0).toLongLong();
    q.finish();
    return n;
}

// The task holds copies of the connection name, the text and the converted values, and no pointer
// to this source, so it can run on another thread after the source is gone.
std::function<std::optional<qint64>()> KeysetSource::countTask() const
{
    QString where = m_query.where.isEmpty() ? QString() : u'(' + m_query.where + u')';
    QVariantList params;
    for (const QVariant& v : m_query.params)
        params << m_db.dialect().bindValue(v);
    // On the file database a reader keeps every other station from storing
    // anything until it ends: a big table is counted a slice of rows at a
    // time, each slice a statement of its own, so that a station's write waits
    // for one slice at most. Rows stored meanwhile may count or not, as the
    // grid allows for a result that changes after it was counted.
    const bool singleTable = !m_query.from.contains(u',') &&
                             !m_query.from.contains(QLatin1String(" JOIN "), Qt::CaseInsensitive);
    // The slices step along rowid, which takes SQLite and a single table; a comma or JOIN in
    // `from` leads to a plain count.
    const bool sliced = m_db.engine() == Engine::SQLite && singleTable;
    QString sql;
    if (sliced) {
        // In the table's own order (an index on the condition would sort
        // every matching row for each slice).
        sql = QStringLiteral("SELECT COUNT(*), MAX(rowid) FROM (SELECT rowid FROM %1 NOT INDEXED "
                             "WHERE %2rowid > ? ORDER BY rowid LIMIT %3)")
                  .arg(m_query.from, where.isEmpty() ? QString() : where + QStringLiteral(" AND "))
                  .arg(kCountSlice);
    } else {
        sql = QStringLiteral("SELECT COUNT(*) FROM ") + m_query.from;
        if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    }
    // Another station's connection, as it were: opened, used and closed on
    // the worker's thread, holding nothing once the count is read.
    return [from = m_db.connection().connectionName(), sql, params,
            sliced]() -> std::optional<qint64> {
        static QAtomicInt counter;
        const QString name =
            QStringLiteral("%1-count-%2").arg(from).arg(counter.fetchAndAddRelaxed(1));
        std::optional<qint64> n;
        {
            // The inner block destroys the query and the connection object before removeDatabase,
            // which Qt requires.
            QSqlDatabase db = QSqlDatabase::cloneDatabase(from, name);
            QString why;
            if (db.open() && prepareSideConnection(db, &why)) {
                QSqlQuery q(db);
                q.setForwardOnly(true);
                if (q.prepare(sql)) {
                    qint64 total = 0;
                    QVariant afterRow = qint64(std::numeric_limits<qint64>::min());
                    // Each slice starts after the highest rowid of the one before. With 40000
                    // matches the slices hold 16384, 16384 and 7232, and the short one ends the
                    // loop; with exactly 32768, a third slice of 0 does.
                    for (;;) {
                        for (int i = 0; i < params.size(); ++i)
                            q.bindValue(i, params.at(i));
                        if (sliced) q.bindValue(int(params.size()), afterRow);
                        // A failure part way leaves `n` empty, so a partial total is not reported
                        // as the count.
                        if (!q.exec() || !q.next()) break;
                        const qint64 slice = q.value(0).toLongLong();
                        total += slice;
                        if (!sliced || slice < kCountSlice) {
                            n = total;
                            break;
                        }
                        afterRow = q.value(1);
                        q.finish();
                    }
                }
            }
        }
        QSqlDatabase::removeDatabase(name);
        return n;
    };
}

std::optional<QList<ui::GridRow>> KeysetSource::after(const ui::GridRow* row, int n)
{
    return page(row, false, n);
}

std::optional<QList<ui::GridRow>> KeysetSource::before(const ui::GridRow* row, int n)
{
    return page(row, true, n);
}

bool KeysetSource::canSeek() const
{
    return !m_db.dialect().traits().topOne;
}

// `first` counts from 0: at(100, 50) reads LIMIT 50 OFFSET 100, the 101st to 150th rows. Engines
// that cannot seek get no rows and no error.
std::optional<QList<ui::GridRow>> KeysetSource::at(qint64 first, int n)
{
    if (!canSeek()) return std::nullopt;
    QVariantList params;
    const QString sql = statement(nullptr, false, n, first, &params);
    return read(sql, params);
}

} // namespace qpx::lookup
