// The settings file reader, the Windows path mapping and the launcher's reading
// of the database kind and folders.
#include "launch/settings.h"
#include "platform/inifile.h"
#include "platform/winpath.h"
#include "scriptedmessages.h"
#include "services/globals.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace qpx;

// Checks path mapping, settings reading and the launcher's start-up choices against a temporary
// folder tree that plays the part of the Windows drives. Qt Test calls init before each test
// function and each data row, so every run starts with QPX_ROOT pointing at that tree and with
// fresh global state. The tests write settings files into the tree, call the function under test,
// then compare its return value, the globals or the captured messages. The tree itself is shared
// by the whole run, so files written by one test are still there for the next.
class TstSettings : public QObject
{
    Q_OBJECT
    QTemporaryDir m_root;

    // Returns the host path. WriteOnly truncates, so a shorter file leaves no tail of an earlier
    // one, and the QFile destructor flushes and closes before the caller reads the bytes back.
    QString writeFile(const QString& rel, const QByteArray& bytes)
    {
        const QString path = m_root.path() + QLatin1Char('/') + rel;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    // LeTipoBanco and DefineUnidade take no path argument. They find this file because
    // c:\Tolvera.Net\qpx.ini maps to c/Tolvera.Net/qpx.ini under QPX_ROOT.
    void writeQpxIni(const QByteArray& bytes)
    {
        writeFile(QStringLiteral("c/Tolvera.Net/qpx.ini"), bytes);
    }

  private slots:
    void init()
    {
        qputenv("QPX_ROOT", m_root.path().toLocal8Bit());
        // A drive variable takes the place of the folder under QPX_ROOT, so one inherited from the
        // environment or left by an earlier test would send paths outside the tree.
        qunsetenv("QPX_DRIVE_C");
        qunsetenv("QPX_DRIVE_X");
        winpath::setCurrentDrive(QLatin1Char('C'));
        globals() = GlobalState{};
    }

    void mapping_data()
    {
        QTest::addColumn<QString>("windows");
        QTest::addColumn<QString>("host"); // relative to QPX_ROOT unless absolute
        QTest::newRow("upper drive") << "C:\\PRJ5\\QPX\\DATA\\x.mdb"
                                     << "c/PRJ5/QPX/DATA/x.mdb";
        QTest::newRow("lower drive") << "c:\\Tolvera.Net\\qpx.ini"
                                     << "c/Tolvera.Net/qpx.ini";
        // With no backslash after the colon the name still lands at the top of the drive's folder;
        // no current folder is put in between.
        QTest::newRow("drive relative") << "C:qpx_cadastro.ini"
                                        << "c/qpx_cadastro.ini";
        QTest::newRow("drive alone") << "D:"
                                     << "d";
        // Server and share become two ordinary folders under unc.
        QTest::newRow("unc") << "\\\\caixa01\\Automacao\\PEDIDO.TXT"
                             << "unc/caixa01/Automacao/PEDIDO.TXT";
        // The closing backslash survives as a slash, so a file name can be appended directly.
        QTest::newRow("rooted on current drive") << "\\PRJ5\\QPX\\"
                                                 << "c/PRJ5/QPX/";
        QTest::newRow("host path unchanged") << "/tmp/a b/c.ini"
                                             << "/tmp/a b/c.ini";
        QTest::newRow("relative with backslash") << "sub\\file.txt"
                                                 << "sub/file.txt";
    }
    void mapping()
    {
        QFETCH(QString, windows);
        QFETCH(QString, host);
        // Rows whose host path is not absolute are under QPX_ROOT, but for the
        // relative Windows path, which stays relative.
        const bool underRoot =
            !host.startsWith(QLatin1Char('/')) && !windows.startsWith(QLatin1String("sub"));
        QCOMPARE(winpath::map(windows), underRoot ? m_root.path() + QLatin1Char('/') + host : host);
    }

    void mappingHonoursDriveVariableAndCase()
    {
        QTemporaryDir x;
        qputenv("QPX_DRIVE_X", x.path().toLocal8Bit());
        // The variable replaces the whole drive folder, not just the root: the result has no x
        // part. The lower-case letter still selects QPX_DRIVE_X.
        QCOMPARE(winpath::map(QStringLiteral("x:\\a\\b")), x.path() + QStringLiteral("/a/b"));
        // An existing folder is found whatever the case the path is written in.
        QDir().mkpath(m_root.path() + QStringLiteral("/c/Tolvera.Net"));
        QCOMPARE(winpath::map(QStringLiteral("C:\\TOLVERA.NET\\qpx.ini")),
                 m_root.path() + QStringLiteral("/c/Tolvera.Net/qpx.ini"));
    }

    void leIni_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // One file holds several cases: spaces around the equals sign and at the line end, a
        // quoted value, a comment line that looks like a key, and a second section.
        const QByteArray base = "[LOCAL]\r\nDrive=C:\r\nDiretorio BD = \\PRJ5\\QPX\\DATA\\ \r\n"
                                "Nome do Banco de Dados=\"qpx_data.mdb\"\r\n; comment=1\r\n"
                                "[SGBD]\r\nGerenciador de Banco de Dados=ACCESS\r\n";
        QTest::newRow("plain") << base << "LOCAL"
                               << "Drive"
                               << "C:";
        QTest::newRow("case-insensitive section and key") << base << "local"
                                                          << "DIRETORIO bd"
                                                          << "\\PRJ5\\QPX\\DATA\\";
        QTest::newRow("quotes removed") << base << "LOCAL"
                                        << "Nome do Banco de Dados"
                                        << "qpx_data.mdb";
        QTest::newRow("missing key") << base << "LOCAL"
                                     << "Porta"
                                     << "";
        QTest::newRow("missing section") << base << "CUPOM FISCAL"
                                         << "Drive"
                                         << "";
        // Drive exists, but under LOCAL; the search must stop at the section's end.
        QTest::newRow("key of other section") << base << "SGBD"
                                              << "Drive"
                                              << "";
        // Outer spaces go first, then the pair of quotes. This file also ends its lines with a
        // bare LF.
        QTest::newRow("single quotes") << QByteArray("[A]\nk=  'x y'  \n") << "A"
                                       << "k"
                                       << "x y";
        QTest::newRow("unpaired quote kept") << QByteArray("[A]\nk=\"x\n") << "A"
                                             << "k"
                                             << "\"x";
        // Byte 0x80 is the euro sign in cp1252 but a control character in Latin-1, so this row
        // tells the two decodings apart.
        QTest::newRow("cp1252 text") << QByteArray("[A]\nk=Concei\xE7\xE3o \x80\n") << "A"
                                     << "k" << QStringLiteral("Concei\u00E7\u00E3o \u20AC");
        QTest::newRow("first of repeated key") << QByteArray("[A]\nk=1\nk=2\n") << "A"
                                               << "k"
                                               << "1";
        // Only the first equals sign separates key from value.
        QTest::newRow("value with =") << QByteArray("[A]\nk=a=b\n") << "A"
                                      << "k"
                                      << "a=b";
        QTest::newRow("long value cut to 254")
            << QByteArray("[A]\nk=" + QByteArray(300, 'x') + "\n") << "A"
            << "k" << QString(254, QLatin1Char('x'));
        // The explicit length of 12 is needed because the data starts with a zero byte; without it
        // the QByteArray would be empty. The last line, k, has no equals sign.
        QTest::newRow("binary garbage") << QByteArray("\x00\xff[A\x01]\n\x00=\x00\nk", 12) << "A"
                                        << "k"
                                        << "";
    }
    void leIni()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QString path = writeFile(QStringLiteral("t.ini"), file);
        QCOMPARE(LeIni(section, key, path), value);
    }

    void leIniSurvivesHugeLineAndMissingFile()
    {
        QByteArray big = "[A]\nx=" + QByteArray(10 * 1024 * 1024, 'z') + "\nk=ok\n";
        const QString path = writeFile(QStringLiteral("big.ini"), big);
        // The key after the 10 MiB line must still be found, so cutting a long value may not
        // disturb the reading of later lines.
        QCOMPARE(LeIni(QStringLiteral("A"), QStringLiteral("k"), path), QStringLiteral("ok"));
        QCOMPARE(LeIni(QStringLiteral("A"), QStringLiteral("x"), path).size(), 254);
        // A missing file reads like a missing key: an empty value.
        QCOMPARE(LeIni(QStringLiteral("A"), QStringLiteral("k"),
                       m_root.path() + QStringLiteral("/none.ini")),
                 QString());
    }

    void kindIsComparedExactly_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("flag"); // 0 none, 1 access, 2 mysql, 3 sqlserver, 4 oracle
        QTest::newRow("ACCESS") << "ACCESS" << 1;
        // The kind is case-sensitive, unlike section and key names in LeIni.
        QTest::newRow("access lower") << "access" << 0;
        QTest::newRow("MYSQL") << "MYSQL" << 2;
        QTest::newRow("SQLSERVER") << "SQLSERVER" << 3;
        QTest::newRow("ORACLE") << "ORACLE" << 4;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("other") << "POSTGRES" << 0;
    }
    void kindIsComparedExactly()
    {
        QFETCH(QString, kind);
        QFETCH(int, flag);
        writeQpxIni("[SGBD]\r\nGerenciador de Banco de Dados=" + kind.toLatin1() + "\r\n");
        // With MYSQL, two flags left standing would make the sum below 3 instead of 1.
        globals().BancoAccess = globals().BancoOracle = true; // cleared first
        launch::LeTipoBanco();
        const auto& g = globals();
        // The sum proves that no second flag is set; for an unknown or empty kind it must be 0.
        QCOMPARE(int(g.BancoAccess) + int(g.BancoMySql) + int(g.BancoSqlServer) +
                     int(g.BancoOracle),
                 flag ? 1 : 0);
        QCOMPARE(g.BancoAccess, flag == 1);
        QCOMPARE(g.BancoMySql, flag == 2);
        QCOMPARE(g.BancoSqlServer, flag == 3);
        QCOMPARE(g.BancoOracle, flag == 4);
    }

    void defineUnidadeSetsFolderAndConnectionTexts()
    {
        // Captures the message boxes, so it has to exist before DefineUnidade runs.
        test::ScriptedMessages msgs;
        writeQpxIni("[LOCAL]\r\nDrive=C:\r\nDiretorio BD=\\PRJ5\\QPX\\DATA\\\r\n"
                    "Nome do Banco de Dados=qpx_data.mdb\r\n");
        // DefineUnidade makes this the working folder, so it must exist first.
        QDir().mkpath(m_root.path() + QStringLiteral("/c/PRJ5/QPX/DATA"));
        const QString before = QDir::currentPath();
        QVERIFY(launch::DefineUnidade());
        // Canonical paths are compared because the temporary folder may be reached through a
        // symbolic link.
        QCOMPARE(QDir::current().canonicalPath(),
                 QDir(m_root.path() + QStringLiteral("/c/PRJ5/QPX/DATA")).canonicalPath());
        // The working folder belongs to the whole process and is put back for the tests that
        // follow.
        QDir::setCurrent(before);
        QVERIFY(msgs.shown.isEmpty());
        QCOMPARE(launch::stringConexaoAccessControles(),
                 QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;"
                                "Data Source=C:\\PRJ5\\QPX\\DATA\\qpx_data.mdb"));
        QCOMPARE(launch::stringConexaoAccessSessao(),
                 QStringLiteral("Driver={Microsoft Access Driver (*.mdb)};"
                                "Dbq=C:\\PRJ5\\QPX\\DATA\\qpx_data.mdb;Uid=Admin;Pwd=;"));
    }

    void defineUnidadeReportsUnmappedDrive()
    {
        test::ScriptedMessages msgs;
        // No test creates a z folder under the root, so drive Z: leads nowhere.
        writeQpxIni("[LOCAL]\r\nDrive=Z:\r\nDiretorio BD=\\PRJ5\\QPX\\DATA\\\r\n");
        QVERIFY(!launch::DefineUnidade());
        QCOMPARE(msgs.shown.size(), 1);
        QCOMPARE(msgs.lastTitle(), QStringLiteral("Erro de definição de Unidade!"));
        QCOMPARE(msgs.shown.last().icon, MsgIcon::Critical);
        // The comparison is exact, including the mix of CRLF and bare LF and the settings file's
        // Windows path on the last line.
        QCOMPARE(
            msgs.lastText(),
            QStringLiteral("Não foi possível definir a unidade: Z:\r\nSe o problema continuar "
                           "não será possível acessar o banco de dados.\n\nPode ser que a "
                           "unidade 'Z:' não esteja mapeada na rede.\r\nc:\\Tolvera.Net\\qpx.ini"));
        // Values read before the failure stay set.
        QCOMPARE(globals().ConfiguracaoLocal.DiretorioBD, QStringLiteral("\\PRJ5\\QPX\\DATA\\"));
    }
};

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc file is
// included here because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TstSettings)
#include "tst_settings.moc"
