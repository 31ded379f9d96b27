#include "screens/framework/campo.h"

#include "data/acesso.h"
#include "data/database.h"
#include "data/entities.h"
#include "data/schema.h"
#include "screens/framework/helpers.h"
#include "services/accountmask.h"
#include "services/format.h"
#include "services/numbers.h"
#include "services/password.h"
#include "services/phone.h"
#include "ui/campos.h"
#include "ui/lists.h"
#include "ui/textfield.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QSqlRecord>

namespace qpx::screens {

namespace {

bool inteiro(ColumnKind k)
{
    return k == ColumnKind::Integer16 || k == ColumnKind::Integer32;
}

Leitura leCom(Money (*leitor)(QStringView, ErroNumero*), QStringView texto)
{
    ErroNumero erro = ErroNumero::Nenhum;
    const Money valor = leitor(texto, &erro);
    return {valor, MensagemErroNumero(erro)};
}

// A whole number for an integer column, or the reason it is not one.
QVariant inteiroDaColuna(qint64 n, ColumnKind kind, const QString& controle)
{
    const bool cabe = kind == ColumnKind::Integer32 ? n >= INT32_MIN && n <= INT32_MAX
                                                    : n >= -32768 && n <= 32767;
    if (!cabe) throw ErroConfirmacao{QStringLiteral("Estouro."), controle};
    return int(n);
}

QVariant textoParaColuna(const QString& texto, ColumnKind kind, const QString& controle)
{
    if (inteiro(kind)) {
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
        return valor.toString();
    }
}

// The payroll tables' month: "yyyymm".
QString anoMes(const QDate& d)
{
    return QStringLiteral("%1%2")
        .arg(d.year(), 4, 10, QChar(u'0'))
        .arg(d.month(), 2, 10, QChar(u'0'));
}

// Engines hand the same number over as int, long long or text.
bool mesmoValor(const QVariant& a, const QVariant& b)
{
    return a.isValid() && b.isValid() && a.toString() == b.toString();
}

} // namespace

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

Campo::Campo(const CampoDecl& decl, QWidget* pai) : m_decl(decl)
{
    const CampoExtras& x = m_decl.x;
    switch (m_decl.tipo) {
    case Tipo::Texto:
    case Tipo::Conta:
    case Tipo::Senha:
    case Tipo::Digitos:
    case Tipo::Telefone: {
        auto* f = new ui::TextField(m_decl.tamanho, pai);
        if (m_decl.tipo == Tipo::Telefone) f->setDigitsOnly(true);
        if (m_decl.tipo == Tipo::Digitos) {
            f->setDigitsOnly(true);
            f->setSelectAllOnEntry(true);
        }
        if (m_decl.tipo == Tipo::Senha) f->setEchoMode(QLineEdit::Password);
        if (x.maiusculas) f->setUpperCase(true);
        m_widget = f;
        break;
    }
    case Tipo::Numero:
    case Tipo::Valor:
    case Tipo::Preco: {
        auto* f = new ui::NumberField(m_decl.tamanho, pai);
        f->setPointToComma(x.pontoEVirgula);
        m_widget = f;
        break;
    }
    case Tipo::Mascara:
    case Tipo::Data:
    case Tipo::Hora:
    case Tipo::MesAno: {
        auto* f = new ui::MaskedEdit(mascaraEfetiva(), pai);
        if (m_decl.tipo == Tipo::Data) f->setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
        if (m_decl.tipo == Tipo::Hora) f->setDisplayFormat(QStringLiteral("hh:mm"));
        if (m_decl.tipo == Tipo::MesAno) f->setDisplayFormat(QStringLiteral("mm/yyyy"));
        f->setSelectAllOnEntry(true);
        m_widget = f;
        break;
    }
    case Tipo::Marca:
        m_widget = new QCheckBox(m_decl.rotulo, pai);
        break;
    case Tipo::Opcao: {
        const ItemLista a = x.itens.value(0), b = x.itens.value(1);
        m_widget = new ui::OptionPair({a.controle, a.texto}, {b.controle, b.texto}, pai);
        break;
    }
    case Tipo::Lista: {
        auto* l = new ui::DropDownList(pai);
        for (int i = 0; i < x.itens.size(); ++i)
            l->addItem(x.itens[i].texto, i);
        l->setCurrentIndex(-1);
        l->setDropDownOnFocus(x.abreAoEntrar);
        m_widget = l;
        break;
    }
    case Tipo::ListaDados:
        m_widget = new ui::DataCombo(pai);
        break;
    case Tipo::Memo: {
        auto* m = new QPlainTextEdit(pai);
        m->setTabChangesFocus(true);
        m_widget = m;
        break;
    }
    case Tipo::Rotulo:
        m_widget = new ui::FramedLabel(pai);
        break;
    }
    m_widget->setObjectName(m_decl.controle);
    if (x.seleciona)
        if (auto* f = qobject_cast<ui::TextField*>(m_widget)) f->setSelectAllOnEntry(*x.seleciona);
}

bool Campo::numerico() const
{
    return m_decl.tipo == Tipo::Numero || m_decl.tipo == Tipo::Valor || m_decl.tipo == Tipo::Preco;
}

QString Campo::mascaraEfetiva() const
{
    if (!m_decl.x.mascara.isEmpty()) return m_decl.x.mascara;
    switch (m_decl.tipo) {
    case Tipo::Data:
        return QStringLiteral("##/##/####");
    case Tipo::Hora:
        return QStringLiteral("##:##");
    case Tipo::MesAno:
        return QStringLiteral("##/####");
    default:
        return {};
    }
}

QString Campo::texto() const
{
    if (auto* m = qobject_cast<ui::MaskedEdit*>(m_widget)) return m->maskedText();
    if (auto* f = qobject_cast<QLineEdit*>(m_widget)) return f->text();
    if (auto* c = qobject_cast<QComboBox*>(m_widget)) return c->currentText();
    if (auto* b = qobject_cast<QCheckBox*>(m_widget))
        return b->isChecked() ? QStringLiteral("1") : QString();
    if (auto* o = qobject_cast<ui::OptionPair*>(m_widget))
        return o->chosen() < 0 ? QString() : m_decl.x.itens.value(o->chosen()).texto;
    if (auto* m = qobject_cast<QPlainTextEdit*>(m_widget)) return m->toPlainText();
    if (auto* l = qobject_cast<QLabel*>(m_widget)) return l->text();
    return {};
}

void Campo::defineTexto(const QString& texto)
{
    if (auto* m = qobject_cast<ui::MaskedEdit*>(m_widget))
        m->setMaskedText(texto);
    else if (auto* t = qobject_cast<ui::TextField*>(m_widget))
        t->setText(texto); // whole, and shown from its start
    else if (auto* f = qobject_cast<QLineEdit*>(m_widget))
        f->setText(texto);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(m_widget))
        m->setPlainText(texto);
    else if (auto* l = qobject_cast<QLabel*>(m_widget))
        l->setText(texto);
}

void Campo::limpa()
{
    if (auto* f = qobject_cast<QLineEdit*>(m_widget))
        f->clear(); // a masked field goes back to its empty form
    else if (auto* c = qobject_cast<QComboBox*>(m_widget))
        c->setCurrentIndex(-1);
    else if (auto* b = qobject_cast<QCheckBox*>(m_widget))
        b->setChecked(false);
    else if (auto* o = qobject_cast<ui::OptionPair*>(m_widget))
        o->setChosen(-1);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(m_widget))
        m->clear();
    else if (auto* l = qobject_cast<QLabel*>(m_widget))
        l->clear();
}

bool Campo::carregaLista(QString* erro)
{
    const CampoExtras& x = m_decl.x;
    if (!x.fonte) return true;
    const FonteLista f = x.fonte();
    Database& db = acessoDados();
    if (auto* d = qobject_cast<ui::DataCombo*>(m_widget)) {
        d->setRecordSource(db.connection(), f.sql, f.valores);
        d->setListField(x.colunasTexto.value(0));
        d->setBoundColumn(x.colunaValor);
        if (d->refresh()) return true;
        if (erro) *erro = dbErrorFrom(d->lastError(), db.engine()).description;
        return false;
    }
    auto* l = qobject_cast<ui::DropDownList*>(m_widget);
    if (!l) return true;
    l->clear();
    m_valoresLista.clear();
    try {
        // Read whole and closed at once: no statement stays open while the user works.
        Recordset rs = db.AbreConsulta(f.sql, f.valores);
        for (; !rs.eof(); rs.moveNext()) {
            QString texto;
            if (x.textoDoItem) {
                texto = x.textoDoItem(rs);
            } else {
                QStringList partes;
                for (const QString& c : x.colunasTexto)
                    partes << rs.field(c).value.toString();
                texto = partes.join(QStringLiteral(" - "));
            }
            m_valoresLista << rs.field(x.colunaValor).value;
            l->addItem(texto, int(m_valoresLista.size() - 1));
        }
    } catch (const DbError& e) {
        if (erro) *erro = e.description;
        return false;
    }
    l->setCurrentIndex(-1);
    return true;
}

int Campo::indiceDoValor(const QVariant& valor) const
{
    if (!m_decl.x.fonte) {
        for (int i = 0; i < m_decl.x.itens.size(); ++i)
            if (mesmoValor(m_decl.x.itens[i].valor, valor)) return i;
        return -1;
    }
    for (int i = 0; i < m_valoresLista.size(); ++i)
        if (mesmoValor(m_valoresLista[i], valor)) return i;
    return -1;
}

void Campo::mostra(const QVariant& valor, ColumnKind kind)
{
    const CampoExtras& x = m_decl.x;
    switch (m_decl.tipo) {
    case Tipo::Mascara:
        static_cast<ui::MaskedEdit*>(m_widget)->setMaskedText(valor.toString());
        return;
    case Tipo::Data:
    case Tipo::MesAno: {
        auto* m = static_cast<ui::MaskedEdit*>(m_widget);
        QDate d = valor.toDate();
        if (kind != ColumnKind::Date) {
            // "yyyymm": the month of the payroll tables.
            const QString t = valor.toString();
            d = QDate(t.left(4).toInt(), t.mid(4, 2).toInt(), 1);
        }
        if (d.isValid())
            m->setDate(d);
        else
            m->clear(); // the zero date is shown as the empty form
        return;
    }
    case Tipo::Hora: {
        auto* m = static_cast<ui::MaskedEdit*>(m_widget);
        const QTime t = valor.toTime();
        if (t.isValid())
            m->setTime(t);
        else
            m->clear();
        return;
    }
    case Tipo::Conta:
        defineTexto(MascaraConta(valor.toString().trimmed()));
        return;
    case Tipo::Senha: {
        // Stored encoded; one that does not decode (a character below the
        // offset) shows empty rather than garbled, for a new one to be typed.
        const ResultadoSenha senha = DecodificaSenha(valor.toString());
        defineTexto(senha ? senha.texto : QString());
        return;
    }
    case Tipo::Marca: {
        bool marcada = valor.toBool();
        if (x.itens.size() == 2) marcada = mesmoValor(x.itens[1].valor, valor);
        static_cast<QCheckBox*>(m_widget)->setChecked(marcada);
        return;
    }
    case Tipo::Opcao:
        static_cast<ui::OptionPair*>(m_widget)->setChosen(indiceDoValor(valor));
        return;
    case Tipo::Lista: {
        int i = indiceDoValor(valor);
        if (i >= 0 && !x.confirmaEm.isEmpty()) {
            const auto e = makeEntity(acessoDados(), x.confirmaEm);
            if (e && !e->Localiza({valor})) i = -1;
        }
        static_cast<QComboBox*>(m_widget)->setCurrentIndex(i);
        return;
    }
    case Tipo::Telefone:
        defineTexto(FormataTelefone(valor.toString()));
        return;
    case Tipo::ListaDados: {
        auto* d = static_cast<ui::DataCombo*>(m_widget);
        d->setCurrentIndex(-1);
        d->setBoundText(valor.toString());
        return;
    }
    default:
        defineTexto(textoDoValor(valor, kind, m_decl.formato));
    }
}

QVariant Campo::valor(ColumnKind kind) const
{
    const QString& c = m_decl.controle;
    const CampoExtras& x = m_decl.x;
    switch (m_decl.tipo) {
    case Tipo::Numero:
    case Tipo::Valor:
    case Tipo::Preco: {
        const Leitura l = le(texto());
        if (!l.erro.isEmpty()) throw ErroConfirmacao{l.erro, c};
        if (!inteiro(kind)) return QVariant::fromValue(l.valor);
        if (l.valor.units() % Money::kScale != 0)
            throw ErroConfirmacao{QStringLiteral("Tipos incompatíveis."), c};
        return inteiroDaColuna(l.valor.units() / Money::kScale, kind, c);
    }
    case Tipo::Mascara: {
        auto* m = static_cast<ui::MaskedEdit*>(m_widget);
        return m->isEmptyForm() ? QString() : m->maskedText();
    }
    case Tipo::Data:
    case Tipo::MesAno: {
        auto* m = static_cast<ui::MaskedEdit*>(m_widget);
        if (m->isEmptyForm()) return kind == ColumnKind::Date ? QVariant(QDate()) : QVariant("");
        const QDate d = m->date();
        if (!d.isValid()) throw ErroConfirmacao{QStringLiteral("Tipos incompatíveis."), c};
        if (kind == ColumnKind::Date)
            return m_decl.tipo == Tipo::MesAno ? d.addDays(1 - d.day()) : d;
        return anoMes(d);
    }
    case Tipo::Hora: {
        auto* m = static_cast<ui::MaskedEdit*>(m_widget);
        if (m->isEmptyForm()) return QTime();
        const QTime t = m->time();
        if (!t.isValid()) throw ErroConfirmacao{QStringLiteral("Tipos incompatíveis."), c};
        return t;
    }
    case Tipo::Conta:
        return RetiraMascaraConta(texto().trimmed());
    case Tipo::Senha: {
        // Stored as the suite's other programs read it.
        const ResultadoSenha senha = CodificaSenha(texto());
        if (!senha) throw ErroConfirmacao{senha.erro, c};
        return senha.texto;
    }
    case Tipo::Telefone:
        return LimpaTelefone(texto());
    case Tipo::Marca: {
        const bool marcada = static_cast<QCheckBox*>(m_widget)->isChecked();
        if (x.itens.size() == 2) return x.itens[marcada ? 1 : 0].valor;
        return kind == ColumnKind::Flag ? QVariant(marcada) : QVariant(marcada ? 1 : 0);
    }
    case Tipo::Opcao: {
        const int i = static_cast<ui::OptionPair*>(m_widget)->chosen();
        if (i < 0) throw ErroConfirmacao{QStringLiteral("Tipos incompatíveis."), c};
        return x.itens.value(i).valor;
    }
    case Tipo::Lista: {
        const int i = static_cast<QComboBox*>(m_widget)->currentIndex();
        const QVariant v = x.fonte ? m_valoresLista.value(i) : x.itens.value(i).valor;
        if (i < 0 || !v.isValid()) throw ErroConfirmacao{QStringLiteral("Tipos incompatíveis."), c};
        return inteiro(kind) ? textoParaColuna(v.toString(), kind, c) : v;
    }
    case Tipo::ListaDados: {
        const QString t = static_cast<ui::DataCombo*>(m_widget)->boundText();
        return textoParaColuna(t, kind, c);
    }
    default:
        return textoParaColuna(texto(), kind, c);
    }
}

QVariant Campo::chaveDoTexto(const QString& texto, ColumnKind kind) const
{
    if (m_decl.tipo == Tipo::MesAno) {
        // Shown "mm/yyyy", kept "yyyymm" or as the month's first day.
        const QDate d = QDate::fromString(QStringLiteral("01/") + texto.trimmed(),
                                          QStringLiteral("dd/MM/yyyy"));
        if (kind == ColumnKind::Date) return d;
        return d.isValid() ? anoMes(d) : texto;
    }
    if (m_decl.tipo == Tipo::Data) {
        if (kind != ColumnKind::Date) return texto;
        return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    }
    if (m_decl.tipo == Tipo::Conta) return RetiraMascaraConta(texto.trimmed());
    if (inteiro(kind)) return ValorNumerico(texto);
    return texto;
}

Leitura Campo::le(QStringView texto) const
{
    if (m_decl.x.leitor) return m_decl.x.leitor(texto);
    switch (m_decl.tipo) {
    case Tipo::Valor:
        return leValor(texto);
    case Tipo::Preco:
        return lePreco(texto);
    default:
        return leNumero(texto);
    }
}

Money Campo::numero(QString* erro) const
{
    if (numerico()) {
        const Leitura l = le(texto());
        if (erro) *erro = l.erro;
        return l.valor;
    }
    if (m_decl.tipo == Tipo::Lista || m_decl.tipo == Tipo::ListaDados) {
        return Money::fromInteger(ValorNumerico(
            m_decl.tipo == Tipo::ListaDados
                ? static_cast<ui::DataCombo*>(m_widget)->boundText()
                : QString::number(static_cast<QComboBox*>(m_widget)->currentIndex())));
    }
    return Money::fromInteger(ValorNumerico(texto()));
}

bool Campo::vazio() const
{
    if (auto* m = qobject_cast<ui::MaskedEdit*>(m_widget)) return m->isEmptyForm();
    if (auto* c = qobject_cast<QComboBox*>(m_widget)) return c->currentIndex() < 0;
    if (auto* o = qobject_cast<ui::OptionPair*>(m_widget)) return o->chosen() < 0;
    return texto().isEmpty();
}

bool Campo::mascaraCompleta() const
{
    auto* m = qobject_cast<ui::MaskedEdit*>(m_widget);
    return !m || m->isComplete();
}

bool Campo::dataValida() const
{
    auto* m = qobject_cast<ui::MaskedEdit*>(m_widget);
    return m && m->date().isValid();
}

bool Campo::itemEscolhido() const
{
    return !vazio();
}

void Campo::entra()
{
    if (m_decl.tipo == Tipo::Telefone) defineTexto(LimpaTelefone(texto()));
}

void Campo::reformata()
{
    if (m_decl.tipo == Tipo::Telefone) {
        defineTexto(FormataTelefone(texto()));
        return;
    }
    if (!numerico()) return;
    auto* f = qobject_cast<ui::TextField*>(m_widget);
    if (!f) return;
    const QString padrao = m_decl.x.formatoSaida.isEmpty() ? m_decl.formato : m_decl.x.formatoSaida;
    if (f->text().isEmpty()) {
        if (m_decl.x.vazioEZero) f->setText(Format(Money(), padrao));
        return;
    }
    const Leitura l = le(f->text());
    if (l.erro.isEmpty()) f->setText(Format(l.valor, padrao));
}

} // namespace qpx::screens
