#pragma once
// A private machine for one automation test: QPX_ROOT in a temporary folder,
// the drive folders the link uses, a fixed clock and the scripted messages.
#include "platform/ansi.h"
#include "platform/winpath.h"
#include "services/dailylog.h"
#include "services/globals.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace qpx::test {

inline const QDateTime kMomento(QDate(2024, 3, 5), QTime(14, 30, 15));

class Ambiente
{
  public:
    Ambiente()
    {
        qputenv("QPX_ROOT", m_raiz.path().toLocal8Bit());
        qunsetenv("QPX_DRIVE_C");
        QDir().mkpath(winpath::map(QStringLiteral("C:\\PRJ5\\QPX\\DATA")));
        setRelogioLog([] { return kMomento; });
        globals() = GlobalState{};
    }
    ~Ambiente()
    {
        setRelogioLog({});
        globals() = GlobalState{};
    }

    QString raiz() const { return m_raiz.path(); }

    // Writes a file at a Windows path of this machine, creating its folder.
    static void escreve(const QString& caminhoWindows, const QByteArray& bytes)
    {
        const QString caminho = winpath::map(caminhoWindows);
        QDir().mkpath(QFileInfo(caminho).absolutePath());
        QFile f(caminho);
        QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(caminho));
        f.write(bytes);
    }

    // The lines of today's daily log, without the log's own time stamp.
    static QStringList linhasDoLog()
    {
        QFile f(winpath::map(caminhoLogCupom(kMomento.date())));
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList linhas;
        const QList<QByteArray> brutas = f.readAll().split('\n');
        for (const QByteArray& b : brutas) {
            if (b.isEmpty()) continue;
            QString l = ansi::decode(b);
            if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
            linhas.append(l.mid(QStringLiteral("14:30:15 - ").size()));
        }
        return linhas;
    }

    static void apagaLog() { QFile::remove(winpath::map(caminhoLogCupom(kMomento.date()))); }

  private:
    QTemporaryDir m_raiz;
};

} // namespace qpx::test
