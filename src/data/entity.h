#pragma once
// The entity object of a register: one current record of one table, a property
// per column, and the operations the register screens call. One class serves
// every table through its declaration; a few registers add a small operation
// of their own (see entities.h).
//
// Arguments follow the screens: key values in key order, the company first for
// company-scoped tables. Navigation (Anterior/Proximo) stays within the scope of
// the last Localiza, Primeiro or Ultimo: the company's records for a
// company-scoped table, the whole table otherwise; records are visited in key
// order and each move is one indexed query from the current key, so it costs
// the same at 10 or 100,000 records.
//
// Errors follow the data layer's convention (see database.h): the reading
// operations (Localiza, Anterior, Proximo, Primeiro, Ultimo, ExisteNome and
// the next-code additions) throw DbError when the query fails, and return
// false only when there is no such row; Inclui, Altera, Exclui and the write
// additions return false when refused, with the engine's reason in
// lastError(), and Altera and Exclui set changedElsewhere() when another
// station changed or deleted the record since this one read it.
#include "data/schema.h"
#include "services/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>

namespace qpx {

class Database;
struct DbError;

class Entity
{
  public:
    // leadingArgs: an argument some registers pass ahead of the key that the
    // record does not depend on (the company of the measurement table, an
    // always-empty text of the tax rates); operations accept and drop it.
    Entity(Database& db, const TableDecl& table, int leadingArgs = 0);
    virtual ~Entity() = default;
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    const TableDecl& table() const { return m_table; }
    Database& database() const { return m_db; }

    // Properties, by column name or property name (case does not matter).
    // Before anything is read or assigned each holds its kind's empty value.
    QVariant value(QStringView column) const;
    // False (and nothing changed) for an unknown column or a value that does
    // not fit the column's kind.
    bool setValue(QStringView column, const QVariant& value);
    int integer(QStringView column) const;
    QString text(QStringView column) const;
    Money money(QStringView column) const;
    QDate date(QStringView column) const; // null for the zero date
    QTime time(QStringView column) const;
    bool flag(QStringView column) const;
    // Every property back to its empty value; the current position is kept.
    void clear();

    bool Localiza(const QVariantList& key);
    bool Anterior();
    // True when a record of the scope (leading key values, possibly none) has this name.
    bool ExisteNome(const QVariantList& scope, const QString& name);
    bool ExisteNome(const QString& name) { return ExisteNome({}, name); }
    // First or last record in key order of the scope given by leading key
    // values. A company-scoped table without a company given stays in the
    // company of the last located record (at first, the hand-off company).
    bool Primeiro(const QVariantList& scope = {});
    bool Proximo();
    bool Ultimo(const QVariantList& scope = {});
    // Stores the properties as a new record. False, with nothing stored, when
    // the key is taken (also by another station meanwhile) or a value does not fit.
    bool Inclui();
    // Updates the record with this key from the properties assigned since it
    // was read (the others keep what is stored); a key property assigned moves
    // the record to that key. When the key is the current record's, the update
    // happens only if the stored row still holds, in those columns, what was
    // read: else false with changedElsewhere(). False also when no such record
    // exists.
    bool Altera(const QVariantList& key);
    // Deletes the record with this key; the current record only as it was
    // read (else false with changedElsewhere()).
    bool Exclui(const QVariantList& key);

    // Why the last operation failed; empty when it simply found nothing.
    QString lastError() const { return m_lastError; }
    // True when the last Altera or Exclui was refused because another station
    // changed or deleted the record since it was read.
    bool changedElsewhere() const { return m_changedElsewhere; }
    // The key of the current record; empty before the first record is read.
    QVariantList currentKey() const { return m_currentKey; }

  protected:
    // For the additions of single registers.
    QString id(QStringView name) const;
    QString selectList() const;
    // Reads the first row of "SELECT <all columns> FROM <table> WHERE ... ORDER BY ..."
    // into the properties and makes it the current record (its company the
    // navigation scope). False, with the properties untouched, when none.
    bool loadFirst(const QString& where, const QVariantList& params, const QString& orderBy);
    // The largest value of a column among the rows matching where (nullopt when none).
    std::optional<qlonglong> maxOf(QStringView column, const QString& where,
                                   const QVariantList& params);
    // That value plus one, the code a register proposes (1 when none); a code
    // beyond `highest` (the key's range) throws DbError instead of wrapping.
    qlonglong nextCode(QStringView column, const QString& where, const QVariantList& params,
                       qlonglong highest);
    void setLastError(const QString& error) { m_lastError = error; }
    void setChangedElsewhere(bool on) { m_changedElsewhere = on; }
    // How many leading key parts First, Previous and Next keep as the current
    // record has them (default: the company of company-scoped tables). The
    // dependants browse within one employee: company and employee.
    void setNavigationParts(int parts) { m_navParts = parts; }

  private:
    bool insertRow();
    bool updateRow(const QVariantList& key);
    bool deleteRow(const QVariantList& key);
    // Runs `write` with its audit row in one transaction when the run is
    // audited (see audit.h); keyBefore: the record changed, empty for a new one.
    bool audited(const QString& operation, const QVariantList& keyBefore,
                 const std::function<bool()>& write);
    QVariantList keyOfValues() const;
    // The stored row with this key, locked until the transaction ends; throws DbError.
    std::optional<QList<QVariant>> storedRow(const QVariantList& key);
    std::optional<QVariantList> arguments(const QVariantList& args, int expected) const;
    std::optional<QVariantList> keyPrefix(const QVariantList& args) const;
    QVariantList companyScope(const QVariantList& prefix) const;
    // "key = ?" for the first `values.size()` key columns, into where and
    // params; text keys through the dialect's keyText.
    void keyEqualities(const QVariantList& values, QStringList& where, QVariantList& params) const;
    bool checkValues();
    DbError readFailed(const DbError& e);
    bool sameRecordAsRead(const QVariantList& key) const;
    void addReadCheck(int column, QStringList& where, QVariantList& params) const;
    bool keyMove(bool forward);
    bool edge(const QVariantList& scope, bool last);

    Database& m_db;
    const TableDecl& m_table;
    int m_leadingArgs;
    QList<QVariant> m_values;
    QList<bool> m_assigned; // since the record was read
    QList<QVariant> m_read; // the current record's columns as the engine gave them
    QVariantList m_currentKey;
    QVariantList m_navScope;
    int m_navParts = 0;
    QString m_lastError;
    bool m_changedElsewhere = false;
};

} // namespace qpx
