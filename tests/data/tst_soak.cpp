// A bounded soak on each engine: two stations (separate connections) store,
// alter, delete and read records of every table the program writes, picked
// at random from a small key range so that they keep meeting on the same
// records, and often one changes or deletes a record between the other's
// reading and its Ok. A model of what each accepted operation did is kept;
// afterwards every table must hold exactly the model's rows (no key twice, no
// row partly written, the counts adding up), and each alteration that lost
// its race must have been refused.
//
// QPX_SOAK_OPS sets the operations per engine (scripts/soak.sh runs 20,000;
// the test command a shorter run).
#include "data/database.h"
#include "data/entities.h"
#include "rowvalues.h"
#include "services/globals.h"
#include "testdb.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>
#include <array>
#include <vector>

using namespace qpx;
using namespace qpx::test;

namespace {

constexpr int kKeys = 8; // key seeds per table: small, so that stations meet

struct Figures
{
    int inserted = 0, insertRefused = 0, altered = 0, alterRefused = 0, deleted = 0,
        deleteRefused = 0, reads = 0, notFound = 0, racesLost = 0;
};

QList<const ColumnDecl*> changeables(const TableDecl& t)
{
    QList<const ColumnDecl*> out;
    for (const ColumnDecl& c : t.columns)
        if (!t.key.contains(c.name, Qt::CaseInsensitive) && c.kind != ColumnKind::Other) out << &c;
    return out;
}

} // namespace

class TestSoak : public QObject
{
    Q_OBJECT

  private slots:
    void init() { globals() = GlobalState{}; }

    void mixedOperations_data() { addEngineRows(); }
    void mixedOperations()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(scratch, engine);
        globals().DadosChamada.Empresa = 1;
        const int ops = qEnvironmentVariableIsSet("QPX_SOAK_OPS")
                            ? qEnvironmentVariableIntValue("QPX_SOAK_OPS")
                            : 2000;
        QString error;
        std::unique_ptr<Database> other = scratch.openAnother(&error);
        QVERIFY2(other && other->isOpen(), qPrintable(error));
        Database* stations[2] = {&scratch.db(), other.get()};

        QList<const TableDecl*> tables;
        for (const TableDecl& t : schemaTables())
            if (!t.writtenElsewhere && !t.appendOnly && !t.key.isEmpty() &&
                !changeables(t).isEmpty())
                tables << &t;
        // One entity per station and table, kept for the run, as an open
        // register keeps its own.
        std::vector<std::array<std::unique_ptr<Entity>, 2>> entities;
        for (const TableDecl* t : tables)
            entities.push_back({makeEntity(scratch.db(), t->name), makeEntity(*other, t->name)});
        // The model: per table, the rows by key text.
        QList<QMap<QString, QVariantMap>> model(tables.size());

        QRandomGenerator rng(20271);
        Figures f;
        int seed = 1000;
        QElapsedTimer clock;
        clock.start();
        const auto fill = [](Entity& e, const QVariantMap& row) {
            e.clear();
            for (auto it = row.begin(); it != row.end(); ++it)
                if (!e.setValue(it.key(), it.value())) return false;
            return true;
        };
        try {
            for (int i = 0; i < ops; ++i) {
                const int ti = int(rng.bounded(tables.size()));
                const TableDecl& t = *tables[ti];
                const int s = int(rng.bounded(2));
                Entity& here = *entities[ti][s];
                Entity& there = *entities[ti][1 - s];
                const QVariantMap fresh = rowFor(t, int(rng.bounded(kKeys)), ++seed);
                const QString k = keyText(t, fresh);
                const QVariantList key = keyOf(t, fresh);
                auto& rows = model[ti];
                const int op = int(rng.bounded(100));
                if (op < 35) {
                    QVERIFY2(fill(here, fresh), qPrintable(here.lastError()));
                    const bool ok = here.Inclui();
                    QCOMPARE(ok, !rows.contains(k));
                    if (ok) {
                        rows.insert(k, fresh);
                        ++f.inserted;
                    } else {
                        QVERIFY2(!here.lastError().isEmpty(), "refused without a reason");
                        ++f.insertRefused;
                    }
                } else if (op < 85) {
                    // Alter (or delete) after reading, maybe with the other
                    // station acting on the same record in between.
                    const bool found = here.Localiza(key);
                    QCOMPARE(found, rows.contains(k));
                    if (!found) {
                        ++f.notFound;
                        continue;
                    }
                    const bool deleting = op >= 75;
                    const auto cs = changeables(t);
                    const ColumnDecl* c = cs[int(rng.bounded(cs.size()))];
                    bool mustLose = false;
                    if (rng.bounded(4) == 0) {
                        QVERIFY(there.Localiza(key));
                        if (rng.bounded(3) == 0) {
                            QVERIFY2(there.Exclui(key), qPrintable(there.lastError()));
                            rows.remove(k);
                            ++f.deleted;
                            mustLose = true;
                        } else {
                            const ColumnDecl* oc = cs[int(rng.bounded(cs.size()))];
                            const QVariant v = valueFor(*oc, ++seed);
                            const bool differs =
                                comparable(*oc, v) != comparable(*oc, rows[k].value(oc->name));
                            QVERIFY(there.setValue(oc->name, v));
                            QVERIFY2(there.Altera(key), qPrintable(there.lastError()));
                            rows[k][oc->name] = v;
                            ++f.altered;
                            // A deletion checks the whole record as read; an
                            // alteration the columns it changes.
                            mustLose = differs && (deleting || oc == c);
                        }
                    }
                    if (deleting) {
                        const bool ok = here.Exclui(key);
                        if (mustLose) QVERIFY(!ok);
                        if (ok) {
                            QVERIFY(rows.contains(k));
                            rows.remove(k);
                            ++f.deleted;
                        } else {
                            ++f.deleteRefused;
                        }
                    } else {
                        const QVariant v = valueFor(*c, ++seed);
                        QVERIFY(here.setValue(c->name, v));
                        const bool ok = here.Altera(key);
                        if (mustLose) QVERIFY2(!ok, qPrintable(t.name + u' ' + c->name));
                        if (ok) {
                            QVERIFY(rows.contains(k));
                            rows[k][c->name] = v;
                            ++f.altered;
                        } else {
                            ++f.alterRefused;
                        }
                    }
                    if (mustLose) ++f.racesLost;
                } else {
                    QCOMPARE(here.Localiza(key), rows.contains(k));
                    if (rows.contains(k)) {
                        for (const ColumnDecl& c : t.columns)
                            if (c.kind != ColumnKind::Other)
                                QCOMPARE(comparable(c, here.value(c.name)),
                                         comparable(c, rows[k].value(c.name)));
                    }
                    ++f.reads;
                }
            }
        } catch (const DbError& e) {
            QFAIL(qPrintable(QStringLiteral("a read failed: %1").arg(e.description)));
        }
        const qint64 ms = clock.elapsed();

        // Every table exactly as the model says, seen from either station.
        int rowsHeld = 0;
        for (int ti = 0; ti < tables.size(); ++ti) {
            const TableDecl& t = *tables[ti];
            for (Database* db : stations) {
                QString e;
                const QMap<QString, QStringList> stored = storedRows(*db, t, &e);
                QVERIFY2(e.isEmpty(), qPrintable(t.name + QStringLiteral(": ") + e));
                auto q = db->run(
                    QStringLiteral("SELECT COUNT(*) FROM %1").arg(db->dialect().id(t.name)));
                QVERIFY(q && q->next());
                QCOMPARE(q->value(0).toInt(), int(model[ti].size()));
                QCOMPARE(stored.size(), model[ti].size());
                for (auto it = model[ti].begin(); it != model[ti].end(); ++it)
                    QCOMPARE(stored.value(it.key()), expectedRow(t, it.value()));
            }
            rowsHeld += int(model[ti].size());
        }
        QCOMPARE(f.inserted - f.deleted, rowsHeld);
        qInfo("%s: %d operations over %lld tables in %lld ms (%.0f/s): %d stored, %d refused "
              "(key taken); %d altered, %d refused; %d deleted, %d refused; %d reads, %d not "
              "found; %d races lost as they should; %d rows held, all as expected",
              qPrintable(engine), ops, qlonglong(tables.size()), ms,
              ms > 0 ? ops * 1000.0 / double(ms) : 0.0, f.inserted, f.insertRefused, f.altered,
              f.alterRefused, f.deleted, f.deleteRefused, f.reads, f.notFound, f.racesLost,
              rowsHeld);
    }
};

QTEST_GUILESS_MAIN(TestSoak)
#include "tst_soak.moc"
