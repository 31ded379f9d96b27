#include "data/namecollation.h"

#include <QSqlDriver>
#include <QVariant>
#include <algorithm>
#include <array>
#include <memory>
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

void deletePattern(void* pattern)
{
    delete static_cast<NamePattern*>(pattern);
}

// QPX_SEMELHANTE(text, pattern, escape). The pattern is read once per
// statement: SQLite keeps it beside a bound or constant argument.
void like(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int length = sqlite3_value_bytes(argv[0]);
    if (const auto* kept = static_cast<const NamePattern*>(sqlite3_get_auxdata(context, 1)))
        return sqlite3_result_int(context, kept->matches(text, length));
    const QString escape = QString::fromUtf8(
        reinterpret_cast<const char*>(sqlite3_value_text(argv[2])), sqlite3_value_bytes(argv[2]));
    if (escape.size() != 1)
        return sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
    auto pattern = std::make_unique<NamePattern>(
        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[1])),
                          sqlite3_value_bytes(argv[1])),
        escape.front());
    sqlite3_result_int(context, pattern->matches(text, length));
    sqlite3_set_auxdata(context, 1, pattern.release(), deletePattern);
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

NamePattern::NamePattern(QStringView pattern, QChar escape)
{
    const std::u32string characters = pattern.toString().toStdU32String();
    const char32_t esc = escape.unicode();
    for (size_t i = 0; i < characters.size(); ++i) {
        char32_t c = characters[i];
        if (c == esc && i + 1 < characters.size()) {
            c = characters[++i];
        } else if (c == U'%') {
            // Runs in a row are one run.
            if (m_tokens.empty() || m_tokens.back() != kAnyRun) m_tokens.push_back(kAnyRun);
            continue;
        } else if (c == U'_') {
            m_tokens.push_back(kOne);
            continue;
        }
        if (const char32_t w = weight(c)) m_tokens.push_back(w);
    }
    // "%text%", as a lookup's "Semelhante" writes it: a search for the text.
    if (m_tokens.size() > 2 && m_tokens.front() == kAnyRun && m_tokens.back() == kAnyRun &&
        std::find(m_tokens.begin() + 1, m_tokens.end() - 1, kAnyRun) == m_tokens.end() - 1) {
        m_inner.assign(m_tokens.begin() + 1, m_tokens.end() - 1);
        m_innerAscii =
            std::all_of(m_inner.begin(), m_inner.end(), [](char32_t w) { return w < 0x80; });
    }
}

namespace {

// The ASCII characters of `bytes` in a row from `from` on weigh `inner`'s
// weights (each below 0x80, none a wildcard).
bool asciiAt(const unsigned char* bytes, int length, int from, const std::u32string& inner)
{
    if (size_t(length - from) < inner.size()) return false;
    for (size_t k = 0; k < inner.size(); ++k) {
        const unsigned char c = bytes[from + int(k)];
        if (c == 0 || c >= 0x80 || kAscii[c] != inner[k]) return false;
    }
    return true;
}

} // namespace

bool NamePattern::matches(const char* text, int length) const
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    if (!m_inner.empty()) {
        // Most names are ASCII: the text is looked for among their bytes,
        // each weighed by a table, unless a byte is another character's (or
        // NUL, which weighs nothing).
        if (m_innerAscii) {
            bool ascii = true;
            for (int i = 0; i < length && ascii; ++i) {
                if (bytes[i] == 0 || bytes[i] >= 0x80)
                    ascii = false;
                else if (asciiAt(bytes, length, i, m_inner))
                    return true;
            }
            if (ascii) return false;
        }
        // Others are weighed once, and the text looked for among the weights.
        std::array<char32_t, 256> weights;
        size_t count = 0;
        const unsigned char* p = bytes;
        const unsigned char* const end = bytes + length;
        while (p < end && count < weights.size()) {
            if (*p != 0 && *p < 0x80) {
                weights[count++] = kAscii[*p++];
                continue;
            }
            const char32_t w = nextWeight(p, end);
            if (w != 0) weights[count++] = w;
        }
        if (p == end) {
            const size_t n = m_inner.size();
            for (size_t i = 0; i + n <= count; ++i) {
                size_t k = 0;
                while (k < n && (m_inner[k] == kOne || m_inner[k] == weights[i + k]))
                    ++k;
                if (k == n) return true;
            }
            return false;
        }
        // A name longer than that goes the general way.
    }
    const unsigned char* t = bytes;
    const unsigned char* const end = t + length;
    const size_t n = m_tokens.size();
    size_t p = 0;
    // The last run seen: where the pattern goes on after it, and the text
    // it has taken so far; a mismatch gives it one more character.
    size_t afterRun = 0;
    const unsigned char* runEnd = nullptr;
    for (;;) {
        if (p < n && m_tokens[p] == kAnyRun) {
            afterRun = ++p;
            runEnd = t;
            continue;
        }
        const unsigned char* next = t;
        const char32_t w = nextWeight(next, end);
        if (w == 0) break; // the end of the text
        if (p < n && (m_tokens[p] == kOne || m_tokens[p] == w)) {
            ++p;
            t = next;
            continue;
        }
        if (!runEnd) return false;
        if (nextWeight(runEnd, end) == 0) return false;
        p = afterRun;
        t = runEnd;
    }
    while (p < n && m_tokens[p] == kAnyRun)
        ++p;
    return p == n;
}

bool NamePattern::matches(QStringView text) const
{
    const QByteArray utf8 = text.toUtf8();
    return matches(utf8.constData(), int(utf8.size()));
}

bool registerNameFunctions(const QSqlDatabase& db, QString* error)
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
    int rc =
        sqlite3_create_collation_v2(handle, "QPX_NOME", SQLITE_UTF8, nullptr, collate, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(handle, "QPX_SEMELHANTE", 3,
                                        SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                        nullptr, like, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errstr(rc));
        return false;
    }
    return true;
}

} // namespace qpx
