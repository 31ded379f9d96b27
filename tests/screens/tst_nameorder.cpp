// Pages in name order on the SQLite file, found through the name column's
// index: every page, forward and backward, from either end and after any row,
// holds exactly the rows the same page sorted over the whole table holds, for
// names that differ only in case, accents, blanks, marks that weigh nothing,
// control characters, and text the collation reads byte by byte.
#include "data/database.h"
#include "data/dialect.h"
#include "data/nameindexwalk.h"
#include "screens/lookup/keysetsource.h"
#include "testdb.h"

#include <QRandomGenerator>
#include <QTest>

using namespace qpx;
using qpx::lookup::KeysetQuery;
using qpx::lookup::KeysetSource;

namespace {

// Pieces of names chosen to fall on both sides of each other in byte order
// and in the collation's order, and to be equal there in many spellings.
const char16_t* const kPieces[] = {
    u"A",          u"a",      u"\u00c1", u"\u00e1", u"\u00c3",    u"\u00e3", u"C",      u"c",
    u"\u00c7",     u"\u00e7", u"E",      u"\u00e9", u"I",         u"\u00cd", u"O",      u"\u00f4",
    u"U",          u"\u00fa", u"Z",      u"z",      u" ",         u"  ",     u"_",      u"[",
    u"0",          u"9",      u"\u0001", u"\u0301", u"\u00df",    u"SS",     u"\u03b1", u"\u0391",
    u"\U0001F600", u"-",      u"@",      u"ITAU",   u"Ita\u00fa", u"BANCO ", u"banco"};

QString nomeAleatorio(QRandomGenerator& g)
{
    QString nome = QStringLiteral(""); // empty, not NULL
    const int partes = int(g.bounded(5));
    for (int i = 0; i < partes; ++i)
        nome += QString::fromUtf16(kPieces[g.bounded(int(std::size(kPieces)))]);
    return nome;
}

// A table with a name column: customers (an index on the name alone) and
// account histories (an index on the company, then the name).
struct Tabela
{
    QString nome;
    QString coluna;
};
const Tabela kClientes{QStringLiteral("Cliente"), QStringLiteral("Razao Social")};
const Tabela kHistoricos{QStringLiteral("Historico"), QStringLiteral("Nome")};

// Rows with random names (many repeated, some empty) in two companies.
bool preenche(Database& db, const Tabela& t, int n, quint32 semente)
{
    QRandomGenerator g(semente);
    Transaction transacao(db);
    const Dialect& d = db.dialect();
    const QString sql = QStringLiteral("INSERT INTO %1 (Codigo, %2, Empresa) VALUES (?, ?, ?)")
                            .arg(d.id(t.nome), d.id(t.coluna));
    for (int codigo = 1; codigo <= n; ++codigo)
        if (!db.run(sql, {codigo, nomeAleatorio(g), 1 + int(g.bounded(3) == 0)})) return false;
    return transacao.commit();
}

KeysetQuery consulta(const Dialect& d, const Tabela& t, bool pelaIndice, bool porEmpresa, bool desc)
{
    KeysetQuery q;
    q.select = QStringLiteral("Codigo");
    q.from = d.id(t.nome);
    if (porEmpresa) {
        q.where = QStringLiteral("Empresa = ?");
        q.params << 1;
    }
    q.order = {{d.id(t.coluna), desc, true}, {QStringLiteral("Codigo"), false, false}};
    if (pelaIndice) {
        q.nameTable = t.nome;
        q.nameColumn = t.coluna;
        if (porEmpresa) q.nameLeading << QStringLiteral("Empresa");
    }
    return q;
}

// Whether the first page is found through the index.
bool pelaIndice(Database& db, const Tabela& t, bool porEmpresa)
{
    const Dialect& d = db.dialect();
    NameIndexWalk walk;
    walk.db = db.connection();
    walk.table = t.nome;
    walk.column = t.coluna;
    if (porEmpresa) {
        walk.leading << QStringLiteral("Empresa");
        walk.filter = walk.conditions = QStringLiteral("Empresa = ?");
        walk.filterParams = walk.params = {1};
    }
    walk.order = d.collated(d.id(t.coluna)) + QStringLiteral(", Codigo");
    walk.limit = 128;
    return nameIndexCandidates(walk).has_value();
}

// Every row, page after page, in one direction.
QList<int> percorre(KeysetSource& fonte, bool paraTras, int pagina)
{
    QList<int> codigos;
    std::optional<ui::GridRow> ultima;
    for (;;) {
        const std::optional<QList<ui::GridRow>> linhas =
            paraTras ? fonte.before(ultima ? &*ultima : nullptr, pagina)
                     : fonte.after(ultima ? &*ultima : nullptr, pagina);
        if (!linhas) return {-1};
        if (linhas->isEmpty()) return codigos;
        if (paraTras) {
            for (qsizetype i = linhas->size() - 1; i >= 0; --i)
                codigos << linhas->at(i).values.first().toInt();
            ultima = linhas->first();
        } else {
            for (const ui::GridRow& r : *linhas)
                codigos << r.values.first().toInt();
            ultima = linhas->last();
        }
    }
}

} // namespace

class TstNameOrder : public QObject
{
    Q_OBJECT

  private slots:
    void paginasIguais_data()
    {
        QTest::addColumn<bool>("historicos");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<bool>("porEmpresa");
        QTest::addColumn<bool>("desc");
        QTest::addColumn<int>("pagina");
        QTest::addColumn<bool>("usado");
        QTest::newRow("mixed, page 128") << false << 6000 << false << false << 128 << true;
        QTest::newRow("mixed, page 7") << false << 3000 << false << false << 7 << true;
        QTest::newRow("descending name") << false << 3000 << false << true << 50 << true;
        QTest::newRow("company in front of the names in the index")
            << true << 6000 << true << false << 64 << true;
        // An index of every company's names is not walked for one company.
        QTest::newRow("one company, names alone in the index")
            << false << 6000 << true << false << 128 << false;
    }
    void paginasIguais()
    {
        QFETCH(bool, historicos);
        QFETCH(int, linhas);
        QFETCH(bool, porEmpresa);
        QFETCH(bool, desc);
        QFETCH(int, pagina);
        QFETCH(bool, usado);
        const Tabela& t = historicos ? kHistoricos : kClientes;
        QPX_SCRATCH_DATABASE(db, QStringLiteral("sqlite"));
        QVERIFY2(preenche(db.db(), t, linhas, 20261216), qPrintable(db.db().lastError()));
        QCOMPARE(pelaIndice(db.db(), t, porEmpresa), usado);
        const Dialect& d = db.db().dialect();
        KeysetSource referencia(db.db(), consulta(d, t, false, porEmpresa, desc));
        KeysetSource indice(db.db(), consulta(d, t, true, porEmpresa, desc));
        for (const bool paraTras : {false, true}) {
            const QList<int> esperado = percorre(referencia, paraTras, pagina);
            QVERIFY(esperado.size() > linhas / 3);
            QCOMPARE(percorre(indice, paraTras, pagina), esperado);
        }
    }

    // The walk is taken where it pays (a big table with an index on the name)
    // and left where it cannot be trusted: names stored as bytes that are no
    // UTF-8, which the collation reads byte by byte.
    void quandoSeUsaOIndice_data()
    {
        QTest::addColumn<bool>("bytesSoltos");
        QTest::addColumn<bool>("usado");
        QTest::newRow("names as text") << false << true;
        QTest::newRow("stray bytes") << true << false;
    }
    void quandoSeUsaOIndice()
    {
        QFETCH(bool, bytesSoltos);
        QFETCH(bool, usado);
        QPX_SCRATCH_DATABASE(db, QStringLiteral("sqlite"));
        QVERIFY2(preenche(db.db(), kClientes, 3000, 7), qPrintable(db.db().lastError()));
        if (bytesSoltos)
            for (const auto& [resto, bytes] :
                 {std::pair{0, "X'41E9'"}, std::pair{1, "X'C3'"}, std::pair{2, "X'41FF42'"}})
                QVERIFY2(db.db().run(QStringLiteral("UPDATE Cliente SET [Razao Social] = "
                                                    "CAST(%1 AS TEXT) WHERE Codigo % 500 = %2")
                                         .arg(QLatin1String(bytes))
                                         .arg(resto)),
                         qPrintable(db.db().lastError()));
        QCOMPARE(pelaIndice(db.db(), kClientes, false), usado);
        const Dialect& d = db.db().dialect();
        for (const bool desc : {false, true}) {
            KeysetSource referencia(db.db(), consulta(d, kClientes, false, false, desc));
            KeysetSource indice(db.db(), consulta(d, kClientes, true, false, desc));
            QCOMPARE(percorre(indice, false, 128), percorre(referencia, false, 128));
            QCOMPARE(percorre(indice, true, 128), percorre(referencia, true, 128));
        }
    }
};

QTEST_GUILESS_MAIN(TstNameOrder)
#include "tst_nameorder.moc"
