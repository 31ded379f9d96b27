// Spreadsheet files as a Brazilian desktop's spreadsheet opens them: each case
// is one row written through the writer, compared byte for byte, on a machine
// set to another language.
#include "services/csv.h"

#include <QBuffer>
#include <QDate>
#include <QLocale>
#include <QTest>

using qpx::Money;

namespace {

Money money(const char* decimal)
{
    const auto m = Money::fromDecimalString(QString::fromLatin1(decimal));
    if (!m) qFatal("bad test value %s", decimal);
    return *m;
}

// A device that takes the first `room` bytes and refuses the rest.
class FullDisk : public QIODevice
{
  public:
    explicit FullDisk(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 len) override
    {
        if (len > m_room) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        m_room -= len;
        return len;
    }

  private:
    qint64 m_room;
};

} // namespace

class tst_Csv : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        // Another language on this machine must not change what is written.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void fields_data()
    {
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QByteArray>("line");
        auto row = [](const char* name, const QVariantList& values, const char* line) {
            QTest::newRow(name) << values << QByteArray(line);
        };
        auto m = [](const char* d) { return QVariant::fromValue(money(d)); };
        row("separators", {"ANA", 7, "RUA B"}, "ANA;7;RUA B");
        row("semicolon quoted", {"A;B", "C"}, "\"A;B\";C");
        row("quotes doubled", {"BAR \"DO ZE\"", 1}, "\"BAR \"\"DO ZE\"\"\";1");
        row("line feed quoted", {"LINHA 1\nLINHA 2"}, "\"LINHA 1\nLINHA 2\"");
        row("CR LF quoted", {"A\r\nB"}, "\"A\r\nB\"");
        row("comma is no separator", {"SILVA, JOSE"}, "SILVA, JOSE");
        row("decimal comma", {m("1234.5"), m("2.4990"), m("0.0001")}, "1234,5;2,499;0,0001");
        row("no thousands separator", {m("1234567.89")}, "1234567,89");
        row("negative", {m("-1234.56"), -7}, "-1234,56;-7");
        row("zero", {m("0"), 0}, "0;0");
        row("date", {QDate(2024, 3, 5)}, "05/03/2024");
        row("zero date empty", {QDate(1899, 12, 30), "X"}, ";X");
        row("null fields empty", {QVariant(), QVariant(QMetaType::fromType<QDate>()), "X"}, ";;X");
        row("midnight as a date", {QDateTime(QDate(2024, 12, 31), QTime(0, 0))}, "31/12/2024");
        row("accents", {"JOÃO ÇÉU", "Não"}, "JO\xC3\x83O \xC3\x87\xC3\x89U;N\xC3\xA3o");
        row("formula guarded", {"=SOMA(A1)", "+55 11", "-X", "@A", "\tA"},
            "'=SOMA(A1);'+55 11;'-X;'@A;'\tA");
        row("formula guarded then quoted", {"=A;B"}, "\"'=A;B\"");
        row("numbers not guarded", {m("-5"), -5}, "-5;-5");
        row("guard only at the start", {"A=B", "1-2"}, "A=B;1-2");
        row("empty text", {"", "X"}, ";X");
        row("flags", {true, false}, "Verdadeiro;Falso");
        row("engine's double", {-2.5, 1e-3}, "-2,5;0,001");
    }

    void fields()
    {
        QFETCH(QVariantList, values);
        QFETCH(QByteArray, line);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        qpx::csv::Writer csv(buffer);
        for (const QVariant& v : values)
            csv.value(v);
        QVERIFY(csv.endRow());
        QVERIFY(csv.finish());
        QCOMPARE(buffer.data(), QByteArray("\xEF\xBB\xBF") + line + "\r\n");
    }

    // The typed calls write what the value calls write, amounts with as many
    // decimals as asked; rows end in CR LF and the mark comes once.
    void typedCallsAndRows()
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        qpx::csv::Writer csv(buffer);
        csv.text(QStringLiteral("Código"));
        csv.text(QStringLiteral("Preço"));
        csv.text(QStringLiteral("Data"));
        csv.endRow();
        csv.number(12);
        csv.number(money("2.5"), 4);
        csv.date(QDate(2024, 1, 9));
        csv.endRow();
        csv.number(-3);
        csv.number(money("-2.34567"), 2);
        csv.empty();
        csv.endRow();
        csv.number(money("7.5"), 0);
        csv.endRow();
        QVERIFY(csv.finish());
        QCOMPARE(buffer.data(), QByteArray("\xEF\xBB\xBF"
                                           "C\xC3\xB3"
                                           "digo;Pre\xC3\xA7o;Data\r\n"
                                           "12;2,5000;09/01/2024\r\n"
                                           "-3;-2,35;\r\n"
                                           "8\r\n"));
    }

    // A device that refuses a write is told, with its reason, and the writer
    // stays failed.
    void refusedWrite()
    {
        FullDisk disk(100);
        qpx::csv::Writer csv(disk);
        bool ok = true;
        for (int i = 0; i < 20000 && ok; ++i) {
            csv.text(QStringLiteral("LINHA"));
            ok = csv.endRow();
        }
        QVERIFY(!ok || !csv.finish());
        QCOMPARE(csv.errorString(), QStringLiteral("No space left on device"));
        QVERIFY(!csv.finish());
    }
};

QTEST_GUILESS_MAIN(tst_Csv)
#include "tst_csv.moc"
