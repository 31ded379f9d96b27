#pragma once
// The register screen. Every register of the program keeps one table through
// one entity object and works the same way: a data frame with the record's
// fields, a browse grid, New/Alter/Delete/Leave/Ok/Cancel, four navigation
// buttons, function keys and fixed Portuguese messages. That shared behaviour
// lives here once; a register is a declaration (CadastroDecl: its fields,
// grid, buttons and messages) plus overrides of the few hooks where it really
// differs.
//
//   CadastroDecl d;
//   d.programa = "cadastro_banco"; d.titulo = "Cadastro de Bancos";
//   d.campos = {{"txt_codigo", "Có&digo", {180, 300, 1455, 255}, {1740, 300, 435, 285}, 3,
//                Filtro::Numeros, {}, "Codigo"}, ...};
//   auto* tela = new Cadastro(std::move(d));   // loads on its first show
//
// Modes: 0 browsing, 1 new record, 2 altering. Controls carry the object names
// the suite's screens use (txt_codigo, cmd_novo, frm_move, MSFlexGrid, ...).
#include "screens/framework/ativacao.h"
#include "screens/framework/helpers.h"
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <memory>

class QGroupBox;

namespace qpx {
class Entity;
}

namespace qpx::ui {
class GridModel;
class GridView;
class PictureButton;
class TextField;
} // namespace qpx::ui

namespace qpx::screens {

class GradeCadastro;

// Position and size in twips (1/1440 inch), relative to the parent control.
struct Retangulo
{
    int esquerda = 0, topo = 0, largura = 0, altura = 0;
};

// Which keys a field takes: any, or digits and Backspace only (code fields,
// which also select their whole text on entry).
enum class Filtro { Livre, Numeros };

struct CampoDecl
{
    QString controle;    // object name: "txt_codigo"
    QString rotulo;      // label text, "&" before the Alt letter: "Có&digo"
    Retangulo posRotulo; // the label, in frm_dados
    Retangulo pos;       // the field, in frm_dados
    int tamanho = 0;     // most characters typed
    Filtro filtro = Filtro::Livre;
    QString formato;     // how a number property is shown ("00", "###,##0.00"); empty: plain
    QString propriedade; // the entity property it shows and sets; empty: none
};

// What ValidaCampos asks of a field before a confirmation.
enum class Regra {
    AcimaDeZero, // numeric value above zero
    Preenchido,  // not empty
    UmDe,        // one of `aceitos`, compared with regard to case
};

struct ValidacaoDecl
{
    QString controle;
    Regra regra = Regra::Preenchido;
    QString mensagem; // shown titled "Atenção!"
    QStringList aceitos = {};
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
    QString tabela;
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
};

struct CadastroDecl
{
    QString programa; // screen and object name, also names its entity object
    QString titulo;
    int largura = 6135, altura = 4695;
    Retangulo dados{120, 60, 5895, 1155};
    QList<CampoDecl> campos; // in the order Enter moves through them
    GradeDecl grade;
    BotoesDecl botoes;
    QList<ValidacaoDecl> validacoes; // checked in this order
    // First sentences of the duplicate messages; the framework adds the second.
    QString codigoExiste; // "Já existe Banco cadastrado com este código."
    QString nomeExiste;   // "Existe outro Banco cadastrado com o mesmo nome."
    QString tituloExclusao = kAtencao;
    QString padraoCodigo = QStringLiteral("00"); // next-code proposal
    QString focoInclusao = QStringLiteral("txt_nome");
    QString focoAlteracao = QStringLiteral("txt_nome");
    // The code check on leaving the field runs for any typed code, or only for
    // codes above zero.
    bool verificaCodigoSoAcimaDeZero = false;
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
    QVariant codigoAtual() const { return m_codigoAtual; }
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
    virtual void confirma();
    void cancela();
    void sai();
    void primeiro();
    void anterior();
    void proximo();
    void ultimo();

  protected:
    // The steps a register may do differently. Each default does what most
    // registers do, driven by the declaration.
    virtual void Carrega();  // load: arrow pointer, centred, grid filled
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
    // The search button and F5 (registers with a lookup): typically
    //   if (abreModal("consulta_x") && !globals().RetornoPesquisa.isEmpty()) ...PegaRetorno(1)...
    virtual void Pesquisa() {}
    // The entity key of a code: the company first for company-scoped tables.
    virtual QVariantList chave(const QVariant& codigo) const;

    // The entity object, created on first use and released by EncerraCadastro.
    Entity& entidade();
    // The scope of Ultimo and ExisteNome: the hand-off company, or nothing.
    QVariantList escopo() const;
    bool porEmpresa() const;

    ui::TextField* campo(const QString& controle) const;
    ui::PictureButton* botao(const QString& controle) const;
    QGroupBox* frmDados() const { return m_dados; }
    QGroupBox* frmMove() const { return m_move; }
    ui::GridView* grade() const { return m_grade; }
    ui::GridModel* modeloGrade() const { return m_modelo; }

    void defineModo(int modo) { m_modo = modo; }
    void defineCodigoAtual(const QVariant& codigo) { m_codigoAtual = codigo; }
    // A code typed or shown, in the key's type (a number for numeric keys).
    QVariant codigoDe(const QString& texto) const;
    // The "empty table" state: only New and Leave enabled, focus on New.
    void estadoTabelaVazia();

    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

  private:
    void montaTela();
    ui::PictureButton* criaBotao(QWidget* pai, const char* nome, const char* figura,
                                 const QString& legenda, const QString& dica);
    bool teclaDaTela(QKeyEvent* e);
    bool teclaDoCampo(ui::TextField* f, const CampoDecl& d, QKeyEvent* e);
    void saidaDoCampo(ui::TextField* f);
    void linhaDaGrade(const QString& codigo);
    const CampoDecl* declDe(const QObject* campo) const;
    QString propriedadeCodigo() const;

    CadastroDecl m_decl;
    int m_modo = Navegando;
    QVariant m_codigoAtual;
    ControleAtivacao m_controleAtivacao{this, [this] { Carrega(); }, [this] { Ativacao(); }};
    bool m_encerrada = false;
    std::unique_ptr<Entity> m_entidade;

    QGroupBox* m_dados = nullptr;
    QGroupBox* m_move = nullptr;
    GradeCadastro* m_gradeCadastro = nullptr;
    ui::GridModel* m_modelo = nullptr;
    ui::GridView* m_grade = nullptr;
    QList<ui::TextField*> m_campos;
    ui::TextField* m_codigo = nullptr;
    ui::TextField* m_nome = nullptr;
};

} // namespace qpx::screens
