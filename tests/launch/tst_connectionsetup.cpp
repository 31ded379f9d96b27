// What the settings file makes of the connection: the time limits of [SGBD]
// and the messages when the client option file cannot be read.
#include "launch/connectionsetup.h"
#include "launch/settings.h"
#include "platform/winpath.h"
#include "services/globals.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace qpx;

// Writes a settings file under a temporary root, calls the launch functions in-process and
// compares the resulting ConnectionParams or error text. LeTipoBanco runs first to read the kind
// of database, then parametrosConexao fills the limits. Both work through global state and the
// environment, which init resets before every test and row.
class TestConnectionSetup : public QObject
{
    Q_OBJECT
    QTemporaryDir m_root;

    void writeIni(const QByteArray& sgbd)
    {
        const QString path = m_root.filePath(QStringLiteral("c/Tolvera.Net/qpx.ini"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[LOCAL]\r\nDrive=C:\r\nDiretorio BD=\\DATA\\\r\nNome do Banco de Dados=qpx.db\r\n"
                "[SGBD]\r\n" +
                sgbd);
    }

  private slots:
    void init()
    {
        // With this root the C: drive is the c folder under m_root, which is where writeIni puts
        // the file.
        qputenv("QPX_ROOT", m_root.path().toLocal8Bit());
        qunsetenv("QPX_DRIVE_C");
        winpath::setCurrentDrive(QLatin1Char('C'));
        // Clears what LeTipoBanco stored, so the MYSQL row cannot leak into the ACCESS row.
        globals() = GlobalState{};
    }

    void timeLimitsComeFromTheSettings_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::newRow("MYSQL") << QByteArray("MYSQL");
        QTest::newRow("ACCESS") << QByteArray("ACCESS");
    }
    void timeLimitsComeFromTheSettings()
    {
        QFETCH(QByteArray, kind);
        const QString cnf = m_root.filePath(QStringLiteral("client.cnf"));
        QFile f(cnf);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[client]\nuser=u\n");
        f.close();

        writeIni("Gerenciador de Banco de Dados=" + kind + "\r\nArquivo de Opcoes=" + cnf.toUtf8() +
                 "\r\n");
        launch::LeTipoBanco();
        ConnectionParams defaults;
        QString error;
        QVERIFY2(launch::parametrosConexao(defaults, &error), qPrintable(error));
        // No time limit is in the file yet, so these are the built-in values.
        QCOMPARE(defaults.connectTimeoutS, 5);
        QCOMPARE(defaults.readTimeoutS, 30);
        QCOMPARE(defaults.writeTimeoutS, 30);
        QCOMPARE(defaults.lockWaitS, 2);
        // The busy timeout has no key of its own: it is the lock wait in milliseconds, so 2 s
        // gives 2000 here and "Tempo de Bloqueio=4" gives 4000 below.
        QCOMPARE(defaults.busyTimeoutMs, 2000);

        // Only the limits change, so LeTipoBanco is not called again; parametrosConexao reads them
        // from the file at each call.
        writeIni("Gerenciador de Banco de Dados=" + kind + "\r\nArquivo de Opcoes=" + cnf.toUtf8() +
                 "\r\nTempo de Conexao=3\r\nTempo de Leitura=20\r\nTempo de Escrita=25\r\n"
                 "Tempo de Bloqueio=4\r\n");
        ConnectionParams p;
        QVERIFY2(launch::parametrosConexao(p, &error), qPrintable(error));
        QCOMPARE(p.connectTimeoutS, 3);
        QCOMPARE(p.readTimeoutS, 20);
        QCOMPARE(p.writeTimeoutS, 25);
        QCOMPARE(p.lockWaitS, 4);
        QCOMPARE(p.busyTimeoutMs, 4000);

        // A limit that is not a number is refused instead of falling back to the default, and the
        // message names both the key and the text found.
        writeIni("Gerenciador de Banco de Dados=" + kind + "\r\nTempo de Leitura=muito\r\n");
        QVERIFY(!launch::parametrosConexao(p, &error));
        QVERIFY2(error.contains(QStringLiteral("\"muito\"")) &&
                     error.contains(QStringLiteral("Tempo de Leitura")),
                 qPrintable(error));
    }

    void aMissingOptionFileIsReportedOnce()
    {
        writeIni(
            "Gerenciador de Banco de Dados=MYSQL\r\nArquivo de Opcoes=C:\\nao\\existe.cnf\r\n");
        launch::LeTipoBanco();
        ConnectionParams p;
        QString error;
        QVERIFY(!launch::parametrosConexao(p, &error));
        const QString path = winpath::map(QStringLiteral("C:\\nao\\existe.cnf"));
        // Comparing the whole text, not a part of it, is what proves that the reason appears once.
        // The path shown is the mapped one, not the C: path from the settings.
        QCOMPARE(error, QStringLiteral("Não foi possível ler o arquivo de opções do MariaDB %1: "
                                       "No such file or directory")
                            .arg(QDir::toNativeSeparators(path)));
    }
};

QTEST_GUILESS_MAIN(TestConnectionSetup)
#include "tst_connectionsetup.moc"
