#pragma once
// Literals for the few SQL texts the program still builds as text. Values typed
// by a user go into statements as bound parameters, not through these.
#include <QString>
#include <QStringView>

namespace qpx {

// The boolean literal of the database kind of this run (qpx::globals()):
// Access "-1"/"0"; every other kind (SQL Server, MariaDB/MySQL, Oracle, the
// local file database) "1"/"0", which all of them read as true/false.
QString ValorLogico(bool valor);

// The text between single quotes with every inner quote doubled. On
// MariaDB/MySQL, whose literals also give the backslash a meaning, each
// backslash is doubled as well, so the literal always holds the text as given.
QString EntreAspas(QStringView texto);

// Piece `n` (from 1) of a text of pieces each followed by "|@|". Empty when the
// text is empty, n < 1, or the text has fewer than n separators (a last piece
// without its separator is never returned).
QString PegaCampo(qint16 n, QStringView texto);

} // namespace qpx
