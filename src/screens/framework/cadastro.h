#pragma once
// The register screen. Every register of the program keeps one table through
// one entity object and works the same way: data frames with the record's
// fields, a browse grid, New/Alter/Delete/Leave/Ok/Cancel, four navigation
// buttons, function keys and fixed Portuguese messages. That shared behaviour
// lives here once; a register is a declaration (declaracao.h) plus overrides
// of the few hooks where it really does something of its own.
//
// The class is written in one file per job:
//   cadastro.cpp  life cycle (load, activation, leaving) and the record steps
//   montagem.cpp  the screen built from the declaration, and its controls
//   chave.cpp     the key: scope, key parts, proposal, duplicate checks, grid and lookup
//   eventos.cpp   function keys, Enter, entering and leaving fields
//   acoes.cpp     modes, buttons and navigation
//
// Controls carry the object names the suite's screens use (txt_codigo,
// cmd_novo, frm_move, MSFlexGrid, ...). Every user action (a button, a
// function key, leaving a field, a grid row, the activation) runs through one
// trap: a failed query is shown titled "Erro de Consulta" and changes nothing
// else.
#include "screens/framework/ativacao.h"
#include "screens/framework/declaracao.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

class QGroupBox;
class QTabWidget;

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

class Cadastro : public QWidget
{
    Q_OBJECT
  public:
    explicit Cadastro(CadastroDecl declaracao, QWidget* parent = nullptr);
    ~Cadastro() override;

    const CadastroDecl& declaracao() const { return m_decl; }
    Modo modo() const { return m_modo; }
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

    // The fields and controls, for declarations' steps and a register's own.
    Campo* campo(const QString& controle) const;
    QWidget* controle(const QString& nome) const;
    ui::TextField* campoTexto(const QString& controle) const;
    // Puts the focus on a control, turning first to the tab page that holds it.
    void foca(QWidget* w, Qt::FocusReason motivo = Qt::OtherFocusReason);
    void foca(const QString& controle);

    // Runs a user action: a failed query is shown ("Erro de Consulta") and
    // nothing else changes.
    void executa(const std::function<void()>& acao);

    // The entity object, created on first use and released by EncerraCadastro
    // (also for a declaration's own steps: a next-code addition).
    Entity& entidade();
    // The scope of Ultimo and ExisteNome: the hand-off company, or nothing,
    // then the declaration's values ahead of the key.
    QVariantList escopo() const;
    // The entity key of a record: the scope, then the key parts.
    QVariantList chave(const QVariantList& partes) const;
    // The key parts the key fields hold now.
    QVariantList chaveDosCampos() const;
    // Shows the record the entity object last read (a declaration's step
    // that read one: an employee's last dependant).
    void mostraRegistroLido() { MostraRegistro(); }
    // A declared item grid's rows, for the register's own steps.
    ui::GridModel* gradeItens(const QString& nome) const;

  protected:
    // The steps a register may do differently. Each default does what most
    // registers do, driven by the declaration.
    virtual void Carrega();  // load: arrow pointer, centred, lists and grid filled
    virtual void Ativacao(); // activation that is not a return from another screen
    virtual void LimpaCampos();
    virtual void MostraRegistro();
    // Shows the scope's last record (activation, deletion, Last); false when
    // there is none.
    enum class Origem { Ativacao, Exclusao, Ultimo };
    virtual bool MostraUltimo(Origem origem);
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

    bool porEmpresa() const;
    QVariantList chave(const QVariant& codigo) const { return chave(QVariantList{codigo}); }

    ui::PictureButton* botao(const QString& controle) const;
    QGroupBox* frmDados() const { return m_dados; }
    QGroupBox* frmMove() const { return m_move; }
    ui::GridView* grade() const { return m_grade; }
    ui::GridModel* modeloGrade() const { return m_modelo; }

    void defineModo(Modo modo) { m_modo = modo; }
    void defineCodigoAtual(const QVariant& codigo) { m_chaveAtual = {codigo}; }
    // A code typed or shown, in the key's type (a number for numeric keys).
    QVariant codigoDe(const QString& texto) const;
    // The "empty table" state: only New and Leave enabled, focus on New.
    void estadoTabelaVazia();
    // Enables each frame whose declared modes hold `modo`.
    void habilitaQuadros(Modo modo);

    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

  private:
    // montagem.cpp
    void montaTela();
    void montaPaginas();
    void montaLayout();
    void montaCampos();
    void montaBotoes();
    QWidget* paiDe(const QString& quadro) const;
    ui::PictureButton* criaBotao(QWidget* pai, const char* nome, const char* figura,
                                 const QString& legenda, const QString& dica);
    void liga(const char* nome, void (Cadastro::*acao)());
    Campo* campoDeclaradoPara(const QString& propriedade) const;
    // chave.cpp
    const TableDecl* tabelaDecl() const;
    ColumnKind tipoDaColuna(const QString& propriedade) const;
    QVariantList escopoDoNome() const;
    QString proposta();
    void verificaCodigo(Campo* c);
    void verificaNome(Campo* c);
    void linhaDaGrade(const QStringList& textos);
    // eventos.cpp
    void age(Acao acao);
    bool teclaDaTela(QKeyEvent* e);
    bool teclaDoCampo(QObject* obj, QKeyEvent* e);
    void focoMudou(QWidget* agora, Qt::FocusReason motivo);
    void entradaNoCampo(Campo* c);
    void saidaDoCampo(Campo* c);
    Campo* campoDoWidget(const QObject* obj) const;
    bool escondido(const QWidget* w) const;
    // acoes.cpp
    void confirmaPassos(bool& gravou);
    void mostraAfresco();
    void recusa(const Aviso& aviso, const QString& motivo);
    bool codigoTomadoPorOutra(const QVariantList& digitada, const QString& motivo);
    void estadoDeEdicao();
    void habilitaExtras();
    // gradeitens.cpp
    void montaGradesItens();
    void limpaGradesItens();
    void esvaziaLinha(const GradeItensDecl& g, int linha);
    bool aproveitaDados();
    // cadastro.cpp
    void ativacaoDaTela();
    void avisaRegistro(const QStringList& avisos);
    void erroDeConsulta(int numero, const QString& descricao);

    CadastroDecl m_decl;
    Modo m_modo = Modo::Navegando;
    QVariantList m_chaveAtual;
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
    struct Quadro
    {
        QWidget* widget;
        Modos modos;
    };
    QList<Quadro> m_quadros; // enabled by mode; the data frame first
    ui::GridModel* m_modelo = nullptr;
    ui::GridView* m_grade = nullptr;
    std::vector<std::unique_ptr<Campo>> m_campos;
    QList<Campo*> m_chaveCampos;
    Campo* m_nome = nullptr;
    Campo* m_campoComFoco = nullptr; // the field last given the focus in this screen
};

} // namespace qpx::screens
