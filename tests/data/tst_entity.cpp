// The generic entity object on every engine: finding, visiting in key order,
// storing, and what two stations see of each other's changes.
#include "data/database.h"
#include "data/entities.h"
#include "data/entities/bomba.h"
#include "data/entities/cliente.h"
#include "data/entities/cliente_conveniado.h"
#include "data/entities/dependente.h"
#include "data/entities/produto.h"
#include "data/entities/programa.h"
#include "services/globals.h"
#include "testdb.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace qpx;

namespace {

Money money(const char* text)
{
    return *Money::fromDecimalString(QString::fromLatin1(text));
}

void put(Entity& e, const QList<std::pair<QString, QVariant>>& values)
{
    e.clear();
    for (const auto& [column, value] : values)
        QVERIFY2(e.setValue(column, value), qPrintable(e.lastError()));
    QVERIFY2(e.Inclui(), qPrintable(e.lastError()));
}

QList<int> codes(Database& db, const QString& sql)
{
    QList<int> out;
    for (Recordset rs = db.AbreConsulta(sql); !rs.eof(); rs.moveNext())
        out << rs.field(0).value.toInt();
    return out;
}

} // namespace

class TestEntity : public QObject
{
    Q_OBJECT

  private slots:
    void init() { globals() = GlobalState{}; }

    void visitsRecordsInKeyOrder_data() { test::addEngineRows(); }
    void visitsRecordsInKeyOrder()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(scratch, engine);
        Entity bancos(scratch.db(), *findTable(u"Bancos"));
        QVERIFY(!bancos.Primeiro());
        QVERIFY(!bancos.Ultimo());
        QVERIFY(!bancos.Proximo());
        for (int code : {237, 1, 104})
            put(bancos, {{"Codigo", code}, {"Nome", QStringLiteral("Banco %1").arg(code)}});

        QVERIFY(bancos.Primeiro());
        QCOMPARE(bancos.integer(u"Codigo"), 1);
        QVERIFY(bancos.Proximo());
        QCOMPARE(bancos.integer(u"Codigo"), 104);
        QVERIFY(bancos.Proximo());
        QCOMPARE(bancos.text(u"Nome"), QStringLiteral("Banco 237"));
        QVERIFY(!bancos.Proximo()); // the end: the last record stays current
        QCOMPARE(bancos.integer(u"Codigo"), 237);
        QVERIFY(bancos.Anterior());
        QCOMPARE(bancos.integer(u"Codigo"), 104);
        QVERIFY(bancos.Anterior());
        QVERIFY(!bancos.Anterior());
        QCOMPARE(bancos.integer(u"Codigo"), 1);
        QVERIFY(bancos.Ultimo());
        QCOMPARE(bancos.integer(u"Codigo"), 237);
        QVERIFY(bancos.Localiza({104}));
        QCOMPARE(bancos.currentKey(), QVariantList{104});
        QVERIFY(!bancos.Localiza({5})); // not found: the record shown before stays
        QCOMPARE(bancos.integer(u"Codigo"), 104);
        QVERIFY(bancos.lastError().isEmpty());
        // After a record is deleted the neighbours are still reached from it.
        QVERIFY(bancos.Exclui({104}));
        QVERIFY(bancos.Proximo());
        QCOMPARE(bancos.integer(u"Codigo"), 237);
    }

    void staysWithinTheCompany_data() { test::addEngineRows(); }
    void staysWithinTheCompany()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(scratch, engine);
        Entity h(scratch.db(), *findTable(u"Historico"));
        put(h, {{"Empresa", 1},
                {"Codigo", 1},
                {"Natureza", "C"},
                {"Nome", QStringLiteral("Venda à Vista")}});
        put(h,
            {{"Empresa", 1}, {"Codigo", 2}, {"Natureza", "D"}, {"Nome", QStringLiteral("Tarifa")}});
        put(h, {{"Empresa", 2},
                {"Codigo", 1},
                {"Natureza", "C"},
                {"Nome", QStringLiteral("Venda na Loja")}});
        put(h, {{"Empresa", 2},
                {"Codigo", 5},
                {"Natureza", "D"},
                {"Nome", QStringLiteral("Aluguel")}});

        QVERIFY(h.Localiza({1, 2}));
        QVERIFY(!h.Proximo());
        QVERIFY(h.Ultimo({2}));
        QCOMPARE(h.integer(u"Codigo"), 5);
        QVERIFY(h.Anterior());
        QCOMPARE(h.text(u"Nome"), QStringLiteral("Venda na Loja"));
        QVERIFY(!h.Anterior());
        // Primeiro without a company stays in the company last visited...
        QVERIFY(h.Ultimo({2}));
        QVERIFY(h.Primeiro());
        QCOMPARE(h.integer(u"Empresa"), 2);
        QCOMPARE(h.integer(u"Codigo"), 1);
        // ...and starts in the hand-off company before any.
        globals().DadosChamada.Empresa = 1;
        Entity fresh(scratch.db(), *findTable(u"Historico"));
        QVERIFY(fresh.Primeiro());
        QCOMPARE(fresh.integer(u"Empresa"), 1);

        // Names compare without regard to case, as the suite's databases do
        // (on SQLite for the letters A to Z only).
        QVERIFY(h.ExisteNome({1}, QStringLiteral("VENDA à VISTA")));
        QVERIFY(!h.ExisteNome({1}, QStringLiteral("Venda na Loja")));
        QVERIFY(h.ExisteNome({2}, QStringLiteral("Venda na Loja")));
        QVERIFY(h.ExisteNome(QStringLiteral("Aluguel"))); // no company: any company
    }

    void compositeKeysAndTheEmployeesLastDependant_data() { test::addEngineRows(); }
    void compositeKeysAndTheEmployeesLastDependant()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(scratch, engine);
        DependenteEntity d(scratch.db());
        for (auto [empresa, func, dep] :
             {std::tuple{1, 1, 2}, {1, 2, 1}, {1, 1, 1}, {2, 1, 9}, {1, 1, 10}})
            put(d, {{"Empresa", empresa},
                    {"Codigo do Funcionario", func},
                    {"Codigo do Dependente", dep},
                    {"Nome", QStringLiteral("D%1-%2").arg(func).arg(dep)},
                    {"Grau de Dependencia", 2}});
        QVERIFY(d.UltimoDoFuncionario(1, 1));
        QCOMPARE(d.text(u"Nome"), QStringLiteral("D1-10"));
        QVERIFY(!d.UltimoDoFuncionario(1, 3));
        QStringList seen;
        QVERIFY(d.Primeiro({1}));
        do
            seen << d.text(u"Nome");
        while (d.Proximo());
        QCOMPARE(seen, QStringList({"D1-1", "D1-2", "D1-10", "D2-1"}));
        QVERIFY(d.ExisteNome({1, 1}, QStringLiteral("D1-2")));
        QVERIFY(!d.ExisteNome({1, 2}, QStringLiteral("D1-2")));
    }

    void storesChangesAndRefusesWhatDoesNotFit_data() { test::addEngineRows(); }
    void storesChangesAndRefusesWhatDoesNotFit()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(scratch, engine);
        Database& db = scratch.db();
        Entity conta(db, *findTable(u"Plano_Conta"));
        put(conta,
            {{"Empresa", 1}, {"Codigo", "11"}, {"Nome", QStringLiteral("Ativo Circulante")}});

        // The same key again: refused without an exception, nothing added.
        QVERIFY(!conta.Inclui());
        QVERIFY(!conta.lastError().isEmpty());
        // The register alters the code: the record moves to the new key.
        QVERIFY(conta.Localiza({1, "11"}));
        conta.setValue(u"Codigo", "1101");
        conta.setValue(u"Nome", QStringLiteral("Disponível"));
        QVERIFY(conta.Altera({1, "11"}));
        QVERIFY(!conta.Localiza({1, "11"}));
        QVERIFY(conta.Localiza({1, "1101"}));
        QCOMPARE(conta.text(u"Nome"), QStringLiteral("Disponível"));
        // Without touching the key only the other properties change.
        conta.setValue(u"Nome", QStringLiteral("Disponibilidades"));
        QVERIFY(conta.Altera({1, "1101"}));
        QVERIFY(!conta.Altera({1, "9"}));
        QVERIFY(!conta.Exclui({1, "9"}));

        // Too long for its column, or outside a 16-bit number: nothing stored.
        Entity bancos(db, *findTable(u"Bancos"));
        bancos.setValue(u"Codigo", 1);
        bancos.setValue(u"Nome", QString(41, QLatin1Char('x')));
        QVERIFY(!bancos.Inclui());
        bancos.setValue(u"Nome", QString(40, QLatin1Char('x')));
        bancos.setValue(u"Codigo", 40000);
        QVERIFY(!bancos.Inclui());
        QVERIFY(!bancos.setValue(u"Codigo", QStringLiteral("abc")));
        QVERIFY(!bancos.setValue(u"Inexistente", 1));
        QVERIFY(!bancos.Localiza({QStringLiteral("abc")}));
        QCOMPARE(codes(db, QStringLiteral("SELECT Codigo FROM Bancos")), QList<int>());
    }

    void propertiesKeepTheirKinds_data() { test::addEngineRows(); }
    void propertiesKeepTheirKinds()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(scratch, engine);
        Entity c(scratch.db(), *findTable(u"Configuracao"));
        QCOMPARE(c.text(u"Opcoes"), QString());
        QVERIFY(c.time(u"Hora Fechamento 1") == QTime(0, 0));
        put(c, {{"Empresa", 1},
                {"Opcoes", "NNNNN04NS00100010   "},
                {"Custo por Duplicata", QVariant::fromValue(money("3.5"))},
                {"Hora Fechamento 2", QTime(14, 30)},
                {"Programacao Antiga", true},
                {"Sequencial TEF", 123456789}});
        Entity again(scratch.db(), *findTable(u"Configuracao"));
        QVERIFY(again.Localiza({1}));
        QCOMPARE(again.text(u"Opcoes"),
                 QStringLiteral("NNNNN04NS00100010   ")); // trailing blanks kept
        QCOMPARE(again.money(u"Custo por Duplicata"), money("3.5"));
        QCOMPARE(again.time(u"Hora Fechamento 2"), QTime(14, 30));
        QCOMPARE(again.time(u"Hora Fechamento 1"), QTime(0, 0));
        QVERIFY(again.flag(u"Programacao Antiga"));
        QVERIFY(!again.flag(u"Reducao Z"));
        QCOMPARE(again.integer(u"Sequencial TEF"), 123456789);

        Entity f(scratch.db(), *findTable(u"Funcionario"));
        put(f, {{"Empresa", 1},
                {"Codigo", 1},
                {"Nome", "Ana"},
                {"Data de Admissao", QDate(2020, 1, 31)}});
        QVERIFY(f.Localiza({1, 1}));
        QCOMPARE(f.date(u"Data de Admissao"), QDate(2020, 1, 31));
        QVERIFY(f.date(u"Data de Demissao").isNull()); // the zero date
        Entity programa(scratch.db(), *findTable(u"Programa"));
        QVERIFY(programa.setValue(u"NomeNoDisco", "CAIXA.EXE")); // by property name
        QCOMPARE(programa.text(u"Nome no Disco"), QStringLiteral("CAIXA.EXE"));
    }

    void leadingArgumentsAreDropped_data() { test::addEngineRows(); }
    void leadingArgumentsAreDropped()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(scratch, engine);
        std::unique_ptr<Entity> medida = makeEntity(scratch.db(), u"Conversao_Medicao_Combustivel");
        QVERIFY(medida);
        for (int m : {1, 2, 3})
            put(*medida, {{"Empresa", 1},
                          {"Medida", m},
                          {"Medicao tanque 10", QVariant::fromValue(Money::fromInteger(m * 7))}});
        QVERIFY(medida->Ultimo({1}));
        QCOMPARE(medida->integer(u"Medida"), 3);
        QVERIFY(medida->Localiza({1, 2}));
        QCOMPARE(medida->money(u"Medicao tanque 10"), Money::fromInteger(14));
        QVERIFY(medida->Exclui({1, 2}));
        QVERIFY(!medida->Localiza({1, 2}));

        std::unique_ptr<Entity> aliquota = makeEntity(scratch.db(), u"Aliquota");
        put(*aliquota, {{"Codigo", 1}, {"Codigo Fiscal", "T1"}, {"Nome", "ICMS 18%"}});
        QVERIFY(aliquota->Localiza({QString(), 1}));
        QVERIFY(aliquota->ExisteNome({QString()}, QStringLiteral("ICMS 18%")));
        QVERIFY(aliquota->Altera({QString(), 1}));
    }

    void twoStationsSeeEachOthersChanges_data() { test::addEngineRows(); }
    void twoStationsSeeEachOthersChanges()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(scratch, engine);
        QString error;
        std::unique_ptr<Database> other = scratch.openAnother(&error);
        QVERIFY2(other->isOpen(), qPrintable(error));
        Entity here(scratch.db(), *findTable(u"Bancos"));
        Entity there(*other, *findTable(u"Bancos"));
        put(here, {{"Codigo", 8}, {"Nome", QStringLiteral("Oito")}});

        // Both found code 7 free; the other station stored it first.
        QVERIFY(!here.Localiza({7}));
        put(there, {{"Codigo", 7}, {"Nome", QStringLiteral("Da outra estação")}});
        here.setValue(u"Codigo", 7);
        here.setValue(u"Nome", QStringLiteral("Desta estação"));
        QVERIFY(!here.Inclui());
        QVERIFY(here.Localiza({7}));
        QCOMPARE(here.text(u"Nome"), QStringLiteral("Da outra estação"));

        // The record shown here was deleted there.
        QVERIFY(here.Localiza({8}));
        QVERIFY(there.Exclui({8}));
        here.setValue(u"Nome", QStringLiteral("Alterado"));
        QVERIFY(!here.Altera({8}));
        QVERIFY(!here.Exclui({8}));
        QCOMPARE(codes(scratch.db(), QStringLiteral("SELECT Codigo FROM Bancos")), QList<int>{7});
    }

    void registerAdditions_data() { test::addEngineRows(); }
    void registerAdditions()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(scratch, engine);
        Database& db = scratch.db();

        ClienteEntity cliente(db);
        QCOMPARE(cliente.ProximoCodigo(), 1);
        put(cliente, {{"Codigo", 41}, {"Razao Social", "Rota Sul"}});
        QCOMPARE(cliente.ProximoCodigo(), 42);

        ClienteConveniadoEntity conveniado(db);
        put(conveniado, {{"Codigo do Convenio", 3}, {"Codigo do Conveniado", 5}, {"Nome", "A"}});
        QCOMPARE(conveniado.ProximoCodigo(3), 6);
        QCOMPARE(conveniado.ProximoCodigo(2), 1);

        ProgramaEntity programa(db);
        QCOMPARE(programa.ProximoCodigo(), 1);
        put(programa, {{"Codigo", 9},
                       {"Tipo", "CA"},
                       {"Nome para Menu", "Clientes"},
                       {"Nome no Disco", "CADCLI.EXE"}});
        QCOMPARE(programa.ProximoCodigo(), 10);
        QVERIFY(programa.LocalizaPorMenu(QStringLiteral("CA"), QStringLiteral("Clientes")));
        QCOMPARE(programa.text(u"NomeNoDisco"), QStringLiteral("CADCLI.EXE"));
        QVERIFY(!programa.LocalizaPorMenu(QStringLiteral("CO"), QStringLiteral("Clientes")));
        QVERIFY(programa.Localiza({QStringLiteral("CADCLI.EXE")}));

        // A product's new prices: its stock rows and its nozzles follow.
        ProdutoEntity produto(db);
        put(produto, {{"Codigo", 1},
                      {"Nome", "Gasolina Comum"},
                      {"Preco de Venda", QVariant::fromValue(money("5.899"))}});
        Entity estoque(db, *findTable(u"Estoque"));
        for (int empresa : {1, 2})
            put(estoque, {{"Empresa", empresa},
                          {"Codigo do Produto2", 1},
                          {"Preco de Venda", QVariant::fromValue(money("6"))}});
        BombaEntity bomba(db);
        put(bomba, {{"Empresa", 1}, {"Codigo", 1}, {"Codigo do Produto", 1}});
        put(bomba, {{"Empresa", 1}, {"Codigo", 2}, {"Codigo do Produto", 3}});

        QVERIFY(produto.Localiza({1}));
        produto.setValue(u"Preco de Venda", QVariant::fromValue(money("5.999")));
        QVERIFY(produto.Altera(1, 2));
        QVERIFY(estoque.Localiza({1, 1}));
        QCOMPARE(estoque.money(u"Preco de Venda"), money("6"));
        QVERIFY(estoque.Localiza({2, 1}));
        QCOMPARE(estoque.money(u"Preco de Venda"), money("5.999"));
        produto.setValue(u"Preco de Venda", QVariant::fromValue(money("6.1234")));
        QVERIFY(produto.Altera(1, 0));
        QVERIFY(estoque.Localiza({1, 1}));
        QCOMPARE(estoque.money(u"Preco de Venda"), money("6.1234"));
        QVERIFY(!produto.Altera(2, 0));

        bomba.setValue(u"Preco de Custo", QVariant::fromValue(money("5.4321")));
        bomba.setValue(u"Preco de Venda", QVariant::fromValue(money("6.1234")));
        QVERIFY(bomba.AtualizaPreco(1, 1));
        QVERIFY(bomba.Localiza({1, 1}));
        QCOMPARE(bomba.money(u"Preco de Venda"), money("6.1234"));
        QCOMPARE(bomba.money(u"Preco de Custo"), money("5.4321"));
        QVERIFY(bomba.Localiza({1, 2}));
        QCOMPARE(bomba.money(u"Preco de Venda"), Money());
    }

    void navigationCostsTheSameAtAHundredThousandRecords_data() { test::addEngineRows(); }
    void navigationCostsTheSameAtAHundredThousandRecords()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(scratch, engine);
        Database& db = scratch.db();
        const int rows = 100000;
        QVERIFY(db.beginTransaction());
        const QString digit =
            QStringLiteral("(SELECT 0 AS x UNION ALL SELECT 1 UNION ALL SELECT 2 "
                           "UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5 "
                           "UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 "
                           "UNION ALL SELECT 9)");
        QPX_VERIFY_DB(
            db.Executa(QStringLiteral("INSERT INTO TicketCarProduto (Codigo, Nome) "
                                      "SELECT 1 + a.x + 10 * b.x + 100 * c.x + 1000 * d.x + "
                                      "10000 * e.x, 'Produto' FROM %1 a, %1 b, %1 c, %1 d, %1 e")
                           .arg(digit)) == rows,
            db);
        QVERIFY(db.commit());

        Entity e(db, *findTable(u"TicketCarProduto"));
        QElapsedTimer timer;
        timer.start();
        QVERIFY(e.Localiza({rows / 2}));
        for (int i = 1; i <= 500; ++i)
            QVERIFY(e.Proximo());
        QCOMPARE(e.integer(u"Codigo"), rows / 2 + 500);
        for (int i = 1; i <= 500; ++i)
            QVERIFY(e.Anterior());
        QVERIFY(e.Ultimo());
        QCOMPARE(e.integer(u"Codigo"), rows);
        QVERIFY(e.Primeiro());
        // Each move reads one row through the key's index: a thousand moves take
        // well under a second, where moves that scanned the table would take minutes.
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TestEntity)
#include "tst_entity.moc"
