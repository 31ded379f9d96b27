// A station set up as its technician does it: qpx_admin writes the settings
// file and prepares the MariaDB server, and the program's own readers find
// what it needs there.
#include "data/audit.h"
#include "data/connection.h"
#include "data/database.h"
#include "data/entity.h"
#include "data/schema.h"
#include "launch/connectionsetup.h"
#include "launch/settings.h"
#include "platform/inifile.h"
#include "platform/winpath.h"
#include "scriptedmessages.h"
#include "services/globals.h"
#include "testdb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace qpx;

// Each test runs the qpx_admin binary as a child process on a temporary machine root, then reads
// what it left there with the program's own code in this process. admin() returns the exit code
// and keeps the output in members, which the next run replaces, so a test checks them before it
// calls again. init() points this process at the same root and removes the settings file, so a
// test has to run "estacao" before readSettings() can find a connection. The root itself outlives
// the single tests: option files and databases made in it stay until the class is destroyed.
class TstAdmin : public QObject
{
    Q_OBJECT
    QTemporaryDir m_root;
    QString m_out, m_err;
    // The bytes before decoding: the byte order mark at the head of the CSV is checked here, since
    // turning UTF-8 into a QString can drop it.
    QByteArray m_rawOut;
    test::ScriptedMessages m_messages;

    // Drive C is the folder "c" below the root, so this is where "estacao" puts the settings and
    // where init() clears them.
    QString ini() const { return m_root.filePath(QStringLiteral("c/Tolvera.Net/qpx.ini")); }

    // Gives the program's exit code, or -1 when it did not start or did not end within a minute.
    // After -1 the output members still hold the run before.
    int admin(const QStringList& args)
    {
        QProcess p;
        auto e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("QPX_ROOT"), m_root.path());
        // Drive settings inherited from the tester's shell are dropped, as the tests look for the
        // files under c/ and d/ of the root. init() does the same for this process; the two must
        // agree or the readers would look elsewhere than the binary wrote.
        e.remove(QStringLiteral("QPX_DRIVE_C"));
        e.remove(QStringLiteral("QPX_DRIVE_D"));
        p.setProcessEnvironment(e);
        p.setWorkingDirectory(m_root.path());
        p.start(QStringLiteral(QPX_BIN_DIR "/qpx_admin"), args);
        if (!p.waitForFinished(60000)) return -1;
        m_rawOut = p.readAllStandardOutput();
        m_out = QString::fromUtf8(m_rawOut);
        m_err = QString::fromUtf8(p.readAllStandardError());
        return p.exitCode();
    }

    // A missing or unreadable file gives the same empty array as an empty one, so a caller that
    // needs the file to be there has to check its content.
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // What the program makes of the settings file at start-up.
    static bool readSettings(ConnectionParams& p, QString* error)
    {
        // The globals outlive a test in this process; without the reset, values read for one data
        // row could pass for those of the next.
        globals() = GlobalState{};
        winpath::setCurrentDrive(QLatin1Char('C'));
        if (!launch::DefineUnidade()) {
            *error = QStringLiteral("drive or folder not set");
            return false;
        }
        // The order is that of the calls' needs: drive and folder first, then the database type,
        // then the parameters built from them. A failure of the last call gives its own text in
        // error.
        launch::LeTipoBanco();
        return launch::parametrosConexao(p, error);
    }

    // Empty both when the variable is not set and when the file cannot be read; the reason is not
    // kept, and the caller decides between skipping and failing.
    static std::optional<ClientOptions> serverOptions()
    {
        const QString cnf = qEnvironmentVariable("QPX_TEST_MARIADB_CNF");
        if (cnf.isEmpty()) return std::nullopt;
        return readClientOptionFile(cnf, nullptr);
    }

  private slots:
    // Qt Test calls this before each test function and each data row, so the rows of one test do
    // not meet each other's settings.
    void init()
    {
        qputenv("QPX_ROOT", m_root.path().toLocal8Bit());
        qunsetenv("QPX_DRIVE_C");
        qunsetenv("QPX_DRIVE_D");
        // Without this the second row would fail: "estacao" refuses with exit code 1 when the file
        // exists and --substituir is not given.
        QFile::remove(ini());
    }
    // Steps out of the temporary root in case the current directory lies in it, before m_root's
    // destructor deletes the tree.
    void cleanupTestCase() { QDir::setCurrent(QDir::tempPath()); }

    void estacaoIsReadBackByTheProgram_data()
    {
        // What follows the word "estacao" on the command line; the other columns are what the
        // program must read back.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("sqliteFile"); // empty: MariaDB
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("automationPort");
        // With no options the file is expected in the default folder on drive C and the automation
        // port is 2.
        QTest::newRow("ACCESS, defaults") << QStringList{QStringLiteral("ACCESS")}
                                          << QStringLiteral("c/PRJ5/QPX/DATA/qpx_data.mdb")
                                          << QString() << 0 << QString() << QStringLiteral("2");
        // The drive and folder are given as a Windows user may type them: "d:", "\Posto\DB\" and
        // "posto.mdb" must come back as d/Posto/DB/posto.mdb, with the colon gone, the slashes
        // turned and none doubled.
        QTest::newRow("ACCESS, another drive and folder")
            << QStringList{QStringLiteral("ACCESS"),
                           QStringLiteral("--drive"),
                           QStringLiteral("d:"),
                           QStringLiteral("--diretorio"),
                           QStringLiteral("\\Posto\\DB\\"),
                           QStringLiteral("--arquivo"),
                           QStringLiteral("posto.mdb"),
                           QStringLiteral("--porta-automacao"),
                           QStringLiteral("4")}
            << QStringLiteral("d/Posto/DB/posto.mdb") << QString() << 0 << QString()
            << QStringLiteral("4");
        // The port differs from the usual 3306, so a reader that ignored the setting would be
        // noticed. @ROOT@ stands for the temporary root and is replaced when the test runs.
        QTest::newRow("MYSQL") << QStringList{QStringLiteral("MYSQL"),
                                              QStringLiteral("--servidor"),
                                              QStringLiteral("servidor.posto"),
                                              QStringLiteral("--porta"),
                                              QStringLiteral("3307"),
                                              QStringLiteral("--banco"),
                                              QStringLiteral("posto"),
                                              QStringLiteral("--arquivo-opcoes"),
                                              QStringLiteral("@ROOT@/estacao.cnf")}
                               << QString() << QStringLiteral("servidor.posto") << 3307
                               << QStringLiteral("posto") << QStringLiteral("2");
    }
    void estacaoIsReadBackByTheProgram()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, sqliteFile);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, database);
        QFETCH(QString, automationPort);
        args.replaceInStrings(QStringLiteral("@ROOT@"), m_root.path());
        {
            // Written for each row, though only the MYSQL row names it in its arguments. The user
            // and password expected below come from here.
            QFile cnf(m_root.filePath(QStringLiteral("estacao.cnf")));
            QVERIFY(cnf.open(QIODevice::WriteOnly));
            cnf.write("[client]\nuser=estacao\npassword=segredo\n");
        }
        QCOMPARE(admin(QStringList{QStringLiteral("estacao")} + args), 0);
        QVERIFY2(m_err.isEmpty(), qPrintable(m_err));
        // The suite's own form of the file: Windows-1252 with CR LF line ends.
        QVERIFY(read(ini()).contains("[SGBD]\r\nGerenciador de Banco de Dados="));

        ConnectionParams p;
        QString error;
        QVERIFY2(readSettings(p, &error), qPrintable(error));
        // An empty file name marks the MariaDB row. Host, port and database come from the settings
        // file, user and password from the option file it points to.
        if (sqliteFile.isEmpty()) {
            QCOMPARE(p.engine, Engine::MariaDB);
            QCOMPARE(p.host, host);
            QCOMPARE(p.port, port);
            QCOMPARE(p.database, database);
            QCOMPARE(p.user, QStringLiteral("estacao"));
            QCOMPARE(p.password, QStringLiteral("segredo"));
            // The settings file holds the option file's path only; the password must not be copied
            // into it.
            QVERIFY(!read(ini()).contains("segredo"));
        } else {
            // A station set up as ACCESS is opened with SQLite, even though its file keeps the
            // .mdb ending.
            QCOMPARE(p.engine, Engine::SQLite);
            QCOMPARE(p.sqliteFile, m_root.filePath(sqliteFile));
        }
        // The automation port is no part of the connection parameters, so it is read by its own
        // key, for both engines.
        QCOMPARE(LeIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Porta da Automacao"),
                       launch::arquivoIni()),
                 automationPort);
    }

    void refusesToOverwrite()
    {
        QCOMPARE(admin({QStringLiteral("estacao"), QStringLiteral("ACCESS")}), 0);
        const QByteArray first = read(ini());
        // Asks for the other engine, so that an overwritten file would differ from the first one
        // in the comparison below.
        QCOMPARE(admin({QStringLiteral("estacao"), QStringLiteral("MYSQL")}), 1);
        QVERIFY(m_err.contains(QStringLiteral("--substituir")));
        QCOMPARE(read(ini()), first);
        QCOMPARE(admin({QStringLiteral("estacao"), QStringLiteral("MYSQL"),
                        QStringLiteral("--substituir")}),
                 0);
        QVERIFY(read(ini()).contains("=MYSQL\r\n"));

        // The station's option file is checked before the server is reached.
        const QString cnf = m_root.filePath(QStringLiteral("existente.cnf"));
        {
            QFile f(cnf);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[client]\nuser=outra\n");
        }
        // The server name is one that should not resolve. A connection failure could end in an
        // error too, so the mention of --substituir in the message is what shows that the existing
        // file stopped the run.
        QCOMPARE(admin({QStringLiteral("mariadb"), QStringLiteral("--servidor"),
                        QStringLiteral("servidor.inexistente"), QStringLiteral("--opcoes"), cnf}),
                 1);
        QVERIFY(m_err.contains(QStringLiteral("--substituir")));
        QCOMPARE(read(cnf), QByteArray("[client]\nuser=outra\n"));
    }

    // The trail read back by the manager: filtered, as CSV, and checked;
    // an edited row is named with exit code 3.
    void auditTrailListedAndChecked()
    {
        QCOMPARE(admin({QStringLiteral("estacao"), QStringLiteral("ACCESS")}), 0);
        // Makes the database the settings name, so it has to come after "estacao".
        QCOMPARE(admin({QStringLiteral("criar-banco")}), 0);
        ConnectionParams p;
        QString error;
        QVERIFY2(readSettings(p, &error), qPrintable(error));
        {
            // The block closes this connection before qpx_admin opens the same SQLite file from
            // its own process.
            Database db(p);
            QVERIFY2(db.open(&error), qPrintable(error));
            Entity banco(db, *findTable(u"Bancos"));
            // Sets who the following changes are recorded for. The user's name is made to look
            // like a formula: user 7 becomes "=7+1".
            const auto as = [&](const char* screen, int user) {
                db.setAuditContext(AuditContext{QString::fromLatin1(screen), qint16(user),
                                                QStringLiteral("=%1+1").arg(user), 1,
                                                QStringLiteral("CAIXA-01")});
            };
            as("cadastro_banco", 7);
            banco.setValue(u"Codigo", 1);
            // One value with an equals sign, a semicolon and quotes, the characters that can upset
            // a CSV field or a spreadsheet.
            banco.setValue(u"Nome", QStringLiteral("=SOMA(A1); \"Um\""));
            QVERIFY(banco.Inclui());
            as("cadastro_banco", 8);
            // The trail gets three rows in all: 1 is user 7's inclusion of the bank, 2 is user 8's
            // exclusion of it, 3 is user 7's inclusion in Historico.
            QVERIFY(banco.Exclui({1}));
            as("cadastro_historico", 7);
            Entity historico(db, *findTable(u"Historico"));
            historico.setValue(u"Empresa", 1);
            historico.setValue(u"Codigo", 2);
            QVERIFY(historico.Inclui());
        }
        const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        // Only row 1 passes both filters: row 2 has another user and row 3 another screen. Today
        // given as both ends shows that the range includes its limits.
        QCOMPARE(admin({QStringLiteral("auditoria"), QStringLiteral("--tela"),
                        QStringLiteral("cadastro_banco"), QStringLiteral("--usuario"),
                        QStringLiteral("7"), QStringLiteral("--de"), today, QStringLiteral("--ate"),
                        today, QStringLiteral("--csv")}),
                 0);
        const QStringList lines = m_out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // The header and the one matching row.
        QCOMPARE(lines.size(), 2);
        QVERIFY(m_rawOut.startsWith("\xEF\xBB\xBF"));
        QVERIFY(lines[0].contains(QStringLiteral("Sequência;Momento;")));
        // A plain split, which also cuts the quoted last field at its inner semicolon. So only the
        // fields before it are compared by position, and the last one by the end of the line.
        const QStringList fields = lines[1].split(u';');
        QCOMPARE(fields[0], QStringLiteral("1"));
        // Fields 2 to 9; field 1 is the moment of the change, which differs from run to run. The
        // name "=7+1" comes out with an apostrophe in front.
        QCOMPARE(fields.mid(2, 8).join(u';'),
                 QStringLiteral("CAIXA-01;7;'=7+1;1;cadastro_banco;Bancos;Inclusão;Codigo=1"));
        // A user's name that a spreadsheet would take as a formula stays text.
        QVERIFY2(
            lines[1].endsWith(QStringLiteral("\"Codigo:  -> 1; Nome:  -> =SOMA(A1); \"\"Um\"\"\"")),
            qPrintable(lines[1]));
        // From tomorrow on there is nothing to list; an empty result still counts as success.
        QCOMPARE(admin({QStringLiteral("auditoria"), QStringLiteral("--de"),
                        QDate::currentDate().addDays(1).toString(QStringLiteral("dd/MM/yyyy"))}),
                 0);
        QVERIFY2(m_out.contains(QStringLiteral("0 registro(s).")), qPrintable(m_out));

        QCOMPARE(admin({QStringLiteral("auditoria"), QStringLiteral("verificar")}), 0);
        QVERIFY2(m_out.contains(QStringLiteral("íntegra: 3 registros")), qPrintable(m_out));
        {
            Database db(p);
            QVERIFY(db.open(&error));
            // Changes the row by plain SQL, from user 8 to 9, without going through the code that
            // writes the trail. The check must then name this row.
            QCOMPARE(db.Executa(QStringLiteral("UPDATE Auditoria SET Usuario = 9 WHERE "
                                               "Sequencia = 2")),
                     1);
        }
        QCOMPARE(admin({QStringLiteral("auditoria"), QStringLiteral("verificar")}), 3);
        QVERIFY2(m_out.contains(QStringLiteral("VIOLADA no registro 2: conteúdo alterado")),
                 qPrintable(m_out));
        // Well formed but no day of the calendar: wrong arguments give 2, apart from the 1 of a
        // refusal and the 3 of a broken trail.
        QCOMPARE(admin({QStringLiteral("auditoria"), QStringLiteral("--de"),
                        QStringLiteral("31/02/2026")}),
                 2);
    }

    void mariadbMakesALeastPrivilegeAccount()
    {
        const auto server = serverOptions();
        if (!server) {
            // Where the MariaDB tests are required, a missing server is a failure; elsewhere the
            // test is skipped.
            if (test::mariadbRequired()) QFAIL("QPX_TEST_MARIADB_CNF is not readable");
            QSKIP("no MariaDB test server (QPX_TEST_MARIADB_CNF)");
        }
        // The process id keeps the names of two runs on one server apart.
        const QString suffix = QString::number(QCoreApplication::applicationPid());
        const QString base = QStringLiteral("qpx_adm_") + suffix;
        const QString other = base + QStringLiteral("_outro");
        const QString account = QStringLiteral("qa_") + suffix;

        ConnectionParams adminParams;
        adminParams.engine = Engine::MariaDB;
        adminParams.user = server->user;
        adminParams.password = server->password;
        adminParams.socket = server->socket;
        adminParams.port = server->port > 0 ? server->port : 3306;
        // No database is chosen, as the one under test does not exist until qpx_admin makes it.
        adminParams.database.clear();
        Database adminDb(adminParams);
        QString error;
        QVERIFY2(adminDb.open(&error), qPrintable(error));
        // Runs on each way out, also when a failed check returns early, hence IF EXISTS. It is
        // declared after adminDb and so is destroyed first, while that connection is still open.
        const auto cleanUp = qScopeGuard([&] {
            adminDb.run(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(base));
            adminDb.run(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(other));
            adminDb.run(QStringLiteral("DROP USER IF EXISTS '%1'@'localhost'").arg(account));
        });
        // A second database with a table in it, which the new account must not be able to read,
        // fill or drop.
        QPX_VERIFY_DB(adminDb.run(QStringLiteral("CREATE DATABASE `%1`").arg(other)), adminDb);
        QPX_VERIFY_DB(adminDb.run(QStringLiteral("CREATE TABLE `%1`.segredo (n INT)").arg(other)),
                      adminDb);

        const QString cnf = m_root.filePath(QStringLiteral("estacao-mdb.cnf"));
        QFile::remove(cnf);
        // The option file's path must stay last in the list: the second run below swaps it through
        // last().
        const QStringList args = {QStringLiteral("mariadb"),
                                  QStringLiteral("--admin-opcoes"),
                                  qEnvironmentVariable("QPX_TEST_MARIADB_CNF"),
                                  QStringLiteral("--banco"),
                                  base,
                                  QStringLiteral("--conta"),
                                  account,
                                  QStringLiteral("--opcoes"),
                                  cnf};
        QCOMPARE(admin(args), 0);
        const auto written = readClientOptionFile(cnf, &error);
        QVERIFY2(written, qPrintable(error));
        QCOMPARE(written->user, account);
        QVERIFY(written->password.size() >= 16);
        // The password is in the file only, and only its owner reads it.
        QVERIFY(!m_out.contains(written->password) && !m_err.contains(written->password));
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                            QFileDevice::WriteOther | QFileDevice::ExeOther;
        // None of the bits for group and others may be set; a mode such as 0600 passes, 0640 does
        // not.
        QCOMPARE(QFileInfo(cnf).permissions() & others, QFileDevice::Permissions());

        // The station set up against it, and the program's own connection.
        QCOMPARE(admin({QStringLiteral("estacao"), QStringLiteral("MYSQL"),
                        QStringLiteral("--socket"), server->socket, QStringLiteral("--banco"), base,
                        QStringLiteral("--arquivo-opcoes"), cnf}),
                 0);
        ConnectionParams p;
        QVERIFY2(readSettings(p, &error), qPrintable(error));
        QCOMPARE(p.user, account);
        {
            Database station(p);
            QVERIFY2(station.open(&error), qPrintable(error));
            // The rights the program needs for its daily work: insert, update, select and delete
            // on its own tables, each tried once.
            QCOMPARE(station.Executa(QStringLiteral("INSERT INTO Bancos (Codigo, Nome) VALUES "
                                                    "(?, ?)"),
                                     {7, QStringLiteral("Banco da Estação")}),
                     1);
            QCOMPARE(station.Executa(QStringLiteral("UPDATE Bancos SET Nome = ? WHERE Codigo = ?"),
                                     {QStringLiteral("Banco Novo"), 7}),
                     1);
            QSqlQuery q = station.read(QStringLiteral("SELECT Nome FROM Bancos WHERE Codigo = 7"));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("Banco Novo"));
            QCOMPARE(station.Executa(QStringLiteral("DELETE FROM Bancos WHERE Codigo = ?"), {7}),
                     1);
            // Changes of structure, the other database, the server's own tables and new accounts.
            // If one of these were allowed, it would really be carried out.
            const QStringList refused = {
                QStringLiteral("DROP TABLE Bancos"),
                QStringLiteral("CREATE TABLE Extra (n INT)"),
                QStringLiteral("ALTER TABLE Bancos ADD COLUMN Extra INT"),
                QStringLiteral("SELECT * FROM `%1`.segredo").arg(other),
                QStringLiteral("INSERT INTO `%1`.segredo VALUES (1)").arg(other),
                QStringLiteral("DROP DATABASE `%1`").arg(other),
                QStringLiteral("SELECT * FROM mysql.user"),
                QStringLiteral("CREATE USER 'intruso'@'localhost'"),
            };
            for (const QString& sql : refused)
                QVERIFY2(!station.run(sql), qPrintable(sql));

            // The audit trail takes the program's rows and shows them; its
            // rows cannot be changed or taken out with this account.
            station.setAuditContext(AuditContext{QStringLiteral("cadastro_banco"), 1,
                                                 QStringLiteral("Ana"), 1, QStringLiteral("PC")});
            Entity banco(station, *findTable(u"Bancos"));
            banco.setValue(u"Codigo", 8);
            banco.setValue(u"Nome", QStringLiteral("Banco Auditado"));
            QVERIFY2(banco.Inclui(), qPrintable(banco.lastError()));
            // One row only: the statements sent through Executa above left none, while Inclui on
            // the entity did.
            QCOMPARE(verifyAuditChain(station).rows, 1);
            for (const QString& sql : {QStringLiteral("UPDATE Auditoria SET Chave = 'x'"),
                                       QStringLiteral("DELETE FROM Auditoria"),
                                       QStringLiteral("DROP TABLE Auditoria")}) {
                QVERIFY2(!station.run(sql), qPrintable(sql));
                // The error must speak of missing rights; a statement that failed for another
                // reason, such as a misspelt table, would prove nothing.
                QVERIFY2(station.lastError().contains(QStringLiteral("denied")),
                         qPrintable(station.lastError()));
            }
            // 0 means that no row breaks the chain, so the refused statements left the trail as it
            // was.
            QCOMPARE(verifyAuditChain(station).brokenAt, 0);
        }

        // The account exists now: another run refuses without --substituir,
        // and with it gives a new password that replaces the old one.
        const QString cnf2 = m_root.filePath(QStringLiteral("estacao-mdb2.cnf"));
        QFile::remove(cnf2);
        // A fresh option file path, so that the refusal can only come from the account and not
        // from a file already there.
        QStringList again = args;
        again.last() = cnf2;
        QCOMPARE(admin(again), 1);
        QVERIFY(m_err.contains(QStringLiteral("--substituir")));
        // A refused run must not leave an option file with a password that the server does not
        // know.
        QVERIFY(!QFile::exists(cnf2));
        // The operator appends to the list itself, so this run has the same arguments as the last
        // one plus --substituir.
        QCOMPARE(admin(again << QStringLiteral("--substituir")), 0);
        const auto renewed = readClientOptionFile(cnf2, &error);
        QVERIFY2(renewed, qPrintable(error));
        QVERIFY(renewed->password != written->password);
        // p still carries the first password, which the server must now turn away; only the
        // password is then changed for the next connection.
        Database stale(p);
        QVERIFY(!stale.open(&error));
        p.password = renewed->password;
        Database fresh(p);
        QVERIFY2(fresh.open(&error), qPrintable(error));
        // The renewed account still has no right to change the structure.
        QVERIFY(!fresh.run(QStringLiteral("DROP TABLE Bancos")));
    }
};

QTEST_GUILESS_MAIN(TstAdmin)
#include "tst_admin.moc"
