/*
 * Defines how each kind of field creates its widget, shows a column's value, reacts to focus and
 * turns its text back into a value for the column. TipoDeCampo holds the default conversions, and
 * the kinds below override only the steps where they differ. A value goes through mostra to the
 * widget and comes back through valor, which throws ErroConfirmacao with the field's name when the
 * text does not fit the column. The kind objects hold no data of any field: that stays in the
 * Campo passed to each call, so one object serves all fields of its kind.
 */
#include "screens/framework/tiposcampo.h"

#include "data/schema.h"
#include "screens/framework/helpers.h"
#include "services/accountmask.h"
#include "services/format.h"
#include "services/numbers.h"
#include "services/password.h"
#include "services/phone.h"
#include "ui/campos.h"
#include "ui/textfield.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace qpx::screens {

bool colunaInteira(ColumnKind k)
{
    return k == ColumnKind::Integer16 || k == ColumnKind::Integer32;
}

namespace {

// Any kind other than Integer32 is held to the 16-bit range, so callers test colunaInteira first.
// For example, 40000 fits an Integer32 column but not an Integer16 one.
bool cabe(qint64 n, ColumnKind kind)
{
    return kind == ColumnKind::Integer32 ? n >= INT32_MIN && n <= INT32_MAX
                                         : n >= -32768 && n <= 32767;
}

// A whole number for an integer column, or the reason it is not one.
QVariant inteiroDaColuna(qint64 n, ColumnKind kind, const QString& controle)
{
    // The range is checked before the value is narrowed to int; the control's name travels with
    // the error so that the focus can go to that field.
    if (!cabe(n, kind)) throw ErroConfirmacao{QStringLiteral("Estouro."), controle};
    return int(n);
}

// Digits alone, blanks around them allowed: the texts a number pattern is put on.
bool ehNumeroInteiro(const QString& texto)
{
    const QString t = texto.trimmed();
    // Without this test an empty text would pass the loop below and be formatted as the number 0.
    if (t.isEmpty()) return false;
    for (QChar ch : t)
        if (ch < u'0' || ch > u'9') return false;
    return true;
}

// Only fields declared with vazioEZero read blank as "0". Elsewhere the text is returned
// untouched, and a blank one then fails in textoParaColuna when the column is an integer.
QString vazioOuZero(const Campo& c, const QString& texto)
{
    return texto.trimmed().isEmpty() && c.decl().x.vazioEZero ? QStringLiteral("0") : texto;
}

} // namespace

// The lenient conversion, used for keys: "12a" becomes 12 and "abc" becomes 0. A number too large
// for the column gives a null QVariant instead of an exception, so callers have to check for it.
QVariant chaveDoTexto(const QString& texto, ColumnKind kind)
{
    if (!colunaInteira(kind)) return texto;
    const qint64 n = ValorNumerico(texto);
    return cabe(n, kind) ? QVariant(int(n)) : QVariant();
}

// The strict counterpart of chaveDoTexto, used when a value is to be stored: "12a" is an error
// here. Blanks around an integer are accepted, but an empty text is not.
QVariant textoParaColuna(const QString& texto, ColumnKind kind, const QString& controle)
{
    if (colunaInteira(kind)) {
        bool ok = false;
        const qlonglong n = texto.trimmed().toLongLong(&ok);
        if (!ok) throw ErroConfirmacao{QStringLiteral("Tipos incompatíveis."), controle};
        return inteiroDaColuna(n, kind, controle);
    }
    if (kind == ColumnKind::Money) {
        ErroNumero erro = ErroNumero::Nenhum;
        const Money m = ConverteNumero(texto, &erro);
        if (erro != ErroNumero::Nenhum) throw ErroConfirmacao{MensagemErroNumero(erro), controle};
        return QVariant::fromValue(m);
    }
    return texto;
}

// The way from column to screen. An empty format means plain digits for integers and dd/mm/yyyy
// for dates. A null value in an integer column counts as 0, while an invalid date shows as an
// empty text.
QString textoDoValor(const QVariant& valor, ColumnKind kind, const QString& formato)
{
    switch (kind) {
    case ColumnKind::Integer16:
    case ColumnKind::Integer32:
        return formato.isEmpty() ? QString::number(valor.toLongLong())
                                 : Format(valor.toLongLong(), formato);
    case ColumnKind::Money:
        return Format(valor.value<Money>(), formato);
    case ColumnKind::Date: {
        const QDate d = valor.toDate();
        return d.isValid() ? Format(d, formato.isEmpty() ? QStringLiteral("dd/mm/yyyy") : formato)
                           : QString();
    }
    default:
        // A number kept as text ("00042") in the field's number pattern; any
        // other text ("A-12") as it is.
        if (!formato.isEmpty() && ehNumeroInteiro(valor.toString()))
            return Format(ValorNumerico(valor.toString()), formato);
        return valor.toString();
    }
}

// ---------------------------------------------------------------- defaults

void TipoDeCampo::mostra(Campo& c, const QVariant& valor, ColumnKind kind) const
{
    defineTexto(c, textoDoValor(valor, kind, c.decl().x.formato));
}

QVariant TipoDeCampo::valor(const Campo& c, ColumnKind kind) const
{
    // Blank is turned into zero before the conversion; done later, the strict integer reading
    // would already have thrown.
    return textoParaColuna(vazioOuZero(c, texto(c)), kind, c.nome());
}

QVariant TipoDeCampo::chave(const Campo&, const QString& texto, ColumnKind kind) const
{
    return chaveDoTexto(texto, kind);
}

// The default reading takes the leading digits and has no failure to report, so the error
// parameter is left untouched.
Money TipoDeCampo::numero(const Campo& c, QString*) const
{
    return Money::fromInteger(ValorNumerico(texto(c)));
}

namespace {

ui::TextField* linha(const Campo& c)
{
    // The cast is unchecked: every kind derived from TipoTexto must create a TextField or a class
    // derived from it.
    return static_cast<ui::TextField*>(c.widget());
}

// ---------------------------------------------------------------- text kinds

class TipoTexto : public TipoDeCampo
{
  public:
    QWidget* cria(const CampoDecl& d, QWidget* pai) const override
    {
        auto* f = new ui::TextField(d.tamanho, pai);
        f->setUpperCase(d.x.texto.maiusculas);
        // The kind's own settings come first and the declaration's seleciona after them, so a
        // digits field, which selects its text on entry by default, can still be declared without
        // that.
        ajusta(d, f);
        if (d.x.seleciona) f->setSelectAllOnEntry(*d.x.seleciona);
        return f;
    }
    QString texto(const Campo& c) const override { return linha(c)->text(); }
    void defineTexto(Campo& c, const QString& t) const override { linha(c)->setText(t); }
    void limpa(Campo& c) const override { linha(c)->clear(); }
    void sai(Campo& c) const override
    {
        const CampoExtras& x = c.decl().x;
        const QString t = texto(c);
        if (x.texto.maiusculasAoSair) defineTexto(c, t.toUpper());
        // Only a text made of digits alone is put in the pattern: with "00000", "42" becomes
        // "00042", while "A-12" stays as typed.
        if (x.formato.isEmpty() || !ehNumeroInteiro(t)) return;
        const qint64 n = ValorNumerico(t);
        // With this option a zero stays as it was typed instead of being filled out by the
        // pattern.
        if (x.texto.formatoSoAcimaDeZero && n <= 0) return;
        defineTexto(c, Format(n, x.formato));
    }

  protected:
    // Hook for derived kinds to set up the new TextField without repeating cria.
    virtual void ajusta(const CampoDecl&, ui::TextField*) const {}
};

// Accepts digits only but otherwise behaves as text, so leading zeros survive when the column is a
// text one.
class TipoDigitos : public TipoTexto
{
  protected:
    void ajusta(const CampoDecl&, ui::TextField* f) const override
    {
        f->setDigitsOnly(true);
        f->setSelectAllOnEntry(true);
    }
};

// Keeps the plain text in the widget and the encoded text in the column. The two directions fail
// differently: mostra leaves a notice on the field and carries on, while valor throws, so nothing
// is stored for a text that cannot be encoded.
class TipoSenha : public TipoTexto
{
  public:
    void mostra(Campo& c, const QVariant& valor, ColumnKind) const override
    {
        // Stored encoded; one that does not decode (a character below the
        // offset) shows empty rather than garbled, for a new one to be typed,
        // and the screen says why.
        const ResultadoSenha senha = DecodificaSenha(valor.toString());
        defineTexto(c, senha ? senha.texto : QString());
        if (!senha) c.defineAviso(senha.erro);
    }
    QVariant valor(const Campo& c, ColumnKind) const override
    {
        // Stored as the suite's other programs read it.
        const ResultadoSenha senha = CodificaSenha(texto(c));
        if (!senha) throw ErroConfirmacao{senha.erro, c.nome()};
        return senha.texto;
    }

  protected:
    void ajusta(const CampoDecl&, ui::TextField* f) const override
    {
        f->setEchoMode(QLineEdit::Password);
    }
};

// The column and the field being edited hold the bare number, and the formatted one appears only
// while the field is shown or left. entra and sai switch between the two, and valor strips the
// format again because confirmation may find the text in either form.
class TipoTelefone : public TipoTexto
{
  public:
    void mostra(Campo& c, const QVariant& valor, ColumnKind) const override
    {
        defineTexto(c, FormataTelefone(valor.toString()));
    }
    QVariant valor(const Campo& c, ColumnKind) const override { return LimpaTelefone(texto(c)); }
    void entra(Campo& c) const override { defineTexto(c, LimpaTelefone(texto(c))); }
    void sai(Campo& c) const override { defineTexto(c, FormataTelefone(texto(c))); }

  protected:
    void ajusta(const CampoDecl&, ui::TextField* f) const override { f->setDigitsOnly(true); }
};

// Edited bare, shown and left with the company's level points. A text is
// taken as masked only when it is ("1.1.01"): a bare code of the same length
// as a masked one ("110101") is not cut up.
class TipoConta : public TipoTexto
{
  public:
    void mostra(Campo& c, const QVariant& valor, ColumnKind) const override
    {
        defineTexto(c, MascaraConta(valor.toString().trimmed()));
    }
    QVariant valor(const Campo& c, ColumnKind) const override { return semMascara(texto(c)); }
    // Search keys are stripped like stored values; a masked "1.1.01" would not match a column
    // holding the bare code.
    QVariant chave(const Campo&, const QString& t, ColumnKind) const override
    {
        return semMascara(t);
    }
    void entra(Campo& c) const override { defineTexto(c, semMascara(texto(c))); }
    void sai(Campo& c) const override
    {
        // The mask is removed before it is put on, so leaving the field twice gives the same text.
        // An empty code stays empty and never reaches MascaraConta.
        const QString bare = semMascara(texto(c));
        defineTexto(c, bare.isEmpty() ? QString() : MascaraConta(bare));
    }

  protected:
    // Digits are typed, the points are the screen's; entering selects the
    // code, as in the other code fields.
    void ajusta(const CampoDecl&, ui::TextField* f) const override
    {
        f->setDigitsOnly(true);
        f->setSelectAllOnEntry(true);
    }

  private:
    static QString semMascara(const QString& t)
    {
        const QString c = t.trimmed();
        return ContaMascarada(c) ? RetiraMascaraConta(c) : c;
    }
};

// ---------------------------------------------------------------- number kinds

Leitura leCom(Money (*leitor)(QStringView, ErroNumero*), QStringView texto)
{
    // Adapts a reader that reports through an error code to one that returns value and message
    // together. Callers take an empty message as success, so the message for Nenhum has to be
    // empty.
    ErroNumero erro = ErroNumero::Nenhum;
    const Money valor = leitor(texto, &erro);
    return {valor, MensagemErroNumero(erro)};
}

// One class serves the three number kinds, which differ only in the reader passed to the
// constructor. It overrides cria to make a NumberField, so the ajusta hook is not called for it.
class TipoNumero : public TipoTexto
{
  public:
    explicit TipoNumero(Leitura (*leitor)(QStringView)) : m_leitor(leitor) {}

    QWidget* cria(const CampoDecl& d, QWidget* pai) const override
    {
        auto* f = new ui::NumberField(d.tamanho, pai);
        f->setPointToComma(d.x.numero.pontoEVirgula);
        if (d.x.seleciona) f->setSelectAllOnEntry(*d.x.seleciona);
        return f;
    }
    QVariant valor(const Campo& c, ColumnKind kind) const override
    {
        const Leitura l = le(c, vazioOuZero(c, texto(c)));
        if (!l.erro.isEmpty()) throw ErroConfirmacao{l.erro, c.nome()};
        if (!colunaInteira(kind)) return QVariant::fromValue(l.valor);
        // An integer column takes no fraction: 12.5 leaves a remainder in units and is refused,
        // while 12.0 divides evenly and is stored as 12.
        if (l.valor.units() % Money::kScale != 0)
            throw ErroConfirmacao{QStringLiteral("Tipos incompatíveis."), c.nome()};
        return inteiroDaColuna(l.valor.units() / Money::kScale, kind, c.nome());
    }
    Money numero(const Campo& c, QString* erro) const override
    {
        // Reads the text as it stands, without vazioOuZero, and returns the value even when there
        // is an error. A caller that passes no erro cannot tell a failed reading from a real
        // number.
        const Leitura l = le(c, texto(c));
        if (erro) *erro = l.erro;
        return l.valor;
    }
    void sai(Campo& c) const override
    {
        const CampoExtras& x = c.decl().x;
        // The exit format, when declared, takes the place of the general one; mostra uses the
        // general one.
        const QString padrao = x.numero.formatoSaida.isEmpty() ? x.formato : x.numero.formatoSaida;
        const QString t = texto(c);
        // An empty field stays empty on leaving unless it is declared to count as zero, in which
        // case the formatted zero is written.
        if (t.isEmpty()) {
            if (x.vazioEZero) defineTexto(c, Format(Money(), padrao));
            return;
        }
        const Leitura l = le(c, t);
        if (x.numero.formatoSoAcimaDeZero && l.valor <= Money()) return;
        // A text that cannot be read is left as typed, so the user can correct it; the error
        // itself is raised by valor.
        if (l.erro.isEmpty()) defineTexto(c, Format(l.valor, padrao));
    }

  private:
    Leitura le(const Campo& c, QStringView t) const
    {
        // A reader declared for the field itself takes precedence over the reader of its kind.
        const Leitor& proprio = c.decl().x.numero.leitor;
        return proprio ? proprio(t) : m_leitor(t);
    }
    Leitura (*m_leitor)(QStringView);
};

// ---------------------------------------------------------------- read-only and multi-line

class TipoRotulo : public TipoDeCampo
{
  public:
    QWidget* cria(const CampoDecl&, QWidget* pai) const override
    {
        return new ui::FramedLabel(pai);
    }
    QString texto(const Campo& c) const override
    {
        return static_cast<QLabel*>(c.widget())->text();
    }
    void defineTexto(Campo& c, const QString& t) const override
    {
        static_cast<QLabel*>(c.widget())->setText(t);
    }
    void limpa(Campo& c) const override { static_cast<QLabel*>(c.widget())->clear(); }
};

class TipoMemo : public TipoDeCampo
{
  public:
    QWidget* cria(const CampoDecl& d, QWidget* pai) const override
    {
        auto* m = new QPlainTextEdit(pai);
        // Tab moves on to the next field instead of being typed into the text.
        m->setTabChangesFocus(true);
        if (d.tamanho > 0) {
            // Typed, pasted or dropped: the text never grows past the column.
            const int limite = d.tamanho;
            QObject::connect(m, &QPlainTextEdit::textChanged, m, [m, limite] {
                const QString t = m->toPlainText();
                // setPlainText below sets off textChanged again; that nested call ends here
                // because the text is then exactly at the limit.
                if (t.size() <= limite) return;
                QTextCursor cursor = m->textCursor();
                // The position is taken before setPlainText, which sends the cursor back to the
                // start. With a limit of 5, "abcdefg" and the cursor at 7, the text becomes
                // "abcde" and the cursor 5. Replacing the text also clears the undo history.
                const int posicao = std::min(cursor.position(), limite);
                m->setPlainText(t.left(limite));
                cursor = m->textCursor();
                cursor.setPosition(posicao);
                m->setTextCursor(cursor);
            });
        }
        return m;
    }
    QString texto(const Campo& c) const override { return memo(c)->toPlainText(); }
    void defineTexto(Campo& c, const QString& t) const override { memo(c)->setPlainText(t); }
    void limpa(Campo& c) const override { memo(c)->clear(); }

  private:
    static QPlainTextEdit* memo(const Campo& c) { return static_cast<QPlainTextEdit*>(c.widget()); }
};

} // namespace

// The masked and list kinds live in tiposescolha.cpp.
const TipoDeCampo* tipoMascarado(Tipo tipo);
const TipoDeCampo* tipoDeEscolha(Tipo tipo);

// Returns the single shared object of each kind, created on the first call and kept until the
// program ends, so callers may hold the reference but must not delete it.
const TipoDeCampo& tipoDeCampo(Tipo tipo)
{
    static const TipoTexto texto;
    static const TipoDigitos digitos;
    static const TipoSenha senha;
    static const TipoTelefone telefone;
    static const TipoConta conta;
    static const TipoNumero numero(&leNumero), valor(&leValor), preco(&lePreco);
    static const TipoRotulo rotulo;
    static const TipoMemo memo;
    switch (tipo) {
    case Tipo::Texto:
        return texto;
    case Tipo::Digitos:
        return digitos;
    case Tipo::Senha:
        return senha;
    case Tipo::Telefone:
        return telefone;
    case Tipo::Conta:
        return conta;
    case Tipo::Numero:
        return numero;
    case Tipo::Valor:
        return valor;
    case Tipo::Preco:
        return preco;
    case Tipo::Rotulo:
        return rotulo;
    case Tipo::Memo:
        return memo;
    default:
        break;
    }
    // The remaining kinds are looked up among the masked ones first and then among the choice
    // ones. A new Tipo needs a case above or an entry in one of those two, since a reference has
    // to be returned.
    if (const TipoDeCampo* t = tipoMascarado(tipo)) return *t;
    return *tipoDeEscolha(tipo);
}

// This reader and the two after it share one signature, which lets tipoDeCampo pass them to
// TipoNumero; they differ only in the conversion they call.
Leitura leNumero(QStringView texto)
{
    return leCom(&ConverteNumero, texto);
}
Leitura leValor(QStringView texto)
{
    return leCom(&ConverteValor, texto);
}
Leitura lePreco(QStringView texto)
{
    return leCom(&ConvertePreco, texto);
}

} // namespace qpx::screens
