// The grid model and view over a real query, on SQLite and on MariaDB: what the
// screens rely on (one page read on open, the empty last row, the values and
// texts of a row, the current-cell signals) as a user drives it by keys.
#include "testdb.h"
#include "ui/grid.h"
#include "ui/units.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <map>
#include <memory>
#include <thread>

using namespace qpx::ui;

// Declares `db` and `table`: the scratch database of `engine` and its table of
// `rows` banks; or ends the test (skipping only when MariaDB may be absent).
#define BANCOS_TABLE(engine, rows)                                                                 \
    if (scratch(engine).unavailable() && !qpx::test::mariadbRequired())                            \
        QSKIP(qPrintable(scratch(engine).error()));                                                \
    QVERIFY2(scratch(engine).isReady(), qPrintable(scratch(engine).error()));                      \
    QString tableError;                                                                            \
    const QString table = bancos(engine, rows, &tableError);                                       \
    QVERIFY2(!table.isEmpty(), qPrintable(tableError));                                            \
    const QSqlDatabase db = scratch(engine).db().connection()

namespace {

// Three banks from memory, telling which thread asked for the first page.
class MemorySource : public GridSource
{
  public:
    // The total is fixed at three, the same number that after() can hand out, so a count and a
    // full read agree.
    std::optional<qint64> count() override { return 3; }
    // A null `row` asks for the start of the list. With any other row the loop condition fails at
    // once and the page is empty, since three banks are the whole content. A short request is
    // honoured: n = 2 gives codes 1 and 2, n = 50 gives three rows.
    std::optional<QList<GridRow>> after(const GridRow* row, int n) override
    {
        // The call is counted and its thread noted before the failure check, so a failing read
        // leaves its trace too. Calls with a row count as well, not just those for the first page.
        ++firstPages;
        asker = std::this_thread::get_id();
        if (failing) {
            // An empty optional means the read failed, while an empty list means there are no more
            // rows. The reason stays in m_error for error() to return.
            m_error = {7, QStringLiteral("falhou")};
            return std::nullopt;
        }
        QList<GridRow> rows;
        for (int i = 0; !row && i < qMin(n, 3); ++i)
            rows << GridRow{{i + 1, QStringLiteral("Banco %1").arg(i + 1)}, {}};
        return rows;
    }
    std::optional<QList<GridRow>> before(const GridRow*, int) override { return QList<GridRow>{}; }
    GridError error() const override { return m_error; }

    // These are written by whichever thread runs after(), with no lock. A test that reads ahead on
    // another thread must join it before looking at them.
    int firstPages = 0;
    std::thread::id asker;
    // Set this before the source goes into readAheadSource(), because the read may start on the
    // other thread at once.
    bool failing = false;

  private:
    GridError m_error;
};

} // namespace

// Each test slot with a _data partner runs once per row that the partner adds, so most grid tests
// repeat for each engine. The tests share the scratch databases and tables below, which are filled
// on first use and then only read. A test that changed a table would alter what later ones find.
class TstWidgetsGrid : public QObject
{
    Q_OBJECT

    // One scratch database per engine for the whole run (making one is slow on
    // MariaDB), with one table per size: Bancos0, Bancos3, Bancos100000.
    std::map<QString, std::unique_ptr<qpx::test::ScratchDatabase>> m_scratch;
    // Tables already made and filled, as engine, dot, table name. The engine is part of the key
    // because the same table name exists in more than one database.
    QSet<QString> m_tables;

    // Makes the database on the first request for an engine and returns that same object
    // afterwards, which lets BANCOS_TABLE call this several times in a row. One that could not be
    // made keeps its slot too, so its error can still be read and it is not constructed again.
    qpx::test::ScratchDatabase& scratch(const QString& engine)
    {
        // The reference matters: operator[] inserts an empty pointer for a new engine, and the
        // assignment below fills that slot in the map itself.
        auto& slot = m_scratch[engine];
        if (!slot) slot = std::make_unique<qpx::test::ScratchDatabase>(engine, false);
        return *slot;
    }

    // The table Bancos<rows> (Codigo, Nome) with the codes 1..rows, named
    // "Banco 000001" and on; an empty name and `error` set when it cannot be made.
    QString bancos(const QString& engine, int rows, QString* error)
    {
        // With rows = 3 the table is Bancos3. A second test asking for the same size on the same
        // engine returns at the lookup below without touching the database.
        const QString table = QStringLiteral("Bancos%1").arg(rows);
        const QString key = engine + u'.' + table;
        if (m_tables.contains(key)) return table;
        qpx::test::ScratchDatabase& db = scratch(engine);
        QSqlQuery q(db.db().connection());
        if (!q.exec(
                QStringLiteral("CREATE TABLE %1 (Codigo INTEGER, Nome VARCHAR(40))").arg(table))) {
            *error = q.lastError().text();
            return {};
        }
        // Each engine numbers the rows its own way: SQLite by a recursive query, MariaDB by its
        // sequence tables. Both pad the number to six digits, so code 7 is "Banco 000007" and
        // ordering by Nome gives the same order as by Codigo.
        const bool sqlite = db.params().engine == qpx::Engine::SQLite;
        const QString fill =
            sqlite ? QStringLiteral("INSERT INTO %1 (Codigo, Nome) "
                                    "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
                                    "FROM n WHERE x < %2) SELECT x, printf('Banco %06d', x) FROM n")
                   : QStringLiteral("INSERT INTO %1 (Codigo, Nome) SELECT seq, "
                                    "CONCAT('Banco ', LPAD(seq, 6, '0')) FROM seq_1_to_%2");
        // A size of 0 must skip the fill, as the recursive query yields its starting 1 before it
        // tests the limit and would leave one row in Bancos0.
        if (rows > 0 && !q.exec(fill.arg(table).arg(rows))) {
            *error = q.lastError().text();
            return {};
        }
        // Recorded only once the fill has succeeded, so a table that was created but not filled is
        // not handed out as ready.
        m_tables.insert(key);
        return table;
    }

  private slots:
    // The first page read ahead on another thread is the one the model shows;
    // any other read goes to the source itself, on the caller's thread.
    void readAheadFirstPage()
    {
        // Each use must be joined before the next one: assigning to a std::thread that is still
        // joinable, or destroying it, ends the program.
        std::thread elsewhere;
        // Stands in for a task runner. Returning true says the task was taken; the last case below
        // returns false to decline it.
        auto runElsewhere = [&elsewhere](std::function<void(bool)> task) {
            elsewhere = std::thread([task] { task(true); });
            return true;
        };
        auto memory = std::make_unique<MemorySource>();
        // Ownership moves into the read-ahead source, so this plain pointer is kept to look at the
        // counters. It is valid only while the model still holds that source.
        MemorySource* source = memory.get();
        GridModel model;
        QVERIFY(
            model.setSource(readAheadSource(std::move(memory), model.pageSize(), runElsewhere)));
        // After the join the counters can be read from this thread, and `elsewhere` is free for
        // the next case.
        elsewhere.join();
        // One read in total: the model was served the page fetched by the other thread and did not
        // ask the source for it a second time.
        QCOMPARE(source->firstPages, 1);
        QVERIFY(source->asker != std::this_thread::get_id());
        QCOMPARE(model.totalRows(), 3);
        QCOMPARE(model.text(2, 1), QStringLiteral("Banco 3"));

        // Taken once: the same page asked again is read again, here.
        auto counted = std::make_unique<MemorySource>();
        source = counted.get();
        auto again = readAheadSource(std::move(counted), 5, runElsewhere);
        elsewhere.join();
        // Five rows are asked for and three exist, so the page comes back short. The count still
        // at 1 on the next line shows that it was the page read ahead.
        QCOMPARE(again->after(nullptr, 5)->size(), 3);
        QCOMPARE(source->firstPages, 1);
        QCOMPARE(again->after(nullptr, 5)->size(), 3);
        QCOMPARE(source->firstPages, 2);
        QCOMPARE(source->asker, std::this_thread::get_id());
        // The size asked for is respected after the read-ahead page is spent: two of the three
        // banks come back.
        QCOMPARE(again->after(nullptr, 2)->size(), 2);

        // A read ahead that fails shows as the source's failure.
        auto failing = std::make_unique<MemorySource>();
        failing->failing = true;
        QVERIFY(
            !model.setSource(readAheadSource(std::move(failing), model.pageSize(), runElsewhere)));
        elsewhere.join();
        // The 7 is the number MemorySource sets when it fails, here carried from the other thread
        // through the read-ahead source to the model.
        QCOMPARE(model.lastError().number, 7);
        QCOMPARE(model.totalRows(), 3); // the rows shown before stay

        // Nowhere to read ahead: the source reads when asked, on this thread.
        auto plain = std::make_unique<MemorySource>();
        source = plain.get();
        // This runner drops the task and returns false, so no thread starts and nothing needs
        // joining. The single read then happens inside setSource().
        QVERIFY(model.setSource(readAheadSource(std::move(plain), model.pageSize(),
                                                [](std::function<void(bool)>) { return false; })));
        QCOMPARE(source->firstPages, 1);
        QCOMPARE(source->asker, std::this_thread::get_id());
    }

    void opensWithOnePage_data() { qpx::test::addEngineRows(); }
    void opensWithOnePage()
    {
        QFETCH(QString, engine);
        // The table is far larger than a page, so a grid that read everything would show it
        // plainly in recordCount().
        BANCOS_TABLE(engine, 100000);
        GridModel model;
        model.setColumns({{QStringLiteral("Código"), 700}, {QStringLiteral("Nome"), 4000}});
        QVERIFY2(model.setQuery(
                     db, QStringLiteral("SELECT Codigo, Nome FROM %1 ORDER BY Codigo").arg(table)),
                 qPrintable(model.lastError().text));
        // recordCount() is the number of records the model holds, not the size of the table.
        // Before a view is shown that is exactly one page.
        QCOMPARE(model.recordCount(), model.pageSize());
        QVERIFY(model.hasRecords());

        // Once the grid is on screen the rows are counted: the scroll bar spans
        // them all, and the grid still reads only what it shows.
        GridView view;
        view.resize(400, 160);
        view.setModel(&model);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Gives the pending events a turn, so that the count of the rows is done before it is
        // compared.
        QCoreApplication::processEvents();
        // 100000 records plus the empty last row. Rows are numbered from 0, so the last record is
        // row 99999 and the empty one is row 100000.
        QCOMPARE(model.rowCount(), 100001);
        QVERIFY(!model.canFetchMore());
        QVERIFY(model.recordCount() < 1000);
        QVERIFY(model.isEmptyRow(100000));

        // Ctrl+End goes to the real end at the cost of the last page.
        view.setFocus();
        view.setCurrentCell(0, 0);
        QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
        QCoreApplication::processEvents();
        // The end is the empty row, one below the last bank. Since the code is the row plus one,
        // row 99999 holds bank 100000 and row 99998 holds code 99999.
        QCOMPARE(view.currentRow(), 100000);
        QCOMPARE(model.text(99999, 1), QStringLiteral("Banco 100000"));
        QCOMPARE(model.value(99998, 0).toInt(), 99999);
        QVERIFY(model.recordCount() < 1000);
        // A row in the middle is one page more.
        QCOMPARE(model.text(50000, 1), QStringLiteral("Banco 050001"));
        QVERIFY(model.recordCount() < 1000);
    }

    // Dragging the scroll bar shows the rows of where it is dropped: the end,
    // the middle, each painted row the right one, the rows above and below it
    // in order.
    void dragToAnyRow_data() { qpx::test::addEngineRows(); }
    void dragToAnyRow()
    {
        QFETCH(QString, engine);
        BANCOS_TABLE(engine, 100000);
        GridModel model;
        model.setColumns({{QStringLiteral("Código"), 700}, {QStringLiteral("Nome"), 4000}});
        QVERIFY(model.setQuery(
            db, QStringLiteral("SELECT Codigo, Nome FROM %1 ORDER BY Codigo").arg(table)));
        GridView view;
        view.resize(400, 200);
        view.setModel(&model);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Waits for the count, because until the rows are counted the scroll bar's maximum does
        // not span the whole table and the targets below would be wrong.
        QTRY_COMPARE(model.rowCount(), 100001);

        // Reads the name through the model index, the way a view asks for its cells.
        auto shown = [&](int row) { return model.index(row, 1).data().toString(); };
        QScrollBar* bar = view.verticalScrollBar();
        // The three targets are worked out once, before the first move. Each jump after the first
        // goes back to a region away from the one just shown.
        for (const int target : {bar->maximum(), bar->maximum() / 2, bar->maximum() / 3}) {
            bar->setValue(target);
            const int top = view.rowAt(0);
            // At the far end the lowest visible row is the empty one, 100000, which has no name to
            // compare, so the range is cut at the last record. If rowAt() finds no row it gives
            // -1, and the check below fails.
            const int bottom = qMin(view.rowAt(view.viewport()->height() - 1), 99999);
            QVERIFY(top >= 0 && bottom >= top);
            // The bottom row gets time to arrive, but the loop after it compares without waiting:
            // once the bottom row is right, the rows above it must be too. The expected name is
            // the row plus one in six digits, so row 50000 is "Banco 050001".
            QTRY_COMPARE(shown(bottom),
                         QStringLiteral("Banco %1").arg(bottom + 1, 6, 10, QChar(u'0')));
            for (int r = top; r <= bottom; ++r)
                QCOMPARE(shown(r), QStringLiteral("Banco %1").arg(r + 1, 6, 10, QChar(u'0')));
        }
        QVERIFY(model.recordCount() < 1000);
    }

    // The expected rowCount is the number of records plus one when the empty last row is on: 3
    // gives 4 and 0 gives 1. The lookup rows turn it off, so 3 stays 3 and an empty table shows no
    // row at all.
    void emptyLastRow_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("trailing");
        QTest::addColumn<int>("rowCount");
        for (const QString& e : qpx::test::engines()) {
            QTest::addRow("%s, 3 rows", qPrintable(e)) << e << 3 << true << 4;
            QTest::addRow("%s, empty table", qPrintable(e)) << e << 0 << true << 1;
            QTest::addRow("%s, lookup, 3 rows", qPrintable(e)) << e << 3 << false << 3;
            QTest::addRow("%s, lookup, empty", qPrintable(e)) << e << 0 << false << 0;
        }
    }
    void emptyLastRow()
    {
        QFETCH(QString, engine);
        QFETCH(int, rows);
        QFETCH(bool, trailing);
        QFETCH(int, rowCount);
        BANCOS_TABLE(engine, rows);
        GridModel model;
        model.setTrailingEmptyRow(trailing);
        QVERIFY(model.setQuery(
            db, QStringLiteral("SELECT Codigo, Nome FROM %1 ORDER BY Nome").arg(table)));
        QCOMPARE(model.rowCount(), rowCount);
        QCOMPARE(model.hasRecords(), rows > 0);
        QVERIFY(!model.canFetchMore());
        // Row `rows` is one past the last record. It is the empty row when that is on and does not
        // exist when it is off; in both cases its text and values come back empty.
        QCOMPARE(model.isEmptyRow(rows), trailing);
        QCOMPARE(model.text(rows, 0), QString());
        QCOMPARE(model.rowValues(rows), QVariantList());
        // Without declared columns the query's own names head the grid.
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
        // An empty table has no last record to look at. The only other size in the data is 3,
        // which is why the expected texts are fixed.
        if (rows > 0) {
            QCOMPARE(model.rowValues(rows - 1).value(1).toString(), QStringLiteral("Banco 000003"));
            QCOMPARE(model.data(model.index(rows - 1, 0)).toString(), QStringLiteral("3"));
        }
    }

    void boundValuesAndFailures_data() { qpx::test::addEngineRows(); }
    void boundValuesAndFailures()
    {
        QFETCH(QString, engine);
        BANCOS_TABLE(engine, 3);
        GridModel model;
        const QString sql =
            QStringLiteral("SELECT Codigo, Nome FROM %1 WHERE Nome > ? ORDER BY Nome").arg(table);
        // A value with a quote is a value, not a piece of the statement.
        QVERIFY(model.setQuery(db, sql, {QStringLiteral("Banco 000001' OR '1'='1")}));
        // The whole text sorts just after "Banco 000001" and before "Banco 000002", so banks 2 and
        // 3 match. Spliced into the statement, its OR would be true for every row and give three.
        QCOMPARE(model.recordCount(), 2);
        QVERIFY(model.setQuery(db, sql, {QStringLiteral("Banco 000002")}));
        QCOMPARE(model.recordCount(), 1);
        QCOMPARE(model.value(0, 0).toInt(), 3);

        // A failing query leaves what the grid showed and says why.
        QVERIFY(!model.setQuery(db, QStringLiteral("SELECT Codigo FROM Nada")));
        QVERIFY(model.lastError().isValid());
        QCOMPARE(model.recordCount(), 1);
        QCOMPARE(model.value(0, 0).toInt(), 3);

        model.clear();
        QVERIFY(!model.hasRecords());
        // The empty last row is on by default and stays after clear(), so the grid has one row but
        // no records.
        QCOMPARE(model.rowCount(), 1);
    }

    // General alignment goes by the content. Numbers go to the right, and so does text that reads
    // as one, such as "0341" or "1.234,56"; other text, dates and nulls go to the left. Texts
    // follow Brazilian style: 2.5 shows as "2,5" and dates as day, month, year.
    void textsAndAlignment_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("align");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("horizontal");
        const int general = int(GridAlign::General);
        QTest::newRow("name") << QVariant(QStringLiteral("Bradesco")) << general << "Bradesco"
                              << int(Qt::AlignLeft);
        QTest::newRow("integer") << QVariant(237) << general << "237" << int(Qt::AlignRight);
        QTest::newRow("code as text")
            << QVariant(QStringLiteral("0341")) << general << "0341" << int(Qt::AlignRight);
        QTest::newRow("brazilian amount")
            << QVariant(QStringLiteral("1.234,56")) << general << "1.234,56" << int(Qt::AlignRight);
        QTest::newRow("negative") << QVariant(QStringLiteral("-7")) << general << "-7"
                                  << int(Qt::AlignRight);
        QTest::newRow("decimal") << QVariant(2.5) << general << "2,5" << int(Qt::AlignRight);
        QTest::newRow("date") << QVariant(QDate(2000, 3, 12)) << general << "12/03/2000"
                              << int(Qt::AlignLeft);
        // Digits alone do not make a number: the slash keeps this one on the left.
        QTest::newRow("month text")
            << QVariant(QStringLiteral("03/2000")) << general << "03/2000" << int(Qt::AlignLeft);
        QTest::newRow("null") << QVariant() << general << "" << int(Qt::AlignLeft);
        // An alignment set on the column wins over the content, so "17" is centred here and 17
        // goes to the left in the next row.
        QTest::newRow("centred") << QVariant(QStringLiteral("17")) << int(GridAlign::Center) << "17"
                                 << int(Qt::AlignHCenter);
        QTest::newRow("left number")
            << QVariant(17) << int(GridAlign::Left) << "17" << int(Qt::AlignLeft);
    }
    void textsAndAlignment()
    {
        QFETCH(QVariant, value);
        QFETCH(int, align);
        QFETCH(QString, text);
        QFETCH(int, horizontal);
        GridModel model;
        model.setColumns({{QStringLiteral("Valor"), 1000, GridAlign(align)}});
        model.appendRecord({value});
        const QModelIndex cell = model.index(0, 0);
        QCOMPARE(model.data(cell).toString(), text);
        const auto alignment = model.data(cell, Qt::TextAlignmentRole).value<Qt::Alignment>();
        // The mask drops the vertical flags, so that only the horizontal side is compared.
        QCOMPARE(int(alignment & Qt::AlignHorizontal_Mask), horizontal);
    }

    // A column's format function changes the text and not the value: 15000 shows as "<15000>"
    // while value() still gives the number. The function checks for null itself, because toInt()
    // on a null gives 0, which would show as "<0>".
    void columnFormat()
    {
        GridModel model;
        model.setColumns(
            {{QStringLiteral("Capacidade"), 2000, GridAlign::General, [](const QVariant& v) {
                  return v.isNull() ? QString() : QStringLiteral("<%1>").arg(v.toInt());
              }}});
        model.appendRecord({15000});
        model.appendRecord({QVariant()});
        QCOMPARE(model.text(0, 0), QStringLiteral("<15000>"));
        QCOMPARE(model.text(1, 0), QString());
        QCOMPARE(model.value(0, 0).toInt(), 15000);
    }

    void rowsWrittenByTheScreen()
    {
        GridModel model;
        model.setColumns(
            {{QStringLiteral("Código"), 700}, {QStringLiteral("Provento/Desconto"), 3000}});
        model.appendRecord({QStringLiteral("001"), QStringLiteral("Salário")});
        model.appendRecord({QStringLiteral("005"), QStringLiteral("INSS")});
        // Two records written by appendRecord() plus the empty last row, with no query behind
        // them.
        QCOMPARE(model.rowCount(), 3);
        QVERIFY(model.isEmptyRow(2));
        QVERIFY(model.setValue(0, 0, QString()));
        QVERIFY(model.setValue(0, 1, QString()));
        QCOMPARE(model.text(0, 1), QString());
        // Blanking each cell of a record does not remove it: the row stays in place and the count
        // is still 3.
        QCOMPARE(model.rowCount(), 3);
        // Only existing cells can be written. Row 2 is the empty last row, and column 2 is past
        // the two declared columns, so both calls are refused and return false.
        QVERIFY(!model.setValue(2, 0, QStringLiteral("x")));
        QVERIFY(!model.setValue(0, 2, QStringLiteral("x")));
    }

    // The style's default row is almost two lines tall: a register's grid of
    // 2415 twips showed four banks.
    void rowsAreOneLineTall()
    {
        GridModel model;
        model.setColumns({{QStringLiteral("Nome"), 3000}});
        for (int i = 0; i < 20; ++i)
            model.appendRecord({QStringLiteral("Banco %1").arg(i)});
        GridView view;
        view.setModel(&model);
        view.resize(400, twipsToPixels(2415, Qt::Vertical));
        // The limit is taken from the view's own font, so the test holds whatever font the machine
        // has. Up to 4 pixels above the line height are allowed.
        const int line = view.fontMetrics().height();
        QVERIFY2(
            view.rowHeight(0) >= line && view.rowHeight(0) <= line + 4,
            qPrintable(QStringLiteral("%1 px for a line of %2").arg(view.rowHeight(0)).arg(line)));
    }

    void viewKeysAndSignals_data() { qpx::test::addEngineRows(); }
    void viewKeysAndSignals()
    {
        QFETCH(QString, engine);
        BANCOS_TABLE(engine, 3);
        GridModel model;
        model.setColumns({{QStringLiteral("Código"), 700}, {QStringLiteral("Nome"), 4000}});
        QVERIFY(model.setQuery(
            db, QStringLiteral("SELECT Codigo, Nome FROM %1 ORDER BY Nome").arg(table)));
        GridView view;
        view.setModel(&model);
        view.setHeaderHeight(500);
        view.resize(420, 200);
        view.show();
        // Key clicks and focus depend on an active window, so the test activates the view and
        // waits before sending input.
        QApplication::setActiveWindow(&view);
        QVERIFY(QTest::qWaitForWindowActive(&view));

        // Column widths and the header height are given in twips and compared in pixels. Heights
        // are converted with the vertical resolution, which may differ from the horizontal one.
        QCOMPARE(view.horizontalHeader()->sectionSize(0), twipsToPixels(700));
        QCOMPARE(view.horizontalHeader()->sectionSize(1), twipsToPixels(4000));
        QCOMPARE(view.horizontalHeader()->height(), twipsToPixels(500, Qt::Vertical));
        QCOMPARE(view.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));

        // The spy starts before the view gets the focus, so the count of 1 after setCurrentCell()
        // also shows that taking the focus emitted no rowColChange.
        QSignalSpy changes(&view, &GridView::rowColChange);
        // Getting the focus leaves the current cell on the last record.
        view.setFocus();
        QCOMPARE(view.currentRow(), 2);
        view.setCurrentCell(0, 0);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.last().at(0).toInt(), 0);
        // From row 0, three presses go through rows 1 and 2 to row 3, the empty last row. Each
        // move emits once, which with the first signal makes 4.
        QTest::keyClick(&view, Qt::Key_Down);
        QTest::keyClick(&view, Qt::Key_Down);
        QTest::keyClick(&view, Qt::Key_Down);
        QCOMPARE(view.currentRow(), 3);
        QVERIFY(model.isEmptyRow(view.currentRow()));
        QCOMPARE(changes.count(), 4);
        QCOMPARE(changes.last().at(0).toInt(), 3);
        QTest::keyClick(&view, Qt::Key_Right);
        // The signal's first argument is the row and the second the column.
        QCOMPARE(changes.last().at(1).toInt(), 1);

        // A receiver that takes a key keeps the grid from moving.
        QList<int> keys;
        // The receiver sees a key before the grid acts on it. Up is accepted, so the current row
        // stays at 3; Home is noted but not accepted, so Ctrl+Home still moves to row 0.
        auto taker = connect(&view, &GridView::keyPressed, this, [&keys](QKeyEvent* e) {
            keys.append(e->key());
            if (e->key() == Qt::Key_Up) e->accept();
        });
        QTest::keyClick(&view, Qt::Key_Up);
        QCOMPARE(view.currentRow(), 3);
        QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(view.currentRow(), 0);
        QVERIFY(keys.contains(Qt::Key_Up) && keys.contains(Qt::Key_Home));
        // The lambda holds a reference to the local `keys`, and its context object, the test,
        // outlives this function, so the connection is ended by hand.
        disconnect(taker);

        QSignalSpy doubles(&view, &GridView::cellDoubleClicked);
        QSignalSpy clicks(&view, &GridView::cellClicked);
        // visualRect() is in viewport coordinates, so the clicks are sent to the viewport and not
        // to the view, whose origin is offset by the header.
        const QRect second = view.visualRect(model.index(1, 1));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, second.center());
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, second.center());
        // Still one after both actions: the double click is reported by cellDoubleClicked and adds
        // no second cellClicked.
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.first().at(0).toInt(), 1);
        QCOMPARE(doubles.count(), 1);
        QCOMPARE(doubles.first().at(0).toInt(), 1);
        QCOMPARE(view.currentRow(), 1);
        QCOMPARE(model.text(view.currentRow(), 1), QStringLiteral("Banco 000002"));
    }
};

// Creates the QApplication that widgets need and runs the test slots. The moc output is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstWidgetsGrid)
#include "tst_widgets_grid.moc"
