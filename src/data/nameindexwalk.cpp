#include "data/nameindexwalk.h"

#include "data/namecollation.h"

#include <QHash>
#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>

#include <map>
#include <memory>

namespace qpx {

namespace {

// A stretch of at most this many names is read and sorted whole; a bigger one
// is split by its next character.
constexpr int kStretchRows = 1024;
// Statements one walk may run before it gives up on names it cannot split
// well (thousands of variants of one name): the page is then sorted whole.
constexpr int kStatements = 3000;

QString quoted(const QString& name)
{
    QString q = name;
    q.replace(u'"', QLatin1String("\"\""));
    return u'"' + q + u'"';
}

// The plain index whose terms are the leading columns and then the column,
// and the collation it keeps the names in; nothing when the table has none
// the walk can follow. Looked up once per connection and column.
struct NameIndex
{
    QString name;
    bool noCase = false; // SQLite's NOCASE: ASCII letters without regard to case
};

std::optional<NameIndex> indexOnColumn(const QSqlDatabase& db, const QString& table,
                                       const QStringList& leading, const QString& column)
{
    static QMutex mutex;
    static QHash<QString, std::optional<NameIndex>> known;
    const QString key =
        db.connectionName() + u'\n' + table + u'\n' + leading.join(u'\n') + u'\n' + column;
    {
        const QMutexLocker lock(&mutex);
        const auto it = known.constFind(key);
        if (it != known.cend()) return *it;
    }
    std::optional<NameIndex> found;
    QSqlQuery list(db);
    list.setForwardOnly(true);
    if (list.prepare(QStringLiteral("SELECT name FROM pragma_index_list(?) WHERE partial = 0"))) {
        list.addBindValue(table);
        if (list.exec()) {
            QStringList indexes;
            while (list.next())
                indexes << list.value(0).toString();
            const QStringList wanted = leading + QStringList{column};
            for (const QString& index : indexes) {
                QSqlQuery terms(db);
                terms.setForwardOnly(true);
                if (!terms.prepare(QStringLiteral("SELECT name, coll FROM pragma_index_xinfo(?) "
                                                  "WHERE key = 1 ORDER BY seqno")))
                    break;
                terms.addBindValue(index);
                if (!terms.exec()) continue;
                QString coll;
                qsizetype i = 0;
                for (; i < wanted.size() && terms.next(); ++i) {
                    if (terms.value(0).toString().compare(wanted.at(i), Qt::CaseInsensitive) != 0)
                        break;
                    coll = terms.value(1).toString().toUpper();
                }
                if (i < wanted.size()) continue;
                if (coll == QLatin1String("BINARY") || coll == QLatin1String("NOCASE")) {
                    found = NameIndex{index, coll == QLatin1String("NOCASE")};
                    break;
                }
            }
        }
    }
    const QMutexLocker lock(&mutex);
    known.insert(key, found);
    return found;
}

// Text as the index compares it: under NOCASE an ASCII capital is its small
// letter.
QString folded(const QString& text, bool noCase)
{
    if (!noCase) return text;
    QString out = text;
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
    return out;
}

// The first text the index puts after every text that starts with `prefix`
// (folded): its last character one up, as the index compares characters (under
// NOCASE nothing compares between '@' and '[', capitals being small letters).
// None for a prefix ending in the last character there is.
std::optional<QString> pastPrefix(const QString& prefix, bool noCase)
{
    std::u32string s = prefix.toStdU32String();
    if (s.empty()) return std::nullopt;
    char32_t& last = s.back();
    if (last >= 0x10FFFF) return std::nullopt;
    last = last == 0xD7FF ? 0xE000 : last + 1;
    if (noCase && last >= U'A' && last <= U'Z') last = U'[';
    return QString::fromStdU32String(s);
}

// A name against every name that starts with a prefix of the given weights:
// <0 it sorts before all of them, >0 after all, 0 it may fall among them.
int against(const std::u32string& name, const std::u32string& prefix)
{
    for (size_t i = 0; i < prefix.size(); ++i) {
        const char32_t a = i < name.size() ? name[i] : kNamePadding;
        if (a != prefix[i]) return a < prefix[i] ? -1 : 1;
    }
    return 0;
}

struct Stretch
{
    QString prefix; // every name of the stretch starts with it, as the index compares
    std::u32string weights;
    bool whole = false; // the root: every name that is not NULL
};

struct Row
{
    qint64 id = 0;
    bool null = false;
    std::u32string weights;
};

class Walker
{
  public:
    explicit Walker(const NameIndexWalk& w) : w(w) {}

    std::optional<QList<qint64>> run()
    {
        // An index of every company's names would make each look-up pass
        // over the other companies' names, as many as they may be: the
        // company must stand in front of the names.
        const std::optional<NameIndex> index = indexOnColumn(w.db, w.table, w.leading, w.column);
        if (!index) return std::nullopt;
        m_noCase = index->noCase;
        m_from = quoted(w.table) + QStringLiteral(" INDEXED BY ") + quoted(index->name);
        m_column = quoted(w.column) + (m_noCase ? QStringLiteral(" COLLATE NOCASE")
                                                : QStringLiteral(" COLLATE BINARY"));
        if (w.bound && w.bound->isNull()) return std::nullopt;
        if (w.bound) m_bound = nameWeights(*w.bound);

        Stretch root{QString(), {}, true};
        const std::optional<qint64> all = count(root);
        if (!all || *all <= kStretchRows) return std::nullopt;
        if (!load(QStringLiteral("%1 IS NULL").arg(quoted(w.column)), {})) return std::nullopt;
        if (!split(root)) return std::nullopt;

        while (!m_open.empty()) {
            if (m_statements > kStatements) return std::nullopt;
            const auto best = m_open.begin();
            if (settledBefore(best->second) >= w.limit) break;
            const Stretch s = best->second;
            m_open.erase(best);
            if (outsideBound(s)) continue;
            const std::optional<qint64> n = count(s);
            if (!n) return std::nullopt;
            if (*n <= kStretchRows) {
                if (!load(range(s), rangeValues(s))) return std::nullopt;
            } else if (!split(s)) {
                return std::nullopt;
            }
        }
        QList<qint64> ids;
        for (const Row& r : m_rows)
            if (m_open.empty() || settles(r, m_open.begin()->second)) ids << r.id;
        return ids;
    }

  private:
    // Stretches to open, the one that may hold the page's first names first:
    // up the order, smaller weights first; down it, greater ones; a prefix
    // before the longer prefixes it starts, in both (it may hold names on
    // either side of them).
    struct Order
    {
        bool ascending;
        bool operator()(const std::u32string& a, const std::u32string& b) const
        {
            const size_t n = std::min(a.size(), b.size());
            for (size_t i = 0; i < n; ++i)
                if (a[i] != b[i]) return ascending ? a[i] < b[i] : a[i] > b[i];
            return a.size() < b.size();
        }
    };

    bool settles(const Row& r, const Stretch& next) const
    {
        if (r.null) return w.ascending; // NULL names sort first
        const int side = against(r.weights, next.weights);
        return w.ascending ? side < 0 : side > 0;
    }

    qsizetype settledBefore(const Stretch& next) const
    {
        qsizetype n = 0;
        for (const Row& r : m_rows)
            if (settles(r, next)) ++n;
        return n;
    }

    // Every name of the stretch lies on the side of the bound the page leaves.
    bool outsideBound(const Stretch& s) const
    {
        if (!m_bound) return false;
        const int side = against(*m_bound, s.weights);
        return w.ascending ? side > 0 : side < 0;
    }

    QString range(const Stretch& s) const
    {
        if (s.whole) return m_column + QStringLiteral(" >= ''");
        QString sql = m_column + QStringLiteral(" >= ?");
        if (pastPrefix(s.prefix, m_noCase))
            sql += QStringLiteral(" AND ") + m_column + QStringLiteral(" < ?");
        return sql;
    }

    QVariantList rangeValues(const Stretch& s) const
    {
        if (s.whole) return {};
        QVariantList values{s.prefix};
        if (const std::optional<QString> past = pastPrefix(s.prefix, m_noCase)) values << *past;
        return values;
    }

    QSqlQuery* prepared(const QString& sql)
    {
        auto& q = m_statementsBySql[sql];
        if (!q) {
            q = std::make_unique<QSqlQuery>(w.db);
            q->setForwardOnly(true);
            if (!q->prepare(sql)) return nullptr;
        }
        return q.get();
    }

    QSqlQuery* run(const QString& sql, const QVariantList& values)
    {
        ++m_statements;
        QSqlQuery* q = prepared(sql);
        if (!q) return nullptr;
        for (int i = 0; i < values.size(); ++i)
            q->bindValue(i, values.at(i));
        if (!q->exec()) return nullptr;
        return q;
    }

    QString where(const QString& conditions, const QString& more) const
    {
        return conditions.isEmpty() ? more : u'(' + conditions + QStringLiteral(") AND ") + more;
    }

    std::optional<qint64> count(const Stretch& s)
    {
        const QString sql =
            QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM %1 WHERE %2 LIMIT %3)")
                .arg(m_from, where(w.filter, range(s)))
                .arg(kStretchRows + 1);
        QSqlQuery* q = run(sql, w.filterParams + rangeValues(s));
        if (!q || !q->next()) return std::nullopt;
        const qint64 n = q->value(0).toLongLong();
        q->finish();
        return n;
    }

    // The page's first rows among the names the condition picks.
    bool load(const QString& names, const QVariantList& values)
    {
        const QString sql = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT %5")
                                .arg(quoted(w.column), m_from, where(w.conditions, names), w.order)
                                .arg(w.limit);
        QSqlQuery* q = run(sql, w.params + values);
        if (!q) return false;
        while (q->next()) {
            Row r;
            r.id = q->value(0).toLongLong();
            const QVariant name = q->value(1);
            r.null = name.isNull();
            if (!r.null) {
                if (name.typeId() != QMetaType::QString) return false;
                r.weights = nameWeights(name.toString());
            }
            m_rows << std::move(r);
        }
        const bool ok = !q->lastError().isValid();
        q->finish();
        return ok;
    }

    // The names equal to the prefix are read; the longer ones become one
    // stretch per character that follows the prefix, found by skipping
    // through the index from one such character to the next.
    bool split(const Stretch& s)
    {
        if (!s.whole && !load(m_column + QStringLiteral(" = ?"), {s.prefix})) return false;
        if (s.whole && !load(m_column + QStringLiteral(" = ''"), {})) return false;
        const std::optional<QString> end = s.whole ? std::nullopt : pastPrefix(s.prefix, m_noCase);
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT 1")
                                .arg(quoted(w.column), m_from,
                                     where(w.filter, m_column + QStringLiteral(" >= ?") +
                                                         (end ? QStringLiteral(" AND ") + m_column +
                                                                    QStringLiteral(" < ?")
                                                              : QString())),
                                     m_column);
        // Right after the prefix itself: the prefix and a NUL.
        QString from = s.prefix + QChar(0);
        for (;;) {
            QVariantList values = w.filterParams;
            values << from;
            if (end) values << *end;
            QSqlQuery* q = run(sql, values);
            if (!q) return false;
            if (!q->next()) {
                const bool ok = !q->lastError().isValid();
                q->finish();
                return ok;
            }
            const QVariant v = q->value(0);
            q->finish();
            if (v.typeId() != QMetaType::QString) return false;
            // Text the collation reads otherwise than as it is stored (bytes
            // that are no UTF-8), or a prefix the index did not keep together,
            // cannot be split safely.
            const QString name = folded(v.toString(), m_noCase);
            if (name.size() <= s.prefix.size() || !name.startsWith(s.prefix) ||
                name.contains(QChar::ReplacementCharacter))
                return false;
            const qsizetype width = name.at(s.prefix.size()).isHighSurrogate() ? 2 : 1;
            Stretch child;
            child.prefix = name.left(s.prefix.size() + width);
            child.weights = nameWeights(child.prefix);
            const std::optional<QString> next = pastPrefix(child.prefix, m_noCase);
            m_open.emplace(child.weights, std::move(child));
            if (!next) return true;
            from = *next;
        }
    }

    const NameIndexWalk& w;
    QString m_from;
    QString m_column;
    bool m_noCase = false;
    std::optional<std::u32string> m_bound;
    std::multimap<std::u32string, Stretch, Order> m_open{Order{w.ascending}};
    QList<Row> m_rows;
    std::map<QString, std::unique_ptr<QSqlQuery>> m_statementsBySql;
    int m_statements = 0;
};

} // namespace

std::optional<QList<qint64>> nameIndexCandidates(const NameIndexWalk& walk)
{
    if (walk.limit <= 0) return std::nullopt;
    return Walker(walk).run();
}

} // namespace qpx
