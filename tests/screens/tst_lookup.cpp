// The lookup screen as a user drives it, on SQLite and on MariaDB: composing a
// condition by keys, the remembered condition (across openings, runs and
// users), conditions that are not values of their column, a tampered saved
// condition, texts with quotes and brackets, leaving without a choice, and a
// result far larger than one page.
#include "modalwatch.h"
#include "tst_lookup_fixture.h"

#include "data/dialect.h"
#include "data/schema.h"
#include "screens/lookup/keysetsource.h"

#include <QSet>
#include <QTimer>
#include <algorithm>

using lookuptest::Tela;

// Drives the lookup screens over a scratch database, once for each engine a row names, and checks
// what the user sees, what is saved and what is handed back. Most tests prepare rows or a saved
// condition through amb, open a Tela, search through its controls, then compare the grid's first
// column, the message boxes kept in amb.caixas and the condition stored in Configuracao_Pesquisa.
// Opening a screen already runs a search with the saved or default condition, so data and faults
// meant for that first search are set up before abre. The choice travels back through the global
// RetornoPesquisa, as the code followed by "|@|".
class TstLookup : public QObject
{
    Q_OBJECT

  private slots:
    // The condition last searched comes back at the next opening, for this user
    // and for another station, a field with a blank in its brackets.
    void condicaoLembradaEntreAberturasEUsuarios_data() { qpx::test::addEngineRows(); }
    // The inner block destroys the first screen before the next one opens, so whatever confere
    // finds can only have come from the database. Neither opening in confere calls pesquisa: the
    // filled controls and the row 8 are the work of the opening alone.
    void condicaoLembradaEntreAberturasEUsuarios()
    {
        QFETCH(QString, engine);
        LOOKUP_AMBIENTE(engine);
        QVERIFY(amb.insere("Fornecedor", {{"Empresa", 1},
                                          {"Codigo", 8},
                                          {"Nome", "POSTO BOA VIAGEM"},
                                          {"Inscricao Estadual", "123.456"}}));
        {
            Tela t("consulta_fornecedor");
            QVERIFY(t.abre());
            QVERIFY(t.pesquisa("[Inscricao Estadual]", "Igual", "123.456"));
            QCOMPARE(t.coluna(0), QStringList{"8"});
            QCOMPARE(t.foco(), QStringLiteral("MSFlexGrid"));
            t.tecla(Qt::Key_Escape);
            QVERIFY(!t.aberta());
        }
        QCOMPARE(amb.salva("consulta_fornecedor"),
                 (QStringList{"[Inscricao Estadual]", "Igual", "123.456"}));

        // Run twice, first on the fixture's own connection and then on a second one, with the same
        // expectations both times.
        auto confere = [&] {
            Tela t("consulta_fornecedor");
            QVERIFY(t.abre());
            QCOMPARE(t.cbo("cbo_campo")->currentText(), QStringLiteral("[Inscricao Estadual]"));
            QCOMPARE(t.cbo("cbo_operador")->currentText(), QStringLiteral("Igual"));
            QCOMPARE(t.txt()->text(), QStringLiteral("123.456"));
            QCOMPARE(t.coluna(0), QStringList{"8"});
        };
        confere();
        // A failed check inside confere returns from the lambda only, not from the test, so the
        // failure has to be looked up here before going on.
        if (QTest::currentTestFailed()) return;

        // Another station on the same database.
        QString erro;
        std::unique_ptr<qpx::Database> outra = db.openAnother(&erro);
        QVERIFY2(outra->isOpen(), qPrintable(erro));
        // The screens take their connection from this program-wide setting, so changing it is what
        // makes the next opening another station's.
        qpx::defineAcessoDados(outra.get());
        confere();
        // Put back before outra is destroyed at the end of the test. A failed check in the second
        // confere leaves only the lambda, so this line is reached then too.
        qpx::defineAcessoDados(&db.db());
    }

    // Whatever the text holds, it is stored as typed and compared as a value:
    // quotes cannot end it, and %, _, brackets and backslashes match only
    // themselves (the decoy would match them as patterns).
    void textosGuardadosEComparadosExatamente_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("isca");
        // Each decoy is what the text would match, or turn into, if its special characters had a
        // meaning. Read as a pattern, "100% _X_" finds "1000 AXA": % takes the "0", and the two _
        // take the "A" on either side of the X. "[FILIAL]" as a set of letters matches the "F" of
        // "F NORTE", and a backslash taken as an escape leaves "C:TEMPN".
        const QList<std::pair<const char*, const char*>> casos = {
            {"D'ÁVILA & FILHOS", "D ÁVILA & FILHOS"},
            {"POSTO \"CENTRAL\"", "POSTO CENTRAL"},
            {"[FILIAL] NORTE", "F NORTE"},
            {"100% _X_", "1000 AXA"},
            {"C:\\TEMP\\N", "C:TEMPN"},
            {"X' OR '1'='1", "X OR 1=1"},
        };
        for (const QString& e : qpx::test::engines())
            for (const auto& [texto, isca] : casos)
                QTest::newRow(qPrintable(e + u'/' + QString::fromUtf8(texto)))
                    << e << QString::fromUtf8(texto) << QString::fromUtf8(isca);
    }
    // Code 20 holds the exact text and code 21 its decoy, so a first column of just "20" proves
    // both that the text was found and that nothing in it acted as a pattern or as SQL.
    void textosGuardadosEComparadosExatamente()
    {
        QFETCH(QString, engine);
        QFETCH(QString, texto);
        QFETCH(QString, isca);
        LOOKUP_AMBIENTE(engine);
        QVERIFY(amb.insere("Fornecedor", {{"Empresa", 1}, {"Codigo", 20}, {"Nome", texto}}));
        QVERIFY(amb.insere("Fornecedor", {{"Empresa", 1}, {"Codigo", 21}, {"Nome", isca}}));
        Tela t("consulta_fornecedor");
        QVERIFY(t.abre());
        // Igual compares the whole name and Semelhante looks for the text inside it. They build
        // different conditions, so each has to treat the special characters as plain ones.
        for (const char* operador : {"Igual", "Semelhante"}) {
            QVERIFY(t.pesquisa("Nome", operador, texto));
            QCOMPARE(t.txt()->text(), texto);
            QCOMPARE(t.coluna(0), QStringList{"20"});
            QCOMPARE(amb.salva("consulta_fornecedor"),
                     (QStringList{"Nome", QLatin1String(operador), texto}));
        }
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        // The fixture's three suppliers and the two inserted above: running the texts as
        // conditions neither added nor removed a row.
        QCOMPARE(amb.conta("SELECT COUNT(*) FROM Fornecedor"), 5);
        // A second screen reads the text back from the saved condition, which shows that it
        // survives storing as well as comparing.
        Tela outra("consulta_fornecedor");
        QVERIFY(outra.abre());
        QCOMPARE(outra.txt()->text(), texto);
        QCOMPARE(outra.coluna(0), QStringList{"20"});
    }

    // A condition is read as a value of its column's kind, and compared as one.
    void condicaoPeloTipoDaColuna_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QStringList>("condicao");
        QTest::addColumn<QStringList>("coluna0");
        for (const QString& e : qpx::test::engines()) {
            auto row = [&](const char* caso, const char* nome, QStringList condicao,
                           QStringList coluna0) {
                QTest::newRow(qPrintable(e + u'/' + QLatin1String(caso)))
                    << e << QString::fromLatin1(nome) << condicao << coluna0;
            };
            // Codes above 5 are 6 and 7. The result is listed by name, not by code, which is why 7
            // comes first; expected lists in this table follow the screen's order.
            row("numero maior", "consulta_fornecedor", {"Codigo", "Maior", "5"}, {"7", "6"});
            // The blanks around the number are dropped, and Semelhante is accepted on a numeric
            // column too.
            row("numero semelhante", "consulta_fornecedor", {"Codigo", "Semelhante", " 6 "}, {"6"});
            row("texto no meio", "consulta_fornecedor", {"Nome", "Semelhante", "ribei"}, {"6"});
            // Only supplier 6 has a name that sorts after "C"; 5 and 7 come before it.
            row("texto maior", "consulta_fornecedor", {"Nome", "Maior", "C"}, {"6"});
            row("texto diferente", "consulta_fornecedor", {"Nome", "Diferente", "jose ribeiro"},
                {"5", "7"});
            row("data", "consulta_funcionario", {"[Data de Nascimento]", "Maior", "01/01/1990"},
                {"3"});
            // One-digit day and month and a two-digit year are accepted. The 85 has to mean 1985:
            // taken as 2085 the condition would also list employee 3, born in 1995 as the "data
            // iso" row shows.
            row("data curta", "consulta_funcionario",
                {"[Data de Nascimento]", "Menor Igual", "9/1/85"}, {"4"});
            row("data iso", "consulta_funcionario", {"[Data de Nascimento]", "Igual", "1995-06-01"},
                {"3"});
            // "Sim" here and "Verdadeiro" in the next row are both read as true, so Igual and
            // Diferente split the fixture's two clients between them.
            row("flag sim", "consulta_cliente", {"Inativo", "Igual", "Sim"}, {"11"});
            row("flag diferente", "consulta_cliente", {"Inativo", "Diferente", "Verdadeiro"},
                {"10"});
            // The comma here and the point in the next row are both decimal separators: "2,5" and
            // "2.5" are the same price, and the two opposite operators part products 100 and 101
            // at it.
            row("dinheiro virgula", "consulta_produto", {"[Preco de Venda]", "Maior", "2,5"},
                {"101"});
            row("dinheiro ponto", "consulta_produto", {"[Preco de Venda]", "Menor Igual", "2.5"},
                {"100"});
            // With a comma present the point separates thousands, so this is one thousand and both
            // products are below it. Read as 1 it would leave out product 101, which costs more
            // than 2.5.
            row("dinheiro milhar", "consulta_produto", {"[Preco de Venda]", "Menor", "1.000,00"},
                {"100", "101"});
            row("medicao", "consulta_conversao_medicao", {"[Medicao tanque 10]", "Igual", "120,5"},
                {"5"});
        }
    }
    // The message check comes before the grid's: a condition refused by mistake then fails with
    // the text of its box instead of a puzzling list of codes.
    void condicaoPeloTipoDaColuna()
    {
        QFETCH(QString, engine);
        QFETCH(QString, nome);
        QFETCH(QStringList, condicao);
        QFETCH(QStringList, coluna0);
        LOOKUP_AMBIENTE(engine);
        Tela t(nome);
        QVERIFY(t.abre());
        QVERIFY(t.pesquisa(condicao[0], condicao[1], condicao[2]));
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        QCOMPARE(t.coluna(0), coluna0);
    }

    // Every condition on a text column compares as the registers compare
    // names, on both engines: without regard to case or accents ("JOÃO" finds
    // "João"), trailing blanks aside, in Portuguese order.
    void textoComparaComoNosCadastros_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("condicao");
        QTest::addColumn<QStringList>("coluna0");
        for (const QString& e : qpx::test::engines()) {
            // The field is the same in every row, so condicao holds just the operator and the
            // text.
            auto row = [&](const char* caso, QStringList condicao, QStringList coluna0) {
                QTest::newRow(qPrintable(e + u'/' + QString::fromUtf8(caso)))
                    << e << condicao << coluna0;
            };
            row("semelhante em maiúsculas acentuadas", {"Semelhante", "JOÃO"}, {"20"});
            row("semelhante sem acentos", {"Semelhante", "joao da silva"}, {"20"});
            row("semelhante com cedilha", {"Semelhante", "ACAO"}, {"22"});
            row("igual em maiúsculas", {"Igual", "JOÃO DA SILVA SANTOS"}, {"20"});
            row("igual com brancos no fim", {"Igual", "joao da silva santos  "}, {"20"});
            // "JOANA SILVA" comes before "JOAO" at the fourth letter, N before O, and "Ação" sorts
            // as "acao". "João da Silva Santos" starts with the same letters and goes on, so it is
            // greater and stays out.
            row("menor, acentos com a letra", {"Menor", "JOAO"}, {"22", "21"});
            // Client 20 begins with the very text and has more after it, so it is the first that
            // is not below it; the fixture's own clients 11 and 10 follow by name.
            row("maior igual", {"Maior Igual", "joão"}, {"20", "11", "10"});
        }
    }
    // Codes 20 to 22 are clear of the fixture's clients 10 and 11. Their names mix capitals, small
    // letters and accents, so a comparison by character codes would give other rows or another
    // order.
    void textoComparaComoNosCadastros()
    {
        QFETCH(QString, engine);
        QFETCH(QStringList, condicao);
        QFETCH(QStringList, coluna0);
        LOOKUP_AMBIENTE(engine);
        const QString razao = QStringLiteral("Razao Social");
        QVERIFY(amb.insere("Cliente", {{"Codigo", 20}, {razao, "João da Silva Santos"}}));
        QVERIFY(amb.insere("Cliente", {{"Codigo", 21}, {razao, "JOANA SILVA"}}));
        QVERIFY(amb.insere("Cliente", {{"Codigo", 22}, {razao, "Ação Distribuidora"}}));
        Tela t("consulta_cliente");
        QVERIFY(t.abre());
        QVERIFY(t.pesquisa("[Razao Social]", condicao[0], condicao[1]));
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        QCOMPARE(t.coluna(0), coluna0);
    }

    // The rows of a text condition are counted on a connection of their own
    // (another thread), which compares names as the screen's connection does.
    void contagemAoLadoComparaComoATela_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("operador");
        QTest::addColumn<QString>("condicao");
        // The column is a qint64, and QTest wants the exact type of the column in each row: the
        // counts below are written with the ll suffix because a plain 1 would be an int.
        QTest::addColumn<qint64>("linhas");
        for (const QString& e : qpx::test::engines()) {
            QTest::newRow(qPrintable(e + QStringLiteral("/semelhante"))) << e << "Semelhante"
                                                                         << "JOÃO" << 1ll;
            QTest::newRow(qPrintable(e + QStringLiteral("/igual"))) << e << "Igual"
                                                                    << "maria souza " << 1ll;
            // All three clients, the fixture's two and the one inserted, sort after "a". By
            // character codes a capital such as J (74) comes before a small a (97), so a
            // connection without the program's comparison would count fewer.
            QTest::newRow(qPrintable(e + QStringLiteral("/maior"))) << e << "Maior"
                                                                    << "a" << 3ll;
        }
    }
    // No screen is opened. The condition is built by montaCondicao and given to a KeysetSource
    // directly, so both ways of counting get the same SQL and the same parameter.
    void contagemAoLadoComparaComoATela()
    {
        QFETCH(QString, engine);
        QFETCH(QString, operador);
        QFETCH(QString, condicao);
        QFETCH(qint64, linhas);
        LOOKUP_AMBIENTE(engine);
        QVERIFY(amb.insere("Cliente", {{"Codigo", 20}, {"Razao Social", "João da Silva Santos"}}));
        const qpx::Dialect& d = db.db().dialect();
        // The column is named with its table and quoted by the dialect because it has a blank in
        // its name and the engines quote differently.
        const auto c =
            qpx::lookup::montaCondicao(d, QStringLiteral("Cliente.") + d.id(u"Razao Social"),
                                       qpx::ColumnKind::Text, operador, condicao);
        QVERIFY(c);
        qpx::lookup::KeysetQuery q;
        q.select = QStringLiteral("Codigo");
        q.from = QStringLiteral("Cliente");
        q.where = c->sql;
        // The text goes in as a bound parameter for the SQL in q.where, so the two have to come
        // from the same c.
        q.params << c->valor;
        q.order = {{QStringLiteral("Codigo"), false, false}};
        qpx::lookup::KeysetSource fonte(db.db(), q);
        QCOMPARE(fonte.count(), std::optional<qint64>(linhas));
        // The task is called here on the test's own thread. What matters is its connection: it has
        // to compare text as count() just did on the screen's.
        const auto conta = fonte.countTask();
        QVERIFY(conta);
        QCOMPARE(conta(), std::optional<qint64>(linhas));
    }

    // A text that is not a value of the column's kind is refused before any
    // SQL runs: the grid keeps its rows, and the text stays saved as typed.
    void condicaoInvalidaMantemAGrade_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QStringList>("condicao");
        for (const QString& e : qpx::test::engines()) {
            auto row = [&](const char* caso, const char* nome, QStringList condicao) {
                QTest::newRow(qPrintable(e + u'/' + QLatin1String(caso)))
                    << e << QString::fromLatin1(nome) << condicao;
            };
            row("letras", "consulta_fornecedor", {"Codigo", "Igual", "abc"});
            row("numero e letra", "consulta_fornecedor", {"Codigo", "Maior", "12a"});
            // The blank inside is not dropped to make 12, unlike the blanks around a number, which
            // are allowed.
            row("dois numeros", "consulta_fornecedor", {"Codigo", "Igual", "1 2"});
            row("sql", "consulta_fornecedor", {"Codigo", "Igual", "1 OR 1=1"});
            row("pontos", "consulta_fornecedor", {"Codigo", "Igual", "1.2.3"});
            // February has no day 31: the date has to exist in the calendar, not just have the
            // shape of one.
            row("data impossivel", "consulta_funcionario",
                {"[Data de Nascimento]", "Maior", "31/02/2020"});
            row("data em palavras", "consulta_funcionario",
                {"[Data de Nascimento]", "Igual", "ontem"});
            row("flag", "consulta_cliente", {"Inativo", "Igual", "talvez"});
            // Two commas leave no single decimal separator, so there is no amount to read.
            row("dinheiro", "consulta_produto", {"[Preco de Venda]", "Maior", "2,5,0"});
        }
    }
    // One box, the old rows and the new saved text together show the order of a search: the
    // condition is saved first and read as a value afterwards, and only a readable one touches the
    // grid.
    void condicaoInvalidaMantemAGrade()
    {
        QFETCH(QString, engine);
        QFETCH(QString, nome);
        QFETCH(QStringList, condicao);
        LOOKUP_AMBIENTE(engine);
        Tela t(nome);
        QVERIFY(t.abre());
        const QStringList antes = t.coluna(0);
        // Without rows to begin with, the later comparison with antes would also pass on a grid
        // that had been emptied.
        QVERIFY(!antes.isEmpty());
        QVERIFY(t.pesquisa(condicao[0], condicao[1], condicao[2]));
        QCOMPARE(amb.caixas.shown.size(), 1);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Condição inválida."));
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Erro de Consulta"));
        QCOMPARE(amb.caixas.shown.last().icon, qpx::MsgIcon::Information);
        QCOMPARE(t.coluna(0), antes);
        QVERIFY(t.aberta());
        QCOMPARE(amb.salva(nome), condicao);
    }

    // Configuracao_Pesquisa can be written by anyone with the database: a field
    // or operator that is not one of the lookup's own is never used; the search
    // stops at the message that asks for it and nothing else happens.
    void condicaoSalvaAdulteradaERecusada_data()
    {
        // The message tells which check stopped the search: the field is checked first, then the
        // operator, then the text, so each row spoils one part and leaves the others acceptable.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("salva");
        QTest::addColumn<QString>("mensagem");
        for (const QString& e : qpx::test::engines()) {
            auto row = [&](const char* caso, QStringList salva, const char* mensagem) {
                QTest::newRow(qPrintable(e + u'/' + QLatin1String(caso)))
                    << e << salva << QString::fromUtf8(mensagem);
            };
            row("campo desconhecido", {"Inexistente", "Semelhante", "A"},
                "Informe o campo a ser testado.");
            // A real column, but of the clients' table and not of this lookup's.
            row("campo de outra tabela", {"[Razao Social]", "Semelhante", "A"},
                "Informe o campo a ser testado.");
            row("sql no campo", {"Nome; DROP TABLE Fornecedor; --", "Igual", "A"},
                "Informe o campo a ser testado.");
            row("expressao no campo", {"Nome OR 1=1 OR Nome", "Igual", "A"},
                "Informe o campo a ser testado.");
            // The lookup's own entry is "[Inscricao Estadual]", brackets included. A saved field
            // has to equal an entry as a whole, so the bare name is refused.
            row("nome sem colchetes", {"Inscricao Estadual", "Igual", "A"},
                "Informe o campo a ser testado.");
            row("operador desconhecido", {"Nome", "Contem", "A"},
                "Informe o operando a ser testado.");
            row("sql no operador", {"Nome", "= Nome OR 1=1 --", "A"},
                "Informe o operando a ser testado.");
            // The operators are known by their words, such as "Diferente"; the SQL sign is not
            // accepted in their place.
            row("operador em sql", {"Nome", "<>", "A"}, "Informe o operando a ser testado.");
            row("condicao vazia", {"Nome", "Semelhante", ""}, "Informe a condição testada.");
        }
    }
    void condicaoSalvaAdulteradaERecusada()
    {
        QFETCH(QString, engine);
        QFETCH(QStringList, salva);
        QFETCH(QString, mensagem);
        LOOKUP_AMBIENTE(engine);
        // Written straight to the table before the screen opens, because it is the opening that
        // reads the saved condition and searches with it.
        QVERIFY2(amb.salvaPesquisa("consulta_fornecedor", salva[0], salva[1], salva[2]),
                 qPrintable(amb.erro));
        Tela t("consulta_fornecedor");
        QVERIFY(t.abre());
        QCOMPARE(amb.caixas.shown.size(), 1);
        QCOMPARE(amb.caixas.lastText(), mensagem);
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Atenção!"));
        // No earlier search has filled the grid, so a refused first one leaves it without rows,
        // while the text box still shows the saved text.
        QCOMPARE(t.linhas(), 0);
        QCOMPARE(t.txt()->text(), salva[2]);
        QCOMPARE(amb.conta("SELECT COUNT(*) FROM Fornecedor"), 3);
        // The user can search again at once.
        QVERIFY(t.pesquisa("Nome", "Semelhante", "A"));
        // The valid search also replaces the saved condition, so the next opening no longer meets
        // the refused one.
        QCOMPARE(t.coluna(0), (QStringList{"5", "7"}));
        QCOMPARE(amb.salva("consulta_fornecedor"), (QStringList{"Nome", "Semelhante", "A"}));
    }

    // Each check names the control to fix and leaves the focus on it.
    void validaCampos_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("vazio");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        for (const QString& e : qpx::test::engines()) {
            // The control left empty is also the one that should get the focus, so vazio fills
            // both columns.
            auto row = [&](const char* vazio, const char* mensagem) {
                QTest::newRow(qPrintable(e + u'/' + QLatin1String(vazio)))
                    << e << QString::fromLatin1(vazio) << QString::fromUtf8(mensagem)
                    << QString::fromLatin1(vazio);
            };
            row("cbo_campo", "Informe o campo a ser testado.");
            row("cbo_operador", "Informe o operando a ser testado.");
            row("txt_condicao", "Informe a condição testada.");
        }
    }
    // The opening leaves all three fields filled with the default condition, so emptying one makes
    // it the only thing missing when F11 searches.
    void validaCampos()
    {
        QFETCH(QString, engine);
        QFETCH(QString, vazio);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        LOOKUP_AMBIENTE(engine);
        Tela t("consulta_fornecedor");
        QVERIFY(t.abre());
        const QStringList antes = t.coluna(0);
        if (vazio == QLatin1String("txt_condicao"))
            t.txt()->clear();
        else
            t.cbo(vazio)->setCurrentIndex(-1); // as a saved text no longer listed leaves it
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.caixas.lastText(), mensagem);
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Atenção!"));
        QCOMPARE(amb.caixas.shown.last().icon, qpx::MsgIcon::Information);
        QCOMPARE(t.foco(), foco);
        QCOMPARE(t.coluna(0), antes);
    }

    // Leaving by F6, Escape or the button hands nothing back, even after a
    // search with the current row on a record.
    void sairNaoDevolveNada_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("como");
        for (const QString& e : qpx::test::engines())
            for (const char* como : {"F6", "Escape", "cmd_sair"})
                QTest::newRow(qPrintable(e + u'/' + QLatin1String(como)))
                    << e << QString::fromLatin1(como);
    }
    // The search leaves the first row current, so there is a record that could be handed back; the
    // empty RetornoPesquisa then comes from the way of leaving and not from an empty grid.
    void sairNaoDevolveNada()
    {
        QFETCH(QString, engine);
        QFETCH(QString, como);
        LOOKUP_AMBIENTE(engine);
        Tela t("consulta_fornecedor");
        QVERIFY(t.abre());
        QVERIFY(t.pesquisa("Nome", "Semelhante", "O"));
        QVERIFY(t.linhas() > 0);
        QCOMPARE(t.grade()->currentRow(), 0);
        if (como == QLatin1String("F6"))
            t.tecla(Qt::Key_F6);
        else if (como == QLatin1String("Escape"))
            t.tecla(Qt::Key_Escape);
        else
            QTest::mouseClick(t.cmd(como), Qt::LeftButton);
        QVERIFY(!t.aberta());
        QCOMPARE(qpx::globals().RetornoPesquisa, QString());
    }

    // Escape in an open list closes the list alone, as in the registers: the
    // lookup stays with the condition being written and the list's choice.
    void escapeFechaSoALista_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("lista");
        for (const QString& e : qpx::test::engines())
            for (const char* lista : {"cbo_campo", "cbo_operador"})
                QTest::newRow(qPrintable(e + u'/' + QLatin1String(lista)))
                    << e << QString::fromLatin1(lista);
    }
    void escapeFechaSoALista()
    {
        QFETCH(QString, engine);
        QFETCH(QString, lista);
        LOOKUP_AMBIENTE(engine);
        Tela t("consulta_produto");
        QVERIFY(t.abre());
        // Focus arriving by Tab selects a line edit's text, so the Backspace clears the old
        // condition and the field ends with just what is typed.
        t.txt()->setFocus(Qt::TabFocusReason);
        t.tecla(Qt::Key_Backspace);
        t.digita(QStringLiteral("AGU"));
        QComboBox* c = t.cbo(lista);
        const QString escolhido = c->currentText();
        c->setFocus(Qt::TabFocusReason);
        // Alt+Down opens a combo box's list without changing its choice, so escolhido stays the
        // value to expect.
        t.tecla(Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        // Sent to the popup's window, not to a widget, so that the key takes the way a real one
        // does while a popup is open.
        QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        // Gives a close that was only queued the chance to happen before the screen is checked to
        // be still open.
        QCoreApplication::processEvents();
        QVERIFY(t.aberta());
        QCOMPARE(t.txt()->text(), QStringLiteral("AGU"));
        QCOMPARE(c->currentText(), escolhido);
        QCOMPARE(t.foco(), lista);
        // The next Escape, with the list closed, leaves the lookup.
        t.tecla(Qt::Key_Escape);
        QVERIFY(!t.aberta());
    }

    // A search with no match leaves the header alone; choosing then gives nothing.
    void semLinhasNadaAEscolher_data() { qpx::test::addEngineRows(); }
    // The focus goes to the grid even with no rows, so Enter is pressed there. It still closes the
    // screen, but with no record under it the return value stays empty.
    void semLinhasNadaAEscolher()
    {
        QFETCH(QString, engine);
        LOOKUP_AMBIENTE(engine);
        Tela t("consulta_fornecedor");
        QVERIFY(t.abre());
        QVERIFY(t.pesquisa("Nome", "Igual", "NINGUEM"));
        QCOMPARE(t.linhas(), 0);
        QCOMPARE(t.foco(), QStringLiteral("MSFlexGrid"));
        t.tecla(Qt::Key_Return);
        QVERIFY(!t.aberta());
        QCOMPARE(qpx::globals().RetornoPesquisa, QString());
    }

    // The keypad's 2, 3, 8 and 9 move through the grid as its arrows do.
    void tecladoNumericoMoveNaGrade_data() { qpx::test::addEngineRows(); }
    // From row 0 the 2 goes down to row 1, the 3 pages down to the last row, 2, the 8 goes up to 1
    // and the 9 pages up to 0. The keypad modifier is what tells these keys from digits.
    void tecladoNumericoMoveNaGrade()
    {
        QFETCH(QString, engine);
        LOOKUP_AMBIENTE(engine);
        Tela t("consulta_fornecedor");
        QVERIFY(t.abre());
        QVERIFY(t.pesquisa("Nome", "Semelhante", "O"));
        QCOMPARE(t.linhas(), 3);
        t.tecla(Qt::Key_2, Qt::KeypadModifier);
        QCOMPARE(t.grade()->currentRow(), 1);
        t.tecla(Qt::Key_3, Qt::KeypadModifier);
        QCOMPARE(t.grade()->currentRow(), 2);
        t.tecla(Qt::Key_8, Qt::KeypadModifier);
        QCOMPARE(t.grade()->currentRow(), 1);
        t.tecla(Qt::Key_9, Qt::KeypadModifier);
        QCOMPARE(t.grade()->currentRow(), 0);
        QVERIFY(t.aberta());
    }

    // Back from another window the screen is as it was left: the condition
    // typed and the rows shown stay, and nothing is searched again.
    void voltaDeOutraJanelaComoEstava_data() { qpx::test::addEngineRows(); }
    void voltaDeOutraJanelaComoEstava()
    {
        QFETCH(QString, engine);
        LOOKUP_AMBIENTE(engine);
        Tela t("consulta_fornecedor");
        QVERIFY(t.abre());
        QVERIFY(t.pesquisa("Nome", "Semelhante", "RIBEIRO"));
        // Deliberately different from the condition just searched: reloading the saved one would
        // bring back "RIBEIRO", and searching with this text would lose row 6.
        t.txt()->setText(QStringLiteral("sem pesquisar"));
        QWidget outra;
        outra.show();
        QApplication::setActiveWindow(&outra);
        QVERIFY(QTest::qWaitForWindowActive(&outra));
        // The screen has to have noticed the change of window first, or coming back would prove
        // nothing.
        QVERIFY(t.w->desativado());
        QApplication::setActiveWindow(t.w.get());
        QVERIFY(QTest::qWaitForWindowActive(t.w.get()));
        QVERIFY(!t.w->desativado());
        QCOMPARE(t.txt()->text(), QStringLiteral("sem pesquisar"));
        QCOMPARE(t.coluna(0), QStringList{"6"});
    }

    // The saved condition cannot be written: the user is told why, and the
    // search runs all the same; the condition saved before is kept.
    void condicaoQueNaoPodeSerGravada_data() { qpx::test::addEngineRows(); }
    void condicaoQueNaoPodeSerGravada()
    {
        QFETCH(QString, engine);
        LOOKUP_AMBIENTE(engine);
        // Saved before the trigger exists, since the trigger refuses every insert into this table,
        // the fixture's included.
        QVERIFY(amb.salvaPesquisa("consulta_fornecedor", "Nome", "Semelhante", "BRASIL"));
        const bool sqlite = db.params().engine == qpx::Engine::SQLite;
        // Only inserts are refused. For the old condition to be there at the end, anything the
        // save did before its insert has to be undone. Each engine has its own way to raise an
        // error from a trigger.
        QVERIFY2(db.db().run(
                     sqlite ? QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON "
                                             "Configuracao_Pesquisa BEGIN SELECT "
                                             "RAISE(ABORT, 'gravacao recusada'); END")
                            : QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON "
                                             "Configuracao_Pesquisa FOR EACH ROW SIGNAL SQLSTATE "
                                             "'45000' SET MESSAGE_TEXT = 'gravacao recusada'")),
                 qPrintable(db.db().lastError()));
        // Drops the trigger in its destructor, so that also happens when a failed check returns
        // from the test early.
        struct SemGatilho
        {
            qpx::Database& db;
            ~SemGatilho() { db.run(QStringLiteral("DROP TRIGGER recusa")); }
        } semGatilho{db.db()};

        Tela t("consulta_fornecedor");
        QVERIFY(t.abre());
        // Supplier 7 is what "BRASIL" finds: reading the saved condition still works, only writing
        // is stopped.
        QCOMPARE(t.coluna(0), QStringList{"7"});
        QVERIFY(t.pesquisa("Nome", "Semelhante", "RIBEIRO"));
        QCOMPARE(amb.caixas.shown.size(), 1);
        QVERIFY2(amb.caixas.lastText().contains(QLatin1String("gravacao recusada")),
                 qPrintable(amb.caixas.lastText()));
        QCOMPARE(t.coluna(0), QStringList{"6"});
        QCOMPARE(amb.salva("consulta_fornecedor"), (QStringList{"Nome", "Semelhante", "BRASIL"}));
    }

    // Without the table of saved conditions the lookup still opens with its
    // default and searches; only saving tells the user.
    void semTabelaDeCondicoes_data() { qpx::test::addEngineRows(); }
    // The table is dropped before the opening, so reading the condition fails as well as writing
    // it. The first fails silently and falls back on the default, which finds 5 and 7; the second
    // gives the one box, and the search still runs.
    void semTabelaDeCondicoes()
    {
        QFETCH(QString, engine);
        LOOKUP_AMBIENTE(engine);
        QVERIFY(db.db().run(QStringLiteral("DROP TABLE Configuracao_Pesquisa")));
        // Creates the missing table again when the test ends, however it ends.
        struct Recria
        {
            qpx::Database& db;
            ~Recria() { qpx::createSchema(db, nullptr); }
        } recria{db.db()};
        Tela t("consulta_fornecedor");
        QVERIFY(t.abre());
        QVERIFY(amb.caixas.shown.isEmpty());
        QCOMPARE(t.coluna(0), (QStringList{"5", "7"}));
        QVERIFY(t.pesquisa("Nome", "Semelhante", "RIBEIRO"));
        QCOMPARE(amb.caixas.shown.size(), 1);
        QCOMPARE(t.coluna(0), QStringList{"6"});
    }

    // A search matching thousands of rows shows its first page at once and
    // counts the rest: the grid spans every row, Ctrl+End reaches the real last
    // one (and Enter hands it back), and reading on from either end gives
    // every row once, in order, also where many rows share a name.
    void resultadoGrandeChegaAosPoucos_data() { qpx::test::addEngineRows(); }
    void resultadoGrandeChegaAosPoucos()
    {
        QFETCH(QString, engine);
        LOOKUP_AMBIENTE(engine);
        const int n = 3000;
        QVERIFY2(lookuptest::muitosFornecedores(db, n), qPrintable(db.db().lastError()));
        Tela t("consulta_fornecedor");
        QVERIFY(t.abre());
        QVERIFY(t.pesquisa("Nome", "Semelhante", "POSTO"));
        auto* modelo = t.grade()->gridModel();
        QVERIFY(modelo->recordCount() < n);
        // The count arrives after the first page, so the number of rows is waited for. It grows to
        // n while the model still holds fewer than half of the records.
        QTRY_COMPARE(t.linhas(), n);
        QVERIFY(modelo->recordCount() < n / 2);

        // The last row: the last name, and of its rows the highest code.
        QCOMPARE(t.foco(), QStringLiteral("MSFlexGrid"));
        t.tecla(Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(t.grade()->currentRow(), n - 1);
        QCOMPARE(modelo->text(n - 1, 1), QStringLiteral("POSTO 6"));
        // Names go by the remainder of dividing by 7, and 2995 is the highest number up to 3000
        // that leaves 6 (7 x 427 = 2989), so the last row is code 3995.
        QCOMPARE(modelo->text(n - 1, 0), QString::number(1000 + 2995));
        // Jumping to the end reads the rows there and not the ones passed over.
        QVERIFY(modelo->recordCount() < n / 2);

        QStringList adiante;
        // Asking for each row in turn makes the model read the pages still missing between the
        // first ones and those at the end.
        for (int r = 0; r < n; ++r)
            adiante << modelo->text(r, 1) + u'|' + modelo->text(r, 0);
        QStringList ordenada = adiante;
        // Sorts by name and then by code as a number. Plain string order agrees with the
        // database's here because the names differ only in their last digit.
        std::sort(ordenada.begin(), ordenada.end(), [](const QString& a, const QString& b) {
            const QStringList x = a.split(u'|'), y = b.split(u'|');
            return x[0] != y[0] ? x[0] < y[0] : x[1].toInt() < y[1].toInt();
        });
        QCOMPARE(adiante, ordenada);
        // The sorted copy keeps duplicates, so the comparison above would pass with a row read
        // twice; the set would not.
        QCOMPARE(QSet<QString>(adiante.begin(), adiante.end()).size(), n);

        // Again from the end backwards, by the reversed order.
        QVERIFY(t.pesquisa("Nome", "Semelhante", "POSTO"));
        t.tecla(Qt::Key_End, Qt::ControlModifier);
        QStringList atras;
        // Prepending puts the rows read backwards in forward order, so the list can be compared
        // with adiante as it is.
        for (int r = n - 1; r >= 0; --r)
            atras.prepend(modelo->text(r, 1) + u'|' + modelo->text(r, 0));
        QCOMPARE(atras, adiante);

        // Reading the model did not move the grid's current row, still the last one from Ctrl+End,
        // so Enter hands back code 3995.
        t.tecla(Qt::Key_Return);
        QVERIFY(!t.aberta());
        QCOMPARE(qpx::globals().RetornoPesquisa, QString::number(1000 + 2995) + "|@|");
    }

    // With a search of thousands of rows on screen, another station writes
    // at once (it does not wait for locks here: a held one would fail it), and
    // a page that can no longer be read is reported, keeping the rows shown.
    void outraEstacaoEPaginaQueFalha_data() { qpx::test::addEngineRows(); }
    void outraEstacaoEPaginaQueFalha()
    {
        QFETCH(QString, engine);
        LOOKUP_AMBIENTE(engine);
        const bool sqlite = db.params().engine == qpx::Engine::SQLite;
        // Codes 1001 to 4000 with seven names repeated. SQLite makes the numbers with a recursive
        // query, MariaDB with its sequence tables.
        const QString fill =
            sqlite ? QStringLiteral("INSERT INTO Fornecedor (Empresa, Codigo, Nome) "
                                    "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
                                    "FROM n WHERE x < 3000) SELECT 1, 1000 + x, "
                                    "'POSTO ' || (x % 7) FROM n")
                   : QStringLiteral("INSERT INTO Fornecedor (Empresa, Codigo, Nome) SELECT "
                                    "1, 1000 + seq, CONCAT('POSTO ', seq % 7) FROM "
                                    "seq_1_to_3000");
        QVERIFY2(db.db().run(fill), qPrintable(db.db().lastError()));
        Tela t("consulta_fornecedor");
        QVERIFY(t.abre());
        QVERIFY(t.pesquisa("Nome", "Semelhante", "POSTO"));
        // The count reads the table on its own connection. It has to be over before the other
        // station, which does not wait, writes and renames.
        QTRY_COMPARE(t.linhas(), 3000);
        t.tecla(Qt::Key_PageDown);
        QCoreApplication::processEvents();
        const QString primeira = t.celula(0, 0);

        qpx::ConnectionParams p = db.params();
        p.busyTimeoutMs = 0;
        qpx::Database outra(p);
        QString erro;
        QVERIFY2(outra.open(&erro), qPrintable(erro));
        QVERIFY2(outra.Executa(QStringLiteral("UPDATE Fornecedor SET Nome = ? WHERE Codigo = ?"),
                               {QStringLiteral("POSTO NOVO"), 2000}) == 1,
                 qPrintable(outra.lastError()));
        // With the table gone under its name, pages already read stay in memory and the next one
        // asked for fails.
        QVERIFY2(outra.run(QStringLiteral("ALTER TABLE Fornecedor RENAME TO Fornecedor_fora")),
                 qPrintable(outra.lastError()));
        // Declared after outra and so destroyed before it: the rename back still has an open
        // connection to run on.
        struct Volta
        {
            qpx::Database& db;
            ~Volta() { db.run(QStringLiteral("ALTER TABLE Fornecedor_fora RENAME TO Fornecedor")); }
        } volta{outra};

        // Losing the table goes unnoticed until the grid needs a row it has not read, so the
        // single box counted below belongs to Ctrl+End.
        QVERIFY(amb.caixas.shown.isEmpty());
        t.tecla(Qt::Key_End, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QCOMPARE(amb.caixas.shown.size(), 1);
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Erro de Consulta"));
        QVERIFY2(amb.caixas.lastText().contains(QLatin1String("Fornecedor"), Qt::CaseInsensitive),
                 qPrintable(amb.caixas.lastText()));
        QCOMPARE(t.celula(0, 0), primeira);
        t.tecla(Qt::Key_PageUp);
        QCoreApplication::processEvents();
        // Paging up after the failure does not report it a second time.
        QCOMPARE(amb.caixas.shown.size(), 1);
    }

    // The saved condition is replaced inside a transaction or not at all: on
    // a connection already inside one the lookup cannot begin its own, says
    // so, writes nothing, and searches all the same.
    void condicaoSemTransacaoNaoEGravada_data() { qpx::test::addEngineRows(); }
    void condicaoSemTransacaoNaoEGravada()
    {
        QFETCH(QString, engine);
        LOOKUP_AMBIENTE(engine);
        QVERIFY(amb.salvaPesquisa("consulta_fornecedor", "Nome", "Semelhante", "BRASIL"));
        Tela t("consulta_fornecedor");
        QVERIFY(t.abre());
        QCOMPARE(t.coluna(0), QStringList{"7"});
        const bool sqlite = db.params().engine == qpx::Engine::SQLite;
        // On MariaDB a plain START TRANSACTION inside another would silently commit the first and
        // succeed. Inside an XA transaction it is refused, as BEGIN within BEGIN is on SQLite.
        QVERIFY2(db.db().run(sqlite ? QStringLiteral("BEGIN") : QStringLiteral("XA START 'fora'")),
                 qPrintable(db.db().lastError()));
        QVERIFY(t.pesquisa("Nome", "Semelhante", "RIBEIRO"));
        // The outer transaction is ended before the saved condition is read. That this succeeds
        // also shows the lookup did not end a transaction it had not begun; XA needs its END
        // before the commit.
        QVERIFY(db.db().run(sqlite ? QStringLiteral("COMMIT") : QStringLiteral("XA END 'fora'")));
        if (!sqlite) QVERIFY(db.db().run(QStringLiteral("XA COMMIT 'fora' ONE PHASE")));
        QCOMPARE(amb.caixas.shown.size(), 1);
        QCOMPARE(t.coluna(0), QStringList{"6"});
        QCOMPARE(amb.salva("consulta_fornecedor"), (QStringList{"Nome", "Semelhante", "BRASIL"}));
    }

    // A register opens its lookup modally and reads what the user chose.
    void abrePesquisaDevolveAEscolha_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("escolhe");
        for (const QString& e : qpx::test::engines()) {
            QTest::newRow(qPrintable(e + QStringLiteral("/escolhe"))) << e << true;
            QTest::newRow(qPrintable(e + QStringLiteral("/sai"))) << e << false;
        }
    }
    // abrePesquisa does not return until the lookup is closed, so the watcher is set up beforehand
    // and presses the key from inside the modal loop.
    void abrePesquisaDevolveAEscolha()
    {
        QFETCH(QString, engine);
        QFETCH(bool, escolhe);
        LOOKUP_AMBIENTE(engine);
        QWidget registro;
        registro.show();
        QString vista;
        auto grade = [](QWidget* w) { return w->findChild<qpx::ui::GridView*>("MSFlexGrid"); };
        const qpx::test::ModalWatch vigia(
            [&](QWidget* w) {
                // Waits for rows as well as for the screen: Enter on a grid still empty would
                // choose nothing.
                return qobject_cast<qpx::lookup::Consulta*>(w) && grade(w) &&
                       grade(w)->model()->rowCount() > 0;
            },
            [&](QWidget* tela) {
                vista = tela->objectName();
                grade(tela)->setFocus();
                QTest::keyClick(grade(tela), escolhe ? Qt::Key_Return : Qt::Key_F6);
            },
            qpx::test::ModalWatch::Repeat::Yes);
        // A leftover from an earlier lookup. When the user leaves with F6 it has to be gone, or
        // the register would take it for a choice.
        qpx::globals().RetornoPesquisa = QStringLiteral("lixo|@|");
        const bool escolheu = qpx::lookup::abrePesquisa("consulta_fornecedor", &registro);
        QVERIFY(!vigia.gaveUp());
        QCOMPARE(vista, QStringLiteral("consulta_fornecedor"));
        QCOMPARE(escolheu, escolhe);
        // Enter is pressed on the first row of the default condition's result, supplier 5.
        QCOMPARE(qpx::globals().RetornoPesquisa, escolhe ? QStringLiteral("5|@|") : QString());
        // A name that is no lookup's gives false, the same answer as leaving without a choice.
        QVERIFY(!qpx::lookup::abrePesquisa("consulta_inexistente", &registro));
    }
};

QTEST_MAIN(TstLookup)
#include "tst_lookup.moc"
