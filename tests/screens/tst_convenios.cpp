// The agreement register and the register of the customers enrolled under
// each agreement, numbered within it, on SQLite and on MariaDB.
#include "data/entity.h"
#include "tst_pessoas_fixture.h"
#include "ui/lists.h"

using namespace regtest;
using pessoastest::Achados;
using pessoastest::pesquisaPorF5;
using qpx::MsgAnswer;

namespace {

bool grava(Ambiente& amb, const char* tabela, const QVariantMap& valores)
{
    if (amb.grava(QLatin1String(tabela), valores)) return true;
    qWarning("%s", qPrintable(amb.erro));
    return false;
}

bool convenios(Ambiente& amb)
{
    const QList<std::pair<int, const char*>> acordos = {
        {1, "Zeta Transportes"}, {2, "Alfa Táxis"}, {3, "Prefeitura"}};
    for (const auto& [codigo, nome] : acordos)
        if (!grava(amb, "Convenio",
                   {{QStringLiteral("Codigo"), codigo},
                    {QStringLiteral("Nome"), QString::fromUtf8(nome)}}))
            return false;
    const QList<std::tuple<int, int, const char*>> inscritos = {
        {1, 1, "Ana"}, {1, 2, "Bia"}, {3, 1, "Caio"}, {3, 2, "Dora"}, {3, 3, "Edu"}};
    for (const auto& [convenio, codigo, nome] : inscritos)
        if (!grava(amb, "Cliente_Conveniado",
                   {{QStringLiteral("Codigo do Convenio"), convenio},
                    {QStringLiteral("Codigo do Conveniado"), codigo},
                    {QStringLiteral("Nome"), QLatin1String(nome)}}))
            return false;
    return true;
}

qpx::ui::DataCombo* lista(const Tela& t)
{
    return t.w->findChild<qpx::ui::DataCombo*>(QStringLiteral("dtcbo_convenio"));
}

} // namespace

class TstConvenios : public QObject
{
    Q_OBJECT

  private slots:
    // The proposal is the highest code plus one, as a plain number, whatever
    // the names' order; a code of 0 is refused.
    void convenio_data() { qpx::test::addEngineRows(); }
    void convenio()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(convenios(amb));
        Tela t(QStringLiteral("cadastro_convenio"));
        ABRE(t);
        QCOMPARE(t.w->windowTitle(), QStringLiteral("Cadastro de Convênios"));
        t.tecla(Qt::Key_F2);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("4"));
        t.digita(QStringLiteral("Cooperativa"));
        t.tecla(Qt::Key_Tab, Qt::ShiftModifier);
        t.digita(QStringLiteral("0"));
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Informe o código do convênio."));
        t.digita(QStringLiteral("4"));
        amb.caixas.clear();
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Convenio WHERE Codigo = 4")), 1);
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Cooperativa"));
    }

    // Choosing an agreement while creating proposes its next customer number;
    // a code already typed is kept on entering it; names are checked within
    // the agreement; the key stays fixed while altering.
    void conveniado_data() { qpx::test::addEngineRows(); }
    void conveniado()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(convenios(amb));
        Tela t(QStringLiteral("cadastro_cliente_conveniado"));
        ABRE(t);
        QCOMPARE(t.cadastro()->chaveAtual(), (QVariantList{3, 3}));
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Edu"));
        QCOMPARE(lista(t)->currentText(), QStringLiteral("Prefeitura"));

        t.tecla(Qt::Key_F2);
        QCOMPARE(t.foco(), QStringLiteral("dtcbo_convenio"));
        QCOMPARE(lista(t)->currentIndex(), -1);
        QVERIFY(lista(t)->setBoundText(QStringLiteral("3")));
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.foco(), QStringLiteral("txt_codigo"));
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("4"));
        // Another agreement numbers its customers on its own.
        t.tecla(Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY(lista(t)->setBoundText(QStringLiteral("1")));
        t.tecla(Qt::Key_Tab);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("3"));
        // A code typed stays when the field is entered again.
        t.digita(QStringLiteral("7"));
        t.tecla(Qt::Key_Tab);
        t.tecla(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("7"));
        t.tecla(Qt::Key_Return);
        // "Caio" is agreement 3's: no question in agreement 1.
        t.digita(QStringLiteral("Caio"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(amb.caixas.shown.size(), 0);
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Cliente_Conveniado WHERE ") +
                           db.db().dialect().id(u"Codigo do Convenio") + QStringLiteral(" = 1")),
                 3);
        QCOMPARE(t.cadastro()->chaveAtual(), (QVariantList{1, 7}));

        // Within agreement 3 the same name asks.
        t.tecla(Qt::Key_F2);
        QVERIFY(lista(t)->setBoundText(QStringLiteral("3")));
        t.tecla(Qt::Key_Return);
        t.tecla(Qt::Key_Return);
        amb.caixas.answer(MsgAnswer::No);
        t.digita(QStringLiteral("Caio"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Já existe cliente conveniado cadastrado "
                                                       "com este nome.\n\nDeseja cadastrar assim "
                                                       "mesmo?"));
        QCOMPARE(t.foco(), QStringLiteral("txt_nome"));
        t.tecla(Qt::Key_F12);

        // Altering: the agreement and the code cannot change.
        t.tecla(Qt::Key_F3);
        QVERIFY(!lista(t)->isEnabled());
        QVERIFY(!t.txt(QStringLiteral("txt_codigo"))->isEnabled());
        QCOMPARE(t.foco(), QStringLiteral("txt_nome"));
        t.tecla(Qt::Key_End);
        t.digita(QStringLiteral(" Lima"));
        amb.caixas.clear();
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        auto e = qpx::makeEntity(db.db(), u"Cliente_Conveniado");
        QVERIFY(e->Localiza({1, 7}));
        QCOMPARE(e->text(u"Nome"), QStringLiteral("Caio Lima"));
    }

    // F5: the lookup hands back the agreement and the customer's number, and
    // the register shows that customer.
    void pesquisa_data() { qpx::test::addEngineRows(); }
    void pesquisa()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(convenios(amb));
        Tela t(QStringLiteral("cadastro_cliente_conveniado"));
        ABRE(t);
        const Achados achados = pesquisaPorF5(t, QStringLiteral("Nome"), QStringLiteral("Igual"),
                                              QStringLiteral("Bia"));
        QVERIFY2(achados.erro.isEmpty(), qPrintable(achados.erro));
        QCOMPARE(achados.codigos, QStringList{"1"});
        QCOMPARE(t.cadastro()->chaveAtual(), (QVariantList{1, 2}));
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Bia"));
        QCOMPARE(lista(t)->currentText(), QStringLiteral("Zeta Transportes"));
    }
};

QTEST_MAIN(TstConvenios)
#include "tst_convenios.moc"
