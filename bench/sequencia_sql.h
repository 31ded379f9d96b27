#pragma once
// Rows 1 to n made by the engine itself, to fill a benchmark's tables in a few
// statements: "INSERT ... " + com + "SELECT ... " + x + ... + de.
#include "data/database.h"

#include <QString>
#include <QStringList>

struct SequenciaSql
{
    SequenciaSql(const qpx::Database& db, int n)
        : sqlite(db.engine() == qpx::Engine::SQLite),
          com(sqlite ? QStringLiteral("WITH RECURSIVE s(x) AS (SELECT 1 UNION ALL "
                                      "SELECT x + 1 FROM s WHERE x < %1) ")
                           .arg(n)
                     : QString()),
          de(sqlite ? QStringLiteral(" FROM s") : QStringLiteral(" FROM seq_1_to_%1").arg(n)),
          x(sqlite ? QStringLiteral("x") : QStringLiteral("seq"))
    {
    }
    // A number written with six digits, leading zeros included.
    QString seis(const QString& e) const
    {
        return sqlite ? QStringLiteral("printf('%06d', %1)").arg(e)
                      : QStringLiteral("LPAD(%1, 6, '0')").arg(e);
    }
    QString junta(const QStringList& partes) const
    {
        return sqlite ? partes.join(QStringLiteral(" || "))
                      : QStringLiteral("CONCAT(") + partes.join(QStringLiteral(", ")) + u')';
    }

    bool sqlite;
    QString com; // before the SELECT
    QString de;  // after the SELECT's columns
    QString x;   // the row's number
};
