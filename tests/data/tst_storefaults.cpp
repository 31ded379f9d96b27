// A store that changes several tables (a product's prices: the product, its
// stock rows and the nozzles that sell it) under each fault a station meets:
// the nozzles refused half-way, another station holding the file or the
// nozzle row, the file marked read-only, the disk full. Each time the store
// is refused with the engine's reason and every table is as it was; once the
// fault is gone the same store goes through whole.
#include "data/database.h"
#include "data/entities/bomba.h"
#include "data/entities/produto.h"
#include "productstore.h"
#include "rowvalues.h"
#include "services/globals.h"
#include "testdb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace qpx;
using namespace qpx::test;

namespace {

// The three tables as stored, every column.
QString snapshot(Database& db)
{
    QStringList out;
    for (const char* t : {"Produto", "Estoque", "Bomba"}) {
        QString error;
        const auto rows = storedRows(db, *findTable(QString::fromLatin1(t)), &error);
        if (!error.isEmpty()) return error;
        for (auto it = rows.begin(); it != rows.end(); ++it)
            out << QLatin1String(t) + u' ' + it.value().join(u';');
    }
    return out.join(u'\n');
}

// Runs a command; false with its output in `out` when it fails or is missing.
bool command(const QString& program, const QStringList& args, QString* out)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(20000)) {
        *out = program + QStringLiteral(" did not run: ") + p.errorString();
        return false;
    }
    *out = QString::fromLocal8Bit(p.readAll()).trimmed();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

class TestStoreFaults : public QObject
{
    Q_OBJECT

  private slots:
    void init() { globals() = GlobalState{}; }

    // The nozzles' update refused after the product and stock rows changed.
    void refusedHalfWay_data() { addEngineRows(); }
    void refusedHalfWay()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(scratch, engine);
        QVERIFY(productWithStockAndNozzles(scratch.db()));
        const QString before = snapshot(scratch.db());
        const bool sqlite = scratch.params().engine == Engine::SQLite;
        QVERIFY(scratch.db().run(
            sqlite ? QStringLiteral("CREATE TRIGGER recusa BEFORE UPDATE ON Bomba "
                                    "BEGIN SELECT RAISE(ABORT, 'bico recusado'); END")
                   : QStringLiteral("CREATE TRIGGER recusa BEFORE UPDATE ON Bomba "
                                    "FOR EACH ROW SIGNAL SQLSTATE '45000' "
                                    "SET MESSAGE_TEXT = 'bico recusado'")));
        QString error;
        QVERIFY(!storeNewPrice(scratch.db(), "6.25", &error));
        QVERIFY2(error.contains(QStringLiteral("bico recusado")), qPrintable(error));
        QCOMPARE(snapshot(scratch.db()), before);

        QVERIFY(scratch.db().run(QStringLiteral("DROP TRIGGER recusa")));
        QVERIFY2(storeNewPrice(scratch.db(), "6.25", &error), qPrintable(error));
        const QString after = snapshot(scratch.db());
        QCOMPARE(after.count(QStringLiteral("Preco de Venda=6.2500")), 5);
    }

    // Another station holds the file (SQLite) or the nozzle row (MariaDB) in
    // an open transaction: the store waits the lock limit (the busy pointer
    // shown all along), is refused, and nothing changes; once the other
    // station is done the store goes through.
    void heldByAnotherStation_data() { addEngineRows(); }
    void heldByAnotherStation()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(scratch, engine);
        QVERIFY(productWithStockAndNozzles(scratch.db()));
        const QString before = snapshot(scratch.db());
        ConnectionParams p = scratch.params();
        QCOMPARE(p.busyTimeoutMs, 2000); // the program's own limits
        QCOMPARE(p.lockWaitS, 2);
        Database station(p);
        QString error;
        QVERIFY2(station.open(&error), qPrintable(error));
        std::unique_ptr<Database> other = scratch.openAnother(&error);
        QVERIFY2(other && other->isOpen(), qPrintable(error));
        QVERIFY(other->beginTransaction());
        std::optional<QSqlQuery> lock;
        if (p.engine == Engine::MariaDB) {
            lock =
                other->run(QStringLiteral("SELECT Codigo FROM Bomba WHERE Codigo = 2 FOR UPDATE"));
            QVERIFY2(lock && lock->next(), qPrintable(other->lastError()));
        }

        QElapsedTimer clock;
        qint64 busyFrom = -1, busyLongest = 0;
        int busyNow = 0;
        setBusyHook([&](bool busy) {
            if (busy && busyNow++ == 0) busyFrom = clock.elapsed();
            if (!busy && --busyNow == 0)
                busyLongest = std::max(busyLongest, clock.elapsed() - busyFrom);
        });
        const auto noHook = qScopeGuard([] { setBusyHook({}); });
        clock.start();
        const bool stored = storeNewPrice(station, "6.25", &error);
        const qint64 ms = clock.elapsed();
        setBusyHook({});
        qInfo(
            "%s: the store refused after %lld ms (busy pointer shown for %lld ms at a stretch): %s",
            qPrintable(engine), ms, busyLongest, qPrintable(error));
        QVERIFY(!stored);
        QVERIFY2(error.contains(QStringLiteral("lock"), Qt::CaseInsensitive), qPrintable(error));
        // Frozen no longer than the lock limit and a margin for a busy machine.
        QVERIFY2(ms < 2000 + 2500, qPrintable(QString::number(ms)));
        // The wait itself happened under the busy pointer.
        QVERIFY2(busyLongest >= 1500, qPrintable(QString::number(busyLongest)));
        if (lock) lock->finish();
        QVERIFY(other->rollback());
        QCOMPARE(snapshot(station), before);

        QVERIFY2(storeNewPrice(station, "6.25", &error), qPrintable(error));
        QCOMPARE(snapshot(*other).count(QStringLiteral("Preco de Venda=6.2500")), 5);
    }

    // A file marked read-only: the station opens it for reading, browses,
    // and each store is refused with the reason.
    void readOnlyFile()
    {
        QPX_SCRATCH_DATABASE(scratch, QStringLiteral("sqlite"));
        QVERIFY(productWithStockAndNozzles(scratch.db()));
        const QString before = snapshot(scratch.db());
        QFile file(scratch.file());
        const auto permissions = file.permissions();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const auto restore = qScopeGuard([&] { file.setPermissions(permissions); });
        Database station(scratch.params());
        QString error;
        QVERIFY2(station.open(&error), qPrintable(error));
        QVERIFY(!storeNewPrice(station, "6.25", &error));
        qInfo("store on a read-only file refused: %s", qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("somente para leitura")), qPrintable(error));
        Entity bancos(station, *findTable(u"Bancos"));
        bancos.setValue(u"Codigo", 1);
        QVERIFY(!bancos.Inclui());
        QVERIFY(!bancos.lastError().isEmpty());
        QCOMPARE(snapshot(station), before);
        QCOMPARE(snapshot(scratch.db()), before);
    }

    // The database on a small file system of its own, filled up: new records
    // are stored until there is no room, then refused with the reason, never
    // half; the product store is all or nothing; with room again both work.
    void diskFull()
    {
        QPX_SCRATCH_DATABASE(scratch, QStringLiteral("sqlite"));
        QVERIFY(productWithStockAndNozzles(scratch.db()));
        QTemporaryDir mountPoint;
        QVERIFY(mountPoint.isValid());
        QString out;
        if (!command(QStringLiteral("mount"),
                     {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                      QStringLiteral("size=512k"), QStringLiteral("qpxfull"), mountPoint.path()},
                     &out))
            QSKIP(
                qPrintable(QStringLiteral("mounting a small file system is not permitted here (%1)")
                               .arg(out)));
        const auto unmount = qScopeGuard([&] {
            QString ignored;
            command(QStringLiteral("umount"), {QStringLiteral("-l"), mountPoint.path()}, &ignored);
        });
        const QString copy = mountPoint.filePath(QStringLiteral("qpx.db"));
        QVERIFY(QFile::copy(scratch.file(), copy));
        ConnectionParams p = scratch.params();
        p.sqliteFile = copy;
        {
            Database station(p);
            QString error;
            QVERIFY2(station.open(&error), qPrintable(error));
            const QString before = snapshot(station);

            // Fill what is left.
            QFile filler(mountPoint.filePath(QStringLiteral("filler")));
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'x');
            while (filler.write(block) == block.size() && filler.flush()) {
            }
            // Leave room for a few records, so that the disk fills while
            // storing.
            QVERIFY(filler.resize(std::max<qint64>(0, filler.size() - 48 * 1024)));
            filler.close();

            // The product store: refused whole, or (if the pages it needs
            // were free) stored whole.
            const bool stored = storeNewPrice(station, "6.25", &error);
            qInfo("product store on a full disk: %s %s",
                  stored ? "stored" : "refused:", qPrintable(error));
            const QString after = snapshot(station);
            if (stored)
                QCOMPARE(after.count(QStringLiteral("Preco de Venda=6.2500")), 5);
            else
                QCOMPARE(after, before);

            Entity bancos(station, *findTable(u"Bancos"));
            int accepted = 0, attempts = 0;
            QString reason;
            for (; attempts < 2000; ++attempts) {
                bancos.clear();
                bancos.setValue(u"Codigo", attempts + 1);
                bancos.setValue(u"Nome",
                                QStringLiteral("Banco %1 ").arg(attempts).repeated(3).left(40));
                if (!bancos.Inclui()) {
                    reason = bancos.lastError();
                    break;
                }
                ++accepted;
            }
            qInfo("disk full after %d new records: %s", accepted, qPrintable(reason));
            QVERIFY2(attempts < 2000, "the disk never filled");
            QVERIFY2(reason.contains(QStringLiteral("full"), Qt::CaseInsensitive),
                     qPrintable(reason));
            auto q = station.run(QStringLiteral("SELECT COUNT(*), MAX(Codigo) FROM Bancos"));
            QVERIFY(q && q->next());
            QCOMPARE(q->value(0).toInt(), accepted);
            q = station.run(QStringLiteral("PRAGMA integrity_check"));
            QVERIFY(q && q->next());
            QCOMPARE(q->value(0).toString(), QStringLiteral("ok"));

            // Room again: the same program goes on.
            QVERIFY(QFile::remove(filler.fileName()));
            QVERIFY2(bancos.Inclui(), qPrintable(bancos.lastError()));
            QVERIFY2(storeNewPrice(station, "7", &error), qPrintable(error));
            QCOMPARE(snapshot(station).count(QStringLiteral("Preco de Venda=7.0000")), 5);
        }
    }
};

QTEST_GUILESS_MAIN(TestStoreFaults)
#include "tst_storefaults.moc"
