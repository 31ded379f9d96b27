#pragma once
// The rows of a grid query (a register's grid, a lookup's search) read a page
// at a time, each page one complete statement finished before it is shown.
//
// The order is made unique by its last terms (the table's key), so a page can
// start right after the last row read, whatever rows share a name: forward
// "after the keys of this row", backward by the reversed order, the last rows
// by the reversed order from the end, and a page in the middle by position
// where the user jumps there. Text terms sort and compare through the
// dialect's collation.
//
//   KeysetQuery q;
//   q.select = "Codigo, Nome"; q.from = "Bancos";
//   q.order = {{"Nome", false, true}, {"Codigo"}};
//   model->setSource(std::make_unique<KeysetSource>(db, q));
#include "data/schema.h"
#include "ui/grid.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace qpx {
class Database;
}

namespace qpx::lookup {

struct KeysetQuery
{
    struct Term
    {
        QString expr; // as the engine reads it: "Nome", "t.`Numero do Tanque`"
        bool descending = false;
        bool text = false; // sorted and compared through the dialect's collation
    };

    QString select;          // the select list, in the engine's quoting
    QString from;            // tables and joins
    QString where;           // may be empty; its "?" take `params` in order
    QVariantList params;     // in the program's types
    QList<Term> order;       // unique: its last terms are the key
    QList<ColumnKind> kinds; // per selected column; Other (or none) keeps the engine's value
    // The first order term as a column of the one table in `from` (unquoted
    // names), where it is one and `where` only holds the columns of
    // `nameLeading` to one value each (such as the company): on SQLite a page
    // in name order is then found through the index of those columns and the
    // name rather than by sorting every row.
    QString nameTable, nameColumn;
    QStringList nameLeading;
};

class KeysetSource : public ui::GridSource
{
  public:
    KeysetSource(Database& db, KeysetQuery query);

    // The statement of the first page, as the screens show it for reference.
    QString firstPageSql() const;
    const KeysetQuery& query() const { return m_query; }

    std::optional<qint64> count() override;
    std::function<std::optional<qint64>()> countTask() const override;
    std::optional<QList<ui::GridRow>> after(const ui::GridRow* row, int n) override;
    std::optional<QList<ui::GridRow>> before(const ui::GridRow* row, int n) override;
    bool canSeek() const override;
    std::optional<QList<ui::GridRow>> at(qint64 first, int n) override;
    bool readsThrough() const override;
    bool readThrough(const std::function<bool(const ui::GridRow&)>& row) override;
    ui::GridError error() const override { return m_error; }

  private:
    QString statement(const ui::GridRow* from, bool backward, int n, qint64 offset,
                      QVariantList* params, const QString& among = {}) const;
    QStringList conditions(const ui::GridRow* from, bool backward, QVariantList* params) const;
    QStringList orderTerms(bool backward) const;
    std::optional<QList<ui::GridRow>> page(const ui::GridRow* from, bool backward, int n);
    // "rowid IN (...)" holding the page's rows, or empty to read the page
    // over every row.
    QString candidateRows(const ui::GridRow* from, bool backward, int n) const;
    std::optional<QList<ui::GridRow>> read(const QString& sql, const QVariantList& params);
    // Runs the statement and hands each row to `row` until it says stop.
    bool each(const QString& sql, const QVariantList& params,
              const std::function<bool(ui::GridRow&&)>& row);

    Database& m_db;
    KeysetQuery m_query;
    ui::GridError m_error;
};

} // namespace qpx::lookup
