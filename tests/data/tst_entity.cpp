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
#include <QProcess>
#include <QtTest>

using namespace qpx;

namespace {

// Runs the entity objects against a scratch database on the engines under test, mostly one engine
// per data row. A test stores records with put(), moves or searches with one entity, and checks
// the values that entity then holds or what a second entity or a plain query reads back. An entity
// keeps a current record between calls, so the order of the calls in a test matters. Three
// outcomes are kept apart throughout: false for a record that is not there, false with lastError()
// or changedElsewhere() for a refused write, and a DbError for a read that failed.
Money money(const char* text)
{
    return *Money::fromDecimalString(QString::fromLatin1(text));
}

// Stores one record. It clears the entity first, so columns left out of the list do not inherit
// values from the record before. A failing QVERIFY2 leaves only this helper: the test is marked as
// failed, but the caller goes on with its next line.
void put(Entity& e, const QList<std::pair<QString, QVariant>>& values)
{
    e.clear();
    for (const auto& [column, value] : values)
        QVERIFY2(e.setValue(column, value), qPrintable(e.lastError()));
    QVERIFY2(e.Inclui(), qPrintable(e.lastError()));
}

// Reads the first column of each row as a number, in the order the query gives. It serves for
// lists of codes and, with SELECT COUNT(*), for a list of one count.
QList<int> codes(Database& db, const QString& sql)
{
    QList<int> out;
    for (Recordset rs = db.AbreConsulta(sql); !rs.eof(); rs.moveNext())
        out << rs.field(0).value.toInt();
    return out;
}

} // namespace

// Most _data slots only add the engines as rows. The tests for text keys and for values out of
// range build their own tables, because they need further columns.
class TestEntity : public QObject
{
    Q_OBJECT

  private slots:
    // Qt calls this before each run of a test, data rows included. Without it the hand-off company
    // that staysWithinTheCompany sets would still be there for the next engine and for later
    // tests.
    void init() { globals() = GlobalState{}; }

    void visitsRecordsInKeyOrder_data() { test::addEngineRows(); }
    void visitsRecordsInKeyOrder()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(scratch, engine);
        Entity bancos(scratch.db(), *findTable(u"Bancos"));
        // On an empty table each move returns false and throws nothing, even Proximo, which has no
        // current record to start from.
        QVERIFY(!bancos.Primeiro());
        QVERIFY(!bancos.Ultimo());
        QVERIFY(!bancos.Proximo());
        // The codes go in out of order, so the sequence 1, 104, 237 checked below can only come
        // from the key and not from the order of insertion.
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
        // As at the other end, a move before the first record fails and leaves code 1 current.
        QVERIFY(!bancos.Anterior());
        QCOMPARE(bancos.integer(u"Codigo"), 1);
        QVERIFY(bancos.Ultimo());
        QCOMPARE(bancos.integer(u"Codigo"), 237);
        QVERIFY(bancos.Localiza({104}));
        QCOMPARE(bancos.currentKey(), QVariantList{104});
        QVERIFY(!bancos.Localiza({5})); // not found: the record shown before stays
        QCOMPARE(bancos.integer(u"Codigo"), 104);
        // A missing record is an ordinary answer, not an error, so no message may be left behind
        // for the caller to show.
        QVERIFY(bancos.lastError().isEmpty());
        // After a record is deleted the neighbours are still reached from it.
        QVERIFY(bancos.Exclui({104}));
        // The move starts from key 104 although its row is gone: the next greater key is 237. An
        // entity that had to find its own row again first would stop here.
        QVERIFY(bancos.Proximo());
        QCOMPARE(bancos.integer(u"Codigo"), 237);
    }

    void staysWithinTheCompany_data() { test::addEngineRows(); }
    void staysWithinTheCompany()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(scratch, engine);
        Entity h(scratch.db(), *findTable(u"Historico"));
        // Code 1 exists in both companies, so a move or a name search that ignored the company
        // would land on the wrong record and show it by its name.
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
        // {1, 2} is the last key of company 1. The next key in the table is {2, 1}, but browsing
        // must not cross into the other company.
        QVERIFY(!h.Proximo());
        // A shorter key fixes the leading columns: this asks for the last record within company 2,
        // code 5.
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
        // This entity has visited nothing yet, so the company can only come from globals(). The
        // entity h above, which had already been in company 2, stayed there.
        QVERIFY(fresh.Primeiro());
        QCOMPARE(fresh.integer(u"Empresa"), 1);

        // Names compare without regard to case, as the suite's databases do
        // (on SQLite for the letters A to Z only).
        QVERIFY(h.ExisteNome({1}, QStringLiteral("VENDA à VISTA")));
        // The name does exist, but only in company 2; the leading key value limits the search to
        // company 1.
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
        // Dependant 10 is there beside 1 and 2 because codes compared as text would put 10 before
        // 2. Employee 2 and company 2 supply the neighbours that browsing must not reach.
        for (auto [empresa, func, dep] :
             {std::tuple{1, 1, 2}, {1, 2, 1}, {1, 1, 1}, {2, 1, 9}, {1, 1, 10}})
            put(d, {{"Empresa", empresa},
                    {"Codigo do Funcionario", func},
                    {"Codigo do Dependente", dep},
                    {"Nome", QStringLiteral("D%1-%2").arg(func).arg(dep)},
                    {"Grau de Dependencia", 2}});
        // The last dependant is the one with the highest code, 10, and not the last one stored for
        // the employee by position in some other order.
        QVERIFY(d.UltimoDoFuncionario(1, 1));
        QCOMPARE(d.text(u"Nome"), QStringLiteral("D1-10"));
        // Employee 3 has no dependants: the answer is false, and no record of a neighbouring
        // employee is taken instead.
        QVERIFY(!d.UltimoDoFuncionario(1, 3));
        QStringList seen;
        // Only the company is given, so the start is the lowest key in it, {1, 1, 1}. From there
        // the employee is fixed too, which is why D2-1 does not follow D1-10.
        QVERIFY(d.Primeiro({1}));
        do
            seen << d.text(u"Nome");
        while (d.Proximo());
        // Browsing stays with the employee of the record it started from.
        QCOMPARE(seen, QStringList({"D1-1", "D1-2", "D1-10"}));
        QVERIFY(d.Primeiro({1, 2}));
        QCOMPARE(d.text(u"Nome"), QStringLiteral("D2-1"));
        QVERIFY(!d.Proximo());
        QVERIFY(!d.Anterior());
        // Without arguments the move keeps the company and the employee of the current record.
        // Starting over in the company would give D1-1.
        QVERIFY(d.Primeiro());
        QCOMPARE(d.text(u"Nome"), QStringLiteral("D2-1"));
        QVERIFY(d.ExisteNome({1, 1}, QStringLiteral("D1-2")));
        // D1-2 belongs to employee 1, so a search within employee 2 must not find it.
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
        // The entity still holds the values put() stored, so the second Inclui tries the same key.
        // The refusal comes as false with a message, which the caller can show.
        QVERIFY(!conta.lastError().isEmpty());
        // The register alters the code: the record moves to the new key.
        QVERIFY(conta.Localiza({1, "11"}));
        conta.setValue(u"Codigo", "1101");
        conta.setValue(u"Nome", QStringLiteral("Disponível"));
        // The argument is the key the record has in the table, and the new key comes from the
        // property values. Passing {1, "1101"} here would look for a record that does not exist
        // yet.
        QVERIFY(conta.Altera({1, "11"}));
        QVERIFY(!conta.Localiza({1, "11"}));
        QVERIFY(conta.Localiza({1, "1101"}));
        QCOMPARE(conta.text(u"Nome"), QStringLiteral("Disponível"));
        // Without touching the key only the other properties change.
        conta.setValue(u"Nome", QStringLiteral("Disponibilidades"));
        QVERIFY(conta.Altera({1, "1101"}));
        // Neither changing nor deleting a key that is not there counts as a success, so a caller
        // can rely on true meaning that a record was touched.
        QVERIFY(!conta.Altera({1, "9"}));
        QVERIFY(!conta.Exclui({1, "9"}));

        // Too long for its column, or outside a 16-bit number: nothing stored.
        Entity bancos(db, *findTable(u"Bancos"));
        bancos.setValue(u"Codigo", 1);
        // One character more than the 40 the next attempt uses. That attempt then leaves the code
        // as the only reason to refuse, since 40000 is above 32767.
        bancos.setValue(u"Nome", QString(41, QLatin1Char('x')));
        QVERIFY(!bancos.Inclui());
        bancos.setValue(u"Nome", QString(40, QLatin1Char('x')));
        bancos.setValue(u"Codigo", 40000);
        QVERIFY(!bancos.Inclui());
        // A text that is no number and a column that does not exist are refused as soon as they
        // are set, before any statement is sent.
        QVERIFY(!bancos.setValue(u"Codigo", QStringLiteral("abc")));
        QVERIFY(!bancos.setValue(u"Inexistente", 1));
        // A key value that cannot be converted to the column's type matches nothing; the search
        // returns false and does not throw.
        QVERIFY(!bancos.Localiza({QStringLiteral("abc")}));
        // The empty list proves that the refused inserts left no row, not even one with a
        // shortened name or a wrapped number.
        QCOMPARE(codes(db, QStringLiteral("SELECT Codigo FROM Bancos")), QList<int>());
    }

    void propertiesKeepTheirKinds_data() { test::addEngineRows(); }
    void propertiesKeepTheirKinds()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(scratch, engine);
        Entity c(scratch.db(), *findTable(u"Configuracao"));
        // Before any record is read the properties already answer with the empty value of their
        // kind: an empty text here, midnight for the time below.
        QCOMPARE(c.text(u"Opcoes"), QString());
        QVERIFY(c.time(u"Hora Fechamento 1") == QTime(0, 0));
        put(c, {{"Empresa", 1},
                {"Opcoes", "NNNNN04NS00100010   "},
                {"Custo por Duplicata", QVariant::fromValue(money("3.5"))},
                {"Hora Fechamento 2", QTime(14, 30)},
                {"Programacao Antiga", true},
                {"Sequencial TEF", 123456789}});
        // A second entity has to read from the database, so the checks below test what was stored
        // and not what the first entity still had in memory.
        Entity again(scratch.db(), *findTable(u"Configuracao"));
        QVERIFY(again.Localiza({1}));
        QCOMPARE(again.text(u"Opcoes"),
                 QStringLiteral("NNNNN04NS00100010   ")); // trailing blanks kept
        QCOMPARE(again.money(u"Custo por Duplicata"), money("3.5"));
        QCOMPARE(again.time(u"Hora Fechamento 2"), QTime(14, 30));
        // This column was left out of put(); it reads back as midnight, the same value an entity
        // without a record gives.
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
        // The value was set under the property name without blanks and is read under the column
        // name, so both names must lead to the same place.
        QCOMPARE(programa.text(u"Nome no Disco"), QStringLiteral("CAIXA.EXE"));
    }

    void leadingArgumentsAreDropped_data() { test::addEngineRows(); }
    void leadingArgumentsAreDropped()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(scratch, engine);
        std::unique_ptr<Entity> medida = makeEntity(scratch.db(), u"Conversao_Medicao_Combustivel");
        QVERIFY(medida);
        // Each reading is seven times its key, so the value alone tells which record was found: 14
        // can only be Medida 2.
        for (int m : {1, 2, 3})
            put(*medida, {{"Empresa", 1},
                          {"Medida", m},
                          {"Medicao tanque 10", QVariant::fromValue(Money::fromInteger(m * 7))}});
        QVERIFY(medida->Ultimo({1}));
        // The single argument is the leading one. Had it been taken for the Medida, the record
        // found would be 1 and not 3.
        QCOMPARE(medida->integer(u"Medida"), 3);
        QVERIFY(medida->Localiza({1, 2}));
        QCOMPARE(medida->money(u"Medicao tanque 10"), Money::fromInteger(14));
        QVERIFY(medida->Exclui({1, 2}));
        QVERIFY(!medida->Localiza({1, 2}));

        std::unique_ptr<Entity> aliquota = makeEntity(scratch.db(), u"Aliquota");
        put(*aliquota, {{"Codigo", 1}, {"Codigo Fiscal", "T1"}, {"Nome", "ICMS 18%"}});
        // The record was stored with its code as the key and no leading value. The extra argument
        // in front must be skipped, leaving 1 to be matched with Codigo; the name search and the
        // change below accept the same form.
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
        // A second connection to the same scratch database plays the other station. Each entity is
        // tied to the connection it was made with.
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
        // The earlier search does not reserve the code. The key in the database decides, so the
        // second insert is refused, and the reading below shows that the first station's name was
        // not overwritten.
        QVERIFY(!here.Inclui());
        QVERIFY(here.Localiza({7}));
        QCOMPARE(here.text(u"Nome"), QStringLiteral("Da outra estação"));

        // The record shown here was deleted there.
        QVERIFY(here.Localiza({8}));
        QVERIFY(there.Exclui({8}));
        here.setValue(u"Nome", QStringLiteral("Alterado"));
        // The row vanished after it was read here. Altera must report that, and must not insert
        // the record again.
        QVERIFY(!here.Altera({8}));
        QVERIFY(!here.Exclui({8}));
        QCOMPARE(codes(scratch.db(), QStringLiteral("SELECT Codigo FROM Bancos")), QList<int>{7});
    }

    void anUpdateKeepsWhatAnotherStationChanged_data() { test::addEngineRows(); }
    void anUpdateKeepsWhatAnotherStationChanged()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(scratch, engine);
        QString error;
        std::unique_ptr<Database> other = scratch.openAnother(&error);
        QVERIFY2(other->isOpen(), qPrintable(error));
        Entity here(scratch.db(), *findTable(u"Produto"));
        Entity there(*other, *findTable(u"Produto"));
        put(here, {{"Codigo", 1},
                   {"Nome", QStringLiteral("Etanol")},
                   {"Preco de Custo", QVariant::fromValue(money("3.1"))},
                   {"Preco de Venda", QVariant::fromValue(money("3.999"))}});

        // Another station changes a column this screen does not show: the
        // screen's own change goes through and keeps it.
        QVERIFY(here.Localiza({1}));
        // Both stations now hold the record as it was: cost 3.1, price 3.999. What each one read
        // is the basis for telling its own changes from those made elsewhere.
        QVERIFY(there.Localiza({1}));
        there.setValue(u"Preco de Custo", QVariant::fromValue(money("3.25")));
        QVERIFY2(there.Altera({1}), qPrintable(there.lastError()));
        here.setValue(u"Nome", QStringLiteral("Etanol Comum"));
        // Only the name differs from what was read here. If the whole record were written, the old
        // cost 3.1 would replace the other station's 3.25.
        QVERIFY2(here.Altera({1}), qPrintable(here.lastError()));
        QVERIFY(!here.changedElsewhere());
        QVERIFY(there.Localiza({1}));
        QCOMPARE(there.text(u"Nome"), QStringLiteral("Etanol Comum"));
        QCOMPARE(there.money(u"Preco de Custo"), money("3.25"));
        // A second change of the same record here needs no new reading.
        here.setValue(u"Nome", QStringLiteral("Etanol Hidratado"));
        // The first Altera changed the stored name to "Etanol Comum". The entity must take that as
        // its new starting point, or its own earlier change would look like another station's.
        QVERIFY2(here.Altera({1}), qPrintable(here.lastError()));

        // Both change the same column: the later one is refused and says why.
        QVERIFY(there.Localiza({1}));
        here.setValue(u"Preco de Venda", QVariant::fromValue(money("4.099")));
        QVERIFY(here.Altera({1}));
        there.setValue(u"Preco de Venda", QVariant::fromValue(money("4.199")));
        // This station read 3.999 and wants 4.199, but the table now holds 4.099. As the column it
        // changes is no longer what it read, the write is refused and the 4.099 stays.
        QVERIFY(!there.Altera({1}));
        QVERIFY(there.changedElsewhere());
        // A conflict is reported by changedElsewhere() alone; lastError() is kept for what the
        // engine refuses, so a caller can choose between the two messages.
        QVERIFY2(there.lastError().isEmpty(), qPrintable(there.lastError()));
        // Deleting the record as it was read is refused too; read afresh, it goes.
        QVERIFY(!there.Exclui({1}));
        QVERIFY(there.changedElsewhere());
        // A new reading takes over the current values, and with them the right to delete. The
        // checks also show that the refused change left nothing behind.
        QVERIFY(there.Localiza({1}));
        QCOMPARE(there.money(u"Preco de Venda"), money("4.099"));
        QCOMPARE(there.text(u"Nome"), QStringLiteral("Etanol Hidratado"));

        // Deleted elsewhere: the change is refused as a conflict as well.
        QVERIFY(there.Exclui({1}));
        // The flag raised by the refused delete must be down again after one that succeeded.
        QVERIFY(!there.changedElsewhere());
        here.setValue(u"Nome", QStringLiteral("Fantasma"));
        QVERIFY(!here.Altera({1}));
        // The record was read here before it disappeared, which makes its absence a conflict. Key
        // 9 further down was never read, so there the same false comes without the flag.
        QVERIFY(here.changedElsewhere());
        QCOMPARE(codes(scratch.db(), QStringLiteral("SELECT Codigo FROM Produto")), QList<int>());
        // A key never read here is simply not found.
        QVERIFY(!here.Altera({9}));
        QVERIFY(!here.changedElsewhere());
    }

    void aRecordLockedElsewhereIsRefusedAfterTheLockWait_data() { test::addEngineRows(); }
    void aRecordLockedElsewhereIsRefusedAfterTheLockWait()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(scratch, engine);
        // The waits are cut to one second on a copy of the scratch settings. One is given in
        // seconds and the other in milliseconds, so the two must be kept in step.
        ConnectionParams p = scratch.params();
        p.lockWaitS = 1;
        p.busyTimeoutMs = 1000;
        Database db(p);
        QString error;
        QVERIFY2(db.open(&error), qPrintable(error));
        std::unique_ptr<Database> other = scratch.openAnother(&error);
        QVERIFY2(other->isOpen(), qPrintable(error));
        Entity here(db, *findTable(u"Bancos"));
        put(here, {{"Codigo", 1}, {"Nome", QStringLiteral("Um")}});
        QVERIFY(here.Localiza({1}));

        // The other station holds the record (SQLite: the whole file) in an
        // open transaction.
        QVERIFY(other->beginTransaction());
        // SQLite has no SELECT ... FOR UPDATE. An update that sets the name to itself changes no
        // value but takes the write lock until the transaction ends.
        if (engine == QLatin1String("sqlite"))
            QVERIFY(other->Executa(QStringLiteral("UPDATE Bancos SET Nome = Nome")) == 1);
        else
            QVERIFY(other
                        ->read(QStringLiteral("SELECT Nome FROM Bancos WHERE Codigo = 1 FOR "
                                              "UPDATE"))
                        .next());
        here.setValue(u"Nome", QStringLiteral("Um alterado"));
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!here.Altera({1}));
        const qint64 elapsed = timer.elapsed();
        qInfo("%s: refused after %lld ms: %s", qPrintable(engine), elapsed,
              qPrintable(here.lastError()));
        // A lock that does not clear is the engine's refusal: it leaves a message and no conflict
        // flag, the reverse of a record changed by another station.
        QVERIFY(!here.lastError().isEmpty());
        QVERIFY(!here.changedElsewhere());
        // The limit lies well above the one-second wait, to allow for a slow machine, yet still
        // fails if the shortened waits were not applied.
        QVERIFY2(elapsed < 4000, qPrintable(QString::number(elapsed)));
        QVERIFY(other->rollback());

        // Once the lock is gone the same call succeeds without a new Localiza: the refused attempt
        // has lost neither the changed name nor what was read before.
        QVERIFY2(here.Altera({1}), qPrintable(here.lastError()));
        QVERIFY(here.Localiza({1}));
        QCOMPARE(here.text(u"Nome"), QStringLiteral("Um alterado"));
    }

    void namesCompareAsTheServerComparesThem_data() { test::addEngineRows(); }
    void namesCompareAsTheServerComparesThem()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(scratch, engine);
        Database& db = scratch.db();
        Entity bancos(db, *findTable(u"Bancos"));
        // The names go in with codes 1 to 8. The first two serve the comparisons, one with an
        // accent and one with a trailing blank; the other six serve the sort order.
        const QStringList stored = {QStringLiteral("Itaú Unibanco S.A."),
                                    QStringLiteral("Banrisul "),
                                    QStringLiteral("ação"),
                                    QStringLiteral("Acre"),
                                    QStringLiteral("Álvaro"),
                                    QStringLiteral("alberto"),
                                    QStringLiteral("Zé"),
                                    QStringLiteral("Ébano")};
        for (int i = 0; i < stored.size(); ++i)
            put(bancos, {{"Codigo", i + 1}, {"Nome", stored[i]}});

        // Case, accents and trailing blanks do not count in a name: "Acao" finds the stored
        // "ação", and "banrisul" with three blanks finds "Banrisul " with one.
        for (const QString& same :
             {QStringLiteral("Itau Unibanco S.A."), QStringLiteral("ITAÚ UNIBANCO S.A."),
              QStringLiteral("Banrisul"), QStringLiteral("banrisul   "), QStringLiteral("Acao")})
            QVERIFY2(bancos.ExisteNome(same), qPrintable(same));
        // A shorter text, a leading blank or an extra letter still makes another name, so the
        // comparison must cover the whole text.
        for (const QString& other : {QStringLiteral("Itaú Unibanco"), QStringLiteral(" Banrisul"),
                                     QStringLiteral("Acaos")})
            QVERIFY2(!bancos.ExisteNome(other), qPrintable(other));

        // Stored as typed.
        QVERIFY(bancos.Localiza({2}));
        // Blanks are ignored only when names are compared; the stored text still has its own.
        QCOMPARE(bancos.text(u"Nome"), QStringLiteral("Banrisul "));

        // Sorted in Portuguese order: accented letters with their base letter.
        const Dialect& d = db.dialect();
        QStringList order;
        // Codigo > 2 leaves out the two names used above. The column goes through collated(), so
        // the order does not depend on the engine's default: by plain character codes "Acre" would
        // come before "alberto" and "Álvaro" after "Zé".
        for (Recordset rs = db.AbreConsulta(QStringLiteral("SELECT Nome FROM Bancos WHERE "
                                                           "Codigo > 2 ORDER BY %1")
                                                .arg(d.collated(d.id(u"Nome"))));
             !rs.eof(); rs.moveNext())
            order << rs.field(0).value.toString();
        QCOMPARE(order, (QStringList{QStringLiteral("ação"), QStringLiteral("Acre"),
                                     QStringLiteral("alberto"), QStringLiteral("Álvaro"),
                                     QStringLiteral("Ébano"), QStringLiteral("Zé")}));

        if (engine == QLatin1String("sqlite")) {
            // The file stays readable by the standard tool, which knows
            // nothing of the program's collation.
            db.close();
            QProcess tool;
            // The integrity check prints ok for a sound file and the count gives the eight names,
            // hence the two output lines expected below.
            tool.start(QStringLiteral("sqlite3"),
                       {scratch.file(), QStringLiteral("PRAGMA integrity_check; SELECT COUNT(*) "
                                                       "FROM Bancos ORDER BY Nome;")});
            // A machine without the tool skips only this last part; the comparisons and the order
            // have been checked by then.
            if (!tool.waitForStarted()) QSKIP("no sqlite3 tool here");
            QVERIFY(tool.waitForFinished());
            QCOMPARE(tool.exitCode(), 0);
            QCOMPARE(tool.readAllStandardOutput(), QByteArray("ok\n8\n"));
        }
    }

    // A text key's trailing blank is part of it on every engine: the fuel
    // code "G" typed without its blank is not the stored "G ", and finding,
    // altering or deleting it touches nothing (the server's collation alone
    // would take them for the same).
    void textKeysCountTheirTrailingBlanks_data()
    {
        // Each engine is combined with each typed key. An empty "found" means that the typed key
        // must match no record.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        // Only the exact texts "G " and "GA" are stored. The others differ from them by a missing,
        // an added or a leading blank.
        const QList<std::pair<const char*, const char*>> cases = {
            {"G", ""}, {"G ", "G "}, {"G  ", ""}, {"GA", "GA"}, {"GA ", ""}, {" G", ""}};
        for (const QString& e : test::engines())
            for (const auto& [typed, found] : cases)
                QTest::addRow("%s: \"%s\"", qPrintable(e), typed)
                    << e << QString::fromLatin1(typed) << QString::fromLatin1(found);
    }
    void textKeysCountTheirTrailingBlanks()
    {
        QFETCH(QString, engine);
        QFETCH(QString, typed);
        QFETCH(QString, found);
        QPX_SCRATCH_DATABASE(scratch, engine);
        Entity fuels(scratch.db(), *findTable(u"Combustivel"));
        put(fuels, {{"Empresa", 1}, {"Codigo", "G "}, {"Nome", "GASOLINA COMUM"}});
        put(fuels, {{"Empresa", 1}, {"Codigo", "GA"}, {"Nome", "GASOLINA ADITIVADA"}});

        Entity other(scratch.db(), *findTable(u"Combustivel"));
        QCOMPARE(other.Localiza({1, typed}), !found.isEmpty());
        if (!found.isEmpty()) QCOMPARE(other.text(u"Codigo"), found);

        // Another station's entity, which never read the record, changes and
        // deletes by the typed key alone.
        Entity writer(scratch.db(), *findTable(u"Combustivel"));
        // Only the name is set. The key passed to Altera must therefore pick the row by itself,
        // with no earlier reading to compare with.
        QVERIFY(writer.setValue(u"Nome", QStringLiteral("RENOMEADO")));
        QCOMPARE(writer.Altera({1, typed}), !found.isEmpty());
        QStringList names;
        for (Recordset rs = scratch.db().AbreConsulta(
                 QStringLiteral("SELECT Nome FROM Combustivel ORDER BY Nome"));
             !rs.eof(); rs.moveNext())
            names << rs.field(0).value.toString();
        // Counting the new name catches both mistakes: a row changed for a key that should not
        // match, and more than one row changed for a key that should.
        QCOMPARE(names.count(QStringLiteral("RENOMEADO")), found.isEmpty() ? 0 : 1);
        QCOMPARE(writer.Exclui({1, typed}), !found.isEmpty());
        // Two records were stored, so one is left after a delete that matched and both after one
        // that did not.
        QCOMPARE(codes(scratch.db(), QStringLiteral("SELECT COUNT(*) FROM Combustivel")),
                 QList<int>{found.isEmpty() ? 2 : 1});
    }

    // The engines are named here and not taken from addEngineRows(), because the values depend on
    // how each one stores amounts: SQLite can hold integers and reals in a column, MariaDB fixed
    // decimals.
    void storedValuesBeyondTheProgramsRangeAreRefused_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("stored");
        QTest::newRow("sqlite: integer") << "sqlite"
                                         << "1000000000000000";
        QTest::newRow("sqlite: real") << "sqlite"
                                      << "1e15";
        QTest::newRow("sqlite: negative real") << "sqlite"
                                               << "-1e16";
        QTest::newRow("mariadb: decimal") << "mariadb"
                                          << "999999999999999.9999";
        QTest::newRow("mariadb: negative decimal") << "mariadb"
                                                   << "-999999999999999.9999";
    }
    void storedValuesBeyondTheProgramsRangeAreRefused()
    {
        QFETCH(QString, engine);
        QFETCH(QString, stored);
        QPX_SCRATCH_DATABASE(scratch, engine);
        Database& db = scratch.db();
        BombaEntity bomba(db);
        put(bomba,
            {{"Empresa", 1}, {"Codigo", 1}, {"Preco de Venda", QVariant::fromValue(money("5.5"))}});
        put(bomba,
            {{"Empresa", 1}, {"Codigo", 2}, {"Preco de Venda", QVariant::fromValue(money("6.5"))}});
        const Dialect& d = db.dialect();
        // The amount is written into the statement as a literal, past the entity, since an amount
        // the program cannot hold could not be set through it.
        QCOMPARE(db.Executa(QStringLiteral("UPDATE Bomba SET %1 = %2 WHERE Codigo = 2")
                                .arg(d.id(u"Preco de Venda"), stored)),
                 1);

        QVERIFY(bomba.Localiza({1, 1}));
        try {
            // Reaching the next line means the value was accepted in some altered form, which a
            // later save could write back. The error has to name the column, so that the user can
            // find the bad amount.
            bomba.Localiza({1, 2});
            QFAIL("an amount the program cannot hold was read");
        } catch (const DbError& e) {
            QVERIFY2(e.description.contains(QStringLiteral("Preco de Venda")),
                     qPrintable(e.description));
        }
        // The record shown stays as it was; nothing is written back.
        QCOMPARE(bomba.integer(u"Codigo"), 1);
        QCOMPARE(bomba.money(u"Preco de Venda"), money("5.5"));
        try {
            // The next record after code 1 is the one with the bad amount, so browsing must throw
            // like the direct search and also leave code 1 current.
            bomba.Proximo();
            QFAIL("an amount the program cannot hold was read");
        } catch (const DbError&) {
        }
        QCOMPARE(bomba.integer(u"Codigo"), 1);
        Recordset rs = db.AbreConsulta(
            QStringLiteral("SELECT %1 FROM Bomba WHERE Codigo = 2").arg(d.id(u"Preco de Venda")));
        // The query itself runs; the error is expected only when the field is fetched, because
        // that is where the stored value is converted.
        QVERIFY_THROWS_EXCEPTION(DbError, rs.field(0));
    }

    void codesBeyondTheKeysRangeAreNotProposed_data() { test::addEngineRows(); }
    void codesBeyondTheKeysRangeAreNotProposed()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(scratch, engine);
        ProgramaEntity programa(scratch.db());
        put(programa, {{"Codigo", 32766}, {"Nome no Disco", "A.EXE"}});
        // 32766 + 1 is 32767, the largest qint16, and is still a valid proposal. With that code
        // taken, the next would be 32768, which the key cannot hold, so the second call has to
        // throw.
        QCOMPARE(programa.ProximoCodigo(), qint16(32767));
        put(programa, {{"Codigo", 32767}, {"Nome no Disco", "B.EXE"}});
        try {
            programa.ProximoCodigo();
            QFAIL("a code beyond the key's range was proposed");
        } catch (const DbError& e) {
            QVERIFY2(e.description.contains(QStringLiteral("32767")), qPrintable(e.description));
        }
        ClienteEntity cliente(scratch.db());
        // The customer's code is a 32-bit key: with its largest value in use there is no next
        // code, and wrapping round to a negative one must not happen.
        put(cliente, {{"Codigo", std::numeric_limits<qint32>::max()}, {"Razao Social", "Z"}});
        QVERIFY_THROWS_EXCEPTION(DbError, cliente.ProximoCodigo());
    }

    void aFailedReadIsNotMistakenForNoRow_data() { test::addEngineRows(); }
    void aFailedReadIsNotMistakenForNoRow()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(scratch, engine);
        Database& db = scratch.db();
        Entity bancos(db, *findTable(u"Bancos"));
        put(bancos, {{"Codigo", 1}, {"Nome", QStringLiteral("Um")}});
        QVERIFY(bancos.Localiza({1}));
        // This is the normal case to compare with: the table is there, the record is not, and the
        // answer is a plain false without a message.
        QVERIFY(!bancos.Localiza({2}));
        QVERIFY(bancos.lastError().isEmpty());
        // The table is gone: every read says so instead of "no such record".
        // (The tables come back at the end: the server's schema is shared by
        // the scratch databases of this run.)
        struct Restore
        {
            Database& db;
            // The destructor does the restoring because a failing check returns from the test at
            // once; code at the end of the function would then be passed over and later tests
            // would lack the tables.
            ~Restore()
            {
                QString error;
                createSchema(db, &error);
            }
        } restore{db};
        db.Executa(QStringLiteral("DROP TABLE Bancos"));
        // The drop has to be confirmed first. If the table were still there, the checks below
        // would fail for the wrong reason.
        QPX_VERIFY_DB(db.lastError().isEmpty(), db);
        QVERIFY_THROWS_EXCEPTION(DbError, bancos.Localiza({1}));
        QVERIFY_THROWS_EXCEPTION(DbError, bancos.Primeiro());
        QVERIFY_THROWS_EXCEPTION(DbError, bancos.Ultimo());
        QVERIFY_THROWS_EXCEPTION(DbError, bancos.Proximo());
        QVERIFY_THROWS_EXCEPTION(DbError, bancos.Anterior());
        QVERIFY_THROWS_EXCEPTION(DbError, bancos.ExisteNome(QStringLiteral("Um")));
        ClienteEntity cliente(db);
        db.Executa(QStringLiteral("DROP TABLE Cliente"));
        QPX_VERIFY_DB(db.lastError().isEmpty(), db);
        // A failed read must not look like an empty table, for which ProximoCodigo proposes 1: a
        // new customer could then be given a code already in use.
        QVERIFY_THROWS_EXCEPTION(DbError, cliente.ProximoCodigo());
        // Writes are refused with the engine's reason.
        QVERIFY(!bancos.Inclui());
        QVERIFY(!bancos.lastError().isEmpty());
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
        // The proposal is the highest code plus one, 41 + 1; the free codes below 41 are not
        // filled.
        QCOMPARE(cliente.ProximoCodigo(), 42);

        ClienteConveniadoEntity conveniado(db);
        put(conveniado, {{"Codigo do Convenio", 3}, {"Codigo do Conveniado", 5}, {"Nome", "A"}});
        // The members are numbered within each agreement: 3 has a member 5 and proposes 6, while 2
        // has none and starts at 1.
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
        // The menu name exists, but under type CA; both parts must match.
        QVERIFY(!programa.LocalizaPorMenu(QStringLiteral("CO"), QStringLiteral("Clientes")));
        // Here the key passed to Localiza is the name on disk, not the number that ProximoCodigo
        // counts.
        QVERIFY(programa.Localiza({QStringLiteral("CADCLI.EXE")}));

        // A product's new prices: its stock rows and its nozzles follow.
        ProdutoEntity produto(db);
        put(produto, {{"Codigo", 1},
                      {"Nome", "Gasolina Comum"},
                      {"Preco de Venda", QVariant::fromValue(money("5.899"))}});
        Entity estoque(db, *findTable(u"Estoque"));
        // Both companies start at 6, which differs from the product's own 5.899, so a stock row
        // that followed the product can be told from one that did not.
        for (int empresa : {1, 2})
            put(estoque, {{"Empresa", empresa},
                          {"Codigo do Produto2", 1},
                          {"Preco de Venda", QVariant::fromValue(money("6"))}});
        BombaEntity bomba(db);
        put(bomba, {{"Empresa", 1}, {"Codigo", 1}, {"Codigo do Produto", 1}});
        // This nozzle belongs to product 3. It is the control that shows whether a price change
        // for product 1 reaches too far.
        put(bomba, {{"Empresa", 1}, {"Codigo", 2}, {"Codigo do Produto", 3}});

        QVERIFY(produto.Localiza({1}));
        produto.setValue(u"Preco de Venda", QVariant::fromValue(money("5.999")));
        // The arguments are the product and the company. Only company 2's stock row takes the
        // 5.999; company 1 keeps its 6.
        QVERIFY(produto.Altera(1, 2));
        QVERIFY(estoque.Localiza({1, 1}));
        QCOMPARE(estoque.money(u"Preco de Venda"), money("6"));
        QVERIFY(estoque.Localiza({2, 1}));
        QCOMPARE(estoque.money(u"Preco de Venda"), money("5.999"));
        produto.setValue(u"Preco de Venda", QVariant::fromValue(money("6.1234")));
        // With 0 as the company the change is not limited to company 2: company 1's row, left
        // alone before, now takes 6.1234.
        QVERIFY(produto.Altera(1, 0));
        QVERIFY(estoque.Localiza({1, 1}));
        QCOMPARE(estoque.money(u"Preco de Venda"), money("6.1234"));
        // There is no product 2, so nothing can be changed and the call returns false.
        QVERIFY(!produto.Altera(2, 0));

        // The prices to hand on are set in the entity and AtualizaPreco writes them to the nozzles
        // that match. Nozzle 2, the last one stored with this entity, must not get them just
        // because it was current.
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
        // A small table of the digits 0 to 9. Joined with itself five times it gives 10 x 10 x 10
        // x 10 x 10 = 100000 rows, one for each number from 0 to 99999; adding 1 gives the codes 1
        // to 100000 without a gap.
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
        // The start is in the middle, at 50000, where a move that read through the table from
        // either end would be at its slowest.
        QVERIFY(e.Localiza({rows / 2}));
        for (int i = 1; i <= 500; ++i)
            QVERIFY(e.Proximo());
        // With no gaps in the codes, 500 moves must end exactly at 50500; a skipped or repeated
        // record would show here.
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

// No window is needed, so a core application is enough; it also serves the QProcess used above.
QTEST_GUILESS_MAIN(TestEntity)
#include "tst_entity.moc"
