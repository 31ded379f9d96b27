// The ten lookup screens as their users meet them, on SQLite and on MariaDB:
// each opens with its title, grid and default search; a chosen row hands back
// its key; and the few lookups that behave differently do so.
#include "tst_lookup_fixture.h"

using lookuptest::Tela;

namespace {

// "sqlite/consulta_x" rows for every engine and each of `nomes`.
template <typename Fill> void porEngine(const QStringList& nomes, Fill fill)
{
    // The name handed to fill points into a temporary string that dies when the call returns, so
    // fill has to use or copy it at once. With the engine "sqlite" and the nome "True|@|" it reads
    // "sqlite/True|@|".
    for (const QString& engine : qpx::test::engines())
        for (const QString& nome : nomes)
            fill(engine, nome, qPrintable(engine + u'/' + nome));
}

} // namespace

// Qt Test runs a slot ending in _data first to build a table, then runs the slot of the same name
// once per row. Each table carries an engine column, so a case is repeated on each engine. A test
// sets up its environment with LOOKUP_AMBIENTE, opens one lookup through Tela and reads the
// outcome from the screen and from the global RetornoPesquisa. That global carries data both ways:
// a caller's request before opening, the chosen key after closing.
class TstLookupCatalogo : public QObject
{
    Q_OBJECT

  private slots:
    void abreComTituloGradeEPesquisaPadrao_data()
    {
        // QFETCH looks a column up by this name and type, so renaming or retyping one here means
        // changing the test slot too.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<int>("colunas");
        QTest::addColumn<QString>("primeiroCabecalho");
        QTest::addColumn<QString>("ultimoCabecalho");
        QTest::addColumn<QStringList>("padrao"); // field, operator, condition
        // The whole first column in display order, so a missing row, an extra row and a changed
        // sort order all fail.
        QTest::addColumn<QStringList>("coluna0");
        // The cases below fill this by position, so a new field must be added at the same place in
        // each of them.
        struct Caso
        {
            const char* nome;
            const char* titulo;
            int colunas;
            const char *primeiro, *ultimo;
            QStringList padrao, coluna0;
        };
        // The payroll case expects 202403 although its test sets no working date, so that month
        // comes from the environment. Month 202401 also exists, as folhaSelecionaOMes shows, and
        // is left out here because the default asks for months from 202403 on.
        const QList<Caso> casos = {
            {"consulta_fornecedor",
             "Consulta de Fornecedores",
             15,
             "Código",
             "N. Conta Contabil",
             {"Nome", "Semelhante", "A"},
             {"5", "7"}},
            {"consulta_cliente",
             "Consulta de Clientes",
             20,
             "Código",
             "Forma de Pagamento",
             {"[Razao Social]", "Semelhante", "A"},
             {"10"}},
            {"consulta_cliente_conveniado",
             "Consulta de Clientes Conveniados",
             4,
             "Código do Convênio",
             "Nome do Conveniado",
             {"Nome", "Semelhante", "A"},
             {"1"}},
            {"consulta_conversao_medicao",
             "Consulta de Tabela de Conversão de Medição de Tanques",
             5,
             "Medida",
             "Medição Tanque 30.000",
             {"Medida", "Maior Igual", "0"},
             {"0", "5"}},
            {"consulta_dependente",
             "Consulta de Dependentes",
             7,
             "Código do Dependente",
             "Inválido",
             {"Nome", "Semelhante", "A"},
             {"2"}},
            {"consulta_funcionario",
             "Consulta de Funcionários",
             26,
             "Código",
             "Número de Dependente",
             {"Nome", "Semelhante", "A"},
             {"3", "4"}},
            {"consulta_produto",
             "Consulta de Produtos",
             11,
             "Código",
             "Código de Barra",
             {"Nome", "Semelhante", "A"},
             {"100", "101"}},
            {"consulta_programa",
             "Consulta de Programas",
             7,
             "Nome para Menu",
             "Tipo",
             {"[Nome para Menu]", "Semelhante", "A"},
             {"Cadastro de Bancos"}},
            {"consulta_tabela_folha",
             "Consulta Tabela da Folha de Pagamento",
             21,
             "Ano-Mês",
             "Observação 3",
             {"[Mes Ano]", "Maior Igual", "202403"},
             {"202403", "202405"}},
            {"consulta_tabela_provento_desconto",
             "Consulta Tabela de Proventos/Descontos",
             8,
             "Código",
             "Base para Cálculo",
             {"Nome", "Semelhante", "A"},
             {"1"}},
        };
        // One row per engine and lookup, named like "sqlite/consulta_cliente". Titles and headers
        // go through fromUtf8 because they hold accented letters; the lookup names are plain
        // ASCII, for which Latin-1 is enough.
        for (const QString& engine : qpx::test::engines())
            for (const Caso& c : casos)
                QTest::newRow(qPrintable(engine + u'/' + QLatin1String(c.nome)))
                    << engine << QString::fromLatin1(c.nome) << QString::fromUtf8(c.titulo)
                    << c.colunas << QString::fromUtf8(c.primeiro) << QString::fromUtf8(c.ultimo)
                    << c.padrao << c.coluna0;
    }
    // With no saved condition a lookup searches at once with its default; the
    // rows of other companies, inactive-only filters and missing joins are as
    // the register's users expect (dependants of company 1 only, products with
    // stock only, payroll months from the working month on).
    void abreComTituloGradeEPesquisaPadrao()
    {
        QFETCH(QString, engine);
        QFETCH(QString, nome);
        LOOKUP_AMBIENTE(engine);
        Tela t(nome);
        QVERIFY(t.abre());
        QFETCH(QString, titulo);
        QCOMPARE(t.w->windowTitle(), titulo);
        QFETCH(int, colunas);
        QFETCH(QString, primeiroCabecalho);
        QFETCH(QString, ultimoCabecalho);
        const QStringList cab = t.cabecalhos();
        // A failed QCOMPARE leaves the slot, and each case expects at least four columns, so
        // first() and last() below are not reached with an empty list.
        QCOMPARE(cab.size(), colunas);
        QCOMPARE(cab.first(), primeiroCabecalho);
        QCOMPARE(cab.last(), ultimoCabecalho);
        QFETCH(QStringList, padrao);
        // The three parts of the default search are read by index: 0 is the field, 1 the operator,
        // 2 the condition.
        QCOMPARE(t.cbo("cbo_campo")->currentText(), padrao[0]);
        QCOMPARE(t.cbo("cbo_operador")->currentText(), padrao[1]);
        QCOMPARE(t.txt()->text(), padrao[2]);
        // The default search finds rows in each case, yet the focus has to stay on the condition
        // after opening, unlike after a later search by name.
        QCOMPARE(t.foco(), QStringLiteral("txt_condicao"));
        QFETCH(QStringList, coluna0);
        QCOMPARE(t.coluna(0), coluna0);
        // Opening must not raise a message box; if one was shown, its last text becomes the
        // failure message.
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        // Every column of the searched table can be chosen, a name with a
        // blank in square brackets.
        QVERIFY(t.cbo("cbo_campo")->count() > 1);
        // Comparing the two answers checks both directions: "Nome" passes with neither blank nor
        // bracket and "[Razao Social]" with both, while a bare "Razao Social" or a bracketed
        // "[Nome]" would fail.
        for (int i = 0; i < t.cbo("cbo_campo")->count(); ++i) {
            const QString campo = t.cbo("cbo_campo")->itemText(i);
            QCOMPARE(campo.contains(u' '), campo.startsWith(u'['));
        }
        QCOMPARE(t.cbo("cbo_operador")->count(), 7);
    }

    void celulasFormatadas_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("nome");
        // Counted from zero, so 2 is the third column of the grid.
        QTest::addColumn<int>("coluna");
        QTest::addColumn<QString>("texto");
        for (const QString& e : qpx::test::engines()) {
            // The row is named after caso and not after the lookup, since one lookup appears
            // several times; caso therefore has to differ within an engine.
            auto row = [&](const char* nome, const char* caso, int coluna, const char* texto) {
                QTest::newRow(qPrintable(e + u'/' + QLatin1String(caso)))
                    << e << QString::fromLatin1(nome) << coluna << QString::fromUtf8(texto);
            };
            row("consulta_tabela_provento_desconto", "percentual", 2, "50,00%");
            // Dot for thousands, comma for decimals and two places; the product quantity below
            // keeps its single decimal, "12,5".
            row("consulta_tabela_provento_desconto", "valor", 3, "1.234,50");
            row("consulta_tabela_provento_desconto", "automatico", 6, "Sim");
            row("consulta_dependente", "invalido", 6, "Sim");
            row("consulta_dependente", "data", 4, "28/02/2010");
            row("consulta_dependente", "funcionario", 3, "CARLOS ALMEIDA");
            row("consulta_produto", "comissao (oculta)", 9, "Sim");
            row("consulta_produto", "quantidade (oculta)", 6, "12,5");
            row("consulta_produto", "grupo", 7, "BEBIDAS");
            row("consulta_conversao_medicao", "medicao", 1, "0");
            row("consulta_cliente_conveniado", "convenio", 1, "CONVENIO SUL");
            // A flag column without a format of its own shows the plain word "Falso", where the
            // formatted flags above show "Sim".
            row("consulta_cliente", "flag sem formato", 16, "Falso");
        }
    }
    void celulasFormatadas()
    {
        QFETCH(QString, engine);
        QFETCH(QString, nome);
        QFETCH(int, coluna);
        QFETCH(QString, texto);
        LOOKUP_AMBIENTE(engine);
        Tela t(nome);
        QVERIFY(t.abre());
        // Only the first row of the default search is examined, so it must exist before its cell
        // is read.
        QVERIFY(t.linhas() > 0);
        QCOMPARE(t.celula(0, coluna), texto);
    }

    void devolveAChave_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("gesto"); // Enter, Space, DoubleClick, Click
        QTest::addColumn<int>("linha");
        // Each part of the key is followed by "|@|", the last one included, so "1|@|15|@|" is a
        // key of two parts. An empty text means no key was handed back.
        QTest::addColumn<QString>("retorno");
        for (const QString& e : qpx::test::engines()) {
            auto row = [&](const char* nome, const char* gesto, int linha, const char* retorno) {
                QTest::newRow(
                    qPrintable(e + u'/' + QLatin1String(nome) + u'/' + QLatin1String(gesto)))
                    << e << QString::fromLatin1(nome) << QString::fromLatin1(gesto) << linha
                    << QString::fromLatin1(retorno);
            };
            row("consulta_fornecedor", "Enter", 0, "5|@|");
            row("consulta_cliente", "Space", 0, "10|@|");
            row("consulta_cliente_conveniado", "DoubleClick", 0, "1|@|15|@|");
            row("consulta_conversao_medicao", "Enter", 1, "5|@|");
            // Reading 0 is no key.
            row("consulta_conversao_medicao", "Enter", 0, "");
            // The dependant's own code, 2 in the first grid column, comes second in the key; the
            // part before it is 3.
            row("consulta_dependente", "Enter", 0, "3|@|2|@|");
            row("consulta_funcionario", "Click", 1, "4|@|");
            row("consulta_produto", "Enter", 0, "100|@|");
            // The disk name, not the code.
            row("consulta_programa", "Enter", 0, "qpx_cadastro.exe|@|");
            row("consulta_tabela_folha", "Space", 1, "202405|@|");
            row("consulta_tabela_provento_desconto", "DoubleClick", 0, "1|@|");
        }
    }
    void devolveAChave()
    {
        QFETCH(QString, engine);
        QFETCH(QString, nome);
        QFETCH(QString, gesto);
        QFETCH(int, linha);
        QFETCH(QString, retorno);
        LOOKUP_AMBIENTE(engine);
        Tela t(nome);
        QVERIFY(t.abre());
        // Without this row the Down presses would stop short and the cell rectangle would be
        // empty.
        QVERIFY(t.linhas() > linha);
        qpx::ui::GridView* g = t.grade();
        g->setFocus(Qt::TabFocusReason);
        // One press per row counts on the grid starting at row 0; the check that follows confirms
        // that the wanted row was reached.
        for (int i = 0; i < linha; ++i)
            t.tecla(Qt::Key_Down);
        QCOMPARE(g->currentRow(), linha);
        // Taken before the gesture, because the gesture closes the screen. visualRect answers in
        // viewport coordinates, which is why the clicks go to the viewport and not to the grid
        // itself.
        const QRect celula = g->visualRect(t.modelo()->index(linha, 0));
        // The last branch takes whatever is not named before it, so a misspelt gesture in the
        // table would run as a double click.
        if (gesto == QLatin1String("Enter"))
            t.tecla(Qt::Key_Return);
        else if (gesto == QLatin1String("Space"))
            t.tecla(Qt::Key_Space);
        else if (gesto == QLatin1String("Click"))
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, celula.center());
        else {
            // A double click as the window system delivers it: a click, then the
            // second press reported as a double click.
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, celula.center());
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, celula.center());
        }
        QCOMPARE(qpx::globals().RetornoPesquisa, retorno);
        // The screen has to close even when the key is empty, as for reading 0 of the tank table.
        QVERIFY(!t.aberta());
    }

    // Only the employee lookup chooses with one click; a click elsewhere only
    // moves the current row.
    void umCliqueSoEscolheNaConsultaDeFuncionarios_data() { qpx::test::addEngineRows(); }
    void umCliqueSoEscolheNaConsultaDeFuncionarios()
    {
        QFETCH(QString, engine);
        LOOKUP_AMBIENTE(engine);
        Tela t("consulta_fornecedor");
        QVERIFY(t.abre());
        QVERIFY(t.linhas() == 2);
        qpx::ui::GridView* g = t.grade();
        // Clicks the second row, as the first may already be current and would not show that the
        // click moved anything.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(t.modelo()->index(1, 0)).center());
        QVERIFY(t.aberta());
        QCOMPARE(g->currentRow(), 1);
        // QString compares null and empty as equal, so either passes as no key.
        QCOMPARE(qpx::globals().RetornoPesquisa, QString());
    }

    // A caller that asks for active products only ("True|@|") does not see
    // inactive ones; the product register, which asks nothing, does.
    void produtosAtivosQuandoPedido_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("retornoAntes");
        QTest::addColumn<QStringList>("produtos");
        // The names given to porEngine here are the values left in RetornoPesquisa before opening,
        // not lookup names.
        porEngine({"True|@|", "", "False|@|", "True"}, [](const QString& e, const QString& antes,
                                                          const char* nomeLinha) {
            // Only the exact text counts as a request: "True" without its separator lists both
            // products, just like "False|@|" and the empty text.
            const bool ativos = antes == QLatin1String("True|@|");
            QTest::newRow(qPrintable(QLatin1String(nomeLinha)))
                << e << antes << (ativos ? QStringList{"100"} : QStringList{"100", "101"});
        });
    }
    void produtosAtivosQuandoPedido()
    {
        QFETCH(QString, engine);
        QFETCH(QString, retornoAntes);
        QFETCH(QStringList, produtos);
        LOOKUP_AMBIENTE(engine);
        // Has to be set before the lookup opens, since the request is used by the search made on
        // opening.
        qpx::globals().RetornoPesquisa = retornoAntes;
        Tela t("consulta_produto");
        QVERIFY(t.abre());
        // The request is gone once the screen is open, so it cannot be mistaken for a chosen key
        // if the user leaves without choosing.
        QCOMPARE(qpx::globals().RetornoPesquisa, QString());
        QCOMPARE(t.coluna(0), produtos);
        // A product without stock in the company is never listed.
        QVERIFY(t.pesquisa("Nome", "Semelhante", "MENTA"));
        // Finding nothing still counts as a search that succeeded: pesquisa returned true and the
        // grid is empty.
        QCOMPARE(t.linhas(), 0);
    }

    // After a search by bar code the focus stays on the condition, ready for
    // the next code; other fields send it to the grid.
    void codigoDeBarrasVoltaACondicao_data() { qpx::test::addEngineRows(); }
    void codigoDeBarrasVoltaACondicao()
    {
        QFETCH(QString, engine);
        LOOKUP_AMBIENTE(engine);
        Tela t("consulta_produto");
        QVERIFY(t.abre());
        QVERIFY(t.pesquisa("[Codigo de Barra]", "Igual", "7891234567890"));
        QCOMPARE(t.coluna(0), QStringList{"100"});
        QCOMPARE(t.foco(), QStringLiteral("txt_condicao"));
        // Run on the same open screen, so the change of focus can only come from the field
        // searched.
        QVERIFY(t.pesquisa("Nome", "Semelhante", "CAFE"));
        QCOMPARE(t.coluna(0), QStringList{"101"});
        QCOMPARE(t.foco(), QStringLiteral("MSFlexGrid"));
    }

    // The payroll lookup opens on the working month and, on entering the
    // condition, selects its month for retyping.
    void folhaSelecionaOMes_data() { qpx::test::addEngineRows(); }
    void folhaSelecionaOMes()
    {
        QFETCH(QString, engine);
        LOOKUP_AMBIENTE(engine);
        // Set before opening, because the default condition is built from it: 2 May 2024 gives
        // "202405", without the day.
        qpx::globals().DadosChamada.DataDef = QDate(2024, 5, 2);
        Tela t("consulta_tabela_folha");
        QVERIFY(t.abre());
        QCOMPARE(t.txt()->text(), QStringLiteral("202405"));
        QCOMPARE(t.coluna(0), QStringList{"202405"});
        // The condition already has the focus after opening, so the focus must leave it and return
        // for the selection on entry to happen.
        t.grade()->setFocus(Qt::TabFocusReason);
        t.txt()->setFocus(Qt::TabFocusReason);
        QCOMPARE(t.txt()->selectedText(), QStringLiteral("05"));
        // Typing replaces just the selected month, turning 202405 into 202401 with the year kept.
        t.digita("01");
        t.tecla(Qt::Key_Return);
        // The operator is still the default "Maior Igual", so 202401 brings in the earlier months
        // too. The extra parentheses keep the commas of the list from being read as separate
        // arguments of the macro.
        QCOMPARE(t.coluna(0), (QStringList{"202401", "202403", "202405"}));
    }
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TstLookupCatalogo)
#include "tst_lookup_catalogo.moc"
