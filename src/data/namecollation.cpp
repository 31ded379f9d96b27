#include "data/namecollation.h"

#include <QSqlDriver>
#include <QVariant>
#include <array>
#include <sqlite3.h>

namespace qpx {

namespace {

// The weight of one character: its base letter in upper case (as the
// servers' accent- and case-insensitive collations weigh it), 0 for a
// combining mark, which weighs nothing.
char32_t weight(char32_t c)
{
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
    if (c >= 0x300 && c <= 0x36F) return 0;
    // Latin-1 and Latin Extended-A/B hold every letter of Portuguese names;
    // their weights are worked out once.
    static const std::array<char32_t, 0x250> latin = [] {
        std::array<char32_t, 0x250> table{};
        for (char32_t i = 0; i < table.size(); ++i) {
            QChar ch(static_cast<char16_t>(i));
            const QString decomposed =
                ch.decompositionTag() == QChar::Canonical ? ch.decomposition() : QString(ch);
            table[i] = decomposed.isEmpty() ? i : decomposed.front().toUpper().unicode();
        }
        table[0xDF] = 'S'; // sharp s, as the servers weigh it
        return table;
    }();
    if (c < latin.size()) return latin[c];
    if (c <= 0xFFFF) return QChar(static_cast<char16_t>(c)).toUpper().unicode();
    return c;
}

// Next code point of UTF-8 text; malformed bytes stand for themselves.
char32_t next(const unsigned char*& p, const unsigned char* end)
{
    const unsigned char b = *p++;
    if (b < 0x80) return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t c = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : b & 0x1F;
    if (extra == 0) return b;
    while (extra-- > 0) {
        if (p == end || (*p & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (*p++ & 0x3F);
    }
    return c;
}

// The next character that weighs something, or 0 at the end.
char32_t nextWeight(const unsigned char*& p, const unsigned char* end)
{
    while (p < end) {
        const char32_t w = weight(next(p, end));
        if (w != 0) return w;
    }
    return 0;
}

// The weights of the ASCII characters, as weight() gives them, looked up
// without a call: sorting a name column compares names many times over.
constexpr std::array<unsigned char, 0x80> kAscii = [] {
    std::array<unsigned char, 0x80> table{};
    for (unsigned i = 0; i < table.size(); ++i)
        table[i] = static_cast<unsigned char>((i >= 'a' && i <= 'z') ? i - 32 : i);
    return table;
}();

// From the given places on, character by character.
int compareFrom(const unsigned char* pa, const unsigned char* ea, const unsigned char* pb,
                const unsigned char* eb)
{
    for (;;) {
        const char32_t wa = nextWeight(pa, ea);
        const char32_t wb = nextWeight(pb, eb);
        // The shorter name counts as padded with blanks, so trailing blanks
        // change nothing.
        const char32_t xa = wa == 0 ? U' ' : wa;
        const char32_t xb = wb == 0 ? U' ' : wb;
        if (xa != xb) return xa < xb ? -1 : 1;
        if (wa == 0 && wb == 0) return 0;
    }
}

int collate(void*, int aLength, const void* a, int bLength, const void* b)
{
    return compareNames(static_cast<const char*>(a), aLength, static_cast<const char*>(b), bLength);
}

} // namespace

int compareNames(const char* a, int aLength, const char* b, int bLength)
{
    auto pa = reinterpret_cast<const unsigned char*>(a);
    auto pb = reinterpret_cast<const unsigned char*>(b);
    const unsigned char* ea = pa + aLength;
    const unsigned char* eb = pb + bLength;
    // Most names are ASCII: while both are, a character is one byte and its
    // weight a table entry. Anything else (a multi-byte character, NUL, which
    // weighs nothing, the end of either name) goes on character by character
    // from the same place, where every weight before it was equal.
    while (pa < ea && pb < eb) {
        const unsigned char ca = *pa;
        const unsigned char cb = *pb;
        if (ca == cb) {
            if (ca == 0 || ca >= 0x80) break;
        } else {
            if (ca == 0 || cb == 0 || ca >= 0x80 || cb >= 0x80) break;
            const unsigned char wa = kAscii[ca];
            const unsigned char wb = kAscii[cb];
            if (wa != wb) return wa < wb ? -1 : 1;
        }
        ++pa;
        ++pb;
    }
    return compareFrom(pa, ea, pb, eb);
}

int compareNamesByCharacter(const char* a, int aLength, const char* b, int bLength)
{
    auto pa = reinterpret_cast<const unsigned char*>(a);
    auto pb = reinterpret_cast<const unsigned char*>(b);
    return compareFrom(pa, pa + aLength, pb, pb + bLength);
}

std::u32string nameWeights(QStringView name)
{
    std::u32string weights;
    weights.reserve(size_t(name.size()));
    for (const char32_t c : name.toUcs4()) {
        const char32_t w = weight(c);
        if (w != 0) weights.push_back(w);
    }
    return weights;
}

bool registerNameCollation(const QSqlDatabase& db, QString* error)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) {
        *error = QStringLiteral("o driver SQLite não expõe a conexão");
        return false;
    }
    sqlite3* handle = *static_cast<sqlite3* const*>(v.constData());
    if (!handle) {
        *error = QStringLiteral("a conexão SQLite não está aberta");
        return false;
    }
    const int rc =
        sqlite3_create_collation_v2(handle, "QPX_NOME", SQLITE_UTF8, nullptr, collate, nullptr);
    if (rc != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errstr(rc));
        return false;
    }
    return true;
}

} // namespace qpx
