#include "platform/inifile.h"

#include "platform/ansi.h"
#include "platform/winpath.h"

#include <QFile>
#include <QStringConverter>

namespace qpx {
namespace {
constexpr qsizetype kMaxValue = 254; // a 255-character buffer with its terminating zero
constexpr qint64 kMaxFile = 64 * 1024 * 1024;
constexpr qint64 kChunk = 64 * 1024;

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r');
}

QStringView trimmed(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}
} // namespace

namespace ini {

QString decodeFile(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) {
        auto dec = QStringDecoder(QStringDecoder::Utf16LE);
        return dec(bytes.mid(2));
    }
    return ansi::decode(bytes);
}

QString lookup(const QString& text, const QString& section, const QString& key)
{
    const QStringView wantSection = trimmed(section);
    const QStringView wantKey = trimmed(key);
    bool inSection = false;
    bool sectionSeen = false;
    qsizetype pos = 0;
    const qsizetype n = text.size();
    while (pos <= n) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), pos);
        if (end < 0) end = n;
        const QStringView line = trimmed(QStringView(text).mid(pos, end - pos));
        pos = end + 1;
        if (line.isEmpty() || line[0] == QLatin1Char(';')) continue;
        if (line[0] == QLatin1Char('[')) {
            // Only the first section of a name counts, as with the Windows reader.
            if (sectionSeen && inSection) return QString();
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            const QStringView name = trimmed(close < 0 ? line.mid(1) : line.mid(1, close - 1));
            inSection = name.compare(wantSection, Qt::CaseInsensitive) == 0;
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        if (!inSection) continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        if (trimmed(line.left(eq)).compare(wantKey, Qt::CaseInsensitive) != 0) continue;
        QStringView value = trimmed(line.mid(eq + 1));
        if (value.size() >= 2) {
            const QChar q = value.front();
            if ((q == QLatin1Char('"') || q == QLatin1Char('\'')) && value.back() == q)
                value = value.mid(1, value.size() - 2);
        }
        return value.left(kMaxValue).toString();
    }
    return QString();
}

} // namespace ini

namespace ini {

File File::load(const QString& path)
{
    File out;
    QFile f(winpath::map(path));
    if (!f.open(QIODevice::ReadOnly)) return out;
    // Read by what is there, not by the limit: asking for the limit at once
    // reserves all of it first, for a file of a few hundred bytes. A file's
    // size is known and read at once; a device's is not, and comes in pieces.
    QByteArray bytes;
    qint64 step = f.size() > 0 ? f.size() : kChunk;
    while (bytes.size() < kMaxFile) {
        const QByteArray chunk = f.read(qMin<qint64>(step, kMaxFile - bytes.size()));
        if (chunk.isEmpty()) break;
        bytes += chunk;
        step = kChunk;
    }
    out.m_text = decodeFile(bytes);
    return out;
}

} // namespace ini

QString LeIni(const QString& section, const QString& key, const QString& path)
{
    return ini::File::load(path).value(section, key);
}

} // namespace qpx
