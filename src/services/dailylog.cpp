#include "services/dailylog.h"

#include "platform/ansi.h"
#include "platform/safefile.h"
#include "platform/winpath.h"
#include "services/messages.h"

#include <QCoreApplication>
#include <QFile>

#include <exception>

namespace qpx {
namespace {
RelogioLog& relogio()
{
    static RelogioLog r;
    return r;
}

QDateTime agora()
{
    const RelogioLog& r = relogio();
    return r ? r() : QDateTime::currentDateTime();
}

void avisaFalha(const QString& erro, const QString& texto)
{
    // The first box carries only the system's own words, as a bare run-time error would.
    msgPlain(erro, QCoreApplication::applicationName());
    msgInformation(QStringLiteral("Erro ao criar LOG ECF: ") + texto,
                   QStringLiteral("Erro: CriaLogCupom"));
}
} // namespace

QString caminhoLogCupom(const QDate& dia)
{
    return QStringLiteral("C:\\PRJ5\\QPX\\DATA\\ECF_") +
           dia.toString(QStringLiteral("dd_MM_yyyy")) + QStringLiteral(".LOG");
}

void setRelogioLog(RelogioLog r)
{
    relogio() = std::move(r);
}

bool gravaLinhaLogCupom(const QString& texto, QString* erro)
{
    QString motivo;
    try {
        const QDateTime momento = agora();
        QFile arquivo;
        // The folder is fixed and belongs to the installation: it is never created here,
        // so a missing folder shows up instead of scattering logs elsewhere. Its
        // file names are predictable, so a link put in the day's place is refused.
        if (platform::openForAppendNoFollow(arquivo, winpath::map(caminhoLogCupom(momento.date())),
                                            &motivo)) {
            const QByteArray linha =
                ansi::encode(momento.time().toString(QStringLiteral("HH:mm:ss")) +
                             QStringLiteral(" - ") + texto) +
                QByteArrayLiteral("\r\n");
            if (arquivo.write(linha) == linha.size() && arquivo.flush()) return true;
            motivo = arquivo.errorString();
        }
    } catch (const std::exception& e) {
        motivo = QString::fromLocal8Bit(e.what());
    }
    if (erro) *erro = motivo;
    return false;
}

void CriaLogCupom(const QString& texto)
{
    QString erro;
    if (!gravaLinhaLogCupom(texto, &erro)) avisaFalha(erro, texto);
}

} // namespace qpx
