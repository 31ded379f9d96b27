// The chart of accounts on SQLite and on MariaDB: codes typed bare, shown
// with their level points, stored bare; the checks of Ok on the code as it
// will be stored; a code changed while altering; names checked across every
// company.
#include "data/entity.h"
#include "tst_register_fixture.h"

using namespace regtest;
using qpx::MsgAnswer;

namespace {

bool contas(Ambiente& amb, int empresa, const QList<std::pair<const char*, const char*>>& linhas)
{
    for (const auto& [codigo, nome] : linhas)
        if (!amb.grava(QStringLiteral("Plano_Conta"), {{"Empresa", empresa},
                                                       {"Codigo", QLatin1String(codigo)},
                                                       {"Nome", QString::fromUtf8(nome)}}))
            return false;
    return true;
}

bool planoDeContas(Ambiente& amb)
{
    return contas(amb, 1, {{"1", "Ativo"}, {"11", "Ativo Circulante"}, {"1101", "Disponível"}}) &&
           contas(amb, 2, {{"1", "Ativo"}, {"2", "Passivo"}, {"21", "Caixa da Loja"}});
}

// The texts of a grid column, top to bottom.
QStringList coluna(const Tela& t, int c)
{
    QStringList out;
    // The grid keeps a blank row under the last one.
    for (int r = 0; r < t.modelo()->rowCount(); ++r)
        if (const QString texto = t.modelo()->index(r, c).data().toString(); !texto.isEmpty())
            out << texto;
    return out;
}

} // namespace

class TstPlanoConta : public QObject
{
    Q_OBJECT

  private slots:
    // Typed bare, shown with its points once left, stored bare; the grid
    // shows the stored codes in text order, each account under the one above.
    void novaConta_data() { qpx::test::addEngineRows(); }
    void novaConta()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(planoDeContas(amb));
        Tela t(QStringLiteral("cadastro_plano_conta"));
        ABRE(t);
        QCOMPARE(t.w->windowTitle(), QStringLiteral("Cadastro de Plano de Contas"));
        QCOMPARE(coluna(t, 0), (QStringList{"1", "11", "1101"}));
        t.tecla(Qt::Key_F2);
        QCOMPARE(t.foco(), QStringLiteral("txt_codigo"));
        QCOMPARE(t.texto("txt_codigo"), QString());
        // Only digits are typed.
        t.digita(QStringLiteral("1.2"));
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("12"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("1.2"));
        QCOMPARE(t.foco(), QStringLiteral("txt_nome"));
        // Back in the field the code is bare again, and selected.
        t.tecla(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("12"));
        QCOMPARE(t.txt(QStringLiteral("txt_codigo"))->selectedText(), QStringLiteral("12"));
        t.digita(QStringLiteral("1102"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("1.1.02"));
        t.digita(QStringLiteral("Clientes"));
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Plano_Conta WHERE Empresa = 1 "
                                          "AND Codigo = '1102' AND Nome = 'Clientes'")),
                 1);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("1.1.02"));
        QCOMPARE(t.cadastro()->codigoAtual().toString(), QStringLiteral("1102"));
        QCOMPARE(coluna(t, 0), (QStringList{"1", "11", "1101", "1102"}));
        QCOMPARE(t.habilitados(), kNavegando);
    }

    // Ok judges the code as it would be stored, whether the field was left
    // (shown with points) or Ok was pressed in it (still bare).
    void codigoNoOk_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<bool>("deixaOCampo");
        QTest::addColumn<QString>("mensagem");
        struct Caso
        {
            const char* nome;
            const char* digitado;
            bool deixaOCampo;
            const char* mensagem;
        };
        const Caso casos[] = {
            {"two levels, left", "12", true, ""},
            {"two levels, Ok in the field", "12", false, ""},
            {"four levels, Ok in the field", "1102", false, ""},
            {"five levels, left", "110101001", true, ""},
            {"empty", "", true, "Formato de código inválido."},
            {"three digits", "111", true, "O formato do código informado não é válido."},
            {"three digits, Ok in the field", "111", false,
             "O formato do código informado não é válido."},
            {"thirteen digits", "1234567890123", true,
             "O formato do código informado não é válido."},
        };
        for (const QString& e : qpx::test::engines())
            for (const Caso& c : casos)
                QTest::addRow("%s: %s", qPrintable(e), c.nome)
                    << e << QString::fromLatin1(c.digitado) << c.deixaOCampo
                    << QString::fromUtf8(c.mensagem);
    }
    void codigoNoOk()
    {
        QFETCH(QString, engine);
        QFETCH(QString, digitado);
        QFETCH(bool, deixaOCampo);
        QFETCH(QString, mensagem);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(planoDeContas(amb));
        Tela t(QStringLiteral("cadastro_plano_conta"));
        ABRE(t);
        t.tecla(Qt::Key_F2);
        t.tecla(Qt::Key_Return);
        t.digita(QStringLiteral("Conta Nova"));
        t.tecla(Qt::Key_Tab, Qt::ShiftModifier);
        t.digita(digitado);
        if (deixaOCampo) t.tecla(Qt::Key_Return);
        t.tecla(Qt::Key_F11);
        if (mensagem.isEmpty()) {
            QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
            QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Plano_Conta WHERE Empresa = 1 "
                                              "AND Codigo = ?"),
                               {digitado}),
                     1);
            QCOMPARE(t.cadastro()->codigoAtual().toString(), digitado);
            QCOMPARE(t.modo(), 0);
            return;
        }
        QCOMPARE(amb.caixas.lastText(), mensagem);
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Atenção!"));
        QCOMPARE(t.foco(), QStringLiteral("txt_codigo"));
        QCOMPARE(t.modo(), 1);
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Plano_Conta WHERE Empresa = 1")),
                 3);
    }

    // A new account's code is refused on leaving it when its company has it,
    // and the field keeps the code bare for the user to change; another
    // company's account of the same code does not count.
    void codigoRepetido_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("empresa");
        for (const QString& e : qpx::test::engines()) {
            QTest::addRow("%s: same company", qPrintable(e)) << e << 1;
            QTest::addRow("%s: another company", qPrintable(e)) << e << 2;
        }
    }
    void codigoRepetido()
    {
        QFETCH(QString, engine);
        QFETCH(int, empresa);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db, qint16(empresa));
        QVERIFY(planoDeContas(amb));
        Tela t(QStringLiteral("cadastro_plano_conta"));
        ABRE(t);
        t.tecla(Qt::Key_F2);
        t.digita(QStringLiteral("1101"));
        t.tecla(Qt::Key_Return);
        if (empresa == 2) {
            QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
            QCOMPARE(t.foco(), QStringLiteral("txt_nome"));
            t.digita(QStringLiteral("Disponível na Loja"));
            t.tecla(Qt::Key_F11);
            QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
            QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Plano_Conta WHERE Codigo = "
                                              "'1101'")),
                     2);
            return;
        }
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Já existe Conta cadastrada com este "
                                                       "código.\n\nMude o código informado."));
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Duplicidade de Registro!"));
        QCOMPARE(t.foco(), QStringLiteral("txt_codigo"));
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("1101"));
    }

    // The name check looks at every company: a name of another company's
    // account asks too; No goes back to the name, Yes goes on.
    void nomeDeOutraEmpresa_data() { qpx::test::addEngineRows(); }
    void nomeDeOutraEmpresa()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(planoDeContas(amb));
        Tela t(QStringLiteral("cadastro_plano_conta"));
        ABRE(t);
        t.tecla(Qt::Key_F2);
        t.digita(QStringLiteral("2"));
        t.tecla(Qt::Key_Return);
        t.digita(QStringLiteral("Caixa da Loja"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Existe outra Conta cadastrada com o mesmo "
                                                       "nome.\n\nDeseja cadastrar assim mesmo?"));
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Duplicidade de Registro!"));
        QCOMPARE(t.foco(), QStringLiteral("txt_nome"));
        amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.foco(), QStringLiteral("cmd_ok"));
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Plano_Conta WHERE Nome = 'Caixa da "
                                          "Loja'")),
                 2);
    }

    // Altering may move an account to another code: the focus starts on the
    // name, the code is edited bare, and Ok shows the account under its new
    // code; the old code is gone.
    void alteraCodigo_data() { qpx::test::addEngineRows(); }
    void alteraCodigo()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(planoDeContas(amb));
        Tela t(QStringLiteral("cadastro_plano_conta"));
        ABRE(t);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("1.1.01"));
        t.tecla(Qt::Key_F3);
        QCOMPARE(t.foco(), QStringLiteral("txt_nome"));
        QVERIFY(t.txt(QStringLiteral("txt_codigo"))->isEnabled());
        t.tecla(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("1101"));
        t.digita(QStringLiteral("110101"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("1.1.01.01"));
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        QCOMPARE(t.cadastro()->codigoAtual().toString(), QStringLiteral("110101"));
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("1.1.01.01"));
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Disponível"));
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Plano_Conta WHERE Empresa = 1 AND "
                                          "Codigo = '110101'")),
                 1);
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Plano_Conta WHERE Empresa = 1 AND "
                                          "Codigo = '1101'")),
                 0);
        QCOMPARE(coluna(t, 0), (QStringList{"1", "11", "110101"}));

        // Altering without touching the code keeps it.
        t.tecla(Qt::Key_F3);
        t.tecla(Qt::Key_End);
        t.digita(QStringLiteral(" Imediato"));
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("1.1.01.01"));
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Disponível Imediato"));
    }

    // A code moved onto another account's while altering is refused by the
    // update: both accounts stay as they were.
    void alteraParaCodigoEmUso_data() { qpx::test::addEngineRows(); }
    void alteraParaCodigoEmUso()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(planoDeContas(amb));
        Tela t(QStringLiteral("cadastro_plano_conta"));
        ABRE(t);
        t.tecla(Qt::Key_F3);
        t.tecla(Qt::Key_Tab, Qt::ShiftModifier);
        t.digita(QStringLiteral("11"));
        t.tecla(Qt::Key_Return);
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Não foi possível alterar este registro!"));
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Plano_Conta WHERE Empresa = 1 AND "
                                          "Codigo = '1101' AND Nome = ?"),
                           {QStringLiteral("Disponível")}),
                 1);
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Plano_Conta WHERE Empresa = 1 AND "
                                          "Codigo = '11' AND Nome = 'Ativo Circulante'")),
                 1);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("1.1.01"));
        QCOMPARE(t.modo(), 0);
    }

    // A grid row shows its account by the code as stored, a leading 0
    // included; deleting asks and removes only this company's account.
    void linhaEExclusao_data() { qpx::test::addEngineRows(); }
    void linhaEExclusao()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(planoDeContas(amb));
        QVERIFY(contas(amb, 1, {{"01", "Contas de Abertura"}}));
        Tela t(QStringLiteral("cadastro_plano_conta"));
        ABRE(t);
        QCOMPARE(coluna(t, 0).first(), QStringLiteral("01"));
        t.clicaLinha(0);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("0.1"));
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Contas de Abertura"));
        t.clicaLinha(1);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("1"));
        amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_F4);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Deseja excluir este registro?"));
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Atenção!"));
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Plano_Conta WHERE Codigo = '1'")),
                 1);
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Plano_Conta WHERE Empresa = 1")),
                 3);
    }
};

QTEST_MAIN(TstPlanoConta)
#include "tst_plano_conta.moc"
