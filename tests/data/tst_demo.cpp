// The demo data: loads on every engine, twice without harm, and holds what a
// Brazilian station's records hold.
#include "data/database.h"
#include "data/demo.h"
#include "data/entity.h"
#include "services/documents.h"
#include "testdb.h"

#include <QRegularExpression>
#include <QtTest>

using namespace qpx;

namespace {

QMap<QString, int> rowCounts(Database& db)
{
    QMap<QString, int> counts;
    for (const TableDecl& t : schemaTables())
        counts[t.name] =
            db.AbreConsulta(QStringLiteral("SELECT COUNT(*) FROM %1").arg(db.dialect().id(t.name)))
                .field(0)
                .value.toInt();
    return counts;
}

// A tax number without its punctuation: digits, and the letters a CNPJ may
// carry since July 2026.
QString digits(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("[^0-9A-Z]")));
}

int distinct(Database& db, const QString& column, const QString& table)
{
    return db
        .AbreConsulta(
            QStringLiteral("SELECT COUNT(DISTINCT %1) FROM %2").arg(db.dialect().id(column), table))
        .field(0)
        .value.toInt();
}

} // namespace

class TestDemo : public QObject
{
    Q_OBJECT

  private slots:
    void loadsOnceWhateverTheRuns_data() { test::addEngineRows(); }
    void loadsOnceWhateverTheRuns()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(scratch, engine);
        Database& db = scratch.db();
        QString error;
        QVERIFY2(loadDemoData(db, &error), qPrintable(error));
        const QMap<QString, int> first = rowCounts(db);
        for (auto it = first.cbegin(); it != first.cend(); ++it)
            // The lookups fill the first, the registers' changes the trail.
            if (it.key() != QLatin1String("Configuracao_Pesquisa") &&
                it.key() != QLatin1String("Auditoria"))
                QVERIFY2(it.value() > 0, qPrintable(it.key()));

        // A user's change survives a second run.
        QVERIFY(db.Executa(QStringLiteral("UPDATE Bancos SET Nome = ? WHERE Codigo = ?"),
                           {QStringLiteral("Banco do Brasil"), 1}) == 1);
        QVERIFY2(loadDemoData(db, &error), qPrintable(error));
        QCOMPARE(rowCounts(db), first);
        Entity banco(db, *findTable(u"Bancos"));
        QVERIFY(banco.Localiza({1}));
        QCOMPARE(banco.text(u"Nome"), QStringLiteral("Banco do Brasil"));
        for (int code : {1, 33, 104, 237, 341, 748, 756})
            QVERIFY2(banco.Localiza({code}), qPrintable(QString::number(code)));
    }

    void holdsWhatTheRegistersExpect_data() { test::addEngineRows(); }
    void holdsWhatTheRegistersExpect()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(scratch, engine);
        Database& db = scratch.db();
        QString error;
        QVERIFY2(loadDemoData(db, &error), qPrintable(error));
        const Dialect& d = db.dialect();

        // CPF and CNPJ numbers with right check digits.
        int documents = 0;
        for (const QString& sql :
             {QStringLiteral("SELECT CPF FROM Cliente"), QStringLiteral("SELECT CGC FROM Cliente"),
              QStringLiteral("SELECT CGC FROM Fornecedor"),
              QStringLiteral("SELECT CGC FROM Empresas"),
              QStringLiteral("SELECT CPF FROM Funcionario")}) {
            for (Recordset rs = db.AbreConsulta(sql); !rs.eof(); rs.moveNext()) {
                const QString number = digits(rs.field(0).value.toString());
                if (number.isEmpty()) continue;
                ++documents;
                if (number.size() == 11) {
                    const DigitosVerificadores dv = DigitosCPF(number);
                    QCOMPARE(number.right(2),
                             QStringLiteral("%1%2").arg(dv.primeiro).arg(dv.segundo));
                } else {
                    QCOMPARE(number.size(), 14);
                    const DigitosVerificadores dv = DigitosCNPJ(number);
                    QCOMPARE(number.right(2),
                             QStringLiteral("%1%2").arg(dv.primeiro).arg(dv.segundo));
                }
            }
        }
        QVERIFY(documents >= 10);
        // The customer and supplier registers show every kind of record: CPF
        // and CNPJ (with letters too), each due-date type, several agreements,
        // both companies.
        for (const char* table : {"Cliente", "Fornecedor"}) {
            int comLetras = 0;
            for (Recordset rs = db.AbreConsulta(
                     QStringLiteral("SELECT CGC FROM %1").arg(QLatin1String(table)));
                 !rs.eof(); rs.moveNext())
                if (rs.field(0).value.toString().contains(
                        QRegularExpression(QStringLiteral("[A-Z]"))))
                    ++comLetras;
            QVERIFY2(comLetras > 0, table);
        }
        QCOMPARE(distinct(db, QStringLiteral("Codigo do Vencimento"), QStringLiteral("Cliente")),
                 3);
        QVERIFY(distinct(db, QStringLiteral("Codigo do Convenio"), QStringLiteral("Cliente")) >= 3);
        QCOMPARE(distinct(db, QStringLiteral("Empresa"), QStringLiteral("Cliente")), 2);
        QCOMPARE(distinct(db, QStringLiteral("Empresa"), QStringLiteral("Fornecedor")), 2);

        // Fuel codes keep their blank; prices their four decimals.
        Entity fuel(db, *findTable(u"Combustivel"));
        QVERIFY(fuel.Localiza({1, QStringLiteral("G ")}));
        QCOMPARE(fuel.text(u"Nome"), QStringLiteral("Gasolina Comum"));
        QCOMPARE(fuel.money(u"Preco Medio"), *Money::fromDecimalString(u"5.899"));
        // The pump register's products: active, group 4.
        Recordset fuels = db.AbreConsulta(
            QStringLiteral(
                "SELECT Codigo, Nome FROM Produto WHERE Inativo = %1 AND %2 = 4 ORDER BY Nome")
                .arg(d.boolLiteral(false), d.id(u"Codigo do Grupo")));
        QCOMPARE(fuels.recordCount(), 4);
        // Every product has its stock row in company 1 (the product lookup joins them).
        Recordset missing = db.AbreConsulta(
            QStringLiteral(
                "SELECT Codigo FROM Produto WHERE NOT EXISTS (SELECT 1 FROM Estoque WHERE "
                "Estoque.Empresa = 1 AND Estoque.%1 = Produto.Codigo)")
                .arg(d.id(u"Codigo do Produto2")));
        QVERIFY(missing.eof());
        // The tank grid's join finds every tank's fuel.
        Recordset tanks = db.AbreConsulta(
            QStringLiteral("SELECT Tanque_Combustivel.%1, Combustivel.Nome FROM "
                           "Tanque_Combustivel, Combustivel "
                           "WHERE Tanque_Combustivel.Empresa = 1 AND Combustivel.Empresa = 1 AND "
                           "Combustivel.Codigo = Tanque_Combustivel.%2")
                .arg(d.id(u"Numero do Tanque"), d.id(u"Tipo de Combustivel")));
        QCOMPARE(tanks.recordCount(), 4);
        // Gauge tables grow with the reading and fill the tank at the top.
        Entity gauge(db, *findTable(u"Conversao_Medicao_Combustivel"));
        QVERIFY(gauge.Ultimo());
        QCOMPARE(gauge.money(u"Medicao tanque 30"), Money::fromInteger(30000));
    }

    // The company and accounting registers: three companies, the
    // convenience store among them, CEPs as the company register accepts
    // them; accounts under the level mask; bank accounts of registered banks.
    void holdsCompaniesAccountsAndBankAccounts_data() { test::addEngineRows(); }
    void holdsCompaniesAccountsAndBankAccounts()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(scratch, engine);
        Database& db = scratch.db();
        QString error;
        QVERIFY2(loadDemoData(db, &error), qPrintable(error));
        int companies = 0, stores = 0;
        for (Recordset rs = db.AbreConsulta(QStringLiteral("SELECT Nome, CEP FROM Empresas"));
             !rs.eof(); rs.moveNext()) {
            ++companies;
            if (rs.field(0).value.toString().contains(QStringLiteral("Loja"))) ++stores;
            const QString cep = rs.field(1).value.toString();
            QVERIFY2(cep.size() == 8 && cep.toLongLong() >= 10000000, qPrintable(cep));
        }
        QVERIFY(companies >= 3);
        QVERIFY(stores >= 1);
        int accounts = 0;
        for (Recordset rs = db.AbreConsulta(QStringLiteral("SELECT Codigo FROM Plano_Conta"));
             !rs.eof(); rs.moveNext(), ++accounts) {
            const QString code = rs.field(0).value.toString();
            QVERIFY2(QList<qsizetype>({1, 2, 4, 6, 9}).contains(code.size()), qPrintable(code));
            QVERIFY2(!code.contains(QRegularExpression(QStringLiteral("[^0-9]"))),
                     qPrintable(code));
        }
        QVERIFY(accounts > 0);
        QVERIFY(distinct(db, QStringLiteral("Banco"), QStringLiteral("Conta_Bancaria")) >= 2);
        Recordset orphans = db.AbreConsulta(QStringLiteral(
            "SELECT Codigo FROM Conta_Bancaria WHERE NOT EXISTS (SELECT 1 FROM Bancos WHERE "
            "Bancos.Codigo = Conta_Bancaria.Banco)"));
        QVERIFY(orphans.eof());
    }
};

QTEST_GUILESS_MAIN(TestDemo)
#include "tst_demo.moc"
