/*
 * Lays out declared fields in rows and runs each field on the screen through the converter of its
 * kind. The constructor looks the converter up once, has it create the control, and the field's
 * later reads, writes, clearing and focus steps are handed to it. Only list filling is done here,
 * because it needs the database, and it reports a failed query by its return value.
 */
#include "screens/framework/campo.h"

#include "data/acesso.h"
#include "data/database.h"
#include "screens/framework/tiposcampo.h"
#include "ui/lists.h"

#include <QWidget>

namespace qpx::screens {

CampoDecl Linhas::campo(const char* controle, const char* rotulo, int linha, int largura,
                        int tamanho, Tipo tipo, const char* propriedade, CampoExtras x) const
{
    const int y = topo + linha * passo;
    const bool lista = tipo == Tipo::Lista || tipo == Tipo::ListaDados;
    // A check box starts at the label's left and still ends where a field would: with the default
    // columns and largura 285 it is 1740 - 180 + 285 = 1845 wide, from 180 to 2025.
    const Retangulo pos =
        tipo == Tipo::Marca
            ? Retangulo{esquerdaRotulo, y, esquerdaCampo - esquerdaRotulo + largura, alturaCampo}
            : Retangulo{esquerdaCampo, y, largura, lista ? alturaLista : alturaCampo};
    return {QLatin1String(controle),
            QString::fromUtf8(rotulo),
            {esquerdaRotulo, y + desceRotulo, larguraRotulo, 255},
            pos,
            tamanho,
            tipo,
            QLatin1String(propriedade),
            std::move(x)};
}

Campo::Campo(const CampoDecl& decl, QWidget* pai) : m_decl(decl), m_tipo(&tipoDeCampo(decl.tipo))
{
    m_widget = m_tipo->cria(m_decl, pai);
    m_widget->setObjectName(m_decl.controle);
}

// Digitos is left out: its content is a code, not an amount.
bool Campo::numerico() const
{
    return m_decl.tipo == Tipo::Numero || m_decl.tipo == Tipo::Valor || m_decl.tipo == Tipo::Preco;
}

// Option buttons count as a list: chaveDosCampos then takes the bound value as key part, not the
// visible text.
bool Campo::ehLista() const
{
    return m_decl.tipo == Tipo::Lista || m_decl.tipo == Tipo::ListaDados ||
           m_decl.tipo == Tipo::Opcao;
}

QString Campo::texto() const
{
    return m_tipo->texto(*this);
}

void Campo::defineTexto(const QString& texto)
{
    m_tipo->defineTexto(*this, texto);
}

void Campo::limpa()
{
    m_tipo->limpa(*this);
}

void Campo::mostra(const QVariant& valor, ColumnKind kind)
{
    // A notice about the previous value must not outlive it.
    m_aviso.clear();
    m_tipo->mostra(*this, valor, kind);
}

QVariant Campo::valor(ColumnKind kind) const
{
    return m_tipo->valor(*this, kind);
}

QVariant Campo::chaveDoTexto(const QString& texto, ColumnKind kind) const
{
    return m_tipo->chave(*this, texto, kind);
}

Money Campo::numero(QString* erro) const
{
    return m_tipo->numero(*this, erro);
}

bool Campo::vazio() const
{
    return m_tipo->vazio(*this);
}

bool Campo::mascaraCompleta() const
{
    return m_tipo->mascaraCompleta(*this);
}

bool Campo::dataValida() const
{
    return m_tipo->dataValida(*this);
}

void Campo::entra()
{
    m_tipo->entra(*this);
}

void Campo::sai()
{
    m_tipo->sai(*this);
}

bool Campo::carregaLista(QString* erro)
{
    const AjustesLista& x = m_decl.x.lista;
    // Lists with fixed items have no query, so there is nothing to load and that is no failure.
    if (!x.fonte) return true;
    const FonteLista f = x.fonte();
    Database& db = acessoDados();
    if (auto* d = qobject_cast<ui::DataCombo*>(m_widget)) {
        d->setRecordSource(db.connection(), f.sql, f.valores);
        d->setListField(x.colunasTexto.value(0));
        d->setBoundColumn(x.colunaValor);
        // This control reports a failed query through lastError, not by an exception.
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
                // An empty column keeps its separator: "12" and "" give "12 - ".
                texto = partes.join(QStringLiteral(" - "));
            }
            m_valoresLista << rs.field(x.colunaValor).value;
            // The item carries its value's place in m_valoresLista, so the value is appended
            // first: the third row gets 2.
            l->addItem(texto, int(m_valoresLista.size() - 1));
        }
    } catch (const DbError& e) {
        if (erro) *erro = e.description;
        return false;
    }
    l->setCurrentIndex(-1);
    return true;
}

} // namespace qpx::screens
