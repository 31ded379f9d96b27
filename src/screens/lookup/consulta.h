#pragma once
// The lookup screen: one condition (field, operator, value) over a register's
// table, the matching rows in a grid, and the chosen row's key handed back to
// the register in the run's hand-back text (globals().RetornoPesquisa), each
// piece followed by "|@|". Each lookup remembers its last condition for every
// user (Configuracao_Pesquisa). The ten lookups differ only by their
// declaration (catalogo.h).
//
// A register opens its lookup and reads what came back:
//
//   if (lookup::abrePesquisa("consulta_fornecedor", this)) {
//       const auto codigo = Inteiro16(PegaRetorno(1));
//       ...
//   }
//
// Controls carry the suite's object names: Frame1, cbo_campo, cbo_operador,
// txt_condicao, cmd_ok, cmd_sair and the grid MSFlexGrid.
//
// Every row of the last search, not only those the grid has read, can be
// saved as a spreadsheet file: Ctrl+E, or the grid's context menu.
#include "screens/framework/ativacao.h"
#include "screens/lookup/catalogo.h"
#include "screens/lookup/condicao.h"
#include "screens/lookup/keysetsource.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QWidget>

#include <optional>

class QGroupBox;

namespace qpx::ui {
class DropDownList;
class GridModel;
class GridView;
class PictureButton;
class TextField;
} // namespace qpx::ui

namespace qpx::lookup {

class Consulta : public QWidget
{
    Q_OBJECT
  public:
    // A parent makes the screen a window of its own over the parent's.
    explicit Consulta(const ConsultaDecl& declaracao, QWidget* parent = nullptr);
    ~Consulta() override;

    const ConsultaDecl& declaracao() const { return m_decl; }
    bool desativado() const { return m_controleAtivacao.desativado(); }
    // Only rows not marked inactive are listed (a caller asked with "True|@|").
    bool somenteAtivos() const { return m_somenteAtivos; }
    // The statement of the last search that ran, and its bound values.
    QString sqlUltimaPesquisa() const { return m_sql; }
    QVariantList valoresUltimaPesquisa() const { return m_valores; }

    // The buttons.
    void ok();
    void sai();
    // Saves the rows of the last search as a spreadsheet, asking for the file.
    void exportaPlanilha();

  protected:
    // The steps of the screen.
    void Carrega();
    void Ativacao();
    void CarregaCampos();
    void CarregaOperadores();
    void FormataGrade();
    void RestauraPesquisa();
    bool MontaPesquisa();
    void PreencheGrade();
    void DevolveSelecao();
    bool ValidaCampos();

    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

  private:
    struct CampoTabela
    {
        QString coluna;
        ColumnKind kind;
    };

    void montaTela();
    // MontaPesquisa once the controls are checked.
    bool pesquisa();
    void aplicaLarguras();
    void escolhe();
    bool teclaDaTela(QObject* obj, QKeyEvent* e);
    void menuDaGrade(const QPoint& ponto);
    void erroDeConsulta(const QString& texto);

    ConsultaDecl m_decl;
    QList<CampoTabela> m_campos; // the table's columns, in the field list's order
    bool m_somenteAtivos = false;
    screens::ControleAtivacao m_controleAtivacao{this, [this] { Carrega(); },
                                                 [this] { Ativacao(); }};
    QString m_sql;
    QVariantList m_valores;
    // The search whose rows the grid shows, read again for the spreadsheet.
    std::optional<KeysetQuery> m_pesquisa;

    QGroupBox* m_frame = nullptr;
    ui::DropDownList* m_campo = nullptr;
    ui::DropDownList* m_operador = nullptr;
    ui::TextField* m_condicao = nullptr;
    ui::PictureButton* m_ok = nullptr;
    ui::PictureButton* m_sair = nullptr;
    ui::GridView* m_grade = nullptr;
    ui::GridModel* m_modelo = nullptr;
};

// The lookup screen of that name (not shown); nullptr when there is none.
Consulta* criaConsulta(const QString& nome, QWidget* parent = nullptr);

// Shows the lookup `nome` modally over `parent` and waits until it closes. The
// hand-back text starts as `extra` ("True|@|" asks the product lookup for active
// products only). True when a row was chosen: the hand-back text then holds its
// key pieces.
bool abrePesquisa(const QString& nome, QWidget* parent = nullptr, const QString& extra = {});

} // namespace qpx::lookup
