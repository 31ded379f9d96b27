// The launcher on each kind of database this machine can reach: the settings
// name the server, the client option file gives the credentials, the hand-off
// file names the screen, and closing the screen ends the run.
#include "data/acesso.h"
#include "data/audit.h"
#include "data/database.h"
#include "data/entity.h"
#include "data/schema.h"
#include "launch/dispatch.h"
#include "launch/launcher.h"
#include "platform/hostname.h"
#include "scriptedmessages.h"
#include "services/globals.h"
#include "testdb.h"
#include "ui/grid.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace qpx;

// The slots share m_root, and files that one leaves are still there for the next. Each slot
// therefore writes the files it depends on, or removes the one that must be missing.
class TstLauncher : public QObject
{
    Q_OBJECT
    QTemporaryDir m_root;

    // Gives the real place of a path on the C: drive, which QPX_ROOT maps to the subfolder "c".
    QString drive(const QString& rel) const { return m_root.path() + QStringLiteral("/c/") + rel; }

    // Also makes the folders that the hand-off and the database go into, so it must be called
    // before either of them is written. `sgbd` is the rest of the last section and must be whole
    // lines ending in CR LF.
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

    // Replaces the whole file, so a second call stands for the menu writing over its earlier
    // hand-off.
    void writeHandoffFor(const QByteArray& text)
    {
        QFile f(drive(QStringLiteral("PRJ5/QPX/qpx_cadastro.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // A station on an SQLite database with an entry of history in companies 1 and 2.
    bool makeSqliteStation()
    {
        writeIni("Gerenciador de Banco de Dados=ACCESS\r\n");
        // The settings say ACCESS and the file is called .mdb, but what is made under that name is
        // an SQLite database, which the launcher then opens for that kind.
        ConnectionParams p;
        p.engine = Engine::SQLite;
        p.sqliteFile = drive(QStringLiteral("PRJ5/QPX/DATA/qpx_data.mdb"));
        // Creates the file or empties one left by an earlier slot, so that createSchema starts
        // without tables. An empty file is a valid empty database to SQLite.
        QFile(p.sqliteFile).open(QIODevice::WriteOnly);
        Database db(p);
        QString error;
        if (!db.open(&error) || !createSchema(db, &error)) {
            qWarning() << error;
            return false;
        }
        // Executa gives the number of rows changed, so 2 means that both went in. They have the
        // same code and differ in company, which lets a test tell whose entries a screen shows.
        return db.Executa(QStringLiteral("INSERT INTO Historico (Empresa, Codigo, Natureza, Nome) "
                                         "VALUES (1, 1, 'C', 'Histórico Um'), "
                                         "(2, 1, 'D', 'Histórico Dois')")) == 2;
    }

    // Windows made with this title that are still there, shown or not.
    static QList<QWidget*> registersMade(const QString& title)
    {
        // topLevelWidgets() includes hidden windows, which is needed because a register is made
        // well before it is shown.
        QList<QWidget*> made;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowTitle() == title) made << w;
        return made;
    }

    // Runs a whole start: load, first activation, the screen shown, closed, end.
    // `made`, when given, is the screen that must be the one shown.
    void runToTheEnd(launch::Launcher& l, QWidget* made = nullptr)
    {
        // The spy is set before inicia() so that an early end is not missed.
        QSignalSpy ended(&l, &launch::Launcher::terminou);
        l.inicia();
        // The screen comes from a first activation that needs the event loop, so this waits for it
        // instead of looking once. A check that fails in this helper returns only from the helper.
        QTRY_VERIFY(l.telaAberta() != nullptr);
        if (made) QCOMPARE(l.telaAberta(), made);
        // By the time the screen is open the hand-off must have been taken, or the next run would
        // open it again.
        QVERIFY(!QFile::exists(drive(QStringLiteral("PRJ5/QPX/qpx_cadastro.ini"))));
        QCOMPARE(l.telaAberta()->windowTitle(), QStringLiteral("Cadastro de Bancos"));
        l.telaAberta()->close();
        // The end may be signalled after close() has returned, hence another wait. The signal's
        // first argument is the exit code, 0 for a normal end.
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(ended.first().first().toInt(), 0);
    }

  private slots:
    // Runs before each slot: the environment and the globals belong to the whole process, so what
    // an earlier launcher left there must not reach the next.
    void init()
    {
        qputenv("QPX_ROOT", m_root.path().toLocal8Bit());
        globals() = GlobalState{};
    }

    void mariadbThroughTheOptionFile()
    {
        // The variable names a client option file for a server that can be reached. Without it the
        // test is skipped, unless the run declares MariaDB required; then it fails, so that a
        // missing setup does not look like a pass.
        const QString cnf = qEnvironmentVariable("QPX_TEST_MARIADB_CNF");
        if (cnf.isEmpty()) {
            if (test::mariadbRequired()) QFAIL("QPX_TEST_MARIADB_CNF is not set");
            QSKIP("no MariaDB server for this run (QPX_TEST_MARIADB_CNF)");
        }
        QPX_SCRATCH_DATABASE(scratch, QStringLiteral("mariadb"));
        // Made before the launcher, so that messages from carrega() are collected here and can be
        // checked or printed.
        test::ScriptedMessages msgs;
        // The settings carry only the database name and the path of the option file; the
        // credentials stay in that file.
        writeIni("Gerenciador de Banco de Dados=MYSQL\r\nBanco de Dados=" +
                 scratch.params().database.toUtf8() + "\r\nArquivo de Opcoes=" + cnf.toUtf8() +
                 "\r\n");
        writeHandoff();
        launch::Launcher l;
        QVERIFY2(l.carrega(), qPrintable(msgs.lastText()));
        QVERIFY(globals().BancoMySql);
        QVERIFY(globals().StringConexaoControles.isEmpty()); // no session connection for this kind
        QCOMPARE(acessoDados().engine(), Engine::MariaDB);
        // Made while the connection opened, and the one shown.
        const QList<QWidget*> registers = registersMade(QStringLiteral("Cadastro de Bancos"));
        // Exactly one: a second register with this title would mean that it had been made twice.
        QCOMPARE(registers.size(), 1);
        QWidget* made = registers.first();
        // carrega() makes the register but does not show it; that waits for the activation that
        // follows inicia().
        QVERIFY(!made->isVisible());
        // Passing the widget checks that the screen shown is the very one made ahead, not another
        // with the same title.
        runToTheEnd(l, made);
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
        // Only the password line is changed. Server and user stay as they were, so that the
        // refusal comes from the password and not from a server that cannot be found.
        for (const QByteArray& line : text.split('\n'))
            out += (line.startsWith("password=") ? "password=" + wrong : line) + "\n";
        const QString bad = m_root.path() + QStringLiteral("/bad.cnf");
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(out);
        // Closed here so that the content is on disk before the launcher reads it.
        f.close();

        test::ScriptedMessages msgs;
        writeIni("Gerenciador de Banco de Dados=MYSQL\r\nArquivo de Opcoes=" + bad.toUtf8() +
                 "\r\n");
        writeHandoff();
        launch::Launcher l;
        QVERIFY(!l.carrega());
        // One message and no more: the failure must not be reported a second time by a later step.
        QCOMPARE(msgs.shown.size(), 1);
        QCOMPARE(msgs.lastTitle(), QStringLiteral("Erro de Conexão"));
        // The server's own text has to reach the user, while the password that was tried must not
        // appear in it.
        QVERIFY(msgs.lastText().contains(QStringLiteral("Access denied")));
        QVERIFY(!msgs.lastText().contains(QString::fromUtf8(wrong)));
        // The hand-off file stays for the next attempt.
        QVERIFY(QFile::exists(drive(QStringLiteral("PRJ5/QPX/qpx_cadastro.ini"))));
    }

    void sqlServerKindThroughOdbc()
    {
        // No SQL Server here: the SQLite ODBC driver stands in for the ODBC path.
        QPX_SCRATCH_DATABASE(scratch, QStringLiteral("sqlite"));
        // The scratch connection is closed first, so that it holds nothing on the file when the
        // launcher opens it through ODBC.
        scratch.db().close();
        test::ScriptedMessages msgs;
        writeIni(
            "Gerenciador de Banco de Dados=SQLSERVER\r\nDriver ODBC=SQLite3\r\nBanco de Dados=" +
            scratch.file().toUtf8() + "\r\n");
        writeHandoff();
        launch::Launcher l;
        QVERIFY2(l.carrega(), qPrintable(msgs.lastText()));
        QVERIFY(globals().BancoSqlServer);
        // For this kind the session connection string is the same one that the data access uses,
        // unlike MariaDB, where it stays empty.
        QCOMPARE(globals().StringConexaoControles, acessoDados().StringConexao());
        // Only the beginning is compared, as more may follow. Server is empty because the settings
        // name none, and Database is the scratch file.
        QVERIFY(globals().StringConexaoControles.startsWith(
            QStringLiteral("Driver={SQLite3};Server=;Database=%1;").arg(scratch.file())));
        QCOMPARE(acessoDados().engine(), Engine::Odbc);
        // The accented name goes in as a bound value and is read back, which shows that text
        // outside ASCII survives the driver both ways.
        acessoDados().Executa(QStringLiteral("INSERT INTO Bancos (Codigo, Nome) VALUES (?, ?)"),
                              {341, QStringLiteral("Itaú Unibanco")});
        auto rs = acessoDados().AbreConsulta(QStringLiteral("SELECT Codigo, Nome FROM Bancos"));
        QVERIFY(!rs.eof());
        QCOMPARE(rs.field(QStringLiteral("Nome")).value.toString(),
                 QStringLiteral("Itaú Unibanco"));
        // The result set is closed before the run ends, so that no open query is left on the
        // connection.
        rs.close();
        runToTheEnd(l);
    }

    // A register a measuring tool adds for its run opens from the hand-off
    // file through the same start as the program's own.
    // What the run changes goes to the audit trail with the user, company
    // and screen of the hand-off file; a database made before the trail
    // existed gets its table at the start.
    void changesAreAuditedAsTheHandoffSays()
    {
        test::ScriptedMessages msgs;
        QVERIFY(makeSqliteStation());
        {
            // The older database is imitated in a block of its own, so that this connection is
            // gone before the launcher opens the file.
            ConnectionParams p;
            p.engine = Engine::SQLite;
            p.sqliteFile = drive(QStringLiteral("PRJ5/QPX/DATA/qpx_data.mdb"));
            Database older(p);
            QVERIFY(older.open(nullptr));
            QVERIFY(older.run(QStringLiteral("DROP TABLE Auditoria")));
        }
        writeHandoffFor("Empresa=1\r\nPrograma=cadastro_banco\r\nUsuario=7\r\n"
                        "NomeUsuario=Ana Souza\r\n");
        // From here on the trail can only work if the start made the table again, since it was
        // dropped above.
        launch::Launcher l;
        QVERIFY(l.carrega());
        QSignalSpy ended(&l, &launch::Launcher::terminou);
        l.inicia();
        // The insert waits for the screen: only when the activation has taken the hand-off are its
        // user, company and program the ones in force.
        QTRY_VERIFY(l.telaAberta() != nullptr);
        Entity banco(acessoDados(), *findTable(u"Bancos"));
        banco.setValue(u"Codigo", 3);
        banco.setValue(u"Nome", QStringLiteral("Banco Três"));
        // A plain insert through Entity is enough to leave a trail; nothing in the test writes to
        // it directly.
        QVERIFY2(banco.Inclui(), qPrintable(banco.lastError()));
        const std::vector<AuditRow> rows = readAuditRows(acessoDados(), {});
        // One change must give one row, so the trail is neither skipped nor written twice.
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].user, 7);
        QCOMPARE(rows[0].userName, QStringLiteral("Ana Souza"));
        QCOMPARE(rows[0].company, 1);
        QCOMPARE(rows[0].screen, QStringLiteral("cadastro_banco"));
        // The station is the host name, asked for with the same function so that the test holds on
        // any machine.
        QCOMPARE(rows[0].station, consultaNomeHost().nome);
        QCOMPARE(rows[0].operation, QStringLiteral("Inclusão"));
        l.telaAberta()->close();
        QTRY_COMPARE(ended.size(), 1);
        QVERIFY(msgs.shown.isEmpty());
    }

    void addedRegisterOpensFromTheHandoff()
    {
        test::ScriptedMessages msgs;
        writeIni("Gerenciador de Banco de Dados=ACCESS\r\n");
        QFile db(drive(QStringLiteral("PRJ5/QPX/DATA/qpx_data.mdb")));
        // Opening for writing is enough to create the file; it stays empty, since this screen
        // reads no data.
        QVERIFY(db.open(QIODevice::WriteOnly));
        db.close();
        // The first field is the name that "Programa=" must match. The launcher calls the function
        // with that name to make the window, so it has to return a new widget each time.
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
        // This title is set only inside the function above, so it proves that the window came from
        // there and not from the entry's own title.
        QCOMPARE(l.telaAberta()->windowTitle(), QStringLiteral("Tela acrescentada"));
        QVERIFY(!QFile::exists(drive(QStringLiteral("PRJ5/QPX/qpx_cadastro.ini"))));
        l.telaAberta()->close();
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(ended.first().first().toInt(), 0);
        QVERIFY(msgs.shown.isEmpty());
    }

    // The register is made while the connection opens, from the hand-off file
    // as it stood then; the file that the first activation takes decides what
    // opens: another company's entries here, not the ones read ahead.
    void handoffRewrittenWhileTheScreenWasMade()
    {
        test::ScriptedMessages msgs;
        QVERIFY(makeSqliteStation());
        writeHandoffFor("Empresa=1\r\nPrograma=cadastro_historico\r\n");
        launch::Launcher l;
        QVERIFY(l.carrega());
        // Written between carrega() and inicia(): the register already exists for company 1 when
        // the file starts to name company 2.
        writeHandoffFor("Empresa=2\r\nPrograma=cadastro_historico\r\n");
        QSignalSpy ended(&l, &launch::Launcher::terminou);
        l.inicia();
        QTRY_VERIFY(l.telaAberta() != nullptr);
        QCOMPARE(globals().DadosChamada.Empresa, 2);
        auto* grade = l.telaAberta()->findChild<ui::GridView*>();
        QVERIFY(grade);
        // Each company has one entry, so a count of 1 rules out both companies being listed
        // together, and the name below tells which one it is.
        QCOMPARE(grade->gridModel()->totalRows(), 1);
        QVERIFY(grade->gridModel()->rowValues(0).contains(QStringLiteral("Histórico Dois")));
        // Whether the first register is used again or replaced, only one may exist; a hidden
        // leftover would be counted here.
        QCOMPARE(registersMade(QStringLiteral("Cadastro de Histórico")).size(), 1);
        l.telaAberta()->close();
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(ended.first().first().toInt(), 0);
        QVERIFY2(msgs.shown.isEmpty(), qPrintable(msgs.lastText()));
        // After the end not even a hidden register may remain.
        QCOMPARE(registersMade(QStringLiteral("Cadastro de Histórico")).size(), 0);
    }

    // Taken away before the first activation: no screen, as with no file.
    void handoffGoneWhileTheScreenWasMade()
    {
        test::ScriptedMessages msgs;
        QVERIFY(makeSqliteStation());
        writeHandoff();
        launch::Launcher l;
        QVERIFY(l.carrega());
        // Removed after the register was made from it, so the launcher has a screen ready but no
        // longer a reason to show it.
        QVERIFY(QFile::remove(drive(QStringLiteral("PRJ5/QPX/qpx_cadastro.ini"))));
        QSignalSpy ended(&l, &launch::Launcher::terminou);
        l.inicia();
        // With no screen to close, the run must end by itself, again with code 0 and without a
        // message.
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(ended.first().first().toInt(), 0);
        QVERIFY(l.telaAberta() == nullptr);
        QVERIFY(msgs.shown.isEmpty());
    }

    // A connection that fails while the screen is made: the error alone, no
    // screen left behind, the hand-off file kept for the next attempt.
    void connectionFailsWhileTheScreenWasMade()
    {
        test::ScriptedMessages msgs;
        writeIni("Gerenciador de Banco de Dados=ACCESS\r\n");
        QFile db(drive(QStringLiteral("PRJ5/QPX/DATA/qpx_data.mdb")));
        QVERIFY(db.open(QIODevice::WriteOnly));
        // The file exists but is not a database: 4096 letters lack the header that SQLite looks
        // for. This keeps the case apart from the missing file, which has a test of its own.
        db.write(QByteArray(4096, 'x'));
        db.close();
        writeHandoff();
        {
            launch::Launcher l;
            QVERIFY(!l.carrega());
            QCOMPARE(msgs.shown.size(), 1);
            QCOMPARE(msgs.lastTitle(), QStringLiteral("Erro de Conexão"));
            // The register may already have been made when the connection failed, so none may be
            // left, hidden or shown, even while the launcher still exists.
            QCOMPARE(registersMade(QStringLiteral("Cadastro de Bancos")).size(), 0);
        }
        // Checked after the launcher is gone, so that its destruction is covered too.
        QVERIFY(QFile::exists(drive(QStringLiteral("PRJ5/QPX/qpx_cadastro.ini"))));
    }

    void accessKindWithMissingFileCreatesNothing()
    {
        test::ScriptedMessages msgs;
        writeIni("Gerenciador de Banco de Dados=ACCESS\r\n");
        // An earlier slot may have left a database in the shared folder.
        QFile::remove(drive(QStringLiteral("PRJ5/QPX/DATA/qpx_data.mdb")));
        launch::Launcher l;
        QVERIFY(!l.carrega());
        QCOMPARE(msgs.shown.size(), 1);
        // The message gives the path as the user knows it, with the drive letter, and not the real
        // place under the test's folder.
        QVERIFY(msgs.lastText().contains(QStringLiteral("C:\\PRJ5\\QPX\\DATA\\qpx_data.mdb")));
        // SQLite by default creates a file that is missing when it opens it. That would turn a
        // wrong path into an empty database, so the file must still be absent.
        QVERIFY(!QFile::exists(drive(QStringLiteral("PRJ5/QPX/DATA/qpx_data.mdb"))));
    }
};

// The registers are widgets, so this test needs the full application object and a platform to show
// windows on.
QTEST_MAIN(TstLauncher)
#include "tst_launcher.moc"
