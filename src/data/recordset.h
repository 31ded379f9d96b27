#pragma once
// An open result of AbreConsulta, read forward as the screens read ADO
// recordsets: eof/moveNext over the rows, fields by position or name.
#include "data/connection.h"
#include "data/schema.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

class QSqlQuery;

namespace qpx {

class Dialect;

struct Field
{
    QString name;
    ColumnKind kind = ColumnKind::Other;
    QVariant value; // by kind: Money, QDate (null for the zero date), bool, int, QString...
};

class Recordset
{
  public:
    Recordset();
    ~Recordset();
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;

    bool isOpen() const;
    void close();

    // True past the last row (at once when there are none).
    bool eof() const;
    // True when the query returned at least one row.
    bool hasRows() const;
    void moveNext();
    // Back to the first row: the query runs again, as it is read forward only.
    void moveFirst();
    // The number of rows. Where the engine does not know it in advance (SQLite)
    // the statement is counted once by the database (SELECT COUNT(*) over it);
    // rows are never fetched for it.
    int recordCount();

    int fieldCount() const;
    // At eof the values are empty. An unknown name throws DbError 3265; a
    // stored value its kind cannot hold (an amount beyond the money range)
    // throws DbError naming the field.
    Field field(int index) const;
    Field field(const QString& name) const;
    int fieldIndex(const QString& name) const; // -1 when absent

    // Columns of program SQL take their kind from the schema (schemaKindsFor);
    // a computed column can be told its kind here, e.g. SUM(...) as Money.
    void setKind(int index, ColumnKind kind);
    void setKind(const QString& name, ColumnKind kind);

    const QString& sql() const;

  private:
    friend class Database;
    struct State;
    explicit Recordset(std::unique_ptr<State> state);
    // Runs the query (values already in the engine's form); throws DbError.
    static Recordset open(const QSqlDatabase& db, Engine engine, const QString& sql,
                          const QVariantList& boundParams);
    std::unique_ptr<State> d;
};

} // namespace qpx
