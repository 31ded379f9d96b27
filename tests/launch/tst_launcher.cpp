// The launcher on each kind of database this machine can reach: the settings
// name the server, the client option file gives the credentials, the hand-off
// file names the screen, and closing the screen ends the run.
#include "data/acesso.h"
#include "data/database.h"
#include "launch/dispatch.h"
#include "launch/launcher.h"
#include "scriptedmessages.h"
#include "services/globals.h"
#include "testdb.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace qpx;

class TstLauncher : public QObject
{
    Q_OBJECT
    QTemporaryDir m_root;

    QString drive(const QString& rel) const { return m_root.path() + QStringLiteral("/c/") + rel; }

    void writeIni(const QByteArray& sgbd)
    {
        QDir().mkpath(drive(QStringLiteral("Tolvera.Net")));
        QDir().mkpath(drive(QStringLiteral("PRJ5/QPX/DATA")));
        QFile f(drive(QStringLiteral("Tolvera.Net/qpx.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[LOCAL]\r\nDrive=C:\r\nDiretorio BD=\\PRJ5\\QPX\\DATA\\\r\n"
                "Nome do Banco de Dados=qpx_data.mdb\r\n[SGBD]\r\n" +
                sgbd);
    }
    void writeHandoff()
    {
        QFile f(drive(QStringLiteral("PRJ5/QPX/qpx_cadastro.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Empresa=1\r\nPrograma=cadastro_banco\r\n");
    }

    // Runs a whole start: load, first activation, the screen shown, closed, end.
    void runToTheEnd(launch::Launcher& l)
    {
        QSignalSpy ended(&l, &launch::Launcher::terminou);
        l.inicia();
        QTRY_VERIFY(l.telaAberta() != nullptr);
        QVERIFY(!QFile::exists(drive(QStringLiteral("PRJ5/QPX/qpx_cadastro.ini"))));
        QCOMPARE(l.telaAberta()->windowTitle(), QStringLiteral("Cadastro de Bancos"));
        l.telaAberta()->close();
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(ended.first().first().toInt(), 0);
    }

  private slots:
    void init()
    {
        qputenv("QPX_ROOT", m_root.path().toLocal8Bit());
        globals() = GlobalState{};
    }

    void mariadbThroughTheOptionFile()
    {
        const QString cnf = qEnvironmentVariable("QPX_TEST_MARIADB_CNF");
        if (cnf.isEmpty()) {
            if (test::mariadbRequired()) QFAIL("QPX_TEST_MARIADB_CNF is not set");
            QSKIP("no MariaDB server for this run (QPX_TEST_MARIADB_CNF)");
        }
        QPX_SCRATCH_DATABASE(scratch, QStringLiteral("mariadb"));
        test::ScriptedMessages msgs;
        writeIni("Gerenciador de Banco de Dados=MYSQL\r\nBanco de Dados=" +
                 scratch.params().database.toUtf8() + "\r\nArquivo de Opcoes=" + cnf.toUtf8() +
                 "\r\n");
        writeHandoff();
        launch::Launcher l;
        QVERIFY2(l.carrega(), qPrintable(msgs.lastText()));
        QVERIFY(globals().BancoMySql);
        QVERIFY(globals().StringConexaoControles.isEmpty()); // no session connection for this kind
        QCOMPARE(acessoDados().engine(), Engine::MariaDB);
        runToTheEnd(l);
        QVERIFY(msgs.shown.isEmpty());
    }

    void mariadbWrongPasswordIsReportedWithoutIt()
    {
        const QString cnf = qEnvironmentVariable("QPX_TEST_MARIADB_CNF");
        if (cnf.isEmpty()) {
            if (test::mariadbRequired()) QFAIL("QPX_TEST_MARIADB_CNF is not set");
            QSKIP("no MariaDB server for this run (QPX_TEST_MARIADB_CNF)");
        }
        QFile in(cnf);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QByteArray text = in.readAll();
        const QByteArray wrong = "NotThePassword-5521";
        QByteArray out;
        for (const QByteArray& line : text.split('\n'))
            out += (line.startsWith("password=") ? "password=" + wrong : line) + "\n";
        const QString bad = m_root.path() + QStringLiteral("/bad.cnf");
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(out);
        f.close();

        test::ScriptedMessages msgs;
        writeIni("Gerenciador de Banco de Dados=MYSQL\r\nArquivo de Opcoes=" + bad.toUtf8() +
                 "\r\n");
        writeHandoff();
        launch::Launcher l;
        QVERIFY(!l.carrega());
        QCOMPARE(msgs.shown.size(), 1);
        QCOMPARE(msgs.lastTitle(), QStringLiteral("Erro de Conexão"));
        QVERIFY(msgs.lastText().contains(QStringLiteral("Access denied")));
        QVERIFY(!msgs.lastText().contains(QString::fromUtf8(wrong)));
        // The hand-off file stays for the next attempt.
        QVERIFY(QFile::exists(drive(QStringLiteral("PRJ5/QPX/qpx_cadastro.ini"))));
    }

    void sqlServerKindThroughOdbc()
    {
        // No SQL Server here: the SQLite ODBC driver stands in for the ODBC path.
        QPX_SCRATCH_DATABASE(scratch, QStringLiteral("sqlite"));
        scratch.db().close();
        test::ScriptedMessages msgs;
        writeIni(
            "Gerenciador de Banco de Dados=SQLSERVER\r\nDriver ODBC=SQLite3\r\nBanco de Dados=" +
            scratch.file().toUtf8() + "\r\n");
        writeHandoff();
        launch::Launcher l;
        QVERIFY2(l.carrega(), qPrintable(msgs.lastText()));
        QVERIFY(globals().BancoSqlServer);
        QCOMPARE(globals().StringConexaoControles, acessoDados().StringConexao());
        QVERIFY(globals().StringConexaoControles.startsWith(
            QStringLiteral("Driver={SQLite3};Server=;Database=%1;").arg(scratch.file())));
        QCOMPARE(acessoDados().engine(), Engine::Odbc);
        acessoDados().Executa(QStringLiteral("INSERT INTO Bancos (Codigo, Nome) VALUES (?, ?)"),
                              {341, QStringLiteral("Itaú Unibanco")});
        auto rs = acessoDados().AbreConsulta(QStringLiteral("SELECT Codigo, Nome FROM Bancos"));
        QVERIFY(!rs.eof());
        QCOMPARE(rs.field(QStringLiteral("Nome")).value.toString(),
                 QStringLiteral("Itaú Unibanco"));
        rs.close();
        runToTheEnd(l);
    }

    // A register a measuring tool adds for its run opens from the hand-off
    // file through the same start as the program's own.
    void addedRegisterOpensFromTheHandoff()
    {
        test::ScriptedMessages msgs;
        writeIni("Gerenciador de Banco de Dados=ACCESS\r\n");
        QFile db(drive(QStringLiteral("PRJ5/QPX/DATA/qpx_data.mdb")));
        QVERIFY(db.open(QIODevice::WriteOnly));
        db.close();
        launch::acrescentaTela({"medida_teste", QStringLiteral("Medida"), QStringLiteral("Bancos"),
                                [](const QString& programa) -> QWidget* {
                                    auto* w = new QWidget;
                                    w->setObjectName(programa);
                                    w->setWindowTitle(QStringLiteral("Tela acrescentada"));
                                    return w;
                                }});
        QFile f(drive(QStringLiteral("PRJ5/QPX/qpx_cadastro.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Empresa=1\r\nPrograma=medida_teste\r\n");
        f.close();

        launch::Launcher l;
        QVERIFY(l.carrega());
        QSignalSpy ended(&l, &launch::Launcher::terminou);
        l.inicia();
        QTRY_VERIFY(l.telaAberta() != nullptr);
        QCOMPARE(l.telaAberta()->windowTitle(), QStringLiteral("Tela acrescentada"));
        QVERIFY(!QFile::exists(drive(QStringLiteral("PRJ5/QPX/qpx_cadastro.ini"))));
        l.telaAberta()->close();
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(ended.first().first().toInt(), 0);
        QVERIFY(msgs.shown.isEmpty());
    }

    void accessKindWithMissingFileCreatesNothing()
    {
        test::ScriptedMessages msgs;
        writeIni("Gerenciador de Banco de Dados=ACCESS\r\n");
        QFile::remove(drive(QStringLiteral("PRJ5/QPX/DATA/qpx_data.mdb")));
        launch::Launcher l;
        QVERIFY(!l.carrega());
        QCOMPARE(msgs.shown.size(), 1);
        QVERIFY(msgs.lastText().contains(QStringLiteral("C:\\PRJ5\\QPX\\DATA\\qpx_data.mdb")));
        QVERIFY(!QFile::exists(drive(QStringLiteral("PRJ5/QPX/DATA/qpx_data.mdb"))));
    }
};

QTEST_MAIN(TstLauncher)
#include "tst_launcher.moc"
