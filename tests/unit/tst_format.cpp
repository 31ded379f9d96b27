// Numbers, dates and times as a Brazilian desktop shows them, whatever the
// locale of the machine running the program.
#include "services/format.h"

#include <QLocale>
#include <QTest>

using qpx::Format;
using qpx::Money;

namespace {
// Amounts are given as decimal text rather than as a double, so that a tie such as 2.345 reaches
// the formatter exactly.
Money money(const char* decimal)
{
    const auto m = Money::fromDecimalString(QString::fromLatin1(decimal));
    // qFatal ends the program, so the dereference below is not reached with an empty optional.
    if (!m) qFatal("bad test value %s", decimal);
    return *m;
}
} // namespace

// The tables pair a value and a Windows-style pattern with the exact text expected, and one slot
// per kind of value passes them to the Format overloads for money, whole numbers and moments.
// initTestCase runs before the other slots and sets a foreign default locale for all of them, so a
// formatter that relied on that default would write the wrong separators.
class tst_Format : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        // A machine set to another language must still write the Brazilian form.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void amounts_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        auto row = [](const char* value, const char* pattern, const char* expected) {
            // The value and pattern form the row's name, so each pair may appear once only if
            // names are to stay distinct. They are passed as arguments, so a percent sign in a
            // pattern is not read as a printf directive.
            QTest::addRow("%s with %s", value, pattern)
                << QString::fromLatin1(value) << QString::fromLatin1(pattern)
                << QString::fromUtf8(expected);
        };
        // The display patterns of the screens, logs and messages.
        row("5", "00", "05");
        // A pattern sets the least number of whole digits, not the most: the extra ones are
        // written in full.
        row("123", "00", "123");
        row("0", "#0", "0");
        row("7", "#0", "7");
        row("0", "##0", "0");
        // From the first 0 onwards every whole position is filled, so #000 pads to three digits.
        row("7", "#000", "007");
        row("1234", "#000", "1234");
        row("42", "###0", "42");
        row("3.7", "0", "4");
        // The third decimal rounds 2.1995 up to 2.200, and the zeros stay because the pattern asks
        // for them with 0.
        row("2.1995", "0.000", "2,200");
        row("12.5", "##0.00", "12,50");
        row("0", "##0.00", "0,00");
        row("0.5", "###,##0.00", "0,50");
        row("1234567.891", "###,##0.00", "1.234.567,89");
        row("2.199", "###,##0.0000", "2,1990");
        row("1234.5678", "###,##0.0000", "1.234,5678");
        row("12345.6", "####,##0.0000", "12.345,6000");
        row("12345678.9", "##,###,##0.00", "12.345.678,90");
        row("123456789", "###,###,##0.00", "123.456.789,00");
        // The comma in a pattern turns on grouping by three; unused # positions leave neither
        // digits nor separators behind.
        row("15000", "####,###,##0", "15.000");
        row("0", "####,###,##0", "0");
        row("999", "##,##0", "999");
        row("1000", "##,##0", "1.000");
        row("3.4567", "##,##0.000", "3,457");
        row("12345.6785", "##,##0.000", "12.345,679");
        row("1234567890", "#########0", "1234567890");
        row("123.456", "00000000.00", "00000123,46");
        // The largest amount the type holds, 9223372036854775807 units of a ten-thousandth;
        // passing through a double would lose its last digits.
        row("922337203685477.5807", "###,##0.0000", "922.337.203.685.477,5807");
        // Negative numbers as the Windows formatter writes them.
        row("-1234.56", "###,##0.00", "-1.234,56");
        // The sign comes on top of the eight padded digits and takes none of their places.
        row("-5", "00000000.00", "-00000005,00");
        row("-7", "00", "-07");
        // Hidden decimals: half away from zero, on both sides of zero.
        row("2.345", "0.00", "2,35");
        row("-2.345", "0.00", "-2,35");
        row("2.3449", "0.00", "2,34");
        // Rounding half to even would give 2 here; the 3.5 row alone could not tell the two rules
        // apart.
        row("2.5", "0", "3");
        row("3.5", "0", "4");
        row("-2.5", "0", "-3");
        row("0.0005", "0.000", "0,001");
        row("-0.0005", "0.000", "-0,001");
        row("9.995", "##0.00", "10,00");
        // The carry runs through all the nines and adds a fourth whole digit, so grouping must be
        // worked out after rounding.
        row("999.9995", "###,##0.000", "1.000,000");
        // A value that rounds to zero is written without a sign.
        row("-0.001", "0.00", "0,00");
        row("-0.4", "#0", "0");
        // "#" writes only significant digits; decimal "#" only when not zero.
        row("0", "#", "");
        // With no 0 before the decimal point, a whole part of zero is left out altogether.
        row("0.5", "#.00", ",50");
        // The decimal comma is written because the pattern has a point, even when no decimal
        // follows it.
        row("5", "0.##", "5,");
        row("5.1", "0.0#", "5,1");
        row("5.125", "0.0#", "5,13");
        // Literal text, escapes and percent.
        row("1234.5", "R$ #,##0.00", "R$ 1.234,50");
        // The minus goes before the literal text, not next to the digits.
        row("-1234.5", "R$ #,##0.00", "-R$ 1.234,50");
        row("12.5", "0\\%", "13%");
        // An unescaped percent sign multiplies by 100, so 0.125 becomes 12,5%; the escaped one
        // above is plain text and leaves 12.5 to round to 13.
        row("0.125", "0.0%", "12,5%");
        row("8", "\"Bico \"00", "Bico 08");
        // No pattern: the plain number.
        row("1234.5", "", "1234,5");
        row("-0.25", "", "-0,25");
        row("10", "", "10");
        row("0", "", "0");
    }

    void amounts()
    {
        QFETCH(QString, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(Format(money(value.toLatin1().constData()), pattern), expected);
    }

    void wholeNumbers_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("code 00") << qint64(3) << "00"
                                 << "03";
        QTest::newRow("code #000") << qint64(12) << "#000"
                                   << "012";
        QTest::newRow("capacity") << qint64(30000) << "####,###,##0"
                                  << "30.000";
        QTest::newRow("plain") << qint64(-42) << ""
                               << "-42";
        // The value fits 64 bits, but not once scaled to four decimals, so whole numbers cannot be
        // formatted by way of Money.
        QTest::newRow("beyond money's range") << qint64(9'000'000'000'000'000'000) << "#,##0"
                                              << "9.000.000.000.000.000.000";
    }

    void wholeNumbers()
    {
        QFETCH(qint64, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(Format(value, pattern), expected);
    }

    void integerTypes()
    {
        const qint16 code = 7;
        QCOMPARE(Format(code, "00"), QStringLiteral("07"));
        QCOMPARE(Format(5, u"#000"), QStringLiteral("005"));
        QCOMPARE(Format(5, QStringLiteral("##0.00")), QStringLiteral("5,00"));
    }

    void datesAndTimes_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        // Day, month, hour, minute and second all differ, so a swapped field shows up in the
        // result.
        const QDateTime m(QDate(2024, 3, 5), QTime(8, 7, 9));
        QTest::newRow("dd/mm/yyyy") << m << "dd/mm/yyyy"
                                    << "05/03/2024";
        QTest::newRow("mm/yyyy") << m << "mm/yyyy"
                                 << "03/2024";
        QTest::newRow("yyyymm") << m << "yyyymm"
                                << "202403";
        QTest::newRow("ddmmyyyy") << m << "ddmmyyyy"
                                  << "05032024";
        QTest::newRow("yyyy/mm/dd") << m << "yyyy/mm/dd"
                                    << "2024/03/05";
        // Here mm means minutes because it follows the hours; the date and time row below needs
        // both meanings in one pattern.
        QTest::newRow("hh:mm") << m << "hh:mm"
                               << "08:07";
        QTest::newRow("HH:MM:SS") << m << "HH:MM:SS"
                                  << "08:07:09";
        QTest::newRow("HHmmss") << m << "HHmmss"
                                << "080709";
        QTest::newRow("date and time") << m << "dd/mm/yyyy hh:mm"
                                       << "05/03/2024 08:07";
        // A single letter writes no leading zero, and n is minutes wherever it stands.
        QTest::newRow("single letters") << m << "d/m/yy h:n:s"
                                        << "5/3/24 8:7:9";
        QTest::newRow("escaped letter") << m << "\\d dd"
                                        << "d 05";
        QTest::newRow("evening") << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58))
                                 << "dd/mm/yyyy HH:MM:SS"
                                 << "31/12/1999 23:59:58";
    }

    void datesAndTimes()
    {
        QFETCH(QDateTime, moment);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(Format(moment, pattern), expected);
    }

    void dateOrTimeAlone()
    {
        QCOMPARE(Format(QDate(2024, 3, 5), "dd/mm/yyyy hh:mm"), QStringLiteral("05/03/2024 00:00"));
        QCOMPARE(Format(QTime(18, 30), "hh:mm"), QStringLiteral("18:30"));
        // A time alone carries the zero date, 30/12/1899, just as a date alone carries midnight.
        QCOMPARE(Format(QTime(18, 30), "dd/mm/yyyy"), QStringLiteral("30/12/1899"));
        QCOMPARE(Format(QDate(), "dd/mm/yyyy"), QString());
        QCOMPARE(Format(QTime(), "hh:mm"), QString());
    }
};

QTEST_GUILESS_MAIN(tst_Format)
#include "tst_format.moc"
