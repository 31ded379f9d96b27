#pragma once
// The order and equality of names on the SQLite file, made to agree with the
// server engines: case and accents do not count ("Itaú" = "ITAU"), trailing
// blanks do not count ("Banrisul " = "Banrisul"), and names sort in
// Portuguese order (accented letters with their base letter, "Ç" with "C").
// The collation lives on the program's connection only; no schema object
// names it, so the file stays readable by any SQLite tool.
#include <QSqlDatabase>
#include <QString>
#include <QStringView>
#include <string>

namespace qpx {

// Registers the collation "QPX_NOME" on an open SQLite connection.
bool registerNameCollation(const QSqlDatabase& db, QString* error);

// The comparison itself, on UTF-8 text: <0, 0 or >0.
int compareNames(const char* a, int aLength, const char* b, int bLength);
// The same comparison weighing every character in turn, without the shortcut
// compareNames takes over ASCII text; both give the same result for any text.
int compareNamesByCharacter(const char* a, int aLength, const char* b, int bLength);

// The weights the comparison sees, in order, characters that weigh nothing
// left out: two names compare as these do, the shorter padded with blanks.
std::u32string nameWeights(QStringView name);
// The weight that stands for the end of a name (a blank).
inline constexpr char32_t kNamePadding = U' ';

} // namespace qpx
