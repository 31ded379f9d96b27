#pragma once
// The flexible grid: a model that reads a query a page at a time, and a view.
//
// Rows are the records from 0; the header is not a row. A register grid ends
// with one empty row after the last record (setTrailingEmptyRow, on by
// default); a lookup grid turns it off. Opening a big table fetches one page;
// the view asks for more as the user scrolls.
//
//   auto* model = new ui::GridModel(this);
//   model->setColumns({{"Código", 700},
//                      {"Preço", 1200, ui::GridAlign::General,
//                       [](const QVariant& v) { return formatMoney(v); }}});
//   if (!model->setQuery(database.connection(), "SELECT Codigo, Nome FROM Bancos ORDER BY Nome"))
//       show(dbErrorFrom(model->lastError(), engine));  // the rows shown before stay
//   auto* MSFlexGrid = new ui::GridView(this);
//   MSFlexGrid->setModel(model);
//   MSFlexGrid->setHeaderHeight(500);
//   connect(MSFlexGrid, &ui::GridView::rowColChange, this, &Screen::onRowChange);
//   model->isEmptyRow(row); model->value(row, 0); model->rowValues(row);
#include <QAbstractTableModel>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <functional>
#include <optional>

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

class GridModel : public QAbstractTableModel
{
    Q_OBJECT
  public:
    explicit GridModel(QObject* parent = nullptr);

    // Declares the shown columns; record field i is shown in column i. Without
    // declared columns every field of the query is shown under its name.
    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return m_columns; }

    void setTrailingEmptyRow(bool on);
    bool trailingEmptyRow() const { return m_trailingEmptyRow; }
    void setPageSize(int rows) { m_pageSize = qMax(1, rows); }
    int pageSize() const { return m_pageSize; }

    // Runs the query ("?" placeholders bound in order) and shows its first page.
    // On failure the model keeps its rows and lastError() tells why.
    bool setQuery(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {});
    QSqlError lastError() const { return m_error; }
    // Drops the records (the header and the empty row stay) and the query.
    void clear();

    // Rows written by the screen itself, added after the last record.
    void appendRecord(const QVariantList& values);
    // Changes a value of a record row; false for the empty row or out of range.
    bool setValue(int row, int column, const QVariant& value);

    bool hasRecords() const { return !m_rows.isEmpty(); }
    // Records fetched so far.
    int recordCount() const { return int(m_rows.size()); }
    bool isEmptyRow(int row) const;
    // Raw values of a record row (every field of the query); empty for the empty row.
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

  private:
    QList<QVariantList> fetchPage();
    void fetchAll();

    QList<GridColumn> m_columns;
    QStringList m_fieldNames;
    QList<QVariantList> m_rows;
    std::optional<QSqlQuery> m_query; // none once every row is read
    bool m_trailingEmptyRow = true;
    int m_pageSize = 128;
    QSqlError m_error;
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

  private:
    void applyColumnWidths();
};

} // namespace qpx::ui
