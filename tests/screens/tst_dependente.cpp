// The dependant register on SQLite and on MariaDB: the employee selector
// (refusals, the proposal per employee, browsing one employee's dependants),
// the name check within the employee, and deleting the dependant shown.
#include "tst_pessoas_fixture.h"
#include "ui/lists.h"

using namespace regtest;
using pessoastest::visto;
using qpx::MsgAnswer;

namespace {

// Employees 1 and 2 active, 3 inactive; employee 1 with dependants 1 to 3,
// employee 2 with none, and one of another company's employee 1.
bool cenario(Ambiente& amb)
{
    const QList<std::tuple<int, int, const char*, const char*>> funcionarios = {
        {1, 1, "Carla", "A"},
        {1, 2, "Bruno", "A"},
        {1, 3, "Alice Inativa", "I"},
        {2, 1, "Outro", "A"}};
    for (const auto& [empresa, codigo, nome, situacao] : funcionarios)
        if (!amb.grava(QStringLiteral("Funcionario"),
                       {{QStringLiteral("Empresa"), empresa},
                        {QStringLiteral("Codigo"), codigo},
                        {QStringLiteral("Nome"), QLatin1String(nome)},
                        {QStringLiteral("Situacao"), QLatin1String(situacao)}}))
            return false;
    for (const auto& [codigo, grau] : QList<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 2}})
        if (!amb.grava(
                QStringLiteral("Grau_Dependencia"),
                {{QStringLiteral("Codigo"), codigo},
                 {QStringLiteral("Nome"), grau == 1 ? QStringLiteral("Cônjuge %1").arg(codigo)
                                                    : QStringLiteral("Filho %1").arg(codigo)}}))
            return false;
    const QList<std::tuple<int, int, int, const char*>> dependentes = {
        {1, 1, 1, "Dani"}, {1, 1, 2, "Edu"}, {1, 1, 3, "Fabi"}, {2, 1, 9, "Gil"}};
    for (const auto& [empresa, funcionario, codigo, nome] : dependentes)
        if (!amb.grava(QStringLiteral("Dependente"),
                       {{QStringLiteral("Empresa"), empresa},
                        {QStringLiteral("Codigo do Funcionario"), funcionario},
                        {QStringLiteral("Codigo do Dependente"), codigo},
                        {QStringLiteral("Nome"), QLatin1String(nome)},
                        {QStringLiteral("Data de Nascimento"), QDate(2010, 1, codigo)},
                        {QStringLiteral("Grau de Dependencia"), 2}}))
            return false;
    return true;
}

qpx::ui::DataCombo* lista(const Tela& t, const char* nome)
{
    return t.w->findChild<qpx::ui::DataCombo*>(QLatin1String(nome));
}

// An employee chosen in the list by its code, then the list left with Tab.
void escolheNaLista(Tela& t, int funcionario)
{
    t.cadastro()->foca(QStringLiteral("dtcbo_funcionario"));
    QVERIFY(lista(t, "dtcbo_funcionario")->setBoundText(QString::number(funcionario)));
    t.tecla(Qt::Key_Tab);
}

} // namespace

class TstDependente : public QObject
{
    Q_OBJECT

  private slots:
    // New: the employee's code refused when unknown or inactive, with the
    // focus kept; an active one proposes that employee's next dependant code
    // and moves to the name; the name is checked within the employee.
    void novoDependente_data() { qpx::test::addEngineRows(); }
    void novoDependente()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(cenario(amb));
        Tela t(QStringLiteral("cadastro_dependente"));
        ABRE(t);
        QCOMPARE(t.w->windowTitle(), QStringLiteral("Cadastro de Dependente"));
        // The company's last dependant.
        QCOMPARE(t.cadastro()->chaveAtual(), (QVariantList{1, 3}));
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Fabi"));
        QCOMPARE(lista(t, "dtcbo_funcionario")->currentText(), QStringLiteral("Carla"));
        QCOMPARE(t.texto("txt_funcionario"), QStringLiteral("1"));

        t.tecla(Qt::Key_F2);
        QCOMPARE(t.foco(), QStringLiteral("txt_funcionario"));
        QVERIFY(t.texto("txt_funcionario").isEmpty());
        QCOMPARE(lista(t, "dtcbo_funcionario")->currentIndex(), -1);
        t.digita(QStringLiteral("9"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Funcionário não cadastrado."));
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Atenção!"));
        QCOMPARE(t.foco(), QStringLiteral("txt_funcionario"));
        t.digita(QStringLiteral("3"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(amb.caixas.lastText(),
                 QStringLiteral("O funcionário Alice Inativa está inativo."));
        QCOMPARE(t.foco(), QStringLiteral("txt_funcionario"));

        // Employee 2 has no dependants: 1.
        amb.caixas.clear();
        t.digita(QStringLiteral("2"));
        t.tecla(Qt::Key_Return);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        QCOMPARE(lista(t, "dtcbo_funcionario")->currentText(), QStringLiteral("Bruno"));
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("1"));
        QCOMPARE(t.foco(), QStringLiteral("txt_nome"));
        // Chosen in the list instead: employee 1's last is 3, so 4.
        escolheNaLista(t, 1);
        QCOMPARE(t.texto("txt_funcionario"), QStringLiteral("1"));
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("4"));
        QCOMPARE(t.foco(), QStringLiteral("txt_nome"));

        // "Edu" is employee 1's: asked; "Gil" (another company's) is not.
        amb.caixas.answer(MsgAnswer::No);
        t.digita(QStringLiteral("edu"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Já existe Dependente cadastrado com este "
                                                       "nome.\n\nDeseja cadastrar assim mesmo?"));
        QCOMPARE(t.foco(), QStringLiteral("txt_nome"));
        t.txt("txt_nome")->clear();
        amb.caixas.clear();
        t.digita(QStringLiteral("Gil"));
        t.tecla(Qt::Key_Return);
        QVERIFY(amb.caixas.shown.isEmpty());
        QCOMPARE(t.foco(), QStringLiteral("dtcbo_grau_dependencia"));
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Escolha o grau de dependência."));
        QVERIFY(lista(t, "dtcbo_grau_dependencia")->setBoundText(QStringLiteral("3")));
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Informe a data de nascimento."));
        QCOMPARE(t.foco(), QStringLiteral("msk_data_nascimento"));
        t.digita(QStringLiteral("05062015"));
        amb.caixas.clear();
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        QCOMPARE(t.modo(), 0);
        QCOMPARE(t.cadastro()->chaveAtual(), (QVariantList{1, 4}));
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Dependente WHERE Empresa = 1")), 4);
        QCOMPARE(visto(t, "msk_data_nascimento"), QStringLiteral("05/06/2015"));

        // Altering: the employee cannot change.
        t.tecla(Qt::Key_F3);
        QVERIFY(!t.filho("Frame1")->isEnabled());
        QVERIFY(!t.txt("txt_codigo")->isEnabled());
        QCOMPARE(t.foco(), QStringLiteral("txt_nome"));
        t.tecla(Qt::Key_F12);
        QVERIFY(t.filho("Frame1")->isEnabled());
    }

    // Browsing: an employee chosen shows that employee's last dependant, the
    // navigation keys stay within that employee, and one without dependants
    // says so, shows none and leaves New, Pesquisa and Sair.
    void navegacao_data() { qpx::test::addEngineRows(); }
    void navegacao()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(cenario(amb));
        Tela t(QStringLiteral("cadastro_dependente"));
        ABRE(t);
        escolheNaLista(t, 2);
        QCOMPARE(amb.caixas.lastText(),
                 QStringLiteral("Não há dependentes para este funcionário."));
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Registro não encontrado!"));
        QVERIFY(t.texto("txt_nome").isEmpty());
        QVERIFY(t.texto("txt_codigo").isEmpty());
        QCOMPARE(t.texto("txt_funcionario"), QStringLiteral("2"));
        QCOMPARE(t.habilitados(), (QStringList{"cmd_novo", "cmd_sair"}));
        QVERIFY(t.cmd("cmd_pesquisa")->isEnabled());
        // Delete does nothing without a dependant shown.
        amb.caixas.clear();
        t.tecla(Qt::Key_F4);
        QVERIFY(amb.caixas.shown.isEmpty());
        // A dependant found by the lookup brings browsing back.
        const pessoastest::Achados achados = pessoastest::pesquisaPorF5(
            t, QStringLiteral("Nome"), QStringLiteral("Igual"), QStringLiteral("Edu"));
        QVERIFY2(achados.erro.isEmpty(), qPrintable(achados.erro));
        QCOMPARE(t.cadastro()->chaveAtual(), (QVariantList{1, 2}));
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Edu"));
        QCOMPARE(t.texto("txt_funcionario"), QStringLiteral("1"));
        QCOMPARE(t.habilitados(), kNavegando);

        escolheNaLista(t, 1);
        QCOMPARE(t.cadastro()->chaveAtual(), (QVariantList{1, 3}));
        QCOMPARE(t.habilitados(), kNavegando);
        QCOMPARE(t.foco(), QStringLiteral("cmd_anterior"));
        t.tecla(Qt::Key_F7);
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Dani"));
        t.tecla(Qt::Key_F9);
        t.tecla(Qt::Key_F9);
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Fabi"));
        t.tecla(Qt::Key_F9);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Fim de Arquivo."));
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Fabi"));
    }

    // Delete removes the dependant shown even when another employee was typed
    // in the selector meanwhile; then the same employee's last is shown, and
    // once that employee has none, the company's last.
    void exclusao_data() { qpx::test::addEngineRows(); }
    void exclusao()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(cenario(amb));
        QVERIFY(amb.grava(QStringLiteral("Dependente"),
                          {{QStringLiteral("Empresa"), 1},
                           {QStringLiteral("Codigo do Funcionario"), 2},
                           {QStringLiteral("Codigo do Dependente"), 1},
                           {QStringLiteral("Nome"), QStringLiteral("Hugo")},
                           {QStringLiteral("Grau de Dependencia"), 1}}));
        Tela t(QStringLiteral("cadastro_dependente"));
        ABRE(t);
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Hugo"));
        escolheNaLista(t, 1);
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Fabi"));
        // Employee 2 typed in the selector while browsing changes nothing shown.
        t.cadastro()->foca(QStringLiteral("txt_funcionario"));
        t.digita(QStringLiteral("2"));
        t.tecla(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Fabi"));
        amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_F4);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Deseja Realmente Excluir Este Registro?"));
        QCOMPARE(
            amb.conta(QStringLiteral("SELECT COUNT(*) FROM Dependente WHERE Empresa = 1 AND ") +
                      db.db().dialect().id(u"Codigo do Funcionario") + QStringLiteral(" = 2")),
            1);
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Dependente WHERE Empresa = 1")), 3);
        QCOMPARE(t.cadastro()->chaveAtual(), (QVariantList{1, 2}));
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Edu"));

        // Employee 2's only dependant: then the company's last.
        escolheNaLista(t, 2);
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Hugo"));
        amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_F4);
        QCOMPARE(t.cadastro()->chaveAtual(), (QVariantList{1, 2}));
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Edu"));
        QCOMPARE(t.habilitados(), kNavegando);
    }
};

QTEST_MAIN(TstDependente)
#include "tst_dependente.moc"
