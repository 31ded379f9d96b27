#pragma once
// The flexible grid of registers and lookups: a model over a source of rows and
// a view.
//
// Rows are the records from 0; the header is not a row. A register grid ends
// with one empty row after the last record (setTrailingEmptyRow, on by
// default); a lookup grid turns it off.
//
// The model never keeps a statement open: a source answers each request for
// rows with a complete query whose statement is finished before the rows are
// shown (an open read on a shared file database blocks every other station's
// writes). The grid counts the rows so that its scroll bar spans them all, and
// reads only what is shown: the first rows forward, the last rows by the
// reversed order (Ctrl+End costs one page), a page in the middle where the user
// drags to it, and from there forward or backward by the rows' keys.
//
//   auto* model = new ui::GridModel(this);
//   model->setColumns({{"Código", 700},
//                      {"Preço", 1200, ui::GridAlign::General,
//                       [](const QVariant& v) { return formatMoney(v); }}});
//   if (!model->setSource(std::move(source)))       // reads the first page
//       show(model->lastError());                    // the rows shown before stay
//   connect(model, &ui::GridModel::fetchFailed, ...); // a later page failed
//   auto* MSFlexGrid = new ui::GridView(this);
//   MSFlexGrid->setModel(model);
//   MSFlexGrid->setHeaderHeight(500);
//   connect(MSFlexGrid, &ui::GridView::rowColChange, this, &Screen::onRowChange);
//   model->isEmptyRow(row); model->value(row, 0); model->rowValues(row);
#include <QAbstractTableModel>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTableView>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qpx::ui {

// General: a text that reads as a number goes to the right, any other to the left.
enum class GridAlign { General, Left, Center, Right };

using CellFormat = std::function<QString(const QVariant&)>;

struct GridColumn
{
    GridColumn(QString header = {}, int width = 1000, GridAlign align = GridAlign::General,
               CellFormat format = {})
        : header(std::move(header)), width(width), align(align), format(std::move(format))
    {
    }

    QString header;
    int width = 1000; // twips; 0 hides the column
    GridAlign align = GridAlign::General;
    CellFormat format; // empty: the value's plain text (dates dd/MM/yyyy, decimal comma)
};

// The text a cell of `column` shows for `value`: its format, or the value's
// plain text.
QString cellText(const GridColumn& column, const QVariant& value);

// A failure as the screens report it: the engine's number (3075 for a
// malformed condition) and its text.
struct GridError
{
    int number = 0;
    QString text;
    bool isValid() const { return number != 0 || !text.isEmpty(); }
};

// One row of a source: the values shown (and handed to the screen) and the
// values of the order's terms that place the row (empty for sources that do
// not read by keys).
struct GridRow
{
    QVariantList values;
    QVariantList keys;
};

// Where a grid's rows come from. Each call is one complete query; none keeps
// anything open. A failed call returns nullopt and error() tells why.
class GridSource
{
  public:
    virtual ~GridSource() = default;
    // Field names of the rows, for a grid without declared columns.
    virtual QStringList fieldNames() const { return {}; }
    // Rows of the whole result.
    virtual std::optional<qint64> count() = 0;
    // The same count as a task that can run on another thread on a connection
    // of its own; empty when the source has none.
    virtual std::function<std::optional<qint64>()> countTask() const { return {}; }
    // Up to n rows right after `row`, in the grid's order; from the first row
    // when `row` is null.
    virtual std::optional<QList<GridRow>> after(const GridRow* row, int n) = 0;
    // Up to n rows right before `row`, in the grid's order; the last rows when
    // `row` is null.
    virtual std::optional<QList<GridRow>> before(const GridRow* row, int n) = 0;
    // Up to n rows from position `first`: a source that can jump there without
    // reading the rows before (LIMIT/OFFSET), for a drag into the middle.
    virtual bool canSeek() const { return false; }
    virtual std::optional<QList<GridRow>> at(qint64 first, int n);
    // Every row from the first, in one statement read to its end and handed
    // to `row` one at a time (it returns false to stop): for a source whose
    // engine lets other stations write meanwhile, where one statement costs
    // less than many pages. False when the read failed or the source has
    // none (readsThrough()).
    virtual bool readsThrough() const { return false; }
    virtual bool readThrough(const std::function<bool(const GridRow&)>& row);
    virtual GridError error() const = 0;
};

// A source over a whole SELECT of the caller's ("?" bound in order), paged by
// LIMIT/OFFSET: for queries whose order has no keys to read by.
std::unique_ptr<GridSource> sqlSource(const QSqlDatabase& db, const QString& sql,
                                      const QVariantList& params = {});

// Gives a task to run elsewhere, telling it whether it may read; false when it
// cannot take it (the task is then never run).
using ReadAheadRunner = std::function<bool(std::function<void(bool mayRead)>)>;

// `source` with its first `n` rows read ahead by `run`, while the screen is
// still being made. Nothing else touches `source` until that read is done; the
// first after(nullptr, n) returns the rows read, every other call goes to
// `source` (a read ahead that failed too: it is read again, and its failure
// told, on the caller's thread).
std::unique_ptr<GridSource> readAheadSource(std::unique_ptr<GridSource> source, int n,
                                            const ReadAheadRunner& run);

class GridModel : public QAbstractTableModel
{
    Q_OBJECT
  public:
    explicit GridModel(QObject* parent = nullptr);
    ~GridModel() override;

    // Declares the shown columns; record field i is shown in column i. Without
    // declared columns every field of the source is shown under its name.
    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return m_columns; }

    void setTrailingEmptyRow(bool on);
    bool trailingEmptyRow() const { return m_trailingEmptyRow; }
    // Rows read at a time, unless set otherwise.
    static constexpr int kPageSize = 128;
    void setPageSize(int rows) { m_pageSize = qMax(1, rows); }
    int pageSize() const { return m_pageSize; }

    // Shows the rows of `source`: reads its first page now and counts the rows
    // once the screen has been shown. On failure the model keeps its rows and
    // lastError() tells why.
    bool setSource(std::unique_ptr<GridSource> source);
    // setSource over sqlSource(db, sql, params).
    bool setQuery(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {});
    GridError lastError() const { return m_error; }
    // Drops the records (the header and the empty row stay) and the source.
    void clear();

    // Counts the rows now if they are not counted yet; false when that failed.
    bool ensureCounted();
    // Rows of the whole result when counted, else the rows read so far.
    qint64 totalRows() const;

    // Rows written by the screen itself, added after the last record.
    void appendRecord(const QVariantList& values);
    // Changes a value of a record row; false for the empty row or out of range.
    bool setValue(int row, int column, const QVariant& value);

    bool hasRecords() const { return totalRows() > 0; }
    // Records read so far.
    int recordCount() const;
    bool isEmptyRow(int row) const;
    // Raw values of a record row (every field of the source), read when needed;
    // empty for the empty row.
    QVariantList rowValues(int row) const;
    QVariant value(int row, int column) const;
    // The text the cell shows.
    QString text(int row, int column) const;
    // Width in twips of a shown column.
    int columnWidth(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

  signals:
    // Reading rows after the first page failed: the rows read stay, no more are
    // read until the next source.
    void fetchFailed(const qpx::ui::GridError& error);

  private:
    struct Segment
    {
        qint64 start = 0;
        QList<GridRow> rows;
        qint64 end() const { return start + rows.size(); }
    };

    const GridRow* find(qint64 row) const;
    const GridRow* load(qint64 row) const;
    bool loadRow(qint64 row);
    bool fail(const GridError& error);
    void insertSegment(Segment segment);
    void loadPending();
    void countLater();
    void postCount() const;
    void startCount();
    void counted(quint64 generation, qint64 total);

    QList<GridColumn> m_columns;
    QStringList m_fieldNames;
    std::unique_ptr<GridSource> m_source;
    std::vector<Segment> m_segments; // ordered, not touching one another
    qint64 m_total = -1;             // -1: not counted yet
    bool m_failed = false;
    bool m_trailingEmptyRow = true;
    int m_pageSize = kPageSize;
    GridError m_error;
    mutable QList<qint64> m_pendingRows; // asked for while painting, not read yet
    mutable bool m_pendingPosted = false;
    // The count waits for the first paint, or this long when none comes.
    static constexpr int kCountWithoutPaintMs = 100;
    bool m_countWaiting = false;
    mutable bool m_countPosted = false;
    // The count on its own thread, for ensureCounted to wait for.
    struct RunningCount;
    std::shared_ptr<RunningCount> m_runningCount;
    quint64 m_generation = 0;
};

class GridView : public QTableView
{
    Q_OBJECT
  public:
    explicit GridView(QWidget* parent = nullptr);

    // Column widths follow the model's columns (twips) on every reset.
    void setModel(QAbstractItemModel* model) override;
    GridModel* gridModel() const;

    void setHeaderHeight(int twips);

    // -1 when there is no current cell.
    int currentRow() const;
    int currentColumn() const;
    void setCurrentCell(int row, int column);

  signals:
    // The current cell moved, by the user or by the program.
    void rowColChange(int row, int column);
    void cellClicked(int row, int column);
    void cellDoubleClicked(int row, int column);
    // Sent before the grid acts on a key; a receiver that accepts the event
    // keeps the grid from acting on it.
    void keyPressed(QKeyEvent* event);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;

  private:
    void applyColumnWidths();
};

} // namespace qpx::ui
