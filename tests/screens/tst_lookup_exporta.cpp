// Saving a lookup's rows as a spreadsheet, on SQLite and on MariaDB: Ctrl+E
// and the grid's context menu write every row of the search, far beyond the
// pages the grid has read, in the grid's columns; the file is whole or not
// there, whatever the user or the disk does; the lookup keeps its keys and
// its saved condition.
#include "modalwatch.h"
#include "scriptedfilechooser.h"
#include "tst_lookup_fixture.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>

using lookuptest::Tela;

namespace {

QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(sem arquivo)");
}

// The file as expected: the mark, then each line ended by CR LF.
QByteArray planilha(const QStringList& linhas)
{
    return QByteArray("\xEF\xBB\xBF") + linhas.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

// Opens the grid's context menu by a right click on its first row and
// chooses the entry by keys, as a user does; the entry's text and shortcut
// as the menu showed them.
QString exportaPeloMenu(Tela& t)
{
    QString visto;
    QTimer olha;
    olha.setInterval(10);
    QObject::connect(&olha, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible()) return;
        olha.stop();
        for (QAction* a : menu->actions())
            if (a->objectName() == QLatin1String("mnu_exportar"))
                visto = a->text() + u'|' + a->shortcut().toString() + u'|' +
                        (a->isEnabled() ? QStringLiteral("ativo") : QStringLiteral("inativo"));
        if (visto.endsWith(QLatin1String("|ativo"))) {
            QTest::keyClick(menu->windowHandle(), Qt::Key_Down);
            QTest::keyClick(menu->windowHandle(), Qt::Key_Return);
        } else {
            QTest::keyClick(menu->windowHandle(), Qt::Key_Escape);
        }
    });
    olha.start();
    QWidget* area = t.grade()->viewport();
    const QRect celula = t.grade()->visualRect(t.modelo()->index(0, 0));
    // Through the window, as the window system sends it: the window makes
    // the context menu's event of the press.
    QTest::mouseClick(t.w->windowHandle(), Qt::RightButton, Qt::NoModifier,
                      area->mapTo(t.w.get(), celula.center()));
    // The menu runs its own loop: it has closed when the click returns.
    if (olha.isActive() || QApplication::activePopupWidget()) return QStringLiteral("(sem menu)");
    return visto;
}

} // namespace

class TstLookupExporta : public QObject
{
    Q_OBJECT

  private slots:
    // Each lookup's rows in its grid's columns, values in their kinds: texts
    // quoted where a spreadsheet needs it and guarded where it would read a
    // formula, amounts with their decimal comma, flags as the grid shows them,
    // dates dd/mm/yyyy; the columns kept out of sight stay out. By Ctrl+E and
    // by the context menu; the saved condition and the keys are as before.
    void exportaAsLinhasDaPesquisa_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<bool>("peloMenu");
        QTest::addColumn<QStringList>("condicao");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QStringList>("linhas");
        const QStringList fornecedores = {
            "Código;Nome;Endereço;Bairro;Cidade;UF;CEP;Telefone 1;Telefone 2;FAX;Vendedor;CNPJ;"
            "Inscricao Estadual;Código Conta;N. Conta Contabil",
            "5;ANA DISTRIBUIDORA;;;;;;;;;;;;0;",
            "8;\"BAR \"\"DO ZÉ\"\"; FILIAL\";'=1+2;;SÃO PAULO;SP;01.001-000;;;;'-VENDAS;;;12;",
            "7;BRASIL PETROLEO;;;;;;;;;;;;0;",
        };
        for (const QString& engine : {QStringLiteral("sqlite"), QStringLiteral("mariadb")}) {
            auto row = [&](const char* caso, const char* consulta, bool menu,
                           const QStringList& condicao, const char* nome,
                           const QStringList& linhas) {
                QTest::addRow("%s %s", qPrintable(engine), caso)
                    << engine << QString::fromLatin1(consulta) << menu << condicao
                    << QString::fromUtf8(nome) << linhas;
            };
            row("fornecedor Ctrl+E", "consulta_fornecedor", false, {"Nome", "Semelhante", "A"},
                "Consulta de Fornecedores.csv", fornecedores);
            row("fornecedor menu", "consulta_fornecedor", true, {"Nome", "Semelhante", "A"},
                "Consulta de Fornecedores.csv", fornecedores);
            row("proventos", "consulta_tabela_provento_desconto", false, {},
                "Consulta Tabela de Proventos-Descontos.csv",
                {"Código;Descrição;Percentual;Valor;Fração;Prov. Desc.;Automático;Base para "
                 "Cálculo",
                 "1;HORA EXTRA;50;1234,5;;;Sim;"});
            row("produto", "consulta_produto", true, {}, "Consulta de Produtos.csv",
                {"Código;Nome do Produto;Un.;Preço de Venda;Grupo;SubGrupo;Código de Barra",
                 "100;AGUA MINERAL;;2,5;BEBIDAS;AGUAS;7891234567890",
                 "101;CAFE TORRADO;;12,9;BEBIDAS;AGUAS;"});
            row("dependente", "consulta_dependente", false, {}, "Consulta de Dependentes.csv",
                {"Código do Dependente;Nome do Dependente;Código do Funcionário;Nome do "
                 "Funcionário;Data de Nascimento;Grau de Dependência;Inválido",
                 "2;ANA CLARA;3;CARLOS ALMEIDA;28/02/2010;FILHO;Sim"});
        }
    }
    void exportaAsLinhasDaPesquisa()
    {
        QFETCH(QString, engine);
        QFETCH(QString, consulta);
        QFETCH(bool, peloMenu);
        QFETCH(QStringList, condicao);
        QFETCH(QString, nome);
        QFETCH(QStringList, linhas);
        LOOKUP_AMBIENTE(engine);
        QVERIFY(amb.insere("Fornecedor", {{"Empresa", 2},
                                          {"Codigo", 8},
                                          {"Nome", "BAR \"DO ZÉ\"; FILIAL"},
                                          {"Endereco", "=1+2"},
                                          {"Cidade", "SÃO PAULO"},
                                          {"UF", "SP"},
                                          {"CEP", "01.001-000"},
                                          {"Vendedor", "-VENDAS"},
                                          {"Codigo da Conta", 12}}));
        QTemporaryDir pasta;
        qpx::test::ScriptedFileChooser arquivos;
        arquivos.answer = pasta.filePath(QStringLiteral("saida.csv"));

        Tela t(consulta);
        QVERIFY(t.abre());
        if (!condicao.isEmpty()) QVERIFY(t.pesquisa(condicao[0], condicao[1], condicao[2]));
        const QStringList salva = amb.salva(consulta);
        const int linhaAtual = t.grade()->currentRow();
        if (peloMenu)
            QCOMPARE(exportaPeloMenu(t), QStringLiteral("Exportar para planilha...|Ctrl+E|ativo"));
        else
            t.tecla(Qt::Key_E, Qt::ControlModifier);

        QCOMPARE(arquivos.asked.size(), 1);
        QCOMPARE(QFileInfo(arquivos.asked[0].proposed).fileName(), nome);
        QCOMPARE(arquivos.asked[0].title, QStringLiteral("Exportar para Planilha"));
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        const QByteArray obtido = conteudo(arquivos.answer);
        QVERIFY2(obtido == planilha(linhas), obtido.constData());
        QCOMPARE(QDir(pasta.path()).entryList(QDir::Files), QStringList{"saida.csv"});

        // The lookup as it was: its condition, its row, its keys.
        QCOMPARE(amb.salva(consulta), salva);
        QVERIFY(t.aberta());
        QCOMPARE(t.grade()->currentRow(), linhaAtual);
        t.grade()->setFocus();
        t.tecla(Qt::Key_Return);
        QVERIFY(!t.aberta());
        QVERIFY(!qpx::globals().RetornoPesquisa.isEmpty());
    }

    // Thousands of rows, far more than the grid has read: every row once, in
    // the grid's order. A second export over the same name, cancelled on its
    // progress dialog by Esc, leaves the first file as it was and nothing
    // beside it; a user who gives up at the file name writes nothing.
    void resultadoGrandeInteiroOuNada_data() { qpx::test::addEngineRows(); }
    void resultadoGrandeInteiroOuNada()
    {
        QFETCH(QString, engine);
        LOOKUP_AMBIENTE(engine);
        const int n = 12000;
        QVERIFY2(lookuptest::muitosFornecedores(db, n), qPrintable(db.db().lastError()));
        QTemporaryDir pasta;
        qpx::test::ScriptedFileChooser arquivos;
        arquivos.answer = pasta.filePath(QStringLiteral("postos.csv"));
        Tela t("consulta_fornecedor");
        QVERIFY(t.abre());
        QVERIFY(t.pesquisa("Nome", "Semelhante", "POSTO"));
        QVERIFY(t.grade()->gridModel()->recordCount() < n / 10);

        // The progress dialog is seen, and left alone.
        bool viuProgresso = false;
        QTimer olha;
        olha.setInterval(0);
        QObject::connect(&olha, &QTimer::timeout, [&] {
            auto* p = t.w->findChild<QProgressDialog*>(QStringLiteral("frm_progresso"));
            viuProgresso = viuProgresso || (p && p->isVisible());
        });
        olha.start();
        t.tecla(Qt::Key_E, Qt::ControlModifier);
        olha.stop();
        QVERIFY(viuProgresso);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        const QByteArray inteiro = conteudo(arquivos.answer);
        const QList<QByteArray> linhas = inteiro.split('\n');
        QCOMPARE(linhas.size(), n + 2); // the header, the rows, and nothing after the last CR LF
        QVERIFY(linhas.last().isEmpty());
        QStringList chaves;
        for (int i = 1; i <= n; ++i) {
            const QList<QByteArray> campos = linhas.at(i).split(';');
            chaves << QString::fromUtf8(campos.at(1)) + u'|' +
                          QString::number(campos.at(0).toInt() + 100000);
        }
        QStringList ordenadas = chaves;
        std::sort(ordenadas.begin(), ordenadas.end());
        QCOMPARE(chaves, ordenadas);
        QCOMPARE(QSet<QString>(chaves.begin(), chaves.end()).size(), n);
        QCOMPARE(t.grade()->gridModel()->totalRows(), n);

        // Again over a file of the same name, cancelled by Esc on the
        // progress dialog.
        const QByteArray antiga("PLANILHA ANTIGA\r\n");
        {
            QFile f(arquivos.answer);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(f.write(antiga), antiga.size());
        }
        QTimer cancela;
        cancela.setInterval(0);
        bool cancelou = false;
        QObject::connect(&cancela, &QTimer::timeout, [&] {
            auto* p = t.w->findChild<QProgressDialog*>(QStringLiteral("frm_progresso"));
            if (!p || !p->isVisible() || cancelou) return;
            cancelou = true;
            // The window manager gives the dialog the focus as it shows.
            QApplication::setActiveWindow(p);
            QTest::keyClick(p->windowHandle(), Qt::Key_Escape);
        });
        cancela.start();
        t.tecla(Qt::Key_E, Qt::ControlModifier);
        cancela.stop();
        QVERIFY(cancelou);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        QCOMPARE(conteudo(arquivos.answer), antiga);
        QCOMPARE(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList{"postos.csv"});

        // No name: nothing written.
        arquivos.answer.clear();
        t.tecla(Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(arquivos.asked.size(), 3);
        QCOMPARE(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList{"postos.csv"});
        QVERIFY(t.aberta());
        QVERIFY(amb.caixas.shown.isEmpty());
    }

    // A place where no file can be written, and rows that can no longer be
    // read: the user is told why, no file is left.
    void falhasSaoAvisadasSemArquivo_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("falha");
        for (const char* engine : {"sqlite", "mariadb"})
            for (const char* falha : {"pasta inexistente", "pasta que e arquivo", "tabela fora"})
                QTest::addRow("%s %s", engine, falha) << engine << falha;
    }
    void falhasSaoAvisadasSemArquivo()
    {
        QFETCH(QString, engine);
        QFETCH(QString, falha);
        LOOKUP_AMBIENTE(engine);
        QTemporaryDir pasta;
        qpx::test::ScriptedFileChooser arquivos;
        Tela t("consulta_fornecedor");
        QVERIFY(t.abre());
        QCOMPARE(t.linhas(), 2);

        QString texto = QStringLiteral("Não foi possível gravar a planilha:\n%1");
        std::unique_ptr<qpx::Database> outra;
        if (falha == QLatin1String("pasta inexistente")) {
            arquivos.answer = pasta.filePath(QStringLiteral("nao/existe/planilha.csv"));
        } else if (falha == QLatin1String("pasta que e arquivo")) {
            QFile arquivo(pasta.filePath(QStringLiteral("arquivo")));
            QVERIFY(arquivo.open(QIODevice::WriteOnly));
            arquivo.close();
            arquivos.answer = pasta.filePath(QStringLiteral("arquivo/planilha.csv"));
        } else {
            arquivos.answer = pasta.filePath(QStringLiteral("planilha.csv"));
            texto = QStringLiteral(
                "Não foi possível ler as linhas da pesquisa. A planilha não foi gravada.%1");
            QString erro;
            outra = db.openAnother(&erro);
            QVERIFY2(outra && outra->isOpen(), qPrintable(erro));
            QVERIFY2(outra->run(QStringLiteral("ALTER TABLE Fornecedor RENAME TO Fornecedor_fora")),
                     qPrintable(outra->lastError()));
        }
        t.tecla(Qt::Key_E, Qt::ControlModifier);
        if (outra) outra->run(QStringLiteral("ALTER TABLE Fornecedor_fora RENAME TO Fornecedor"));

        QCOMPARE(amb.caixas.shown.size(), 1);
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Erro de Exportação"));
        QCOMPARE(amb.caixas.shown[0].icon, qpx::MsgIcon::Exclamation);
        QCOMPARE(amb.caixas.lastText(), texto.arg(outra ? QString() : arquivos.answer));
        QVERIFY(!amb.caixas.lastDetails().isEmpty());
        QCOMPARE(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 falha == QLatin1String("pasta que e arquivo") ? QStringList{"arquivo"}
                                                               : QStringList{});
        QVERIFY(t.aberta());
        QCOMPARE(t.linhas(), 2);
    }

    // A search that did not run has no rows to save: the entry is off and
    // Ctrl+E asks for nothing.
    void semPesquisaNadaAExportar()
    {
        LOOKUP_AMBIENTE(QStringLiteral("sqlite"));
        QVERIFY(amb.salvaPesquisa("consulta_fornecedor", "Nome", "Semelhante", ""));
        qpx::test::ScriptedFileChooser arquivos;
        Tela t("consulta_fornecedor");
        QVERIFY(t.abre());
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Informe a condição testada."));
        t.tecla(Qt::Key_E, Qt::ControlModifier);
        QVERIFY(arquivos.asked.isEmpty());
        QCOMPARE(exportaPeloMenu(t), QStringLiteral("Exportar para planilha...|Ctrl+E|inativo"));
        QVERIFY(arquivos.asked.isEmpty());
    }
};

QTEST_MAIN(TstLookupExporta)
#include "tst_lookup_exporta.moc"
