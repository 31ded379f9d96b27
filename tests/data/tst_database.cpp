// The data-access object on every engine: opening, bound values, errors as the
// screens see them, and reading results.
#include "data/database.h"
#include "data/entity.h"
#include "testdb.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTemporaryDir>
#include <QtTest>
#include <thread>
#include <unistd.h>

using namespace qpx;
using qpx::test::ScratchDatabase;

namespace {

// What Qt warns while it lives: a connection used on a thread it does not
// belong to is only ever told so, and then fails.
class QtWarnings
{
  public:
    // The handler is one for the whole process and a plain function, so the state is static. Only
    // one instance may live at a time: a second would save note() as its own predecessor, and
    // note() would then call itself without end.
    QtWarnings() { s_previous = qInstallMessageHandler(&QtWarnings::note); }
    ~QtWarnings() { qInstallMessageHandler(s_previous); }
    QStringList texts() const
    {
        // Locked because Qt may report from the thread that opens the connection while the test's
        // thread reads the list.
        const QMutexLocker guard(&s_lock);
        return s_texts;
    }

  private:
    static void note(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        // Debug and info messages are left out, so warnings and anything graver are what gets
        // noted.
        if (type != QtDebugMsg && type != QtInfoMsg) {
            const QMutexLocker guard(&s_lock);
            s_texts << text;
        }
        // Passed on after the lock is released, so the message still reaches the earlier handler,
        // and a handler that itself warns does not wait on s_lock.
        if (s_previous) s_previous(type, context, text);
    }
    static inline QtMessageHandler s_previous = nullptr;
    static inline QMutex s_lock;
    static inline QStringList s_texts;
};

// An SQLite station whose file holds text, not a database.
ConnectionParams textInsteadOfDatabase(const QTemporaryDir& dir)
{
    ConnectionParams p;
    p.engine = Engine::SQLite;
    p.sqliteFile = dir.filePath(QStringLiteral("texto.db"));
    QFile f(p.sqliteFile);
    // 4096 bytes of x, so the file exists and has content but no SQLite header. A failed write is
    // not reported here, which is why the callers check the size first.
    if (f.open(QIODevice::WriteOnly)) f.write(QByteArray(4096, 'x'));
    return p;
}

// True only when exactly one row went in. Executa gives 0 on failure, so a refused insert comes
// back as false with the reason left in db.lastError().
bool insertBank(Database& db, int code, const QString& name)
{
    // Table and column names go through the dialect, since the engines quote them differently; the
    // code and the name are bound.
    const Dialect& d = db.dialect();
    return db.Executa(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                          .arg(d.id(u"Bancos"), d.id(u"Codigo"), d.id(u"Nome")),
                      {code, name}) == 1;
}

} // namespace

// Most tests run once for each engine on a scratch database made for that row, so no test relies
// on rows left by another. The tests of files, permissions and locks use SQLite alone. Executa
// reports failure by returning 0 and filling lastError(), while AbreConsulta throws DbError, and
// the checks follow that split.
class TestDatabase : public QObject
{
    Q_OBJECT

  private slots:
    void sqliteFileMustExist()
    {
        QTemporaryDir dir;
        ConnectionParams p;
        p.engine = Engine::SQLite;
        p.sqliteFile = dir.filePath(QStringLiteral("nao_existe.db"));
        Database db(p);
        QString error;
        QVERIFY(!db.open(&error));
        QVERIFY2(error.contains(QStringLiteral("nao_existe.db")), qPrintable(error));
        // SQLite by default creates a missing file on opening, which would turn a mistyped path
        // into an empty database.
        QVERIFY(!QFile::exists(p.sqliteFile)); // nothing created in its place
    }

    void sqliteFileMustBeADatabase()
    {
        QTemporaryDir dir;
        ConnectionParams p = textInsteadOfDatabase(dir);
        // SQLite takes an empty file for a new, empty database, so without content in it the
        // refusal below would prove nothing.
        QVERIFY(QFileInfo(p.sqliteFile).size() > 0);
        Database db(p);
        QString error;
        QVERIFY(!db.open(&error));
        QVERIFY(!error.isEmpty());
    }

    // Opened on a thread of its own while the caller goes on: a read given
    // meanwhile runs on that thread, then the connection serves this thread as
    // if opened here, for reads and writes, and Qt warns of nothing.
    void opensAsideWhileTheCallerGoesOn_data() { test::addEngineRows(); }
    void opensAsideWhileTheCallerGoesOn()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(scratch, engine);
        // Written through the scratch connection before the second one starts to open, so the read
        // given meanwhile has a row to find.
        QPX_VERIFY_DB(insertBank(scratch.db(), 1, QStringLiteral("Banco Um")), scratch.db());
        // Declared before db, so it is still listening while db opens, changes threads and closes.
        const QtWarnings warnings;
        Database db(scratch.params());
        db.beginOpen();
        // The three locals are filled by the callback on the other thread and must outlive it.
        // They are looked at only after finishOpen() has returned.
        bool told = false;
        std::thread::id where;
        QString read;
        // True here means that the read was taken, not that it has run or that the opening went
        // well; the callback's own argument tells the latter.
        QVERIFY(db.whileOpening([&](bool opened) {
            told = opened;
            where = std::this_thread::get_id();
            Recordset rs = db.AbreConsulta(QStringLiteral("SELECT Nome FROM Bancos"));
            read = rs.field(QStringLiteral("Nome")).value.toString();
        }));
        QString error;
        // From here on the connection belongs to this thread, and the statements below use it
        // directly.
        QVERIFY2(db.finishOpen(&error), qPrintable(error));
        QCOMPARE(db.AbreConsulta(QStringLiteral("SELECT COUNT(*) AS n FROM Bancos"))
                     .field(QStringLiteral("n"))
                     .value.toInt(),
                 1);
        QVERIFY(told);
        // Shows that the callback really ran aside and was not simply called in place by
        // whileOpening or finishOpen.
        QVERIFY(where != std::this_thread::get_id());
        QCOMPARE(read, QStringLiteral("Banco Um"));
        // Once used here, no read is taken any more.
        QVERIFY(!db.whileOpening([](bool) {}));
        QPX_VERIFY_DB(insertBank(db, 2, QStringLiteral("Banco Dois")), db);
        {
            // A transaction is tried as well as single statements, since it too must work on a
            // connection that was opened on another thread.
            Transaction t(db);
            QVERIFY(t.active());
            QPX_VERIFY_DB(insertBank(db, 3, QStringLiteral("Banco Três")), db);
            QVERIFY(t.commit());
        }
        QVERIFY(db.isOpen());
        // Closed before the warnings are read, so that anything Qt says about closing on this
        // thread counts too.
        db.close();
        QVERIFY2(warnings.texts().isEmpty(), qPrintable(warnings.texts().join(u'\n')));
    }

    // An opening aside that fails tells what open() would have; the reads given
    // are told not to read; a database let go while it opens waits for it.
    void openingAsideThatFails()
    {
        QTemporaryDir dir;
        ConnectionParams p = textInsteadOfDatabase(dir);
        QVERIFY(QFileInfo(p.sqliteFile).size() > 0);
        QString expected;
        // The ordinary open() of the same file gives the text that the opening aside must repeat
        // word for word.
        QVERIFY(!Database(p).open(&expected));

        Database db(p);
        db.beginOpen();
        // Starts at -1 so that a callback that never ran can be told from one that was called with
        // false, which gives 0.
        int told = -1;
        QVERIFY(db.whileOpening([&](bool opened) { told = opened ? 1 : 0; }));
        QString error;
        QVERIFY(!db.finishOpen(&error));
        QCOMPARE(error, expected);
        QVERIFY(!db.isOpen());
        QCOMPARE(told, 0);
        QCOMPARE(db.lastError(), expected);
        // After a failed opening a query throws like any other failed read, instead of returning
        // an empty result.
        QVERIFY_THROWS_EXCEPTION(DbError, db.AbreConsulta(QStringLiteral("SELECT 1")));

        // A second case with a missing file: the database goes out of scope with a read still
        // given and without finishOpen(), so its destructor has to deal with the opening under
        // way.
        p.sqliteFile = dir.filePath(QStringLiteral("nao_existe.db"));
        {
            Database gone(p);
            gone.beginOpen();
            QVERIFY(gone.whileOpening([](bool) {}));
        }
        // The opening aside must not create the missing file either.
        QVERIFY(!QFile::exists(p.sqliteFile));
    }

    void readOnlyFileReadsButRefusesWrites_data()
    {
        QTest::addColumn<bool>("byPermission");
        QTest::newRow("read-only by setting") << false;
        QTest::newRow("file without write permission") << true;
    }
    void readOnlyFileReadsButRefusesWrites()
    {
        QFETCH(bool, byPermission);
        // A file marked read-only stays so for every user, root included.
        ScratchDatabase scratch(QStringLiteral("sqlite"));
        QVERIFY2(scratch.isReady(), qPrintable(scratch.error()));
        // The row is written while the file still takes writes; the connection under test then has
        // something to read.
        QVERIFY(insertBank(scratch.db(), 1, QStringLiteral("Banco do Brasil S.A.")));
        ConnectionParams p = scratch.params();
        // Either the file loses its write permission or the setting is made, never both, so each
        // row proves one way alone.
        if (byPermission)
            QVERIFY(QFile::setPermissions(p.sqliteFile, QFile::ReadOwner | QFile::ReadGroup));
        else
            p.readOnly = true;
        Database db(p);
        QString error;
        QVERIFY2(db.open(&error), qPrintable(error));
        // With the permission case this is found out from the file, as p.readOnly was not set
        // there.
        QVERIFY(db.isReadOnly());
        Recordset rs = db.AbreConsulta(QStringLiteral("SELECT Nome FROM Bancos"));
        QCOMPARE(rs.field(0).value.toString(), QStringLiteral("Banco do Brasil S.A."));
        // Zero could also mean that no row matched, but the table holds one, and the error text
        // checked next tells the refusal from an empty delete.
        QCOMPARE(db.Executa(QStringLiteral("DELETE FROM Bancos")), 0);
        QVERIFY2(db.lastError().contains(QStringLiteral("somente para leitura")),
                 qPrintable(db.lastError()));
        // The owner gets write access back before scratch, which still uses the file, goes out of
        // scope.
        if (byPermission) QFile::setPermissions(p.sqliteFile, QFile::ReadOwner | QFile::WriteOwner);
    }

    void lockedFileFailsAfterTheBusyTimeout()
    {
        ScratchDatabase scratch(QStringLiteral("sqlite"));
        QVERIFY2(scratch.isReady(), qPrintable(scratch.error()));
        ConnectionParams p = scratch.params();
        // Short enough to keep the test quick and long enough to measure. Both connections are
        // opened with it.
        p.busyTimeoutMs = 300;
        Database other(p);
        QVERIFY(other.open(nullptr));
        // The other station holds the write lock in an open transaction.
        QVERIFY(other.beginTransaction());
        QVERIFY(insertBank(other, 1, QStringLiteral("Outro")));

        Database db(p);
        QVERIFY(db.open(nullptr));
        QElapsedTimer timer;
        timer.start();
        // The insert waits for the lock, gives up after about 300 ms and returns 0 with SQLite's
        // own message.
        QCOMPARE(db.Executa(QStringLiteral("INSERT INTO Bancos (Codigo, Nome) VALUES (2, 'Este')")),
                 0);
        QVERIFY2(db.lastError().contains(QStringLiteral("locked")), qPrintable(db.lastError()));
        // The lower bound sits a little under the 300 ms set, to allow for coarse timers, and
        // shows that the insert did wait. The upper one is wide, for slow machines, and only
        // catches a wait that does not end in reasonable time.
        QVERIFY(timer.elapsed() >= 250);
        QVERIFY(timer.elapsed() < 5000);
        // Reading still works while the other station writes.
        QVERIFY(!db.AbreConsulta(QStringLiteral("SELECT Codigo FROM Bancos")).hasRows());

        // The commit frees the lock, and the same insert then works on the same connection. Until
        // here bank 1 was not committed, which is why the read above found no rows.
        QVERIFY(other.commit());
        QCOMPARE(db.Executa(QStringLiteral("INSERT INTO Bancos (Codigo, Nome) VALUES (2, 'Este')")),
                 1);
    }

    void boundValuesArriveAsTyped_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("name");
        // Each name holds something that could be taken for SQL if it were pasted into the
        // statement: a quote of some engine, brackets, a backslash, a second statement, or the
        // placeholder itself.
        const QStringList names = {QStringLiteral("D'Ávila & Filhos"),
                                   QStringLiteral("[Razao Social]"),
                                   QStringLiteral("`Nome`"),
                                   QStringLiteral("aspas \"duplas\""),
                                   QStringLiteral("barra \\ invertida"),
                                   QStringLiteral("x'); DELETE FROM Bancos; --"),
                                   QStringLiteral("?")};
        for (const QString& e : test::engines())
            for (const QString& n : names)
                QTest::newRow(qPrintable(e + QStringLiteral(": ") + n)) << e << n;
    }
    void boundValuesArriveAsTyped()
    {
        QFETCH(QString, engine);
        QFETCH(QString, name);
        QPX_SCRATCH_DATABASE(scratch, engine);
        Database& db = scratch.db();
        // A bystander row. Were the name with the DELETE run as SQL, this row would go and the
        // count of 2 at the end would fail.
        QVERIFY(insertBank(db, 9, QStringLiteral("fica")));
        QPX_VERIFY_DB(insertBank(db, 1, name), db);
        // The name is bound again as a condition, so it must match what was stored and not merely
        // have been accepted by the insert.
        Recordset rs = db.AbreConsulta(
            QStringLiteral("SELECT Codigo FROM Bancos WHERE %1 = ?").arg(db.dialect().id(u"Nome")),
            {name});
        QVERIFY(!rs.eof());
        QCOMPARE(rs.field(QStringLiteral("Codigo")).value.toInt(), 1);
        QCOMPARE(db.AbreConsulta(QStringLiteral("SELECT Codigo FROM Bancos")).recordCount(), 2);
    }

    void malformedQueriesCarry3075_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("malformed");
        for (const QString& e : test::engines()) {
            // An unfinished condition, a missing operator and an unknown column count as a bad
            // condition. These are what a mistyped filter produces.
            QTest::newRow(qPrintable(e + QStringLiteral(": condition cut short")))
                << e << QStringLiteral("SELECT Codigo FROM Bancos WHERE Codigo =") << true;
            QTest::newRow(qPrintable(e + QStringLiteral(": operator missing")))
                << e << QStringLiteral("SELECT Codigo FROM Bancos WHERE Nome 'A'") << true;
            QTest::newRow(qPrintable(e + QStringLiteral(": unknown column")))
                << e << QStringLiteral("SELECT Codigo FROM Bancos WHERE Nomes = 'A'") << true;
            // An unknown table still fails, but must carry some other number, so the screens can
            // tell it from a bad condition.
            QTest::newRow(qPrintable(e + QStringLiteral(": unknown table")))
                << e << QStringLiteral("SELECT Codigo FROM Bancoz") << false;
        }
    }
    void malformedQueriesCarry3075()
    {
        QFETCH(QString, engine);
        QFETCH(QString, sql);
        QFETCH(bool, malformed);
        QPX_SCRATCH_DATABASE(scratch, engine);
        try {
            scratch.db().AbreConsulta(sql);
            QFAIL("the query ran");
        } catch (const DbError& e) {
            // Compared as two booleans, so the number is required in the malformed rows and
            // forbidden in the others.
            QCOMPARE(e.number == kErroCondicaoInvalida, malformed);
            QVERIFY(!e.description.isEmpty());
            // The number can be had from the database afterwards too, and must agree with the one
            // thrown.
            QCOMPARE(scratch.db().lastErrorNumber(), e.number);
        }
    }

    void recordsetReadsForward_data() { test::addEngineRows(); }
    void recordsetReadsForward()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(scratch, engine);
        Database& db = scratch.db();
        // Inserted in neither code nor name order, so the order seen below can only come from
        // ORDER BY.
        QVERIFY(insertBank(db, 237, QStringLiteral("Banco Bradesco S.A.")));
        QVERIFY(insertBank(db, 1, QStringLiteral("Banco do Brasil S.A.")));
        QVERIFY(insertBank(db, 104, QStringLiteral("Caixa Econômica Federal")));

        Recordset rs =
            db.AbreConsulta(QStringLiteral("SELECT Codigo, Nome FROM Bancos ORDER BY Nome"));
        QVERIFY(rs.isOpen());
        QVERIFY(rs.hasRows());
        QCOMPARE(rs.recordCount(), 3);
        QCOMPARE(rs.fieldCount(), 2);
        QStringList seen;
        // Reads one field by position and the other by name in lower case, as field names are
        // matched without regard to case. The first row gives "Banco Bradesco S.A.=237".
        for (; !rs.eof(); rs.moveNext())
            seen << rs.field(1).value.toString() + QLatin1Char('=') +
                        rs.field(QStringLiteral("codigo")).value.toString();
        QCOMPARE(seen, QStringList({QStringLiteral("Banco Bradesco S.A.=237"),
                                    QStringLiteral("Banco do Brasil S.A.=1"),
                                    QStringLiteral("Caixa Econômica Federal=104")}));
        // The loop left the recordset at its end; moveFirst() must bring it back to the first row,
        // code 237. The name in brackets finds the same field as the bare one.
        rs.moveFirst();
        QCOMPARE(rs.field(QStringLiteral("[Codigo]")).value.toInt(), 237);
        QCOMPARE(rs.field(0).kind, ColumnKind::Integer16);
        try {
            // An unknown field throws instead of giving an empty value, so a misspelt name cannot
            // pass for an empty column.
            rs.field(QStringLiteral("Agencia"));
            QFAIL("an unknown field was found");
        } catch (const DbError& e) {
            QCOMPARE(e.number, kErroCampoInexistente);
        }
        rs.close();
        QVERIFY(!rs.isOpen());
        // A closed recordset counts as being at its end, so a loop on eof() stops.
        QVERIFY(rs.eof());

        // A query without rows still knows its columns (the lookups rely on it).
        Recordset none = db.AbreConsulta(QStringLiteral("SELECT * FROM Bancos WHERE Codigo = 0"));
        QVERIFY(none.eof());
        QVERIFY(!none.hasRows());
        QCOMPARE(none.recordCount(), 0);
        QCOMPARE(none.fieldCount(), 2);
    }

    void valuesComeBackByKind_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("amount");
        // Up to 15 significant digits, as SQLite's NUMERIC keeps them.
        const QStringList amounts = {QStringLiteral("0.0001"),
                                     QStringLiteral("-0.0001"),
                                     QStringLiteral("5.8990"),
                                     QStringLiteral("0.1000"),
                                     QStringLiteral("1234567.8901"),
                                     QStringLiteral("99999999999.9999"),
                                     QStringLiteral("-99999999999.9999"),
                                     QStringLiteral("100000000000000.0000")};
        for (const QString& e : test::engines())
            for (const QString& a : amounts)
                QTest::newRow(qPrintable(e + QStringLiteral(": ") + a)) << e << a;
    }
    void valuesComeBackByKind()
    {
        QFETCH(QString, engine);
        QFETCH(QString, amount);
        QPX_SCRATCH_DATABASE(scratch, engine);
        Database& db = scratch.db();
        // Dereferenced without a check, so each amount in the rows must be a text that Money can
        // parse.
        const Money value = *Money::fromDecimalString(amount);
        Entity produto(db, *findTable(u"Produto"));
        // Inativo and Data Acerto are left unset on purpose; the checks below expect them back as
        // false and as a null date.
        produto.setValue(u"Codigo", 1);
        produto.setValue(u"Nome", QStringLiteral("Gasolina Comum"));
        produto.setValue(u"Preco de Custo", QVariant::fromValue(value));
        produto.setValue(u"Comissao", true);
        // A leap day, which a wrong date conversion would easily shift or reject.
        produto.setValue(u"Data Ultima Compra", QDate(2024, 2, 29));
        QPX_VERIFY_DB(produto.Inclui(), db);

        // Grouping by all the plain columns lets COUNT(*) stand beside them. The first column is
        // written with its table name and must still be known as money.
        Recordset rs = db.AbreConsulta(
            QStringLiteral("SELECT Produto.%1, Comissao, Inativo, %2, %3, COUNT(*) AS Quantos FROM "
                           "Produto GROUP BY "
                           "Produto.%1, Comissao, Inativo, %2, %3")
                .arg(db.dialect().id(u"Preco de Custo"), db.dialect().id(u"Data Ultima Compra"),
                     db.dialect().id(u"Data Acerto")));
        // The value is compared as Money and not as a floating number, so a difference of 0.0001
        // would show.
        QCOMPARE(rs.field(0).kind, ColumnKind::Money);
        QCOMPARE(rs.field(0).value.value<Money>(), value);
        QCOMPARE(rs.field(QStringLiteral("Comissao")).value, QVariant(true));
        QCOMPARE(rs.field(QStringLiteral("Inativo")).value, QVariant(false));
        QCOMPARE(rs.field(3).value.toDate(), QDate(2024, 2, 29));
        QVERIFY(rs.field(4).value.toDate().isNull()); // the zero date
        // A computed column belongs to no table, so no kind can be looked up for it.
        QCOMPARE(rs.field(QStringLiteral("Quantos")).kind, ColumnKind::Other);

        Recordset sum = db.AbreConsulta(QStringLiteral("SELECT SUM(%1) AS Total FROM Produto")
                                            .arg(db.dialect().id(u"Preco de Custo")));
        // The sum is computed as well, so the caller has to say that it is money before reading
        // it. With a single product the total equals the amount stored.
        sum.setKind(QStringLiteral("Total"), ColumnKind::Money);
        QCOMPARE(sum.field(0).value.value<Money>(), value);
    }

    void executaCountsAffectedRows_data() { test::addEngineRows(); }
    void executaCountsAffectedRows()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(scratch, engine);
        Database& db = scratch.db();
        QVERIFY(insertBank(db, 1, QStringLiteral("A")));
        QVERIFY(insertBank(db, 2, QStringLiteral("B")));
        // Codes 1 and 2 are both above 0, so two rows count.
        QCOMPARE(db.Executa(QStringLiteral("UPDATE Bancos SET Nome = ? WHERE Codigo > ?"),
                            {QStringLiteral("C"), 0}),
                 2);
        // Rows that already hold the value still count: the update reached them.
        QCOMPARE(db.Executa(QStringLiteral("UPDATE Bancos SET Nome = ? WHERE Codigo = ?"),
                            {QStringLiteral("C"), 1}),
                 1);
        // No row matches: 0 with an empty lastError(). The duplicate key below also gives 0 but
        // leaves an error, so a caller needs both to tell nothing done from failed.
        QCOMPARE(db.Executa(QStringLiteral("DELETE FROM Bancos WHERE Codigo = ?"), {99}), 0);
        QVERIFY(db.lastError().isEmpty());
        QCOMPARE(db.Executa(QStringLiteral("INSERT INTO Bancos (Codigo, Nome) VALUES (?, ?)"),
                            {1, QStringLiteral("repetido")}),
                 0);
        QVERIFY(!db.lastError().isEmpty());
    }

    void transactionsRollBackUnlessCommitted_data() { test::addEngineRows(); }
    void transactionsRollBackUnlessCommitted()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(scratch, engine);
        Database& db = scratch.db();
        {
            // Left without commit(), so bank 1 must be gone when the block ends.
            Transaction t(db);
            QVERIFY(t.active());
            QVERIFY(insertBank(db, 1, QStringLiteral("desfeito")));
        }
        {
            Transaction t(db);
            QVERIFY(insertBank(db, 2, QStringLiteral("gravado")));
            {
                Transaction inner(db); // joins the outer one
                QVERIFY(insertBank(db, 3, QStringLiteral("gravado também")));
                // The inner commit succeeds but settles nothing by itself; bank 3 is kept because
                // the outer transaction commits afterwards.
                QVERIFY(inner.commit());
            }
            QVERIFY(t.commit());
        }
        Recordset rs = db.AbreConsulta(QStringLiteral("SELECT Codigo FROM Bancos ORDER BY Codigo"));
        // Banks 2 and 3 remain. With bank 1 still there the count would be 3 and the first code 1.
        QCOMPARE(rs.recordCount(), 2);
        QCOMPARE(rs.field(0).value.toInt(), 2);
    }

    void dialectPiecesWorkOnTheEngine_data() { test::addEngineRows(); }
    void dialectPiecesWorkOnTheEngine()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(scratch, engine);
        Database& db = scratch.db();
        const Dialect& d = db.dialect();
        // The names come in pairs that a careless pattern would mix up: as wildcards, "50%" would
        // also find "500 reais" and "sub_" would also find "subxgrupo".
        const QStringList names = {QStringLiteral("Desconto de 50% à vista"),
                                   QStringLiteral("Desconto de 500 reais"),
                                   QStringLiteral("sub_grupo"),
                                   QStringLiteral("subxgrupo"),
                                   QStringLiteral("JOAO DA SILVA"),
                                   QStringLiteral("Pedra!"),
                                   QStringLiteral("João da Silva Santos")};
        Entity e(db, *findTable(u"Cliente"));
        // Codes run from 1 to 7, and the odd positions are inactive: codes 2, 4 and 6.
        for (int i = 0; i < names.size(); ++i) {
            e.setValue(u"Codigo", i + 1);
            e.setValue(u"Razao Social", names[i]);
            e.setValue(u"Inativo", i % 2 == 1);
            e.setValue(u"Empresa", 1);
            QPX_VERIFY_DB(e.Inclui(), e);
        }
        // Puts the condition and the pattern of the dialect together as a search would: the
        // condition goes into the text, the typed words are bound. The two are made for each other
        // and must come from the same dialect.
        auto matching = [&](const QString& typed) {
            QStringList found;
            Recordset rs = db.AbreConsulta(
                QStringLiteral("SELECT %1 FROM Cliente WHERE %2 ORDER BY Codigo")
                    .arg(d.id(u"Razao Social"), d.containsCondition(d.id(u"Razao Social"))),
                {d.containsPattern(typed)});
            for (; !rs.eof(); rs.moveNext())
                found << rs.field(0).value.toString();
            return found;
        };
        QCOMPARE(matching(QStringLiteral("50%")), QStringList{names[0]});
        QCOMPARE(matching(QStringLiteral("sub_")), QStringList{names[2]});
        QCOMPARE(matching(QStringLiteral("joao")), (QStringList{names[4], names[6]}));
        QCOMPARE(matching(QStringLiteral("a!")), QStringList{names[5]});
        // Case and accents count on neither engine, as in names.
        QCOMPARE(matching(QStringLiteral("JOÃO")), (QStringList{names[4], names[6]}));
        QCOMPARE(matching(QStringLiteral("JOão DA")), (QStringList{names[4], names[6]}));
        // Two blanks were typed where the name has one. The text is searched as typed, so "João da
        // Silva Santos" is not found.
        QCOMPARE(matching(QStringLiteral("silva  santos")), QStringList{});

        // The limit on rows stands after SELECT in some engines and at the end in others, so both
        // pieces are put in. No blank separates %1 from Codigo, so top1() has to bring its own
        // when it is not empty.
        Recordset first = db.AbreConsulta(
            QStringLiteral("SELECT %1Codigo FROM Cliente WHERE Inativo = %2 ORDER BY Codigo DESC%3")
                .arg(d.top1(), d.boolLiteral(true), d.limit1()));
        QCOMPARE(first.recordCount(), 1);
        // The highest inactive code. A wrong boolean literal would give 7 or no row, and a lost
        // DESC would give 2.
        QCOMPARE(first.field(0).value.toInt(), 6);

        // One row dated 1 January 2024 is compared with the day before, so the literal must be
        // read as a date for the row to be found.
        Entity premio(db, *findTable(u"Tabela_Premiacao"));
        premio.setValue(u"Empresa", 1);
        premio.setValue(u"Mes Ano", QDate(2024, 1, 1));
        QPX_VERIFY_DB(premio.Inclui(), premio);
        Recordset dated =
            db.AbreConsulta(QStringLiteral("SELECT Empresa FROM Tabela_Premiacao WHERE %1 >= %2")
                                .arg(d.id(u"Mes Ano"), d.dateLiteral(QDate(2023, 12, 31))));
        QVERIFY(dated.hasRows());
    }

    // Every statement tells the screens it is under way and that it ended,
    // failed ones too, so the busy pointer never stays behind.
    void statementsMarkTheWaitForTheBusyPointer_data() { test::addEngineRows(); }
    void statementsMarkTheWaitForTheBusyPointer()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(scratch, engine);
        Database& db = scratch.db();
        QStringList marks;
        // Set once the scratch database is ready, so its setup leaves no marks. The hook holds a
        // reference to marks and must be taken off before that list goes away.
        setBusyHook(
            [&](bool busy) { marks << (busy ? QStringLiteral("+") : QStringLiteral("-")); });
        QVERIFY(db.Executa(QStringLiteral("INSERT INTO Bancos (Codigo, Nome) VALUES (1, 'A')")) ==
                1);
        QVERIFY(!db.AbreConsulta(QStringLiteral("SELECT Nome FROM Bancos")).eof());
        QVERIFY_THROWS_EXCEPTION(DbError, db.AbreConsulta(QStringLiteral("SELECT x FROM nada")));
        setBusyHook({});
        // One pair for the insert, one for the query and one for the query that throws. A missing
        // last "-" would mean that the error path leaves the pointer busy.
        QCOMPARE(marks.join(QString()), QStringLiteral("+-+-+-"));
    }

    void namesHoldingQuoteCharactersAreQuoted_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("column");
        // One name for each closing quote in use (bracket, backtick, double quote), one wholly in
        // brackets that belong to the name, and one with a blank.
        const QStringList names = {QStringLiteral("Fecha]Colchete"), QStringLiteral("[Entre]"),
                                   QStringLiteral("Crase`Aqui"), QStringLiteral("Aspas\"Duplas"),
                                   QStringLiteral("Com Espaco")};
        for (const QString& e : test::engines())
            for (const QString& n : names)
                // Qt's SQLite driver drops double quotes from the column names it
                // lists, so such a name cannot come back from "SELECT *" there.
                if (e != QLatin1String("sqlite") || !n.contains(QLatin1Char('"')))
                    QTest::newRow(qPrintable(e + QStringLiteral(": ") + n)) << e << n;
    }
    void namesHoldingQuoteCharactersAreQuoted()
    {
        QFETCH(QString, engine);
        QFETCH(QString, column);
        QPX_SCRATCH_DATABASE(scratch, engine);
        Database& db = scratch.db();
        const Dialect& d = db.dialect();
        // The table name holds all three quote characters at once, so the name is tested on every
        // engine whichever of them it quotes with.
        const QString table = QStringLiteral("Tabela]`\"Estranha");
        QPX_VERIFY_DB(db.run(QStringLiteral("CREATE TABLE %1 (%2 INTEGER)")
                                 .arg(d.id(table), d.quotedName(column))),
                      db);
        // The insert must find the column under the same quoted name that created it.
        QCOMPARE(db.Executa(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
                                .arg(d.id(table), d.quotedName(column)),
                            {7}),
                 1);
        {
            // The name as the engine lists it in "SELECT *" goes back into a query.
            Recordset all = db.AbreConsulta(QStringLiteral("SELECT * FROM ") + d.id(table));
            // Must be the bare name, with no quote added, doubled or lost; otherwise quoting it
            // again below would name another column.
            QCOMPARE(all.field(0).name, column);
            Recordset one = db.AbreConsulta(QStringLiteral("SELECT %1.%2 FROM %1 WHERE %2 = ?")
                                                .arg(d.id(table), d.quotedName(all.field(0).name)),
                                            {7});
            QCOMPARE(one.field(0).value.toInt(), 7);
        }
        // Both recordsets have ended with the block above, so neither is still reading the table
        // when it is dropped. The row count says nothing for a DROP, so lastError() is what gets
        // checked.
        db.Executa(QStringLiteral("DROP TABLE ") + d.id(table));
        QPX_VERIFY_DB(db.lastError().isEmpty(), db);
    }

    void connectionTextsHideThePassword_data() { test::addEngineRows(); }
    void connectionTextsHideThePassword()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(scratch, engine);
        // Empty for an engine without a password. Every string contains the empty one, so the
        // checks below would fail there and are skipped.
        const QString password = scratch.params().password;
        const QString text = scratch.db().StringConexao();
        QVERIFY(!text.isEmpty());
        if (!password.isEmpty()) {
            QVERIFY(!text.contains(password));
            QVERIFY(!scratch.params().describe().contains(password));
        }
        // Never opened, only described, so no ODBC driver is needed. The password sits in the
        // middle of the text: it must be hidden while the server's name stays readable.
        ConnectionParams odbc;
        odbc.engine = Engine::Odbc;
        odbc.odbcConnectString =
            QStringLiteral("Driver={SQL Server};Server=posto;Uid=sa;PWD=segredo;Database=qpx");
        QVERIFY(!odbc.describe().contains(QStringLiteral("segredo")));
        QVERIFY(odbc.describe().contains(QStringLiteral("Server=posto")));
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
