// The settings reader reads files that any program or person may have written.
// Input: the section name, a line feed, the key, a line feed, the file's bytes.
#include "platform/inifile.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype a = input.indexOf('\n');
    const qsizetype b = a < 0 ? -1 : input.indexOf('\n', a + 1);
    if (b < 0) return 0;
    const QString section = QString::fromUtf8(input.left(a));
    const QString key = QString::fromUtf8(input.mid(a + 1, b - a - 1));
    const QString text = qpx::ini::decodeFile(input.mid(b + 1));
    const QString value = qpx::ini::lookup(text, section, key);
    if (value.size() > 254) std::abort();
    return 0;
}
