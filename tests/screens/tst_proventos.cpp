// The earnings and deductions register as a user meets it: the option pair,
// the code's display form, and the calculation base built in its grid (items
// added from the list through "+", emptied with Delete) and stored as
// "0003@0012@", on SQLite and on MariaDB.
#include "data/entity.h"
#include "services/money.h"
#include "tst_register_fixture.h"
#include "ui/campos.h"
#include "ui/lists.h"

#include <QRadioButton>

using namespace regtest;
using qpx::Money;
using qpx::MsgAnswer;

namespace {

// Names the register under test; each test below passes it to Tela, and ABRE then brings the
// screen up.
const QString kProventos = QStringLiteral("cadastro_tabela_provento_desconto");

// Writes one row straight through the Ambiente, before the screen opens. On failure it logs
// amb.erro and returns false, so the caller's QVERIFY stops the test with the reason already in
// the log. `valor` must parse as a decimal with a point, and `base` takes four-digit codes, each
// closed by "@".
bool item(Ambiente& amb, int codigo, const char* nome, const char* tipo, const char* base = "",
          const char* valor = "10")
{
    if (amb.grava(
            QStringLiteral("Tabela_Provento_Desconto"),
            {{QStringLiteral("Codigo"), codigo},
             {QStringLiteral("Nome"), QString::fromUtf8(nome)},
             {QStringLiteral("Valor"),
              QVariant::fromValue(Money::fromDecimalString(QString::fromLatin1(valor)).value())},
             {QStringLiteral("Percentual"), QVariant::fromValue(Money())},
             {QStringLiteral("Fracao"), QString()},
             {QStringLiteral("Provento ou Desconto"), QString::fromLatin1(tipo)},
             {QStringLiteral("Automatico"), false},
             {QStringLiteral("Base para Calculo"), QString::fromLatin1(base)}}))
        return true;
    qWarning("%s", qPrintable(amb.erro));
    return false;
}

// The set most tests start from. The codes have gaps and their order differs from that of the
// names, so a check can tell ordering by code from ordering by name. Code 12 is the highest:
// activation shows it, and F2 proposes 13. The chain stops at the first row that fails.
bool itens(Ambiente& amb)
{
    return item(amb, 1, "Salário Base", "P") && item(amb, 3, "Adicional Noturno", "P") &&
           item(amb, 7, "Vale Transporte", "D", "0001@") &&
           item(amb, 12, "Horas Extras", "P", "0001@");
}

qpx::ui::DataCombo* lista(const Tela& t)
{
    return t.w->findChild<qpx::ui::DataCombo*>(QStringLiteral("dtcboProventoDesconto"));
}

// Finds one button of the option pair by its object name, so `nome` is "opt_provento" or
// "opt_desconto", not the caption.
QRadioButton* opcao(const Tela& t, const char* nome)
{
    return t.w->findChild<QRadioButton*>(QLatin1String(nome));
}

qpx::ui::GridView* base(const Tela& t)
{
    return t.w->findChild<qpx::ui::GridView*>(QStringLiteral("MSFlexGrid"));
}

// Gives one string per grid record, code and name joined by a blank, such as "001 Salário Base".
// An emptied row still counts and comes out as a single blank, which excluiDaBase() relies on.
QStringList linhas(const Tela& t)
{
    QStringList out;
    const qpx::ui::GridModel* g = base(t)->gridModel();
    for (int r = 0; r < g->recordCount(); ++r)
        out << g->text(r, 0) + u' ' + g->text(r, 1);
    return out;
}

// "+", the item of `codigo` chosen in the list, Enter on to the grid.
void adiciona(Tela& t, int codigo)
{
    // A check that fails in this helper returns from the helper alone; the calling test is marked
    // as failed but runs on.
    QTest::mouseClick(t.cmd(QStringLiteral("cmd_mais")), Qt::LeftButton);
    QVERIFY(lista(t)->isVisible());
    QCOMPARE(t.foco(), QStringLiteral("dtcboProventoDesconto"));
    // The bound value is the plain number, "12", not the "012" of the grid or the "0012" of the
    // stored base.
    QVERIFY(lista(t)->setBoundText(QString::number(codigo)));
    t.tecla(Qt::Key_Return);
    QCOMPARE(t.foco(), QStringLiteral("MSFlexGrid"));
    // This holds for a refused duplicate too: the list closes and the grid gets the focus whether
    // or not a row was added.
    QVERIFY(!lista(t)->isVisible());
}

// Reads through a fresh entity, not through the screen, so it shows what really reached the table.
// "(none)" tells a missing record from one stored with an empty base.
QString baseGravada(ScratchDatabase& db, int codigo)
{
    auto e = qpx::makeEntity(db.db(), u"Tabela_Provento_Desconto");
    return e->Localiza({codigo}) ? e->text(u"Base para Calculo") : QStringLiteral("(none)");
}

} // namespace

// Qt Test runs each slot once per row of its _data partner. The tests share one order: scratch
// database, Ambiente, rows, then Tela, because ABRE shows the highest code found at that moment.
// Locals are destroyed in reverse, so the screen goes before the database it reads.
class TstProventos : public QObject
{
    Q_OBJECT

  private slots:
    // A new item starts as a deduction, its code the last plus one; the base
    // takes items from the list (never the item itself), refuses one already
    // there, and is stored in the grid's order.
    void novoComBase_data() { qpx::test::addEngineRows(); }
    void novoComBase()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(itens(amb));
        Tela t(kProventos);
        ABRE(t);
        // Item 12 has the highest code and the base "0001@", hence three digits here and a single
        // grid line below.
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("012"));
        QCOMPARE(linhas(t), QStringList{"001 Salário Base"});
        QVERIFY(!base(t)->isEnabled());
        t.tecla(Qt::Key_F2);
        // The proposal is 12 + 1 without padding; "013" appears once the record is stored and
        // shown again.
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("13"));
        QCOMPARE(t.foco(), QStringLiteral("txt_nome"));
        QVERIFY(opcao(t, "opt_desconto")->isChecked());
        QVERIFY(linhas(t).isEmpty());
        QVERIFY(!lista(t)->isVisible());
        t.digita(QStringLiteral("Insalubridade"));
        // The first Enter goes from the name to the value, the second leaves the value empty and
        // reaches the percentage.
        t.tecla(Qt::Key_Return);
        t.tecla(Qt::Key_Return);
        // Typed as it comes (no key is filtered), read as an amount on leaving.
        t.digita(QStringLiteral("20.5"));
        QCOMPARE(t.texto("txt_percentual"), QStringLiteral("20.5"));
        t.tecla(Qt::Key_Return);
        // Leaving the field reads the point as the decimal sign and rewrites 20.5 with a comma and
        // two decimals.
        QCOMPARE(t.texto("txt_percentual"), QStringLiteral("20,50"));
        QCOMPARE(t.foco(), QStringLiteral("txt_fracao"));
        // From the fraction to the option chosen, then the box, then Ok.
        t.tecla(Qt::Key_Return);
        // Enter lands on whichever button of the pair is checked, here the deduction a new item
        // starts with.
        QCOMPARE(t.foco(), QStringLiteral("opt_desconto"));
        QTest::mouseClick(opcao(t, "opt_provento"), Qt::LeftButton);
        QVERIFY(opcao(t, "opt_provento")->isChecked());
        QCOMPARE(t.foco(), QStringLiteral("opt_provento"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.foco(), QStringLiteral("chk_automatico"));
        // Space ticks the box; the flag read back after F11 proves it.
        t.tecla(Qt::Key_Space);
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.foco(), QStringLiteral("cmd_ok"));

        // 12 goes in before 3 on purpose: a base sorted by code would be stored as "0003@0012@"
        // and fail the check further down.
        adiciona(t, 12);
        adiciona(t, 3);
        amb.caixas.clear();
        // The list still offers item 12 although the grid has it, so the refusal comes on Enter
        // and not from the list's content.
        adiciona(t, 12);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Já existe este provento."));
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Atenção!"));
        QCOMPARE(linhas(t), (QStringList{"012 Horas Extras", "003 Adicional Noturno"}));
        // "+" without a choice adds nothing.
        QTest::mouseClick(t.cmd(QStringLiteral("cmd_mais")), Qt::LeftButton);
        // The choice made last time must not survive, or a bare Enter would try to add item 12
        // again.
        QCOMPARE(lista(t)->currentIndex(), -1);
        t.tecla(Qt::Key_Return);
        QCOMPARE(linhas(t).size(), 2);

        amb.caixas.clear();
        // Clearing the boxes first makes an empty list mean that F11 itself raised none. It
        // confirms from wherever the focus is.
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        // Each row gives its code padded to four digits plus "@": 12 becomes "0012@", then 3
        // becomes "0003@".
        QCOMPARE(baseGravada(db, 13), QStringLiteral("0012@0003@"));
        auto e = qpx::makeEntity(db.db(), u"Tabela_Provento_Desconto");
        QVERIFY(e->Localiza({13}));
        QCOMPARE(e->money(u"Percentual"), Money::fromDecimalString(u"20.5").value());
        QCOMPARE(e->text(u"Provento ou Desconto"), QStringLiteral("P"));
        QCOMPARE(e->flag(u"Automatico"), true);
        // Shown again: the code "#000", the base with its names.
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("013"));
        QCOMPARE(t.texto("txt_percentual"), QStringLiteral("20,50"));
        // The stored base holds codes alone, so the names here were looked up again, with the
        // order kept.
        QCOMPARE(linhas(t), (QStringList{"012 Horas Extras", "003 Adicional Noturno"}));
        QCOMPARE(t.modo(), 0);
    }

    // The list of item 7 offers every other item, by name.
    void listaSemOProprio_data() { qpx::test::addEngineRows(); }
    void listaSemOProprio()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(itens(amb));
        Tela t(kProventos);
        ABRE(t);
        // F8 steps back by code, from 12 to 7.
        t.tecla(Qt::Key_F8);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("007"));
        t.tecla(Qt::Key_F3);
        // Altering starts at the value, whereas F2 starts at the name.
        QCOMPARE(t.foco(), QStringLiteral("txt_valor"));
        QTest::mouseClick(t.cmd(QStringLiteral("cmd_mais")), Qt::LeftButton);
        QStringList oferecidos;
        for (int i = 0; i < lista(t)->count(); ++i)
            oferecidos << lista(t)->itemText(i);
        // Sorted by name, which puts the codes in the order 3, 12, 1. "Vale Transporte" is the
        // item being altered and is left out.
        QCOMPARE(oferecidos, (QStringList{"Adicional Noturno", "Horas Extras", "Salário Base"}));
        // Cancelling must also close a list left open by "+".
        t.tecla(Qt::Key_F12);
        QVERIFY(!lista(t)->isVisible());
    }

    // Delete on a filled row asks; Yes empties the row, which is left out of
    // the base stored. A base that names a deleted item shows it as such.
    void excluiDaBase_data()
    {
        // The answer given to the question is crossed with the engines, so each engine runs both
        // outcomes.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("sim");
        for (const QString& e : qpx::test::engines()) {
            QTest::addRow("%s: yes", qPrintable(e)) << e << true;
            QTest::addRow("%s: no", qPrintable(e)) << e << false;
        }
    }
    void excluiDaBase()
    {
        QFETCH(QString, engine);
        QFETCH(bool, sim);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(itens(amb));
        // No row has code 9, so the second entry plays the deleted item between two that exist.
        QVERIFY(item(amb, 20, "Gratificação", "P", "0001@0009@0003@"));
        Tela t(kProventos);
        ABRE(t);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("020"));
        QCOMPARE(linhas(t), (QStringList{"001 Salário Base", "009 ** Não Cadastrado **",
                                         "003 Adicional Noturno"}));
        t.tecla(Qt::Key_F3);
        t.cadastro()->foca(QStringLiteral("MSFlexGrid"));
        // Delete acts on the current row, so item 1 has to be made current first.
        base(t)->setCurrentCell(0, 0);
        // The reply has to be set before the key, since the question comes up while the key is
        // handled.
        amb.caixas.answer(sim ? MsgAnswer::Yes : MsgAnswer::No);
        // Delete is sent with its character as text, so whatever filters typed characters in the
        // grid gets to see it.
        QTest::sendKeyEvent(QTest::Click, t.w->windowHandle(), Qt::Key_Delete,
                            QStringLiteral("\x7f"), Qt::NoModifier);
        QCOMPARE(amb.caixas.lastText(),
                 QStringLiteral("Deseja excluir este provento/desconto da base de cálculo?"));
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Exclusão de Base de Cálculo!"));
        // The row stays, emptied; a Delete on it asks nothing more.
        QCOMPARE(base(t)->gridModel()->recordCount(), 3);
        amb.caixas.clear();
        if (sim) {
            // Code and name are both empty, leaving just the blank that linhas() puts between
            // them.
            QCOMPARE(linhas(t).first(), QStringLiteral(" "));
            QTest::sendKeyEvent(QTest::Click, t.w->windowHandle(), Qt::Key_Delete,
                                QStringLiteral("\x7f"), Qt::NoModifier);
            QVERIFY(amb.caixas.shown.isEmpty());
        }
        // Nothing can be typed into the grid.
        t.digita(QStringLiteral("5"));
        QCOMPARE(base(t)->gridModel()->recordCount(), 3);
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        // Yes drops the emptied first row, and "0009@" is kept although no such item exists. No
        // leaves the base as it was.
        QCOMPARE(baseGravada(db, 20),
                 sim ? QStringLiteral("0009@0003@") : QStringLiteral("0001@0009@0003@"));
    }

    // Ok refuses an item without value, percentage and fraction; a value that
    // is no number stops the confirmation with nothing of the item stored.
    void confirmacao_data() { qpx::test::addEngineRows(); }
    void confirmacao()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(itens(amb));
        Tela t(kProventos);
        ABRE(t);
        t.tecla(Qt::Key_F2);
        t.digita(QStringLiteral("Bonus"));
        t.tecla(Qt::Key_Return);
        t.digita(QStringLiteral("0"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.texto("txt_valor"), QStringLiteral("0,00"));
        // Added before the two refusals that follow, so the later checks show that the grid
        // survives them.
        adiciona(t, 1);
        t.tecla(Qt::Key_F11);
        // A value of 0,00 counts as not given, and percentage and fraction are still blank.
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Informe o valor, percentual ou fração."));
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Atenção!"));
        QCOMPARE(t.foco(), QStringLiteral("txt_valor"));

        t.digita(QStringLiteral("dez"));
        // The fraction is filled so that the rule on missing amounts is met and the unreadable
        // "dez" alone stops the confirmation.
        t.cadastro()->foca(QStringLiteral("txt_fracao"));
        t.digita(QStringLiteral("1/2"));
        amb.caixas.clear();
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.caixas.shown.size(), 1);
        // Still mode 1: the new item stays open for correction, with the focus on the field at
        // fault.
        QCOMPARE(t.modo(), 1);
        QCOMPARE(t.foco(), QStringLiteral("txt_valor"));
        QCOMPARE(baseGravada(db, 13), QStringLiteral("(none)"));
        QCOMPARE(linhas(t), QStringList{"001 Salário Base"});

        // The focus is already on the value, and what is typed takes the place of "dez".
        t.digita(QStringLiteral("10,5"));
        amb.caixas.clear();
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        // The row added before both refusals is stored now, without being chosen again.
        QCOMPARE(baseGravada(db, 13), QStringLiteral("0001@"));
    }

    // The code is shown "#000" once left, and a used code is refused there.
    void codigo_data() { qpx::test::addEngineRows(); }
    void codigo()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(itens(amb));
        Tela t(kProventos);
        ABRE(t);
        t.tecla(Qt::Key_F2);
        t.tecla(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(t.foco(), QStringLiteral("txt_codigo"));
        // Entering the field selects its text, so "5" replaces the proposed 13 instead of making
        // 135.
        t.digita(QStringLiteral("5"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("005"));
        // Code 5 lies in a gap between 3 and 7, so leaving the field raises no box.
        QVERIFY(amb.caixas.shown.isEmpty());
        t.tecla(Qt::Key_Backtab, Qt::ShiftModifier);
        t.digita(QStringLiteral("3"));
        t.tecla(Qt::Key_Return);
        // The display form is applied even to a refused code, and the focus stays for another try.
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("003"));
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Já existe Provento/Desconto cadastrado "
                                                       "com este código.\n\nMude o código "
                                                       "informado."));
        QCOMPARE(t.foco(), QStringLiteral("txt_codigo"));
        // The name asks.
        t.digita(QStringLiteral("6"));
        // Code 6 is free, so this Enter goes through to the name.
        t.tecla(Qt::Key_Return);
        amb.caixas.answer(MsgAnswer::No);
        t.digita(QStringLiteral("Vale Transporte"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Já existe Provento/Desconto cadastrado "
                                                       "com este nome.\n\nDeseja cadastrar "
                                                       "assim mesmo?"));
        // No keeps the user in the name field to change it.
        QCOMPARE(t.foco(), QStringLiteral("txt_nome"));
    }

    // A stored kind that is neither "P" nor "D" shows as a deduction.
    void tipoDesconhecido_data() { qpx::test::addEngineRows(); }
    void tipoDesconhecido()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(item(amb, 1, "Salário Base", "P"));
        // Written straight to the table, since the option pair offers no way to choose such a
        // kind. Code 2 is the highest, so it is the record shown first.
        QVERIFY(item(amb, 2, "Antigo", "X"));
        Tela t(kProventos);
        ABRE(t);
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Antigo"));
        QVERIFY(opcao(t, "opt_desconto")->isChecked());
        // F7 goes to item 1, a "P", so the pair must follow the record and not stay on the
        // deduction.
        t.tecla(Qt::Key_F7);
        QVERIFY(opcao(t, "opt_provento")->isChecked());
        // Deleting asks its own question.
        amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_F4);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Deseja realmente excluir este registro?"));
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Exclusão de Registro!"));
        // Item 1, the one shown after F7, is gone and the remaining record takes its place.
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Antigo"));
    }
};

// Supplies main() with the application object widgets need. The moc file is included below because
// the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(TstProventos)
#include "tst_proventos.moc"
