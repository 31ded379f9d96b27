#pragma once
// The daily log of the traffic with the forecourt automation: one file per
// calendar day in the suite's data folder, one line per call, each line opened
// and closed on its own so that other programs of the suite can append between
// two calls.
#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>

namespace qpx {

// Appends "HH:MM:SS - " + texto + CR LF, in Windows-1252, to the day's file.
// A line that cannot be written is lost after two messages; the caller is never
// told and never sees an exception.
void CriaLogCupom(const QString& texto);

// The same line without a word to the user: false, with the system's reason
// in *erro, when it could not be written. For callers whose line is not worth
// two boxes (a message that is already on the screen).
bool gravaLinhaLogCupom(const QString& texto, QString* erro = nullptr);

// Windows path of the file of `dia`: "C:\PRJ5\QPX\DATA\ECF_dd_mm_yyyy.LOG".
QString caminhoLogCupom(const QDate& dia);

// Where the log takes the current date and time; an empty function goes back
// to the system clock.
using RelogioLog = std::function<QDateTime()>;
void setRelogioLog(RelogioLog relogio);

} // namespace qpx
