// The register screen as a user meets it, on the bank register: states of the
// buttons, the code proposal, confirming, deleting, the grid, the code and name
// fields' rules, the function keys, and coming back from another screen. Each
// test runs on SQLite and on MariaDB.
#include "screens/framework/helpers.h"
#include "screens/framework/simples.h"
#include "tst_register_fixture.h"
#include "ui/units.h"

#include <QClipboard>
#include <QLabel>
#include <QScreen>
#include <QTimer>

using namespace regtest;
using qpx::MsgAnswer;

namespace {

// Opens the bank register in Tela, and also fetches its declaration where a test needs an altered
// copy.
const QString kBanco = QStringLiteral("cadastro_banco");

// One row per engine and case: `caso` names the case in the row's title.
template <typename F> void porMotor(F linhas)
{
    // Called from the _data slots after their columns are added, because a row can only be filled
    // once its columns exist. A `linhas` that adds three rows yields three per engine.
    for (const QString& e : qpx::test::engines())
        linhas(e);
}

} // namespace

// A register with a lookup: its search hook takes the first piece handed back
// and shows that record, as the registers with a lookup do.
class ComPesquisa : public qpx::screens::Cadastro
{
  public:
    using Cadastro::Cadastro;
    // Counts the calls of the hook; public so that searchKey() can tell a key that was ignored
    // from one that ran it.
    int pesquisas = 0;

  protected:
    // Plays the lookup without opening one: it puts a result in the global, takes piece 1 from it,
    // turns that into a key and shows the record. If the code is not found, the record on screen
    // stays.
    void Pesquisa() override
    {
        ++pesquisas;
        // The closing separator is needed: PegaRetorno() returns an empty piece for text that no
        // "|@|" ends, as pegaRetorno() checks.
        qpx::globals().RetornoPesquisa = QStringLiteral("1|@|");
        const QVariant codigo = codigoDe(qpx::screens::PegaRetorno(1));
        if (entidade().Localiza(chave(codigo))) MostraRegistro();
    }
};

// Most tests fill the table through Ambiente, open the screen with Tela, send keys, and then
// compare the screen, the boxes raised and the rows in the database. bancos() names its rows
// against their codes, 1 being "Banco 999" and 2 "Banco 998", so order by name is the reverse of
// order by code. The modes read by modo() are 0 for browsing, 1 for a new record and 2 for
// altering.
class TstRegister : public QObject
{
    Q_OBJECT

  private slots:
    // Qt Test calls this before each data row. The clipboard outlives a test, so the "99" left by
    // codeFieldKeys() must not reach the next one.
    void init() { QApplication::clipboard()->clear(); }

    // Activation shows the highest code; F2 proposes the next one.
    void activationAndProposal_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QList<int>>("codigos");
        QTest::addColumn<QStringList>("habilitados");
        // The highest code plus one, padded to at least two digits: an empty table gives "01", 9
        // gives "10" and 99 gives "100".
        QTest::addColumn<QString>("proposta");
        porMotor([](const QString& e) {
            QTest::addRow("%s: empty table", qPrintable(e))
                << e << QList<int>{} << kTabelaVazia << "01";
            QTest::addRow("%s: highest 9", qPrintable(e))
                << e << QList<int>{3, 9} << kNavegando << "10";
            // Ninety-nine rows take the proposal to three digits, past the padding.
            QList<int> ate99;
            for (int i = 1; i <= 99; ++i)
                ate99 << i;
            QTest::addRow("%s: 1 to 99", qPrintable(e)) << e << ate99 << kNavegando << "100";
        });
    }
    void activationAndProposal()
    {
        QFETCH(QString, engine);
        QFETCH(QList<int>, codigos);
        QFETCH(QStringList, habilitados);
        QFETCH(QString, proposta);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY2(amb.bancos(codigos), qPrintable(amb.erro));

        Tela t(kBanco);
        ABRE(t);
        QCOMPARE(t.modo(), 0);
        QCOMPARE(t.habilitados(), habilitados);
        // With no record there is nothing to pick, so the grid is disabled along with most of the
        // buttons.
        QCOMPARE(t.grade()->isEnabled(), !codigos.isEmpty());
        QCOMPARE(t.foco(), QStringLiteral("cmd_novo"));
        QVERIFY(!t.filho("frm_dados")->isEnabled());
        // The code lists are in ascending order, so the last entry is the highest. A stored code
        // is shown without padding, "9", unlike the proposal.
        const QString ultimo = codigos.isEmpty() ? QString() : QString::number(codigos.last());
        QCOMPARE(t.texto("txt_codigo"), ultimo);

        t.tecla(Qt::Key_F2);
        QCOMPARE(t.modo(), 1);
        QCOMPARE(t.texto("txt_codigo"), proposta);
        QCOMPARE(t.texto("txt_nome"), QString());
        QCOMPARE(t.habilitados(), kEditando);
        QCOMPARE(t.foco(), QStringLiteral("txt_nome"));
        // The navigation frame is hidden while a record is being edited, not just disabled.
        QVERIFY(!t.filho("frm_move")->isVisible());
        QVERIFY(amb.caixas.shown.isEmpty());
    }

    // New and Alter confirmed by F11 or Enter on Ok, or cancelled by F12.
    void confirmAndCancel_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("tecla");     // F2 new or F3 alter
        QTest::addColumn<bool>("confirma"); // F11, else F12
        porMotor([](const QString& e) {
            // The key is cast because the value streamed in must have exactly the type of its
            // column, int; confirmAndCancel() casts it back.
            QTest::addRow("%s: new, F11", qPrintable(e)) << e << int(Qt::Key_F2) << true;
            QTest::addRow("%s: new, F12", qPrintable(e)) << e << int(Qt::Key_F2) << false;
            QTest::addRow("%s: alter, F11", qPrintable(e)) << e << int(Qt::Key_F3) << true;
            QTest::addRow("%s: alter, F12", qPrintable(e)) << e << int(Qt::Key_F3) << false;
        });
    }
    void confirmAndCancel()
    {
        QFETCH(QString, engine);
        QFETCH(int, tecla);
        QFETCH(bool, confirma);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(amb.bancos({1, 2}));
        Tela t(kBanco);
        ABRE(t);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("2"));

        const bool novo = tecla == Qt::Key_F2;
        t.tecla(Qt::Key(tecla));
        QCOMPARE(t.modo(), novo ? 1 : 2);
        // The code identifies the record, so it can be changed for a new one and is locked when
        // altering.
        QCOMPARE(t.txt("txt_codigo")->isEnabled(), novo);
        QCOMPARE(t.foco(), QStringLiteral("txt_nome"));
        // F3 leaves the old name in the field. Selecting and removing it makes the result exactly
        // "Aaa" in both cases.
        QTest::keyClick(t.w->windowHandle(), Qt::Key_A, Qt::ControlModifier);
        t.tecla(Qt::Key_Backspace);
        t.digita(QStringLiteral("Aaa"));
        t.tecla(confirma ? Qt::Key_F11 : Qt::Key_F12);

        QCOMPARE(t.modo(), 0);
        QCOMPARE(t.habilitados(), kNavegando);
        QVERIFY(!t.filho("frm_dados")->isEnabled());
        QVERIFY(amb.caixas.shown.isEmpty());
        // A new record is proposed as "03" but shown as "3" once stored, so the comparisons below
        // go through the number.
        const QString codigo = novo ? QStringLiteral("03") : QStringLiteral("2");
        // Counted in the table itself, so a screen that merely looks right cannot pass.
        const int registros = amb.conta(QStringLiteral("SELECT COUNT(*) FROM Bancos"));
        const int comONome =
            amb.conta(QStringLiteral("SELECT COUNT(*) FROM Bancos WHERE Nome = 'Aaa'"));
        if (confirma) {
            QCOMPARE(t.foco(), QStringLiteral("cmd_novo"));
            QCOMPARE(t.texto("txt_codigo"), QString::number(codigo.toInt()));
            QCOMPARE(t.texto("txt_nome"), QStringLiteral("Aaa"));
            QCOMPARE(registros, novo ? 3 : 2);
            // One row in both cases: the inserted one or the altered one. Two would mean that
            // altering had inserted a copy.
            QCOMPARE(comONome, 1);
            // The refilled grid lists it first (by name).
            QCOMPARE(t.modelo()->text(0, 1), QStringLiteral("Aaa"));
            QCOMPARE(t.cadastro()->codigoAtual().toInt(), codigo.toInt());
        } else {
            // Back to the record shown before, nothing stored.
            QCOMPARE(t.foco(), QStringLiteral("cmd_alterar"));
            QCOMPARE(t.texto("txt_codigo"), QStringLiteral("2"));
            QCOMPARE(t.texto("txt_nome"), QStringLiteral("Banco 998"));
            QCOMPARE(registros, 2);
            QCOMPARE(comONome, 0);
        }
    }

    // Deleting: the question, the only record, the last name after a refill.
    void deletion_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QList<int>>("codigos");
        QTest::addColumn<bool>("sim");
        QTest::addColumn<QString>("mostrado"); // code shown afterwards
        porMotor([](const QString& e) {
            // Deleting the only record must leave the fields blank, hence the empty code expected.
            QTest::addRow("%s: only record", qPrintable(e)) << e << QList<int>{5} << true << "";
            // Names run against codes: code 1 has the last name in alphabetical order.
            QTest::addRow("%s: others remain", qPrintable(e))
                << e << QList<int>{1, 2, 3} << true << "1";
            QTest::addRow("%s: answered No", qPrintable(e))
                << e << QList<int>{1, 2, 3} << false << "3";
        });
    }
    void deletion()
    {
        QFETCH(QString, engine);
        QFETCH(QList<int>, codigos);
        QFETCH(bool, sim);
        QFETCH(QString, mostrado);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(amb.bancos(codigos));
        Tela t(kBanco);
        ABRE(t);

        // Set before F4, because the question is raised and answered while that key is handled.
        amb.caixas.answer(sim ? MsgAnswer::Yes : MsgAnswer::No);
        t.tecla(Qt::Key_F4);
        QCOMPARE(amb.caixas.shown.size(), 1);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Deseja excluir este registro?"));
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Atenção!"));
        QCOMPARE(amb.caixas.shown.last().buttons, qpx::MsgButtons::YesNo);

        // Three codes answered Yes leave two, answered No three; the row counts below build on
        // this figure.
        const int restam = int(codigos.size()) - (sim ? 1 : 0);
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Bancos")), restam);
        QCOMPARE(t.texto("txt_codigo"), mostrado);
        // The grid has one blank row after its records, so two records make three rows and row
        // index 2 is the blank one.
        QCOMPARE(t.modelo()->rowCount(), restam + 1);
        QVERIFY(t.modelo()->isEmptyRow(restam));
        if (restam == 0) {
            QCOMPARE(t.texto("txt_nome"), QString());
            QCOMPARE(t.habilitados(), kTabelaVazia);
            QCOMPARE(t.foco(), QStringLiteral("cmd_novo"));
        } else {
            QCOMPARE(t.habilitados(), kNavegando);
            // After Yes on codes 1 to 3, code 3 is gone and the grid lists 2 (998), then 1 (999);
            // the last of these, code 1, is shown. After No, code 3 stays.
            QCOMPARE(t.cadastro()->codigoAtual().toInt(), mostrado.toInt());
        }
    }

    // The grid: a row shows its record; the empty last row changes nothing.
    void gridRows_data() { qpx::test::addEngineRows(); }
    void gridRows()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(amb.bancos({1, 2, 3}));
        Tela t(kBanco);
        ABRE(t);
        QCOMPARE(t.cadastro()->consultaGrade(),
                 QStringLiteral("SELECT Codigo, Nome FROM Bancos ORDER BY Nome"));
        // By name the rows are 3 (997), 2 (998), 1 (999) and then the blank one, so row 0 holds
        // the highest code.
        QCOMPARE(t.modelo()->text(0, 0), QStringLiteral("3"));
        QCOMPARE(t.modelo()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));

        t.clicaLinha(1);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("2"));
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Banco 998"));
        // The blank row becomes current in the grid, while the fields and codigoAtual() both keep
        // code 2.
        t.clicaLinha(3);
        QVERIFY(t.modelo()->isEmptyRow(3));
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("2"));
        QCOMPARE(t.cadastro()->codigoAtual().toInt(), 2);
        // Keys move the current row too.
        t.tecla(Qt::Key_Up);
        // One up from the blank row 3 is row 2, which holds code 1. This also proves that the
        // click had moved the current row.
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("1"));
        QVERIFY(amb.caixas.shown.isEmpty());
    }

    // Only digits and Backspace reach the code field; entering it selects it.
    void codeFieldKeys_data()
    {
        QTest::addColumn<QString>("engine");
        // Control characters in this column stand for keys, which codeFieldKeys() translates. In
        // the delete row the literal is split before the "7" because "\x7f7" would be read as one
        // hexadecimal escape.
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("resultado");
        porMotor([](const QString& e) {
            // The proposal "01" is selected on entry: what passes replaces it.
            QTest::addRow("%s: digit", qPrintable(e)) << e << "7"
                                                      << "7";
            // A rejected key must not even clear the selection, so the proposal stays whole.
            QTest::addRow("%s: letter", qPrintable(e)) << e << "a"
                                                       << "01";
            // The minus, the comma and the blank are dropped one by one; the 4 then replaces the
            // selected proposal.
            QTest::addRow("%s: signs and blank", qPrintable(e)) << e << "-, 4"
                                                                << "4";
            // "1" replaces the selection, "2" follows it and Backspace removes the "2".
            QTest::addRow("%s: backspace", qPrintable(e)) << e << "12\b"
                                                          << "1";
            // The clipboard holds "99", digits that would pass if typed, so an unchanged "01"
            // shows that the paste itself is blocked.
            QTest::addRow("%s: ctrl+v", qPrintable(e)) << e << "\x16"
                                                       << "01";
            // Home, then Delete as the platform sends it (with its text).
            QTest::addRow("%s: delete", qPrintable(e)) << e
                                                       << "\x01\x7f"
                                                          "7"
                                                       << "71";
        });
    }
    void codeFieldKeys()
    {
        QFETCH(QString, engine);
        QFETCH(QString, digitado);
        QFETCH(QString, resultado);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        // No bank is stored here, which is why the proposal is "01" in all the rows.
        Tela t(kBanco);
        ABRE(t);
        // Has to be set inside the test, since init() empties the clipboard before each row.
        QApplication::clipboard()->setText(QStringLiteral("99"));
        t.tecla(Qt::Key_F2);
        t.tecla(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(t.foco(), QStringLiteral("txt_codigo"));
        QCOMPARE(t.txt("txt_codigo")->selectedText(), QStringLiteral("01"));
        // Sends one key per character. For the delete row, Home drops the selection and goes to
        // the start of "01", Delete removes the "0", and "7" goes in before the "1", giving "71".
        for (QChar c : digitado) {
            if (c == u'\b')
                t.tecla(Qt::Key_Backspace);
            else if (c == u'\x01')
                t.tecla(Qt::Key_Home);
            else if (c == u'\x7f')
                QTest::sendKeyEvent(QTest::Click, t.w->windowHandle(), Qt::Key_Delete,
                                    QStringLiteral("\x7f"), Qt::NoModifier);
            else if (c == u'\x16')
                t.tecla(Qt::Key_V, Qt::ControlModifier);
            else
                t.digita(c);
        }
        QCOMPARE(t.texto("txt_codigo"), resultado);
        // Enter moves on to the name, and from the name to Ok.
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.foco(), QStringLiteral("txt_nome"));
        // The name is still empty here, and that does not hold the focus back.
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.foco(), QStringLiteral("cmd_ok"));
    }

    // Leaving the code field in mode 1: a used code is refused at once.
    void duplicateCode_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("recusa");
        porMotor([](const QString& e) {
            QTest::addRow("%s: used", qPrintable(e)) << e << "2" << true;
            // 4 skips the proposed 3: a new code need not follow on from the highest.
            QTest::addRow("%s: free", qPrintable(e)) << e << "4" << false;
            // An empty code is not looked up on leaving, so the focus passes on to the name
            // without a box.
            QTest::addRow("%s: empty", qPrintable(e)) << e << "" << false;
        });
    }
    void duplicateCode()
    {
        QFETCH(QString, engine);
        QFETCH(QString, codigo);
        QFETCH(bool, recusa);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(amb.bancos({1, 2}));
        Tela t(kBanco);
        ABRE(t);
        t.tecla(Qt::Key_F2);
        t.tecla(Qt::Key_Backtab, Qt::ShiftModifier);
        // The proposal "03" is selected on entry and this clears it. Without it the empty case,
        // where nothing is typed, would test code 3 instead.
        t.tecla(Qt::Key_Delete);
        t.digita(codigo);
        // The check runs when the field is left, so the box comes up during this key.
        t.tecla(Qt::Key_Tab);
        if (recusa) {
            QCOMPARE(amb.caixas.shown.size(), 1);
            QCOMPARE(amb.caixas.lastText(),
                     QStringLiteral("Já existe Banco cadastrado com este código.\n\n"
                                    "Mude o código informado."));
            QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Duplicidade de Registro!"));
            QCOMPARE(amb.caixas.shown.last().icon, qpx::MsgIcon::Information);
            // The focus ends on the code although Tab had moved away from it.
            QCOMPARE(t.foco(), QStringLiteral("txt_codigo"));
        } else {
            QVERIFY(amb.caixas.shown.isEmpty());
            QCOMPARE(t.foco(), QStringLiteral("txt_nome"));
        }
    }

    // Leaving the name field in mode 1 with a used name asks; Yes goes on with it.
    void duplicateName_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("sim");
        porMotor([](const QString& e) {
            QTest::addRow("%s: Yes", qPrintable(e)) << e << true;
            QTest::addRow("%s: No", qPrintable(e)) << e << false;
        });
    }
    void duplicateName()
    {
        QFETCH(QString, engine);
        QFETCH(bool, sim);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(amb.bancos({1}));
        Tela t(kBanco);
        ABRE(t);
        t.tecla(Qt::Key_F2);
        // This is the name bancos() gave to code 1.
        t.digita(QStringLiteral("Banco 999"));
        amb.caixas.answer(sim ? MsgAnswer::Yes : MsgAnswer::No);
        t.tecla(Qt::Key_Tab);
        QCOMPARE(amb.caixas.shown.size(), 1);
        QCOMPARE(amb.caixas.lastText(),
                 QStringLiteral("Existe outro Banco cadastrado com o mesmo nome.\n\n"
                                "Deseja cadastrar assim mesmo?"));
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Duplicidade de Registro!"));
        QCOMPARE(amb.caixas.shown.last().buttons, qpx::MsgButtons::YesNo);
        QCOMPARE(t.foco(), sim ? QStringLiteral("cmd_ok") : QStringLiteral("txt_nome"));
        // F11 stores in both cases, even after No with the name unchanged: the question belongs to
        // leaving the field and is not put again on confirming.
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.caixas.shown.size(), 1);
        // Two rows now bear the name, so a used name is allowed where a used code is not.
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Bancos WHERE Nome = ?"),
                           {QStringLiteral("Banco 999")}),
                 2);
    }

    // Two stations storing the same new code: the second is told with the
    // register's own duplicate message and changes the code, nothing typed lost.
    void sameCodeFromAnotherStation_data() { qpx::test::addEngineRows(); }
    void sameCodeFromAnotherStation()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        Tela t(kBanco);
        ABRE(t);
        // F2 must come before the other station's row: the proposal is worked out on an empty
        // table, and 1 becomes taken only afterwards.
        t.tecla(Qt::Key_F2);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("01"));
        t.digita(QStringLiteral("Banco Novo"));
        QVERIFY(amb.bancos({1})); // the other station, meanwhile
        // The focus is in the name and the code field was never entered, so the clash appears only
        // when the record is stored.
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.caixas.shown.size(), 1);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Já existe Banco cadastrado com este "
                                                       "código.\n\nMude o código informado."));
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Duplicidade de Registro!"));
        // Confirming adds details to the box, beyond the wording shared with the check made on
        // leaving the field.
        QVERIFY(!amb.caixas.lastDetails().isEmpty());
        QCOMPARE(t.modo(), 1);
        QCOMPARE(t.habilitados(), kEditando);
        // The screen stays in mode 1 and goes to the field that has to change.
        QCOMPARE(t.foco(), QStringLiteral("txt_codigo"));
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Banco Novo"));
        // "2" replaces the "01" in the field, as the query on Codigo = 2 below confirms; appended,
        // it would give 012.
        t.digita(QStringLiteral("2"));
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.caixas.shown.size(), 1);
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Bancos WHERE Codigo = 2 AND Nome = "
                                          "'Banco Novo'")),
                 1);
        QCOMPARE(t.modo(), 0);
    }

    // An insert the database refuses into an empty table: the message with the
    // engine's reason, the typed fields kept, the browse buttons, the grid not refilled.
    void refusedInsert_data() { qpx::test::addEngineRows(); }
    void refusedInsert()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        // The two engines refuse a row from within a trigger by different statements: RAISE in
        // SQLite, SIGNAL in MariaDB. Both carry the text "recusado", which is looked for in the
        // details.
        const bool sqlite = db.params().engine == qpx::Engine::SQLite;
        QVERIFY(db.db().run(sqlite ? QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON Bancos "
                                                    "BEGIN SELECT RAISE(ABORT, 'recusado'); END")
                                   : QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON Bancos "
                                                    "FOR EACH ROW SIGNAL SQLSTATE '45000' "
                                                    "SET MESSAGE_TEXT = 'recusado'")));
        // A failed check returns from the test at once, so the trigger is dropped by a destructor
        // and not by a last statement. Being declared after the database and before the screen, it
        // runs once the screen is gone and while the connection is still there.
        struct Remove
        {
            qpx::Database& db;
            ~Remove() { db.run(QStringLiteral("DROP TRIGGER recusa")); }
        } remove{db.db()};

        Tela t(kBanco);
        ABRE(t);
        t.tecla(Qt::Key_F2);
        t.digita(QStringLiteral("Novo"));
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.caixas.shown.size(), 1);
        // The refusal alone; the engine's reason for the technician, in the details.
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Não foi possível incluir este registro!"));
        QVERIFY2(amb.caixas.lastDetails().contains(QStringLiteral("recusado")),
                 qPrintable(amb.caixas.lastDetails()));
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Erro de Verificação!"));
        // Unlike a duplicate code, which keeps mode 1, this refusal ends the editing.
        QCOMPARE(t.modo(), 0);
        // Still the padded proposal: nothing was stored that could be read back and shown as "1".
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("01"));
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Novo"));
        // These are the buttons for a table with records, although the table is still empty.
        QCOMPARE(t.habilitados(), kNavegando);
        // Just the blank row, as it was when the screen opened.
        QCOMPARE(t.modelo()->rowCount(), 1);
    }

    // Function keys act only in their modes, and even on a disabled button.
    void functionKeys_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("vazia");
        QTest::addColumn<int>("antes"); // 0, or the key entering mode 1 or 2 first
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("modificador");
        QTest::addColumn<int>("depois");
        // The text of the box the key should raise; empty means that none may appear.
        QTest::addColumn<QString>("mensagem");
        porMotor([](const QString& e) {
            const int nada = Qt::NoModifier;
            QTest::addRow("%s: F11 in mode 0", qPrintable(e))
                << e << false << 0 << int(Qt::Key_F11) << nada << 0 << "";
            QTest::addRow("%s: F12 in mode 0", qPrintable(e))
                << e << false << 0 << int(Qt::Key_F12) << nada << 0 << "";
            // A second F2 must not start over: the mode, the proposed code and the absence of a
            // box are checked.
            QTest::addRow("%s: F2 in mode 1", qPrintable(e))
                << e << false << int(Qt::Key_F2) << int(Qt::Key_F2) << nada << 1 << "";
            QTest::addRow("%s: F7 in mode 2", qPrintable(e))
                << e << false << int(Qt::Key_F3) << int(Qt::Key_F7) << nada << 2 << "";
            // With a modifier, F4 is not the delete key, so no question may appear; the window
            // must also stay open.
            QTest::addRow("%s: Alt+F4", qPrintable(e))
                << e << false << 0 << int(Qt::Key_F4) << int(Qt::AltModifier) << 0 << "";
            QTest::addRow("%s: Shift+F4", qPrintable(e))
                << e << false << 0 << int(Qt::Key_F4) << int(Qt::ShiftModifier) << 0 << "";
            QTest::addRow("%s: F4", qPrintable(e)) << e << false << 0 << int(Qt::Key_F4) << nada
                                                   << 0 << "Deseja excluir este registro?";
            // Altering is entered even without a record, since the key does not depend on the
            // button being enabled.
            QTest::addRow("%s: F3 on an empty table", qPrintable(e))
                << e << true << 0 << int(Qt::Key_F3) << nada << 2 << "";
            QTest::addRow("%s: F7 on an empty table", qPrintable(e))
                << e << true << 0 << int(Qt::Key_F7) << nada << 0 << "Não há registro.";
            QTest::addRow("%s: F10 on an empty table", qPrintable(e))
                << e << true << 0 << int(Qt::Key_F10) << nada << 0 << "Não há registro.";
        });
    }
    void functionKeys()
    {
        QFETCH(QString, engine);
        QFETCH(bool, vazia);
        QFETCH(int, antes);
        QFETCH(int, tecla);
        QFETCH(int, modificador);
        QFETCH(int, depois);
        QFETCH(QString, mensagem);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        if (!vazia) QVERIFY(amb.bancos({1, 2}));
        Tela t(kBanco);
        ABRE(t);
        // Zero is no Qt key, so it can mean that the screen stays in mode 0.
        if (antes) t.tecla(Qt::Key(antes));
        // Taken after the first key, so that in mode 1 it is the proposal that must stay
        // unchanged.
        const QString codigo = t.texto("txt_codigo");
        t.tecla(Qt::Key(tecla), Qt::KeyboardModifiers(modificador));
        QCOMPARE(t.modo(), depois);
        QCOMPARE(t.texto("txt_codigo"), codigo);
        QCOMPARE(amb.caixas.lastText(), mensagem);
        // Matters most for Alt+F4, which must not close the screen.
        QVERIFY(t.w->isVisible());
    }

    // The navigation keys and their messages at both ends.
    void navigation_data() { qpx::test::addEngineRows(); }
    void navigation()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(amb.bancos({1, 2, 3}));
        Tela t(kBanco);
        ABRE(t);
        // One key with the code, box and focus expected after it. The steps run on one screen,
        // each from where the last one ended, so their order cannot be changed freely.
        struct Passo
        {
            Qt::Key tecla;
            QString codigo, mensagem, titulo, foco;
        };
        // Starting from 3: F7 goes to 1, F8 is refused there, F9 goes to 2, F10 to 3, F9 is
        // refused, F8 goes to 2. The focus changes at F7 and F10, to the button leading away from
        // that end, and stays there for the steps between.
        const QList<Passo> passos = {
            {Qt::Key_F7, "1", "", "", "cmd_proximo"},
            {Qt::Key_F8, "1", "Início de Arquivo.", "Atenção!", "cmd_proximo"},
            {Qt::Key_F9, "2", "", "", "cmd_proximo"},
            {Qt::Key_F10, "3", "", "", "cmd_anterior"},
            {Qt::Key_F9, "3", "Fim de Arquivo.", "Atenção!", "cmd_anterior"},
            {Qt::Key_F8, "2", "", "", "cmd_anterior"},
        };
        for (const Passo& p : passos) {
            // Without this, a step that expects no message would see the one from the step before.
            amb.caixas.clear();
            t.tecla(p.tecla);
            QCOMPARE(t.texto("txt_codigo"), p.codigo);
            QCOMPARE(amb.caixas.lastText(), p.mensagem);
            QCOMPARE(amb.caixas.lastTitle(), p.titulo);
            QCOMPARE(t.foco(), p.foco);
        }
        // The buttons do the same.
        t.cmd("cmd_primeiro")->click();
        // The last step ended on 2, so the click really moved the record.
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("1"));
    }

    // Escape leaves in every mode without storing what was typed.
    void escapeLeaves_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("antes");
        porMotor([](const QString& e) {
            QTest::addRow("%s: browsing", qPrintable(e)) << e << 0;
            QTest::addRow("%s: new", qPrintable(e)) << e << int(Qt::Key_F2);
            QTest::addRow("%s: altering", qPrintable(e)) << e << int(Qt::Key_F3);
        });
    }
    void escapeLeaves()
    {
        QFETCH(QString, engine);
        QFETCH(int, antes);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(amb.bancos({1}));
        Tela t(kBanco);
        ABRE(t);
        if (antes) t.tecla(Qt::Key(antes));
        // While browsing, the focus is on a button and the "X" has no field to go to; in the other
        // two cases it lands in the name.
        t.digita(QStringLiteral("X"));
        t.tecla(Qt::Key_Escape);
        QVERIFY(!t.w->isVisible());
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Bancos")), 1);
        // The count alone would miss an altered record that was stored; the unchanged name rules
        // that out.
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Bancos WHERE Nome = ?"),
                           {QStringLiteral("Banco 999")}),
                 1);
    }

    // A register opened over another returns to it, which is left as it was.
    void returnFromAnotherScreen_data() { qpx::test::addEngineRows(); }
    void returnFromAnotherScreen()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(amb.bancos({1, 2}));
        Tela t(kBanco);
        ABRE(t);
        t.tecla(Qt::Key_F2);
        t.digita(QStringLiteral("Em edição"));

        QString aberta;
        bool desativado = false;
        // abreModal() does not return until the other screen closes, so what must happen in
        // between is queued first and runs in the modal event loop.
        QTimer::singleShot(0, [&] {
            QWidget* outra = QApplication::activeModalWidget();
            if (!outra) return;
            aberta = outra->windowTitle();
            if (!QTest::qWaitForWindowActive(outra)) return;
            // Read while the other screen is active, and kept in a local to be compared after
            // abreModal() returns.
            desativado = t.cadastro()->desativado();
            // Escape closes the other screen, which lets abreModal() return.
            QTest::keyClick(outra->windowHandle(), Qt::Key_Escape);
        });
        QVERIFY(qpx::screens::Cadastro::abreModal(QStringLiteral("cadastro_grupo")));
        QCOMPARE(aberta, QStringLiteral("Cadastro de Grupos"));
        QVERIFY(desativado);

        // The activation is asked for explicitly and waited for, and pending events are then run,
        // so the first screen has handled its return before it is checked.
        QApplication::setActiveWindow(t.w.get());
        QVERIFY(QTest::qWaitForWindowActive(t.w.get()));
        QCoreApplication::processEvents();
        QVERIFY(!t.cadastro()->desativado());
        QCOMPARE(t.modo(), 1);
        // Treating the return as a first activation would show record 2 in mode 0 and lose the
        // proposal "03" and the typed name.
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("03"));
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Em edição"));
        QCOMPARE(t.habilitados(), kEditando);
        QVERIFY(t.w->isVisible());
    }

    // A grid query the engine cannot run: the query error box.
    void gridQueryError_data() { qpx::test::addEngineRows(); }
    void gridQueryError()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(amb.bancos({1}));
        // A copy, so the column changed below does not touch the declaration other tests open.
        qpx::screens::CadastroDecl d = *qpx::screens::declaracaoSimples(kBanco);
        // The table has no such column, so the query of the grid fails while the record itself can
        // still be read.
        d.grade.campos = {QStringLiteral("Codigo"), QStringLiteral("Inexistente")};
        Tela t(d);
        ABRE(t);
        QCOMPARE(amb.caixas.shown.size(), 1);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Condição inválida."));
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Erro de Consulta"));
        QCOMPARE(amb.caixas.shown.last().icon, qpx::MsgIcon::Exclamation);
        // The failed query leaves the grid with its blank row alone.
        QCOMPARE(t.modelo()->rowCount(), 1);
        // The screen goes on: activation shows the last record.
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("1"));
    }

    // Every control where the bank register's layout puts it (twips), with its
    // caption and tool tip.
    void bankLayout_data()
    {
        // There is no engine column: the layout does not depend on the data, so SQLite alone is
        // used.
        QTest::addColumn<QString>("controle");
        QTest::addColumn<QRect>("twips"); // left, top, width, height
        QTest::addColumn<QString>("legenda");
        QTest::addColumn<QString>("dica");
        // Left and top are measured from the control's parent, as geometry() reports them, so
        // controls inside a frame start again from small numbers. Names are plain ASCII, while
        // captions and tips are UTF-8.
        const QList<std::tuple<const char*, QRect, const char*, const char*>> linhas = {
            {"frm_dados", {120, 60, 5895, 1155}, "", ""},
            {"Label1", {180, 300, 1455, 255}, "Có&digo", ""},
            {"txt_codigo", {1740, 300, 435, 285}, "", ""},
            {"Label2", {180, 660, 1455, 255}, "&Nome", ""},
            {"txt_nome", {1740, 660, 3975, 285}, "", ""},
            {"MSFlexGrid", {120, 1200, 5895, 2415}, "", ""},
            {"cmd_novo", {120, 3720, 795, 855}, "&Novo", "Cria um novo registro."},
            {"cmd_alterar", {1020, 3720, 795, 855}, "&Alterar", "Altera o registro atual."},
            {"cmd_excluir", {1920, 3720, 795, 855}, "&Excluir", "Exclui o registro atual."},
            {"cmd_sair", {2820, 3720, 795, 855}, "&Sair", "Sai e fecha esta janela."},
            {"frm_move", {3840, 3600, 2175, 975}, "", ""},
            {"cmd_primeiro", {120, 240, 375, 615}, "", "Vai para o primeiro registro."},
            {"cmd_anterior", {600, 240, 375, 615}, "", "Vai para o registro anterior."},
            {"cmd_proximo", {1200, 240, 375, 615}, "", "Vai para o próximo registro."},
            {"cmd_ultimo", {1680, 240, 375, 615}, "", "Vai para o último registro."},
            {"cmd_ok", {4320, 3720, 795, 855}, "&Ok", "Confirma o registro atual."},
            {"cmd_cancelar", {5220, 3720, 795, 855}, "&Cancelar", "Cancela o registro atual."},
        };
        // One data row per control, titled with its name, so a failure says which control is out
        // of place and the others are still checked.
        for (const auto& [nome, r, legenda, dica] : linhas)
            QTest::newRow(nome) << QString::fromLatin1(nome) << r << QString::fromUtf8(legenda)
                                << QString::fromUtf8(dica);
    }
    void bankLayout()
    {
        QFETCH(QString, controle);
        QFETCH(QRect, twips);
        QFETCH(QString, legenda);
        QFETCH(QString, dica);
        QPX_SCRATCH_DATABASE(db, QStringLiteral("sqlite"));
        Ambiente amb(db);
        Tela t(kBanco);
        ABRE(t);
        using qpx::ui::twipsToPixels;
        // Horizontal and vertical lengths are converted separately, since the two resolutions may
        // differ.
        QCOMPARE(t.w->size(), QSize(twipsToPixels(6135), twipsToPixels(4695, Qt::Vertical)));
        QWidget* w = t.filho(controle);
        QVERIFY(w);
        // The four numbers are converted one at a time, so each is rounded on its own; converting
        // the right edge and subtracting could differ by a pixel.
        QCOMPARE(w->geometry(),
                 QRect(twipsToPixels(twips.x()), twipsToPixels(twips.y(), Qt::Vertical),
                       twipsToPixels(twips.width()), twipsToPixels(twips.height(), Qt::Vertical)));
        // A button must have an icon besides its caption, even when the caption is empty. For the
        // fields, the frames and the grid, just the place and the tip are compared.
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            QCOMPARE(b->text(), legenda);
            QVERIFY(!b->icon().isNull());
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            QCOMPARE(l->text(), legenda);
        }
        QCOMPARE(w->toolTip(), dica);
    }

    // F5 runs the search hook while browsing, where the register has a search button.
    void searchKey_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("antes");
        QTest::addColumn<int>("pesquisas");
        porMotor([](const QString& e) {
            QTest::addRow("%s: browsing", qPrintable(e)) << e << 0 << 1;
            QTest::addRow("%s: new record", qPrintable(e)) << e << int(Qt::Key_F2) << 0;
        });
    }
    void searchKey()
    {
        QFETCH(QString, engine);
        QFETCH(int, antes);
        QFETCH(int, pesquisas);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(amb.bancos({1, 2}));
        qpx::screens::CadastroDecl d = *qpx::screens::declaracaoSimples(kBanco);
        // Search takes the place at 2820 twips where the plain bank register has its exit button,
        // which moves on to 3720.
        d.botoes.pesquisa = 2820;
        d.botoes.sair = 3720;
        // The pointer is kept to read the counter; Tela runs this screen instead of building one
        // from a name.
        auto* tela = new ComPesquisa(d);
        Tela t(tela);
        ABRE(t);
        QAbstractButton* pesquisa = t.cmd("cmd_pesquisa");
        QVERIFY(pesquisa);
        QCOMPARE(pesquisa->text(), QStringLiteral("&Pesquisa"));
        QCOMPARE(pesquisa->toolTip(), QStringLiteral("Pesquisa um registro específico."));
        QVERIFY(pesquisa->isEnabled());
        if (antes) t.tecla(Qt::Key(antes));
        // Search is available in mode 0 alone; entering a new record disables it.
        QCOMPARE(pesquisa->isEnabled(), antes == 0);
        t.tecla(Qt::Key_F5);
        QCOMPARE(tela->pesquisas, pesquisas);
        // The hook moves from record 2 to record 1. When F5 is ignored, the proposal for the new
        // record is still there.
        QCOMPARE(t.texto("txt_codigo"), pesquisas ? QStringLiteral("1") : QStringLiteral("03"));
    }

    // Pieces count from 1, and a piece exists only if a "|@|" closes it: "12|@|ABC" has one piece,
    // so asking for the second gives an empty string. Position 0 and positions past the end also
    // give an empty string.
    void pegaRetorno_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("peca");
        QTest::newRow("single key") << "12|@|" << 1 << "12";
        QTest::newRow("past the last") << "12|@|" << 2 << "";
        QTest::newRow("second") << "12|@|ABC|@|" << 2 << "ABC";
        QTest::newRow("no separator after") << "12|@|ABC" << 2 << "";
        QTest::newRow("empty first") << "|@|x|@|" << 1 << "";
        QTest::newRow("after empty first") << "|@|x|@|" << 2 << "x";
        QTest::newRow("zero") << "12|@|" << 0 << "";
        QTest::newRow("empty text") << "" << 1 << "";
    }
    void pegaRetorno()
    {
        QFETCH(QString, texto);
        QFETCH(int, n);
        QFETCH(QString, peca);
        // PegaRetorno() reads the global and not an argument, so each row sets it anew and nothing
        // left by another test matters.
        qpx::globals().RetornoPesquisa = texto;
        QCOMPARE(qpx::screens::PegaRetorno(n), peca);
    }

    void somenteNumeros()
    {
        // SomenteNumeros() works on its argument in place: an accepted character code is left
        // alone and a rejected one becomes 0. Going through all 256 values checks the neighbours
        // of the digits too, such as 47 and 58.
        for (int c = 0; c < 256; ++c) {
            int codigo = c;
            qpx::screens::SomenteNumeros(codigo);
            // 8 is Backspace, which has to pass or a typing error could not be corrected.
            const bool passa = (c >= '0' && c <= '9') || c == 8;
            QCOMPARE(codigo, passa ? c : 0);
        }
    }

    void centralizaTela()
    {
        QWidget w;
        // At 15 twips to the pixel this is the bank register's window of 6135 by 4695 twips. Both
        // sizes are odd, so on a screen 1920 wide the halving drops a fraction: (1920 - 409) / 2
        // gives 755.
        w.resize(409, 313);
        qpx::screens::CentralizaTela(&w);
        const QRect tela = w.screen()->geometry();
        QCOMPARE(w.x(), (tela.width() - 409) / 2);
        QCOMPARE(w.y(), (tela.height() - 313) / 2);
    }
};

// Provides main() with the application object that the widgets and the clipboard need. The moc
// file is included below because TstRegister is declared in this .cpp.
QTEST_MAIN(TstRegister)
#include "tst_register.moc"
