// The personal-menu screen: the hand-off user's menu and the program
// catalogue in two trees, the user chosen by code or in the list, programs
// moved in and out by Enter (or a double click) on the trees; on SQLite and
// on MariaDB.
#include "tst_pessoas_fixture.h"
#include "ui/lists.h"

#include <QTreeWidget>

using namespace regtest;
using qpx::MsgAnswer;

namespace {

bool grava(Ambiente& amb, const char* tabela, const QVariantMap& valores)
{
    if (amb.grava(QLatin1String(tabela), valores)) return true;
    qWarning("%s", qPrintable(amb.erro));
    return false;
}

bool catalogo(Ambiente& amb)
{
    const std::tuple<int, const char*, const char*, const char*> programas[] = {
        {1, "CA", "Clientes", "CADCLI.EXE"}, {2, "CA", "Bancos", "CADBAN.EXE"},
        {3, "CO", "Estoque", "CONEST.EXE"},  {4, "MO", "Caixa", "CAIXA.EXE"},
        {5, "ES", "Atualização", "ATU.EXE"}, {6, "RE", "Vendas", "RELVEN.EXE"},
        {7, "GR", "Gráfico", "GRAF.EXE"}};
    for (const auto& [codigo, tipo, menu, disco] : programas)
        if (!grava(amb, "Programa",
                   {{QStringLiteral("Codigo"), codigo},
                    {QStringLiteral("Tipo"), QLatin1String(tipo)},
                    {QStringLiteral("Nome para Menu"), QString::fromUtf8(menu)},
                    {QStringLiteral("Nome Interno"), QString::fromUtf8(menu).toLower()},
                    {QStringLiteral("Nome no Disco"), QLatin1String(disco)},
                    {QStringLiteral("Configuravel"), QStringLiteral("N")}}))
            return false;
    const std::tuple<int, const char*, const char*> usuarios[] = {
        {1, "Ana", "A"}, {2, "Bruno", "A"}, {3, "Carla", "I"}};
    for (const auto& [codigo, nome, situacao] : usuarios)
        if (!grava(amb, "Usuario",
                   {{QStringLiteral("Codigo"), codigo},
                    {QStringLiteral("Nome"), QLatin1String(nome)},
                    {QStringLiteral("Situacao"), QLatin1String(situacao)},
                    {QStringLiteral("NivelAcesso"), 1}}))
            return false;
    return grava(amb, "Menu",
                 {{QStringLiteral("Usuario"), 1},
                  {QStringLiteral("Tipo"), QStringLiteral("CA")},
                  {QStringLiteral("Menu"), QStringLiteral("Clientes")},
                  {QStringLiteral("Nome no Disco"), QStringLiteral("CADCLI.EXE")},
                  {QStringLiteral("Nome Interno"), QStringLiteral("clientes")}});
}

QTreeWidget* arvore(const Tela& t, const char* nome)
{
    return t.w->findChild<QTreeWidget*>(QLatin1String(nome));
}

// A tree as text: each group, then its programs indented.
QStringList itens(const Tela& t, const char* nome)
{
    QStringList out;
    QTreeWidget* a = arvore(t, nome);
    for (int i = 0; i < a->topLevelItemCount(); ++i) {
        QTreeWidgetItem* g = a->topLevelItem(i);
        out << g->text(0);
        for (int j = 0; j < g->childCount(); ++j)
            out << QStringLiteral("  ") + g->child(j)->text(0);
    }
    return out;
}

// Moves to an item of the focused tree with the arrow keys, from its top.
bool vaiPara(Tela& t, const char* nome, const QString& texto)
{
    QTreeWidget* a = arvore(t, nome);
    if (!a->hasFocus()) return false;
    t.tecla(Qt::Key_Home);
    for (int i = 0; i < 40 && a->currentItem() && a->currentItem()->text(0) != texto; ++i)
        t.tecla(Qt::Key_Down);
    return a->currentItem() && a->currentItem()->text(0) == texto;
}

qpx::ui::DataCombo* lista(const Tela& t)
{
    return t.w->findChild<qpx::ui::DataCombo*>(QStringLiteral("dtcbo_usuario"));
}

int entradas(Ambiente& amb, int usuario)
{
    return amb.conta(QStringLiteral("SELECT COUNT(*) FROM Menu WHERE Usuario = ?"), {usuario});
}

} // namespace

class TstMenu : public QObject
{
    Q_OBJECT

  private slots:
    // Opening: the hand-off user chosen, both trees by group in their order,
    // "ES" programs in neither, the focus on the programs.
    void abre_data() { qpx::test::addEngineRows(); }
    void abre()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(catalogo(amb));
        qpx::globals().DadosChamada.Usuario = 1;
        Tela t(QStringLiteral("cadastro_menu"));
        ABRE(t);
        QCOMPARE(t.w->windowTitle(), QStringLiteral("Cadastro de Menu Personalizado"));
        QVERIFY(amb.caixas.shown.isEmpty());
        QCOMPARE(t.texto("txt_codigo_usuario"), QStringLiteral("1"));
        QCOMPARE(lista(t)->currentText(), QStringLiteral("Ana"));
        // Only active users are listed, by name.
        QCOMPARE(lista(t)->count(), 2);
        QCOMPARE(t.foco(), QStringLiteral("outline_programa"));
        QCOMPARE(itens(t, "outline_menu"), (QStringList{"Cadastros", "  Clientes", "Consultas",
                                                        "Gráficos", "Movimentação", "Relatórios"}));
        QCOMPARE(itens(t, "outline_programa"),
                 (QStringList{"Cadastros", "  Bancos", "  Clientes", "Consultas", "  Estoque",
                              "Gráficos", "  Gráfico", "Movimentação", "  Caixa", "Relatórios",
                              "  Vendas"}));
        // No buttons, no function keys.
        QVERIFY(t.w->findChildren<QAbstractButton*>().isEmpty());
    }

    // Enter on a program asks and, on Yes, puts it in the menu at once; No
    // changes nothing; a program already there says so; a group does nothing.
    void inclui_data() { qpx::test::addEngineRows(); }
    void inclui()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(catalogo(amb));
        qpx::globals().DadosChamada.Usuario = 1;
        Tela t(QStringLiteral("cadastro_menu"));
        ABRE(t);

        QVERIFY(vaiPara(t, "outline_programa", QStringLiteral("Cadastros")));
        t.tecla(Qt::Key_Return);
        QVERIFY(amb.caixas.shown.isEmpty());

        QVERIFY(vaiPara(t, "outline_programa", QStringLiteral("Caixa")));
        amb.caixas.answer(MsgAnswer::No);
        t.tecla(Qt::Key_Return);
        QCOMPARE(amb.caixas.lastText(),
                 QStringLiteral("O programa \"Caixa\",\nserá incluído no menu.\n\nConfirma?"));
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Inclusão de Registro!"));
        QCOMPARE(entradas(amb, 1), 1);

        amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_Return);
        QCOMPARE(entradas(amb, 1), 2);
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Menu WHERE Usuario = 1 AND "
                                          "Tipo = 'MO' AND Menu = 'Caixa' AND ") +
                           db.db().dialect().id(u"Nome no Disco") +
                           QStringLiteral(" = 'CAIXA.EXE'")),
                 1);
        QVERIFY(itens(t, "outline_menu").contains(QStringLiteral("  Caixa")));

        amb.caixas.clear();
        QVERIFY(vaiPara(t, "outline_programa", QStringLiteral("Clientes")));
        t.tecla(Qt::Key_Return);
        QCOMPARE(amb.caixas.shown.size(), 1);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Programa já está relacionado no menu."));
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Registro já Existente!"));
        QCOMPARE(entradas(amb, 1), 2);
        QCOMPARE(t.foco(), QStringLiteral("outline_programa"));
    }

    // Enter on a menu entry asks and, on Yes, takes it out; a double click
    // chooses as Enter does. A program deleted from the catalogue meanwhile
    // cannot be added.
    void retira_data() { qpx::test::addEngineRows(); }
    void retira()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(catalogo(amb));
        qpx::globals().DadosChamada.Usuario = 1;
        Tela t(QStringLiteral("cadastro_menu"));
        ABRE(t);
        t.tecla(Qt::Key_M, Qt::AltModifier);
        QCOMPARE(t.foco(), QStringLiteral("outline_menu"));
        QVERIFY(vaiPara(t, "outline_menu", QStringLiteral("Clientes")));
        amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_Return);
        QCOMPARE(amb.caixas.lastText(),
                 QStringLiteral("A opção \"Clientes\",\nserá excluída do menu.\n\nConfirma?"));
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Exclusão de Registro!"));
        QCOMPARE(entradas(amb, 1), 0);
        QCOMPARE(itens(t, "outline_menu"),
                 (QStringList{"Cadastros", "Consultas", "Gráficos", "Movimentação", "Relatórios"}));

        // A double click on a program chooses it.
        QTreeWidget* programas = arvore(t, "outline_programa");
        QTreeWidgetItem* bancos = programas->topLevelItem(0)->child(0);
        QCOMPARE(bancos->text(0), QStringLiteral("Bancos"));
        const QRect r = programas->visualItemRect(bancos);
        amb.caixas.answer(MsgAnswer::Yes);
        // As the window system delivers a double click: a click, then the second press.
        QTest::mouseClick(programas->viewport(), Qt::LeftButton, {}, r.center());
        QVERIFY(amb.caixas.shown.size() == 1);
        QTest::mouseDClick(programas->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(amb.caixas.lastText(),
                 QStringLiteral("O programa \"Bancos\",\nserá incluído no menu.\n\nConfirma?"));
        QCOMPARE(entradas(amb, 1), 1);

        // Another station deletes a program the tree still shows.
        QVERIFY(db.db().run(QStringLiteral("DELETE FROM Programa WHERE Codigo = 3")));
        amb.caixas.clear();
        programas->setFocus();
        QVERIFY(vaiPara(t, "outline_programa", QStringLiteral("Estoque")));
        t.tecla(Qt::Key_Return);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Programa não cadastrado."));
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Erro de Integridade!"));
        QCOMPARE(amb.caixas.shown.size(), 1);
        QCOMPARE(entradas(amb, 1), 1);
    }

    // The user by code: an unknown or inactive one is refused with its
    // message and the menu edited stays the previous user's; a known one
    // shows its menu; 0 goes to the list.
    void usuarioPorCodigo_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("foco");
        QTest::addColumn<QString>("escolhido");
        for (const QString& e : qpx::test::engines()) {
            const QByteArray p = e.toLatin1();
            QTest::newRow(p + "/inativo") << e << "3"
                                          << "O usuário Carla, está inativo."
                                          << "Usuário não aceito!"
                                          << "txt_codigo_usuario"
                                          << "";
            QTest::newRow(p + "/desconhecido") << e << "9"
                                               << "Usuário não cadastrado."
                                               << "Atenção!"
                                               << "txt_codigo_usuario"
                                               << "";
            QTest::newRow(p + "/ativo") << e << "2"
                                        << ""
                                        << ""
                                        << "outline_menu"
                                        << "Bruno";
            QTest::newRow(p + "/zero") << e << "0"
                                       << ""
                                       << ""
                                       << "dtcbo_usuario"
                                       << "Ana";
        }
    }
    void usuarioPorCodigo()
    {
        QFETCH(QString, engine);
        QFETCH(QString, codigo);
        QFETCH(QString, mensagem);
        QFETCH(QString, titulo);
        QFETCH(QString, foco);
        QFETCH(QString, escolhido);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(catalogo(amb));
        qpx::globals().DadosChamada.Usuario = 1;
        Tela t(QStringLiteral("cadastro_menu"));
        ABRE(t);
        t.tecla(Qt::Key_U, Qt::AltModifier);
        QCOMPARE(t.foco(), QStringLiteral("txt_codigo_usuario"));
        t.digita(codigo); // the text was selected on entry
        t.tecla(Qt::Key_Return);
        QCOMPARE(amb.caixas.lastText(), mensagem);
        if (!titulo.isEmpty()) QCOMPARE(amb.caixas.lastTitle(), titulo);
        QCOMPARE(pessoastest::foco(t), foco);
        QCOMPARE(lista(t)->currentText(), escolhido);

        // The tree shows the menu of the user edited: the previous one's
        // unless another user was accepted.
        QCOMPARE(itens(t, "outline_menu").contains(QStringLiteral("  Clientes")),
                 escolhido != QLatin1String("Bruno"));
    }

    // Choosing in the list shows that user's menu and the code.
    void usuarioNaLista_data() { qpx::test::addEngineRows(); }
    void usuarioNaLista()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(catalogo(amb));
        qpx::globals().DadosChamada.Usuario = 1;
        Tela t(QStringLiteral("cadastro_menu"));
        ABRE(t);
        lista(t)->setFocus();
        QVERIFY(lista(t)->setBoundText(QStringLiteral("2")));
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.texto("txt_codigo_usuario"), QStringLiteral("2"));
        QCOMPARE(t.foco(), QStringLiteral("outline_menu"));
        QCOMPARE(itens(t, "outline_menu"),
                 (QStringList{"Cadastros", "Consultas", "Gráficos", "Movimentação", "Relatórios"}));
    }

    // A hand-off user that does not exist: said at opening, and no entry can
    // be made for it.
    void usuarioDaChamadaInexistente_data() { qpx::test::addEngineRows(); }
    void usuarioDaChamadaInexistente()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(catalogo(amb));
        qpx::globals().DadosChamada.Usuario = 8;
        Tela t(QStringLiteral("cadastro_menu"));
        ABRE(t);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Usuário não cadastrado."));
        QCOMPARE(lista(t)->currentIndex(), -1);
        t.w->findChild<QTreeWidget*>(QStringLiteral("outline_programa"))->setFocus();
        QVERIFY(vaiPara(t, "outline_programa", QStringLiteral("Caixa")));
        amb.caixas.clear();
        amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_Return);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Usuário não cadastrado."));
        QCOMPARE(entradas(amb, 8), 0);
    }
};

QTEST_MAIN(TstMenu)
#include "tst_menu.moc"
