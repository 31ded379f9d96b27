// The forms the ODBC dialects write for Access and SQL Server, which no test
// server here can run; SQLite and MariaDB run theirs in tst_database.
#include "data/dialect.h"

#include <QtTest>

using namespace qpx;

// Compares the exact SQL text the dialect objects write with fixed strings; it opens no database.
// Qt calls each _data slot before the test of the same name and then runs that test once per row.
// The first pair builds the dialect's pieces while it fills the rows, so its body only compares.
// The second passes on an engine and a raw name, and its body does the quoting.
class TestDialect : public QObject
{
    Q_OBJECT

  private slots:
    void odbcWritesWhatTheServerReads_data()
    {
        QTest::addColumn<bool>("sqlServer");
        QTest::addColumn<QString>("piece");
        QTest::addColumn<QString>("expected");
        const QDate day(2024, 1, 31);
        for (bool sqlServer : {false, true}) {
            const Dialect& d = dialectFor(Engine::Odbc, sqlServer);
            // The prefix tells the two passes of the loop apart in the test output, since both use
            // the same row names.
            const QString s =
                sqlServer ? QStringLiteral("sqlserver: ") : QStringLiteral("access: ");
            QTest::newRow(qPrintable(s + "name"))
                << sqlServer << d.id(u"Tanque_Combustivel.Numero do Tanque")
                << QStringLiteral("[Tanque_Combustivel].[Numero do Tanque]");
            QTest::newRow(qPrintable(s + "true"))
                << sqlServer << d.boolLiteral(true)
                << (sqlServer ? QStringLiteral("1") : QStringLiteral("-1"));
            QTest::newRow(qPrintable(s + "false"))
                << sqlServer << d.boolLiteral(false) << QStringLiteral("0");
            QTest::newRow(qPrintable(s + "date"))
                << sqlServer << d.dateLiteral(day)
                << (sqlServer ? QStringLiteral("'2024-01-31'") : QStringLiteral("#2024/01/31#"));
            // An invalid QDate is not written as NULL: it becomes the zero date, 30 December 1899.
            QTest::newRow(qPrintable(s + "zero date"))
                << sqlServer << d.dateLiteral(QDate())
                << (sqlServer ? QStringLiteral("'1899-12-30'") : QStringLiteral("#1899/12/30#"));
            // The query joins both row limits, as a caller that serves every engine does. Here
            // top1() has to give "TOP 1 " with its blank and limit1() nothing, or the text would
            // differ.
            QTest::newRow(qPrintable(s + "first row"))
                << sqlServer
                << QStringLiteral("SELECT ") + d.top1() + QStringLiteral("Codigo FROM Bomba") +
                       d.limit1()
                << QStringLiteral("SELECT TOP 1 Codigo FROM Bomba");
            // The % and _ of the typed text go into brackets so that LIKE takes them literally;
            // only the outer two % remain wildcards.
            QTest::newRow(qPrintable(s + "pattern"))
                << sqlServer << d.containsPattern(QStringLiteral("50%_a"))
                << QStringLiteral("%50[%][_]a%");
        }
    }
    void odbcWritesWhatTheServerReads()
    {
        QFETCH(QString, piece);
        QTEST(piece, "expected");
    }

    void namesAreAlwaysQuoted_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // The engine goes through the table as an int and is cast back in the test.
        const int sqlite = int(Engine::SQLite), mariadb = int(Engine::MariaDB),
                  odbc = int(Engine::Odbc);
        QTest::newRow("sqlite: plain") << sqlite << "Nome"
                                       << "[Nome]";
        QTest::newRow("sqlite: table and column") << sqlite << "Tanque_Combustivel.Numero do Tanque"
                                                  << "[Tanque_Combustivel].[Numero do Tanque]";
        QTest::newRow("sqlite: opening bracket first") << sqlite << "[x"
                                                       << "[[x]";
        // Inside brackets SQLite has no way to write a closing bracket, so such a name takes
        // double quotes instead.
        QTest::newRow("sqlite: closing bracket") << sqlite << "a]b"
                                                 << "\"a]b\"";
        // Within double quotes a quote is doubled: a]"b becomes "a]""b".
        QTest::newRow("sqlite: both quotes") << sqlite << "a]\"b"
                                             << "\"a]\"\"b\"";
        QTest::newRow("sqlite: bracketed") << sqlite << "[Nome]"
                                           << "\"[Nome]\"";
        QTest::newRow("mariadb: plain") << mariadb << "Nome"
                                        << "`Nome`";
        QTest::newRow("mariadb: backtick first") << mariadb << "`x"
                                                 << "```x`";
        QTest::newRow("mariadb: backtick inside") << mariadb << "a`b"
                                                  << "`a``b`";
        QTest::newRow("mariadb: table and column") << mariadb << "Bomba.Preco de Venda"
                                                   << "`Bomba`.`Preco de Venda`";
        // Only the closing bracket is doubled: after the opening [ come [x and ]], then the final
        // ].
        QTest::newRow("odbc: bracket first") << odbc << "[x]"
                                             << "[[x]]]";
    }
    void namesAreAlwaysQuoted()
    {
        QFETCH(int, engine);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(dialectFor(Engine(engine), true).id(name), expected);
    }
};

QTEST_GUILESS_MAIN(TestDialect)
#include "tst_dialect.moc"
