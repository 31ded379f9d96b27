// The stored form of passwords that every program of the suite reads.
#include "services/password.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// One temporary folder stands in for the machine's drives during the whole run, and the settings
// file inside it is the state the tests share. It is deleted before each test function and data
// row, so a test that needs a setting writes it first and the others run with no settings file at
// all.
class tst_Password : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;

    // Writes c:\Tolvera.Net\qpx.ini of this test's machine folder.
    void writeSettings(const QByteArray& text)
    {
        // With QPX_ROOT pointing at the temporary folder, drive C: is its subfolder "c", so the
        // path here has to match the one named above.
        QVERIFY(QDir().mkpath(m_root.path() + "/c/Tolvera.Net"));
        QFile f(m_root.path() + "/c/Tolvera.Net/qpx.ini");
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file is closed when f goes out of scope at the end of this helper, which puts the
        // text on disk before the caller asks for the setting.
        f.write(text);
    }

  private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        // Set once before the first test, since the settings path is resolved through this
        // variable.
        qputenv("QPX_ROOT", m_root.path().toLocal8Bit());
        // A value inherited from the developer's shell must not take part in the run.
        qunsetenv("QPX_DRIVE_C");
    }

    // Qt Test calls this before every data row too. On the first call there is no file yet;
    // remove() then returns false, which is ignored.
    void init() { QFile::remove(m_root.path() + "/c/Tolvera.Net/qpx.ini"); }

    // The rows expect the offset 7 that applies without a setting: "a" is upper-cased to A (65)
    // and stored as H (72), while "3" (51) becomes ":" (58).
    void storedForm_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("lower case and digits") << "abc123"
                                               << "HIJ89:"
                                               << "ABC123";
        QTest::newRow("upper case") << "SENHA"
                                    << "ZLUOH"
                                    << "SENHA";
        QTest::newRow("ten characters") << "zz99zz99zz"
                                        << "aa@@aa@@aa"
                                        << "ZZ99ZZ99ZZ";
        QTest::newRow("accented") << "ação"
                                  << "HÎÊV"
                                  << "AÇÃO";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        // QString::toUpper() turns this letter into "SS", which would break the one-to-one length.
        // It is kept instead: 0xDF + 7 = 0xE6.
        QTest::newRow("sharp s keeps its one character") << "ß"
                                                         << "æ"
                                                         << "ß";
        // The Unicode capital of the micro sign is a Greek letter outside Windows-1252, so the
        // sign is kept: 0xB5 + 7 = 0xBC.
        QTest::newRow("micro sign stays") << "µ"
                                          << "¼"
                                          << "µ";
        // The capital lies far away in Unicode but is 0x9F in Windows-1252. The shift works on
        // that byte, giving 0xA6.
        QTest::newRow("upper case in the code page") << "ÿ" << QString(QChar(0xA6)) << "Ÿ";
    }

    // Decoding gives back the upper-case form, not what was typed: "abc123" returns as "ABC123".
    void storedForm()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        const qpx::ResultadoSenha encoded = qpx::CodificaSenha(typed);
        QVERIFY2(encoded.ok(), qPrintable(encoded.erro));
        QCOMPARE(encoded.texto, stored);
        QCOMPARE(encoded.texto.size(), typed.size());
        const qpx::ResultadoSenha decoded = qpx::DecodificaSenha(encoded.texto);
        QVERIFY2(decoded.ok(), qPrintable(decoded.erro));
        QCOMPARE(decoded.texto, shown);
    }

    // With 3, A (65) is stored as D (68). Several values are written within one process, so the
    // setting has to be read again after the file changes.
    void offsetFromTheSettings()
    {
        writeSettings("[SEGURANCA]\r\nDeslocamentoSenha=3\r\n");
        QCOMPARE(qpx::DeslocamentoSenha(), std::optional<int>(3));
        QCOMPARE(qpx::CodificaSenha(QStringLiteral("abc")).texto, QStringLiteral("DEF"));
        QCOMPARE(qpx::DecodificaSenha(QStringLiteral("DEF")).texto, QStringLiteral("ABC"));
    }

    // A key with nothing after the equals sign counts as not set, unlike the "0" row below, which
    // is an error.
    void emptySettingMeansTheDefault()
    {
        writeSettings("[SEGURANCA]\r\nDeslocamentoSenha=\r\n");
        QCOMPARE(qpx::DeslocamentoSenha(), std::optional<int>(qpx::kDeslocamentoSenhaPadrao));
    }

    void invalidSetting_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("zero") << QByteArray("0");
        QTest::newRow("negative") << QByteArray("-2");
        QTest::newRow("too large") << QByteArray("128");
        QTest::newRow("not a number") << QByteArray("sete");
    }

    // A bad setting must stop both directions instead of falling back to the default, and the
    // message names the key so that the user can find it.
    void invalidSetting()
    {
        QFETCH(QByteArray, value);
        writeSettings("[SEGURANCA]\nDeslocamentoSenha=" + value + "\n");
        QCOMPARE(qpx::DeslocamentoSenha(), std::nullopt);
        for (const qpx::ResultadoSenha& r : {qpx::CodificaSenha(QStringLiteral("abc")),
                                             qpx::DecodificaSenha(QStringLiteral("HIJ"))}) {
            QVERIFY(!r.ok());
            QVERIFY(r.texto.isEmpty());
            QVERIFY(r.erro.contains(QStringLiteral("DeslocamentoSenha")));
        }
    }

    void charactersThatCannotBeConverted_data()
    {
        QTest::addColumn<bool>("encoding");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("offset");
        // The large offset is needed to overflow: the capital of U+00F9 is 217, and 217 + 40 =
        // 257. With 7 it would still fit.
        QTest::newRow("past 255") << true << QStringLiteral(u"se\u00F9ha") << 40;
        QTest::newRow("outside the code page") << true << QStringLiteral(u"se\u0142ha") << 7;
        // The first two characters decode, but 3 - 7 is negative, and one bad character fails the
        // whole text.
        QTest::newRow("below 0") << false << QStringLiteral(u"HI\u0003") << 7;
        QTest::newRow("stored outside the code page") << false << QStringLiteral(u"H\u0142") << 7;
    }

    // The offset is passed in, so no settings file is needed. The error must not show the
    // password.
    void charactersThatCannotBeConverted()
    {
        QFETCH(bool, encoding);
        QFETCH(QString, text);
        QFETCH(int, offset);
        const qpx::ResultadoSenha r =
            encoding ? qpx::CodificaSenha(text, offset) : qpx::DecodificaSenha(text, offset);
        QVERIFY(!r.ok());
        QVERIFY(!r);
        QVERIFY(r.texto.isEmpty());
        QVERIFY(!r.erro.contains(text));
        // Encoding works on the upper-case form, so that form must not appear in the message
        // either.
        QVERIFY(!r.erro.contains(text.toUpper()));
    }
};

QTEST_GUILESS_MAIN(tst_Password)
#include "tst_password.moc"
