// The real qpx_cadastro and qpx_admin binaries, started as the suite's menu
// starts them, on the offscreen platform and a temporary machine root.
#include "raiz_temporaria.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// Drives the two binaries from outside, through the settings file, the hand-off file, the exit
// code and the standard error. The database is created once by initTestCase and shared by all the
// tests, so one that moves it or changes the settings has to put them back. The usual path is to
// write a hand-off, start qpx_cadastro, wait for a visible sign of progress, send SIGTERM as the
// end of the session, and check how the process ended.
class TstProgram : public QObject, private e2e::RaizTemporaria
{
    Q_OBJECT
    QString database() const { return drive(QStringLiteral("PRJ5/QPX/DATA/qpx_data.mdb")); }

    void writeIni(const QByteArray& kind)
    {
        QDir().mkpath(drive(QStringLiteral("Tolvera.Net")));
        QDir().mkpath(drive(QStringLiteral("PRJ5/QPX/DATA")));
        QFile f(drive(QStringLiteral("Tolvera.Net/qpx.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[LOCAL]\r\nDrive=C:\r\nDiretorio BD=\\PRJ5\\QPX\\DATA\\\r\n"
                "Nome do Banco de Dados=qpx_data.mdb\r\n[SGBD]\r\nGerenciador de Banco de Dados=" +
                kind + "\r\n");
    }

    // Returns the exit code, or -1 when the program did not start or finish within a minute, so a
    // comparison with 0 fails in those cases too.
    int admin(const QStringList& args)
    {
        QProcess p;
        p.setProcessEnvironment(env());
        p.start(m_bin + QStringLiteral("/qpx_admin"), args);
        if (!p.waitForFinished(60000)) return -1;
        return p.exitCode();
    }

    void writeHandoff(const QByteArray& text)
    {
        QFile f(handoff());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // Starts the program; returns it running.
    std::unique_ptr<QProcess> start()
    {
        // The caller owns the process. If a check returns early from the test, the QProcess
        // destructor kills the program, so it does not outlive the test.
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env());
        p->start(m_bin + QStringLiteral("/qpx_cadastro"), {});
        p->waitForStarted();
        return p;
    }

    // Tests the condition first, then every 50 ms while Qt's events keep running. Returns false
    // once more than ms have passed, so callers wrap it in QVERIFY.
    static bool waitFor(const std::function<bool()>& cond, int ms)
    {
        QElapsedTimer t;
        t.start();
        while (!cond()) {
            if (t.elapsed() > ms) return false;
            QTest::qWait(50);
        }
        return true;
    }

  private slots:
    void initTestCase()
    {
        // The settings come first because qpx_admin needs them to know which database to create
        // and where.
        writeIni("ACCESS");
        QCOMPARE(admin({QStringLiteral("criar-banco")}), 0);
        QVERIFY(QFile::exists(database()));
    }

    // Runs before each test and each data row, so a hand-off left by one cannot start a screen in
    // the next.
    void init() { QFile::remove(handoff()); }

    void opensTheNamedScreenAndEndsWhenItCloses()
    {
        QCOMPARE(admin({QStringLiteral("chamar"), QStringLiteral("cadastro_banco")}), 0);
        QVERIFY(QFile::exists(handoff()));
        auto p = start();
        // The launcher reads and deletes the file once it has connected.
        QVERIFY(waitFor([&] { return !QFile::exists(handoff()); }, 20000));
        // The deleted file shows that the call was taken; still running shows that the program did
        // not simply take it and end.
        QCOMPARE(p->state(), QProcess::Running);
        // A session ending closes the screen as its close box would.
        ::kill(pid_t(p->processId()), SIGTERM);
        QVERIFY(p->waitForFinished(20000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
        QVERIFY(!QFile::exists(handoff()));
    }

    void endsAtOnceWithoutAScreen_data()
    {
        QTest::addColumn<QByteArray>("handoffText"); // empty: no file at all
        QTest::newRow("no hand-off file (second start)") << QByteArray();
        // Differs from the name that opens a screen, cadastro_banco, only in its capitals: names
        // are matched with case.
        QTest::newRow("name in another case")
            << QByteArray("Empresa=1\r\nPrograma=Cadastro_Banco\r\n");
        QTest::newRow("unknown name") << QByteArray("Empresa=1\r\nPrograma=cadastro_nada\r\n");
    }
    void endsAtOnceWithoutAScreen()
    {
        QFETCH(QByteArray, handoffText);
        if (!handoffText.isEmpty()) writeHandoff(handoffText);
        auto p = start();
        QVERIFY(p->waitForFinished(20000));
        QCOMPARE(p->exitCode(), 0);
        // Ends without a message: nothing of ours on the standard error either.
        QVERIFY(!p->readAllStandardError().contains("Erro"));
        // For the rows that wrote a file this proves the program consumed it, even though the name
        // opened nothing.
        QVERIFY(!QFile::exists(handoff()));
    }

    // The pump-nozzle register waits for the automation communicator while it
    // loads; a session ending in that wait (nobody answers the request) ends
    // the run cleanly and withdraws the request.
    void endsCleanlyDuringTheCommunicatorWait()
    {
        const QString share = m_root.path() + QStringLiteral("/unc/ESTACAO/Automacao");
        QVERIFY(QDir().mkpath(share));
        QVERIFY(QDir().mkpath(drive(QStringLiteral("Tolvera/AutoTolvera"))));
        {
            // The inner block closes the file, which flushes it to disk before the program starts.
            // The computer named in it is the ESTACAO folder of the share path above.
            QFile f(drive(QStringLiteral("Tolvera/AutoTolvera/AutoTolvera.INI")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[LOCALIZACAO]\r\nComputador com automacao=ESTACAO\r\n");
        }
        writeHandoff("Empresa=1\r\nPrograma=cadastro_bomba\r\n");
        auto p = start();
        // The first file to appear in the share is the request, so from here the program is in its
        // wait.
        QVERIFY(waitFor([&] { return !QDir(share).entryList(QDir::Files).isEmpty(); }, 20000));
        ::kill(pid_t(p->processId()), SIGTERM);
        QVERIFY(p->waitForFinished(20000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
        // An empty folder after the end means the request was withdrawn.
        QCOMPARE(QDir(share).entryList(QDir::Files), QStringList());
    }

    void failuresAreReportedAndOpenNoScreen_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QByteArray>("handoffText");
        QTest::addColumn<bool>("removeDatabase");
        // Whether the hand-off survives depends on how far the start got: it stays after a bad
        // number or a missing database, but is gone after the refusal of ORACLE.
        QTest::addColumn<bool>("handoffStays");
        QTest::newRow("conversion error")
            << QByteArray("ACCESS") << QByteArray("Empresa=abc\r\nPrograma=cadastro_banco\r\n")
            << false << true;
        QTest::newRow("missing database")
            << QByteArray("ACCESS") << QByteArray("Empresa=1\r\nPrograma=cadastro_banco\r\n")
            << true << true;
        QTest::newRow("oracle") << QByteArray("ORACLE")
                                << QByteArray("Empresa=1\r\nPrograma=cadastro_banco\r\n") << false
                                << false;
    }
    void failuresAreReportedAndOpenNoScreen()
    {
        QFETCH(QByteArray, kind);
        QFETCH(QByteArray, handoffText);
        QFETCH(bool, removeDatabase);
        QFETCH(bool, handoffStays);
        writeIni(kind);
        const QString moved = database() + QStringLiteral(".away");
        if (removeDatabase) QVERIFY(QFile::rename(database(), moved));
        writeHandoff(handoffText);
        auto p = start();
        // The message box waits for the user; the error is also on stderr.
        QByteArray err;
        QVERIFY(waitFor(
            [&] {
                // Each read empties the pipe, so the pieces are added up for the check on the file
                // name further down.
                err += p->readAllStandardError();
                return !err.isEmpty() || p->state() != QProcess::Running;
            },
            20000));
        ::kill(pid_t(p->processId()), SIGTERM);
        QVERIFY(p->waitForFinished(20000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        // SIGTERM only closes the message box here; the failure still decides the code, unlike the
        // 0 of a screen closed the same way.
        QCOMPARE(p->exitCode(), 1);
        QCOMPARE(QFile::exists(handoff()), handoffStays);
        if (removeDatabase) {
            QVERIFY(QString::fromLocal8Bit(err).contains(QStringLiteral("qpx_data.mdb")));
            QVERIFY(!QFile::exists(database())); // never created in its place
            // Later rows and tests need the database back. QFile::rename does not overwrite, so
            // this too would fail if the program had created a new file there.
            QVERIFY(QFile::rename(moved, database()));
        }
        // Undoes the row's kind, such as ORACLE, for whatever runs next.
        writeIni("ACCESS");
    }
};

QTEST_GUILESS_MAIN(TstProgram)
#include "tst_program.moc"
