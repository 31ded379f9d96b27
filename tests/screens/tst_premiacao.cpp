// The bonus table register as a user meets it: one table per month and
// company, the month proposed after the last one, the base value and the
// levels shown in their patterns only above zero, the checks of Ok, on SQLite
// and on MariaDB.
#include "data/entity.h"
#include "services/money.h"
#include "tst_register_fixture.h"
#include "ui/textfield.h"

using namespace regtest;
using qpx::Money;
using qpx::MsgAnswer;

namespace {

const QString kPremiacao = QStringLiteral("cadastro_tabela_premiacao");

// Stores one table with its three levels through the fixture and returns whether that worked. The
// base value and the percentages go in as Money built from whole numbers, so 150000 is later shown
// as 150.000,00.
bool tabela(Ambiente& amb, int empresa, const QDate& mes, int base = 150000)
{
    QVariantMap v{{QStringLiteral("Empresa"), empresa},
                  {QStringLiteral("Mes Ano"), mes},
                  {QStringLiteral("Valor Base"), QVariant::fromValue(Money::fromInteger(base))}};
    // Level n gets the percentage 90 + 10n and the bonus n: 100 and 1, 110 and 2, 120 and 3.
    // novaTabela counts on the 110 of level 2.
    for (int n = 1; n <= 3; ++n) {
        v.insert(QStringLiteral("Percentual Base %1").arg(n),
                 QVariant::fromValue(Money::fromInteger(90 + 10 * n)));
        v.insert(QStringLiteral("Percentual Comissao %1").arg(n),
                 QVariant::fromValue(Money::fromInteger(n)));
    }
    if (amb.grava(QStringLiteral("Tabela_Premiacao"), v)) return true;
    // The callers' QVERIFY prints only the failed expression, so the database's reason has to be
    // logged here.
    qWarning("%s", qPrintable(amb.erro));
    return false;
}

// Reads the masked text, in which a place not yet filled shows as an underscore: an empty field
// gives "__/____". The screen must hold a MaskedEdit of this name, because the pointer is used
// directly.
QString mes(const Tela& t)
{
    return t.w->findChild<qpx::ui::MaskedEdit*>(QStringLiteral("msk_mes_ano"))->maskedText();
}

} // namespace

// Each test builds its own scratch database, seeds it with tabela, opens the register and drives
// it by keys. The slots ending in _data supply the rows, with the engine as the first column, and
// Qt Test runs the matching slot once per row.
class TstPremiacao : public QObject
{
    Q_OBJECT

  private slots:
    // The company's tables only; New proposes the month after its last one
    // and a month already used is refused on leaving the field; the new table
    // is stored as the month's first day and listed.
    void novaTabela_data() { qpx::test::addEngineRows(); }
    void novaTabela()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(tabela(amb, 1, QDate(2007, 11, 1)));
        QVERIFY(tabela(amb, 1, QDate(2007, 12, 1), 160000));
        // Company 2's month is later than any of company 1's, so a register that mixed companies
        // would count 3 records and propose 06/2009.
        QVERIFY(tabela(amb, 2, QDate(2009, 5, 1)));
        Tela t(kPremiacao);
        ABRE(t);
        QCOMPARE(t.modelo()->recordCount(), 2);
        QCOMPARE(t.modelo()->text(1, 0), QStringLiteral("12/2007"));
        QCOMPARE(t.modelo()->text(1, 1), QStringLiteral("160.000,00"));
        // The register opens on the company's last table, not on its first.
        QCOMPARE(mes(t), QStringLiteral("12/2007"));
        QCOMPARE(t.texto("msk_valor"), QStringLiteral("160.000,00"));
        QCOMPARE(t.texto("txt_percentual_2"), QStringLiteral("110"));
        // A grid row shows its month's table.
        t.clicaLinha(0);
        QCOMPARE(mes(t), QStringLiteral("11/2007"));
        QCOMPARE(t.texto("msk_valor"), QStringLiteral("150.000,00"));
        // Navigation stays in the company.
        t.tecla(Qt::Key_F10);
        // The row click left the first table shown. F10 goes to the last one, and F9 then finds
        // nothing after it, although company 2 has a later month.
        t.tecla(Qt::Key_F9);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Fim de Arquivo."));
        QCOMPARE(mes(t), QStringLiteral("12/2007"));

        t.tecla(Qt::Key_F2);
        // One month after 12/2007 carries into the next year.
        QCOMPARE(mes(t), QStringLiteral("01/2008"));
        QCOMPARE(t.texto("msk_valor"), QString());
        QCOMPARE(t.foco(), QStringLiteral("msk_mes_ano"));
        // Drops the end-of-file message, so that the text read next can only come from leaving the
        // month.
        amb.caixas.clear();
        // Only digits are typed, as the mask supplies the slash: 122007 reads 12/2007, a month
        // seeded above.
        t.preenche(QStringLiteral("msk_mes_ano"), QStringLiteral("122007"));
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Já existe tabela de premiação cadastrada "
                                                       "nesta data.\n\nMude a data informada."));
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Duplicidade de Registro!"));
        QCOMPARE(t.foco(), QStringLiteral("msk_mes_ano"));
        // Another company's month is free here.
        amb.caixas.clear();
        t.digita(QStringLiteral("052009"));
        t.tecla(Qt::Key_Return);
        QVERIFY(amb.caixas.shown.isEmpty());
        QCOMPARE(t.foco(), QStringLiteral("msk_valor"));
        // The typed point becomes a decimal comma at once, while the grouping point and the second
        // decimal come only on leaving: 1500.5 reads 1500,5 and then 1.500,50.
        t.digita(QStringLiteral("1500.5"));
        QCOMPARE(t.texto("msk_valor"), QStringLiteral("1500,5"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.texto("msk_valor"), QStringLiteral("1.500,50"));
        // Fills percentage and bonus of levels 1 to 3 in focus order, with Enter moving on each
        // time. "007" shows that a value above zero loses its leading zeros on leaving.
        for (const char* nivel : {"100", "1", "110", "2", "007", "3"}) {
            t.digita(QLatin1String(nivel));
            t.tecla(Qt::Key_Return);
        }
        QCOMPARE(t.texto("txt_percentual_3"), QStringLiteral("7"));
        QCOMPARE(t.foco(), QStringLiteral("cmd_ok"));
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        // Reads the table back from the database, not from the screen. The key holds the first day
        // of the month, so Localiza would miss a table stored under another day.
        auto e = qpx::makeEntity(db.db(), u"Tabela_Premiacao");
        QVERIFY(e->Localiza({1, QDate(2009, 5, 1)}));
        QCOMPARE(e->money(u"Valor Base"), Money::fromDecimalString(u"1500.5").value());
        QCOMPARE(e->money(u"Percentual Base 3"), Money::fromInteger(7));
        QCOMPARE(e->money(u"Percentual Comissao 3"), Money::fromInteger(3));
        QCOMPARE(t.modelo()->recordCount(), 3);
        QCOMPARE(t.modelo()->text(2, 0), QStringLiteral("05/2009"));
        QCOMPARE(mes(t), QStringLiteral("05/2009"));
    }

    // The checks of Ok, each on a table that passes all the others; zero
    // values keep their text on leaving.
    void validacao_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("controle");
        QTest::addColumn<QString>("texto");
        // What the field shows once left. "000" stays as typed, unlike the "007" of novaTabela,
        // which becomes 7.
        QTest::addColumn<QString>("deixado");
        QTest::addColumn<QString>("mensagem");
        for (const QString& e : qpx::test::engines()) {
            // Adds one row per engine. The engine's name opens the label to keep the labels
            // distinct, and only the message goes through fromUtf8 because it alone has accented
            // letters.
            const auto linha = [&](const char* nome, const char* c, const char* t, const char* d,
                                   const char* msg) {
                QTest::addRow("%s: %s", qPrintable(e), nome)
                    << e << QString::fromLatin1(c) << QString::fromLatin1(t)
                    << QString::fromLatin1(d) << QString::fromUtf8(msg);
            };
            const char* mesAno = "Informe o mês/ano da tabela.";
            linha("month empty", "msk_mes_ano", "", "__/____", mesAno);
            linha("month 13", "msk_mes_ano", "132008", "13/2008", mesAno);
            linha("half typed", "msk_mes_ano", "0120", "01/20__", mesAno);
            linha("base 0", "msk_valor", "0", "0", "Informe o valor base p/ premiação.");
            linha("level 3 percentage 0", "txt_percentual_3", "000", "000",
                  "Informe o percentual sobre valor base.");
            linha("level 3 bonus empty", "txt_premiacao_3", "", "", "Informe a premiação.");
        }
    }
    void validacao()
    {
        QFETCH(QString, engine);
        QFETCH(QString, controle);
        QFETCH(QString, texto);
        QFETCH(QString, deixado);
        QFETCH(QString, mensagem);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(tabela(amb, 1, QDate(2024, 1, 1)));
        Tela t(kPremiacao);
        ABRE(t);
        t.tecla(Qt::Key_F2);
        QCOMPARE(mes(t), QStringLiteral("02/2024"));
        // Fills every field but the month, whose proposal 02/2024 is already valid. The field
        // under test is then spoiled on its own, so no other check can stop Ok first.
        for (const char* c :
             {"msk_valor", "txt_percentual_1", "txt_premiacao_1", "txt_percentual_2",
              "txt_premiacao_2", "txt_percentual_3", "txt_premiacao_3"})
            t.preenche(QLatin1String(c), QStringLiteral("5"));
        t.preenche(controle, texto);
        // The month is compared with its free places, which mes keeps; the other fields are read
        // by their plain text.
        const QString mostrado =
            controle == QLatin1String("msk_mes_ano") ? mes(t) : t.texto(controle);
        QCOMPARE(mostrado, deixado);
        amb.caixas.clear();
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.caixas.lastText(), mensagem);
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Atenção!"));
        QCOMPARE(t.foco(), controle);
        // Only the seeded table is there, so the refused one was not written.
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Tabela_Premiacao")), 1);
    }

    // Deleting the only table empties the fields and leaves New and Leave;
    // the grid keeps its header and one empty row.
    void excluiUnica_data() { qpx::test::addEngineRows(); }
    void excluiUnica()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(tabela(amb, 1, QDate(2024, 1, 1)));
        // Same month as company 1's table: a deletion that went by the month alone would take
        // both.
        QVERIFY(tabela(amb, 2, QDate(2024, 1, 1)));
        Tela t(kPremiacao);
        ABRE(t);
        // The answer has to be waiting before F4, because the question is asked and answered while
        // the key is handled.
        amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_F4);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Deseja excluir este registro?"));
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Exclusão de Registro!"));
        QCOMPARE(mes(t), QStringLiteral("__/____"));
        QCOMPARE(t.texto("msk_valor"), QString());
        QCOMPARE(t.habilitados(), kTabelaVazia);
        QCOMPARE(t.modelo()->recordCount(), 0);
        // recordCount leaves out the blank row that rowCount includes, hence 0 against 1.
        QCOMPARE(t.modelo()->rowCount(), 1);
        // The other company's table stays.
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Tabela_Premiacao")), 1);
    }
};

// Supplies main and runs the slots. The .moc include after it is needed because the class with
// Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TstPremiacao)
#include "tst_premiacao.moc"
