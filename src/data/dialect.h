#pragma once
// What differs between the engines, kept as data: one object per engine.
// Program SQL is written once and asks the dialect for each piece that differs,
// for example "SELECT " + d.top1() + d.id("Razao Social") + " FROM Cliente" + d.limit1().
#include "data/connection.h"
#include "data/schema.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace qpx {

// Text columns declared longer than this are the engine's long-text type.
inline constexpr int kLongTextLength = 4000;

class Dialect
{
  public:
    struct Traits
    {
        Engine engine = Engine::None;
        QString name;
        QChar quoteOpen, quoteClose; // [Razao Social] or `Razao Social`
        int trueValue = -1;          // what a true flag is stored as (false is 0)
        bool datesAsText = false;    // dates and times are bound as ISO text
        QString dateLiteralPattern;  // QDate::toString pattern, delimiters included
        bool topOne = false;         // first row by "TOP 1" after SELECT, else "LIMIT 1" at the end
        bool likeEscapeClause = true; // LIKE ... ESCAPE '!'; else wildcards are bracketed ([%])
        bool ddlDefaults = true;      // DDL may carry NOT NULL DEFAULT clauses
        bool createIfNotExists = true;
        QString tableOptions; // appended to CREATE TABLE
        QString typeInteger16, typeInteger32, typeText, typeChar, typeMoney, typeDate, typeTime,
            typeFlag;
        // Text columns longer than kLongTextLength (the audit trail's list of changes).
        QString typeLongText;
        // Appended to a SELECT inside a transaction to hold the rows read until
        // it ends; empty where a write transaction already holds the whole file.
        QString lockRows;
        QString textCollation; // appended to text column types
        // Collation of the program's connection that compares and sorts names
        // as the server engines do; empty where the columns already do.
        QString nameCollation;
        // Function of the program's connection, f(text, pattern, escape), that
        // matches a LIKE pattern as names compare; empty where LIKE already
        // does (the server's collations).
        QString nameLike;
        // A text key column (%1) equal to bound values (its "?"), trailing
        // blanks counting: where the columns ignore them (PAD SPACE), the
        // lengths are compared too.
        QString keyTextEquality = QStringLiteral("%1 = ?");
        // A read left open makes other stations' writes wait (a file
        // database's lock); false where the server reads from a snapshot.
        bool readsHoldWriters = true;
    };

    explicit Dialect(Traits traits) : t(std::move(traits)) {}

    Engine engine() const { return t.engine; }
    const QString& name() const { return t.name; }
    const Traits& traits() const { return t; }

    // An identifier (table or column) quoted for this engine; "Tabela.Coluna"
    // pieces are quoted one by one. Every piece is quoted, whatever characters
    // it holds, so a name taken from a result's column list cannot end the
    // quoting early.
    QString id(QStringView name) const;
    // One name quoted as a whole, dots included.
    QString quotedName(QStringView name) const;

    // Boolean as SQL text ("-1"/"0" for the Access-like engines, "1"/"0" else)
    // and as a bound value.
    QString boolLiteral(bool value) const;
    QVariant boolValue(bool value) const { return value ? t.trueValue : 0; }

    // A date as SQL text; the zero date is written as the suite's day zero.
    QString dateLiteral(QDate date) const;

    // The first-row limit: "SELECT " + top1() + ... + limit1().
    QString top1() const { return t.topOne ? QStringLiteral("TOP 1 ") : QString(); }
    QString limit1() const { return t.topOne ? QString() : QStringLiteral(" LIMIT 1"); }
    // " FOR UPDATE" where the engine locks rows read in a transaction.
    const QString& lockRows() const { return t.lockRows; }

    // "contains" search: containsCondition(expr) compares expr with one bound
    // value, containsPattern(userText) is that value. Every engine compares as
    // names compare, without regard to case or accents ("JOÃO" finds "João");
    // % and _ typed by the user match only themselves.
    QString containsCondition(const QString& expr) const;
    QString containsPattern(const QString& userText) const;

    // A text expression as names are sorted and compared (ORDER BY, keyset
    // comparisons, duplicate checks, lookup conditions): case- and
    // accent-insensitive, in Portuguese order, on every engine.
    // MariaDB's columns already compare so (the tables are created with an
    // accent- and case-insensitive collation that ignores trailing blanks);
    // SQLite gets the program's own collation, registered when the connection
    // opens.
    QString collated(const QString& expr) const;

    // A text key column equal to one value, its trailing blanks counting on
    // every engine: the fuel code "G" typed without its blank is not "G ".
    // Case counts as the column's collation says (on no engine). The plain
    // equality leads, so the key's index finds the row. The value is bound
    // keyTextParams() times, one after the other.
    QString keyText(const QString& expr) const;
    int keyTextParams() const;

    // "expr equals one bound value", true also when both are NULL: the
    // optimistic check of an update compares every column as it was read.
    QString sameValue(const QString& expr) const;
    // How many times that bound value appears in sameValue's text.
    int sameValueParams() const;

    // DDL pieces.
    QString columnDefinition(const ColumnDecl& column) const;

    // A value going into the database. bindValue handles the types the program
    // passes as parameters (Money, QDate, QTime, bool; others unchanged);
    // toStored first brings the value to the column's kind.
    QVariant bindValue(const QVariant& value) const;
    QVariant toStored(ColumnKind kind, const QVariant& value) const;

    // A value coming out of the database, whatever the engine gave: Money,
    // QDate (null for the zero date), QTime, bool, int or QString by kind.
    // A value the kind cannot hold (an amount beyond the money range, a number
    // beyond the column's integer) gives an invalid QVariant, never a wrapped
    // value or zero.
    static QVariant fromStored(ColumnKind kind, const QVariant& raw);
    // The same, or nullopt when the stored value cannot be held by the kind:
    // readers of records refuse such a value with an error naming the column.
    static std::optional<QVariant> readStored(ColumnKind kind, const QVariant& raw);
    // A value the program assigns, brought to the kind's type; nullopt when it
    // does not fit (text for a number, a double for money: money never travels
    // as binary floating point).
    static std::optional<QVariant> coerce(ColumnKind kind, const QVariant& value);

    // The value a property holds before anything is assigned to it.
    static QVariant emptyValue(ColumnKind kind);
    // The suite's day zero, where a date that was not given is stored.
    static QDate zeroDate() { return QDate(1899, 12, 30); }

  private:
    Traits t;
};

// SQLite stands in for the suite's Access file database; ODBC is Access-like
// unless sqlServer says otherwise.
const Dialect& dialectFor(Engine engine, bool odbcSqlServer = false);

} // namespace qpx
