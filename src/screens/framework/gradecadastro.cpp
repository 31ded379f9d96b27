/*
 * Turns a grid declaration into a keyset query, fills the browse grid from it and hands the key
 * texts of the chosen row to the owner's callback. consultaDa builds both the paged query and a
 * plain SELECT text; preenche compares that text and the parameters with those of a page read
 * ahead to decide whether the page still fits. The last record is shown by mostraUltimaLinha,
 * either during the fill or later through mostraUltimaAdiada. Read failures go to erroDeConsulta.
 */
#include "screens/framework/gradecadastro.h"

#include "data/acesso.h"
#include "data/database.h"
#include "data/dialect.h"
#include "screens/framework/helpers.h"
#include "screens/lookup/condicao.h"
#include "screens/lookup/keysetsource.h"
#include "services/format.h"
#include "services/globals.h"
#include "services/messages.h"
#include "services/money.h"
#include "services/numbers.h"
#include "ui/grid.h"
#include "ui/units.h"

#include <QMap>
#include <QRegularExpression>

namespace qpx::screens {

namespace {

const QString kDesc = QStringLiteral(" DESC");

// Identifiers of the register's own SQL are written plainly; names with a
// blank go through the engine's quoting.
QString identificador(const QString& nome)
{
    return nome.contains(u' ') ? acessoDados().dialect().id(nome) : nome;
}

QString listaSql(const QStringList& nomes)
{
    QStringList out;
    for (const QString& n : nomes)
        out << identificador(n);
    return out.join(QStringLiteral(", "));
}

QStringList ordemSql(const QStringList& ordem)
{
    QStringList out;
    for (const QString& termo : ordem) {
        // The direction is cut off before quoting, or it would become part of the quoted name:
        // "Data Base desc" is quoted as "Data Base" and then gets " DESC".
        if (termo.endsWith(kDesc, Qt::CaseInsensitive))
            out << identificador(termo.chopped(kDesc.size())) + kDesc;
        else
            out << identificador(termo);
    }
    return out;
}

// "mm/yyyy" of a month kept as a first-of-month date or as a "yyyymm" text.
QString mesAno(const QVariant& v)
{
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return Format(v.toDate(), QStringLiteral("mm/yyyy"));
    const QString texto = v.toString().trimmed();
    static const QRegularExpression anoMes(QStringLiteral(R"(^(\d{4})(\d{2})$)"));
    // "202403" splits into "2024" and "03" and gives "03/2024". Other text is tried as a stored
    // date and, if it is none, shown unchanged.
    if (const auto m = anoMes.match(texto); m.hasMatch())
        return m.captured(2) + u'/' + m.captured(1);
    const QDate data = Dialect::fromStored(ColumnKind::Date, v).toDate();
    return data.isValid() ? Format(data, QStringLiteral("mm/yyyy")) : texto;
}

ui::CellFormat formatoDaColuna(const QString& formato)
{
    if (formato.isEmpty()) return {};
    // Tested before the general date case, which would also match on "yy" but cannot read a
    // "yyyymm" text as a month.
    if (formato == QLatin1String("mm/yyyy")) return mesAno;
    if (formato.contains(QLatin1String("dd")) || formato.contains(QLatin1String("yy")))
        return [formato](const QVariant& v) {
            if (v.isNull()) return QString();
            const QDate data = v.typeId() == QMetaType::QDate
                                   ? v.toDate()
                                   : Dialect::fromStored(ColumnKind::Date, v).toDate();
            return data.isValid() ? Format(data, formato) : QString();
        };
    return [formato](const QVariant& v) {
        if (v.isNull()) return QString();
        // Engines hand numbers over as text or binary numbers with a decimal
        // point; read them exactly, never through a double.
        const Money m =
            v.userType() == qMetaTypeId<Money>() ? v.value<Money>() : ConverteNumero(v.toString());
        return Format(m, formato);
    };
}

// "Tanque_Combustivel t, Combustivel c" -> {t: Tanque_Combustivel, c: Combustivel,
// Tanque_Combustivel: ..., Combustivel: ...}.
QMap<QString, QString> tabelasDe(const QString& de, const QString& tabela)
{
    QMap<QString, QString> out;
    out.insert(tabela, tabela);
    for (const QString& item : de.split(u',', Qt::SkipEmptyParts)) {
        const QStringList partes = item.simplified().split(u' ');
        if (partes.isEmpty()) continue;
        out.insert(partes.first(), partes.first());
        // Taking the last word finds the alias with or without AS: "Combustivel c" and
        // "Combustivel as c" both map c to Combustivel.
        if (partes.size() > 1) out.insert(partes.last(), partes.first());
    }
    return out;
}

// The column an order term names, split into its table's alias and its name.
std::pair<QString, QString> partesDoTermo(const QString& termo)
{
    const qsizetype ponto = termo.indexOf(u'.');
    // A dot separates an alias only when no bracket stands before it: "t.Nome" gives t and Nome,
    // while "[a.b]" goes whole to nomeDaColuna.
    if (ponto > 0 && !termo.left(ponto).contains(u'['))
        return {termo.left(ponto), lookup::nomeDaColuna(termo.mid(ponto + 1))};
    return {QString(), lookup::nomeDaColuna(termo)};
}

} // namespace

// An empty colunasChave becomes column 0, so the key list built from it has a first element and
// chave.first() is valid in linha and mostraUltimaLinha.
GradeCadastro::GradeCadastro(const GradeDecl& decl, bool porEmpresa, QList<int> colunasChave,
                             QWidget* tela, std::function<void(const QStringList&)> mostra)
    : QObject(tela), m_decl(decl), m_porEmpresa(porEmpresa),
      m_colunasChave(colunasChave.isEmpty() ? QList<int>{0} : std::move(colunasChave)),
      m_mostra(std::move(mostra))
{
    m_modelo = new ui::GridModel(this);
    m_view = new ui::GridView(tela);
    m_view->setObjectName(QStringLiteral("MSFlexGrid"));
    m_view->setModel(m_modelo);
    ui::place(m_view, m_decl.pos.esquerda, m_decl.pos.topo, m_decl.pos.largura, m_decl.pos.altura);
    connect(m_view, &ui::GridView::rowColChange, this, [this](int l, int) { linha(l); });
    // A later page that cannot be read is reported; the rows shown stay.
    connect(m_modelo, &ui::GridModel::fetchFailed, this,
            [this](const ui::GridError& e) { erroDeConsulta(e.number, e.text); });
}

void GradeCadastro::linha(int linha)
{
    if (m_modelo->isEmptyRow(linha)) return;
    QStringList chave;
    for (int c : m_colunasChave)
        chave << m_modelo->text(linha, c);
    // A blank first key text means there is no record to show, so the callback is not called.
    if (!chave.first().isEmpty()) m_mostra(chave);
}

void GradeCadastro::formata()
{
    QList<ui::GridColumn> colunas;
    for (const ColunaDecl& c : m_decl.colunas)
        colunas << ui::GridColumn(c.titulo, c.largura, alinhamentoDaColuna(c.alinhamento),
                                  formatoDaColuna(c.formato));
    // The caption row's height first: the columns then need no measuring of it.
    m_view->setHeaderHeight(500);
    m_view->setWordWrap(true);
    m_modelo->clear();
    m_modelo->setColumns(colunas);
}

namespace {

// The grid's query from its declaration, and the SELECT as the screens show it.
lookup::KeysetQuery consultaDa(const GradeDecl& g, bool porEmpresa, QString* consulta)
{
    const Dialect& d = acessoDados().dialect();
    const int empresa = int(globals().DadosChamada.Empresa);
    lookup::KeysetQuery q;
    QStringList ordem;
    QStringList condicoes;
    // Without `de` the query reads one table and its names go through identificador. With `de` the
    // declaration holds SQL fragments, often joins with aliases, and these are only translated to
    // the dialect.
    if (g.de.isEmpty()) {
        q.select = listaSql(g.campos);
        q.from = identificador(g.tabela);
        if (porEmpresa) condicoes << QStringLiteral("Empresa = ?");
        ordem = ordemSql(g.ordem);
    } else {
        q.select = lookup::sqlDoDialeto(d, g.campos.join(QStringLiteral(", ")));
        q.from = lookup::sqlDoDialeto(d, g.de);
        // The alias keeps Empresa unambiguous when several joined tables have that column.
        if (porEmpresa)
            condicoes << (g.alias.isEmpty() ? QString() : g.alias + u'.') +
                             QStringLiteral("Empresa = ?");
        for (const QString& termo : g.ordem)
            ordem << lookup::sqlDoDialeto(d, termo);
    }
    // Parameters are added in the order their placeholders appear in the WHERE: first the company
    // filter, then those of `onde`.
    if (porEmpresa) q.params << empresa;
    if (!g.onde.isEmpty()) {
        condicoes << lookup::sqlDoDialeto(d, g.onde);
        // Each question mark in `onde` is bound to the company, so it can stand for no other
        // value. With porEmpresa and two marks in `onde`, params holds the company three times.
        for (qsizetype i = g.onde.count(u'?'); i > 0; --i)
            q.params << empresa;
    }
    q.where = condicoes.join(QStringLiteral(" AND "));

    // Amounts reach the grid as amounts on every engine (a server hands a
    // decimal column over as its own text, "12500.0000"), so that a column
    // without a format shows the same plain number everywhere.
    const QMap<QString, QString> tabelas = tabelasDe(g.de, g.tabela);
    for (const QString& campo : g.campos) {
        QString termo = campo;
        // The schema knows only the column itself, so "t.Total as Soma" is looked up as "t.Total".
        const qsizetype como = termo.indexOf(QLatin1String(" as "), 0, Qt::CaseInsensitive);
        if (como > 0) termo = termo.left(como);
        const auto [alias, coluna] = partesDoTermo(termo.trimmed());
        const TableDecl* t = findTable(tabelas.value(alias.isEmpty() ? g.tabela : alias));
        const ColumnDecl* c = t ? t->column(coluna) : nullptr;
        // One kind is added per entry of campos, at the same position; a column not found in the
        // schema counts as Other, so positions never shift.
        q.kinds << (c && c->kind == ColumnKind::Money ? ColumnKind::Money : ColumnKind::Other);
    }

    *consulta = QStringLiteral("SELECT ") + q.select + QStringLiteral(" FROM ") + q.from;
    // This text carries the declared order only, not the key terms added below, and has
    // placeholders instead of values.
    if (!q.where.isEmpty()) *consulta += QStringLiteral(" WHERE ") + q.where;
    if (!ordem.isEmpty())
        *consulta += QStringLiteral(" ORDER BY ") + ordem.join(QStringLiteral(", "));

    // The order's terms, then the table's key: one order that no two rows share.
    QStringList usadas;
    for (const QString& termo : g.ordem) {
        const bool desc = termo.endsWith(kDesc, Qt::CaseInsensitive);
        const QString nome = desc ? termo.chopped(kDesc.size()) : termo;
        const auto [alias, coluna] = partesDoTermo(nome);
        const TableDecl* t = findTable(tabelas.value(alias.isEmpty() ? g.tabela : alias));
        const ColumnDecl* c = t ? t->column(coluna) : nullptr;
        const bool texto = c && (c->kind == ColumnKind::Text || c->kind == ColumnKind::Char);
        const QString expr = g.de.isEmpty() ? identificador(nome) : lookup::sqlDoDialeto(d, nome);
        // Only the first order term can set the name fields, and only if it is a text column of a
        // single-table query without `onde`. With porEmpresa, Empresa is recorded as the column
        // leading it.
        if (q.order.isEmpty() && texto && g.de.isEmpty() && g.onde.isEmpty() && t) {
            q.nameTable = t->name;
            q.nameColumn = c->name;
            if (porEmpresa) q.nameLeading << QStringLiteral("Empresa");
        }
        q.order << lookup::KeysetQuery::Term{expr, desc, texto};
        // Only columns of the grid's own table count as used. With alias t, ordering by c.Codigo
        // still leaves t.Codigo to be added, since many rows of t may share one c.Codigo.
        if (alias.isEmpty() || alias == g.alias) usadas << coluna;
    }
    if (const TableDecl* t = findTable(g.tabela)) {
        for (const QString& chave : t->key) {
            if (usadas.contains(chave, Qt::CaseInsensitive)) continue;
            // The filter fixes Empresa to one value, so it cannot tell two rows apart. A key of
            // Empresa and Codigo ordered by Nome ends as Nome, Codigo.
            if (porEmpresa && chave.compare(QLatin1String("Empresa"), Qt::CaseInsensitive) == 0)
                continue;
            const QString expr = g.alias.isEmpty()
                                     ? (g.de.isEmpty() ? identificador(chave) : d.id(chave))
                                     : g.alias + u'.' + d.id(chave);
            q.order << lookup::KeysetQuery::Term{expr, false, false};
        }
    }
    return q;
}

} // namespace

lookup::KeysetQuery GradeCadastro::montaConsulta()
{
    return consultaDa(m_decl, m_porEmpresa, &m_consulta);
}

std::unique_ptr<GradeCadastro::LeituraAntecipada> GradeCadastro::leAntecipado(const GradeDecl& decl,
                                                                              bool porEmpresa)
{
    Database& db = acessoDados();
    // A screen opened later, from another, has no opening to read beside.
    if (!db.isOpening()) return {};
    auto leitura = std::make_unique<LeituraAntecipada>();
    lookup::KeysetQuery q = consultaDa(decl, porEmpresa, &leitura->consulta);
    // Copied before q is moved into the source below; preenche compares them later.
    leitura->params = q.params;
    bool dada = false;
    leitura->fonte = ui::readAheadSource(
        std::make_unique<lookup::KeysetSource>(db, std::move(q)), ui::GridModel::kPageSize,
        [&db, &dada](auto tarefa) { return dada = db.whileOpening(std::move(tarefa)); });
    // If whileOpening did not take the task, the source is dropped and preenche reads the first
    // page itself.
    if (!dada) return {};
    return leitura;
}

void GradeCadastro::adotaLeitura(std::unique_ptr<LeituraAntecipada> leitura)
{
    m_adiante = std::move(leitura);
}

void GradeCadastro::preenche(bool mostraUltima, bool adiaUltima)
{
    m_ultimaAdiada = false;
    formata();
    Database& db = acessoDados();
    // This call also refreshes m_consulta, so it must come before the comparison below.
    lookup::KeysetQuery q = montaConsulta();
    std::unique_ptr<ui::GridSource> fonte;
    // The text alone is not enough: a change of company alters only the parameters, and the page
    // read ahead would show the former company's rows.
    if (m_adiante && m_consulta == m_adiante->consulta && q.params == m_adiante->params)
        fonte = std::move(m_adiante->fonte);
    else
        fonte = std::make_unique<lookup::KeysetSource>(db, std::move(q));
    // Dropped whether used or not, so that a later fill reads the database again instead of taking
    // old rows.
    m_adiante.reset();
    if (!m_modelo->setSource(std::move(fonte))) {
        const ui::GridError e = m_modelo->lastError();
        erroDeConsulta(e.number, e.text);
        return;
    }
    // Filling the grid row by row would show each row's record in turn while
    // browsing; what stays is the last row's record, read here directly.
    if (mostraUltima && m_modelo->hasRecords()) {
        if (adiaUltima)
            m_ultimaAdiada = true;
        else
            mostraUltimaLinha();
    }
}

void GradeCadastro::mostraUltimaAdiada()
{
    if (!m_ultimaAdiada) return;
    // Cleared first, so the noted record is shown at most once for each fill that notes it.
    m_ultimaAdiada = false;
    if (m_modelo->hasRecords()) mostraUltimaLinha();
}

void GradeCadastro::mostraUltimaLinha()
{
    QStringList chave;
    // Here the last row is already in the model. With a page of 50, for instance, 40 rows are all
    // loaded and the key is read from row 39.
    if (m_modelo->totalRows() < m_modelo->pageSize() || !m_modelo->canFetchMore()) {
        for (int c : m_colunasChave)
            chave << m_modelo->text(int(m_modelo->totalRows() - 1), c);
    } else {
        // Only the last row, by the reversed order: the count comes after the
        // screen is shown.
        lookup::KeysetSource fonte(acessoDados(), montaConsulta());
        const std::optional<QList<ui::GridRow>> ultima = fonte.before(nullptr, 1);
        // No value means the read failed and is reported; an empty list means that no row was
        // found, and nothing is shown.
        if (!ultima) {
            erroDeConsulta(fonte.error().number, fonte.error().text);
            return;
        }
        if (ultima->isEmpty()) return;
        const QList<ui::GridColumn>& colunas = m_modelo->columns();
        // The same index addresses the grid's columns and the row's values, so campos and colunas
        // must be declared in the same order. The column's format is applied because the callback
        // expects texts as the grid shows them.
        for (int c : m_colunasChave) {
            const QVariant v = ultima->first().values.value(c);
            chave << (c < colunas.size() && colunas[c].format ? colunas[c].format(v)
                                                              : v.toString());
        }
    }
    if (!chave.first().isEmpty()) m_mostra(chave);
}

void GradeCadastro::erroDeConsulta(int numero, const QString& descricao)
{
    msgExclamation(numero == kErroCondicaoInvalida ? QStringLiteral("Condição inválida.")
                                                   : descricao,
                   kErroConsulta);
}

ui::GridAlign alinhamentoDaColuna(Alinhamento a)
{
    // There is no default label, so a compiler that checks enum switches can point out a value
    // added later; Geral leaves by the break.
    switch (a) {
    case Alinhamento::Esquerda:
        return ui::GridAlign::Left;
    case Alinhamento::Centro:
        return ui::GridAlign::Center;
    case Alinhamento::Direita:
        return ui::GridAlign::Right;
    case Alinhamento::Geral:
        break;
    }
    return ui::GridAlign::General;
}

} // namespace qpx::screens
