// Reading the amounts typed or shown in the Brazilian form back into money.
#include "services/format.h"
#include "services/numbers.h"

#include <QTest>

using qpx::ErroNumero;
using qpx::Money;

Q_DECLARE_METATYPE(qpx::ErroNumero)

namespace qpx {
char* toString(const Money& m)
{
    return QTest::toString(m.toDecimalString());
}
} // namespace qpx

namespace {
using Reader = Money (*)(QStringView, ErroNumero*);
struct NamedReader
{
    const char* name;
    Reader read;
};
constexpr NamedReader kReaders[] = {{"ConverteNumero", qpx::ConverteNumero},
                                    {"ConverteValor", qpx::ConverteValor},
                                    {"ConvertePreco", qpx::ConvertePreco}};
} // namespace

class tst_Numbers : public QObject
{
    Q_OBJECT

  private slots:
    // Every reader reads every one of these texts alike: the texts of two- and
    // four-decimal fields have their decimal comma where the general reading
    // finds it, and other texts are read in full instead of cut at a fixed place.
    void reading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // decimal form of the amount
        QTest::addColumn<ErroNumero>("error");
        auto ok = [](const char* text, const char* expected) {
            QTest::addRow("\"%s\"", text)
                << QString::fromUtf8(text) << QString::fromLatin1(expected) << ErroNumero::Nenhum;
        };
        auto bad = [](const char* tag, const QString& text, ErroNumero error) {
            QTest::newRow(tag) << text << QStringLiteral("0") << error;
        };
        // General texts.
        ok("1.234.567,89", "1234567.89");
        ok("-12,5", "-12.5");
        ok("-5", "-5");
        ok("1234", "1234");
        ok("1.234", "1.234"); // the only separator is taken as the decimal one
        ok("-1.234,50", "-1234.5");
        ok("", "0");
        ok("+5", "5");
        // Two-decimal fields.
        ok("123.456,78", "123456.78");
        ok("12,50", "12.5");
        ok("0,00", "0");
        ok("999.999,99", "999999.99");
        ok("1.000.000,00", "1000000");
        ok("-1.234,56", "-1234.56");
        ok("5", "5");
        ok("12", "12");
        ok("12345", "12345");
        ok("12,5", "12.5");
        // Four-decimal fields.
        ok("1.234,5678", "1234.5678");
        ok("2,1990", "2.199");
        ok("999.999,9999", "999999.9999");
        ok("2,19", "2.19");
        ok("2,199", "2.199");
        // Blanks: around the text ignored, inside it taken as thousands separators.
        ok(" 12,50 ", "12.5");
        ok("   ", "0");
        ok("1 234,56", "1234.56");
        ok("1.234,56\t", "1234.56");
        // More than four decimals: half away from zero.
        ok("1,23455", "1.2346");
        ok("-1,23455", "-1.2346");
        ok("1,23454999", "1.2345");
        ok("0,00005", "0.0001");
        ok("0,00004", "0");
        // Range of the currency type; leading zeros do not count.
        ok("922.337.203.685.477,5807", "922337203685477.5807");
        ok("-922337203685477,5807", "-922337203685477.5807");
        ok("0000000000000000000000000000000000000001,5", "1.5");
        ok("922337203685477,58069", "922337203685477.5807");
        // Not numbers.
        bad("letters", QStringLiteral("abc"), ErroNumero::Invalido);
        bad("letter inside", QStringLiteral("12a5"), ErroNumero::Invalido);
        bad("empty sign", QStringLiteral("-"), ErroNumero::Invalido);
        bad("separator only", QStringLiteral(","), ErroNumero::Invalido);
        bad("two signs", QStringLiteral("--5"), ErroNumero::Invalido);
        bad("sign inside", QStringLiteral("1-2"), ErroNumero::Invalido);
        bad("sign last", QStringLiteral("12,50-"), ErroNumero::Invalido);
        bad("currency symbol", QStringLiteral("R$ 12,50"), ErroNumero::Invalido);
        bad("non-ASCII digit", QStringLiteral(u"١٢"), ErroNumero::Invalido);
        bad("40 digits", QString(40, u'9'), ErroNumero::Estouro);
        bad("just past the range", QStringLiteral("922337203685477,5808"), ErroNumero::Estouro);
        bad("rounded past the range", QStringLiteral("922337203685477,58075"), ErroNumero::Estouro);
        bad("negative past the range", QStringLiteral("-922337203685478"), ErroNumero::Estouro);
    }

    void reading()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(ErroNumero, error);
        const Money want = *Money::fromDecimalString(expected);
        for (const NamedReader& r : kReaders) {
            ErroNumero got = ErroNumero::Estouro;
            const Money value = r.read(text, &got);
            QVERIFY2(value == want && got == error,
                     qPrintable(QStringLiteral("%1 gave %2 (error %3)")
                                    .arg(QLatin1String(r.name), value.toDecimalString())
                                    .arg(int(got))));
            QCOMPARE(r.read(text, nullptr), want);
        }
    }

    void messagesForTheScreens()
    {
        QVERIFY(qpx::MensagemErroNumero(ErroNumero::Nenhum).isEmpty());
        QCOMPARE(qpx::MensagemErroNumero(ErroNumero::Invalido),
                 QStringLiteral("O valor informado não é um número válido."));
        QCOMPARE(qpx::MensagemErroNumero(ErroNumero::Estouro),
                 QStringLiteral("O valor informado excede o limite permitido."));
    }

    // What a field shows when it loses the focus reads back as the amount shown.
    void formattedFieldsReadBack_data()
    {
        QTest::addColumn<QString>("value");
        for (const char* v : {"0", "0.01", "12.5", "999.99", "1000", "123456.78", "999999.99",
                              "1234567.891", "-0.5", "-1234.5678", "2.1995", "98765432.1234"})
            QTest::newRow(v) << QString::fromLatin1(v);
    }

    void formattedFieldsReadBack()
    {
        QFETCH(QString, value);
        const Money m = *Money::fromDecimalString(value);
        QCOMPARE(qpx::ConverteValor(qpx::Format(m, "###,##0.00")), m.rounded(2));
        QCOMPARE(qpx::ConvertePreco(qpx::Format(m, "###,##0.0000")), m);
        QCOMPARE(qpx::ConverteNumero(qpx::Format(m, "##0.00")), m.rounded(2));
    }

    // The plain reading: a period is the decimal point and the first other
    // character ends the number, so Brazilian texts read short.
    void plainNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char* t, const char* e) {
            QTest::addRow("\"%s\"", t) << QString::fromUtf8(t) << QString::fromLatin1(e);
        };
        row("1.234,56", "1.234");
        row("0,50", "0");
        row("1412,00", "1412");
        row("7.65", "7.65");
        row("  12", "12");
        row("-3.5x", "-3.5");
        row("+8", "8");
        row("", "0");
        row("abc", "0");
        row(".5", "0.5");
        row("1 2", "1");
        row("2.00005", "2.0001");
        row("2.00004", "2");
        row("99999999999999999999", "922337203685477.5807");
    }
    void plainNumber()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(qpx::NumeroSimples(text), *Money::fromDecimalString(expected));
    }
};

QTEST_GUILESS_MAIN(tst_Numbers)
#include "tst_numbers.moc"
