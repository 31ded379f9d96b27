#include "ui/grid.h"

#include "services/format.h"
#include "services/money.h"
#include "services/textpieces.h"
#include "ui/units.h"

#include <QApplication>
#include <QDateTime>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMutex>
#include <QPointer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThreadPool>
#include <QTimer>
#include <QWaitCondition>

#include <algorithm>
#include <utility>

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
        return value.userType() == qMetaTypeId<Money>();
    }
}

// Numbers as the screens write them ("1.234,56", "-7", "0,5") or as a database
// hands them over ("12.3400").
bool readsAsNumber(const QString& shown)
{
    // Written out: a regular expression's compiling showed in the first paint.
    const QString t = shown.trimmed();
    const QStringView u = text::withoutSign(t);
    if (u.isEmpty()) return false;
    if (u.front() == u',') return u.size() > 1 && text::allAsciiDigits(u.mid(1));
    if (!text::isAsciiDigit(u.front())) return false;
    qsizetype i = 1;
    while (i < u.size() && (text::isAsciiDigit(u[i]) || u[i] == u'.'))
        ++i;
    return i == u.size() || (u[i] == u',' && text::allAsciiDigits(u.mid(i + 1)));
}

QString plainText(const QVariant& value)
{
    if (value.isNull()) return {};
    if (value.userType() == qMetaTypeId<Money>()) return Format(value.value<Money>());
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

// A SELECT of the caller's, read a page at a time by LIMIT/OFFSET, each page a
// statement of its own read to its end.
class SqlSource : public GridSource
{
  public:
    SqlSource(QSqlDatabase db, QString sql, QVariantList params)
        : m_db(std::move(db)), m_sql(std::move(sql)), m_params(std::move(params))
    {
    }

    QStringList fieldNames() const override { return m_fields; }

    std::optional<qint64> count() override
    {
        std::optional<QSqlQuery> q =
            run(QStringLiteral("SELECT COUNT(*) FROM (%1) grid_rows").arg(m_sql));
        if (!q) return std::nullopt;
        const qint64 n = q->next() ? q->value(0).toLongLong() : 0;
        return n;
    }
    std::optional<QList<GridRow>> after(const GridRow* row, int n) override
    {
        // The position travels in the row's keys: this source has no others.
        return at(row ? row->keys.value(0).toLongLong() + 1 : 0, n);
    }
    std::optional<QList<GridRow>> before(const GridRow* row, int n) override
    {
        qint64 end = 0;
        if (row) {
            end = row->keys.value(0).toLongLong();
        } else {
            const std::optional<qint64> total = count();
            if (!total) return std::nullopt;
            end = *total;
        }
        const qint64 first = qMax<qint64>(0, end - n);
        return at(first, int(end - first));
    }
    bool canSeek() const override { return true; }
    std::optional<QList<GridRow>> at(qint64 first, int n) override
    {
        QList<GridRow> rows;
        if (n <= 0) return rows;
        std::optional<QSqlQuery> q =
            run(m_sql + QStringLiteral(" LIMIT %1 OFFSET %2").arg(n).arg(first));
        if (!q) return std::nullopt;
        const QSqlRecord record = q->record();
        if (m_fields.isEmpty())
            for (int i = 0; i < record.count(); ++i)
                m_fields << record.fieldName(i);
        while (q->next()) {
            GridRow r;
            for (int i = 0; i < record.count(); ++i)
                r.values << q->value(i);
            r.keys << first + rows.size();
            rows << std::move(r);
        }
        if (q->lastError().isValid()) {
            m_error = {0, q->lastError().text()};
            return std::nullopt;
        }
        return rows;
    }
    GridError error() const override { return m_error; }

  private:
    std::optional<QSqlQuery> run(const QString& sql)
    {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        bool ok = q.prepare(sql);
        if (ok) {
            for (const QVariant& p : m_params)
                q.addBindValue(p);
            ok = q.exec();
        }
        if (!ok) {
            m_error = {0, q.lastError().text()};
            return std::nullopt;
        }
        return q;
    }

    QSqlDatabase m_db;
    QString m_sql;
    QVariantList m_params;
    QStringList m_fields;
    GridError m_error;
};

} // namespace

std::optional<QList<GridRow>> GridSource::at(qint64, int)
{
    return std::nullopt;
}

bool GridSource::readThrough(const std::function<bool(const GridRow&)>&)
{
    return false;
}

namespace {

class ReadAheadSource final : public GridSource
{
  public:
    ReadAheadSource(std::unique_ptr<GridSource> source, int n, const ReadAheadRunner& run)
        : m_source(std::move(source)), m_n(n), m_shared(std::make_shared<Shared>())
    {
        GridSource* inner = m_source.get();
        const bool given = run([shared = m_shared, inner, n](bool mayRead) {
            std::optional<QList<GridRow>> rows;
            if (mayRead) {
                try {
                    rows = inner->after(nullptr, n);
                } catch (...) {
                    // Read again when asked, and reported there.
                }
            }
            QMutexLocker guard(&shared->lock);
            shared->state = mayRead && rows ? State::Read : State::Dropped;
            shared->rows = std::move(rows);
            shared->done.wakeAll();
        });
        if (!given) m_shared.reset();
    }
    ~ReadAheadSource() override { settle(); }

    QStringList fieldNames() const override
    {
        settle();
        return m_source->fieldNames();
    }
    std::optional<qint64> count() override
    {
        settle();
        return m_source->count();
    }
    std::function<std::optional<qint64>()> countTask() const override
    {
        settle();
        return m_source->countTask();
    }
    std::optional<QList<GridRow>> after(const GridRow* row, int n) override
    {
        if (const std::shared_ptr<Shared> shared = settle(); !row && n == m_n && shared) {
            // Read once: a later first page is read again.
            m_shared.reset();
            if (shared->state == State::Read) return std::move(shared->rows);
        }
        return m_source->after(row, n);
    }
    std::optional<QList<GridRow>> before(const GridRow* row, int n) override
    {
        settle();
        return m_source->before(row, n);
    }
    bool canSeek() const override
    {
        settle();
        return m_source->canSeek();
    }
    std::optional<QList<GridRow>> at(qint64 first, int n) override
    {
        settle();
        return m_source->at(first, n);
    }
    GridError error() const override
    {
        settle();
        return m_source->error();
    }

  private:
    enum class State { Waiting, Read, Dropped };
    struct Shared
    {
        QMutex lock;
        QWaitCondition done;
        State state = State::Waiting;
        std::optional<QList<GridRow>> rows;
    };

    // Waits until the read ahead is over; its shared part, or null when there
    // is none (never given, or already taken).
    std::shared_ptr<Shared> settle() const
    {
        if (!m_shared) return {};
        QMutexLocker guard(&m_shared->lock);
        while (m_shared->state == State::Waiting)
            m_shared->done.wait(&m_shared->lock);
        return m_shared;
    }

    std::unique_ptr<GridSource> m_source;
    int m_n;
    std::shared_ptr<Shared> m_shared;
};

} // namespace

std::unique_ptr<GridSource> readAheadSource(std::unique_ptr<GridSource> source, int n,
                                            const ReadAheadRunner& run)
{
    return std::make_unique<ReadAheadSource>(std::move(source), n, run);
}

std::unique_ptr<GridSource> sqlSource(const QSqlDatabase& db, const QString& sql,
                                      const QVariantList& params)
{
    return std::make_unique<SqlSource>(db, sql, params);
}

struct GridModel::RunningCount
{
    QMutex mutex;
    QWaitCondition finished;
    bool done = false;
    std::optional<qint64> total;
};

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

GridModel::~GridModel() = default;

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
    return setSource(sqlSource(db, sql, params));
}

bool GridModel::setSource(std::unique_ptr<GridSource> source)
{
    const std::optional<QList<GridRow>> first = source->after(nullptr, m_pageSize);
    if (!first) {
        m_error = source->error();
        return false;
    }
    beginResetModel();
    m_error = {};
    m_failed = false;
    m_segments.clear();
    m_pendingRows.clear();
    ++m_generation;
    m_countWaiting = false;
    m_runningCount.reset();
    m_fieldNames = source->fieldNames();
    m_source = std::move(source);
    // A short first page is the whole result: nothing to count.
    m_total = first->size() < m_pageSize ? first->size() : -1;
    if (!first->isEmpty()) m_segments.push_back({0, *first});
    endResetModel();
    if (m_total < 0) countLater();
    return true;
}

void GridModel::countLater()
{
    // Counting a big result takes longer than reading its first page: the
    // screen is shown at once, and the scroll bar grows when the count comes.
    // The count starts once the view has painted the first rows (data() asks
    // for them while it paints), so that it does not compete with that paint;
    // a model no view paints is counted a moment later all the same.
    m_countWaiting = true;
    m_countPosted = false;
    const quint64 generation = m_generation;
    QTimer::singleShot(kCountWithoutPaintMs, this, [this, generation] {
        if (generation == m_generation) startCount();
    });
}

void GridModel::postCount() const
{
    if (!m_countWaiting || m_countPosted) return;
    m_countPosted = true;
    // Queued from within the paint: it runs once the paint is over.
    const quint64 generation = m_generation;
    auto* self = const_cast<GridModel*>(this);
    QTimer::singleShot(0, self, [self, generation] {
        if (generation == self->m_generation) self->startCount();
    });
}

void GridModel::startCount()
{
    if (!m_countWaiting) return;
    m_countWaiting = false;
    if (m_total >= 0 || !m_source || m_failed) return;
    const quint64 generation = m_generation;
    if (std::function<std::optional<qint64>()> task = m_source->countTask()) {
        QPointer<GridModel> self(this);
        auto running = std::make_shared<RunningCount>();
        m_runningCount = running;
        QThreadPool::globalInstance()->start([task = std::move(task), self, generation, running] {
            const std::optional<qint64> total = task();
            {
                const QMutexLocker lock(&running->mutex);
                running->total = total;
                running->done = true;
            }
            running->finished.wakeAll();
            if (!total) return; // counted again, and reported, when it is needed
            QMetaObject::invokeMethod(
                qApp,
                [self, generation, n = *total] {
                    if (self) self->counted(generation, n);
                },
                Qt::QueuedConnection);
        });
        return;
    }
    ensureCounted();
}

void GridModel::counted(quint64 generation, qint64 total)
{
    if (generation != m_generation || m_total >= 0) return;
    const int before = rowCount();
    m_total = m_segments.empty() ? total : qMax(total, m_segments.back().end());
    const int after = rowCount();
    if (after > before) {
        beginInsertRows({}, before, after - 1);
        endInsertRows();
    }
}

bool GridModel::ensureCounted()
{
    if (m_total >= 0) return true;
    if (!m_source || m_failed) return false;
    // A count already under way is waited for rather than made twice.
    if (const std::shared_ptr<RunningCount> running = std::exchange(m_runningCount, {})) {
        std::optional<qint64> total;
        {
            QMutexLocker lock(&running->mutex);
            while (!running->done)
                running->finished.wait(&running->mutex);
            total = running->total;
        }
        if (total) {
            counted(m_generation, *total);
            return true;
        }
    }
    const std::optional<qint64> total = m_source->count();
    if (!total) return fail(m_source->error());
    // Rows read before the count stay where they are; a result that changed
    // meanwhile cannot hold fewer rows than were read.
    counted(m_generation, *total);
    return true;
}

qint64 GridModel::totalRows() const
{
    if (m_total >= 0) return m_total;
    return m_segments.empty() ? 0 : m_segments.back().end();
}

void GridModel::clear()
{
    beginResetModel();
    m_source.reset();
    m_fieldNames.clear();
    m_segments.clear();
    m_total = 0;
    m_failed = false;
    m_pendingRows.clear();
    ++m_generation;
    m_countWaiting = false;
    m_runningCount.reset();
    m_error = {};
    endResetModel();
}

bool GridModel::fail(const GridError& error)
{
    m_failed = true;
    m_error = error;
    emit fetchFailed(error);
    return false;
}

const GridRow* GridModel::find(qint64 row) const
{
    auto it = std::upper_bound(m_segments.begin(), m_segments.end(), row,
                               [](qint64 r, const Segment& s) { return r < s.start; });
    if (it == m_segments.begin()) return nullptr;
    --it;
    return row < it->end() ? &it->rows.at(row - it->start) : nullptr;
}

const GridRow* GridModel::load(qint64 row) const
{
    if (row < 0 || (m_total >= 0 && row >= m_total)) return nullptr;
    if (const GridRow* r = find(row)) return r;
    auto* self = const_cast<GridModel*>(this);
    if (!self->loadRow(row)) return nullptr;
    return find(row);
}

void GridModel::insertSegment(Segment segment)
{
    // Pages are asked for within a gap between the rows held, so a new one
    // only touches its neighbours: joined to them, lookups stay short.
    if (segment.rows.isEmpty()) return;
    auto it = std::upper_bound(m_segments.begin(), m_segments.end(), segment.start,
                               [](qint64 r, const Segment& s) { return r < s.start; });
    it = m_segments.insert(it, std::move(segment));
    if (it + 1 != m_segments.end() && it->end() >= (it + 1)->start) {
        it->rows += (it + 1)->rows.mid(it->end() - (it + 1)->start);
        m_segments.erase(it + 1);
    }
    if (it != m_segments.begin() && (it - 1)->end() >= it->start) {
        auto prev = it - 1;
        prev->rows += it->rows.mid(prev->end() - it->start);
        m_segments.erase(it);
    }
}

bool GridModel::loadRow(qint64 row)
{
    if (!m_source || m_failed) return false;
    if (m_total < 0 && !ensureCounted()) return false;
    if (row >= m_total) return false;
    const int page = m_pageSize;
    // The segment ending before the row and the one starting after it.
    auto next = std::upper_bound(m_segments.begin(), m_segments.end(), row,
                                 [](qint64 r, const Segment& s) { return r < s.start; });
    const Segment* prev = next == m_segments.begin() ? nullptr : &*(next - 1);
    const Segment* following = next == m_segments.end() ? nullptr : &*next;
    const qint64 gapStart = prev ? prev->end() : 0;
    const qint64 gapEnd = following ? following->start : m_total;

    std::optional<QList<GridRow>> rows;
    qint64 start = 0;
    if (prev && row - gapStart < page) {
        // On from the rows read before: by the keys of the last one.
        const int n = int(qMin<qint64>(page, gapEnd - gapStart));
        rows = m_source->after(&prev->rows.last(), n);
        start = gapStart;
    } else if (gapEnd - row <= page) {
        // Back from the rows after it, or from the end by the reversed order.
        const int n = int(qMin<qint64>(page, gapEnd - gapStart));
        rows = m_source->before(following ? &following->rows.first() : nullptr, n);
        if (rows) start = gapEnd - rows->size();
    } else if (!prev && row < page) {
        rows = m_source->after(nullptr, int(qMin<qint64>(page, gapEnd)));
        start = 0;
    } else if (m_source->canSeek()) {
        // A jump into the middle: one page there, read by position.
        start = qMax(gapStart, row - page / 2);
        const int n = int(qMin<qint64>(page, gapEnd - start));
        rows = m_source->at(start, n);
    } else {
        // A source that reads only by keys walks on from the nearest rows.
        while (prev && !find(row)) {
            if (!loadRow(prev->end())) return false;
            auto it = std::upper_bound(m_segments.begin(), m_segments.end(), row,
                                       [](qint64 r, const Segment& s) { return r < s.start; });
            prev = it == m_segments.begin() ? nullptr : &*(it - 1);
        }
        return find(row) != nullptr;
    }
    if (!rows) return fail(m_source->error());
    if (rows->isEmpty()) {
        // The result changed since it was counted; what is missing stays blank.
        return false;
    }
    insertSegment(Segment{qMax<qint64>(0, start), std::move(*rows)});
    return true;
}

void GridModel::loadPending()
{
    m_pendingPosted = false;
    QList<qint64> rows = std::move(m_pendingRows);
    m_pendingRows.clear();
    if (rows.isEmpty()) return;
    // Only the rows asked for: rows asked by two paints far apart (the top,
    // then the end after a drag) do not read everything between them.
    std::sort(rows.begin(), rows.end());
    for (const qint64 r : rows)
        if (!m_failed && !find(r) && !loadRow(r)) break;
    emit dataChanged(index(int(rows.first()), 0),
                     index(int(rows.last()), qMax(0, columnCount() - 1)));
}

bool GridModel::canFetchMore(const QModelIndex& parent) const
{
    // Before the count, the rows read are all a view can see: it may ask for
    // the next page the old way.
    return !parent.isValid() && m_source && m_total < 0 && !m_failed;
}

void GridModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent)) return;
    ensureCounted();
}

void GridModel::appendRecord(const QVariantList& values)
{
    // Rows of the screen's own come after every record of the source.
    if (m_source) {
        ensureCounted();
        for (qint64 r = 0; r < m_total && !m_failed; ++r)
            load(r);
        m_source.reset();
        m_total = m_segments.empty() ? 0 : m_segments.back().end();
    }
    if (m_total < 0) m_total = 0;
    const int row = int(m_total);
    beginInsertRows({}, row, row);
    if (m_segments.empty() || m_segments.back().end() != m_total)
        m_segments.push_back({m_total, {}});
    m_segments.back().rows.append(GridRow{values, {}});
    ++m_total;
    endInsertRows();
}

bool GridModel::setValue(int row, int column, const QVariant& value)
{
    if (row < 0 || row >= totalRows() || column < 0 || column >= columnCount()) return false;
    if (!load(row)) return false;
    for (Segment& s : m_segments) {
        if (row < s.start || row >= s.end()) continue;
        QVariantList& values = s.rows[row - s.start].values;
        while (values.size() <= column)
            values.append(QVariant());
        values[column] = value;
        const QModelIndex cell = index(row, column);
        emit dataChanged(cell, cell);
        return true;
    }
    return false;
}

int GridModel::recordCount() const
{
    qint64 n = 0;
    for (const Segment& s : m_segments)
        n += s.rows.size();
    return int(n);
}

bool GridModel::isEmptyRow(int row) const
{
    return m_trailingEmptyRow && row == totalRows();
}

QVariantList GridModel::rowValues(int row) const
{
    const GridRow* r = load(row);
    return r ? r->values : QVariantList();
}

QVariant GridModel::value(int row, int column) const
{
    const GridRow* r = load(row);
    return r ? r->values.value(column) : QVariant();
}

QString cellText(const GridColumn& column, const QVariant& value)
{
    return column.format ? column.format(value) : plainText(value);
}

QString GridModel::text(int row, int column) const
{
    const GridRow* r = load(row);
    if (!r) return {};
    const QVariant raw = r->values.value(column);
    if (column < m_columns.size()) return cellText(m_columns.at(column), raw);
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
    return int(qMin<qint64>(totalRows(), INT_MAX - 1)) + (m_trailingEmptyRow ? 1 : 0);
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid()) return 0;
    return m_columns.isEmpty() ? int(m_fieldNames.size()) : int(m_columns.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= totalRows()) return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::TextAlignmentRole)
        return {};
    postCount();
    const GridRow* r = find(index.row());
    if (!r) {
        // Painting asks for rows not read yet: they are read together once the
        // paint is over, and a failure is reported outside of it.
        if (m_failed) return {};
        // A paint asks for each cell of a row in turn.
        if (m_pendingRows.isEmpty() || m_pendingRows.last() != index.row())
            m_pendingRows << index.row();
        if (!m_pendingPosted) {
            m_pendingPosted = true;
            QTimer::singleShot(0, const_cast<GridModel*>(this), &GridModel::loadPending);
        }
        return {};
    }
    const QVariant raw = r->values.value(index.column());
    const QString shown = index.column() < m_columns.size() && m_columns.at(index.column()).format
                              ? m_columns.at(index.column()).format(raw)
                              : plainText(raw);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return shown;
    default: {
        const GridAlign align = index.column() < m_columns.size()
                                    ? m_columns.at(index.column()).align
                                    : GridAlign::General;
        Qt::Alignment h = Qt::AlignLeft;
        if (align == GridAlign::Right)
            h = Qt::AlignRight;
        else if (align == GridAlign::Center)
            h = Qt::AlignHCenter;
        else if (align == GridAlign::General && (isNumberType(raw) || readsAsNumber(shown)))
            h = Qt::AlignRight;
        return QVariant::fromValue(h | Qt::AlignVCenter);
    }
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

namespace {

// The caption row of a grid, whose height the screen gives. Qt's header
// works out the height its captions would need, measuring each one in bold
// (for a highlighted section), which loads the bold face of the screen's
// letter at the first screen only to learn a height that is set anyway.
class CaptionRow final : public QHeaderView
{
  public:
    explicit CaptionRow(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
    {
        // As the table view's own header.
        setSectionsClickable(true);
    }

    QSize sizeHint() const override
    {
        if (minimumHeight() == maximumHeight()) return QSize(length(), maximumHeight());
        return QHeaderView::sizeHint();
    }
};

} // namespace

GridView::GridView(QWidget* parent) : QTableView(parent)
{
    setHorizontalHeader(new CaptionRow(this));
    verticalHeader()->hide();
    // A row as tall as the grids the suite's users know (240 twips), never
    // shorter than a line of the grid's font; the style's default is almost
    // twice that and shows half the rows.
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(
        std::max(twipsToPixels(240, Qt::Vertical), fontMetrics().height() + 2));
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
    // The last row is the result's last, not the last one read so far.
    if (GridModel* grid = gridModel();
        grid && (event->key() == Qt::Key_End || event->key() == Qt::Key_PageDown))
        grid->ensureCounted();
    QTableView::keyPressEvent(event);
}

void GridView::focusInEvent(QFocusEvent* event)
{
    // Qt would make the first row current; a filled grid leaves its current
    // cell on the last record, and that record is the one the screen shows.
    // A click chooses its own row: scrolling to the last one first would put
    // another row under the pointer.
    if (!currentIndex().isValid() && event->reason() != Qt::MouseFocusReason) {
        if (GridModel* grid = gridModel(); grid && grid->hasRecords() && grid->ensureCounted()) {
            const QModelIndex last = grid->index(int(grid->totalRows() - 1), 0);
            selectionModel()->setCurrentIndex(last, QItemSelectionModel::ClearAndSelect |
                                                        QItemSelectionModel::Rows);
        }
    }
    QTableView::focusInEvent(event);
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
