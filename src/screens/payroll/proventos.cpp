// The earnings and deductions: each item with its value, percentage or
// fraction and its calculation base, the other items it is computed on. The
// base is a grid of the register's own: items are added from a list through
// "+" and emptied with Delete, and it is stored as each item's code in four
// digits followed by "@".
#include "data/acesso.h"
#include "data/database.h"
#include "data/dialect.h"
#include "data/entities.h"
#include "screens/framework/cadastro.h"
#include "screens/framework/helpers.h"
#include "screens/payroll/tabelas.h"
#include "services/format.h"
#include "services/messages.h"
#include "services/numbers.h"
#include "ui/grid.h"
#include "ui/lists.h"

#include <QLabel>

#include <cmath>

namespace qpx::screens {

namespace {

const QString kCodigo = QStringLiteral("txt_codigo");
const QString kBase = QStringLiteral("MSFlexGrid");
const QString kLista = QStringLiteral("dtcboProventoDesconto");
const QString kJaExiste = QStringLiteral("Já existe este provento.");
const QString kNaoCadastrado = QStringLiteral("** Não Cadastrado **");

// The n-th code (from 1) of a base whose pieces each end with "@"; 0 when
// the base has fewer pieces or the piece is no 16-bit number.
qint16 RetiraString(const QString& base, int n)
{
    const QStringList pecas = base.split(u'@');
    // The text after the last "@" is no piece.
    if (n < 1 || n >= pecas.size()) return 0;
    return Inteiro16(pecas[n - 1]).value_or(0);
}

bool ExisteItemGridBaseCalculo(const ui::GridModel& grade, int codigo)
{
    for (int r = 0; r < grade.recordCount(); ++r) {
        const QString c = grade.text(r, 0);
        if (!c.isEmpty() && ValorNumerico(c) == codigo) return true;
    }
    return false;
}

// Adds the item to the base unless it is there already.
void adicionaNaBase(ui::GridModel& grade, int codigo, const QString& nome)
{
    if (ExisteItemGridBaseCalculo(grade, codigo)) {
        msgInformation(kJaExiste, kAtencao);
        return;
    }
    grade.appendRecord({Format(codigo, "#000"), nome});
}

// "+": the other items, by name, in the list beside the base.
void mostraLista(Cadastro& t)
{
    auto* lista = static_cast<ui::DataCombo*>(t.controle(kLista));
    Database& db = acessoDados();
    const int codigo = int(ValorNumerico(t.campo(kCodigo)->texto()));
    lista->setRecordSource(db.connection(),
                           QStringLiteral("SELECT Codigo, Nome FROM Tabela_Provento_Desconto "
                                          "WHERE Codigo <> ? ORDER BY ") +
                               db.dialect().collated(QStringLiteral("Nome")),
                           {codigo});
    lista->setListField(QStringLiteral("Nome"));
    lista->setBoundColumn(QStringLiteral("Codigo"));
    if (!lista->refresh()) {
        msgExclamation(dbErrorFrom(lista->lastError(), db.engine()).description, kErroConsulta);
        return;
    }
    // Each "+" starts without a choice: leaving it adds nothing.
    lista->setCurrentIndex(-1);
    lista->show();
    t.foca(lista);
}

// Leaving the list adds the item chosen; the list hides again in any case.
bool listaDeixada(Cadastro& t, Campo& c)
{
    auto* lista = static_cast<ui::DataCombo*>(c.widget());
    if (lista->currentIndex() >= 0)
        adicionaNaBase(*t.gradeItens(kBase), int(ValorNumerico(lista->boundText())),
                       lista->currentText());
    lista->hide();
    return true;
}

bool temValor(const Cadastro& t)
{
    return !ConverteValor(t.campo(QStringLiteral("txt_valor"))->texto()).isZero() ||
           !ConverteValor(t.campo(QStringLiteral("txt_percentual"))->texto()).isZero() ||
           !t.campo(QStringLiteral("txt_fracao"))->texto().isEmpty();
}

CadastroDecl tabelaProventoDesconto()
{
    CadastroDecl d;
    d.programa = QStringLiteral("cadastro_tabela_provento_desconto");
    d.quadroDados = QStringLiteral("frmDados");
    const Linhas l{
        .topo = 300, .esquerdaRotulo = 180, .larguraRotulo = 1215, .esquerdaCampo = 1440};
    const Linhas opcoes{.topo = 300, .esquerdaRotulo = 120, .esquerdaCampo = 120};
    // Enter from the fraction goes to the option that is chosen.
    const auto opcaoEscolhida = [](const Cadastro& t) {
        const bool provento =
            t.campo(QStringLiteral("opt_provento_desconto"))->texto() == QLatin1String("&Provento");
        return provento ? QStringLiteral("opt_provento") : QStringLiteral("opt_desconto");
    };
    d.campos = {
        l.campo("txt_codigo", "Códi&go", 0, 555, 4, Tipo::Digitos, "Codigo",
                {.formato = QStringLiteral("#000")}),
        l.campo("txt_nome", "&Nome", 1, 3975, 40, Tipo::Texto, "Nome"),
        l.campo("txt_valor", "&Valor", 2, 1335, 10, Tipo::Valor, "Valor",
                {.formato = QStringLiteral("###,##0.00"), .numero = {.pontoEVirgula = false}}),
        l.campo("txt_percentual", "Percen&tual", 3, 1335, 10, Tipo::Valor, "Percentual",
                {.formato = QStringLiteral("##0.00"), .numero = {.pontoEVirgula = false}}),
        l.campo("txt_fracao", "&Fração", 4, 2295, 20, Tipo::Texto, "Fracao",
                {.desvio = opcaoEscolhida}),
        opcoes.campo("opt_provento_desconto", "", 0, 2295, 0, Tipo::Opcao, "Provento ou Desconto",
                     {.quadro = QStringLiteral("frm_provento_desconto"),
                      .aposLimpar = QStringLiteral("D"),
                      .lista = {.itens = {{QStringLiteral("&Provento"), QStringLiteral("P"),
                                           QStringLiteral("opt_provento")},
                                          {QStringLiteral("&Desconto"), QStringLiteral("D"),
                                           QStringLiteral("opt_desconto")}},
                                // A stored kind that is neither shows as a deduction.
                                .itemDesconhecido = 1}}),
        opcoes.campo(
            "chk_automatico", "&Automatico", 0, 2055, 0, Tipo::Marca, "Automatico",
            {.quadro = QStringLiteral("frm_movimento"), .proximo = QStringLiteral("cmd_ok")}),
        {kLista,
         {},
         {},
         {4920, 480, 3255, 315},
         0,
         Tipo::ListaDados,
         {},
         {.quadro = QStringLiteral("frmDados2"),
          .proximo = kBase,
          .aoSair = &listaDeixada,
          .lista = {.colunasTexto = {QStringLiteral("Nome")},
                    .colunaValor = QStringLiteral("Codigo")}}},
    };
    constexpr int largura = 8655;
    constexpr int alturaDados = 300 + 5 * 360 + 60;
    d.largura = largura;
    d.dados = {120, 60, 5655, alturaDados};
    d.quadros = {
        {QStringLiteral("frm_provento_desconto"),
         {5880, 60, 2655, 735},
         -1,
         QStringLiteral("Provento/Desconto")},
        {QStringLiteral("frm_movimento"), {5880, 900, 2655, 735}, -1, QStringLiteral("Movimento")},
        {QStringLiteral("frmDados2"), {120, 60 + alturaDados + 60, largura - 240, 2535}},
    };
    d.rotulos = {{QStringLiteral("lbl_base_calculo"),
                  QStringLiteral("&Base de Cálculo"),
                  {120, 180, 2295, 255},
                  QStringLiteral("frmDados2"),
                  true}};
    d.gradesItens = {
        {kBase,
         {120, 480, 4095, 1935},
         {{QStringLiteral("Código"), 700}, {QStringLiteral("Provento/Desconto"), 3000}},
         QStringLiteral("frmDados2"),
         {QStringLiteral("Deseja excluir este provento/desconto da base de cálculo?"),
          QStringLiteral("Exclusão de Base de Cálculo!")}}};
    d.botoesExtras = {{QStringLiteral("cmd_mais"),
                       QStringLiteral("+"),
                       {4335, 480, 495, 495},
                       kEmEdicao,
                       &mostraLista,
                       QStringLiteral("frmDados2"),
                       {},
                       {}}};
    const int topoBotoes = 60 + alturaDados + 60 + 2535 + 105;
    d.botoes = BotoesDecl::linha(topoBotoes, largura - 120 - 2175, true);
    d.altura = topoBotoes + 975;

    // The last code plus one, written plainly; leaving the field shows it "#000".
    d.chave.padrao = QStringLiteral("0");
    d.chave.verificaSoAcimaDeZero = true;
    d.validacoes = {
        {kCodigo, Regra::AcimaDeZero, QStringLiteral("Informe o código.")},
        {QStringLiteral("txt_nome"), Regra::Preenchido,
         QStringLiteral("Informe o nome do provento/desconto.")},
        {QStringLiteral("txt_valor"),
         Regra::Predicado,
         QStringLiteral("Informe o valor, percentual ou fração."),
         {},
         0,
         &temValor},
    };
    d.mensagens.codigoExiste =
        QStringLiteral("Já existe Provento/Desconto cadastrado com este código.");
    d.mensagens.nomeExiste =
        QStringLiteral("Já existe Provento/Desconto cadastrado com este nome.");
    d.mensagens.exclusao = {QStringLiteral("Deseja realmente excluir este registro?"),
                            QStringLiteral("Exclusão de Registro!")};
    d.focoInclusao = QStringLiteral("txt_nome");
    d.focoAlteracao = QStringLiteral("txt_valor");
    d.mostraSempre = true;
    return d;
}

class CadastroProventoDesconto : public Cadastro
{
  public:
    CadastroProventoDesconto() : Cadastro(tabelaProventoDesconto())
    {
        controle(kLista)->hide();
        // Alt+B goes to the base.
        findChild<QLabel*>(QStringLiteral("lbl_base_calculo"))->setBuddy(controle(kBase));
    }

  protected:
    // The base's rows from the stored codes, each with its item's name, read
    // apart from the screen's entity, which stays on the record shown.
    void MostraRegistro() override
    {
        Cadastro::MostraRegistro();
        controle(kLista)->hide();
        ui::GridModel& grade = *gradeItens(kBase);
        grade.clear();
        const QString base = entidade().text(u"Base para Calculo");
        if (base.isEmpty()) return;
        std::unique_ptr<Entity> item = makeEntity(acessoDados(), u"Tabela_Provento_Desconto");
        const int pecas = int(std::lround(base.size() / 5.0));
        for (int i = 1; i <= pecas; ++i) {
            const qint16 codigo = RetiraString(base, i);
            // A piece that is no code names no item.
            if (codigo <= 0) continue;
            adicionaNaBase(grade, codigo,
                           item->Localiza({int(codigo)}) ? item->text(u"Nome") : kNaoCadastrado);
        }
    }

    // The base from the rows that still hold an item, in the grid's order.
    void AtribuiCampos() override
    {
        Cadastro::AtribuiCampos();
        const ui::GridModel& grade = *gradeItens(kBase);
        QString base;
        for (int r = 0; r < grade.recordCount(); ++r) {
            const qint64 codigo = ValorNumerico(grade.text(r, 0));
            if (codigo > 0) base += Format(codigo, "0000") + u'@';
        }
        if (!entidade().setValue(u"Base para Calculo", base))
            throw ErroConfirmacao{entidade().lastError(), kBase};
    }
};

} // namespace

QWidget* criaCadastroTabelaProventoDesconto(const QString&)
{
    return new CadastroProventoDesconto;
}

} // namespace qpx::screens
