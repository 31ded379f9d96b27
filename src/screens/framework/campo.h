#pragma once
// The fields of a register screen: what a register declares of each (CampoDecl)
// and the field on the screen (Campo), which builds its control and converts
// between the control and the entity property both ways, so that showing,
// storing, clearing, checking and leaving a field are written once for every
// kind.
//
//   {"msk_venda", "Preço de &Venda", {180, 1680, 1935, 255}, {2220, 1680, 1335, 285}, 10,
//    Tipo::Preco, "###0.0000", "Preco de Venda", {.formatoSaida = "###,##0.0000"}}
#include "services/money.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class QWidget;

namespace qpx {
class Entity;
class Recordset;
enum class ColumnKind;
} // namespace qpx

namespace qpx::screens {

class Cadastro;
class Campo;

// Position and size in twips (1/1440 inch), relative to the parent control.
struct Retangulo
{
    int esquerda = 0, topo = 0, largura = 0, altura = 0;
};

enum class Tipo {
    Texto,      // free text (`maiusculas`: typed letters become capitals)
    Digitos,    // digits only; selects its text on entry (codes)
    Numero,     // an amount read with ConverteNumero (or the field's `leitor`)
    Valor,      // money with two decimals, read with ConverteValor
    Preco,      // a price with four decimals, read with ConvertePreco
    Mascara,    // a masked text (`mascara`: CEP, CPF, CNPJ, phones), stored as shown
    Data,       // "__/__/____"; the zero date shows the empty form
    Hora,       // "__:__"
    MesAno,     // "__/____", stored as "yyyymm" text or as the month's first day
    Conta,      // a chart-of-accounts code: shown with its level points, stored bare
    Marca,      // check box
    Opcao,      // two option buttons (`itens`: their names, captions and values)
    Lista,      // a list without typing (`itens`, or `fonte` with `colunasTexto`/`colunaValor`)
    ListaDados, // a data-bound list: shows `colunasTexto[0]`, carries `colunaValor`
    Senha,      // password: typed characters hidden
    Memo,       // several lines; Enter still moves on
    Rotulo,     // a read-only value in a box
    Telefone,   // digits typed; shown with its punctuation, bare while edited, stored bare
};

// How a number field reads its text: its value, or why it is not one (the
// text the confirmation reports for the field).
struct Leitura
{
    Money valor;
    QString erro;
};
using Leitor = std::function<Leitura(QStringView)>;

struct ItemLista
{
    QString texto;
    QVariant valor;        // what the property stores for this item
    QString controle = {}; // option buttons: the button's object name
};

// The query of a list: its text and bound values, built when the screen loads.
struct FonteLista
{
    QString sql;
    QVariantList valores = {};
};

struct CampoExtras
{
    QString formatoSaida = {}; // number fields: the pattern on leaving; empty: the field's
    Leitor leitor = {};        // number fields: empty reads with the kind's reader
    bool vazioEZero = false;   // number fields: left empty they show 0 formatted
    bool pontoEVirgula = true; // number fields: a typed "." is the decimal comma
    QString mascara = {};      // Mascara, Data, Hora, MesAno: empty takes the kind's own
    bool maiusculas = false;
    // Whether entering the field selects its text; unset: as its kind does
    // (codes, numbers and masks do).
    std::optional<bool> seleciona = {};
    QList<ItemLista> itens = {};
    std::function<FonteLista()> fonte = {};
    QStringList colunasTexto = {}; // joined by " - " into an item's text
    // An item's text composed from its row; set, it replaces `colunasTexto`.
    std::function<QString(const Recordset&)> textoDoItem = {};
    QString colunaValor = {};
    // Lists: the table (keyed by the item value alone) that must still hold a
    // stored value for its item to be shown chosen; another station may have
    // deleted it since the list was filled.
    QString confirmaEm = {};
    // Leaving the field in modes 1 and 2: false (after its own message) puts
    // the focus back, so the field cannot be left with a wrong value.
    std::function<bool(const Cadastro&, const Campo&)> aoSair = {};
    bool abreAoEntrar = false; // lists: the list drops down when entered
    QString quadro = {};       // the frame it sits in; empty: frm_dados
    QString proximo = {}; // where Enter moves; empty: the next declared field, after the last Ok
    // Where Enter moves when it depends on the record (a branch); empty text: `proximo`.
    std::function<QString(const Cadastro&)> desvio = {};
};

struct CampoDecl
{
    QString controle;    // object name: "txt_codigo"
    QString rotulo;      // label text, "&" before the Alt letter; empty: no label
    Retangulo posRotulo; // the label, in the field's frame
    Retangulo pos;       // the field, in its frame
    int tamanho = 0;     // most characters typed
    Tipo tipo = Tipo::Texto;
    QString formato;     // how a number or date is shown ("00", "###,##0.00"); empty: plain
    QString propriedade; // the entity property it shows and sets; empty: none
    CampoExtras x = {};
};

// A field of the screen: its declaration, its control, and the conversions.
class Campo
{
  public:
    Campo(const CampoDecl& decl, QWidget* pai);

    const CampoDecl& decl() const { return m_decl; }
    QWidget* widget() const { return m_widget; }
    const QString& nome() const { return m_decl.controle; }
    Tipo tipo() const { return m_decl.tipo; }
    bool numerico() const;

    // The text a user sees (the chosen item's text for lists, "" / "1" for a box).
    QString texto() const;
    void defineTexto(const QString& texto);
    void limpa();
    // Loads the list items from their query; false with the engine's reason.
    bool carregaLista(QString* erro);

    // The property's value shown in the control, and the control's value for
    // the property (ErroConfirmacao naming this field when it does not convert).
    void mostra(const QVariant& valor, ColumnKind kind);
    QVariant valor(ColumnKind kind) const;
    // A key part typed or shown in a grid, in the key column's type.
    QVariant chaveDoTexto(const QString& texto, ColumnKind kind) const;

    // The number the field holds, read with its reader; `erro` gets the reader's
    // complaint. Text fields read their leading digits.
    Money numero(QString* erro = nullptr) const;
    // True when nothing is typed, chosen or ticked.
    bool vazio() const;
    bool mascaraCompleta() const;
    bool dataValida() const;
    bool itemEscolhido() const;

    // Leaving the field: number fields take their display form again, phones
    // their punctuation.
    void reformata();
    // Entering the field: a phone loses its punctuation for editing.
    void entra();

  private:
    Leitura le(QStringView texto) const;
    QString mascaraEfetiva() const;
    int indiceDoValor(const QVariant& valor) const;

    CampoDecl m_decl;
    QWidget* m_widget = nullptr;
    QList<QVariant> m_valoresLista; // item values of query-filled lists
};

// The readers of the three number kinds, with the message of their failures.
Leitura leNumero(QStringView texto);
Leitura leValor(QStringView texto);
Leitura lePreco(QStringView texto);

} // namespace qpx::screens
