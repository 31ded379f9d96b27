// The name collation of the SQLite file: its shortcut over ASCII text gives
// exactly the order and equalities of the character-by-character comparison;
// and the LIKE of names, which weighs characters as the collation does.
#include "data/namecollation.h"

#include <QTest>

using namespace qpx;

namespace {

// Reduces a comparison to -1, 0 or 1, because the tables and the pairwise check compare results
// for equality and only the direction of a comparison has meaning; 5 and 32 both become 1.
int sign(int n)
{
    return n < 0 ? -1 : n > 0 ? 1 : 0;
}

// Passes the byte length along with the pointer, so a name holding a NUL, such as the four bytes
// of "AB\0C", reaches the comparison whole.
int fast(const QByteArray& a, const QByteArray& b)
{
    return sign(compareNames(a.constData(), int(a.size()), b.constData(), int(b.size())));
}

int reference(const QByteArray& a, const QByteArray& b)
{
    return sign(
        compareNamesByCharacter(a.constData(), int(a.size()), b.constData(), int(b.size())));
}

// Reads up to the terminating zero unit, so the result is well-formed UTF-8 with no NUL inside.
// Names that need a NUL or broken bytes are therefore built as QByteArray directly.
QByteArray u8(const char16_t* text)
{
    return QString::fromUtf16(text).toUtf8();
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". A renamed test has to take its data slot along.
class tst_NameCollation : public QObject
{
    Q_OBJECT

  private slots:
    void comparesAsPortugueseNames_data()
    {
        // Column names and types must match the QFETCH calls of the test slot, which look them up
        // by name at run time.
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<int>("expected");
        QTest::newRow("same") << u8(u"Banrisul") << u8(u"Banrisul") << 0;
        QTest::newRow("case") << u8(u"itau") << u8(u"ITAU") << 0;
        QTest::newRow("accent") << u8(u"Itaú") << u8(u"ITAU") << 0;
        QTest::newRow("accent and case") << u8(u"ação") << u8(u"ACAO") << 0;
        QTest::newRow("cedilla with C") << u8(u"Açu") << u8(u"Acu") << 0;
        // The left name spells the last letter as "e" plus a separate mark, the right one as a
        // single character; equality requires that the mark add no weight of its own.
        QTest::newRow("combining accent") << u8(u"Jose\u0301") << u8(u"JOSÉ") << 0;
        QTest::newRow("trailing blanks") << u8(u"Banrisul   ") << u8(u"Banrisul") << 0;
        QTest::newRow("trailing blank after accent") << u8(u"Zé ") << u8(u"ze") << 0;
        QTest::newRow("leading blank counts") << u8(u" Banrisul") << u8(u"Banrisul") << -1;
        QTest::newRow("inner blank counts") << u8(u"Ban risul") << u8(u"Banrisul") << -1;
        // Á ties with A, so the second letters decide: "l" is above "c", giving 1.
        QTest::newRow("accented before next letter") << u8(u"Álvaro") << u8(u"Acre") << 1;
        QTest::newRow("ascii letter then accented") << u8(u"alberto") << u8(u"Álvaro") << -1;
        QTest::newRow("prefix") << u8(u"Acao") << u8(u"Acaos") << -1;
        // A shorter name compares as if filled up with blanks, so no text at all equals three
        // blanks.
        QTest::newRow("empty and blanks") << u8(u"") << u8(u"   ") << 0;
        QTest::newRow("empty first") << u8(u"") << u8(u"A") << -1;
        // The tab (0x09) meets the blank (0x20) that fills up the shorter name, so the longer name
        // comes first. A plain "prefix sorts first" rule would give 1 here.
        QTest::newRow("control below blank") << QByteArray("A\tB") << QByteArray("A") << -1;
        QTest::newRow("digits before letters") << u8(u"Banco 9") << u8(u"Banco A") << -1;
        // Signs between the letters of the two cases weigh above the upper case.
        QTest::newRow("underscore after Z") << u8(u"A_") << u8(u"AZ") << 1;
        // "_" is 0x5F, between "Z" (0x5A) and "z" (0x7A). The answer 1 holds only if "z" is
        // weighed as "Z"; folding to lower case would turn it into -1.
        QTest::newRow("underscore after z") << u8(u"a_") << u8(u"az") << 1;
        QTest::newRow("bracket after Z") << u8(u"[") << u8(u"z") << 1;
        QTest::newRow("brace after letters") << u8(u"{") << u8(u"Z") << 1;
        // The sharp s counts as one S, not two, hence STRASE with a single S on the right.
        QTest::newRow("sharp s as S") << u8(u"Straße") << u8(u"STRASE") << 0;
        QTest::newRow("non-latin by upper case") << u8(u"ωμέγα") << u8(u"ΩΜΈΓΑ") << 0;
        QTest::newRow("latin before greek") << u8(u"Zorro") << u8(u"Ωmega") << -1;
        // The two characters share their first UTF-16 unit and differ only in the second, so the
        // order has to come from the whole character.
        QTest::newRow("beyond the basic plane") << u8(u"A\U0001F600") << u8(u"A\U0001F601") << -1;
        // The explicit length 4 is needed, since the constructor would otherwise stop at the NUL
        // and the row would compare "AB".
        QTest::newRow("nul weighs nothing") << QByteArray("AB\0C", 4) << QByteArray("ABC") << 0;
        // Continuation bytes with no lead byte stay distinct and ordered by value; treating every
        // bad byte as one and the same character would give 0.
        QTest::newRow("stray byte") << QByteArray("A\x81") << QByteArray("A\x80") << 1;
        // A lead byte with nothing after it still takes part in the comparison, and weighs above
        // the "u" in the same place.
        QTest::newRow("cut sequence") << QByteArray("Ita\xC3") << QByteArray("Itau") << 1;
    }
    void comparesAsPortugueseNames()
    {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(int, expected);
        QCOMPARE(reference(a, b), expected);
        // Swapping the names must flip the sign, so each row needs to list only one direction; for
        // equal names the expected value stays 0.
        QCOMPARE(reference(b, a), -expected);
        QCOMPARE(fast(a, b), expected);
        QCOMPARE(fast(b, a), -expected);
    }

    // LIKE as the servers' collations read it: "%" any run, "_" one
    // character, "!" before either taking it as itself; case and accents do
    // not count, blanks do (LIKE pads nothing).
    void likeOfNames_data()
    {
        // Qt Test converts the narrow literals below to QString as UTF-8, so the accented rows
        // depend on the compiler storing them in that encoding.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matches");
        QTest::newRow("capitals with accents") << "João da Silva Santos"
                                               << "%JOÃO%" << true;
        QTest::newRow("accents not typed") << "JOÃO DA SILVA SANTOS"
                                           << "%joao%" << true;
        QTest::newRow("cedilla") << "AÇOUGUE CENTRAL"
                                 << "%acougue%" << true;
        // The text holds "e" plus a separate mark where the pattern has one É; the mark must not
        // stand in the way of the blank and R that follow.
        QTest::newRow("combining accent") << "Jose\u0301 Ribeiro"
                                          << "%JOSÉ R%" << true;
        QTest::newRow("middle") << "Posto Boa Viagem"
                                << "%boa v%" << true;
        QTest::newRow("not there") << "Posto Boa Viagem"
                                   << "%boas%" << false;
        QTest::newRow("whole, no runs") << "Itaú"
                                        << "ITAU" << true;
        // Without a run at the end the pattern must use up the whole text, and " S.A." is left
        // over.
        QTest::newRow("no runs, longer text") << "Itaú S.A."
                                              << "ITAU" << false;
        QTest::newRow("start") << "Banrisul"
                               << "ban%" << true;
        QTest::newRow("start missed") << "O Banrisul"
                                      << "ban%" << false;
        QTest::newRow("end") << "Banco do Brasil"
                             << "%BRASIL" << true;
        // Differs on purpose from the comparison above, where "Banrisul   " equals "Banrisul":
        // here the blank in the pattern needs a blank in the text.
        QTest::newRow("trailing blank counts") << "Banrisul"
                                               << "Banrisul " << false;
        QTest::newRow("one character") << "Zé"
                                       << "Z_" << true;
        QTest::newRow("one character, not two") << "Zé "
                                                << "Z_" << false;
        QTest::newRow("several runs") << "Cliente 0000001 de Campinas"
                                      << "%000%1%camp%" << true;
        // Matching "aab" at the first "a" fails, as the third character is "a" and not "b". The
        // run then has to take one character more, and "aab" fits the rest.
        QTest::newRow("runs back off") << "aaab"
                                       << "%aab" << true;
        QTest::newRow("escaped percent") << "Desconto de 50% à vista"
                                         << "%50!%%" << true;
        // After "50" the text has "0" where a real percent sign is required. Read as a run, the
        // same sign would match, so this row shows that the escape works.
        QTest::newRow("escaped percent, none") << "Desconto de 500 reais"
                                               << "%50!%%" << false;
        QTest::newRow("escaped underscore") << "sub_grupo"
                                            << "%sub!_%" << true;
        QTest::newRow("escaped underscore, none") << "subxgrupo"
                                                  << "%sub!_%" << false;
        // The first "!" makes the second an ordinary character, which leaves the last "%" as a run
        // that matches nothing.
        QTest::newRow("escaped escape") << "Pedra!"
                                        << "%a!!%" << true;
        QTest::newRow("only runs") << ""
                                   << "%%" << true;
        QTest::newRow("empty pattern, empty text") << ""
                                                   << "" << true;
        QTest::newRow("empty pattern, some text") << "A"
                                                  << "" << false;
        QTest::newRow("run needs nothing") << "A"
                                           << "%A%" << true;
        QTest::newRow("beyond the basic plane") << "Posto \U0001F600 Sul"
                                                << "%\U0001F600 s%" << true;
    }
    void likeOfNames()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, matches);
        QCOMPARE(NamePattern(pattern, u'!').matches(text), matches);
    }

    // Every pair of a mixed list: the shortcut never disagrees with the
    // character-by-character comparison, whatever the two names hold.
    void shortcutAgreesWithReferenceOnEveryPair()
    {
        QList<QByteArray> names;
        for (const char16_t* t : {u"",
                                  u" ",
                                  u"A",
                                  u"a",
                                  u"á",
                                  u"Á",
                                  u"À",
                                  u"ã",
                                  u"Ç",
                                  u"ç",
                                  u"C",
                                  u"Z",
                                  u"_",
                                  u"`",
                                  u"[",
                                  u"~",
                                  u"0",
                                  u"9",
                                  u"ABC",
                                  u"Abc ",
                                  u"abç",
                                  u"ABÇD",
                                  u"Itaú Unibanco S.A.",
                                  u"Itau Unibanco S.A.",
                                  u"ITAU UNIBANCO",
                                  u"Banrisul",
                                  u"Banrisul ",
                                  u" Banrisul",
                                  u"Cliente 0000001",
                                  u"CLIENTE 0000001  ",
                                  u"cliente 000000l",
                                  u"Ébano",
                                  u"ebano",
                                  u"Zé",
                                  u"ZE",
                                  u"Ωmega",
                                  u"ωMEGA",
                                  u"Straße",
                                  u"STRASSE",
                                  u"e\u0301",
                                  u"\u0301e",
                                  u"\u0301",
                                  u"x\U0001F600",
                                  u"x\U0001F600y"})
            names << u8(t);
        // Adds what UTF-16 literals cannot give: a NUL inside a name, lead bytes cut off at the
        // end, two bytes of a three-byte sequence and a stray continuation byte, along with the
        // ASCII edges tab and DEL.
        names << QByteArray("A\0B", 3) << QByteArray("AB") << QByteArray("\xC3")
              << QByteArray("A\xC3") << QByteArray("\xE2\x82") << QByteArray("A\x80z")
              << QByteArray("\t") << QByteArray("A\x7F");
        // The full product covers both orders of each pair and each name against itself. It checks
        // agreement only; the right answers are fixed by the table above. Failures print the names
        // in hex, as some are not valid text.
        for (const QByteArray& a : names)
            for (const QByteArray& b : names)
                QVERIFY2(fast(a, b) == reference(a, b),
                         qPrintable(QStringLiteral("%1 / %2").arg(QString::fromLatin1(a.toHex()),
                                                                  QString::fromLatin1(b.toHex()))));
    }
};

// Runs the tests without a GUI application. The moc include after it is needed because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_NameCollation)
#include "tst_namecollation.moc"
