#pragma once
// The suite names its files by fixed Windows paths ("c:\Tolvera.Net\qpx.ini",
// "C:\Automacao\", "\\host\Automacao\"). On this machine each drive letter and
// each UNC share is a folder:
//   X:\rest          -> $QPX_DRIVE_X/rest, else $QPX_ROOT/x/rest (QPX_ROOT defaults to ~/.qpx)
//   X:rest           -> the same folder, drive-relative
//   \\host\share\r   -> $QPX_ROOT/unc/host/share/r
//   \rest            -> the current drive's folder (see setCurrentDrive)
// Backslashes become slashes. A path with neither a drive nor a backslash is a
// host path and stays as it is. Windows compares names without regard to case,
// so each existing component is matched that way when the exact name is absent.
// On Windows every path stays as it is.
#include <QString>

namespace qpx::winpath {

QString root();
// Host folder of drive letter `letter` (either case).
QString driveFolder(QChar letter);
QString map(const QString& windowsPath);

// The drive that a rooted path without a letter ("\PRJ5\...") refers to; starts as C.
QChar currentDrive();
void setCurrentDrive(QChar letter);

} // namespace qpx::winpath
