// The employee register on SQLite and on MariaDB: three tab pages, the Enter
// chain across them, the values as stored and as shown back, the checks of a
// confirmation, each on the page of its field.
#include "services/password.h"
#include "tst_pessoas_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>

using namespace regtest;
using pessoastest::PassoValidacao;
using pessoastest::visto;
using qpx::MsgAnswer;

namespace {

// Stores one employee straight in the table, past the screen, with the fields the tests count on
// already filled. Entries in mais are merged last, so a key given there replaces the default of
// the same name. A failed write is logged with its error and returned as false, which is why the
// callers wrap the call in QVERIFY.
bool funcionario(Ambiente& amb, int empresa, int codigo, const QString& nome,
                 const QVariantMap& mais = {})
{
    QVariantMap v = {{QStringLiteral("Empresa"), empresa},
                     {QStringLiteral("Codigo"), codigo},
                     {QStringLiteral("Nome"), nome},
                     {QStringLiteral("Sexo"), QStringLiteral("F")},
                     {QStringLiteral("Cargo"), QStringLiteral("Caixa")},
                     {QStringLiteral("Situacao"), QStringLiteral("A")},
                     {QStringLiteral("Senha"), qpx::CodificaSenha(QStringLiteral("x")).texto}};
    // On a key held by both maps the inserted value wins, so this has to come after the defaults.
    v.insert(mais);
    if (amb.grava(QStringLiteral("Funcionario"), v)) return true;
    qWarning("%s", qPrintable(amb.erro));
    return false;
}

// Index of the tab page in front, counted from 0, so the three pages are 0, 1 and 2. The window
// must have a tab_dados, since the pointer found is used directly.
int pagina(const Tela& t)
{
    return t.w->findChild<QTabWidget*>(QStringLiteral("tab_dados"))->currentIndex();
}

} // namespace

// Qt Test runs each test once per row of its _data slot, here one row per engine. Each run makes
// its own scratch database and environment, so no test relies on rows left by another.
class TstFuncionario : public QObject
{
    Q_OBJECT

  private slots:
    // A new employee typed through the three pages: the Enter chain, the
    // patterns on leaving, each check on the page of its field, the values as
    // stored, and the record shown back from page 0.
    void novoFuncionario_data() { qpx::test::addEngineRows(); }
    // One long session in which keys go to whatever field has the focus. The focus checks along
    // the way are what tie each typed value to its field, so adding or dropping an Enter shifts
    // everything typed after it.
    void novoFuncionario()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        // The name check runs over every company's employees.
        QVERIFY(funcionario(amb, 2, 12, QStringLiteral("Rita Lopes")));
        Tela t(QStringLiteral("cadastro_funcionario"));
        ABRE(t);
        QCOMPARE(t.w->windowTitle(), QStringLiteral("Cadastro de Funcionários"));
        // The table already holds employee 12 of company 2, yet the register offers only New and
        // Leave and then proposes code 1: browsing and numbering look at company 1 alone.
        QCOMPARE(t.habilitados(), (QStringList{"cmd_novo", "cmd_sair"}));

        t.tecla(Qt::Key_F2);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("1"));
        QCOMPARE(t.foco(), QStringLiteral("txt_nome"));
        // The answer is queued before the Enter that raises the question. Typing in lower case
        // still finds the stored "Rita Lopes".
        amb.caixas.answer(MsgAnswer::Yes);
        t.digita(QStringLiteral("rita lopes"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Existe outro funcionário cadastrado com o "
                                                       "mesmo nome.\n\nDeseja cadastrar assim "
                                                       "mesmo?"));
        QCOMPARE(t.foco(), QStringLiteral("txt_endereco"));

        // Ok before the required fields: each message on the page of its field.
        pessoastest::confirmaCampoACampo(
            t, amb.caixas,
            {PassoValidacao{"Informe o Sexo - 'M' ou 'F'.", "txt_sexo",
                            [&] {
                                // The "x" typed here is a wrong value rather than a missing one,
                                // so the next step expects the same message again.
                                QCOMPARE(pagina(t), 0);
                                t.digita(QStringLiteral("x"));
                            }},
             PassoValidacao{"Informe o Sexo - 'M' ou 'F'.", "txt_sexo",
                            [&] {
                                // Removes the rejected "x" first; the "m" then becomes "M" when
                                // Enter leaves the field.
                                t.tecla(Qt::Key_Backspace);
                                t.digita(QStringLiteral("m"));
                                t.tecla(Qt::Key_Return);
                                QCOMPARE(t.texto("txt_sexo"), QStringLiteral("M"));
                            }},
             PassoValidacao{"Informe o cargo do funcionário.", "txt_cargo",
                            [&] { t.digita(QStringLiteral("Frentista")); }},
             PassoValidacao{"Informe Ativo ou Inativo.", "txt_situacao",
                            [&] {
                                t.digita(QStringLiteral("a"));
                                t.tecla(Qt::Key_Tab);
                                QCOMPARE(t.texto("txt_situacao"), QStringLiteral("A"));
                            }},
             PassoValidacao{"Informe a senha de acesso do funcionário.", "txt_senha", [&] {
                                // The missing password brings its own page to the front: the
                                // earlier checks were on page 0, this one is on page 2.
                                QCOMPARE(pagina(t), 2);
                                t.digita(QStringLiteral("abc1"));
                            }}});

        // The right column of page 0, then the Enter chain across the pages.
        t.cadastro()->foca(QStringLiteral("txt_serie_carteira_trabalho"));
        t.digita(QStringLiteral("123"));
        // Leaving the field pads a numeric series to five digits, so 123 becomes 00123.
        t.tecla(Qt::Key_Tab);
        QCOMPARE(t.texto("txt_serie_carteira_trabalho"), QStringLiteral("00123"));
        t.cadastro()->foca(QStringLiteral("msk_data_nascimento"));
        // 31 February does not exist. The next field gets seven digits, one short of a full date.
        // Neither keeps the Enter chain from moving on.
        t.digita(QStringLiteral("31022000"));
        t.tecla(Qt::Key_Return);
        t.digita(QStringLiteral("0103202"));
        t.tecla(Qt::Key_Return);
        // These two Enters pass over two fields left empty on the way to the dependants.
        t.tecla(Qt::Key_Return);
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.foco(), QStringLiteral("txt_dependente"));
        t.digita(QStringLiteral("007"));
        // Leaving the last field of the chain on page 0 drops the leading zeros, 007 to 7, and
        // turns to page 1.
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.texto("txt_dependente"), QStringLiteral("7"));
        QCOMPARE(pagina(t), 1);
        QCOMPARE(t.foco(), QStringLiteral("txt_pessoal_nome_0"));
        t.digita(QStringLiteral("Joana"));
        // The first Enter leaves the name, the other three pass over the fields between it and the
        // telephone, left empty.
        for (int i = 0; i < 4; ++i)
            t.tecla(Qt::Key_Return);
        QCOMPARE(t.foco(), QStringLiteral("txt_pessoal_telefone_0"));
        t.digita(QStringLiteral("0615551234"));
        t.tecla(Qt::Key_Return);
        t.digita(QStringLiteral("Irmã"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(pagina(t), 2);
        QCOMPARE(t.foco(), QStringLiteral("txt_salario_base"));
        // Typed with a point as the decimal mark, shown back with a comma and two decimals.
        t.digita(QStringLiteral("2500.5"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.texto("txt_salario_base"), QStringLiteral("2.500,50"));
        QCOMPARE(t.foco(), QStringLiteral("chk_adicional_periculosidade"));
        // Space ticks the box; the Enters after it only move the focus, so the night allowance
        // checked below stays off.
        t.tecla(Qt::Key_Space);
        for (int i = 0; i < 5; ++i)
            t.tecla(Qt::Key_Return);
        // The period list opens by itself; nothing chosen stores period 0.
        QVERIFY(pessoastest::fechaPopup());
        QCOMPARE(t.foco(), QStringLiteral("cbo_periodo"));
        // Forgets the messages of the earlier checks, so that the test for no message speaks of
        // this F11 alone.
        amb.caixas.clear();
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        QCOMPARE(t.modo(), 0);

        auto e = qpx::makeEntity(db.db(), u"Funcionario");
        QVERIFY(e->Localiza({1, 1}));
        QCOMPARE(e->text(u"Sexo"), QStringLiteral("M"));
        // Typed as "abc1" but stored as the encoding of "ABC1": the upper case is applied before
        // encoding.
        QCOMPARE(e->text(u"Senha"), qpx::CodificaSenha(QStringLiteral("ABC1")).texto);
        QCOMPARE(e->text(u"Serie da Carteira de Trabalho"), QStringLiteral("00123"));
        // Employee telephones are stored with their punctuation, while one left blank is stored as
        // empty text and not as the bare mask.
        QCOMPARE(e->text(u"Pessoal Telefone 1"), QStringLiteral("(061) 555-1234"));
        QCOMPARE(e->text(u"Telefone"), QString());
        // Impossible and half-typed dates are stored as the zero date.
        QVERIFY(e->date(u"Data de Nascimento").isNull());
        QVERIFY(e->date(u"Data de Admissao").isNull());
        QCOMPARE(e->integer(u"Dependente"), 7);
        QCOMPARE(e->integer(u"Periodo"), 0);
        QCOMPARE(e->value(u"Salario Base").value<qpx::Money>(),
                 *qpx::Money::fromDecimalString(u"2500.50"));
        QVERIFY(e->flag(u"Adicional Periculosidade"));
        QVERIFY(!e->flag(u"Adicional Noturno"));

        // Shown back from the first page, the password in upper case.
        QCOMPARE(pagina(t), 0);
        QCOMPARE(t.texto("txt_senha"), QStringLiteral("ABC1"));
        QCOMPARE(visto(t, "msk_data_nascimento"), QStringLiteral("__/__/____"));
        QCOMPARE(t.habilitados(), kNavegando);
        QVERIFY(!t.filho("frm_dados_3")->isEnabled());

        // After employee 12 of this company, 13.
        QVERIFY(funcionario(amb, 1, 12, QStringLiteral("Caio")));
        t.tecla(Qt::Key_F2);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("13"));
        t.tecla(Qt::Key_F12);
    }

    // The record as stored shown back: telephones with or without their
    // punctuation, a numeric work-card series padded and any other kept, the
    // zero date as the empty mask, the period chosen; a New empties all three
    // pages; deleting the only employee leaves New and Leave.
    void mostraELimpa_data() { qpx::test::addEngineRows(); }
    // Starts from a row written directly to the table, so it can hold forms that typing would not
    // leave there, such as a telephone without punctuation.
    void mostraELimpa()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(
            funcionario(amb, 1, 5, QStringLiteral("Luiz"),
                        {{QStringLiteral("Telefone"), QStringLiteral("0615551234")},
                         {QStringLiteral("Pessoal Telefone 2"), QStringLiteral("(019) 323-4567")},
                         {QStringLiteral("Serie da Carteira de Trabalho"), QStringLiteral("A-12")},
                         {QStringLiteral("Data de Admissao"), QDate(2020, 2, 29)},
                         {QStringLiteral("Periodo"), 3},
                         {QStringLiteral("Cesta Basica"), true}}));
        Tela t(QStringLiteral("cadastro_funcionario"));
        ABRE(t);
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Luiz"));
        QCOMPARE(visto(t, "txt_telefone"), QStringLiteral("(061) 555-1234"));
        // The columns count the personal contacts from 1 and the fields from 0, so "Pessoal
        // Telefone 2" shows in txt_pessoal_telefone_1.
        QCOMPARE(visto(t, "txt_pessoal_telefone_1"), QStringLiteral("(019) 323-4567"));
        QCOMPARE(visto(t, "txt_pessoal_telefone_0"), QStringLiteral("(___) ___-____"));
        QCOMPARE(t.texto("txt_serie_carteira_trabalho"), QStringLiteral("A-12"));
        QCOMPARE(visto(t, "msk_data_admissao"), QStringLiteral("29/02/2020"));
        QCOMPARE(visto(t, "msk_data_demissao"), QStringLiteral("__/__/____"));
        QCOMPARE(t.w->findChild<QComboBox*>("cbo_periodo")->currentText(), QStringLiteral("3"));
        // The helper encoded a lower-case "x"; the screen shows it in upper case.
        QCOMPARE(t.texto("txt_senha"), QStringLiteral("X"));

        // Alter and Ok without touching anything stores what was read.
        t.tecla(Qt::Key_F3);
        QCOMPARE(t.foco(), QStringLiteral("txt_nome"));
        // The code is part of the key the record is found by, so it stays locked while altering.
        QVERIFY(!t.txt("txt_codigo")->isEnabled());
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        auto e = qpx::makeEntity(db.db(), u"Funcionario");
        QVERIFY(e->Localiza({1, 5}));
        QCOMPARE(e->text(u"Serie da Carteira de Trabalho"), QStringLiteral("A-12"));
        // The row began with the bare digits 0615551234. Ok writes back the text as shown, so even
        // an untouched telephone gains its punctuation.
        QCOMPARE(e->text(u"Telefone"), QStringLiteral("(061) 555-1234"));
        QCOMPARE(e->integer(u"Periodo"), 3);
        QVERIFY(e->flag(u"Cesta Basica"));

        t.cadastro()->foca(QStringLiteral("cmd_novo"));
        t.tecla(Qt::Key_F2);
        QCOMPARE(pagina(t), 0);
        // Samples fields from all three pages; the name passed to QVERIFY2 tells which one was not
        // emptied.
        for (const char* nome : {"txt_nome", "txt_serie_carteira_trabalho", "txt_pessoal_nome_0",
                                 "txt_salario_base", "txt_senha"})
            QVERIFY2(t.texto(QLatin1String(nome)).isEmpty(), nome);
        // A masked field never reads as empty text on screen, so its cleared state is compared
        // with the blank mask.
        QCOMPARE(visto(t, "txt_telefone"), QStringLiteral("(___) ___-____"));
        QCOMPARE(visto(t, "msk_data_admissao"), QStringLiteral("__/__/____"));
        QVERIFY(!t.w->findChild<QCheckBox*>("chk_cesta_basica")->isChecked());
        QCOMPARE(t.w->findChild<QComboBox*>("cbo_periodo")->currentIndex(), -1);
        // Gives up the new record, so that F4 below acts on employee 5 again.
        t.tecla(Qt::Key_F12);

        amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_F4);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Deseja Realmente Excluir Este Registro?"));
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Exclusão de Registro!"));
        // Counts the whole table with no filter by company, which works because employee 5 was its
        // only row.
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Funcionario")), 0);
        QCOMPARE(t.habilitados(), kTabelaVazia);
        QVERIFY(t.texto("txt_nome").isEmpty());
        QCOMPARE(t.foco(), QStringLiteral("cmd_novo"));
    }
};

// Supplies the main that runs the class. The moc include after it is needed because a Q_OBJECT
// class is declared in this source file and not in a header.
QTEST_MAIN(TstFuncionario)
#include "tst_funcionario.moc"
