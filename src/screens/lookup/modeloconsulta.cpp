/*
 * Feeds a table view with the rows of one SQL search, loading them in growing pages as the view
 * asks for more. Columns are set with `defineColunas` before `abre`, because each value is
 * converted by its column's kind as it is read. `abre` reads the first page and replaces the rows
 * shown; `fetchMore` then appends from where they end, until `m_fim`. Engines other than Odbc run
 * a fresh LIMIT/OFFSET statement for each page, while Odbc keeps one forward query open in
 * `m_aberta` between pages.
 */
#include "screens/lookup/modeloconsulta.h"

#include "data/dialect.h"
#include "services/format.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlRecord>

namespace qpx::lookup {

namespace {

// Expects a value already converted by `fromStored`; null gives empty text, whatever the kind.
QString textoPorKind(ColumnKind kind, const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return {};
    switch (kind) {
    case ColumnKind::Integer16:
    case ColumnKind::Integer32:
        return QString::number(v.toLongLong());
    case ColumnKind::Money:
        return Format(v.value<Money>());
    case ColumnKind::Date:
        return Format(v.toDate(), QStringLiteral("dd/mm/yyyy"));
    case ColumnKind::Time:
        return Format(v.toTime(), QStringLiteral("hh:mm:ss"));
    case ColumnKind::Flag:
        return v.toBool() ? QStringLiteral("Verdadeiro") : QStringLiteral("Falso");
    case ColumnKind::Text:
    case ColumnKind::Char:
        return v.toString();
    case ColumnKind::Other:
        break;
    }
    // A floating value of kind Other shows up to 15 significant digits with a decimal comma: 2.5
    // becomes 2,5.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return QString::number(v.toDouble(), 'g', 15).replace(u'.', u',');
    return v.toString();
}

// "General" alignment: a number goes to the right, any other text to the left.
bool alinhaADireita(ColumnKind kind, const QString& texto)
{
    if (kind == ColumnKind::Integer16 || kind == ColumnKind::Integer32 || kind == ColumnKind::Money)
        return true;
    // Text that looks like a number goes right too: 1.234,50 and ,5 match, 12/05/2024 does not.
    static const QRegularExpression numero(QStringLiteral(R"(^[+-]?\d[\d.]*(,\d*)?$|^[+-]?,\d+$)"));
    return numero.match(texto.trimmed()).hasMatch();
}

// MariaDB reads a join in the order of one table's index, stopping at the
// LIMIT, only when told that stopping early may pay off (servers from 10.6.17
// on; older ones do not know the setting and plan as before). Without it a
// product search sorts every product with stock before the first page.
void preparaConexao(Database& db)
{
    if (db.engine() != Engine::MariaDB) return;
    static QSet<QString> preparadas;
    const QSqlDatabase conexao = db.connection();
    if (preparadas.contains(conexao.connectionName())) return;
    // Noted before the statement runs, whose result is not checked, so a server that rejects the
    // setting is asked once per connection name, not for every page.
    preparadas.insert(conexao.connectionName());
    QSqlQuery q(conexao);
    q.exec(QStringLiteral("SET SESSION optimizer_join_limit_pref_ratio = 100"));
}

} // namespace

ModeloConsulta::ModeloConsulta(QObject* parent) : QAbstractTableModel(parent) {}

// The rows go along with the old columns, since they were converted by the old kinds. With `m_fim`
// set, the view fetches nothing until the next `abre`.
void ModeloConsulta::defineColunas(QList<ColunaModelo> colunas)
{
    beginResetModel();
    m_colunas = std::move(colunas);
    m_linhas.clear();
    m_aberta.reset();
    m_fim = true;
    endResetModel();
}

// Keeps the columns but forgets the database and the statement, so nothing can be fetched until
// `abre`.
void ModeloConsulta::limpa()
{
    beginResetModel();
    m_linhas.clear();
    m_aberta.reset();
    m_fim = true;
    m_db = nullptr;
    m_sql.clear();
    m_valores.clear();
    endResetModel();
}

// Expects values already passed through the dialect's `bindValue`; `abre` does that once and keeps
// them for later pages.
std::optional<QSqlQuery> ModeloConsulta::executa(Database& db, const QString& sql,
                                                 const QVariantList& valores)
{
    QSqlQuery query(db.connection());
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    bool ok = query.prepare(sql);
    if (ok) {
        for (const QVariant& v : valores)
            query.addBindValue(v);
        ok = query.exec();
    }
    if (!ok) {
        m_erro = dbErrorFrom(query.lastError(), db.engine());
        return std::nullopt;
    }
    return query;
}

// Reads at most `quantas` rows from the query's current place. `ultima` is set when the query runs
// out, so a result ending exactly at the limit is reported as unfinished. An error discards the
// rows read in this call.
std::optional<ModeloConsulta::Pagina> ModeloConsulta::leia(Engine engine, QSqlQuery& query,
                                                           int quantas)
{
    Pagina p;
    const int campos = query.record().count();
    while (p.linhas.size() < quantas) {
        if (!query.next()) {
            if (query.lastError().isValid()) {
                m_erro = dbErrorFrom(query.lastError(), engine);
                return std::nullopt;
            }
            p.ultima = true;
            break;
        }
        QVariantList valores;
        valores.reserve(campos);
        for (int i = 0; i < campos; ++i) {
            // Fields beyond the declared columns are kept as kind Other; `valor` can reach them
            // though the view has no column for them.
            const ColumnKind kind = i < m_colunas.size() ? m_colunas.at(i).kind : ColumnKind::Other;
            valores.append(Dialect::fromStored(kind, query.value(i)));
        }
        p.linhas.append(std::move(valores));
    }
    return p;
}

// The limit goes at the end of `sql`, which therefore cannot carry its own, and pages line up if
// its ORDER BY leaves no ties.
std::optional<ModeloConsulta::Pagina> ModeloConsulta::pagina(Database& db, const QString& sql,
                                                             const QVariantList& valores, int desde,
                                                             int quantas)
{
    preparaConexao(db);
    // The numbers are the program's own, so they are written into the text.
    std::optional<QSqlQuery> query =
        executa(db, sql + QStringLiteral(" LIMIT %1 OFFSET %2").arg(quantas).arg(desde), valores);
    if (!query) return std::nullopt;
    // A full page may be the last one: the next, empty page tells.
    return leia(db.engine(), *query, quantas);
}

// Reads the first page before touching the model, so a failed search leaves the earlier rows and
// their statement in place, with the reason in `m_erro`. The database is kept by pointer and must
// outlive later fetches.
bool ModeloConsulta::abre(Database& db, const QString& sql, const QVariantList& valores)
{
    QVariantList vinculados;
    for (const QVariant& v : valores)
        vinculados << db.dialect().bindValue(v);
    const bool paginada = db.engine() != Engine::Odbc;
    std::optional<QSqlQuery> aberta;
    std::optional<Pagina> primeira;
    if (paginada) {
        primeira = pagina(db, sql, vinculados, 0, kPrimeiraPagina);
    } else if ((aberta = executa(db, sql, vinculados))) {
        primeira = leia(db.engine(), *aberta, kPrimeiraPagina);
    }
    if (!primeira) return false; // the rows shown stay

    beginResetModel();
    m_erro = DbError(0, {});
    m_db = &db;
    m_sql = sql;
    m_valores = std::move(vinculados);
    m_paginada = paginada;
    m_aberta.reset();
    // The open query is kept just where more rows may follow; otherwise it ends with this call.
    if (!primeira->ultima && !paginada) m_aberta = std::move(aberta);
    m_linhas = std::move(primeira->linhas);
    m_fim = primeira->ultima;
    m_pagina = kPrimeiraPagina;
    endResetModel();
    return true;
}

QVariant ModeloConsulta::valor(int linha, int coluna) const
{
    if (linha < 0 || linha >= m_linhas.size()) return {};
    return m_linhas.at(linha).value(coluna);
}

// A column's own `formato` wins over the format of its kind and is not called for a null.
QString ModeloConsulta::texto(int linha, int coluna) const
{
    if (linha < 0 || linha >= m_linhas.size() || coluna < 0) return {};
    const QVariant v = m_linhas.at(linha).value(coluna);
    if (coluna < m_colunas.size()) {
        const ColunaModelo& c = m_colunas.at(coluna);
        if (c.formato) return v.isNull() ? QString() : c.formato(v);
        return textoPorKind(c.kind, v);
    }
    return textoPorKind(ColumnKind::Other, v);
}

int ModeloConsulta::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_linhas.size());
}

int ModeloConsulta::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_colunas.size());
}

QVariant ModeloConsulta::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_linhas.size()) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return texto(index.row(), index.column());
    case Qt::TextAlignmentRole: {
        const ColumnKind kind = index.column() < m_colunas.size()
                                    ? m_colunas.at(index.column()).kind
                                    : ColumnKind::Other;
        // Outside the number kinds, the side depends on the text shown, so cells of one column can
        // align differently.
        const Qt::Alignment h = alinhaADireita(kind, texto(index.row(), index.column()))
                                    ? Qt::AlignRight
                                    : Qt::AlignLeft;
        return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant ModeloConsulta::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return section < m_colunas.size() ? QVariant(m_colunas.at(section).titulo) : QVariant();
}

bool ModeloConsulta::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !m_fim && m_db;
}

// Each call doubles the page size, from the first page's size up to `kPaginaMaxima`, so a long
// result takes fewer reads. The rows already loaded give the offset of the next page.
void ModeloConsulta::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent)) return;
    m_pagina = qMin(m_pagina * 2, kPaginaMaxima);
    std::optional<Pagina> p;
    if (m_paginada)
        p = pagina(*m_db, m_sql, m_valores, int(m_linhas.size()), m_pagina);
    else if (m_aberta)
        p = leia(m_db->engine(), *m_aberta, m_pagina);
    if (!p || p->ultima) m_aberta.reset();
    // After a failure the rows read so far stay; the rest cannot be read now.
    m_fim = !p || p->ultima;
    // An empty last page has set `m_fim` by now but must insert nothing: beginInsertRows needs a
    // last row not before the first.
    if (!p || p->linhas.isEmpty()) return;
    const int primeira = int(m_linhas.size());
    // With 50 rows loaded and 100 read, the new rows are 50 to 149.
    beginInsertRows({}, primeira, primeira + int(p->linhas.size()) - 1);
    m_linhas.append(std::move(p->linhas));
    endInsertRows();
}

} // namespace qpx::lookup
