#pragma once
// A page of rows in name order on the SQLite file, found through the name
// column's plain index instead of sorting the whole table.
//
// Names sort through the program's own collation, which no index of the file
// can carry (the file must stay readable by any SQLite tool), so a page in
// that order would sort every matching row. The column's ordinary index holds
// the names in byte order, or in SQLite's NOCASE order (ASCII capitals as
// small letters), and in either every name that starts with the same
// characters lies in one stretch of it. The walk splits the names into such stretches by
// their first characters (a few index look-ups per stretch), reads the
// stretches that can hold the page's rows, smallest first in the collation's
// order, until the rows read are certainly the page's, and hands back their
// row ids; the page's own statement, limited to those rows, then puts them in
// order exactly as it would over the whole table.
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace qpx {

struct NameIndexWalk
{
    QSqlDatabase db;
    QString table;  // unquoted, one table
    QString column; // unquoted, a text column of that table
    // Columns the query's condition holds to one value each ("Empresa = ?"),
    // which the index must hold in front of the names. The condition may hold
    // nothing else: the walk's look-ups would pass over every name it leaves
    // out.
    QStringList leading;
    // The query's own condition ("?" take filterParams), and that condition
    // with the page's bound (after or before a row), whose "?" take params.
    QString filter;
    QVariantList filterParams;
    QString conditions;
    QVariantList params;
    QString order; // the page's ORDER BY list
    // The page runs up the column's order (a page forward over an ascending
    // name), or down it.
    bool ascending = true;
    // The name of the row the page starts after, or none from the end.
    std::optional<QString> bound;
    int limit = 0;
};

// Row ids among which the page's rows are certainly found, or nothing when
// the walk does not apply (no plain index on the column, a table small enough
// to sort, names the walk cannot split, a failed statement): the caller then
// runs the page over the whole table.
std::optional<QList<qint64>> nameIndexCandidates(const NameIndexWalk& walk);

} // namespace qpx
