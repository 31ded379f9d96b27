// The real qpx_cadastro started on hand-off and settings files that are not
// what they should be: random bytes, one over-long line, the wrong encoding,
// a file cut in the middle. The program never crashes or hangs: it ends by
// itself or shows its own message and ends when the session closes.
#include "aleatorios.h"
#include "raiz_temporaria.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

using qpx::test::aleatorios;

// Starts qpx_cadastro on damaged files and accepts an ending with code 0 or 1, by itself or after
// SIGTERM, but no crash, hang or sanitizer report. These two constants are the good settings and
// the good call: each row damages one file and leaves the other good, so a failure points to one
// reader. initTestCase creates the database with the good settings, and every row puts them back
// when it ends.
const QByteArray kIniBom = "[LOCAL]\r\nDrive=C:\r\nDiretorio BD=\\PRJ5\\QPX\\DATA\\\r\n"
                           "Nome do Banco de Dados=qpx_data.mdb\r\n[SGBD]\r\n"
                           "Gerenciador de Banco de Dados=ACCESS\r\n";
const QByteArray kChamadaBoa = "Empresa=1\r\nPrograma=cadastro_banco\r\n";

} // namespace

class TstProgramGarbage : public QObject, private e2e::RaizTemporaria
{
    Q_OBJECT
    QString settings() const { return drive(QStringLiteral("Tolvera.Net/qpx.ini")); }

    static void escreve(const QString& path, const QByteArray& bytes)
    {
        // Makes the folders too, since the first write comes before anything exists under the
        // temporary root.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

  private slots:
    void initTestCase()
    {
        escreve(settings(), kIniBom);
        QDir().mkpath(drive(QStringLiteral("PRJ5/QPX/DATA")));
        QProcess p;
        p.setProcessEnvironment(env());
        p.start(m_bin + QStringLiteral("/qpx_admin"), {QStringLiteral("criar-banco")});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
    }

    void garbageInTheFiles_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QByteArray>("chamada");
        const QByteArray linhaLonga =
            "Empresa=1\r\nPrograma=" + QByteArray(2'000'000, 'c') + "\r\n";
        // Gives a byte order mark and then two bytes per character, so every ASCII letter is
        // followed by a zero byte.
        const auto utf16 = [](const QByteArray& b) {
            return QByteArray(QStringEncoder(
                QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom)(QString::fromLatin1(b)));
        };
        for (int n : {16, 4096, 1 << 20})
            QTest::addRow("hand-off of %d random bytes", n) << kIniBom << aleatorios(quint32(n), n);
        QTest::newRow("hand-off with an over-long line") << kIniBom << linhaLonga;
        // "Empresa=1" with its line end takes 11 bytes and "Programa=" 9 more, so 22 bytes leave
        // the name as "ca", without a line end.
        QTest::newRow("hand-off cut in the name") << kIniBom << kChamadaBoa.left(22);
        QTest::newRow("hand-off in UTF-16") << kIniBom << utf16(kChamadaBoa);
        // E3 is "ã" in Latin-1, but in UTF-8 it opens a three-byte sequence that the "o" after it
        // breaks.
        QTest::newRow("hand-off in Latin-1 with accents")
            << kIniBom
            << QByteArray("Empresa=1\r\nNomeEmpresa=Posto S\xe3o Jo\xe3o\r\nPrograma=x\r\n");
        for (int n : {16, 4096, 1 << 20})
            QTest::addRow("settings of %d random bytes", n)
                << aleatorios(quint32(n) + 1, n) << kChamadaBoa;
        QTest::newRow("settings with an over-long line")
            << QByteArray("[SGBD]\r\nGerenciador de Banco de Dados=" + QByteArray(2'000'000, 'A'))
            << kChamadaBoa;
        // The first 60 bytes end inside the third key, at "Nome do Ban", so the [SGBD] section is
        // missing altogether.
        QTest::newRow("settings cut in the middle") << kIniBom.left(60) << kChamadaBoa;
        QTest::newRow("settings in UTF-16") << utf16(kIniBom) << kChamadaBoa;
        QTest::newRow("settings empty") << QByteArray() << kChamadaBoa;
    }
    void garbageInTheFiles()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QByteArray, chamada);
        escreve(settings(), ini);
        escreve(handoff(), chamada);
        // Runs on early returns from failed checks as well. It is declared before the process, so
        // it is destroyed after it: a program still running is killed before the files change
        // back.
        const auto restaura = qScopeGuard([this] {
            escreve(settings(), kIniBom);
            QFile::remove(handoff());
        });
        QProcess p;
        p.setProcessEnvironment(env());
        QElapsedTimer relogio;
        relogio.start();
        p.start(m_bin + QStringLiteral("/qpx_cadastro"), {});
        QVERIFY(p.waitForStarted());
        // It ends by itself, or waits on a message box (its text also on the
        // standard error) or on a screen: give it time to get there.
        QByteArray err;
        // Waits in slices of 200 ms so that a program that ends early does not cost the full 8
        // seconds, and keeps emptying its error output meanwhile.
        while (p.state() == QProcess::Running && relogio.elapsed() < 8000) {
            p.waitForFinished(200);
            err += p.readAllStandardError();
        }
        const bool sozinho = p.state() != QProcess::Running;
        if (!sozinho) {
            ::kill(pid_t(p.processId()), SIGTERM);
            // A program stuck in a loop would not act on the signal, so this is where a hang
            // shows.
            QVERIFY2(p.waitForFinished(20000), "the program did not end with the session");
        }
        err += p.readAllStandardError();
        qInfo("%s: %s after %lld ms, exit %d; %s", QTest::currentDataTag(),
              sozinho ? "ended by itself" : "ended with the session", relogio.elapsed(),
              p.exitCode(), qPrintable(QString::fromLocal8Bit(err).simplified().left(140)));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == 0 || p.exitCode() == 1, qPrintable(QString::number(p.exitCode())));
        // AddressSanitizer normally ends the program with code 1, which the check above accepts,
        // and the undefined behaviour checks may only print and go on. The text is the only sure
        // sign of either.
        QVERIFY(!err.contains("AddressSanitizer"));
        QVERIFY(!err.contains("runtime error"));
    }
};

QTEST_GUILESS_MAIN(TstProgramGarbage)
#include "tst_program_garbage.moc"
