// Two stations racing on the same record of every table the program writes,
// on each engine, as two separate connections: the same new key stored by
// both, an alteration against a deletion, and two alterations of the same
// record. Exactly one of each pair wins, the other is refused with a reason,
// and afterwards the table holds exactly the winner's row, every column
// compared.
#include "data/database.h"
#include "data/entities.h"
#include "rowvalues.h"
#include "services/globals.h"
#include "testdb.h"

#include <QtTest>

using namespace qpx;
using namespace qpx::test;

namespace {

// The first column a register's user could change: not part of the key.
const ColumnDecl* changeable(const TableDecl& t)
{
    for (const ColumnDecl& c : t.columns)
        if (!t.key.contains(c.name, Qt::CaseInsensitive) && c.kind != ColumnKind::Other) return &c;
    return nullptr;
}

bool put(Entity& e, const QVariantMap& row)
{
    e.clear();
    for (auto it = row.begin(); it != row.end(); ++it)
        if (!e.setValue(it.key(), it.value())) return false;
    return true;
}

} // namespace

class TestRacing : public QObject
{
    Q_OBJECT

    // The table compared whole against the rows expected.
    static void holdsExactly(Database& db, const TableDecl& t, const QList<QVariantMap>& rows)
    {
        QString error;
        const QMap<QString, QStringList> stored = storedRows(db, t, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(stored.size(), rows.size());
        for (const QVariantMap& r : rows) {
            const QString k = keyText(t, r);
            QVERIFY2(stored.contains(k), qPrintable(k));
            QCOMPARE(stored.value(k), expectedRow(t, r));
        }
    }

  private slots:
    void init() { globals() = GlobalState{}; }

    void race_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("table");
        for (const QString& engine : engines())
            for (const TableDecl& t : schemaTables())
                if (!t.writtenElsewhere && !t.appendOnly && !t.key.isEmpty())
                    QTest::newRow(qPrintable(engine + u' ' + t.name)) << engine << t.name;
    }
    void race()
    {
        QFETCH(QString, engine);
        QFETCH(QString, table);
        QPX_SCRATCH_DATABASE(scratch, engine);
        globals().DadosChamada.Empresa = 1;
        const TableDecl& t = *findTable(table);
        QString error;
        std::unique_ptr<Database> other = scratch.openAnother(&error);
        QVERIFY2(other && other->isOpen(), qPrintable(error));
        std::unique_ptr<Entity> a = makeEntity(scratch.db(), table);
        std::unique_ptr<Entity> b = makeEntity(*other, table);
        QVERIFY(a && b);

        // The same new key from both stations: one row, one refusal.
        const QVariantMap fromA = rowFor(t, 7, 11), fromB = rowFor(t, 7, 12);
        const QVariantList key = keyOf(t, fromA);
        QVERIFY2(put(*a, fromA), qPrintable(a->lastError()));
        QVERIFY2(put(*b, fromB), qPrintable(b->lastError()));
        const bool aStored = a->Inclui();
        QVERIFY2(aStored, qPrintable(a->lastError()));
        QVERIFY(!b->Inclui());
        QVERIFY2(!b->lastError().isEmpty(), "a refusal without a reason");
        qInfo("%s: the second station's new record refused: %s", qPrintable(table),
              qPrintable(b->lastError().left(160)));
        holdsExactly(*other, t, {fromA});

        const ColumnDecl* c = changeable(t);
        if (!c) QSKIP("every column is part of the key: nothing to alter");

        // Alter against alter: both read the record, A stores first; B's
        // alteration of the same column is refused as changed elsewhere.
        QVERIFY(a->Localiza(key));
        QVERIFY(b->Localiza(key));
        QVariantMap afterA = fromA;
        afterA[c->name] = valueFor(*c, 21);
        QVERIFY(a->setValue(c->name, afterA[c->name]));
        QVERIFY(b->setValue(c->name, valueFor(*c, 22)));
        QVERIFY2(a->Altera(key), qPrintable(a->lastError()));
        QVERIFY(!b->Altera(key));
        QVERIFY(b->changedElsewhere());
        holdsExactly(scratch.db(), t, {afterA});

        // Alter against delete, the alteration first: the deletion of the
        // record as read is refused and the altered row stays.
        QVERIFY(b->Localiza(key));
        QVERIFY(a->Localiza(key));
        QVariantMap afterB = afterA;
        afterB[c->name] = valueFor(*c, 23);
        QVERIFY(b->setValue(c->name, afterB[c->name]));
        QVERIFY2(b->Altera(key), qPrintable(b->lastError()));
        QVERIFY(!a->Exclui(key));
        QVERIFY(a->changedElsewhere());
        holdsExactly(scratch.db(), t, {afterB});

        // The deletion first: the alteration finds the record gone and
        // nothing comes back.
        QVERIFY(a->Localiza(key));
        QVERIFY(b->Localiza(key));
        QVERIFY2(a->Exclui(key), qPrintable(a->lastError()));
        QVERIFY(b->setValue(c->name, valueFor(*c, 24)));
        QVERIFY(!b->Altera(key));
        holdsExactly(scratch.db(), t, {});
        holdsExactly(*other, t, {});
    }
};

QTEST_GUILESS_MAIN(TestRacing)
#include "tst_racing.moc"
