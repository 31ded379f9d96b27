// The shared server going away, closing an idle session, stopping to answer,
// or refusing a write: each action of an open register either works again on
// its own or reports the server's reason within the configured time, and
// nothing is half written. Each test runs its own server, as it stops or
// kills it (one for the whole run, emptied before each test).
#include "data/database.h"
#include "data/entities/produto.h"
#include "data/entity.h"
#include "privateserver.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

using namespace qpx;
using qpx::test::PrivateMariaServer;

namespace {

void put(Entity& e, const QList<std::pair<QString, QVariant>>& values)
{
    e.clear();
    for (const auto& [column, value] : values)
        QVERIFY2(e.setValue(column, value), qPrintable(e.lastError()));
    QVERIFY2(e.Inclui(), qPrintable(e.lastError()));
}

Money money(const char* text)
{
    return *Money::fromDecimalString(QString::fromLatin1(text));
}

} // namespace

class TestConnectionLoss : public QObject
{
    Q_OBJECT
    PrivateMariaServer server;

  private slots:
    void init()
    {
        QPX_PRIVATE_SERVER(server);
        QVERIFY2(server.admin(QStringLiteral("SET GLOBAL wait_timeout = DEFAULT;"
                                             "DELETE FROM qpx.Bancos; DELETE FROM qpx.Produto;"
                                             "DELETE FROM qpx.Estoque;")),
                 qPrintable(server.error()));
    }

    void workAgainAfterTheServerRestarts_data()
    {
        QTest::addColumn<bool>("killed");
        QTest::newRow("killed") << true;
        QTest::newRow("shut down") << false;
    }
    void workAgainAfterTheServerRestarts()
    {
        QFETCH(bool, killed);
        Database db(server.params());
        QString error;
        QVERIFY2(db.open(&error), qPrintable(error));
        Entity bancos(db, *findTable(u"Bancos"));
        put(bancos, {{"Codigo", 1}, {"Nome", QStringLiteral("Um")}});
        put(bancos, {{"Codigo", 2}, {"Nome", QStringLiteral("Dois")}});
        QVERIFY(bancos.Localiza({1}));
        const QString gridConnection = db.connection().connectionName();
        auto restart = [&] {
            if (killed)
                server.kill();
            else
                QVERIFY(server.shutdown());
            QVERIFY2(server.start(), qPrintable(server.error()));
        };

        // Restarted between two reads: the second read works.
        restart();
        QVERIFY(bancos.Localiza({2}));
        QCOMPARE(bancos.text(u"Nome"), QStringLiteral("Dois"));

        // Restarted before a write: the write works, once.
        restart();
        bancos.setValue(u"Nome", QStringLiteral("Dois alterado"));
        QVERIFY2(bancos.Altera({2}), qPrintable(bancos.lastError()));
        QVERIFY(bancos.Localiza({2}));
        QCOMPARE(bancos.text(u"Nome"), QStringLiteral("Dois alterado"));

        // While the server is down, reads throw and writes are refused with
        // the reason; once it is back the same entity works again.
        if (killed)
            server.kill();
        else
            QVERIFY(server.shutdown());
        QElapsedTimer timer;
        timer.start();
        try {
            bancos.Localiza({1});
            QFAIL("a read on a stopped server did not fail");
        } catch (const DbError& e) {
            qInfo("read with the server down failed after %lld ms: %s", timer.elapsed(),
                  qPrintable(e.description));
            QVERIFY(!e.description.isEmpty());
        }
        QCOMPARE(bancos.integer(u"Codigo"), 2); // the record shown stays
        bancos.setValue(u"Nome", QStringLiteral("Perdido"));
        QVERIFY(!bancos.Altera({2}));
        QVERIFY(!bancos.lastError().isEmpty());
        QVERIFY(!bancos.changedElsewhere());
        QVERIFY2(server.start(), qPrintable(server.error()));
        QVERIFY(bancos.Localiza({1}));
        QCOMPARE(bancos.text(u"Nome"), QStringLiteral("Um"));

        // The grids' handle is the same connection, open again.
        QSqlDatabase grid = db.connection();
        QCOMPARE(grid.connectionName(), gridConnection);
        QSqlQuery q(grid);
        QVERIFY2(q.exec(QStringLiteral("SELECT Nome FROM Bancos WHERE Codigo = 2")),
                 qPrintable(q.lastError().text()));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Dois alterado"));
    }

    void anActionAfterTheServerClosedTheIdleSessionWorks()
    {
        // Sessions opened from now on are closed after 2 s without a statement.
        QVERIFY2(server.admin(QStringLiteral("SET GLOBAL wait_timeout = 2")),
                 qPrintable(server.error()));
        Database db(server.params());
        QString error;
        QVERIFY2(db.open(&error), qPrintable(error));
        Entity bancos(db, *findTable(u"Bancos"));
        put(bancos, {{"Codigo", 1}, {"Nome", QStringLiteral("Um")}});
        auto idle = [] { QThread::msleep(3500); };

        idle();
        QVERIFY(bancos.Localiza({1}));
        idle();
        bancos.setValue(u"Nome", QStringLiteral("Um alterado"));
        QVERIFY2(bancos.Altera({1}), qPrintable(bancos.lastError()));
        idle();
        put(bancos, {{"Codigo", 2}, {"Nome", QStringLiteral("Dois")}});
        idle();
        QSqlQuery q(db.connection());
        QVERIFY2(q.exec(QStringLiteral("SELECT COUNT(*) FROM Bancos")),
                 qPrintable(q.lastError().text()));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 2);
        idle();
        QVERIFY(bancos.ExisteNome(QStringLiteral("um alterado")));
        // The session opened again has the program's settings, the grid's
        // plan setting included.
        QVERIFY2(q.exec(QStringLiteral("SELECT @@SESSION.sql_mode, "
                                       "@@SESSION.optimizer_join_limit_pref_ratio")),
                 qPrintable(q.lastError().text()));
        QVERIFY(q.next());
        QVERIFY2(q.value(0).toString().contains(QLatin1String("STRICT_TRANS_TABLES")),
                 qPrintable(q.value(0).toString()));
        QCOMPARE(q.value(1).toInt(), 100);
    }

    void aStoppedServerIsReportedWithinTheTimeLimit_data()
    {
        QTest::addColumn<bool>("write");
        QTest::newRow("read") << false;
        QTest::newRow("write") << true;
    }
    void aStoppedServerIsReportedWithinTheTimeLimit()
    {
        QFETCH(bool, write);
        ConnectionParams p = server.params();
        p.connectTimeoutS = 2;
        p.readTimeoutS = 3;
        p.writeTimeoutS = 3;
        Database db(p);
        QString error;
        QVERIFY2(db.open(&error), qPrintable(error));
        ProdutoEntity produto(db);
        put(produto, {{"Codigo", 1},
                      {"Nome", QStringLiteral("Diesel S10")},
                      {"Preco de Venda", QVariant::fromValue(money("5.5"))}});
        Entity estoque(db, *findTable(u"Estoque"));
        put(estoque, {{"Empresa", 1},
                      {"Codigo do Produto2", 1},
                      {"Preco de Venda", QVariant::fromValue(money("5.5"))}});
        QVERIFY(produto.Localiza({1}));

        server.pause();
        // A failed check ends the test early: the next test needs the server.
        const auto resumeOnExit = qScopeGuard([this] { server.resume(); });
        QElapsedTimer timer;
        timer.start();
        if (write) {
            // The product and its stock rows change together or not at all.
            produto.setValue(u"Preco de Venda", QVariant::fromValue(money("6.25")));
            QVERIFY(!produto.Altera(1, 0));
            QVERIFY(!produto.lastError().isEmpty());
            qInfo("write on a stopped server refused after %lld ms: %s", timer.elapsed(),
                  qPrintable(produto.lastError()));
        } else {
            try {
                produto.Localiza({1});
                QFAIL("a read on a stopped server did not fail");
            } catch (const DbError& e) {
                qInfo("read on a stopped server failed after %lld ms: %s", timer.elapsed(),
                      qPrintable(e.description));
            }
        }
        const qint64 elapsed = timer.elapsed();
        // The read or write limit, plus at most one attempt to connect again.
        QVERIFY2(elapsed < (p.readTimeoutS + p.connectTimeoutS + 2) * 1000,
                 qPrintable(QString::number(elapsed)));
        // The next action, the server still stopped, tries to connect again
        // and gives up within the limits too.
        timer.restart();
        try {
            produto.Localiza({1});
            QFAIL("a read on a stopped server did not fail");
        } catch (const DbError& e) {
            qInfo("reconnecting to a stopped server failed after %lld ms: %s", timer.elapsed(),
                  qPrintable(e.description));
        }
        QVERIFY2(timer.elapsed() < (p.readTimeoutS + p.connectTimeoutS + 2) * 1000,
                 qPrintable(QString::number(timer.elapsed())));
        server.resume();

        QVERIFY(produto.Localiza({1}));
        QVERIFY(estoque.Localiza({1, 1}));
        QCOMPARE(estoque.money(u"Preco de Venda"), produto.money(u"Preco de Venda"));
        if (!write) QCOMPARE(produto.money(u"Preco de Venda"), money("5.5"));
        // And the next write goes through.
        produto.setValue(u"Preco de Venda", QVariant::fromValue(money("7")));
        QVERIFY2(produto.Altera(1, 0), qPrintable(produto.lastError()));
        QVERIFY(estoque.Localiza({1, 1}));
        QCOMPARE(estoque.money(u"Preco de Venda"), money("7"));
    }

    void aWriteTheAccountMayNotMakeCarriesTheServersReason()
    {
        QVERIFY2(server.admin(QStringLiteral(
                     "CREATE USER IF NOT EXISTS 'leitor'@'localhost' IDENTIFIED BY 'leitura';"
                     "GRANT SELECT ON qpx.* TO 'leitor'@'localhost';")),
                 qPrintable(server.error()));
        {
            Database owner(server.params());
            QVERIFY(owner.open(nullptr));
            Entity bancos(owner, *findTable(u"Bancos"));
            put(bancos, {{"Codigo", 1}, {"Nome", QStringLiteral("Um")}});
        }
        ConnectionParams p = server.params();
        p.user = QStringLiteral("leitor");
        p.password = QStringLiteral("leitura");
        Database db(p);
        QString error;
        QVERIFY2(db.open(&error), qPrintable(error));
        Entity bancos(db, *findTable(u"Bancos"));
        QVERIFY(bancos.Localiza({1}));
        bancos.setValue(u"Nome", QStringLiteral("Outro"));
        QVERIFY(!bancos.Altera({1}));
        QVERIFY2(bancos.lastError().contains(QStringLiteral("denied")),
                 qPrintable(bancos.lastError()));
        QVERIFY(!bancos.changedElsewhere());
        QVERIFY(!bancos.Exclui({1}));
        QVERIFY2(bancos.lastError().contains(QStringLiteral("denied")),
                 qPrintable(bancos.lastError()));
        bancos.clear();
        bancos.setValue(u"Codigo", 2);
        QVERIFY(!bancos.Inclui());
        QVERIFY2(bancos.lastError().contains(QStringLiteral("denied")),
                 qPrintable(bancos.lastError()));
        QVERIFY(bancos.Localiza({1}));
        QCOMPARE(bancos.text(u"Nome"), QStringLiteral("Um"));
    }
};

QTEST_GUILESS_MAIN(TestConnectionLoss)
#include "tst_connectionloss.moc"
