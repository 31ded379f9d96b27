// The audit trail: a row for every insertion, alteration and deletion, in
// the same transaction as the change; a chain of hashes that finds a row
// edited or taken out; two stations writing at once still make one chain.
#include "data/audit.h"
#include "data/database.h"
#include "data/entities/bomba.h"
#include "data/entities/produto.h"
#include "data/entity.h"
#include "productstore.h"
#include "rowvalues.h"
#include "services/globals.h"
#include "testdb.h"

#include <QThread>
#include <QtTest>

using namespace qpx;
using namespace qpx::test;

namespace {

// Changes are audited once this is set on a database, so tests that prepare records beforehand
// keep those out of the trail.
const AuditContext kContexto{QStringLiteral("cadastro_banco"), 7, QStringLiteral("Ana Souza"), 1,
                             QStringLiteral("CAIXA-02")};

// "Tabela Operacao Chave | coluna: antes -> depois; ..." for each row, in order.
QStringList trail(Database& db)
{
    QStringList out;
    for (const AuditRow& r : readAuditRows(db, {})) {
        QStringList changes;
        for (const AuditChange& c : auditChangesFromJson(r.changes))
            changes << QStringLiteral("%1: %2 -> %3").arg(c.column, c.before, c.after);
        out << QStringLiteral("%1 %2 %3 | %4")
                   .arg(r.table, r.operation, r.key, changes.join(QStringLiteral("; ")));
    }
    return out;
}

int count(Database& db, const QString& sql)
{
    return db.AbreConsulta(sql).field(0).value.toInt();
}

// Makes one text of whole tables, so that a single comparison shows whether anything changed. The
// rows come out sorted by key text, whatever order the engine returns them in. A read error takes
// the place of the text.
QString snapshot(Database& db, const QStringList& tables)
{
    QStringList out;
    for (const QString& t : tables) {
        QString error;
        const auto rows = storedRows(db, *findTable(t), &error);
        if (!error.isEmpty()) return error;
        for (auto it = rows.begin(); it != rows.end(); ++it)
            out << t + u' ' + it.value().join(u';');
    }
    return out.join(u'\n');
}

} // namespace

class TestAudit : public QObject
{
    Q_OBJECT

  private slots:
    // Qt Test runs this before each test row, so global state set by one row does not reach the
    // next.
    void init() { globals() = GlobalState{}; }

    void everyKindOfChange_data() { addEngineRows(); }
    void everyKindOfChange()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(scratch, engine);
        Database& db = scratch.db();
        db.setAuditContext(kContexto);
        Entity banco(db, *findTable(u"Bancos"));
        QVERIFY(put(banco, {{"Codigo", 1}, {"Nome", "Banco Um"}}));
        // Refused (the key is taken): no row for it.
        QVERIFY(!put(banco, {{"Codigo", 1}, {"Nome", "Outro"}}));
        // Read again after the refused insertion, so the alteration starts from the stored name,
        // which its row must show as the value before.
        QVERIFY(banco.Localiza({1}));
        // The semicolon and the quotes have a meaning in the trail's text form and in JSON, so
        // this name shows that they come back unchanged.
        banco.setValue(u"Nome", QStringLiteral("Banco; \"Dois\""));
        QVERIFY2(banco.Altera({1}), qPrintable(banco.lastError()));
        QVERIFY(banco.Exclui({1}));
        // An insertion has nothing before its arrows and a deletion nothing after them. The
        // alteration lists the name alone, because the code kept its value.
        QCOMPARE(trail(db), QStringList({
                                QStringLiteral("Bancos Inclusão Codigo=1 | Codigo:  -> 1; "
                                               "Nome:  -> Banco Um"),
                                QStringLiteral("Bancos Alteração Codigo=1 | Nome: Banco Um -> "
                                               "Banco; \"Dois\""),
                                QStringLiteral("Bancos Exclusão Codigo=1 | Codigo: 1 -> ; "
                                               "Nome: Banco; \"Dois\" -> "),
                            }));
        const std::vector<AuditRow> rows = readAuditRows(db, {});
        for (const AuditRow& r : rows) {
            QCOMPARE(r.screen, kContexto.screen);
            QCOMPARE(r.user, 7);
            QCOMPARE(r.userName, kContexto.userName);
            QCOMPARE(r.company, 1);
            QCOMPARE(r.station, kContexto.station);
            // The moment must parse as an ISO date and lie less than a minute from now, on either
            // side.
            const QDateTime when = QDateTime::fromString(r.moment, Qt::ISODate);
            QVERIFY2(when.isValid() && qAbs(when.secsTo(QDateTime::currentDateTime())) < 60,
                     qPrintable(r.moment));
        }
        const AuditCheck check = verifyAuditChain(db);
        // Three rows ending at sequence 3 also show that the refused insertion used up no number;
        // brokenAt is 0 when the chain holds.
        QCOMPARE(check.rows, 3);
        QCOMPARE(check.brokenAt, 0);
        QCOMPARE(check.lastSequence, 3);
        QCOMPARE(check.lastHash, rows.back().hash);
    }

    // Several values in one change, of every kind, and a password that the
    // trail notes as changed without ever holding it.
    void valuesAsTheTrailWritesThem_data() { addEngineRows(); }
    void valuesAsTheTrailWritesThem()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(scratch, engine);
        Database& db = scratch.db();
        Entity usuario(db, *findTable(u"Usuario"));
        // Stored before the audit context is set, so the first row of the trail is the alteration
        // below and not this insertion.
        QVERIFY(put(usuario, {{"Codigo", 3}, {"Nome", "Caixa"}, {"Senha", "segredo1"}}));
        db.setAuditContext(kContexto);
        QVERIFY(usuario.Localiza({3}));
        usuario.setValue(u"Senha", QStringLiteral("segredo2"));
        usuario.setValue(u"HoraEntrada", QTime(7, 30));
        QVERIFY(usuario.Altera({3}));
        Entity produto(db, *findTable(u"Produto"));
        QVERIFY(put(produto, {{"Codigo", 9},
                              {"Nome", "Óleo"},
                              {"Preco de Venda", QVariant::fromValue(money("-1234.5"))}}));
        const QStringList t = trail(db);
        QCOMPARE(t.size(), 2);
        // The columns do not follow the order of the setValue calls, where Senha came first.
        // HoraEntrada was given no value at insertion, yet its value before reads as midnight
        // rather than empty.
        QCOMPARE(t[0], QStringLiteral("Usuario Alteração Codigo=3 | HoraEntrada: 00:00:00 -> "
                                      "07:30:00; Senha: (oculta) -> (oculta)"));
        // Amounts are written with a decimal comma, without a thousands separator or padding
        // zeros: -1234.5 becomes -1234,5.
        QVERIFY2(t[1].contains(QStringLiteral("Preco de Venda:  -> -1234,5")), qPrintable(t[1]));
        QVERIFY2(t[1].contains(QStringLiteral("Nome:  -> Óleo")), qPrintable(t[1]));
        // Reads the stored trail itself, so a password would show up in whichever declared column
        // it landed. The common beginning "segredo" catches both the old and the new one.
        const QString all = snapshot(db, {QStringLiteral("Auditoria")});
        QVERIFY(!all.contains(QStringLiteral("segredo")));
    }

    // A product's price carried to its stock rows and nozzles: a row for each
    // row changed, in the same chain.
    void aStoreOfSeveralTablesAuditsEachRow_data() { addEngineRows(); }
    void aStoreOfSeveralTablesAuditsEachRow()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(scratch, engine);
        Database& db = scratch.db();
        // Prepared without an audit context, so the trail holds the price change and none of the
        // five insertions.
        QVERIFY(productWithStockAndNozzles(db));
        db.setAuditContext(kContexto);
        QString error;
        QVERIFY2(storeNewPrice(db, "6.1", &error), qPrintable(error));
        // Sorted because the order in which the tables are written is not what is tested. The
        // price reaches one product, two stock rows and two nozzles, hence five rows.
        QStringList t = trail(db);
        t.sort();
        QCOMPARE(t, QStringList({
                        QStringLiteral("Bomba Alteração Empresa=1, Codigo=1 | Preco de Venda: "
                                       "5,5 -> 6,1"),
                        QStringLiteral("Bomba Alteração Empresa=1, Codigo=2 | Preco de Venda: "
                                       "5,5 -> 6,1"),
                        QStringLiteral("Estoque Alteração Empresa=1, Codigo do Produto2=1 | "
                                       "Preco de Venda: 5,5 -> 6,1"),
                        QStringLiteral("Estoque Alteração Empresa=2, Codigo do Produto2=1 | "
                                       "Preco de Venda: 5,5 -> 6,1"),
                        QStringLiteral("Produto Alteração Codigo=1 | Preco de Venda: 5,5 -> 6,1"),
                    }));
        QCOMPARE(verifyAuditChain(db).brokenAt, 0);
    }

    // The trail cannot take the row (its table gone): the change is not
    // stored, neither a single row nor a store of several tables; the record
    // stays as read, so the same change goes through once the trail is back.
    void noChangeWithoutItsRow_data() { addEngineRows(); }
    void noChangeWithoutItsRow()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(scratch, engine);
        Database& db = scratch.db();
        QVERIFY(productWithStockAndNozzles(db));
        Entity banco(db, *findTable(u"Bancos"));
        QVERIFY(put(banco, {{"Codigo", 1}, {"Nome", "Banco Um"}}));
        db.setAuditContext(kContexto);
        // The trail's own table is left out, since it is gone when the second snapshot is taken.
        const QStringList tables{QStringLiteral("Bancos"), QStringLiteral("Produto"),
                                 QStringLiteral("Estoque"), QStringLiteral("Bomba")};
        const QString before = snapshot(db, tables);
        // Executa gives a count, and zero or more is taken as success. The drop comes after the
        // snapshot and the prepared records, which the later checks depend on.
        QVERIFY(db.Executa(QStringLiteral("DROP TABLE Auditoria")) >= 0);

        QVERIFY(!put(banco, {{"Codigo", 2}, {"Nome", "Banco Dois"}}));
        QVERIFY2(banco.lastError().contains(QStringLiteral("Auditoria"), Qt::CaseInsensitive),
                 qPrintable(banco.lastError()));
        QVERIFY(banco.Localiza({1}));
        banco.setValue(u"Nome", QStringLiteral("Banco Novo"));
        QVERIFY(!banco.Altera({1}));
        // The refusal must not be mistaken for another station having changed the record, which
        // would call for reading it again.
        QVERIFY(!banco.changedElsewhere());
        QVERIFY(!banco.Exclui({1}));
        QString error;
        // The product, its stock and its nozzles are written together here, so the comparison
        // below would also show a store that was undone only in part.
        QVERIFY(!storeNewPrice(db, "7", &error));
        QVERIFY2(error.contains(QStringLiteral("Auditoria"), Qt::CaseInsensitive),
                 qPrintable(error));
        QCOMPARE(snapshot(db, tables), before);

        // Bringing the table back matters beyond this test: on MariaDB the scratch databases of a
        // process share their tables, and the next one empties them without creating them again.
        QVERIFY2(ensureAuditTrail(db, &error), qPrintable(error));
        // There is no Localiza between the failures and this attempt: the entity must still hold
        // the record as first read, with Banco Um as the value before.
        banco.setValue(u"Nome", QStringLiteral("Banco Novo"));
        QVERIFY2(banco.Altera({1}), qPrintable(banco.lastError()));
        QCOMPARE(trail(db), QStringList{QStringLiteral(
                                "Bancos Alteração Codigo=1 | Nome: Banco Um -> Banco Novo")});
    }

    // Rows edited or taken out after they were written; the check names the
    // first row that breaks the chain.
    void chainFindsTampering_data()
    {
        // The test stores five rows, with sequences 1 to 5, before the tampering; brokenAt is the
        // sequence at which the check must stop.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("tamper");
        QTest::addColumn<int>("brokenAt");
        QTest::addColumn<QString>("problem");
        for (const QString& e : engines()) {
            // Row 3 keeps its old hash, which no longer fits its changed key, so the row itself is
            // reported.
            QTest::addRow("%s: a value edited", qPrintable(e))
                << e << "UPDATE Auditoria SET Chave = 'Codigo=9' WHERE Sequencia = 3" << 3
                << "conteúdo alterado depois de gravado";
            // Not SQL but a word the test body recognises. Row 3 agrees with its new hash, but row
            // 4 still carries the old one as its link, so the break shows one row later.
            QTest::addRow("%s: edited, its own hash made again", qPrintable(e))
                << e << "rehash 3" << 4 << "não encadeia com o registro anterior";
            // The gap is noticed at the next row present, so brokenAt is 3 while the text names
            // the missing range, 2 to 2.
            QTest::addRow("%s: a row deleted", qPrintable(e))
                << e << "DELETE FROM Auditoria WHERE Sequencia = 2" << 3
                << "falta(m) o(s) registro(s) 2 a 2";
            // A chain must start at sequence 1, so even a missing first row is found, at row 2.
            QTest::addRow("%s: the first row deleted", qPrintable(e))
                << e << "DELETE FROM Auditoria WHERE Sequencia = 1" << 2
                << "falta(m) o(s) registro(s) 1 a 1";
            // Row 5 now links to its own hash instead of that of row 4. The expected problem is
            // the broken link, not the changed content.
            QTest::addRow("%s: the link edited", qPrintable(e))
                << e << "UPDATE Auditoria SET Anterior = Hash WHERE Sequencia = 5" << 5
                << "não encadeia com o registro anterior";
        }
    }
    void chainFindsTampering()
    {
        QFETCH(QString, engine);
        QFETCH(QString, tamper);
        QFETCH(int, brokenAt);
        QFETCH(QString, problem);
        QPX_SCRATCH_DATABASE(scratch, engine);
        Database& db = scratch.db();
        db.setAuditContext(kContexto);
        Entity banco(db, *findTable(u"Bancos"));
        // Five insertions into an empty trail, so the code of each bank equals the sequence of its
        // audit row.
        for (int c = 1; c <= 5; ++c)
            QVERIFY(put(banco, {{"Codigo", c}, {"Nome", QStringLiteral("Banco %1").arg(c)}}));
        // Checked before tampering too, so that a break found later can come only from the
        // tampering.
        QCOMPARE(verifyAuditChain(db).brokenAt, 0);
        if (tamper.startsWith(QLatin1String("rehash"))) {
            // Whoever knows how the hash is made can make it again for the row
            // they edited; the next row still links to the old one.
            AuditRow row = readAuditRows(db, {})[2];
            // Index 2 is the row with sequence 3. The key has to change before the hash is
            // computed, or the hash would still describe the old content.
            row.key = QStringLiteral("Codigo=9");
            row.hash = auditRowHash(row);
            QCOMPARE(db.Executa(QStringLiteral("UPDATE Auditoria SET Chave = ?, Hash = ? "
                                               "WHERE Sequencia = 3"),
                                {row.key, row.hash}),
                     1);
        } else {
            // Exactly one row must be touched; a statement that matched nothing would leave the
            // chain whole and test nothing.
            QCOMPARE(db.Executa(tamper), 1);
        }
        const AuditCheck check = verifyAuditChain(db);
        QCOMPARE(check.brokenAt, brokenAt);
        QCOMPARE(check.problem, problem);
    }

    // Two stations writing at once, each in its own thread and connection:
    // every change has its row, and the rows make one unbroken chain.
    void twoStationsMakeOneChain_data() { addEngineRows(); }
    void twoStationsMakeOneChain()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(scratch, engine);
        // The stations use codes 1 to 60 and 1001 to 1060, and the first record 5000. Above 1000
        // records each, the two ranges would overlap and insertions would be refused for a taken
        // key.
        constexpr int kEach = 60;
        QStringList failures;
        // Guards the list of failures, which both threads append to.
        QMutex lock;
        const auto station = [&](int first, const QString& name) {
            // Made inside the thread because a Qt SQL connection may be used only by the thread
            // that created it.
            Database db(scratch.params());
            QString error;
            if (!db.open(&error)) {
                QMutexLocker l(&lock);
                failures << error;
                return;
            }
            AuditContext c = kContexto;
            c.station = name;
            db.setAuditContext(c);
            Entity banco(db, *findTable(u"Bancos"));
            for (int n = 0; n < kEach; ++n) {
                // A refused insertion is noted and the loop goes on, so the final message lists
                // all the failures of both stations.
                if (!put(banco, {{"Codigo", first + n}, {"Nome", name}})) {
                    QMutexLocker l(&lock);
                    failures << banco.lastError();
                }
            }
            db.close();
        };
        // The trail's first row is there before the stations start, as it
        // is on any database in use.
        scratch.db().setAuditContext(kContexto);
        Entity first(scratch.db(), *findTable(u"Bancos"));
        QVERIFY(put(first, {{"Codigo", 5000}, {"Nome", "Primeiro"}}));
        std::unique_ptr<QThread> a(QThread::create(station, 1, QStringLiteral("CAIXA-01")));
        std::unique_ptr<QThread> b(QThread::create(station, 1001, QStringLiteral("CAIXA-02")));
        a->start();
        b->start();
        // The threads use the local variables of this test by reference, so both must end before
        // it does. After the wait, the list of failures can be read without the lock.
        QVERIFY(a->wait(120000) && b->wait(120000));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        Database& db = scratch.db();
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM Bancos")), 2 * kEach + 1);
        const AuditCheck check = verifyAuditChain(db);
        // 2 * 60 + 1 = 121 rows, the extra one being the first record. A last sequence of the same
        // number shows that the stations neither skipped a number nor lost a row.
        QCOMPARE(check.rows, 2 * kEach + 1);
        QCOMPARE(check.brokenAt, 0);
        QCOMPARE(check.lastSequence, 2 * kEach + 1);
    }
};

// Provides the application object without a graphical interface. Its end also triggers the routine
// that drops the MariaDB test database.
QTEST_GUILESS_MAIN(TestAudit)
#include "tst_audit.moc"
