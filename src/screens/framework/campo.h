#pragma once
// The fields of a register screen: what a register declares of each (CampoDecl)
// and the field on the screen (Campo). How a field shows a stored value, reads
// it back, makes a key part of a text, and what entering and leaving it do is
// the business of its kind (tiposcampo.h): one converter per kind, each
// variant a setting of its kind.
//
//   Linhas linhas{.topo = 240, .esquerdaRotulo = 180, .larguraRotulo = 1935, .esquerdaCampo =
//   2220}; linhas.campo("msk_venda", "Preço de &Venda", 4, 1335, 10, Tipo::Preco, "Preco de Venda",
//                {.formato = "###0.0000", .numero = {.formatoSaida = "###,##0.0000"}});
#include "services/money.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <optional>

class QWidget;

namespace qpx {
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

// The screen's mode: 0 browsing, 1 new record, 2 altering.
enum class Modo { Navegando = 0, Incluindo = 1, Alterando = 2 };

// A set of modes: when a key, a button, a frame or a field's step applies.
class Modos
{
  public:
    constexpr Modos() = default;
    constexpr Modos(std::initializer_list<Modo> modos)
    {
        for (Modo m : modos)
            m_bits |= bit(m);
    }
    constexpr bool contem(Modo m) const { return (m_bits & bit(m)) != 0; }

  private:
    static constexpr int bit(Modo m) { return 1 << int(m); }
    int m_bits = 0;
};
inline constexpr Modos kEmNavegacao{Modo::Navegando};
inline constexpr Modos kEmEdicao{Modo::Incluindo, Modo::Alterando};
inline constexpr Modos kEmTodos{Modo::Navegando, Modo::Incluindo, Modo::Alterando};

enum class Tipo {
    Texto,      // free text
    Digitos,    // digits only; selects its text on entry (codes)
    Numero,     // an amount read with ConverteNumero (or the field's `leitor`)
    Valor,      // money with two decimals, read with ConverteValor
    Preco,      // a price with four decimals, read with ConvertePreco
    Mascara,    // a masked text (CEP, CPF, CNPJ): stored as shown, or its bare characters
    Data,       // "__/__/____"; the zero date shows the empty form
    Hora,       // "__:__" or "__:__:__"
    MesAno,     // "__/____", stored as "yyyymm" text or as the month's first day
    Conta,      // a chart-of-accounts code: bare while edited, shown with its level points
    Marca,      // check box
    Opcao,      // two option buttons (`lista.itens`: their names, captions and values)
    Lista,      // a list without typing (`lista.itens`, or `lista.fonte`)
    ListaDados, // a data-bound list: shows `colunasTexto[0]`, carries `colunaValor`
    Senha,      // password: typed characters hidden, stored encoded
    Memo,       // several lines, at most `tamanho` characters; Enter still moves on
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

// Settings of the number kinds (Numero, Valor, Preco).
struct AjustesNumero
{
    QString formatoSaida = {}; // the pattern on leaving; empty: the field's `formato`
    Leitor leitor = {};        // empty: the kind's reader
    bool pontoEVirgula = true; // a typed "." is the decimal comma
    // The pattern is put on leaving only on a number above zero.
    bool formatoSoAcimaDeZero = false;
};

// Settings of the text kinds (Texto, Digitos).
struct AjustesTexto
{
    bool maiusculas = false;       // typed letters come in upper case
    bool maiusculasAoSair = false; // the whole text becomes upper case on leaving
    // The field's `formato` ("00000", "#000") is put on the number typed when
    // the field is left; with this, only when that number is above zero.
    bool formatoSoAcimaDeZero = false;
};

// Settings of the masked kinds (Mascara, Data, Hora, MesAno).
struct AjustesMascara
{
    QString mascara = {};        // empty: the kind's own
    bool soDigitos = false;      // Mascara: stored as its typed characters alone
    bool invalidaEZero = false;  // Data: a half-typed or impossible date is stored as the zero date
    bool meiaNoiteVazia = false; // Hora: "00:00:00" means not set and shows empty
};

// Settings of the list kinds (Opcao, Lista, ListaDados, and Marca's two values).
struct AjustesLista
{
    QList<ItemLista> itens = {};
    std::function<FonteLista()> fonte = {};
    QStringList colunasTexto = {}; // joined by " - " into an item's text
    // An item's text composed from its row; set, it replaces `colunasTexto`.
    std::function<QString(const Recordset&)> textoDoItem = {};
    QString colunaValor = {};
    // The table (keyed by the item value alone) that must still hold a stored
    // value for its item to be shown chosen; another station may have deleted
    // it since the list was filled.
    QString confirmaEm = {};
    bool abreAoEntrar = false; // the list drops down when entered
    // The item (by place) shown for a stored value that no item carries; -1: none.
    int itemDesconhecido = -1;
};

// A field's step on entering or leaving it. Leaving: false (after its own
// message) puts the focus back, so the field cannot be left with a wrong value.
using AoEntrar = std::function<void(Cadastro&, Campo&)>;
using AoSair = std::function<bool(Cadastro&, Campo&)>;

struct CampoExtras
{
    // How a number or date is shown ("00", "###,##0.00"); on a text kind, the
    // number pattern put on leaving. Empty: plain.
    QString formato = {};
    QString quadro = {};  // the frame it sits in; empty: the data frame
    QString proximo = {}; // where Enter moves; empty: the next declared field, after the last Ok
    // Where Enter moves when it depends on the record (a branch); empty text: `proximo`.
    std::function<QString(const Cadastro&)> desvio = {};
    // Whether entering the field selects its text; unset: as its kind does
    // (codes, numbers and masks do).
    std::optional<bool> seleciona = {};
    // An empty field reads 0 (and a number field shows 0 when left empty).
    bool vazioEZero = false;
    // Shown after every clear, as if read: a box ticked, an option chosen.
    QVariant aposLimpar = {};
    AoEntrar aoEntrar = {};
    Modos modosEntrada = {Modo::Incluindo, Modo::Alterando};
    AoSair aoSair = {};
    Modos modosSaida = {Modo::Incluindo, Modo::Alterando};
    AjustesNumero numero = {};
    AjustesTexto texto = {};
    AjustesMascara mascara = {};
    AjustesLista lista = {};
};

struct CampoDecl
{
    QString controle;    // object name: "txt_codigo"
    QString rotulo;      // label text, "&" before the Alt letter; empty: no label
    Retangulo posRotulo; // the label, in the field's frame
    Retangulo pos;       // the field, in its frame
    int tamanho = 0;     // most characters typed
    Tipo tipo = Tipo::Texto;
    QString propriedade; // the entity property it shows and sets; empty: none
    CampoExtras x = {};
};

// Rows of a frame: a label at the left, its field beside it, the n-th row
// `passo` below the first. A check box carries its caption where the label
// stands; lists are a little taller than text fields.
struct Linhas
{
    int topo = 240;
    int passo = 360;
    int esquerdaRotulo = 180;
    int larguraRotulo = 1455;
    int esquerdaCampo = 1740;
    int desceRotulo = 0; // the label's top below the field's
    int alturaCampo = 285;
    int alturaLista = 315;

    CampoDecl campo(const char* controle, const char* rotulo, int linha, int largura, int tamanho,
                    Tipo tipo, const char* propriedade, CampoExtras x = {}) const;
};

class TipoDeCampo;

// A field of the screen: its declaration, its control, and its kind's conversions.
class Campo
{
  public:
    Campo(const CampoDecl& decl, QWidget* pai);

    const CampoDecl& decl() const { return m_decl; }
    QWidget* widget() const { return m_widget; }
    const QString& nome() const { return m_decl.controle; }
    Tipo tipo() const { return m_decl.tipo; }
    bool numerico() const;
    bool ehLista() const;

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
    // Why the value last shown could not be shown as stored; empty when it was.
    const QString& avisoAoMostrar() const { return m_aviso; }
    void defineAviso(const QString& aviso) { m_aviso = aviso; }
    // A key part typed or shown in a grid, in the key column's type; an
    // invalid value when the text is no such key.
    QVariant chaveDoTexto(const QString& texto, ColumnKind kind) const;

    // The number the field holds, read with its reader; `erro` gets the reader's
    // complaint. Text fields read their leading digits, lists their bound value.
    Money numero(QString* erro = nullptr) const;
    // True when nothing is typed, chosen or ticked.
    bool vazio() const;
    bool mascaraCompleta() const;
    bool dataValida() const;
    bool itemEscolhido() const { return !vazio(); }

    // Entering and leaving the field: a phone or account code bare while
    // edited, numbers and codes in their display form once left.
    void entra();
    void sai();

    // Query-filled lists: the value of each item, in item order.
    const QVariantList& valoresDaLista() const { return m_valoresLista; }
    QVariantList& valoresDaLista() { return m_valoresLista; }

  private:
    CampoDecl m_decl;
    const TipoDeCampo* m_tipo;
    QWidget* m_widget = nullptr;
    QVariantList m_valoresLista;
    QString m_aviso;
};

// The readers of the three number kinds, with the message of their failures.
Leitura leNumero(QStringView texto);
Leitura leValor(QStringView texto);
Leitura lePreco(QStringView texto);

} // namespace qpx::screens
