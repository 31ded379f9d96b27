// The company register on SQLite and on MariaDB: its proposal, the ten checks
// of Ok (the CEP judged by its digits), CEP and CGC kept as bare digits, Enter
// through the fields, the inactive box kept while altering.
#include "data/entity.h"
#include "tst_register_fixture.h"

#include <QCheckBox>

using namespace regtest;
using qpx::MsgAnswer;

namespace {

// A complete row with every field filled, active and with a CGC unless told otherwise. Other tests
// rely on its values: cgcMostrado expects the CEP 13073001 as 13.073-001, and inativoMantido adds
// to the address, so a change here must be made there too.
QVariantMap empresa(int codigo, const QString& nome, const QString& cgc = "11222333000181",
                    bool inativo = false)
{
    return {{"Codigo", codigo},
            {"Nome", nome},
            {"Endereco", "Av. Brasil, 1500"},
            {"Bairro", "Centro"},
            {"Cidade", "Campinas"},
            {"Estado", "SP"},
            {"CEP", "13073001"},
            {"CGC", cgc},
            {"Inscricao Estadual", "244123456110"},
            {"Distribuidora", "Bandeira Branca"},
            {"Inativo", inativo}};
}

// Writes companies 1 to n as "Posto 1", "Posto 2" and so on, stopping at the first that fails;
// callers print amb.erro for the reason. With n = 0 nothing is written and the result is true,
// which gives proposta its empty table.
bool empresas(Ambiente& amb, int n)
{
    for (int i = 1; i <= n; ++i)
        if (!amb.grava(QStringLiteral("Empresas"), empresa(i, QStringLiteral("Posto %1").arg(i))))
            return false;
    return true;
}

// Reads the box on the screen, not the stored row, so that inativoMantido can check the two
// separately.
bool marcado(const Tela& t)
{
    return t.w->findChild<QCheckBox*>(QStringLiteral("chk_inativo"))->isChecked();
}

// What a new company gets typed, field by field in Enter order, from the name.
const QList<std::pair<const char*, const char*>> kDigitados = {
    {"txt_nome", "Posto Novo Ltda"},
    {"txt_endereco", "Rua Um, 10"},
    {"txt_bairro", "Centro"},
    {"txt_cidade", "Valinhos"},
    {"txt_estado", "SP"},
    {"msk_cep", "13270000"},
    {"msk_cgc", "11444777000161"},
    {"txt_inscricao_estadual", "714556789112"},
    {"txt_distribuidora", "Bandeira Branca"},
};

} // namespace

// Each test runs once per row of its _data slot, on a scratch database of its own, so no row sees
// another's companies. Rows are written before the Tela is opened, because the tests expect the
// form to show a record, or the empty state, as soon as it opens.
class TstEmpresa : public QObject
{
    Q_OBJECT

  private slots:
    // The proposal is the highest code plus one as a plain number.
    void proposta_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("existentes");
        QTest::addColumn<QString>("proposto");
        for (const QString& e : qpx::test::engines()) {
            // The empty table has no highest code to add to and must still give 1; with 1 to 4
            // stored the answer is 4 + 1 = 5.
            QTest::addRow("%s: empty table", qPrintable(e)) << e << 0 << "1";
            QTest::addRow("%s: companies 1 to 4", qPrintable(e)) << e << 4 << "5";
        }
    }
    void proposta()
    {
        QFETCH(QString, engine);
        QFETCH(int, existentes);
        QFETCH(QString, proposto);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY2(empresas(amb, existentes), qPrintable(amb.erro));
        Tela t(QStringLiteral("cadastro_empresa"));
        ABRE(t);
        QCOMPARE(t.w->windowTitle(), QStringLiteral("Cadastro de Empresas"));
        // The count serves as a condition: 0 expects the buttons of an empty table, 4 those of
        // browsing.
        QCOMPARE(t.habilitados(), existentes ? kNavegando : kTabelaVazia);
        t.tecla(Qt::Key_F2);
        QCOMPARE(t.texto("txt_codigo"), proposto);
        // The code is already proposed, so typing starts at the name; the loops over kDigitados
        // depend on this.
        QCOMPARE(t.foco(), QStringLiteral("txt_nome"));
    }

    // A new company typed with Enter from field to field: Enter in the CGC
    // reaches the state registration as Tab does; CEP and CGC are stored as
    // their digits and shown with their masks.
    void novaEmpresa_data() { qpx::test::addEngineRows(); }
    void novaEmpresa()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY2(empresas(amb, 1), qPrintable(amb.erro));
        Tela t(QStringLiteral("cadastro_empresa"));
        ABRE(t);
        t.tecla(Qt::Key_F2);
        // The focus is checked before each field is typed, so a wrong Enter order fails at the
        // field where it happens instead of filling the wrong ones.
        for (const auto& [campo, texto] : kDigitados) {
            QCOMPARE(t.foco(), QLatin1String(campo));
            t.digita(QString::fromUtf8(texto));
            t.tecla(Qt::Key_Return);
        }
        // The box comes after the last typed field. Enter passes over it to Ok, so two Enters are
        // checked here.
        QCOMPARE(t.foco(), QStringLiteral("chk_inativo"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.foco(), QStringLiteral("cmd_ok"));
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        auto e = qpx::makeEntity(db.db(), u"Empresas");
        // Company 1 was there already, so the new one took code 2. It is read from the table
        // through an entity of its own, which shows what was stored and not what the form
        // displays.
        QVERIFY(e->Localiza({2}));
        QCOMPARE(e->text(u"CEP"), QStringLiteral("13270000"));
        QCOMPARE(e->text(u"CGC"), QStringLiteral("11444777000161"));
        QCOMPARE(e->text(u"Nome"), QStringLiteral("Posto Novo Ltda"));
        // The same digits as stored, now under the mask: 13270000 becomes 13.270-000.
        QCOMPARE(t.texto("msk_cep"), QStringLiteral("13.270-000"));
        QCOMPARE(t.texto("msk_cgc"), QStringLiteral("11.444.777/0001-61"));
        QCOMPARE(t.habilitados(), kNavegando);
        QCOMPARE(t.foco(), QStringLiteral("cmd_novo"));

        // Tab from the CGC goes where Enter went.
        t.tecla(Qt::Key_F3);
        // Altering starts at the name, so six Tabs pass through address, district, city, state and
        // CEP to reach the CGC.
        for (int i = 0; i < 6; ++i)
            t.tecla(Qt::Key_Tab);
        QCOMPARE(t.foco(), QStringLiteral("msk_cgc"));
        t.tecla(Qt::Key_Tab);
        QCOMPARE(t.foco(), QStringLiteral("txt_inscricao_estadual"));
    }

    // Ok checks the fields in order; each refusal names what is missing and
    // puts the focus on it. The CEP is read from its digits: one below
    // 10000000 (starting with 0) or half typed is refused, 10000000 passes.
    void validacao_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mensagem");
        // One field gone wrong: campo is both the field given digitado and the one expected to
        // hold the focus after the refusal. An empty mensagem means that Ok must save.
        struct Caso
        {
            const char* nome;
            const char* campo;
            const char* digitado;
            const char* mensagem;
        };
        const Caso casos[] = {
            {"code 0", "txt_codigo", "0", "Informe o código da empresa."},
            {"no name", "txt_nome", "", "Informe a razão social da empresa."},
            {"no address", "txt_endereco", "", "Informe o endereco."},
            {"no district", "txt_bairro", "", "Informe o bairro."},
            {"no city", "txt_cidade", "", "Informe a cidade."},
            {"no state", "txt_estado", "", "Informe o estado."},
            {"no CEP", "msk_cep", "", "Informe o cep."},
            {"CEP starting with 0", "msk_cep", "01310100", "Informe o cep."},
            {"CEP half typed", "msk_cep", "1327", "Informe o cep."},
            {"CEP 10000000", "msk_cep", "10000000", ""},
            {"no CGC", "msk_cgc", "", "Informe o CGC."},
            {"no state registration", "txt_inscricao_estadual", "",
             "Informe a Inscrição Estadual."},
            {"no distributor", "txt_distribuidora", "", "Informe a distribuidora."},
        };
        // Every case runs on every engine, and the row's label carries both names so that a
        // failure can be told apart.
        for (const QString& e : qpx::test::engines())
            for (const Caso& c : casos)
                QTest::addRow("%s: %s", qPrintable(e), c.nome)
                    << e << QString::fromLatin1(c.campo) << QString::fromUtf8(c.digitado)
                    << QString::fromUtf8(c.mensagem);
    }
    void validacao()
    {
        QFETCH(QString, engine);
        QFETCH(QString, campo);
        QFETCH(QString, digitado);
        QFETCH(QString, mensagem);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        Tela t(QStringLiteral("cadastro_empresa"));
        ABRE(t);
        t.tecla(Qt::Key_F2);
        // The code lies before the name and is not in kDigitados, so it needs a step back. The 0
        // takes the place of the proposed 1, and Enter must return to the name, where the loop
        // below begins.
        if (campo == QLatin1String("txt_codigo")) {
            t.tecla(Qt::Key_Tab, Qt::ShiftModifier);
            t.digita(digitado);
            t.tecla(Qt::Key_Return);
        }
        // All fields but the one under test get good values, so a refusal can only be about that
        // one. Enter is pressed even on a field left empty: leaving it must not stop the walk,
        // since the check belongs to Ok.
        for (const auto& [c, texto] : kDigitados) {
            if (campo == QLatin1String(c)) {
                if (!digitado.isEmpty()) t.digita(digitado);
            } else {
                t.digita(QString::fromUtf8(texto));
            }
            t.tecla(Qt::Key_Return);
        }
        t.tecla(Qt::Key_F11);
        // The table started empty, so this is 1 after a save and 0 after a refusal.
        const int gravadas = amb.conta(QStringLiteral("SELECT COUNT(*) FROM Empresas"));
        if (mensagem.isEmpty()) {
            QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
            QCOMPARE(gravadas, 1);
            // Finds the row by the bare digits typed, so a CEP stored with its mask would not
            // match. This compares digitado with the CEP whatever campo says: an accepted case for
            // another field would need its own query.
            QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Empresas WHERE CEP = ?"),
                               {digitado}),
                     1);
            return;
        }
        QCOMPARE(amb.caixas.lastText(), mensagem);
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Atenção!"));
        QCOMPARE(t.foco(), campo);
        // Still creating: a refusal keeps the new record open to be corrected.
        QCOMPARE(t.modo(), 1);
        QCOMPARE(gravadas, 0);
    }

    // A CGC stored bare or, by an older program, with its punctuation shows
    // whole in the mask.
    void cgcMostrado_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("gravado");
        for (const QString& e : qpx::test::engines()) {
            // Both rows expect the same text on the screen, so the stored punctuation must not use
            // up places meant for the mask's digits.
            QTest::addRow("%s: bare", qPrintable(e)) << e << "11222333000181";
            QTest::addRow("%s: punctuated", qPrintable(e)) << e << "11.222.333/0001-81";
        }
    }
    void cgcMostrado()
    {
        QFETCH(QString, engine);
        QFETCH(QString, gravado);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        // Stored without going through the form, whose Ok keeps only the digits; that is how a
        // punctuated CGC gets into the table.
        QVERIFY2(
            amb.grava(QStringLiteral("Empresas"), empresa(1, QStringLiteral("Posto"), gravado)),
            qPrintable(amb.erro));
        Tela t(QStringLiteral("cadastro_empresa"));
        ABRE(t);
        QCOMPARE(t.texto("msk_cgc"), QStringLiteral("11.222.333/0001-81"));
        QCOMPARE(t.texto("msk_cep"), QStringLiteral("13.073-001"));
    }

    // An inactive company stays inactive when another field is altered;
    // clearing the box while altering stores it cleared.
    void inativoMantido_data() { qpx::test::addEngineRows(); }
    void inativoMantido()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY2(amb.grava(QStringLiteral("Empresas"),
                           empresa(1, QStringLiteral("Posto Antigo"), "11222333000181", true)),
                 qPrintable(amb.erro));
        Tela t(QStringLiteral("cadastro_empresa"));
        ABRE(t);
        QVERIFY(marcado(t));
        t.tecla(Qt::Key_F3);
        QCOMPARE(t.foco(), QStringLiteral("txt_nome"));
        QVERIFY(!t.txt(QStringLiteral("txt_codigo"))->isEnabled());
        t.tecla(Qt::Key_Return);
        // End puts the cursor after the stored address, so that the typing adds to it.
        t.tecla(Qt::Key_End);
        t.digita(QStringLiteral(" - Fundos"));
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        auto e = qpx::makeEntity(db.db(), u"Empresas");
        QVERIFY(e->Localiza({1}));
        QCOMPARE(e->text(u"Endereco"), QStringLiteral("Av. Brasil, 1500 - Fundos"));
        // The row and the box are both checked, as either could lose the mark while only the
        // address was altered.
        QVERIFY(e->value(u"Inativo").toBool());
        QVERIFY(marcado(t));

        t.tecla(Qt::Key_F3);
        // One Enter for each entry of kDigitados, from the name through the distributor: nine lead
        // to the box.
        for (int i = 0; i < 9; ++i)
            t.tecla(Qt::Key_Return);
        QCOMPARE(t.foco(), QStringLiteral("chk_inativo"));
        // Space switches the box, which was marked, to cleared; Enter would only move on.
        t.tecla(Qt::Key_Space);
        t.tecla(Qt::Key_F11);
        // The row is looked up again because e was last read before this save.
        QVERIFY(e->Localiza({1}));
        QVERIFY(!e->value(u"Inativo").toBool());
        QVERIFY(!marcado(t));
    }

    // A new company's code and name are checked on leaving them: a code in
    // use is refused, a name in use asks, and No goes back to the name.
    void duplicados_data() { qpx::test::addEngineRows(); }
    void duplicados()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY2(empresas(amb, 2), qPrintable(amb.erro));
        Tela t(QStringLiteral("cadastro_empresa"));
        ABRE(t);
        t.tecla(Qt::Key_F2);
        // With companies 1 and 2 stored the proposal is 3, so the code has to be changed to 2 to
        // clash.
        t.tecla(Qt::Key_Tab, Qt::ShiftModifier);
        t.digita(QStringLiteral("2"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(amb.caixas.lastText(),
                 QStringLiteral("Já existe empresa cadastrada com este código.\n\n"
                                "Mude o código informado."));
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Duplicidade de Registro!"));
        QCOMPARE(t.foco(), QStringLiteral("txt_codigo"));
        t.digita(QStringLiteral("3"));
        t.tecla(Qt::Key_Return);
        // Removes the code's refusal, so that the text checked next can only come from the name.
        amb.caixas.clear();
        // Stored as "Posto 1": the name check must find it whatever the case of the letters.
        t.digita(QStringLiteral("posto 1"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(amb.caixas.lastText(),
                 QStringLiteral("Já existe empresa cadastrada com este nome.\n\n"
                                "Deseja cadastrar assim mesmo?"));
        QCOMPARE(t.foco(), QStringLiteral("txt_nome"));
    }

    // Deleting asks under its own title; the last company deleted leaves
    // only New and Leave.
    void exclusao_data() { qpx::test::addEngineRows(); }
    void exclusao()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY2(empresas(amb, 2), qPrintable(amb.erro));
        Tela t(QStringLiteral("cadastro_empresa"));
        ABRE(t);
        // The answer is set before the key that raises the question, and again before the second
        // deletion.
        amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_F4);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Deseja excluir este registro?"));
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Exclusão de Registro!"));
        // The form had opened on company 2, the last; once it is deleted, company 1 takes its
        // place.
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("1"));
        amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_F4);
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Empresas")), 0);
        QCOMPARE(t.habilitados(), kTabelaVazia);
        // The bare mask shows that nothing of the deleted company's CEP is left on the screen.
        QCOMPARE(t.txt(QStringLiteral("msk_cep"))->displayText(), QStringLiteral("__.___-___"));
    }
};

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included here,
// after the class, for the test to link.
QTEST_MAIN(TstEmpresa)
#include "tst_empresa.moc"
