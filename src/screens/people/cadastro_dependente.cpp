/*
 * Describes the dependants screen to the generic Cadastro and adds the steps that keep the
 * employee code, the employee list and the dependant on screen in agreement. The declaration hooks
 * the leaving of the two selector controls to funcionarioEscolhido and listaDeixada: the first
 * checks the employee and fills the list, the second copies the choice back into the code and then
 * either runs that check or, while browsing, asks for the last record. MostraUltimo decides which
 * dependant that is. The two leave steps can set each other off, so they share the flag
 * m_escolhendo.
 */
#include "screens/people/cadastro_dependente.h"

#include "data/acesso.h"
#include "data/entities.h"
#include "data/entities/dependente.h"
#include "data/schema.h"
#include "screens/framework/cadastro.h"
#include "screens/framework/fontes.h"
#include "services/globals.h"
#include "services/messages.h"
#include "ui/picturebutton.h"

namespace qpx::screens {

namespace {

const QString kCodigoFuncionario = QStringLiteral("txt_funcionario");
const QString kListaFuncionario = QStringLiteral("dtcbo_funcionario");
const QString kCodigo = QStringLiteral("txt_codigo");
const QString kNome = QStringLiteral("txt_nome");
const QString kSeletor = QStringLiteral("Frame1");

constexpr Linhas kLinhas{
    .topo = 240, .esquerdaRotulo = 180, .larguraRotulo = 1935, .esquerdaCampo = 2220};

// A code is read as a scaled number: 7 is held as 7 * kScale units, and the division gives 7 back.
// Integer division would drop a fraction.
int numeroDe(const Campo& c)
{
    return int(c.numero().units() / Money::kScale);
}

class CadastroDependente : public Cadastro
{
  public:
    CadastroDependente();

    // Leaving the employee code: the employee must exist and be active.
    bool funcionarioEscolhido(Campo& codigo);
    // Leaving the employee list: while editing, the same check; while
    // browsing, that employee's last dependant.
    bool listaDeixada(Campo& lista);

  protected:
    bool MostraUltimo(Origem origem) override;

  private:
    // The cast is unchecked. It holds because the declaration's d.entidade creates a
    // DependenteEntity, so the two must change together.
    DependenteEntity& dependentes() { return static_cast<DependenteEntity&>(entidade()); }
    static qint16 empresa() { return globals().DadosChamada.Empresa; }
    void proponhaCodigo(int funcionario);
    void limpaDependente();

    // Created at the first employee check and kept for later ones. It is separate from the
    // screen's own entity, so checking an employee does not move the dependant record.
    std::unique_ptr<Entity> m_funcionarios;
    // Leaving the code moves the focus, which leaves the list, whose step
    // runs the code's again: one pass at a time.
    bool m_escolhendo = false;
};

// The leave steps receive the base type. The cast is valid because this declaration is passed to
// no other class than CadastroDependente.
CadastroDependente& de(Cadastro& t)
{
    return static_cast<CadastroDependente&>(t);
}

CadastroDecl declaracaoDependente()
{
    CadastroDecl d;
    d.programa = QStringLiteral("cadastro_dependente");
    d.largura = 7035;
    // Only browsing and adding are listed for the selector frame: the employee is part of the key,
    // so it is not up for change on an existing dependant.
    d.quadros = {{kSeletor, {120, 60, 6795, 615}, -1, {}, {Modo::Navegando, Modo::Incluindo}}};
    d.dados = {120, 735, 6795, 2055};
    const CampoExtras seletor{.quadro = kSeletor};
    CampoExtras codigoFuncionario = seletor;
    codigoFuncionario.vazioEZero = true;
    codigoFuncionario.modosSaida = kEmTodos;
    codigoFuncionario.aoSair = [](Cadastro& t, Campo& c) { return de(t).funcionarioEscolhido(c); };
    CampoExtras listaFuncionario = seletor;
    listaFuncionario.lista = codigoENome(QStringLiteral("Funcionario"), true);
    listaFuncionario.modosSaida = kEmTodos;
    listaFuncionario.aoSair = [](Cadastro& t, Campo& c) { return de(t).listaDeixada(c); };
    // Enter while editing goes to the name; while browsing to Last (whose step
    // the list's leaving has already run) or, when hidden, to New.
    listaFuncionario.desvio = [](const Cadastro& t) {
        if (t.modo() != Modo::Navegando) return kNome;
        const QWidget* ultimo = t.controle(QStringLiteral("cmd_ultimo"));
        return ultimo && ultimo->isVisible() ? QStringLiteral("cmd_ultimo")
                                             : QStringLiteral("cmd_novo");
    };
    constexpr Linhas seletorLinhas{
        .topo = 180, .esquerdaRotulo = 180, .larguraRotulo = 1215, .esquerdaCampo = 1440};
    d.campos = {
        seletorLinhas.campo("txt_funcionario", "&Funcionário", 0, 555, 3, Tipo::Digitos,
                            "Codigo do Funcionario", codigoFuncionario),
        // Declared after the code: its bound value is the one stored.
        seletorLinhas.campo("dtcbo_funcionario", "", 0, 4455, 0, Tipo::ListaDados,
                            "Codigo do Funcionario", listaFuncionario),
        kLinhas.campo("txt_codigo", "Código do dependente", 0, 555, 3, Tipo::Digitos,
                      "Codigo do Dependente"),
        kLinhas.campo("txt_nome", "&Nome de dependente", 1, 4455, 40, Tipo::Texto, "Nome"),
        kLinhas.campo("dtcbo_grau_dependencia", "&Grau de dependência", 2, 3375, 0,
                      Tipo::ListaDados, "Grau de Dependencia",
                      {.lista = codigoENome(QStringLiteral("Grau_Dependencia"))}),
        kLinhas.campo("msk_data_nascimento", "&Data de nascimento", 3, 1215, 10, Tipo::Data,
                      "Data de Nascimento"),
        kLinhas.campo("chk_invalido", "&Inválido", 4, 1335, 0, Tipo::Marca, "Invalido"),
    };
    // The list sits beside the code, without a label of its own.
    d.campos[1].pos.esquerda = 1440 + 555 + 120;
    // The buttons start 180 below the data frame: 735 + 2055 + 180 = 2970, which makes the window
    // 2970 + 855 + 180 = 4005 high. A change to d.dados has to be repeated here.
    const int topo = 735 + 2055 + 180;
    d.botoes = BotoesDecl::linha(topo, 4740, true);
    d.altura = topo + 855 + 180;
    // Employee first, dependant second. MostraUltimo reads the employee back as value 0 of the
    // current key, so this order must stay.
    d.chave.campos = {kListaFuncionario, kCodigo};
    d.chave.retorno = {1, 2};
    d.chave.proposta = Proposta::Nenhuma;
    d.chave.verificaSoAcimaDeZero = true;
    // While browsing, the selector may already name another employee than the record on screen, so
    // deletion goes by the current key and not by the fields.
    d.chave.excluiPelaChaveAtual = true;
    d.chave.podeExcluir = [](const Cadastro& t) { return numeroDe(*t.campo(kCodigo)) > 0; };
    d.escopoNome = EscopoNome::PrefixoDaChave;
    d.validacoes = {
        {kListaFuncionario, Regra::AcimaDeZero, QStringLiteral("Escolha um funcionário.")},
        // Above zero: a dependant numbered 0 could not be deleted.
        {kCodigo, Regra::AcimaDeZero, QStringLiteral("Informe o código do dependente.")},
        {kNome, Regra::Preenchido, QStringLiteral("Informe o nome do dependente.")},
        {QStringLiteral("dtcbo_grau_dependencia"), Regra::AcimaDeZero,
         QStringLiteral("Escolha o grau de dependência.")},
        {QStringLiteral("msk_data_nascimento"), Regra::DataValida,
         QStringLiteral("Informe a data de nascimento.")},
    };
    d.mensagens.codigoExiste = QStringLiteral("Já existe dependente cadastrado com este código.");
    d.mensagens.nomeExiste = QStringLiteral("Já existe Dependente cadastrado com este nome.");
    d.mensagens.naoHaUltimo = Aviso{QStringLiteral("Não há dependentes para este funcionário."),
                                    QStringLiteral("Registro não encontrado!")};
    d.mensagens.exclusao = {QStringLiteral("Deseja Realmente Excluir Este Registro?"),
                            QStringLiteral("Exclusão de Registro!")};
    d.focoInclusao = kCodigoFuncionario;
    d.entidade = [](Database& db) -> std::unique_ptr<Entity> {
        return std::make_unique<DependenteEntity>(db);
    };
    return d;
}

CadastroDependente::CadastroDependente() : Cadastro(declaracaoDependente()) {}

// Returns false to refuse the employee. Zero passes without a message, so an empty selector can be
// left while browsing; on Ok the rule on the list asks for an employee.
bool CadastroDependente::funcionarioEscolhido(Campo& codigo)
{
    const int funcionario = numeroDe(codigo);
    if (funcionario <= 0 || m_escolhendo) return true;
    if (!m_funcionarios) m_funcionarios = makeEntity(acessoDados(), u"Funcionario");
    // Employees are numbered per company, so the search needs both parts of the key, in this
    // order.
    if (!m_funcionarios->Localiza({int(empresa()), funcionario})) {
        msgInformation(QStringLiteral("Funcionário não cadastrado."), kAtencao);
        return false;
    }
    if (m_funcionarios->text(u"Situacao") == QLatin1String("I")) {
        msgInformation(QStringLiteral("O funcionário ") + m_funcionarios->text(u"Nome").trimmed() +
                           QStringLiteral(" está inativo."),
                       kAtencao);
        return false;
    }
    // Raised before the list is filled and the focus moves, since either may run a leave step
    // again. A return added between here and the reset would leave both steps switched off.
    m_escolhendo = true;
    campo(kListaFuncionario)->mostra(funcionario, ColumnKind::Integer16);
    // Only a new dependant gets a proposed code; one being altered keeps its own.
    if (modo() == Modo::Incluindo) proponhaCodigo(funcionario);
    if (modo() != Modo::Navegando) foca(kNome);
    m_escolhendo = false;
    return true;
}

// An empty list, or a call made while funcionarioEscolhido is moving the focus, does nothing and
// lets the focus go.
bool CadastroDependente::listaDeixada(Campo& lista)
{
    const int funcionario = numeroDe(lista);
    if (m_escolhendo || funcionario <= 0) return true;
    Campo& codigo = *campo(kCodigoFuncionario);
    // The code box is brought in line first, because both the check below and MostraUltimo read
    // the employee from it.
    codigo.defineTexto(QString::number(funcionario));
    if (modo() != Modo::Navegando) {
        // An employee refused (inactive) keeps the focus on the code.
        if (funcionarioEscolhido(codigo))
            foca(kNome);
        else
            foca(codigo.widget());
        // True even after a refusal: the focus has already been sent where it belongs, and false
        // would be a second verdict on the list itself.
        return true;
    }
    // Browsing: the chosen employee's last dependant, with only New, Pesquisa
    // and Sair on until one is shown.
    DesabilitaBotoes();
    for (const char* b : {"cmd_novo", "cmd_pesquisa", "cmd_sair"})
        botao(QLatin1String(b))->setEnabled(true);
    ultimo();
    return true;
}

// Sets "1" first and replaces it when the employee already has dependants: with a last code of 4
// the proposal is 5, and lower codes freed by deletions are not reused. The search runs on the
// screen's own entity and so moves its current record.
void CadastroDependente::proponhaCodigo(int funcionario)
{
    Campo* codigo = campo(kCodigo);
    codigo->defineTexto(QStringLiteral("1"));
    if (dependentes().UltimoDoFuncionario(empresa(), qint16(funcionario)))
        codigo->defineTexto(QString::number(dependentes().integer(u"Codigo do Dependente") + 1));
}

// The two selector controls are left out on purpose, so the chosen employee stays visible over the
// emptied dependant.
void CadastroDependente::limpaDependente()
{
    for (const char* nome : {"txt_codigo", "txt_nome", "dtcbo_grau_dependencia",
                             "msk_data_nascimento", "chk_invalido"})
        campo(QLatin1String(nome))->limpa();
}

// Finds the record to show according to what asked for it and returns false when there is none.
// Each case only positions the entity; the display happens once, at the end.
bool CadastroDependente::MostraUltimo(Origem origem)
{
    DependenteEntity& e = dependentes();
    const int escolhido = numeroDe(*campo(kCodigoFuncionario));
    bool achou = false;
    switch (origem) {
    case Origem::Ativacao:
        // On opening, no employee has been chosen yet, so the last dependant of the whole company
        // is taken.
        achou = e.Ultimo({int(empresa())});
        break;
    case Origem::Exclusao: {
        // The selector was cleared with the record: the employee of the one deleted.
        const int atual = chaveAtual().value(0).toInt();
        // Stays with the same employee when possible. After deleting the only dependant of
        // employee 12, the first search finds nothing and the company's last dependant is shown
        // instead.
        achou = (atual > 0 && e.UltimoDoFuncionario(empresa(), qint16(atual))) ||
                e.Ultimo({int(empresa())});
        break;
    }
    case Origem::Ultimo:
        // With an employee chosen there is no fallback to the company, unlike after a deletion:
        // the selector works as a filter.
        achou = escolhido > 0 ? e.UltimoDoFuncionario(empresa(), qint16(escolhido))
                              : e.Ultimo({int(empresa())});
        // No dependant of this employee: none of another stays on screen
        // under this employee's name.
        if (!achou) limpaDependente();
        break;
    }
    if (achou) mostraRegistroLido();
    return achou;
}

} // namespace

// The screen is created without a parent, so the caller takes charge of it.
QWidget* criaCadastroDependente(const QString&)
{
    return new CadastroDependente;
}

} // namespace qpx::screens
