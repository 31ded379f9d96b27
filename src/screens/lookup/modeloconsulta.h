#pragma once
// The rows of a lookup's search, read a page at a time.
//
// A search may match most of a table of hundreds of thousands of rows. The
// MariaDB driver keeps the whole result of a statement in memory before the
// first row can be read, and an open SQLite statement holds a read lock on the
// file while it is open. So each page is a statement of its own (LIMIT/OFFSET),
// read to its end and closed: the first rows show as soon as the engine has
// them, memory follows the rows the user has scrolled through, and nothing
// stays open between pages. Engines without LIMIT read one statement forward.
//
//   modelo->defineColunas({{"Código", 550, ColumnKind::Integer16}, ...});
//   if (!modelo->abre(db, sql, valores)) show(modelo->erro());  // rows shown before stay
#include "data/database.h"
#include "data/schema.h"

#include <QAbstractTableModel>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace qpx::lookup {

struct ColunaModelo
{
    QString titulo;
    int largura = 1000; // twips
    ColumnKind kind = ColumnKind::Other;
    // The text of a value (already of the column's kind); empty: by kind.
    std::function<QString(const QVariant&)> formato = {};
};

class ModeloConsulta : public QAbstractTableModel
{
    Q_OBJECT
  public:
    explicit ModeloConsulta(QObject* parent = nullptr);

    // Declares the grid's columns and drops every row.
    void defineColunas(QList<ColunaModelo> colunas);
    const QList<ColunaModelo>& colunas() const { return m_colunas; }

    // Runs the search ("?" values in order, in the program's types) and reads
    // its first page. On failure the rows shown stay and erro() tells why.
    bool abre(Database& db, const QString& sql, const QVariantList& valores);
    const DbError& erro() const { return m_erro; }
    // Drops the rows and the search.
    void limpa();

    // Rows read so far.
    int linhas() const { return int(m_linhas.size()); }
    // A value in its column's kind (Money, QDate, bool, ...); invalid outside.
    QVariant valor(int linha, int coluna) const;
    // The text the cell shows.
    QString texto(int linha, int coluna) const;

    // The first page has this many rows; each further page twice the one
    // before, up to kPaginaMaxima.
    static constexpr int kPrimeiraPagina = 128;
    static constexpr int kPaginaMaxima = 4096;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

  private:
    struct Pagina
    {
        QList<QVariantList> linhas;
        bool ultima = false;
    };
    // Each sets m_erro and gives nullopt on failure.
    std::optional<QSqlQuery> executa(Database& db, const QString& sql, const QVariantList& valores);
    std::optional<Pagina> leia(Engine engine, QSqlQuery& query, int quantas);
    std::optional<Pagina> pagina(Database& db, const QString& sql, const QVariantList& valores,
                                 int desde, int quantas);

    QList<ColunaModelo> m_colunas;
    QList<QVariantList> m_linhas;
    Database* m_db = nullptr;
    QString m_sql;
    QVariantList m_valores; // in the engine's form
    bool m_paginada = true;
    std::optional<QSqlQuery> m_aberta; // the one statement of an engine without LIMIT
    bool m_fim = true;
    int m_pagina = kPrimeiraPagina;
    DbError m_erro{0, {}};
};

} // namespace qpx::lookup
