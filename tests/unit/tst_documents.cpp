// Check digits of CPF and CNPJ, with the message the customer and supplier
// registers show, and the punctuation of phone numbers.
#include "scriptedmessages.h"
#include "services/documents.h"
#include "services/phone.h"

#include <QTest>

using qpx::test::ScriptedMessages;

// Each check-digit row gives a number and the exact message expected for it, where an empty
// message stands for a valid number. The test slot turns that into three checks: the return value,
// the count of message boxes and their content. The phone slots run FormataTelefone and
// LimpaTelefone as a pair, so that a number survives the round trip, and then feed LimpaTelefone
// bare numbers that only look formatted by their length.
class tst_Documents : public QObject
{
    Q_OBJECT

  private slots:
    void cpf_data()
    {
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<QString>("message"); // empty when valid
        QTest::newRow("valid") << "52998224725"
                               << "";
        // The weighted sum is 9*10 + 3*9 + 2*2 = 121, a multiple of 11, so 11 minus the remainder
        // would be 11 and the digit becomes 0.
        QTest::newRow("first remainder 0 gives 0") << "93000000208"
                                                   << "";
        // Here the sum is 90 + 27 + 3 + 2 = 122, remainder 1, so 11 minus the remainder would be
        // the two-digit 10 and the digit is again 0.
        QTest::newRow("first remainder 1 gives 0") << "93000001107"
                                                   << "";
        QTest::newRow("all zeros") << "00000000000"
                                   << "";
        QTest::newRow("wrong second digit")
            << "52998224724"
            << "O CPF: 529.982.247-24 está com o dígito errado!\nO dígito correto é: \"25\"";
        // The second digit expected in the message follows from the corrected first digit: with 2
        // it is 5, while the typed 1 would have led to 7.
        QTest::newRow("wrong first digit")
            << "52998224715"
            << "O CPF: 529.982.247-15 está com o dígito errado!\nO dígito correto é: \"25\"";
        // With A as 0 the first sum is 192, remainder 5, digit 6; the second is 240, remainder 9,
        // digit 2.
        QTest::newRow("letter counts as 0") << "12345678A62"
                                            << "";
        QTest::newRow("letter in a check digit")
            << "5299822472X"
            << "O CPF: 529.982.247-2X está com o dígito errado!\nO dígito correto é: \"25\"";
    }

    void cpf()
    {
        QFETCH(QString, cpf);
        QFETCH(QString, message);
        // Created anew for each row, so the counts below cover this call alone.
        ScriptedMessages box;
        QCOMPARE(qpx::ValidaCPF(cpf), message.isEmpty());
        if (message.isEmpty()) {
            QVERIFY(box.shown.isEmpty());
            return;
        }
        QCOMPARE(box.shown.size(), 1);
        QCOMPARE(box.lastText(), message);
        QCOMPARE(box.lastTitle(), QStringLiteral("Dígito de CPF Inválido!"));
        QCOMPARE(box.shown.last().icon, qpx::MsgIcon::Information);
    }

    void cnpj_data()
    {
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<QString>("message"); // empty when valid
        QTest::newRow("valid") << "11222333000181"
                               << "";
        // A letter weighs its character code minus 48, so A is 17 and E is 21. The first sum is
        // 459, remainder 8, digit 3; the second is 424, remainder 6, digit 5.
        QTest::newRow("valid alphanumeric") << "12ABC34501DE35"
                                            << "";
        QTest::newRow("wrong digit")
            << "11222333000180"
            << "O CNPJ: 11.222.333/0001-80 está com o dígito errado!\nO dígito correto é: \"81\"";
        QTest::newRow("alphanumeric, wrong digit")
            << "12ABC34501DE36"
            << "O CNPJ: 12.ABC.345/01DE-36 está com o dígito errado!\nO dígito correto é: \"35\"";
        // Lower case letters count as 0 here: the sums are 99 and 115, with remainders 0 and 5,
        // which gives 06 instead of 35.
        QTest::newRow("lower case is not a valid character")
            << "12abc34501de35"
            << "O CNPJ: 12.abc.345/01de-35 está com o dígito errado!\nO dígito correto é: \"06\"";
    }

    void cnpj()
    {
        QFETCH(QString, cnpj);
        QFETCH(QString, message);
        ScriptedMessages box;
        QCOMPARE(qpx::ValidaCNPJ(cnpj), message.isEmpty());
        if (message.isEmpty()) {
            QVERIFY(box.shown.isEmpty());
            return;
        }
        QCOMPARE(box.shown.size(), 1);
        QCOMPARE(box.lastText(), message);
        QCOMPARE(box.lastTitle(), QStringLiteral("Dígito de CGC Inválido!"));
        QCOMPARE(box.shown.last().icon, qpx::MsgIcon::Information);
    }

    void phones_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("shown");
        QTest::newRow("7 digits") << "1234567"
                                  << "123-4567";
        QTest::newRow("8 digits") << "12345678"
                                  << "1234-5678";
        // Ten and eleven digits start with a three-digit area code, zero included; the last four
        // always follow the hyphen, so only the middle part varies between three and four.
        QTest::newRow("10 digits") << "0113456789"
                                   << "(011) 345-6789";
        QTest::newRow("11 digits") << "01134567890"
                                   << "(011) 3456-7890";
        QTest::newRow("9 digits kept") << "123456789"
                                       << "123456789";
        QTest::newRow("12 digits kept") << "123456789012"
                                        << "123456789012";
        QTest::newRow("6 digits kept") << "123456"
                                       << "123456";
        QTest::newRow("empty") << ""
                               << "";
    }

    // Leaving the field formats, entering it and storing clean it again.
    void phones()
    {
        QFETCH(QString, digits);
        QFETCH(QString, shown);
        QCOMPARE(qpx::FormataTelefone(digits), shown);
        QCOMPARE(qpx::LimpaTelefone(shown), digits);
    }

    // These lengths match the four punctuated forms: 8 for 123-4567, 9 for 1234-5678, 14 and 15
    // for those with an area code. Cleaning by length alone would drop real digits.
    void bareNumbersAreNeverCut_data()
    {
        QTest::addColumn<QString>("digits");
        for (const char* d : {"12345678", "123456789", "12345678901234", "123456789012345"})
            QTest::newRow(d) << QString::fromLatin1(d);
    }

    // Lengths that a formatted number can have, but without its punctuation.
    void bareNumbersAreNeverCut()
    {
        QFETCH(QString, digits);
        QCOMPARE(qpx::LimpaTelefone(digits), digits);
    }

    void phoneLengthsIgnoreSurroundingBlanks()
    {
        // The length is taken without blanks, the pieces from the text as given.
        QCOMPARE(qpx::FormataTelefone(u"1234567 "), QStringLiteral("123-4567"));
        // With its blank this text has nine characters, the length of 1234-5678, so counting the
        // blank would pick the wrong form.
        QCOMPARE(qpx::LimpaTelefone(u"123-4567 "), QStringLiteral("1234567"));
    }
};

QTEST_GUILESS_MAIN(tst_Documents)
#include "tst_documents.moc"
