// The declared tables: consistent among themselves, created on every engine,
// and readable the way the lookups read them.
#include "data/database.h"
#include "data/entities.h"
#include "data/schema.h"
#include "testdb.h"

#include <QSet>
#include <QtTest>

using namespace qpx;

// Checks the table declarations first in memory, then against a scratch database on each engine.
// The first slot compares the declarations with one another and needs no database. The other two
// are data-driven: QtTest calls the slot ending in _data first, then runs the test once per row it
// added, and each run names its engine to get a scratch database. A failed QVERIFY or QCOMPARE
// returns from the slot at once, so later lines may rely on the checks above them.
class TestSchema : public QObject
{
    Q_OBJECT

  private slots:
    void declarationsHoldTogether()
    {
        QSet<QString> tables;
        for (const TableDecl& t : schemaTables()) {
            // Names are compared in lower case, so two tables called Bancos and BANCOS would count
            // as a duplicate.
            QVERIFY2(!tables.contains(t.name.toLower()), qPrintable(t.name));
            tables.insert(t.name.toLower());
            QSet<QString> columns;
            for (const ColumnDecl& c : t.columns) {
                QVERIFY2(!columns.contains(c.name.toLower()), qPrintable(t.name + '.' + c.name));
                columns.insert(c.name.toLower());
                if (c.kind == ColumnKind::Text || c.kind == ColumnKind::Char)
                    QVERIFY2(c.length > 0, qPrintable(t.name + '.' + c.name));
            }
            // Must stay ahead of the companyScoped check below: calling first() on an empty key is
            // not allowed.
            QVERIFY2(!t.key.isEmpty(), qPrintable(t.name));
            for (const QString& k : t.key)
                QVERIFY2(t.column(k), qPrintable(t.name + " key " + k));
            if (!t.nameColumn.isEmpty()) QVERIFY2(t.column(t.nameColumn), qPrintable(t.name));
            for (const IndexDecl& i : t.indexes)
                for (const QString& c : i.columns)
                    QVERIFY2(t.column(c), qPrintable(t.name + " index " + c));
            // Holds in both directions: a key starting with Empresa needs the flag set, and a key
            // with Empresa in second place needs it clear.
            QCOMPARE(t.companyScoped, t.key.first() == QLatin1String("Empresa"));
        }
        for (const EntityDecl& e : entityDecls()) {
            QVERIFY2(findTable(e.table), qPrintable(e.table));
            // Compares addresses, not contents: if two entity declarations named the same table,
            // the lookup could return only one of them and the other would fail here.
            QVERIFY2(entityDeclFor(e.table) == &e, qPrintable(e.table));
        }
        // The second name is the beginning of the first, so a lookup that matched on a prefix
        // would be caught.
        QVERIFY(findTable(u"tanque_combustivel"));
        QVERIFY(!findTable(u"Tanque"));
    }

    void creatingTheSchemaTwiceChangesNothing_data() { test::addEngineRows(); }
    void creatingTheSchemaTwiceChangesNothing()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(scratch, engine);
        Database& db = scratch.db();
        // A marker row: had the createSchema call below dropped and rebuilt the table, the count
        // would be 0 instead of 1.
        QVERIFY(db.Executa(QStringLiteral(
                    "INSERT INTO Bancos (Codigo, Nome) VALUES (1, 'Banco do Brasil')")) == 1);
        QString error;
        QVERIFY2(createSchema(db, &error), qPrintable(error));
        QCOMPARE(db.AbreConsulta(QStringLiteral("SELECT Codigo FROM Bancos")).recordCount(), 1);
        QSet<QString> present;
        // Lower case on both sides, since an engine may report table names in another case than
        // declared.
        for (const QString& t : db.connection().tables())
            present.insert(t.toLower());
        for (const TableDecl& t : schemaTables())
            QVERIFY2(present.contains(t.name.toLower()), qPrintable(t.name));
    }

    // What the lookups run to learn a table's columns: no rows, every column.
    void emptyQueriesStillListEveryColumn_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        const QList<std::pair<const char*, const char*>> lookups = {
            {"Fornecedor", "Empresa"},
            {"Cliente", "Empresa"},
            {"Funcionario", "Empresa"},
            {"Dependente", "Empresa"},
            {"Produto", "Codigo"},
            {"Programa", "Codigo"},
            {"Tabela_Provento_Desconto", "Codigo"},
            {"Conversao_Medicao_Combustivel", "Medida"},
            {"Tabela_Folha", "Salario Minimo"},
            {"Cliente_Conveniado", "Codigo do Convenio"}};
        for (const QString& e : test::engines())
            for (const auto& [table, column] : lookups)
                QTest::newRow(qPrintable(e + ": " + table))
                    << e << QString::fromLatin1(table) << QString::fromLatin1(column);
    }
    void emptyQueriesStillListEveryColumn()
    {
        QFETCH(QString, engine);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QPX_SCRATCH_DATABASE(scratch, engine);
        const Dialect& d = scratch.db().dialect();
        // Names such as Salario Minimo contain a space, so both identifiers go through the
        // dialect's quoting.
        Recordset rs = scratch.db().AbreConsulta(
            QStringLiteral("SELECT * FROM %1 WHERE %2 = 0").arg(d.id(table), d.id(column)));
        QVERIFY(rs.eof());
        const TableDecl* decl = findTable(table);
        // Equal counts keep the index below within the declared columns, which are then matched by
        // position, so a changed column order fails too.
        QCOMPARE(rs.fieldCount(), decl->columns.size());
        for (int i = 0; i < rs.fieldCount(); ++i) {
            QCOMPARE(rs.field(i).name, decl->columns[i].name);
            QCOMPARE(rs.field(i).kind, decl->columns[i].kind);
        }
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
