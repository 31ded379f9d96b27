/*
 * Keeps a numbered trail of database changes in which each row's hash covers its fields and the
 * hash of the row before. writeAuditRow reads the last row, takes the next number, links, hashes
 * and inserts, and verifyAuditChain walks the rows in the same order and recomputes it all.
 * runAuditedUpdate puts an update and its trail rows into one transaction, so that they are
 * committed together. The insert, the hash and the reading all rely on one column order, that of
 * the declared table. Reads report failure by throwing DbError, which the writing functions turn
 * into false or an empty result with a text.
 */
#include "data/audit.h"

#include "data/database.h"
#include "data/schema.h"
#include "services/format.h"
#include "services/money.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace qpx {
namespace {

// Looked up once and dereferenced unchecked, so the schema has to declare "Auditoria".
const TableDecl& trail()
{
    static const TableDecl& t = *findTable(u"Auditoria");
    return t;
}

// The columns' order of the trail, as AuditRow holds them.
const QStringList& trailColumns()
{
    static const QStringList names = [] {
        QStringList n;
        for (const ColumnDecl& c : trail().columns)
            n << c.name;
        return n;
    }();
    return names;
}

// Cut to what the column keeps, so that what is hashed is what is stored; a
// surrogate pair is not split.
QString fitted(const QString& text, QStringView column)
{
    // The column name must be one the trail declares; the result is used without a check.
    const int length = trail().column(column)->length;
    if (text.size() <= length) return text;
    QString cut = text.left(length);
    // With a limit of 5 and a surrogate pair at units 5 and 6, the cut leaves the first half at
    // the end, so 4 units are kept.
    if (cut.back().isHighSurrogate()) cut.chop(1);
    return cut;
}

// Drops the milliseconds and fixes the offset, because ISO text of a plain local time carries
// none. The clock reading stays the same: 10:20:30.456 three hours behind UTC ends as
// "T10:20:30-03:00".
QString nowWithOffset()
{
    const QDateTime now = QDateTime::currentDateTime();
    QDateTime moment(now.date(),
                     QTime(now.time().hour(), now.time().minute(), now.time().second()));
    moment.setOffsetFromUtc(now.offsetFromUtc());
    return moment.toString(Qt::ISODate);
}

// auditChangesFromJson reads these same three keys, so the two have to change together.
QString changesJson(const QList<AuditChange>& changes)
{
    QJsonArray list;
    for (const AuditChange& c : changes)
        list.append(QJsonObject{{QStringLiteral("coluna"), c.column},
                                {QStringLiteral("antes"), c.before},
                                {QStringLiteral("depois"), c.after}});
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

// Lists the columns in declared order, which lets callers read the results by position.
QString selectColumns(const Dialect& d, const TableDecl& table)
{
    QStringList cols;
    for (const ColumnDecl& c : table.columns)
        cols << d.id(c.name);
    return cols.join(QStringLiteral(", "));
}

// MariaDB's number for a key already taken.
constexpr int kDuplicateKey = 1062;

// A row's fields in the trail's column order, the hash last: what is stored
// and, but for the hash, what is hashed.
QVariantList fieldsOf(const AuditRow& r)
{
    // The order must match the trail's declared columns and the positions 0 to 12 read in
    // forEachAuditRow. Moving a field also changes the hash of rows already stored, and the hash
    // must stay last because auditRowHash leaves out the last field.
    return {r.sequence, r.moment,    r.station, r.user,    r.userName, r.company, r.screen,
            r.table,    r.operation, r.key,     r.changes, r.previous, r.hash};
}

} // namespace

// The name is compared without case, as some servers fold table names. An existing table is
// accepted by name alone; its columns are not compared.
bool ensureAuditTrail(Database& db, QString* error)
{
    for (const QString& t : db.connection().tables())
        if (t.compare(trail().name, Qt::CaseInsensitive) == 0) return true;
    return createTable(db, trail(), error);
}

QString auditValueText(const ColumnDecl& column, const QVariant& value)
{
    // Comes before any look at the value, so even a null secret reads as hidden.
    if (column.secret) return QStringLiteral("(oculta)");
    switch (column.kind) {
    case ColumnKind::Money:
        return Format(value.value<Money>());
    case ColumnKind::Date:
        return Format(value.toDate(), u"dd/mm/yyyy");
    case ColumnKind::Time:
        return Format(value.toTime(), u"hh:nn:ss");
    case ColumnKind::Flag:
        return value.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    case ColumnKind::Integer16:
    case ColumnKind::Integer32:
    case ColumnKind::Text:
    case ColumnKind::Char:
    case ColumnKind::Other:
        break;
    }
    return value.toString();
}

// Gives "A=1, B=2" for key columns A and B, stopping at the shorter of the two lists. Each key
// column must be declared in the table.
QString auditKeyText(const TableDecl& table, const QVariantList& key)
{
    QStringList parts;
    for (int i = 0; i < key.size() && i < table.key.size(); ++i)
        parts << table.key[i] + u'=' + auditValueText(*table.column(table.key[i]), key[i]);
    return parts.join(QStringLiteral(", "));
}

// A null before stands for a row that did not exist yet, a null after for one that is gone; every
// column is then listed. With both given, only the columns whose texts differ are. Both lists must
// follow the table's column order.
QList<AuditChange> auditChanges(const TableDecl& table, const QList<QVariant>* before,
                                const QList<QVariant>* after)
{
    QList<AuditChange> out;
    for (int i = 0; i < table.columns.size(); ++i) {
        // The copy has its secret mark off so that real values are compared; masked, both sides
        // would read "(oculta)" and a changed secret would go unnoticed.
        ColumnDecl plain = table.columns[i];
        plain.secret = false;
        const QString b = before ? auditValueText(plain, before->at(i)) : QString();
        const QString a = after ? auditValueText(plain, after->at(i)) : QString();
        // The comparison is of texts, so values that read the same are no change: null to empty
        // text is left out.
        if (before && after && a == b) continue;
        if (table.columns[i].secret) {
            // That it changed is told; what it was or became is not.
            out << AuditChange{plain.name, before ? QStringLiteral("(oculta)") : QString(),
                               after ? QStringLiteral("(oculta)") : QString()};
        } else {
            out << AuditChange{plain.name, b, a};
        }
    }
    return out;
}

QString auditGenesisHash()
{
    // Stands as the previous hash of row 1, with the 64 digits of a SHA-256 in hexadecimal.
    // Writing and checking must both start from it.
    return QString(64, u'0');
}

QString auditRowHash(const AuditRow& row)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    // Each field with its length, so that no two rows read the same however
    // their texts are cut.
    const auto add = [&h](const QString& field) {
        // The length counts UTF-8 bytes: "ção" is added as "5:ção" and a line feed. The fields
        // "ab", "c" give 2:ab, 1:c, while "a", "bc" give 1:a, 2:bc, so their hashes differ.
        const QByteArray bytes = field.toUtf8();
        h.addData(QByteArray::number(bytes.size()) + ':');
        h.addData(bytes);
        h.addData("\n");
    };
    const QVariantList fields = fieldsOf(row);
    // The previous hash is among the fields, which is what ties a row to the one before it.
    // Numbers enter as text, so a value must read back from the database to the same text it had
    // when written.
    for (qsizetype i = 0; i + 1 < fields.size(); ++i) // all but the hash itself
        add(fields[i].toString());
    return QString::fromLatin1(h.result().toHex());
}

QList<AuditChange> auditChangesFromJson(const QString& json)
{
    QList<AuditChange> out;
    // Text that is not valid JSON gives an empty list, and a missing key an empty string.
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    for (const QJsonValue& v : doc.array()) {
        const QJsonObject o = v.toObject();
        out << AuditChange{o.value(QStringLiteral("coluna")).toString(),
                           o.value(QStringLiteral("antes")).toString(),
                           o.value(QStringLiteral("depois")).toString()};
    }
    return out;
}

// Opens no transaction itself. The caller must hold one, so that the row locks last until the
// commit and the trail row is committed with the change it tells of. error may be null.
bool writeAuditRow(Database& db, const AuditEntry& entry, QString* error)
{
    const AuditContext* context = db.auditContext();
    if (!context) {
        if (error) *error = QStringLiteral("A trilha de auditoria não foi iniciada.");
        return false;
    }
    const Dialect& d = db.dialect();
    // The texts are cut here, once; the sequence, the previous hash and the hash wait for the loop
    // below, as they depend on the last row found.
    AuditRow row;
    row.moment = nowWithOffset();
    row.station = fitted(context->station, u"Estacao");
    row.user = context->user;
    row.userName = fitted(context->userName, u"Nome Usuario");
    row.company = context->company;
    row.screen = fitted(context->screen, u"Tela");
    row.table = fitted(entry.table, u"Tabela");
    row.operation = fitted(entry.operation, u"Operacao");
    row.key = fitted(entry.key, u"Chave");
    row.changes = fitted(changesJson(entry.changes), u"Alteracoes");

    const QString last = QStringLiteral("SELECT %1%2, %3 FROM %4 ORDER BY %2 DESC%5%6")
                             .arg(d.top1(), d.id(u"Sequencia"), d.id(u"Hash"), d.id(u"Auditoria"),
                                  d.limit1(), d.lockRows());
    QStringList marks;
    for (int i = 0; i < trailColumns().size(); ++i)
        marks << QStringLiteral("?");
    QStringList ids;
    for (const QString& c : trailColumns())
        ids << d.id(c);
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(d.id(u"Auditoria"), ids.join(QStringLiteral(", ")),
                                    marks.join(QStringLiteral(", ")));
    // MariaDB: the stations take turns on the first row (a lock on one
    // record, held to the end of the transaction) before reading the last
    // one. Reading the last row locks the gap after it too, and two stations
    // both holding that gap would each wait for the other's insert. Should
    // two still read the same last row (the trail was empty), the key
    // refuses one of them, which reads the new last row and links to that.
    if (!d.lockRows().isEmpty()) {
        // The row read is not used; only its lock matters. Engines with an empty lockRows skip
        // this step.
        try {
            db.read(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = 1%3")
                        .arg(d.id(u"Sequencia"), d.id(u"Auditoria"), d.lockRows()));
        } catch (const DbError& e) {
            if (error) *error = e.description;
            return false;
        }
    }
    // Each round reads the last row again: if that is 41 with hash H, the new row is 42 with H as
    // its previous. A stale number or link from the round before is thus replaced.
    for (int attempt = 0;; ++attempt) {
        try {
            QSqlQuery q = db.read(last);
            if (q.next()) {
                row.sequence = q.value(0).toLongLong() + 1;
                row.previous = q.value(1).toString();
            } else {
                row.sequence = 1;
                row.previous = auditGenesisHash();
            }
        } catch (const DbError& e) {
            if (error) *error = e.description;
            return false;
        }
        // Has to follow the assignment of sequence and previous, since both are hashed.
        row.hash = auditRowHash(row);
        if (db.run(insert, fieldsOf(row))) return true;
        // A key already taken is tried again for attempts 0 to 9, so there are at most 11 inserts;
        // any other error ends the loop at once.
        if (db.lastErrorNumber() == kDuplicateKey && attempt < 10) continue;
        if (error) *error = db.lastError();
        return false;
    }
}

// For an event that has no transaction of its own; it must not be the way to record a change made
// inside another one, which calls writeAuditRow directly.
bool writeAuditEvent(Database& db, const AuditEntry& entry, QString* error)
{
    Transaction transaction(db);
    if (!transaction.active() || !writeAuditRow(db, entry, error)) {
        // When the transaction did not start, nothing has filled the text yet. Pass error in
        // empty, or its old content is kept.
        if (error && error->isEmpty()) *error = db.lastError();
        return false;
    }
    if (transaction.commit()) return true;
    if (error) *error = db.lastError();
    return false;
}

// where is put into the SQL as it stands, with its values in params; an empty one reads the whole
// table. A failing query throws DbError.
std::vector<QList<QVariant>> readTableRows(Database& db, const TableDecl& table,
                                           const QString& where, const QVariantList& params,
                                           bool lock)
{
    const Dialect& d = db.dialect();
    QString sql =
        QStringLiteral("SELECT %1 FROM %2").arg(selectColumns(d, table), d.id(table.name));
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    if (lock) sql += d.lockRows();
    QSqlQuery q = db.read(sql, params);
    std::vector<QList<QVariant>> rows;
    while (q.next()) {
        QList<QVariant> values;
        // A value that readStored cannot convert is kept as the driver gave it.
        for (int i = 0; i < table.columns.size(); ++i)
            values << Dialect::readStored(table.columns[i].kind, q.value(i)).value_or(q.value(i));
        rows.push_back(std::move(values));
    }
    return rows;
}

// Returns the number of affected rows, or nothing with the reason in error. sets must not be
// empty, and its columns must belong to the table.
std::optional<int> runAuditedUpdate(Database& db, const TableDecl& table,
                                    const QList<std::pair<QString, QVariant>>& sets,
                                    const QString& where, const QVariantList& whereParams,
                                    QString* error)
{
    const Dialect& d = db.dialect();
    QStringList assignments;
    QVariantList params;
    for (const auto& [column, value] : sets) {
        assignments << d.id(column) + QStringLiteral(" = ?");
        params << d.toStored(table.column(column)->kind, value);
    }
    // The markers are filled by position, and those of SET come before those of WHERE.
    params << whereParams;
    const QString update =
        QStringLiteral("UPDATE %1 SET %2 WHERE %3")
            .arg(d.id(table.name), assignments.join(QStringLiteral(", ")), where);
    const auto refused = [&](const QString& why) -> std::optional<int> {
        if (error) *error = why;
        return std::nullopt;
    };
    // With no audit context the update runs alone, with neither trail nor transaction of its own.
    if (!db.auditContext()) {
        std::optional<QSqlQuery> q = db.run(update, params);
        if (!q) return refused(db.lastError());
        // The driver gives -1 when it does not know the count, which becomes 0.
        return std::max(0, q->numRowsAffected());
    }
    Transaction transaction(db);
    if (!transaction.active()) return refused(db.lastError());
    std::vector<QList<QVariant>> before;
    try {
        // Must run before the update, while the old values are still there; the lock, where the
        // engine has one, keeps other stations from changing these rows in between.
        before = readTableRows(db, table, where, whereParams, true);
    } catch (const DbError& e) {
        return refused(e.description);
    }
    std::optional<QSqlQuery> q = db.run(update, params);
    if (!q) return refused(db.lastError());
    const int affected = std::max(0, q->numRowsAffected());
    for (const QList<QVariant>& old : before) {
        // The new row is worked out rather than read again, because where may no longer match it:
        // setting a column to 2 where it was 1 leaves nothing to find.
        QList<QVariant> now = old;
        for (const auto& [column, value] : sets)
            now[table.columnIndex(column)] = value;
        const QList<AuditChange> changes = auditChanges(table, &old, &now);
        // A row already holding the new values gets no trail row, though the driver may count it
        // as affected.
        if (changes.isEmpty()) continue;
        QVariantList key;
        // Taken from the old values, so the trail names the row as it was even when the update
        // changes its key.
        for (const QString& k : table.key)
            key << old[table.columnIndex(k)];
        QString why;
        if (!writeAuditRow(db, {table.name, auditop::kUpdate, auditKeyText(table, key), changes},
                           &why))
            return refused(why);
    }
    if (!transaction.commit()) return refused(db.lastError());
    return affected;
}

// Hands over one row at a time in sequence order, which verifyAuditChain depends on. An empty
// filter field sets no condition.
void forEachAuditRow(Database& db, const AuditFilter& filter,
                     const std::function<void(const AuditRow&)>& visit)
{
    const Dialect& d = db.dialect();
    QStringList where;
    QVariantList params;
    // The moment is ISO text: a day's rows are those from its date on and
    // before the next day's.
    if (filter.from.isValid()) {
        where << d.id(u"Momento") + QStringLiteral(" >= ?");
        // A bare date sorts before the same date followed by "T" and a time, so the whole first
        // day is included.
        params << filter.from.toString(Qt::ISODate);
    }
    if (filter.to.isValid()) {
        where << d.id(u"Momento") + QStringLiteral(" < ?");
        // The last day is included as well: the limit is the start of the day after it.
        params << filter.to.addDays(1).toString(Qt::ISODate);
    }
    if (!filter.screen.isEmpty()) {
        where << d.id(u"Tela") + QStringLiteral(" = ?");
        params << filter.screen;
    }
    // Tested for presence, not for zero, so user 0 can be asked for.
    if (filter.user) {
        where << d.id(u"Usuario") + QStringLiteral(" = ?");
        params << *filter.user;
    }
    QString sql =
        QStringLiteral("SELECT %1 FROM %2").arg(selectColumns(d, trail()), d.id(u"Auditoria"));
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ") + d.id(u"Sequencia");
    QSqlQuery q = db.read(sql, params);
    while (q.next()) {
        AuditRow r;
        r.sequence = q.value(0).toLongLong();
        r.moment = q.value(1).toString();
        r.station = q.value(2).toString();
        r.user = q.value(3).toInt();
        r.userName = q.value(4).toString();
        r.company = q.value(5).toInt();
        r.screen = q.value(6).toString();
        r.table = q.value(7).toString();
        r.operation = q.value(8).toString();
        r.key = q.value(9).toString();
        r.changes = q.value(10).toString();
        r.previous = q.value(11).toString();
        r.hash = q.value(12).toString();
        visit(r);
    }
    // A failed fetch ends the loop just as the last row does; without this check a broken read
    // would pass for a shorter trail. Rows already visited stay visited.
    if (q.lastError().isValid()) throw dbErrorFrom(q.lastError(), db.engine());
}

// Holds the whole result in memory; forEachAuditRow avoids that for a long trail.
std::vector<AuditRow> readAuditRows(Database& db, const AuditFilter& filter)
{
    std::vector<AuditRow> rows;
    forEachAuditRow(db, filter, [&rows](const AuditRow& r) { rows.push_back(r); });
    return rows;
}

// Records only the first break but goes on through all rows, so the count and the last sequence
// and hash cover the whole trail. An empty trail reports no break, and a failed read throws.
AuditCheck verifyAuditChain(Database& db)
{
    AuditCheck check;
    QString previous = auditGenesisHash();
    qint64 expected = 1;
    forEachAuditRow(db, {}, [&](const AuditRow& row) {
        ++check.rows;
        if (!check.brokenAt) {
            // With 5 expected and 7 found, the text names 5 to 6 as missing and brokenAt is 7. As
            // the rows come sorted, a lower number than expected is a repeated one or one below 1.
            if (row.sequence != expected) {
                check.brokenAt = row.sequence;
                check.problem = row.sequence > expected
                                    ? QStringLiteral("falta(m) o(s) registro(s) %1 a %2")
                                          .arg(expected)
                                          .arg(row.sequence - 1)
                                    : QStringLiteral("sequência fora de ordem");
            } else if (row.previous != previous) {
                check.brokenAt = row.sequence;
                check.problem = QStringLiteral("não encadeia com o registro anterior");
            } else if (auditRowHash(row) != row.hash) {
                check.brokenAt = row.sequence;
                check.problem = QStringLiteral("conteúdo alterado depois de gravado");
            }
        }
        // Carries on from the stored hash and number, even after a break, so each row is compared
        // with its actual neighbour.
        previous = row.hash;
        expected = row.sequence + 1;
        check.lastSequence = row.sequence;
        check.lastHash = row.hash;
    });
    return check;
}

} // namespace qpx
