/*
 * Maps the suite's Windows paths to folders on this machine. map sorts a path by its form (drive
 * letter, network share, rooted, other), picks the base folder and lets joinInsensitive find the
 * real spelling of each component. Rooted paths without a letter depend on the current drive,
 * which is state of the whole process set through setCurrentDrive.
 */
#include "platform/winpath.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace qpx::winpath {
namespace {
QChar g_currentDrive = QLatin1Char('C');

bool isDriveLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

// Joins `rest` (slash separated) under `base`, matching each component without
// regard to case when the exact name does not exist.
QString joinInsensitive(const QString& base, const QString& rest)
{
    QString path = base;
    const QStringList parts = rest.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Without an existing base there is nothing to list, and the parts are joined as written.
    bool probing = QFileInfo(base).isDir();
    for (const QString& part : parts) {
        QString chosen = part;
        if (probing && part != QLatin1String(".") && part != QLatin1String("..")) {
            // An exact match wins, so the folder is listed only when the given spelling is
            // missing.
            if (!QFileInfo::exists(path + QLatin1Char('/') + part)) {
                const QStringList entries =
                    QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
                bool found = false;
                for (const QString& e : entries) {
                    if (e.compare(part, Qt::CaseInsensitive) == 0) {
                        chosen = e;
                        found = true;
                        break;
                    }
                }
                // Nothing can exist below a missing component, so the rest keeps its spelling;
                // this lets a path name a file still to be created.
                if (!found) probing = false;
            }
        }
        path += QLatin1Char('/') + chosen;
    }
    // The split dropped a closing slash, so it is put back.
    if (rest.endsWith(QLatin1Char('/')) && !parts.isEmpty()) path += QLatin1Char('/');
    return path;
}
} // namespace

QString root()
{
    const QString r = qEnvironmentVariable("QPX_ROOT");
    if (!r.isEmpty()) return QDir::cleanPath(r);
    return QDir::homePath() + QLatin1String("/.qpx");
}

QString driveFolder(QChar letter)
{
    // For letter d, QPX_DRIVE_D wins when set; otherwise the folder is "d" under root().
    const QString env = qEnvironmentVariable(
        QStringLiteral("QPX_DRIVE_%1").arg(letter.toUpper()).toLatin1().constData());
    if (!env.isEmpty()) return QDir::cleanPath(env);
    return root() + QLatin1Char('/') + letter.toLower();
}

QChar currentDrive()
{
    return g_currentDrive;
}

void setCurrentDrive(QChar letter)
{
    // Other characters are ignored and the current drive stays.
    if (isDriveLetter(letter)) g_currentDrive = letter.toUpper();
}

QString map(const QString& windowsPath)
{
#ifdef Q_OS_WIN
    return windowsPath;
#else
    const QString p = windowsPath;
    // "D:\Dados\a.txt" becomes Dados/a.txt under the folder of drive D.
    if (p.size() >= 2 && isDriveLetter(p[0]) && p[1] == QLatin1Char(':')) {
        QString rest = p.mid(2);
        rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return joinInsensitive(driveFolder(p[0]), rest);
    }
    if (p.startsWith(QLatin1String("\\\\"))) {
        QString rest = p.mid(2);
        rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // "\\srv\pub\a.txt" ends up as unc/srv/pub/a.txt under root().
        return joinInsensitive(root() + QLatin1String("/unc"), rest);
    }
    // Without a backslash it is taken as a host path and returned unchanged.
    if (!p.contains(QLatin1Char('\\'))) return p;
    QString rest = p;
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (rest.startsWith(QLatin1Char('/')))
        return joinInsensitive(driveFolder(g_currentDrive), rest);
    // A relative path only gets its slashes turned, with no matching of case.
    return rest;
#endif
}

} // namespace qpx::winpath
