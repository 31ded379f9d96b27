#pragma once
// The tables and columns of the shared database, declared once. DDL, the
// generic entity, the recordset's value kinds and the demo data all read these
// declarations; names are exactly those of the suite's database, spaces included.
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <optional>

namespace qpx {

class Database;

// How a column's value is held in the program:
//   Integer16/Integer32  int (range checked against the column's width)
//   Text, Char           QString; Char is a short fixed code ("A", "CA") and is
//                        never stored with trailing blanks (MariaDB would drop them);
//                        codes that keep a trailing blank ("G ") are Text
//   Money                qpx::Money, 4 decimals
//   Date                 QDate; the zero date (a date not given) is a null QDate and
//                        is stored as the suite's day zero, 1899-12-30, so that it
//                        sorts and compares before every real date as it always did
//   Time                 QTime; 00:00:00 stands for "not set"
//   Flag                 bool
//   Other                a computed column the schema does not know; left as the
//                        driver gives it
enum class ColumnKind { Integer16, Integer32, Text, Char, Money, Date, Time, Flag, Other };

struct ColumnDecl
{
    QString name;
    ColumnKind kind = ColumnKind::Text;
    int length = 0;      // Text and Char: most characters stored
    QString property;    // the entity's property name where it differs ("NomeNoDisco")
    bool secret = false; // a password: the audit trail notes a change, never the value
};

struct IndexDecl
{
    QStringList columns;
    bool unique = false;
};

struct TableDecl
{
    QString name;
    QList<ColumnDecl> columns;
    QStringList key;               // company first for company-scoped tables
    bool companyScoped = false;    // key[0] is "Empresa"
    QString nameColumn;            // what ExisteNome compares; empty when there is none
    QList<IndexDecl> indexes;      // beyond the key; name-ordered grids get one
    bool writtenElsewhere = false; // the suite's other programs fill it; this one reads
    bool appendOnly = false;       // the audit trail: rows are only ever added

    // By column name or property name, without regard to case.
    int columnIndex(QStringView nameOrProperty) const;
    const ColumnDecl* column(QStringView nameOrProperty) const;
};

const QList<TableDecl>& schemaTables();
const TableDecl* findTable(QStringView name);

// CREATE TABLE for every table that is missing, with its key and indexes.
// Tables that exist are left as they are, so running it twice is harmless.
bool createSchema(Database& db, QString* error);
// CREATE TABLE (and its indexes) for one table known to be missing.
bool createTable(Database& db, const TableDecl& table, QString* error);

// The kinds of a result's columns for SQL the program wrote itself: a column
// whose name is a column of a table named in the statement takes that column's
// kind (the first such table in the text wins); others are Other.
QList<ColumnKind> schemaKindsFor(const QString& sql, const QSqlRecord& record);

} // namespace qpx
