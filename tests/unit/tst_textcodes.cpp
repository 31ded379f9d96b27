// The account-code mask of the chart of accounts and the SQL text helpers.
#include "services/accountmask.h"
#include "services/globals.h"
#include "services/sqlliteral.h"

#include <QTest>

// The account tests are plain text conversions, while the literal tests depend on the database
// flags in qpx::globals(), which they set before calling the helpers.
class tst_TextCodes : public QObject
{
    Q_OBJECT

  private slots:
    // Runs after each test function and data row, so a database flag set by one row cannot change
    // the literals expected by the next.
    void cleanup() { qpx::globals() = qpx::GlobalState{}; }

    // A code's length decides its level. The digit groups are 1, 1, 2, 2 and 3 long, so valid
    // lengths are 1, 2, 4, 6 and 9: "1203" splits into 1, 2 and 03.
    void accountLevels_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("masked");
        QTest::newRow("level 1") << "1"
                                 << "1";
        QTest::newRow("level 2") << "12"
                                 << "1.2";
        QTest::newRow("level 3") << "1203"
                                 << "1.2.03";
        QTest::newRow("level 4") << "120304"
                                 << "1.2.03.04";
        QTest::newRow("level 5") << "120304005"
                                 << "1.2.03.04.005";
    }

    // Masking and unmasking must undo each other at every level, and the result must be recognised
    // as masked.
    void accountLevels()
    {
        QFETCH(QString, code);
        QFETCH(QString, masked);
        QCOMPARE(qpx::MascaraConta(code), masked);
        QCOMPARE(qpx::RetiraMascaraConta(masked), code);
        QVERIFY(qpx::ContaMascarada(masked));
    }

    // These lengths (3, 5, 7, 8 and 10) fall between or beyond the levels. Each code also serves
    // as its row's name.
    void accountCodesOfNoLevel_data()
    {
        QTest::addColumn<QString>("code");
        for (const char* c : {"123", "12345", "1234567", "12345678", "1234567890"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }

    // A code that fits no level comes back unchanged rather than partly dotted.
    void accountCodesOfNoLevel()
    {
        QFETCH(QString, code);
        QCOMPARE(qpx::MascaraConta(code), code);
        QVERIFY(!qpx::ContaMascarada(code));
    }

    void accountMaskDetails()
    {
        // Lengths are counted without surrounding blanks.
        QCOMPARE(qpx::MascaraConta(u"12 "), QStringLiteral("1.2"));
        // Counted with its blank the text has 4 characters; without it, 3, which is the masked
        // length of level 2.
        QCOMPARE(qpx::RetiraMascaraConta(u"1.2 "), QStringLiteral("12"));
        // Five characters lie between the masked lengths 3 and 6, so the dots stay.
        QCOMPARE(qpx::RetiraMascaraConta(u"1.2.0"), QStringLiteral("1.2.0"));
        QVERIFY(!qpx::ContaMascarada(u""));
        // Level 1 has no dots, so a single digit is already its own masked form.
        QVERIFY(qpx::ContaMascarada(u"7"));
    }

    // The kind column selects the flag that the test sets. Kind 4 matches none, and the expected
    // literals are then 1 and 0. Access alone writes true as -1.
    void booleanLiterals_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("yes");
        QTest::addColumn<QString>("no");
        QTest::newRow("Access") << 0 << "-1"
                                << "0";
        QTest::newRow("SQL Server") << 1 << "1"
                                    << "0";
        QTest::newRow("MariaDB") << 2 << "1"
                                 << "0";
        QTest::newRow("Oracle") << 3 << "1"
                                << "0";
        QTest::newRow("none set") << 4 << "1"
                                  << "0";
    }

    // All four flags are assigned from one number, so at most one is true.
    void booleanLiterals()
    {
        QFETCH(int, kind);
        QFETCH(QString, yes);
        QFETCH(QString, no);
        qpx::GlobalState& g = qpx::globals();
        g.BancoAccess = kind == 0;
        g.BancoSqlServer = kind == 1;
        g.BancoMySql = kind == 2;
        g.BancoOracle = kind == 3;
        QCOMPARE(qpx::ValorLogico(true), yes);
        QCOMPARE(qpx::ValorLogico(false), no);
    }

    // Each apostrophe inside the text is doubled and one is added at both ends, so a text of two
    // apostrophes becomes six.
    void quotedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("mariadb");
        QTest::addColumn<QString>("literal");
        QTest::newRow("plain") << "consulta_fornecedor" << false << "'consulta_fornecedor'";
        QTest::newRow("apostrophe") << "D'Ávila" << false << "'D''Ávila'";
        QTest::newRow("only quotes") << "''" << false << "''''''";
        QTest::newRow("empty") << "" << false << "''";
        QTest::newRow("backslash kept elsewhere") << "a\\b" << false << "'a\\b'";
        // MariaDB by default reads a backslash as an escape. Were it not doubled, it would consume
        // the first of the two apostrophes, the second would end the literal, and the rest would
        // be read as SQL.
        QTest::newRow("backslash doubled on MariaDB")
            << "a\\' OR 1=1" << true << "'a\\\\'' OR 1=1'";
    }

    void quotedText()
    {
        QFETCH(QString, text);
        QFETCH(bool, mariadb);
        QFETCH(QString, literal);
        qpx::globals().BancoMySql = mariadb;
        QCOMPARE(qpx::EntreAspas(text), literal);
    }

    // Pieces count from 1, and a piece exists only when "|@|" follows it. That is why B is not
    // found in "A|@|B", while numbers out of range give an empty text instead of an error.
    void pieces_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("piece");
        QTest::newRow("second of two") << 2 << "A|@|B|@|"
                                       << "B";
        QTest::newRow("first of two") << 1 << "A|@|B|@|"
                                      << "A";
        QTest::newRow("past the last") << 3 << "A|@|B|@|"
                                       << "";
        QTest::newRow("no final separator") << 2 << "A|@|B"
                                            << "";
        // Two separators in a row enclose an empty piece 2; C is piece 3 and must not move up.
        QTest::newRow("empty piece") << 2 << "A|@||@|C|@|"
                                     << "";
        QTest::newRow("empty text") << 1 << ""
                                    << "";
        QTest::newRow("zero") << 0 << "A|@|"
                              << "";
        QTest::newRow("negative") << -1 << "A|@|"
                                  << "";
        QTest::newRow("hand-back flag") << 1 << "True|@|"
                                        << "True";
        // "|@b" shares two characters with the separator; only the full three end a piece.
        QTest::newRow("separator look-alike inside") << 1 << "a|@b|@|"
                                                     << "a|@b";
    }

    void pieces()
    {
        QFETCH(int, n);
        QFETCH(QString, text);
        QFETCH(QString, piece);
        QCOMPARE(qpx::PegaCampo(qint16(n), text), piece);
    }
};

QTEST_GUILESS_MAIN(tst_TextCodes)
#include "tst_textcodes.moc"
