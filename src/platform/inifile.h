#pragma once
// Reads one value of a Windows-style INI file the way the suite's Windows
// programs do: section and key without regard to case, blanks around the value
// and one pair of enclosing quotes removed, at most 254 characters, and the
// empty text for a missing file, section or key.
#include <QString>

namespace qpx {

// `path` is a Windows path (mapped to this machine) or a host path.
QString LeIni(const QString& section, const QString& key, const QString& path);

namespace ini {
// The same rules over text already in memory (used by the fuzz target).
QString lookup(const QString& text, const QString& section, const QString& key);

// A file read once for the several values a step reads from it together
// (a missing file reads as empty). LeIni reads the file at every call.
class File
{
  public:
    static File load(const QString& path);
    QString value(const QString& section, const QString& key) const
    {
        return lookup(m_text, section, key);
    }

  private:
    QString m_text;
};
// Decodes a file's bytes: UTF-8 or UTF-16 when a byte-order mark says so, else Windows-1252.
QString decodeFile(const QByteArray& bytes);
} // namespace ini

} // namespace qpx
