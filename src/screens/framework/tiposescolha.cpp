// The masked kinds (masks, dates, times, months) and the kinds that choose
// among values (check box, option pair, lists).
#include "screens/framework/tiposcampo.h"

#include "data/acesso.h"
#include "data/entities.h"
#include "data/schema.h"
#include "screens/framework/helpers.h"
#include "ui/campos.h"
#include "ui/lists.h"
#include "ui/textfield.h"

#include <QCheckBox>

namespace qpx::screens {

namespace {

// The cast is unchecked. It holds because TipoMascara::cria makes a ui::MaskedEdit and the date,
// time and month kinds inherit that cria; a derived kind that made another widget would break each
// method that goes through here.
ui::MaskedEdit* mascara(const Campo& c)
{
    return static_cast<ui::MaskedEdit*>(c.widget());
}

QString incompativel()
{
    return QStringLiteral("Tipos incompatíveis.");
}

// Engines hand the same number over as int, long long or text.
bool mesmoValor(const QVariant& a, const QVariant& b)
{
    // Both sides are compared as text, so the number 1 matches the text "1", but "01" does not
    // match 1. An invalid variant matches nothing, not even another invalid one, so a missing
    // value never picks an item.
    return a.isValid() && b.isValid() && a.toString() == b.toString();
}

// ---------------------------------------------------------------- masked kinds

class TipoMascara : public TipoDeCampo
{
  public:
    QWidget* cria(const CampoDecl& d, QWidget* pai) const override
    {
        const QString propria = d.x.mascara.mascara;
        // A mask in the declaration wins over the kind's own default. The display format is then
        // asked for the mask the widget really holds, which lets TipoHora tell a mask with seconds
        // from one without.
        auto* f = new ui::MaskedEdit(propria.isEmpty() ? mascaraPadrao() : propria, pai);
        f->setDisplayFormat(formatoDeExibicao(f->mask()));
        f->setSelectAllOnEntry(d.x.seleciona.value_or(true));
        return f;
    }
    QString texto(const Campo& c) const override { return mascara(c)->maskedText(); }
    void defineTexto(Campo& c, const QString& t) const override { mascara(c)->setMaskedText(t); }
    void limpa(Campo& c) const override { mascara(c)->clear(); } // back to its empty form
    // The inherited test looks for an empty text; a masked field asks the widget about its empty
    // form instead, and valor makes the same test before it reads anything.
    bool vazio(const Campo& c) const override { return mascara(c)->isEmptyForm(); }
    bool mascaraCompleta(const Campo& c) const override { return mascara(c)->isComplete(); }
    bool dataValida(const Campo& c) const override { return mascara(c)->date().isValid(); }

    void mostra(Campo& c, const QVariant& valor, ColumnKind) const override
    {
        defineTexto(c, valor.toString());
    }
    QVariant valor(const Campo& c, ColumnKind) const override
    {
        const ui::MaskedEdit* m = mascara(c);
        // An untouched mask is given back as a null text, so that the mask's own characters are
        // not taken for a value.
        if (m->isEmptyForm()) return QString();
        return c.decl().x.mascara.soDigitos ? m->clipText() : m->maskedText();
    }

  protected:
    virtual QString mascaraPadrao() const { return {}; }
    virtual QString formatoDeExibicao(const QString&) const { return {}; }
};

// Keeps the widget and text handling of TipoMascara and replaces only the conversions, so a value
// travels as a QDate for a date column and as the masked text for any other.
class TipoData : public TipoMascara
{
  public:
    void mostra(Campo& c, const QVariant& valor, ColumnKind) const override
    {
        const QDate d = valor.toDate();
        if (d.isValid())
            mascara(c)->setDate(d);
        else
            mascara(c)->clear(); // the zero date is shown as the empty form
    }
    QVariant valor(const Campo& c, ColumnKind kind) const override
    {
        const ui::MaskedEdit* m = mascara(c);
        // Emptiness has to be settled before the date is read: an empty form holds no valid date
        // and would otherwise be refused as an incompatible type.
        if (m->isEmptyForm()) return kind == ColumnKind::Date ? QVariant(QDate()) : QVariant("");
        const QDate d = m->date();
        if (!d.isValid()) {
            // With invalidaEZero a date that does not exist, such as 31/02, is given back as a
            // null QDate; without it the confirmation stops with an error that names the field.
            if (c.decl().x.mascara.invalidaEZero) return QDate();
            throw ErroConfirmacao{incompativel(), c.nome()};
        }
        return kind == ColumnKind::Date ? QVariant(d) : QVariant(m->maskedText());
    }
    QVariant chave(const Campo&, const QString& t, ColumnKind kind) const override
    {
        if (kind != ColumnKind::Date) return t;
        // Works on the text passed in, not on the widget, because the text may come from a grid. A
        // text that is no real date, such as "31/02/2024", gives an invalid QDate and no error.
        return QDate::fromString(t.trimmed(), QStringLiteral("dd/MM/yyyy"));
    }

  protected:
    QString mascaraPadrao() const override { return QStringLiteral("##/##/####"); }
    QString formatoDeExibicao(const QString&) const override
    {
        return QStringLiteral("dd/mm/yyyy");
    }
};

class TipoHora : public TipoMascara
{
  public:
    void mostra(Campo& c, const QVariant& valor, ColumnKind) const override
    {
        const QTime t = valor.toTime();
        // With meiaNoiteVazia midnight and "no time" are one value: 00:00 is shown as the empty
        // form here, and valor turns the empty form back into 00:00. Change both methods together,
        // or a stored midnight will not survive being shown and saved.
        if (t.isValid() && !(c.decl().x.mascara.meiaNoiteVazia && t == QTime(0, 0)))
            mascara(c)->setTime(t);
        else
            mascara(c)->clear();
    }
    QVariant valor(const Campo& c, ColumnKind) const override
    {
        const ui::MaskedEdit* m = mascara(c);
        if (m->isEmptyForm()) return c.decl().x.mascara.meiaNoiteVazia ? QTime(0, 0) : QTime();
        const QTime t = m->time();
        if (!t.isValid()) throw ErroConfirmacao{incompativel(), c.nome()};
        return t;
    }

  protected:
    QString mascaraPadrao() const override { return QStringLiteral("##:##"); }
    QString formatoDeExibicao(const QString& m) const override
    {
        // The length of the mask decides: "##:##" has 5 characters and shows hours and minutes,
        // while "##:##:##" has 8 and adds the seconds.
        return m.size() > 5 ? QStringLiteral("hh:mm:ss") : QStringLiteral("hh:mm");
    }
};

// A month: kept as the first day of the month in a date column, or as the
// characters "yyyymm" in a text column, where the payroll's month 13 (the
// year-end bonus) is a month like any other.
class TipoMesAno : public TipoMascara
{
  public:
    void mostra(Campo& c, const QVariant& valor, ColumnKind kind) const override
    {
        if (kind == ColumnKind::Date) {
            const QDate d = valor.toDate();
            if (d.isValid())
                mascara(c)->setDate(d);
            else
                mascara(c)->clear();
            return;
        }
        const QString t = valor.toString().trimmed();
        // Stored "202403" becomes "03" + "2024", that is "032024", the order in which the mask is
        // typed. A text of any other length is shown as the empty form.
        if (t.size() == 6)
            defineTexto(c, t.mid(4, 2) + t.left(4));
        else
            mascara(c)->clear();
    }
    QVariant valor(const Campo& c, ColumnKind kind) const override
    {
        const ui::MaskedEdit* m = mascara(c);
        if (m->isEmptyForm()) return kind == ColumnKind::Date ? QVariant(QDate()) : QVariant("");
        if (kind == ColumnKind::Date) {
            const QDate d = m->date();
            if (!d.isValid()) throw ErroConfirmacao{incompativel(), c.nome()};
            // Moves back to the first of the month whatever day the widget's date carries: day 17
            // adds -16, day 1 adds 0. Rows of the same month therefore always hold the same date.
            return d.addDays(1 - d.day());
        }
        // The digits are read directly, without going through a date, because month 13 has no
        // calendar date: "132024" is stored as "202413".
        const QString doCampo = anoMes(m->clipText());
        if (doCampo.isEmpty()) throw ErroConfirmacao{incompativel(), c.nome()};
        return doCampo;
    }
    QVariant chave(const Campo&, const QString& t, ColumnKind kind) const override
    {
        // Typed "mm/yyyy"; a grid without a month format shows the column as stored.
        const qsizetype barra = t.indexOf(u'/');
        // Without a slash the text is taken as already being in stored form, which only a text
        // column can use; a date column gets a null date.
        if (barra < 0) return kind == ColumnKind::Date ? QVariant(QDate()) : QVariant(t.trimmed());
        // "03/2024" is joined to "032024". A date column then reads "01032024" as 1 March 2024,
        // and a text column gets "202403".
        const QString mmyyyy = t.left(barra).trimmed() + t.mid(barra + 1).trimmed();
        if (kind == ColumnKind::Date)
            return QDate::fromString(QStringLiteral("01") + mmyyyy, QStringLiteral("ddMMyyyy"));
        const QString k = anoMes(mmyyyy);
        // A text that does not give six digits, such as "3/2024", is returned as it was typed
        // instead of raising an error.
        return k.isEmpty() ? QVariant(t) : QVariant(k);
    }
    bool dataValida(const Campo& c) const override
    {
        // Replaces the inherited date test, which would refuse month 13. All six digits must be
        // there and the month must lie between 1 and 13, so "002024" fails and "132024" passes.
        const QString digitos = mascara(c)->clipText();
        const int mes = digitos.left(2).toInt();
        return digitos.size() == 6 && mes >= 1 && mes <= 13;
    }

  protected:
    QString mascaraPadrao() const override { return QStringLiteral("##/####"); }
    QString formatoDeExibicao(const QString&) const override { return QStringLiteral("mm/yyyy"); }

  private:
    // "mmyyyy" typed: "yyyymm"; empty when not all six digits are there.
    static QString anoMes(const QString& mmyyyy)
    {
        if (mmyyyy.size() != 6) return {};
        for (QChar ch : mmyyyy)
            if (!ch.isDigit()) return {};
        // With the year in front, comparing two of these texts also compares the months in time.
        return mmyyyy.mid(2) + mmyyyy.left(2);
    }
};

// ---------------------------------------------------------------- choosing kinds

class TipoMarca : public TipoDeCampo
{
  public:
    QWidget* cria(const CampoDecl& d, QWidget* pai) const override
    {
        return new QCheckBox(d.rotulo, pai);
    }
    QString texto(const Campo& c) const override
    {
        // An unticked box gives an empty text, so the inherited vazio reports it as empty. In the
        // other direction defineTexto ticks the box for any text that is not empty, "0" included.
        return caixa(c)->isChecked() ? QStringLiteral("1") : QString();
    }
    void defineTexto(Campo& c, const QString& t) const override
    {
        caixa(c)->setChecked(!t.isEmpty());
    }
    void limpa(Campo& c) const override { caixa(c)->setChecked(false); }
    void mostra(Campo& c, const QVariant& valor, ColumnKind) const override
    {
        const QList<ItemLista>& itens = c.decl().x.lista.itens;
        // With exactly two declared items, item 1 stands for ticked and item 0 for unticked; a
        // stored value equal to neither is shown unticked. valor uses the same positions, so the
        // order of the items matters.
        caixa(c)->setChecked(itens.size() == 2 ? mesmoValor(itens[1].valor, valor)
                                               : valor.toBool());
    }
    QVariant valor(const Campo& c, ColumnKind kind) const override
    {
        const bool marcada = caixa(c)->isChecked();
        const QList<ItemLista>& itens = c.decl().x.lista.itens;
        if (itens.size() == 2) return itens[marcada ? 1 : 0].valor;
        return kind == ColumnKind::Flag ? QVariant(marcada) : QVariant(marcada ? 1 : 0);
    }

  private:
    static QCheckBox* caixa(const Campo& c) { return static_cast<QCheckBox*>(c.widget()); }
};

class TipoOpcao : public TipoDeCampo
{
  public:
    QWidget* cria(const CampoDecl& d, QWidget* pai) const override
    {
        const ItemLista a = d.x.lista.itens.value(0), b = d.x.lista.itens.value(1);
        return new ui::OptionPair({a.controle, a.texto}, {b.controle, b.texto}, pai);
    }
    QString texto(const Campo& c) const override
    {
        const int i = par(c)->chosen();
        return i < 0 ? QString() : c.decl().x.lista.itens.value(i).texto;
    }
    // Setting a text does nothing: the choice changes through mostra, limpa or the user.
    void defineTexto(Campo&, const QString&) const override {}
    void limpa(Campo& c) const override { par(c)->setChosen(-1); }
    bool vazio(const Campo& c) const override { return par(c)->chosen() < 0; }
    void mostra(Campo& c, const QVariant& valor, ColumnKind) const override
    {
        const QList<ItemLista>& itens = c.decl().x.lista.itens;
        int escolhido = -1;
        // The loop does not stop at a match, so the last of several equal values wins. Only when
        // none matches does the declaration's itemDesconhecido take over.
        for (int i = 0; i < itens.size(); ++i)
            if (mesmoValor(itens[i].valor, valor)) escolhido = i;
        if (escolhido < 0) escolhido = c.decl().x.lista.itemDesconhecido;
        par(c)->setChosen(escolhido);
    }
    QVariant valor(const Campo& c, ColumnKind) const override
    {
        const int i = par(c)->chosen();
        if (i < 0) throw ErroConfirmacao{incompativel(), c.nome()};
        return c.decl().x.lista.itens.value(i).valor;
    }

  private:
    static ui::OptionPair* par(const Campo& c) { return static_cast<ui::OptionPair*>(c.widget()); }
};

// Shared by the two list kinds below; it requires that the widgets they create derive from
// QComboBox.
QComboBox* combo(const Campo& c)
{
    return static_cast<QComboBox*>(c.widget());
}

// A list without typing, of declared items or of a query's rows; an item's
// number is the value it stands for, never its place in the list.
class TipoLista : public TipoDeCampo
{
  public:
    QWidget* cria(const CampoDecl& d, QWidget* pai) const override
    {
        auto* l = new ui::DropDownList(pai);
        // The item data is the item's index in the declaration, not its stored value; escolhido
        // and indice do the translation between the two.
        for (int i = 0; i < d.x.lista.itens.size(); ++i)
            l->addItem(d.x.lista.itens[i].texto, i);
        // A combo box selects its first item as soon as one is added. Without this line a new
        // field would look filled in before anyone chose.
        l->setCurrentIndex(-1);
        l->setDropDownOnFocus(d.x.lista.abreAoEntrar);
        return l;
    }
    QString texto(const Campo& c) const override { return combo(c)->currentText(); }
    void defineTexto(Campo&, const QString&) const override {}
    void limpa(Campo& c) const override { combo(c)->setCurrentIndex(-1); }
    bool vazio(const Campo& c) const override { return combo(c)->currentIndex() < 0; }
    void mostra(Campo& c, const QVariant& valor, ColumnKind) const override
    {
        const AjustesLista& x = c.decl().x.lista;
        int i = indice(c, valor);
        // A match in the list can also be required to exist in the entity named by confirmaEm; if
        // Localiza does not find it, the field shows no choice. The search is made only after a
        // match, and when no entity can be made the match stands.
        if (i >= 0 && !x.confirmaEm.isEmpty()) {
            const auto e = makeEntity(acessoDados(), x.confirmaEm);
            if (e && !e->Localiza({valor})) i = -1;
        }
        combo(c)->setCurrentIndex(i);
    }
    QVariant valor(const Campo& c, ColumnKind kind) const override
    {
        const QVariant v = escolhido(c);
        if (!v.isValid()) throw ErroConfirmacao{incompativel(), c.nome()};
        return colunaInteira(kind) ? textoParaColuna(v.toString(), kind, c.nome()) : v;
    }
    Money numero(const Campo& c, QString*) const override
    {
        return Money::fromInteger(ValorNumerico(escolhido(c).toString()));
    }

  private:
    static QVariant escolhido(const Campo& c)
    {
        // The position in the combo box is used directly as an index into valoresDaLista or the
        // declared items, so both must keep the same order as the rows. No choice, or an index
        // past the end, gives an invalid value, which valor refuses.
        const int i = combo(c)->currentIndex();
        if (i < 0) return {};
        return c.decl().x.lista.fonte ? c.valoresDaLista().value(i)
                                      : c.decl().x.lista.itens.value(i).valor;
    }
    static int indice(const Campo& c, const QVariant& valor)
    {
        const AjustesLista& x = c.decl().x.lista;
        const qsizetype n = x.fonte ? c.valoresDaLista().size() : x.itens.size();
        // The first equal value wins here, so with duplicates the earlier row is shown.
        for (int i = 0; i < n; ++i)
            if (mesmoValor(x.fonte ? c.valoresDaLista()[i] : x.itens[i].valor, valor)) return i;
        return -1;
    }
};

class TipoListaDados : public TipoDeCampo
{
  public:
    QWidget* cria(const CampoDecl&, QWidget* pai) const override { return new ui::DataCombo(pai); }
    QString texto(const Campo& c) const override { return combo(c)->currentText(); }
    void defineTexto(Campo&, const QString&) const override {}
    void limpa(Campo& c) const override { combo(c)->setCurrentIndex(-1); }
    bool vazio(const Campo& c) const override { return combo(c)->currentIndex() < 0; }
    void mostra(Campo& c, const QVariant& valor, ColumnKind) const override
    {
        // The old choice is dropped first, so that it cannot remain on screen for a value the list
        // does not hold.
        dados(c)->setCurrentIndex(-1);
        dados(c)->setBoundText(valor.toString());
    }
    QVariant valor(const Campo& c, ColumnKind kind) const override
    {
        return textoParaColuna(dados(c)->boundText(), kind, c.nome());
    }
    Money numero(const Campo& c, QString*) const override
    {
        return Money::fromInteger(ValorNumerico(dados(c)->boundText()));
    }

  private:
    static ui::DataCombo* dados(const Campo& c) { return static_cast<ui::DataCombo*>(c.widget()); }
};

} // namespace

// Returns null for a kind that is not masked, so a caller has to test the result. The converters
// hold no state of their own, and one static object of each serves all fields.
const TipoDeCampo* tipoMascarado(Tipo tipo)
{
    static const TipoMascara mascara;
    static const TipoData data;
    static const TipoHora hora;
    static const TipoMesAno mesAno;
    switch (tipo) {
    case Tipo::Mascara:
        return &mascara;
    case Tipo::Data:
        return &data;
    case Tipo::Hora:
        return &hora;
    case Tipo::MesAno:
        return &mesAno;
    default:
        return nullptr;
    }
}

// Never returns null: a kind without its own case gets the list converter. Masked kinds have to be
// sorted out beforehand, since here they would be treated as lists and their widget cast to the
// wrong type.
const TipoDeCampo* tipoDeEscolha(Tipo tipo)
{
    static const TipoMarca marca;
    static const TipoOpcao opcao;
    static const TipoLista lista;
    static const TipoListaDados listaDados;
    switch (tipo) {
    case Tipo::Marca:
        return &marca;
    case Tipo::Opcao:
        return &opcao;
    case Tipo::ListaDados:
        return &listaDados;
    default:
        return &lista;
    }
}

} // namespace qpx::screens
