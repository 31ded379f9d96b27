// The due-date register as a user meets it: the code proposed, the days
// shown "00", the optional third period stored as 0, the checks of the
// first two periods, on SQLite and on MariaDB.
#include "data/entity.h"
#include "tst_register_fixture.h"

using namespace regtest;
using qpx::MsgAnswer;

namespace {

const QString kVencimento = QStringLiteral("cadastro_tabela_vencimento");

// Stores one type through the entity and returns only a bool, so the calling QVERIFY marks the
// place of a failure and the logged amb.erro gives its reason.
bool tipo(Ambiente& amb, int codigo)
{
    QVariantMap v{{QStringLiteral("Codigo"), codigo}};
    for (int p = 1; p <= 3; ++p) {
        // Periods 1 and 2 are worked out and period 3 is all 0: p = 1 gives days 1 to 15, p = 2
        // gives 1 + 15 = 16 to 15 + 16 = 31, both due on day 5.
        v.insert(QStringLiteral("Dia %1 Inicial").arg(p), p == 3 ? 0 : 1 + 15 * (p - 1));
        v.insert(QStringLiteral("Dia %1 Final").arg(p), p == 3 ? 0 : 15 + 16 * (p - 1));
        v.insert(QStringLiteral("Dia %1 Vencimento").arg(p), p == 3 ? 0 : 5);
    }
    if (amb.grava(QStringLiteral("Vencimento"), v)) return true;
    qWarning("%s", qPrintable(amb.erro));
    return false;
}

} // namespace

// Each test but validacao() stores its types with tipo() before it opens the screen, then works
// the screen by keys alone or with foca(), and checks fields, focus, message boxes and stored
// rows. The _data functions repeat each case for every engine.
class TstVencimento : public QObject
{
    Q_OBJECT

  private slots:
    // The code proposed: "01" with no type stored, "10" after type 9.
    void proposta_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QList<int>>("codigos");
        QTest::addColumn<QString>("proposta");
        for (const QString& e : qpx::test::engines()) {
            QTest::addRow("%s: none", qPrintable(e)) << e << QList<int>{} << "01";
            QTest::addRow("%s: after 9", qPrintable(e)) << e << QList<int>{2, 9} << "10";
        }
    }
    void proposta()
    {
        QFETCH(QString, engine);
        QFETCH(QList<int>, codigos);
        QFETCH(QString, proposta);
        // Database, Ambiente and Tela are locals in this order, so they go in reverse: the screen
        // is destroyed while its database still exists.
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        // The gap between 2 and 9 tells the rules apart: counting rows would propose 3 and filling
        // the first gap 1, but the highest code plus one is 10.
        for (int c : codigos)
            QVERIFY(tipo(amb, c));
        Tela t(kVencimento);
        ABRE(t);
        QCOMPARE(t.habilitados(), codigos.isEmpty() ? kTabelaVazia : kNavegando);
        t.tecla(Qt::Key_F2);
        QCOMPARE(t.texto("txt_codigo"), proposta);
        QCOMPARE(t.foco(), QStringLiteral("txt_dia_1_i"));
    }

    // Period 3 may stay empty: its days are stored 0 and shown "00"; a day
    // typed 5 shows "05"; a used code is refused on leaving it.
    void terceiroPeriodoVazio_data() { qpx::test::addEngineRows(); }
    void terceiroPeriodoVazio()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(tipo(amb, 1));
        Tela t(kVencimento);
        ABRE(t);
        QCOMPARE(t.texto("txt_dia_2_i"), QStringLiteral("16"));
        QCOMPARE(t.texto("txt_dia_3_f"), QStringLiteral("00"));
        t.tecla(Qt::Key_F2);
        // The new record starts in the first day, past the proposed code, so Shift+Tab goes back
        // to type the used code 1 over it.
        t.tecla(Qt::Key_Backtab, Qt::ShiftModifier);
        t.digita(QStringLiteral("1"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Já existe vencimento cadastrado com este "
                                                       "código.\n\nMude o código informado."));
        QCOMPARE(t.foco(), QStringLiteral("txt_codigo"));
        t.digita(QStringLiteral("2"));
        t.tecla(Qt::Key_Return);
        // Periods 1 to 15 due 5 and 16 to 31 due 10. Each Return moves one field on, so six
        // entries end at the first day of period 3.
        for (const char* dia : {"1", "15", "5", "16", "31", "10"}) {
            t.digita(QLatin1String(dia));
            t.tecla(Qt::Key_Return);
        }
        QCOMPARE(t.foco(), QStringLiteral("txt_dia_3_i"));
        t.tecla(Qt::Key_Return);
        t.tecla(Qt::Key_Return);
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.foco(), QStringLiteral("cmd_ok"));
        // Forgets the refusal of code 1, so that the check after F11 sees only boxes the saving
        // itself raised.
        amb.caixas.clear();
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        auto e = qpx::makeEntity(db.db(), u"Vencimento");
        QVERIFY(e->Localiza({2}));
        QCOMPARE(e->integer(u"Dia 1 Vencimento"), 5);
        QCOMPARE(e->integer(u"Dia 2 Final"), 31);
        for (const char16_t* c : {u"Dia 3 Inicial", u"Dia 3 Final", u"Dia 3 Vencimento"})
            QCOMPARE(e->value(c).toInt(), 0);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("2"));
        QCOMPARE(t.texto("txt_dia_1_v"), QStringLiteral("05"));
        QCOMPARE(t.texto("txt_dia_3_v"), QStringLiteral("00"));
        QCOMPARE(t.modelo()->recordCount(), 2);
        // The grid shows the stored 0 as plain "0", where the field shows "00".
        QCOMPARE(t.modelo()->text(1, 9), QStringLiteral("0"));
    }

    // Periods 1 and 2 are required, each day in its order.
    void validacao_data()
    {
        QTest::addColumn<QString>("engine");
        // The field left empty is also the one that must hold the focus after the refusal.
        QTest::addColumn<QString>("vazio");
        QTest::addColumn<QString>("mensagem");
        for (const QString& e : qpx::test::engines()) {
            QTest::addRow("%s: period 1 due", qPrintable(e)) << e << "txt_dia_1_v"
                                                             << "Informe o dia do vencimento (1).";
            QTest::addRow("%s: period 2 first", qPrintable(e)) << e << "txt_dia_2_i"
                                                               << "Informe o dia inicial (2).";
            QTest::addRow("%s: period 2 last", qPrintable(e)) << e << "txt_dia_2_f"
                                                              << "Informe o dia final (2).";
            QTest::addRow("%s: code", qPrintable(e)) << e << "txt_codigo"
                                                     << "Informe o código da tabela.";
        }
    }
    void validacao()
    {
        QFETCH(QString, engine);
        QFETCH(QString, vazio);
        QFETCH(QString, mensagem);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        Tela t(kVencimento);
        ABRE(t);
        t.tecla(Qt::Key_F2);
        // Fills all six days with 7 except the one under test. The "txt_codigo" row matches none
        // of these names, so there all six are filled and only the code is missing.
        for (const char* c : {"txt_dia_1_i", "txt_dia_1_f", "txt_dia_1_v", "txt_dia_2_i",
                              "txt_dia_2_f", "txt_dia_2_v"}) {
            t.cadastro()->foca(QLatin1String(c));
            if (vazio != QLatin1String(c)) t.digita(QStringLiteral("7"));
        }
        if (vazio == QLatin1String("txt_codigo")) {
            t.cadastro()->foca(vazio);
            // With no type stored the proposal is "01", two characters, hence two presses of
            // Delete.
            t.tecla(Qt::Key_Delete);
            t.tecla(Qt::Key_Delete);
        }
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.caixas.lastText(), mensagem);
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Atenção!"));
        QCOMPARE(t.foco(), vazio);
        // A refused record must leave no trace; the table was empty at the start, so the count
        // stays 0.
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Vencimento")), 0);
    }

    // Deleting the only type: fields empty, New and Leave only, the grid's
    // header and one empty row.
    void excluiUnico_data() { qpx::test::addEngineRows(); }
    void excluiUnico()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(tipo(amb, 4));
        Tela t(kVencimento);
        ABRE(t);
        // The answer has to be in place before F4, because the question comes up while that key is
        // being handled.
        amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_F4);
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Exclusão de Registro!"));
        QCOMPARE(t.texto("txt_codigo"), QString());
        QCOMPARE(t.texto("txt_dia_1_i"), QString());
        QCOMPARE(t.habilitados(), kTabelaVazia);
        QCOMPARE(t.modelo()->recordCount(), 0);
        // recordCount() counts the types and rowCount() the lines on view, so the empty grid has 0
        // of one and 1 of the other.
        QCOMPARE(t.modelo()->rowCount(), 1);
    }
};

QTEST_MAIN(TstVencimento)
#include "tst_vencimento.moc"
