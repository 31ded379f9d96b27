// Reading a MariaDB client option file, since the driver cannot.
#include "data/connection.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace qpx;

// Writes option text to a file in a temporary directory, reads it back with readClientOptionFile
// and compares the five fields. An option the file leaves out is expected as an empty string, or 0
// for the port. A file that cannot be read gives no options at all, only an error text.
class TestClientOptions : public QObject
{
    Q_OBJECT

  private slots:
    void readsTheClientGroups_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("socket");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::newRow("plain")
            << QByteArray("[client]\nuser=qpx\npassword=s3cr3t\nsocket=/tmp/m.sock\nport=33061\n")
            << "qpx"
            << "s3cr3t"
            << "/tmp/m.sock"
            << "" << 33061;
        // A # outside quotes starts a comment, so host ends at db.local; inside quotes it belongs
        // to the value, giving a b#c.
        QTest::newRow("blanks, quotes, comments")
            << QByteArray("# conexão\n[client]\n  user = \"posto\"  \n; nada\npassword='a "
                          "b#c'\nhost=db.local # servidor\n")
            << "posto"
            << "a b#c"
            << ""
            << "db.local" << 0;
        // Port 3306 stands under [mysqld], so 0 is expected; the password under [mysql] must not
        // leak in either.
        QTest::newRow("other groups ignored")
            << QByteArray(
                   "[mysqld]\nuser=mysql\nport=3306\n[client]\nuser=qpx\n[mysql]\npassword=x\n")
            << "qpx"
            << ""
            << ""
            << "" << 0;
        // The user goes from a to b to c as the groups follow one another.
        QTest::newRow("later client groups win")
            << QByteArray("[client]\nuser=a\n[client-server]\nuser=b\n[client-mariadb]\nuser="
                          "c\nport=3307\n")
            << "c"
            << ""
            << ""
            << "" << 3307;
        // In the file the password reads "a\"b\\c", which must become a"b\c. The socket line ends
        // in CR LF, and the CR must not stay in the path.
        QTest::newRow("escapes, dashes, loose- and includes")
            << QByteArray(
                   "!include /nao/existe.cnf\n[CLIENT]\nloose-user=qpx\npassword=\"a\\\"b\\\\c\"\n"
                   "socket=/run/mysqld/mysqld.sock\r\n")
            << "qpx"
            << "a\"b\\c"
            << "/run/mysqld/mysqld.sock"
            << "" << 0;
    }
    void readsTheClientGroups()
    {
        QFETCH(QByteArray, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("client.cnf"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
        // Closed first, so that the buffered text is on disk when the reader opens the path.
        f.close();
        QString error;
        const std::optional<ClientOptions> o = readClientOptionFile(path, &error);
        QVERIFY2(o, qPrintable(error));
        QTEST(o->user, "user");
        QTEST(o->password, "password");
        QTEST(o->socket, "socket");
        QTEST(o->host, "host");
        QTEST(o->port, "port");
    }

    void aMissingFileSaysWhich()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("nenhum.cnf"));
        QString error;
        QVERIFY(!readClientOptionFile(path, &error));
        QVERIFY2(error.contains(QStringLiteral("nenhum.cnf")), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestClientOptions)
#include "tst_clientoptions.moc"
