#include "ui/grid.h"

#include "ui/units.h"

#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QSqlRecord>

namespace qpx::ui {

namespace {

bool isNumberType(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Numbers as the screens write them ("1.234,56", "-7", "0,5") or as a database
// hands them over ("12.3400").
bool readsAsNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral(R"(^[+-]?\d[\d.]*(,\d*)?$|^[+-]?,\d+$)"));
    return number.match(text.trimmed()).hasMatch();
}

QString plainText(const QVariant& value)
{
    if (value.isNull()) return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("Verdadeiro") : QStringLiteral("Falso");
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', 15).replace(u'.', u',');
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    default:
        return value.toString();
    }
}

} // namespace

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

void GridModel::setColumns(const QList<GridColumn>& columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

void GridModel::setTrailingEmptyRow(bool on)
{
    if (on == m_trailingEmptyRow) return;
    beginResetModel();
    m_trailingEmptyRow = on;
    endResetModel();
}

bool GridModel::setQuery(const QSqlDatabase& db, const QString& sql, const QVariantList& params)
{
    QSqlQuery query(db);
    // Forward only: the rows are kept here as they are read, so the driver need
    // not keep a scrollable copy of the whole result.
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        m_error = query.lastError();
        return false;
    }
    for (const QVariant& p : params)
        query.addBindValue(p);
    if (!query.exec()) {
        m_error = query.lastError();
        return false;
    }

    beginResetModel();
    m_error = QSqlError();
    m_fieldNames.clear();
    const QSqlRecord record = query.record();
    m_query.reset();
    if (query.isSelect()) m_query.emplace(std::move(query));
    for (int i = 0; i < record.count(); ++i)
        m_fieldNames.append(record.fieldName(i));
    m_rows = fetchPage();
    endResetModel();
    return !m_error.isValid();
}

void GridModel::clear()
{
    beginResetModel();
    m_query.reset();
    m_fieldNames.clear();
    m_rows.clear();
    m_error = QSqlError();
    endResetModel();
}

QList<QVariantList> GridModel::fetchPage()
{
    QList<QVariantList> page;
    if (!m_query) return page;
    const int fields = m_query->record().count();
    while (page.size() < m_pageSize) {
        if (!m_query->next()) {
            if (m_query->lastError().isValid()) m_error = m_query->lastError();
            // Lets go of the statement and of what the engine holds for it.
            m_query.reset();
            break;
        }
        QVariantList values;
        values.reserve(fields);
        for (int i = 0; i < fields; ++i)
            values.append(m_query->value(i));
        page.append(std::move(values));
    }
    return page;
}

void GridModel::fetchAll()
{
    while (canFetchMore())
        fetchMore();
}

bool GridModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_query.has_value();
}

void GridModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent)) return;
    QList<QVariantList> page = fetchPage();
    if (page.isEmpty()) return;
    const int first = int(m_rows.size());
    beginInsertRows({}, first, first + int(page.size()) - 1);
    m_rows.append(std::move(page));
    endInsertRows();
}

void GridModel::appendRecord(const QVariantList& values)
{
    fetchAll();
    const int row = int(m_rows.size());
    beginInsertRows({}, row, row);
    m_rows.append(values);
    endInsertRows();
}

bool GridModel::setValue(int row, int column, const QVariant& value)
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= columnCount()) return false;
    QVariantList& values = m_rows[row];
    while (values.size() <= column)
        values.append(QVariant());
    values[column] = value;
    const QModelIndex cell = index(row, column);
    emit dataChanged(cell, cell);
    return true;
}

bool GridModel::isEmptyRow(int row) const
{
    return m_trailingEmptyRow && row == m_rows.size();
}

QVariantList GridModel::rowValues(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : QVariantList();
}

QVariant GridModel::value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size()) return {};
    return m_rows.at(row).value(column);
}

QString GridModel::text(int row, int column) const
{
    if (row < 0 || row >= m_rows.size()) return {};
    const QVariant raw = m_rows.at(row).value(column);
    if (column < m_columns.size() && m_columns.at(column).format)
        return m_columns.at(column).format(raw);
    return plainText(raw);
}

int GridModel::columnWidth(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns.at(column).width
                                                    : GridColumn().width;
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid()) return 0;
    return int(m_rows.size()) + (m_trailingEmptyRow ? 1 : 0);
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid()) return 0;
    return m_columns.isEmpty() ? int(m_fieldNames.size()) : int(m_columns.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return text(index.row(), index.column());
    case Qt::TextAlignmentRole: {
        const GridAlign align = index.column() < m_columns.size()
                                    ? m_columns.at(index.column()).align
                                    : GridAlign::General;
        Qt::Alignment h = Qt::AlignLeft;
        if (align == GridAlign::Right)
            h = Qt::AlignRight;
        else if (align == GridAlign::Center)
            h = Qt::AlignHCenter;
        else if (align == GridAlign::General) {
            const QVariant raw = value(index.row(), index.column());
            if (isNumberType(raw) || readsAsNumber(text(index.row(), index.column())))
                h = Qt::AlignRight;
        }
        return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) {
        if (section < m_columns.size()) return m_columns.at(section).header;
        return m_fieldNames.value(section);
    }
    return {};
}

GridView::GridView(QWidget* parent) : QTableView(parent)
{
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setHighlightSections(false);
    // Long header texts wrap inside the header row, as the screens ask for.
    horizontalHeader()->setDefaultAlignment(
        Qt::Alignment::fromInt(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next control, as on the other screens.
    setTabKeyNavigation(false);
    setWordWrap(true);
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& i) { emit cellClicked(i.row(), i.column()); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { emit cellDoubleClicked(i.row(), i.column()); });
}

void GridView::setModel(QAbstractItemModel* model)
{
    if (QAbstractItemModel* old = this->model())
        disconnect(old, &QAbstractItemModel::modelReset, this, nullptr);
    QTableView::setModel(model);
    if (model) connect(model, &QAbstractItemModel::modelReset, this, &GridView::applyColumnWidths);
    applyColumnWidths();
}

GridModel* GridView::gridModel() const
{
    return qobject_cast<GridModel*>(model());
}

void GridView::setHeaderHeight(int twips)
{
    horizontalHeader()->setFixedHeight(twipsToPixels(twips, Qt::Vertical));
}

int GridView::currentRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

int GridView::currentColumn() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : -1;
}

void GridView::setCurrentCell(int row, int column)
{
    if (model()) setCurrentIndex(model()->index(row, column));
}

void GridView::keyPressEvent(QKeyEvent* event)
{
    event->ignore();
    emit keyPressed(event);
    if (event->isAccepted()) return;
    QTableView::keyPressEvent(event);
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid()) emit rowColChange(current.row(), current.column());
}

void GridView::applyColumnWidths()
{
    const GridModel* grid = gridModel();
    if (!grid) return;
    for (int c = 0; c < grid->columnCount(); ++c)
        horizontalHeader()->resizeSection(c, twipsToPixels(grid->columnWidth(c)));
}

} // namespace qpx::ui
