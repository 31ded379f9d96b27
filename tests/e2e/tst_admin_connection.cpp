// qpx_admin on a machine whose database cannot be reached: it says so in one
// sentence followed once by the system's reason, and ends with code 1.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Runs the real qpx_admin against a database that is out of reach in a different way for each data
// row, then checks the exit code and the error text. A row supplies the lines that end the [SGBD]
// section and the reason expected in the output. The test writes the settings and the client
// option file under m_root, whose c folder plays the C: drive, and points the program there
// through QPX_ROOT.
class TstAdminConnection : public QObject
{
    Q_OBJECT
    QTemporaryDir m_root;

    QString drive(const QString& rel) const { return m_root.path() + QStringLiteral("/c/") + rel; }

  private slots:
    void oneSentenceThenTheReason_data()
    {
        QTest::addColumn<QByteArray>("sgbd"); // the [SGBD] lines after the kind
        QTest::addColumn<QString>("razao");   // the reason, once
        // The two rows that use this name an option file the test really writes, so reading it
        // succeeds and the connection itself is what fails.
        const QByteArray opcoes =
            "Arquivo de Opcoes=" + QDir(m_root.path()).filePath("client.cnf").toUtf8() + "\r\n";
        QTest::newRow("option file missing")
            << QByteArray("Gerenciador de Banco de Dados=MYSQL\r\nArquivo de Opcoes=") +
                   QDir(m_root.path()).filePath("nada.cnf").toUtf8() + "\r\n"
            << QStringLiteral("No such file or directory");
        QTest::newRow("server not listening")
            << "Gerenciador de Banco de Dados=MYSQL\r\nServidor=127.0.0.1\r\nPorta=1\r\n" + opcoes
            << QStringLiteral("Can't connect to server on '127.0.0.1'");
        // A socket goes before the host: its own path is what failed.
        QTest::newRow("socket missing")
            << "Gerenciador de Banco de Dados=MYSQL\r\nServidor=127.0.0.1\r\nSocket=" +
                   QDir(m_root.path()).filePath("nada.sock").toUtf8() + "\r\n" + opcoes
            << QStringLiteral("through socket '%1'").arg(QDir(m_root.path()).filePath("nada.sock"));
        QTest::newRow("database file missing")
            << QByteArray("Gerenciador de Banco de Dados=ACCESS\r\n")
            << QDir::toNativeSeparators(drive(QStringLiteral("PRJ5/QPX/DATA/qpx_data.mdb")));
    }
    void oneSentenceThenTheReason()
    {
        QFETCH(QByteArray, sgbd);
        QFETCH(QString, razao);
        QVERIFY(m_root.isValid());
        QDir().mkpath(drive(QStringLiteral("Tolvera.Net")));
        QDir().mkpath(drive(QStringLiteral("PRJ5/QPX/DATA")));
        QFile ini(drive(QStringLiteral("Tolvera.Net/qpx.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The text stops right after the [SGBD] heading, so the row's lines must come last to be
        // read as part of that section.
        ini.write("[LOCAL]\r\nDrive=C:\r\nDiretorio BD=\\PRJ5\\QPX\\DATA\\\r\n"
                  "Nome do Banco de Dados=qpx_data.mdb\r\n[SGBD]\r\n" +
                  sgbd);
        ini.close();
        QFile cnf(QDir(m_root.path()).filePath(QStringLiteral("client.cnf")));
        QVERIFY(cnf.open(QIODevice::WriteOnly));
        cnf.write("[client]\nuser=estacao\npassword=segredo\n");
        cnf.close();

        QProcess p;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QPX_ROOT"), m_root.path());
        env.remove(QStringLiteral("QPX_DRIVE_C"));
        // The expected reasons are the system's English texts, and the output is decoded as UTF-8
        // below; the station's own locale could change both.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QPX_BIN_DIR "/qpx_admin"), {QStringLiteral("demo")});
        QVERIFY(p.waitForFinished(60000));
        // Trimming drops the final line end, so a line feed found below means the message itself
        // spans lines.
        const QString saida = QString::fromUtf8(p.readAllStandardError()).trimmed();
        QCOMPARE(p.exitCode(), 1);
        QCOMPARE(p.readAllStandardOutput(), QByteArray());
        QVERIFY2(!saida.contains(u'\n'), qPrintable(saida));
        QVERIFY2(saida.count(QStringLiteral("Não foi possível")) <= 1, qPrintable(saida));
        // Exactly one: zero means the reason was lost, two means it was added again on the way up.
        QVERIFY2(saida.count(razao) == 1, qPrintable(saida));
        // The password in client.cnf is "segredo"; neither it nor the word for password may reach
        // the message.
        QVERIFY2(!saida.contains(QStringLiteral("senha")) &&
                     !saida.contains(QStringLiteral("segredo")),
                 qPrintable(saida));
    }
};

QTEST_GUILESS_MAIN(TstAdminConnection)
#include "tst_admin_connection.moc"
