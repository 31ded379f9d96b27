#pragma once
// The order and equality of names on the SQLite file, made to agree with the
// server engines: case and accents do not count ("Itaú" = "ITAU"), trailing
// blanks do not count ("Banrisul " = "Banrisul"), and names sort in
// Portuguese order (accented letters with their base letter, "Ç" with "C").
// SQLite's own LIKE folds only the letters A to Z, so a search for "JOÃO"
// missed "João": the LIKE of names is the program's too.
// Both live on the program's connections only; no schema object names them,
// so the file stays readable by any SQLite tool.
#include <QSqlDatabase>
#include <QString>
#include <QStringView>
#include <string>
#include <vector>

namespace qpx {

// Registers, on an open SQLite connection, the collation "QPX_NOME" and the
// function QPX_SEMELHANTE(text, pattern, escape): LIKE as NamePattern reads it
// (NULL text gives NULL).
bool registerNameFunctions(const QSqlDatabase& db, QString* error);

// A LIKE pattern ("%" any run of characters, "_" one character, the escape
// character before either, or before itself, standing for that character)
// matched as names compare: case and accents do not count, blanks do.
class NamePattern
{
  public:
    NamePattern(QStringView pattern, QChar escape);
    // The text in UTF-8.
    bool matches(const char* text, int length) const;
    bool matches(QStringView text) const;

  private:
    // A weight to match, or one of the wildcards.
    static constexpr char32_t kAnyRun = 0xFFFFFFFF;
    static constexpr char32_t kOne = 0xFFFFFFFE;
    std::vector<char32_t> m_tokens;
    // The tokens between the two runs of "%text%" (none inside), and
    // whether all are ASCII weights.
    std::u32string m_inner;
    bool m_innerAscii = false;
};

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
