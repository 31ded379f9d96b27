#include "screens/access/cadastro_programa.h"

#include "data/entities/programa.h"
#include "screens/framework/cadastro.h"

#include <QPlainTextEdit>

namespace qpx::screens {

namespace {

const QString kConfiguravel = QStringLiteral("txt_configuravel");

constexpr Linhas kLinhas{
    .topo = 240, .passo = 390, .esquerdaRotulo = 120, .larguraRotulo = 1575, .esquerdaCampo = 1740};

CadastroDecl declaracaoPrograma()
{
    CadastroDecl d;
    d.programa = QStringLiteral("cadastro_programa");
    d.largura = 7035;
    d.altura = 4575;
    d.bordaFixa = true;
    d.dados = {120, 120, 6795, 3375};
    QList<ItemLista> tipos;
    for (const char* t : {"CA", "CO", "ES", "GR", "MO", "RE"})
        tipos << ItemLista{QLatin1String(t), QLatin1String(t)};
    d.campos = {
        kLinhas.campo("txt_menu", "Nome P/ Menu", 0, 4815, 40, Tipo::Texto, "NomeParaMenu"),
        kLinhas.campo("txt_interno", "Nome Interno", 1, 4815, 40, Tipo::Texto, "NomeInterno"),
        kLinhas.campo("txt_disco", "Nome Em Disco", 2, 4815, 40, Tipo::Texto, "NomeNoDisco"),
        kLinhas.campo("txt_observacao", "Observação", 3, 4815, 40, Tipo::Memo, "Observacao"),
        kLinhas.campo("cbo_tipo", "Tipo Programa", 6, 795, 0, Tipo::Lista, "Tipo",
                      {.lista = {.itens = tipos, .abreAoEntrar = true}}),
        kLinhas.campo(
            "txt_configuravel", "Configurável", 7, 315, 1, Tipo::Texto, "Configuravel",
            {// A new program is configurable unless the one it starts from says otherwise.
             .aoEntrar =
                 [](Cadastro&, Campo& c) {
                     if (c.vazio()) c.defineTexto(QStringLiteral("S"));
                 },
             .modosEntrada = {Modo::Incluindo}}),
    };
    // The remark takes three rows.
    d.campos[3].pos.altura = 1050;
    d.botoes = BotoesDecl::linha(3600, 4740, true);
    d.chave.campos = {QStringLiteral("txt_disco")};
    d.chave.colunasGrade = {};
    d.chave.proposta = Proposta::Nenhuma;
    // A disk name already used is refused by the insert itself.
    d.chave.verifica = false;
    // Every field stays editable, the disk name too; Ok then shows the
    // program under the name just stored.
    d.chave.travaAoAlterar = false;
    d.chave.okPelaChaveDosCampos = true;
    d.campoNome.clear();
    d.focoInclusao = QStringLiteral("txt_menu");
    d.focoAlteracao = QStringLiteral("txt_menu");
    d.validacoes = {
        {QStringLiteral("txt_menu"), Regra::Preenchido, QStringLiteral("Informe o nome p/ menu.")},
        {QStringLiteral("txt_interno"), Regra::Preenchido,
         QStringLiteral("Informe o nome interno.")},
        {QStringLiteral("txt_disco"), Regra::Preenchido,
         QStringLiteral("Informe o nome em disco.")},
        {QStringLiteral("cbo_tipo"), Regra::ItemEscolhido,
         QStringLiteral("Informe o tipo do programa.")},
        {kConfiguravel,
         Regra::UmDe,
         QStringLiteral("Informe no quadro configurável 'Sim' ou 'não'."),
         {QStringLiteral("S"), QStringLiteral("N")}},
    };
    d.mensagens.exclusao = {QStringLiteral("Deseja Realmente Excluir Este Registro?"),
                            QStringLiteral("Exclusão de Registro!")};
    // After Ok the program stored is found by the disk name just typed; a
    // program not found (deleted by another station meanwhile) is not shown
    // from whatever the failed read left, and Cancel on an empty table goes
    // back to the empty-table state.
    d.entidade = [](Database& db) { return std::make_unique<ProgramaEntity>(db); };
    return d;
}

class CadastroPrograma : public Cadastro
{
  public:
    CadastroPrograma() : Cadastro(declaracaoPrograma())
    {
        if (auto* m = findChild<QPlainTextEdit*>(QStringLiteral("txt_observacao"))) {
            m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            m->setLineWrapMode(QPlainTextEdit::NoWrap);
        }
    }

  protected:
    // New starts from the program shown: a sibling program is mostly typed
    // as a change of the one it resembles. Cancel and Ok show the record read.
    void LimpaCampos() override {}

    bool MostraUltimo(Origem origem) override
    {
        if (Cadastro::MostraUltimo(origem)) return true;
        // The last program deleted: its values no longer stand for anything.
        if (origem == Origem::Exclusao) Cadastro::LimpaCampos();
        return false;
    }

    void AtribuiCampos() override
    {
        Cadastro::AtribuiCampos();
        if (modo() != Modo::Incluindo) return;
        // Numbered as it is stored, not when New was pressed: another station
        // may number a program of its own meanwhile.
        auto& e = static_cast<ProgramaEntity&>(entidade());
        if (!e.setValue(u"Codigo", int(e.ProximoCodigo()))) throw ErroConfirmacao{e.lastError()};
    }
};

} // namespace

QWidget* criaCadastroPrograma(const QString&)
{
    return new CadastroPrograma;
}

} // namespace qpx::screens
