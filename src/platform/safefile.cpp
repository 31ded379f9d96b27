/*
 * Opens files for writing without going through a symbolic link on Unix. The caller's QFile holds
 * the open file on success; on failure the reason goes to *error, which may be null.
 */
#include "platform/safefile.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace qpx::platform {

QString symLinkError(const QString& path)
{
    return QStringLiteral("Há um link simbólico no lugar do arquivo: %1").arg(path);
}

bool createNewFile(QFile& file, const QString& path, QString* error)
{
    file.setFileName(path);
    // Exclusive creation fails on any existing name and never follows a link.
    if (file.open(QIODevice::NewOnly)) return true;
    if (error) *error = file.errorString();
    return false;
}

bool openForAppendNoFollow(QFile& file, const QString& path, QString* error)
{
#ifdef Q_OS_UNIX
    // The refusal is part of the open itself, so no link can slip in between a check and the open.
    // O_NOFOLLOW covers only the last component of the path.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        // Copied at once, because later calls may change errno.
        const int codigo = errno;
        if (error) *error = codigo == ELOOP ? symLinkError(path) : qt_error_string(codigo);
        return false;
    }
    file.setFileName(path);
    // AutoCloseHandle passes the descriptor to `file`; when this open fails it is still ours to
    // close.
    if (file.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    if (error) *error = file.errorString();
    return false;
#else
    file.setFileName(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) return true;
    if (error) *error = file.errorString();
    return false;
#endif
}

} // namespace qpx::platform
