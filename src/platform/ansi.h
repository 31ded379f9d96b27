#pragma once
// The suite's files are written in the Windows "ANSI" code page of a Brazilian
// desktop, Windows-1252. Qt alone does not promise that codec everywhere, so the
// 32 characters where it differs from Latin-1 are kept here.
#include <QByteArray>
#include <QString>

namespace qpx::ansi {

QString decode(const QByteArray& bytes);
// Characters outside the code page become '?', as the Windows conversion does.
QByteArray encode(const QString& text);
// True when every character of text exists in the code page.
bool encodable(const QString& text);

} // namespace qpx::ansi
