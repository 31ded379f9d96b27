// The register's grid over tables of a few thousand rows, on SQLite and on
// MariaDB: another station writes while the grid is open, Ctrl+End and the
// focus reach the real last row, a page that cannot be read is reported, and
// grids declared over joined tables with month columns.
#include "tst_register_fixture.h"

#include "data/dialect.h"
#include "screens/framework/gradecadastro.h"
#include "screens/lookup/condicao.h"
#include "services/money.h"

#include <QSet>

using namespace regtest;

namespace {

const QString kBanco = QStringLiteral("cadastro_banco");

// Banks 1..n (n below 1000: the code field shows three digits) whose names repeat in groups of
// seven ("Banco 0".."Banco 6"): the grid's order needs the code after the name.
bool muitosBancos(qpx::Database& db, int n)
{
    const bool sqlite = db.engine() == qpx::Engine::SQLite;
    const QString fill =
        sqlite ? QStringLiteral("INSERT INTO Bancos (Codigo, Nome) WITH RECURSIVE n(x) AS "
                                "(SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
                                "SELECT x, 'Banco ' || (x % 7) FROM n")
               : QStringLiteral("INSERT INTO Bancos (Codigo, Nome) SELECT seq, "
                                "CONCAT('Banco ', seq % 7) FROM seq_1_to_%1");
    return db.run(fill.arg(n)).has_value();
}

// Another station on the same database that does not wait for locks: a
// write that meets one fails at once.
std::unique_ptr<qpx::Database> outraEstacao(const ScratchDatabase& db, QString* erro)
{
    qpx::ConnectionParams p = db.params();
    p.busyTimeoutMs = 0;
    auto outra = std::make_unique<qpx::Database>(p);
    if (!outra->open(erro)) return nullptr;
    return outra;
}

} // namespace

class TstGradeCadastro : public QObject
{
    Q_OBJECT

  private slots:
    // While the register shows a grid of thousands of rows, another station's
    // update goes through at once: the grid holds no statement open.
    void outraEstacaoGravaComAGradeAberta_data() { qpx::test::addEngineRows(); }
    void outraEstacaoGravaComAGradeAberta()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY2(muitosBancos(db.db(), 900), qPrintable(db.db().lastError()));
        Tela t(kBanco);
        ABRE(t);
        // The rows are counted on a connection of its own, after the screen shows.
        QTRY_COMPARE(t.modelo()->rowCount(), 901);
        t.grade()->setFocus(Qt::TabFocusReason);
        t.tecla(Qt::Key_PageDown);
        QCoreApplication::processEvents();

        QString erro;
        auto outra = outraEstacao(db, &erro);
        QVERIFY2(outra, qPrintable(erro));
        QVERIFY2(outra->Executa(QStringLiteral("UPDATE Bancos SET Nome = ? WHERE Codigo = ?"),
                                {QStringLiteral("Banco alterado"), 450}) == 1,
                 qPrintable(outra->lastError()));
        t.tecla(Qt::Key_End, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QVERIFY2(outra->Executa(QStringLiteral("DELETE FROM Bancos WHERE Codigo = ?"), {7}) == 1,
                 qPrintable(outra->lastError()));
        QVERIFY(amb.caixas.shown.isEmpty());
    }

    // A table bigger than the slices the file database is counted in: every
    // row is counted once, and another station's write meanwhile goes through.
    void contagemDeMuitasLinhas_data() { qpx::test::addEngineRows(); }
    void contagemDeMuitasLinhas()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        const int n = 32000;
        QVERIFY2(muitosBancos(db.db(), n), qPrintable(db.db().lastError()));
        Tela t(kBanco);
        ABRE(t);
        // A station that waits for locks as the program does: the count lets it through.
        qpx::Database outra(db.params());
        QString erro;
        QVERIFY2(outra.open(&erro), qPrintable(erro));
        QVERIFY2(outra.Executa(QStringLiteral("UPDATE Bancos SET Nome = ? WHERE Codigo = ?"),
                               {QStringLiteral("Banco alterado"), 31999}) == 1,
                 qPrintable(outra.lastError()));
        QTRY_COMPARE(t.modelo()->rowCount(), n + 1);
        QCOMPARE(t.modelo()->totalRows(), n);
        QVERIFY(amb.caixas.shown.isEmpty());
    }

    // Ctrl+End and the focus reach the result's real last row, and its record
    // is the one shown: the last name, of its rows the highest code.
    void ultimaLinhaReal_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("ctrlEnd");
        for (const QString& e : qpx::test::engines()) {
            QTest::addRow("%s, focus", qPrintable(e)) << e << false;
            QTest::addRow("%s, Ctrl+End", qPrintable(e)) << e << true;
        }
    }
    void ultimaLinhaReal()
    {
        QFETCH(QString, engine);
        QFETCH(bool, ctrlEnd);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        const int n = 900;
        QVERIFY2(muitosBancos(db.db(), n), qPrintable(db.db().lastError()));
        Tela t(kBanco);
        ABRE(t);
        // Activation shows the highest code; the grid's last row is the last
        // name and, of its rows, the highest code: 895, since 895 % 7 == 6.
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("900"));
        QVERIFY(t.modelo()->recordCount() < n / 2);

        t.grade()->setFocus(Qt::TabFocusReason);
        QCOMPARE(t.grade()->currentRow(), n - 1);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("895"));
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Banco 6"));
        if (ctrlEnd) {
            t.tecla(Qt::Key_Home, Qt::ControlModifier);
            QCOMPARE(t.grade()->currentRow(), 0);
            QCOMPARE(t.texto("txt_codigo"), QStringLiteral("7"));
            t.tecla(Qt::Key_End, Qt::ControlModifier);
            QCoreApplication::processEvents();
            // The empty row after the last record is the grid's very end.
            QCOMPARE(t.grade()->currentRow(), n);
            t.tecla(Qt::Key_Up);
            QCOMPARE(t.grade()->currentRow(), n - 1);
            QCOMPARE(t.texto("txt_codigo"), QStringLiteral("895"));
        }
        QCOMPARE(t.modelo()->text(n - 1, 0), QStringLiteral("895"));
        QVERIFY(t.modelo()->recordCount() < n / 2);
        QVERIFY(amb.caixas.shown.isEmpty());
    }

    // Page Down through the whole grid meets every row once, in the order of
    // the name and then the code.
    void paginasEmOrdem_data() { qpx::test::addEngineRows(); }
    void paginasEmOrdem()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        const int n = 900;
        QVERIFY2(muitosBancos(db.db(), n), qPrintable(db.db().lastError()));
        Tela t(kBanco);
        ABRE(t);
        t.grade()->setFocus(Qt::TabFocusReason);
        t.tecla(Qt::Key_Home, Qt::ControlModifier);
        QList<int> vistos;
        for (int i = 0; i < n && t.grade()->currentRow() < n; ++i) {
            QCoreApplication::processEvents();
            vistos << t.texto("txt_codigo").toInt();
            t.tecla(Qt::Key_Down);
        }
        QCOMPARE(vistos.size(), n);
        QCOMPARE(QSet<int>(vistos.begin(), vistos.end()).size(), n);
        QList<int> esperados;
        for (int resto = 0; resto < 7; ++resto)
            for (int c = 1; c <= n; ++c)
                if (c % 7 == resto) esperados << c;
        QCOMPARE(vistos, esperados);
        QVERIFY(amb.caixas.shown.isEmpty());
    }

    // A later page that cannot be read is reported as a failed grid query;
    // the rows shown stay.
    void paginaQueFalha_data() { qpx::test::addEngineRows(); }
    void paginaQueFalha()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY2(muitosBancos(db.db(), 900), qPrintable(db.db().lastError()));
        Tela t(kBanco);
        ABRE(t);
        // The count's own connection reads the table after the screen shows;
        // this station does not wait for locks, so the rename waits for it.
        QTRY_COMPARE(t.modelo()->rowCount(), 901);
        const QString primeira = t.modelo()->text(0, 0);
        QString erro;
        auto outra = outraEstacao(db, &erro);
        QVERIFY2(outra, qPrintable(erro));
        QVERIFY2(outra->run(QStringLiteral("ALTER TABLE Bancos RENAME TO Bancos_fora")),
                 qPrintable(outra->lastError()));
        struct Volta
        {
            qpx::Database& db;
            ~Volta() { db.run(QStringLiteral("ALTER TABLE Bancos_fora RENAME TO Bancos")); }
        } volta{*outra};

        t.grade()->setFocus(Qt::TabFocusReason);
        t.tecla(Qt::Key_Home, Qt::ControlModifier);
        t.tecla(Qt::Key_End, Qt::ControlModifier);
        QCoreApplication::processEvents();
        // The page that failed, and the record of the row the grid moved to,
        // which cannot be read either: each says so, nothing else is shown.
        QVERIFY(!amb.caixas.shown.isEmpty());
        for (const auto& caixa : amb.caixas.shown)
            QCOMPARE(caixa.title, QStringLiteral("Erro de Consulta"));
        QVERIFY2(amb.caixas.lastText().contains(QLatin1String("Bancos"), Qt::CaseInsensitive),
                 qPrintable(amb.caixas.lastText()));
        QCOMPARE(t.modelo()->text(0, 0), primeira);
        // Going on keeps the rows that were shown.
        t.tecla(Qt::Key_Up);
        t.tecla(Qt::Key_PageUp);
        QCoreApplication::processEvents();
        QCOMPARE(t.modelo()->text(0, 0), primeira);
    }

    // A grid over two tables with aliases: the company condition names the
    // register's table, a column of the other table joins in, and a number
    // column has its format.
    void gradeComJuncao_data() { qpx::test::addEngineRows(); }
    void gradeComJuncao()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        auto insere = [&](const QString& sql, const QVariantList& v) {
            return db.db().run(qpx::lookup::sqlDoDialeto(db.db().dialect(), sql), v).has_value();
        };
        const QString comb = QStringLiteral("INSERT INTO Combustivel (Empresa, Codigo, Nome) "
                                            "VALUES (?, ?, ?)");
        const QString tanque = QStringLiteral(
            "INSERT INTO Tanque_Combustivel (Empresa, [Numero do Tanque], [Tipo de Combustivel], "
            "[Capacidade de Armazenamento]) VALUES (?, ?, ?, ?)");
        QVERIFY2(insere(comb, {1, "G ", "GASOLINA"}) && insere(comb, {1, "D ", "DIESEL"}) &&
                     insere(comb, {2, "G ", "GASOLINA OUTRA"}) &&
                     insere(tanque, {1, 2, "G ", 15000}) && insere(tanque, {1, 1, "D ", 30000}) &&
                     insere(tanque, {1, 3, "X ", 5000}) && insere(tanque, {2, 1, "G ", 1000}),
                 qPrintable(db.db().lastError()));

        qpx::screens::GradeDecl g;
        g.pos = {120, 1200, 5895, 2415};
        g.colunas = {{"Número do Tanque", 1000},
                     {"Combustível", 2000},
                     {"Capacidade de Armazenamento", 2000, "####,###,##0",
                      qpx::screens::Alinhamento::Direita}};
        g.campos = {"t.[Numero do Tanque]", "c.Nome as Combustivel",
                    "t.[Capacidade de Armazenamento]"};
        g.tabela = QStringLiteral("Tanque_Combustivel");
        g.de = QStringLiteral("Tanque_Combustivel t, Combustivel c");
        g.onde = QStringLiteral("c.Empresa = ? AND c.Codigo = t.[Tipo de Combustivel]");
        g.alias = QStringLiteral("t");
        g.ordem = {QStringLiteral("t.[Numero do Tanque]")};

        QWidget tela;
        QStringList mostrados;
        qpx::screens::GradeCadastro grade(g, true, {0}, &tela,
                                          [&](const QStringList& c) { mostrados << c.first(); });
        grade.preenche(true);
        QVERIFY(amb.caixas.shown.isEmpty());
        QVERIFY2(grade.consulta().contains(QLatin1String("t.Empresa = ?")),
                 qPrintable(grade.consulta()));
        qpx::ui::GridModel* m = grade.modelo();
        // Tank 3's fuel is missing and company 2's tank is another company's.
        QCOMPARE(m->rowCount(), 3);
        QCOMPARE(m->text(0, 0), QStringLiteral("1"));
        QCOMPARE(m->text(0, 1), QStringLiteral("DIESEL"));
        QCOMPARE(m->text(0, 2), QStringLiteral("30.000"));
        QCOMPARE(m->text(1, 1), QStringLiteral("GASOLINA"));
        QCOMPARE(m->text(1, 2), QStringLiteral("15.000"));
        QVERIFY(m->isEmptyRow(2));
        const auto alinhado = m->data(m->index(0, 2), Qt::TextAlignmentRole).value<Qt::Alignment>();
        QVERIFY(alinhado & Qt::AlignRight);
        QCOMPARE(mostrados, QStringList{"2"});
    }

    // Months shown "mm/yyyy": kept as a first-of-month date, or as a
    // "yyyymm" text.
    void mesesMmAaaa_data() { qpx::test::addEngineRows(); }
    void mesesMmAaaa()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        auto insere = [&](const QString& sql, const QVariantList& v) {
            return db.db().run(qpx::lookup::sqlDoDialeto(db.db().dialect(), sql), v).has_value();
        };
        const QString premio =
            QStringLiteral("INSERT INTO Tabela_Premiacao (Empresa, [Mes Ano], [Valor Base]) "
                           "VALUES (?, ?, ?)");
        const QString folha = QStringLiteral("INSERT INTO Tabela_Folha ([Mes Ano]) VALUES (?)");
        const QVariant valor =
            QVariant::fromValue(*qpx::Money::fromDecimalString(QStringLiteral("1500.5")));
        QVERIFY2(insere(premio, {1, QDate(2024, 11, 1), valor}) &&
                     insere(premio, {1, QDate(2023, 2, 1), valor}) &&
                     insere(premio, {2, QDate(2024, 12, 1), valor}) && insere(folha, {"202413"}) &&
                     insere(folha, {"202401"}),
                 qPrintable(db.db().lastError()));

        QWidget tela;
        QStringList mostrados;
        qpx::screens::GradeDecl premiacao;
        premiacao.colunas = {{"Mês Ano", 700, "mm/yyyy"}, {"Valor Base", 800, "####,###,##0.00"}};
        premiacao.campos = {"Mes Ano", "Valor Base"};
        premiacao.tabela = QStringLiteral("Tabela_Premiacao");
        premiacao.ordem = {QStringLiteral("Mes Ano")};
        qpx::screens::GradeCadastro g1(premiacao, true, {0}, &tela,
                                       [&](const QStringList& c) { mostrados << c.first(); });
        g1.preenche(true);
        QCOMPARE(g1.modelo()->rowCount(), 3);
        QCOMPARE(g1.modelo()->text(0, 0), QStringLiteral("02/2023"));
        QCOMPARE(g1.modelo()->text(1, 0), QStringLiteral("11/2024"));
        QCOMPARE(g1.modelo()->text(1, 1), QStringLiteral("1.500,50"));
        QCOMPARE(mostrados, QStringList{"11/2024"});

        qpx::screens::GradeDecl tabelaFolha;
        tabelaFolha.colunas = {{"Mês/Ano", 800, "mm/yyyy"}};
        tabelaFolha.campos = {"Mes Ano"};
        tabelaFolha.tabela = QStringLiteral("Tabela_Folha");
        tabelaFolha.ordem = {QStringLiteral("Mes Ano DESC")};
        qpx::screens::GradeCadastro g2(tabelaFolha, false, {0}, &tela,
                                       [&](const QStringList& c) { mostrados << c.first(); });
        g2.preenche(false);
        QCOMPARE(g2.modelo()->text(0, 0), QStringLiteral("13/2024"));
        QCOMPARE(g2.modelo()->text(1, 0), QStringLiteral("01/2024"));
        QVERIFY(amb.caixas.shown.isEmpty());
    }
};

QTEST_MAIN(TstGradeCadastro)
#include "tst_grade_cadastro.moc"
