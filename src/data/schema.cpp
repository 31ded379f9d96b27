/*
 * Looks up the declared tables, creates the ones the database lacks and works out the value kinds
 * of a result's columns. Table lookups share one map over schemaTables(), built on first use and
 * read by both findTable and schemaKindsFor. createSchema asks the connection which tables exist
 * and hands each missing one to createTable, which runs the statements createStatements builds in
 * the database's dialect, the table before its indexes. A failure comes back as false, with its
 * text in error when the caller gave one.
 */
#include "data/schema.h"

#include "data/database.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlField>

namespace qpx {

int TableDecl::columnIndex(QStringView nameOrProperty) const
{
    // The first column that matches by either name wins. An empty property is skipped, or an empty
    // search text would match the first column that has none.
    for (int i = 0; i < columns.size(); ++i) {
        const ColumnDecl& c = columns[i];
        if (c.name.compare(nameOrProperty, Qt::CaseInsensitive) == 0 ||
            (!c.property.isEmpty() && c.property.compare(nameOrProperty, Qt::CaseInsensitive) == 0))
            return i;
    }
    return -1;
}

const ColumnDecl* TableDecl::column(QStringView nameOrProperty) const
{
    // The pointer leads into columns, so it holds only while the declaration lives and its list is
    // unchanged.
    const int i = columnIndex(nameOrProperty);
    return i < 0 ? nullptr : &columns[i];
}

namespace {

const QHash<QString, const TableDecl*>& tablesByLowerName()
{
    // The values point into the static list behind schemaTables(), which must therefore never be
    // changed or copied for this map.
    static const QHash<QString, const TableDecl*> map = [] {
        QHash<QString, const TableDecl*> m;
        for (const TableDecl& t : schemaTables())
            m.insert(t.name.toLower(), &t);
        return m;
    }();
    return map;
}

QString indexName(const TableDecl& table, int n)
{
    // Numbers follow the order in createStatements: Produto gets ix_Produto_1 on Nome and
    // ix_Produto_2 on its bar code. An index put in front of others shifts their names.
    return QStringLiteral("ix_%1_%2").arg(table.name).arg(n);
}

QStringList createStatements(const TableDecl& table, const Dialect& d)
{
    QStringList columns;
    for (const ColumnDecl& c : table.columns)
        columns << d.columnDefinition(c);
    QStringList key;
    for (const QString& k : table.key)
        key << d.id(k);
    columns << QStringLiteral("PRIMARY KEY (%1)").arg(key.join(QStringLiteral(", ")));
    const QString ifNotExists =
        d.traits().createIfNotExists ? QStringLiteral("IF NOT EXISTS ") : QString();
    QStringList out;
    // The arg() with several values fills all places in one pass, so a percent sign inside a name
    // or definition is not taken for a place.
    out << QStringLiteral("CREATE TABLE %1%2 (%3)%4")
               .arg(ifNotExists, d.id(table.name), columns.join(QStringLiteral(", ")),
                    d.traits().tableOptions);

    // Name-ordered grids and the duplicate-name check read by name within the
    // scope the key starts with.
    QList<IndexDecl> indexes;
    if (!table.nameColumn.isEmpty()) {
        IndexDecl byName;
        if (table.companyScoped) byName.columns << table.key.first();
        byName.columns << table.nameColumn;
        indexes << byName;
    }
    indexes << table.indexes;
    int n = 0;
    for (const IndexDecl& index : indexes) {
        QStringList cols;
        for (const QString& c : index.columns)
            cols << d.id(c);
        out << QStringLiteral("CREATE %1INDEX %2%3 ON %4 (%5)")
                   .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), ifNotExists,
                        d.id(indexName(table, ++n)), d.id(table.name),
                        cols.join(QStringLiteral(", ")));
    }
    return out;
}

} // namespace

const TableDecl* findTable(QStringView name)
{
    return tablesByLowerName().value(name.toString().toLower(), nullptr);
}

bool createTable(Database& db, const TableDecl& table, QString* error)
{
    for (const QString& sql : createStatements(table, db.dialect())) {
        // Stops at the first failure, so indexes are not tried on a table that was not created.
        if (!db.run(sql)) {
            if (error) *error = QStringLiteral("%1: %2").arg(table.name, db.lastError());
            return false;
        }
    }
    return true;
}

bool createSchema(Database& db, QString* error)
{
    QSet<QString> existing;
    // Compared in lower case because an engine may report names in another case than declared, as
    // MariaDB does on some systems.
    for (const QString& t : db.connection().tables())
        existing.insert(t.toLower());
    // One transaction: SQLite then syncs the file once instead of per statement
    // (MariaDB commits each DDL statement anyway).
    Transaction transaction(db);
    for (const TableDecl& table : schemaTables()) {
        // Only the table's presence counts: a column or index added later to a declaration does
        // not reach a table that exists.
        if (existing.contains(table.name.toLower())) continue;
        if (!createTable(db, table, error)) return false;
    }
    if (transaction.active() && !transaction.commit()) {
        if (error) *error = db.lastError();
        return false;
    }
    return true;
}

QList<ColumnKind> schemaKindsFor(const QString& sql, const QSqlRecord& record)
{
    // Tables named in the statement, in the order they first appear.
    static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    QList<const TableDecl*> tables;
    // The pattern includes the underscore, so Sub_Grupo is looked up whole and does not bring in
    // Grupo as well.
    for (auto it = word.globalMatch(sql); it.hasNext();) {
        const TableDecl* t = tablesByLowerName().value(it.next().captured().toLower(), nullptr);
        if (t && !tables.contains(t)) tables << t;
    }
    QList<ColumnKind> kinds;
    kinds.reserve(record.count());
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        ColumnKind kind = ColumnKind::Other;
        // Codigo is Integer32 in Produto and Integer16 in Grupo: with Produto named first, the
        // result column is Integer32. Property names are not tried here.
        for (const TableDecl* t : tables) {
            const auto found =
                std::find_if(t->columns.cbegin(), t->columns.cend(), [&](const ColumnDecl& c) {
                    return c.name.compare(name, Qt::CaseInsensitive) == 0;
                });
            if (found != t->columns.cend()) {
                kind = found->kind;
                break;
            }
        }
        kinds << kind;
    }
    return kinds;
}

} // namespace qpx
