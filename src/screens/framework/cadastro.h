#pragma once
// The register screen. Every register of the program keeps one table through
// one entity object and works the same way: data frames with the record's
// fields, a browse grid, New/Alter/Delete/Leave/Ok/Cancel, four navigation
// buttons, function keys and fixed Portuguese messages. That shared behaviour
// lives here once; a register is a declaration (CadastroDecl: its fields, key,
// rules, layout, keys and messages) plus overrides of the few hooks where it
// really does something of its own.
//
//   CadastroDecl d;
//   d.programa = "cadastro_banco";               // title and table from the screen table
//   d.campos = {{"txt_codigo", "Có&digo", {180, 300, 1455, 255}, {1740, 300, 435, 285}, 3,
//                Tipo::Digitos, {}, "Codigo"}, ...};
//   auto* tela = new Cadastro(std::move(d));   // loads on its first show
//
// Modes: 0 browsing, 1 new record, 2 altering. Controls carry the object names
// the suite's screens use (txt_codigo, cmd_novo, frm_move, MSFlexGrid, ...).
//
// Every user action (a button, a function key, leaving a field, a grid row,
// the activation) runs through one trap: a failed query is shown titled
// "Erro de Consulta" and changes nothing else.
#include "screens/framework/ativacao.h"
#include "screens/framework/campo.h"
#include "screens/framework/helpers.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

class QGroupBox;
class QTabWidget;
class QTableWidget;
class QTreeWidget;

namespace qpx {
class Database;
class Entity;
struct TableDecl;
} // namespace qpx

namespace qpx::ui {
class GridModel;
class GridView;
class PictureButton;
class TextField;
} // namespace qpx::ui

namespace qpx::screens {

class GradeCadastro;
class Cadastro;

// Modes as a set, for keys and extra buttons.
enum Modos : int {
    EmNavegacao = 1,
    EmInclusao = 2,
    EmAlteracao = 4,
    EmEdicao = EmInclusao | EmAlteracao,
    EmTodos = EmNavegacao | EmEdicao,
};

// What ValidaCampos asks of a field before a confirmation.
enum class Regra {
    AcimaDeZero,     // its number (read with the field's reader) above zero
    Preenchido,      // something typed, chosen or ticked
    UmDe,            // one of `aceitos`, compared with regard to case
    AoMenos,         // its number at least `minimo`
    DataValida,      // a complete, real date
    MascaraCompleta, // every place of the mask filled
    ItemEscolhido,   // an item of the list chosen
    Predicado,       // `predicado` holds
};

struct ValidacaoDecl
{
    QString controle;
    Regra regra = Regra::Preenchido;
    QString mensagem; // shown titled "Atenção!"; empty: the predicate told the user itself
    QStringList aceitos = {};
    qint64 minimo = 0;
    std::function<bool(const Cadastro&)> predicado = {};
    QString foco = {}; // where the focus goes; empty: the field itself
};

// Where a column puts its texts: General puts a text that reads as a number
// to the right and any other to the left.
enum class Alinhamento { Geral, Esquerda, Centro, Direita };

struct ColunaDecl
{
    QString titulo;
    int largura = 1000; // twips
    // How a value is shown: a Format pattern of a number ("####,###,##0"), of a
    // date ("dd/mm/yyyy"), or "mm/yyyy" for a month kept as a first-of-month
    // date or as a "yyyymm" text; empty: plain text.
    QString formato = {};
    Alinhamento alinhamento = Alinhamento::Geral;
};

struct GradeDecl
{
    Retangulo pos;
    QList<ColunaDecl> colunas; // none: the screen has no grid
    // The grid query: "SELECT <campos> FROM <tabela> [WHERE Empresa = <company>]
    // ORDER BY <ordem>"; the company condition comes with company-scoped tables.
    QStringList campos;
    QString tabela;    // empty: the screen's table
    QStringList ordem; // "Nome", "Data DESC"
    // A grid over more than one table: `campos` and `ordem` are then SQL with
    // the suite's square brackets and aliases ("t.[Numero do Tanque]",
    // "c.Nome as Combustivel"), `de` the tables with their aliases
    // ("Tanque_Combustivel t, Combustivel c"), `onde` the joins and fixed
    // conditions, each "?" in it the company ("c.Codigo = t.[Tipo de
    // Combustivel] AND c.Empresa = ?"), and `alias` the register table's alias,
    // which the company condition names ("t.Empresa = ?").
    QString de;
    QString onde;
    QString alias;
};

// The button row: one top for all, the left edge of each button; a negative
// left means the screen has no such button.
struct BotoesDecl
{
    int topo = 3720;
    int novo = 120, alterar = 1020, excluir = 1920, pesquisa = -1, sair = 2820;
    int moveEsquerda = 3840, moveTopo = 3600;
    int ok = 4320, cancelar = 5220;

    // The row every register uses: the move frame 120 above the buttons, Ok
    // just right of it and Cancelar beside Ok; "Pesquisa" before "Sair" when
    // the register has a lookup.
    static BotoesDecl linha(int topo, int moveEsquerda, bool comPesquisa)
    {
        BotoesDecl b;
        b.topo = topo;
        b.moveTopo = topo - 120;
        b.moveEsquerda = moveEsquerda;
        b.ok = moveEsquerda + 480;
        b.cancelar = b.ok + 900;
        if (comPesquisa) {
            b.pesquisa = 2820;
            b.sair = 3720;
        }
        return b;
    }
};

// How a new record gets its key.
enum class Proposta {
    Padrao,  // the last key of the scope plus one, formatted with `padrao`
    Nenhuma, // the key fields stay empty
    Propria, // `propoe` gives the text (an entity's next-code addition)
};

struct ChaveDecl
{
    // The key fields after the company, in key order.
    QStringList campos = {QStringLiteral("txt_codigo")};
    QList<int> colunasGrade = {0}; // the grid column of each key part
    QList<int> retorno = {1};      // the lookup's hand-back piece of each key part
    Proposta proposta = Proposta::Padrao;
    QString padrao = QStringLiteral("00");
    std::function<QString(Cadastro&)> propoe = {};
    // Whether the shown key may be deleted; empty: a numeric key above zero, a
    // text key not empty.
    std::function<bool(const Cadastro&)> podeExcluir = {};
    // The code check on leaving the last key field in mode 1: off, on for any
    // typed key, or only for numeric keys above zero.
    bool verifica = true;
    bool verificaSoAcimaDeZero = false;
    // The key fields are disabled while altering; off, a changed key moves the record.
    bool travaAoAlterar = true;
    // Values the entity's operations take ahead of the key, after the company
    // of company-scoped tables (the company of a table keyed without it).
    std::function<QVariantList()> antes = {};
};

enum class Acao {
    Novo,
    Alterar,
    Excluir,
    Pesquisa,
    Primeiro,
    Anterior,
    Proximo,
    Ultimo,
    Confirma,
    Cancela,
    Sai,
    Nada, // swallowed
};

struct TeclaDecl
{
    int tecla; // Qt::Key
    int modos; // Modos
    Acao acao;
    bool semModificadores = false; // not with Shift, Ctrl or Alt held
};
// F2..F12 and Escape as every register has them.
QList<TeclaDecl> teclasPadrao();

struct MensagensDecl
{
    QString perguntaExclusao = QStringLiteral("Deseja excluir este registro?");
    QString tituloExclusao = kAtencao;
    QString naoIncluiu = QStringLiteral("Não foi possível incluir este registro!");
    QString naoAlterou = QStringLiteral("Não foi possível alterar este registro!");
    QString naoExcluiu = QStringLiteral("Não foi possivel excluir este registro!");
    QString tituloNaoExcluiu = kErroVerificacao;
    QString naoHaRegistro = QStringLiteral("Não há registro.");
    // The errors of the confirmation steps: title and icon of their box.
    QString tituloErroConfirmacao = kTituloPrograma;
    bool erroConfirmacaoComExclamacao = false;
};

// Layout beyond the data frame.
struct PaginasDecl
{
    QString nome = QStringLiteral("tab_dados");
    Retangulo pos;
    QStringList titulos; // none: no tab pages
};

struct QuadroDecl
{
    QString nome;    // "frm_dados_2"
    Retangulo pos;   // in its page, or in the screen
    int pagina = -1; // the tab page it sits on; -1: the screen
    QString titulo = {};
    bool dados = true; // enabled with the fields in modes 1 and 2
};

struct BotaoDecl
{
    QString nome; // "cmd_calcula"
    QString legenda;
    Retangulo pos;
    int modos = EmEdicao; // enabled in these modes
    std::function<void(Cadastro&)> acao;
    QString quadro = {}; // empty: the screen
    QString dica = {};
    QString figura = QStringLiteral("search");
};

// A grid that holds part of the record (the items of a table) rather than the
// browse list; editable in modes 1 and 2, filled and read by the register.
struct GradeItensDecl
{
    QString nome;
    Retangulo pos;
    QList<ColunaDecl> colunas;
    QString quadro = {};
};

// A tree of two levels (menus and their programs).
struct ArvoreDecl
{
    QString nome;
    Retangulo pos;
    QString quadro = {};
};

struct CadastroDecl
{
    QString programa;    // screen and object name; names its title and table in the screen table
    QString titulo = {}; // empty: the screen table's
    QString tabela = {}; // empty: the screen table's
    int largura = 6135, altura = 4695;
    Retangulo dados{120, 60, 5895, 1155};
    QList<CampoDecl> campos; // in the order Enter moves through them
    GradeDecl grade;
    BotoesDecl botoes;
    ChaveDecl chave;
    QList<ValidacaoDecl> validacoes; // checked in this order
    // First sentences of the duplicate messages; the framework adds the second.
    QString codigoExiste; // "Já existe Banco cadastrado com este código."
    QString nomeExiste;   // "Existe outro Banco cadastrado com o mesmo nome."
    // The name asked about on leaving it in mode 1; empty: no name check.
    QString campoNome = QStringLiteral("txt_nome");
    MensagensDecl mensagens;
    QString focoInclusao = QStringLiteral("txt_nome");
    QString focoAlteracao = QStringLiteral("txt_nome");
    QList<TeclaDecl> teclas = teclasPadrao();
    // An activation after the hand-off company changed (another screen of the
    // run changed it) is a full one even when coming back from that screen.
    bool reativaSeEmpresaMudou = false;
    // After Ok and Cancelar the fields show whatever Localiza left in the
    // entity, found or not.
    bool mostraSempre = false;
    // The entity object; empty: the one the data layer gives for the table.
    std::function<std::unique_ptr<Entity>(Database&)> entidade = {};

    PaginasDecl paginas;
    QList<QuadroDecl> quadros;
    QList<BotaoDecl> botoesExtras;
    QList<GradeItensDecl> gradesItens;
    QList<ArvoreDecl> arvores;
};

class Cadastro : public QWidget
{
    Q_OBJECT
  public:
    enum Modo { Navegando = 0, Incluindo = 1, Alterando = 2 };

    explicit Cadastro(CadastroDecl declaracao, QWidget* parent = nullptr);
    ~Cadastro() override;

    const CadastroDecl& declaracao() const { return m_decl; }
    int modo() const { return m_modo; }
    // The key of the record last shown or chosen: its first part, and all parts.
    QVariant codigoAtual() const { return m_chaveAtual.value(0); }
    QVariantList chaveAtual() const { return m_chaveAtual; }
    bool desativado() const { return m_controleAtivacao.desativado(); }
    // The SELECT last built for the grid.
    QString consultaGrade() const;

    // Opens the screen `programa` (a register or a lookup) as a modal window and
    // waits until it closes; the screen that opened it gets the activation back
    // as it was left. False when no such screen exists.
    static bool abreModal(const QString& programa);

    // What the buttons do. The function keys call them even while the button is
    // disabled or hidden, as the suite's screens always did.
    void novo();
    void alterar();
    void excluir();
    void confirma();
    void cancela();
    void sai();
    void primeiro();
    void anterior();
    void proximo();
    void ultimo();

    // The fields, for declarations' predicates and a register's own steps.
    Campo* campoDecl(const QString& controle) const;
    QWidget* controle(const QString& nome) const;
    ui::TextField* campo(const QString& controle) const;
    QTableWidget* gradeItens(const QString& nome) const;
    QTreeWidget* arvore(const QString& nome) const;
    // Puts the focus on a control, turning first to the tab page that holds it.
    void foca(QWidget* w);
    void foca(const QString& controle);

    // Runs a user action: a failed query is shown ("Erro de Consulta") and
    // nothing else changes.
    void executa(const std::function<void()>& acao);

    // The entity object, created on first use and released by EncerraCadastro
    // (also for a declaration's own steps: a next-code addition).
    Entity& entidade();

  protected:
    // The steps a register may do differently. Each default does what most
    // registers do, driven by the declaration.
    virtual void Carrega();  // load: arrow pointer, centred, lists and grid filled
    virtual void Ativacao(); // activation that is not a return from another screen
    virtual void LimpaCampos();
    virtual void MostraRegistro();
    virtual void AtribuiCampos();
    virtual void DesabilitaBotoes();
    virtual void HabilitaBotoes();
    virtual void PreparaInclusao();
    virtual bool ValidaCampos();
    virtual void FormataGrade();
    virtual void PreencheGrade();
    virtual void EncerraCadastro();
    // Before Inclui or Altera: false stops the confirmation (a question answered No).
    virtual bool AntesDeGravar() { return true; }
    // After Inclui or Altera stored the record (a price passed on).
    virtual void DepoisDeGravar() {}
    // Stores the record being altered under its key; a register whose update
    // carries more (rows of other tables that must change with it) does it here.
    virtual bool GravaAlteracao(const QVariantList& chave);
    // The search button and F5: the declared lookup, and the record of the key
    // it hands back.
    virtual void Pesquisa();

    // The scope of Ultimo and ExisteNome: the hand-off company, or nothing.
    QVariantList escopo() const;
    bool porEmpresa() const;
    // The entity key of a record: the scope, then the key parts.
    QVariantList chave(const QVariantList& partes) const;
    QVariantList chave(const QVariant& codigo) const { return chave(QVariantList{codigo}); }

    ui::PictureButton* botao(const QString& controle) const;
    QGroupBox* frmDados() const { return m_dados; }
    QGroupBox* frmMove() const { return m_move; }
    ui::GridView* grade() const { return m_grade; }
    ui::GridModel* modeloGrade() const { return m_modelo; }

    void defineModo(int modo) { m_modo = modo; }
    void defineCodigoAtual(const QVariant& codigo) { m_chaveAtual = {codigo}; }
    // A code typed or shown, in the key's type (a number for numeric keys).
    QVariant codigoDe(const QString& texto) const;
    // The key parts the key fields hold now.
    QVariantList chaveDosCampos() const;
    // The "empty table" state: only New and Leave enabled, focus on New.
    void estadoTabelaVazia();

    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

  private:
    void montaTela();
    void montaLayout();
    QWidget* paiDe(const QString& quadro) const;
    ui::PictureButton* criaBotao(QWidget* pai, const char* nome, const char* figura,
                                 const QString& legenda, const QString& dica);
    void liga(const char* nome, void (Cadastro::*acao)());
    void age(Acao acao);
    bool teclaDaTela(QKeyEvent* e);
    bool teclaDoCampo(QObject* obj, QKeyEvent* e);
    void saidaDoCampo(Campo* c);
    void linhaDaGrade(const QStringList& textos);
    void mostraAfresco();
    void erroDeConsulta(int numero, const QString& descricao);
    void recusa(const QString& texto, const QString& titulo);
    void estadoDeEdicao();
    void habilitaExtras();
    void confirmaPassos(bool& gravou);
    Campo* campoDe(const QObject* obj) const;
    Campo* campoDeclPorPropriedade(const QString& propriedade) const;
    const TableDecl& tabela();
    ColumnKind tipoDaColuna(const QString& propriedade);

    CadastroDecl m_decl;
    int m_modo = Navegando;
    QVariantList m_chaveAtual;
    void ativacaoDaTela();
    ControleAtivacao m_controleAtivacao{this, [this] { executa([this] { Carrega(); }); },
                                        [this] { ativacaoDaTela(); }};
    bool m_carregando = false;
    bool m_encerrada = false;
    qint16 m_empresaAtivada = 0;
    std::unique_ptr<Entity> m_entidade;

    QGroupBox* m_dados = nullptr;
    QGroupBox* m_move = nullptr;
    GradeCadastro* m_gradeCadastro = nullptr;
    QTabWidget* m_paginas = nullptr;
    QList<QWidget*> m_quadrosDados; // enabled with the fields
    ui::GridModel* m_modelo = nullptr;
    ui::GridView* m_grade = nullptr;
    std::vector<std::unique_ptr<Campo>> m_campos;
    QList<Campo*> m_chaveCampos;
    Campo* m_nome = nullptr;
};

} // namespace qpx::screens
