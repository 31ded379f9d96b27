// The register's key: the scope its records live in, the key parts its fields
// hold, the code proposed for a new record, the duplicate checks, and the key
// read from a grid row or a lookup's hand-back.
#include "screens/framework/cadastro.h"

#include "data/acesso.h"
#include "data/database.h"
#include "data/entities.h"
#include "screens/framework/tiposcampo.h"
#include "screens/lookup/consulta.h"
#include "screens/registry.h"
#include "services/format.h"
#include "services/globals.h"
#include "services/messages.h"
#include "ui/picturebutton.h"

namespace qpx::screens {

const TableDecl* Cadastro::tabelaDecl() const
{
    return m_entidade ? &m_entidade->table() : findTable(m_decl.tabela);
}

ColumnKind Cadastro::tipoDaColuna(const QString& propriedade) const
{
    const TableDecl* t = tabelaDecl();
    const ColumnDecl* c = t && !propriedade.isEmpty() ? t->column(propriedade) : nullptr;
    return c ? c->kind : ColumnKind::Text;
}

bool Cadastro::porEmpresa() const
{
    const TableDecl* t = tabelaDecl();
    return t && t->companyScoped;
}

QVariantList Cadastro::escopo() const
{
    QVariantList out;
    if (porEmpresa()) out << int(globals().DadosChamada.Empresa);
    if (m_decl.chave.antes) out << m_decl.chave.antes();
    return out;
}

QVariantList Cadastro::chave(const QVariantList& partes) const
{
    return escopo() << partes;
}

QVariant Cadastro::codigoDe(const QString& texto) const
{
    Campo* c = m_chaveCampos.value(0);
    if (!c) return ValorNumerico(texto);
    return c->chaveDoTexto(texto, tipoDaColuna(c->decl().propriedade));
}

QVariantList Cadastro::chaveDosCampos() const
{
    QVariantList out;
    for (Campo* c : m_chaveCampos) {
        const ColumnKind kind = tipoDaColuna(c->decl().propriedade);
        if (!c->ehLista()) {
            out << c->chaveDoTexto(c->texto(), kind);
            continue;
        }
        try {
            out << c->valor(kind);
        } catch (const ErroConfirmacao&) {
            out << QVariant();
        }
    }
    return out;
}

QVariantList Cadastro::escopoDoNome() const
{
    switch (m_decl.escopoNome) {
    case EscopoNome::Tabela:
        return {};
    case EscopoNome::PrefixoDaChave:
        return escopo() << chaveDosCampos().mid(0, m_decl.partesDoPrefixo);
    case EscopoNome::Tela:
        break;
    }
    return escopo();
}

// ---------------------------------------------------------------- a new record's key

namespace {

// Every code the key field can hold is taken: no proposal is made.
struct CodigosEsgotados
{
};

} // namespace

QString Cadastro::proposta()
{
    const ChaveDecl& k = m_decl.chave;
    Campo* ultimo = m_chaveCampos.last();
    QString texto;
    if (k.proposta == Proposta::Propria) {
        texto = k.propoe(*this);
    } else {
        // The last key of the scope plus one.
        qint64 n = 0;
        Entity& e = entidade();
        if (e.Ultimo(escopo())) n = ValorNumerico(e.value(ultimo->decl().propriedade).toString());
        texto = Format(n + 1, k.padrao);
    }
    if (k.propostaCabeNoCampo && ultimo->decl().tamanho > 0 &&
        texto.size() > ultimo->decl().tamanho) {
        msgInformation(QStringLiteral("Não há código livre para um novo registro."), kAtencao);
        throw CodigosEsgotados{};
    }
    return texto;
}

void Cadastro::PreparaInclusao()
{
    m_modo = Modo::Incluindo;
    DesabilitaBotoes();
    botao(QStringLiteral("cmd_novo"))->setEnabled(false);
    botao(QStringLiteral("cmd_ok"))->show();
    botao(QStringLiteral("cmd_cancelar"))->show();
    if (m_chaveCampos.isEmpty() || m_decl.chave.proposta == Proposta::Nenhuma) return;
    m_chaveCampos.last()->defineTexto(proposta());
}

void Cadastro::novo()
{
    if (!aproveitaDados()) LimpaCampos();
    const auto voltaANavegar = [this] {
        // Browsing goes on with the record the entity holds, as if New had
        // not been pressed.
        m_modo = Modo::Navegando;
        if (!entidade().currentKey().isEmpty()) {
            MostraRegistro();
            HabilitaBotoes();
        } else {
            estadoTabelaVazia();
        }
    };
    try {
        PreparaInclusao();
    } catch (const CodigosEsgotados&) {
        return voltaANavegar();
    } catch (const DbError&) {
        // The proposal could not be read.
        voltaANavegar();
        throw;
    }
    habilitaQuadros(Modo::Incluindo);
    foca(m_decl.focoInclusao);
}

// ---------------------------------------------------------------- duplicates

void Cadastro::verificaCodigo(Campo* c)
{
    const ChaveDecl& k = m_decl.chave;
    const QVariantList partes = chaveDosCampos();
    if (k.verificaSoAcimaDeZero && partes.value(0).toLongLong() <= 0) return;
    if (!entidade().Localiza(chave(partes))) return;
    const MensagensDecl& m = m_decl.mensagens;
    if (m.codigoExiste.isEmpty()) return;
    QString texto = m.codigoExiste;
    if (!m.mudeCodigo.isEmpty()) texto += QStringLiteral("\n\n") + m.mudeCodigo;
    msgInformation(texto, m.tituloDuplicidade);
    foca(c->widget());
}

void Cadastro::verificaNome(Campo* c)
{
    const MensagensDecl& m = m_decl.mensagens;
    if (!entidade().ExisteNome(escopoDoNome(), c->texto())) return;
    if (m.nomeExiste.isEmpty()) return;
    QString texto = m.nomeExiste;
    if (!m.cadastraAssimMesmo.isEmpty()) texto += QStringLiteral("\n\n") + m.cadastraAssimMesmo;
    if (!msgAsk(texto, m.tituloDuplicidade)) foca(c->widget());
}

// ---------------------------------------------------------------- keys from elsewhere

void Cadastro::linhaDaGrade(const QStringList& textos)
{
    if (m_modo != Modo::Navegando || textos.value(0).isEmpty()) return;
    QVariantList partes;
    for (int i = 0; i < m_chaveCampos.size(); ++i)
        partes << m_chaveCampos[i]->chaveDoTexto(
            textos.value(i), tipoDaColuna(m_chaveCampos[i]->decl().propriedade));
    // The key chosen becomes current once it could be read: a failed read
    // leaves the shown record the one Ok and Excluir act on.
    const bool achou = entidade().Localiza(chave(partes));
    m_chaveAtual = partes;
    if (achou) MostraRegistro();
}

void Cadastro::Pesquisa()
{
    const Tela* t = telaDe(m_decl.programa);
    if (!t || t->consulta.isEmpty()) return;
    // The lookup takes the activation; the guard keeps this screen as it is
    // when it comes back, chosen row or not.
    if (!lookup::abrePesquisa(t->consulta, this)) return;
    QVariantList partes;
    for (int i = 0; i < m_chaveCampos.size(); ++i) {
        const QString peca = PegaRetorno(m_decl.chave.retorno.value(i, i + 1));
        const QVariant parte = m_chaveCampos[i]->chaveDoTexto(
            peca, tipoDaColuna(m_chaveCampos[i]->decl().propriedade));
        if (peca.trimmed().isEmpty() || !parte.isValid()) return;
        partes << parte;
    }
    m_chaveAtual = partes;
    if (!entidade().Localiza(chave(m_chaveAtual))) return;
    MostraRegistro();
    // Browsing resumes also when a step left only New, Pesquisa and Sair on.
    HabilitaBotoes();
}

} // namespace qpx::screens
