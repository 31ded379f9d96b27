#pragma once
// Files at predictable names in folders that other users can write to (the
// automation share, the daily log's folder): a symbolic link planted at such a
// name must never redirect what this program writes.
#include <QFile>
#include <QString>

namespace qpx::platform {

// Creates `path` as a new file open for writing. Fails when anything already
// has that name, a symbolic link included, even one that points nowhere.
bool createNewFile(QFile& file, const QString& path, QString* error = nullptr);

// Opens `path` for appending, creating it when missing. Fails, with its own
// text in *error, when a symbolic link stands in its place.
bool openForAppendNoFollow(QFile& file, const QString& path, QString* error = nullptr);

// The text of the failure above.
QString symLinkError(const QString& path);

} // namespace qpx::platform
