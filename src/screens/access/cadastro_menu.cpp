/*
 * Edits the menu of one user with two trees: the left one lists the user's entries, the right one
 * the programs that can be added, both under the same groups. Choosing a program by Enter or a
 * double click reaches escolhe, which adds it when it comes from the right tree and removes it
 * when it comes from the left. m_usuarioMenu says whose menu is edited; the code field and the
 * user list both set it and keep each other in step. The left tree is rebuilt from the database
 * after a change of user or entry.
 */
#include "screens/access/cadastro_menu.h"

#include "data/acesso.h"
#include "data/database.h"
#include "data/entities.h"
#include "data/entities/programa.h"
#include "screens/framework/construcao.h"
#include "screens/framework/formulario.h"
#include "services/globals.h"
#include "services/messages.h"
#include "ui/lists.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>

namespace qpx::screens {

namespace {

const QString kCodigo = QStringLiteral("txt_codigo_usuario");
const QString kUsuario = QStringLiteral("dtcbo_usuario");
const QString kArvoreMenu = QStringLiteral("outline_menu");
const QString kArvoreProgramas = QStringLiteral("outline_programa");
const QString kErroIntegridade = QStringLiteral("Erro de Integridade!");

// The groups of the trees, in their order; programs of type "ES" are in none.
struct Grupo
{
    const char* nome;
    const char* tipo;
};
// Used in both directions: montaArvore turns the type into a query value, and escolhe finds the
// type again from the group's caption. The captions must therefore differ from one another.
constexpr Grupo kGrupos[] = {{"Cadastros", "CA"},
                             {"Consultas", "CO"},
                             {"Gráficos", "GR"},
                             {"Movimentação", "MO"},
                             {"Relatórios", "RE"}};

FormularioDecl declaracaoMenu()
{
    FormularioDecl d;
    d.programa = QStringLiteral("cadastro_menu");
    d.largura = 9195;
    d.altura = 6435;
    d.quadros = {{QStringLiteral("frmUsuario"), {120, 60, 6795, 615}},
                 {QStringLiteral("frm_dados"), {120, 750, 8955, 5655}}};
    d.rotulos = {{QStringLiteral("lbl_menu"),
                  QStringLiteral("&Menu"),
                  {120, 180, 4275, 255},
                  QStringLiteral("frm_dados"),
                  true,
                  false,
                  Alinhamento::Centro},
                 {QStringLiteral("lbl_programa"),
                  QStringLiteral("&Programas"),
                  {4560, 180, 4275, 255},
                  QStringLiteral("frm_dados"),
                  true,
                  false,
                  Alinhamento::Centro}};
    AjustesLista ativos;
    // A function and not a ready text, so that the database is not asked for its dialect before
    // the list wants its source. Only users with Situacao "A" are offered.
    ativos.fonte = [] {
        const Dialect& sql = acessoDados().dialect();
        return FonteLista{QStringLiteral("SELECT Codigo, Nome FROM Usuario WHERE Situacao = ? "
                                         "ORDER BY ") +
                              sql.collated(QStringLiteral("Nome")),
                          {QStringLiteral("A")}};
    };
    ativos.colunasTexto = {QStringLiteral("Nome")};
    ativos.colunaValor = QStringLiteral("Codigo");
    d.campos = {
        {kCodigo,
         QStringLiteral("&Usuário"),
         {120, 240, 735, 255},
         {900, 210, 375, 285},
         2,
         Tipo::Digitos,
         {},
         {.quadro = QStringLiteral("frmUsuario"), .proximo = kArvoreProgramas}},
        {kUsuario,
         {},
         {},
         {1380, 195, 5235, 315},
         0,
         Tipo::ListaDados,
         {},
         {.quadro = QStringLiteral("frmUsuario"), .proximo = kArvoreMenu, .lista = ativos}},
    };
    return d;
}

class CadastroMenu : public Formulario
{
  public:
    CadastroMenu() : Formulario(declaracaoMenu())
    {
        auto* dados = findChild<QWidget*>(QStringLiteral("frm_dados"));
        // The trees are not part of the declaration, so their labels and tab order are tied here.
        // The buddies make the shortcuts of &Menu and &Programas jump to the trees.
        m_arvoreMenu = criaArvore(dados, kArvoreMenu, 120);
        m_arvoreProgramas = criaArvore(dados, kArvoreProgramas, 4560);
        findChild<QLabel*>(QStringLiteral("lbl_menu"))->setBuddy(m_arvoreMenu);
        findChild<QLabel*>(QStringLiteral("lbl_programa"))->setBuddy(m_arvoreProgramas);
        QWidget::setTabOrder(lista(), m_arvoreMenu);
        QWidget::setTabOrder(m_arvoreMenu, m_arvoreProgramas);
    }

  protected:
    void Carrega() override
    {
        Formulario::Carrega();
        m_usuarioMenu = globals().DadosChamada.Usuario;
    }

    // Only the first activation starts from the hand-off user: a message box
    // of this screen giving the activation back must not switch the menu
    // being edited to another user.
    void Ativacao() override
    {
        m_usuarioMenu = globals().DadosChamada.Usuario;
        campo(kCodigo)->defineTexto(QString::number(m_usuarioMenu));
        // An unknown user gets a message and no selection in the list, yet both trees are built;
        // the left one then shows whatever entries exist under that number.
        if (usuario().Localiza({m_usuarioMenu})) {
            lista()->setBoundText(QString::number(m_usuarioMenu));
        } else {
            msgInformation(QStringLiteral("Usuário não cadastrado."), kAtencao);
            lista()->setCurrentIndex(-1);
        }
        MontaArvoreMenu();
        MontaArvoreProgramas();
        foca(m_arvoreProgramas);
    }

    // The three entities are made again by their accessors at the next use.
    void EncerraCadastro() override
    {
        m_programa.reset();
        m_menu.reset();
        m_usuario.reset();
    }

    // Both handlers end in the same place: saiDoCodigo passes an accepted code to the list and
    // then calls saiDaLista, which rebuilds the menu tree.
    bool saiuDoCampo(Campo& c) override
    {
        if (c.nome() == kCodigo) saiDoCodigo();
        if (c.nome() == kUsuario) saiDaLista();
        return true;
    }

    bool eventFilter(QObject* obj, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && (obj == m_arvoreMenu || obj == m_arvoreProgramas) &&
            codigoTecla(static_cast<QKeyEvent*>(e)) == 13) {
            auto* arvore = static_cast<QTreeWidget*>(obj);
            // The lambda refers to locals of this function, so it relies on executa running it
            // before it returns.
            executa([&] { escolhe(arvore, arvore->currentItem()); });
            // Enter is used up here and does not reach the tree or the base class.
            return true;
        }
        return Formulario::eventFilter(obj, e);
    }

  private:
    // The tree belongs to pai, which deletes it. At 120 and 4560 with a width of 4275 the two
    // trees stand side by side, the first ending at 4395.
    QTreeWidget* criaArvore(QWidget* pai, const QString& nome, int esquerda)
    {
        auto* arvore = new QTreeWidget(pai);
        arvore->setObjectName(nome);
        arvore->setHeaderHidden(true);
        arvore->setColumnCount(1);
        posiciona(arvore, {esquerda, 480, 4275, 5040});
        // A double click chooses, as a desktop user opens an item; a single
        // click only marks it, so that browsing the tree changes nothing.
        connect(arvore, &QTreeWidget::itemDoubleClicked, this,
                [this, arvore](QTreeWidgetItem* item) { executa([&] { escolhe(arvore, item); }); });
        return arvore;
    }

    // The cast holds as long as kUsuario is declared as Tipo::ListaDados.
    ui::DataCombo* lista() const { return static_cast<ui::DataCombo*>(campo(kUsuario)->widget()); }

    // Each accessor makes its entity once and keeps it, so a record found by Localiza can still be
    // read by a later call, as IncluiNoMenu does with programa().
    Entity& usuario()
    {
        if (!m_usuario) m_usuario = makeEntity(acessoDados(), u"Usuario");
        return *m_usuario;
    }
    Entity& menu()
    {
        if (!m_menu) m_menu = makeEntity(acessoDados(), u"Menu");
        return *m_menu;
    }
    ProgramaEntity& programa()
    {
        if (!m_programa) m_programa = std::make_unique<ProgramaEntity>(acessoDados());
        return *m_programa;
    }

    // Runs the query once for each group. The type is bound after the values in antes, so it must
    // be the last placeholder, and the first column must be the caption. For user 7 the first
    // group binds 7 and "CA".
    void montaArvore(QTreeWidget* arvore, const QString& sql, const QVariantList& antes)
    {
        // Deletes the old items, so a pointer to one must not be used after a rebuild.
        arvore->clear();
        for (const Grupo& g : kGrupos) {
            // The group is added before its rows are read, so it shows even when it has none.
            auto* grupo = new QTreeWidgetItem(arvore, {QString::fromUtf8(g.nome)});
            QSqlQuery q = acessoDados().read(sql, antes + QVariantList{QLatin1String(g.tipo)});
            // The trimmed caption is also what escolhe later passes on as the key of the program.
            while (q.next())
                new QTreeWidgetItem(grupo, {q.value(0).toString().trimmed()});
            grupo->setExpanded(true);
        }
    }

    void MontaArvoreMenu()
    {
        montaArvore(m_arvoreMenu,
                    QStringLiteral("SELECT Menu FROM Menu WHERE Usuario = ? AND Tipo = ? "
                                   "ORDER BY ") +
                        acessoDados().dialect().collated(QStringLiteral("Menu")),
                    {int(m_usuarioMenu)});
    }

    void MontaArvoreProgramas()
    {
        // The column name contains blanks, so it has to be quoted by the dialect before it goes
        // into the SQL.
        const QString nome = acessoDados().dialect().id(u"Nome para Menu");
        montaArvore(m_arvoreProgramas,
                    QStringLiteral("SELECT ") + nome +
                        QStringLiteral(" FROM Programa WHERE Tipo = ? ORDER BY ") +
                        acessoDados().dialect().collated(nome),
                    {});
    }

    // Zero or less means that no code was given, and the focus goes to the list instead. A code
    // that is unknown or whose user is inactive is reported and the focus returns to the field,
    // with m_usuarioMenu unchanged.
    void saiDoCodigo()
    {
        const qint64 codigo = ValorNumerico(campo(kCodigo)->texto());
        if (codigo <= 0) return foca(lista());
        const bool achou = usuario().Localiza({int(codigo)});
        if (!achou || usuario().value(u"Situacao").toString().trimmed() == QLatin1String("I")) {
            if (!achou)
                msgInformation(QStringLiteral("Usuário não cadastrado."), kAtencao);
            else
                msgInformation(QStringLiteral("O usuário ") +
                                   usuario().value(u"Nome").toString().trimmed() +
                                   QStringLiteral(", está inativo."),
                               QStringLiteral("Usuário não aceito!"));
            lista()->setCurrentIndex(-1);
            return foca(campo(kCodigo)->widget());
        }
        lista()->setBoundText(QString::number(codigo));
        m_usuarioMenu = qint16(codigo);
        saiDaLista();
    }

    void saiDaLista()
    {
        if (lista()->currentIndex() >= 0) {
            // The list has the last word: its value is written back to the code field, so both
            // show the same user.
            m_usuarioMenu = qint16(lista()->boundValue().toInt());
            campo(kCodigo)->defineTexto(QString::number(m_usuarioMenu));
            foca(m_arvoreMenu);
        } else {
            campo(kCodigo)->defineTexto(QString());
        }
        MontaArvoreMenu();
    }

    void escolhe(QTreeWidget* arvore, QTreeWidgetItem* item)
    {
        // Only a program chosen counts, not its group.
        if (!item || !item->parent()) return;
        // Copies of the texts are taken because adding or removing rebuilds the tree and deletes
        // item.
        const QString nome = item->text(0);
        const QString grupo = item->parent()->text(0);
        QString tipo;
        for (const Grupo& g : kGrupos)
            if (grupo == QString::fromUtf8(g.nome)) tipo = QLatin1String(g.tipo);
        // Without a type there is no valid key for the menu entry.
        if (tipo.isEmpty()) return;
        // The tree decides the action, not the item: the same program can stand in both trees.
        if (arvore == m_arvoreProgramas)
            IncluiNoMenu(tipo, nome);
        else
            RetiraDoMenu(tipo, nome);
    }

    // The menu edited must be an active user's: a hand-off user that is not
    // one would otherwise get entries that nobody's menu shows.
    bool usuarioAceito()
    {
        if (!usuario().Localiza({int(m_usuarioMenu)})) {
            msgInformation(QStringLiteral("Usuário não cadastrado."), kAtencao);
            return false;
        }
        if (usuario().value(u"Situacao").toString().trimmed() == QLatin1String("I")) {
            msgInformation(QStringLiteral("O usuário ") +
                               usuario().value(u"Nome").toString().trimmed() +
                               QStringLiteral(", está inativo."),
                           QStringLiteral("Usuário não aceito!"));
            return false;
        }
        return true;
    }

    // The checks run from the program to the existing entry to the user, and the question comes
    // last, so nobody confirms something that would then be refused. The program must be located
    // first, because its record supplies two columns of the new entry.
    void IncluiNoMenu(const QString& tipo, const QString& nome)
    {
        // User, type and name together identify an entry, so one program can be in the menus of
        // several users but once in each.
        const QVariantList chave{int(m_usuarioMenu), tipo, nome};
        if (!programa().LocalizaPorMenu(tipo, nome)) {
            msgInformation(QStringLiteral("Programa não cadastrado."), kErroIntegridade);
            return foca(m_arvoreProgramas);
        }
        if (menu().Localiza(chave)) {
            msgInformation(QStringLiteral("Programa já está relacionado no menu."),
                           QStringLiteral("Registro já Existente!"));
            return foca(m_arvoreProgramas);
        }
        if (!usuarioAceito()) return foca(m_arvoreProgramas);
        if (!msgAsk(QStringLiteral("O programa \"") + nome +
                        QStringLiteral("\",\nserá incluído no menu.\n\nConfirma?"),
                    QStringLiteral("Inclusão de Registro!")))
            return;
        Entity& m = menu();
        // The chain stops at the first value refused, and Inclui runs only when all five were
        // accepted. In both cases lastError of the same entity gives the detail for the message.
        const bool atribuiu = m.setValue(u"Usuario", int(m_usuarioMenu)) &&
                              m.setValue(u"Tipo", tipo) && m.setValue(u"Menu", nome) &&
                              m.setValue(u"Nome no Disco", programa().value(u"Nome no Disco")) &&
                              m.setValue(u"Nome Interno", programa().value(u"Nome Interno"));
        if (atribuiu && m.Inclui())
            MontaArvoreMenu();
        else
            msgInformation(QStringLiteral("Não foi possível incluir este registro!"),
                           QStringLiteral("Erro de Integridade"), m.lastError());
    }

    // The entry is looked up first, as it may have gone since the tree was built. The user's
    // status is not checked here, so entries of an inactive user can still be removed.
    void RetiraDoMenu(const QString& tipo, const QString& nome)
    {
        const QVariantList chave{int(m_usuarioMenu), tipo, nome};
        if (!menu().Localiza(chave)) {
            msgInformation(QStringLiteral("Registro inexistente."), kErroIntegridade);
            return foca(m_arvoreProgramas);
        }
        if (!msgAsk(QStringLiteral("A opção \"") + nome +
                        QStringLiteral("\",\nserá excluída do menu.\n\nConfirma?"),
                    QStringLiteral("Exclusão de Registro!")))
            return;
        // Only the left tree is rebuilt; the list of programs does not depend on the user's menu.
        if (menu().Exclui(chave))
            MontaArvoreMenu();
        else
            msgInformation(QStringLiteral("Registro não foi excluído!"),
                           QStringLiteral("Erro de Integridade"), menu().lastError());
    }

    // Both trees are owned by the frame frm_dados; these are plain pointers to them.
    QTreeWidget* m_arvoreMenu = nullptr;
    QTreeWidget* m_arvoreProgramas = nullptr;
    // User whose menu is shown and changed. It starts as the user handed over in DadosChamada and
    // follows the code field and the list from then on.
    qint16 m_usuarioMenu = 0;
    std::unique_ptr<Entity> m_usuario;
    std::unique_ptr<Entity> m_menu;
    std::unique_ptr<ProgramaEntity> m_programa;
};

} // namespace

QWidget* criaCadastroMenu(const QString&)
{
    return new CadastroMenu;
}

} // namespace qpx::screens
