// The register framework's field kinds, key kinds, layouts and error handling,
// each shown on a small register declared here over an existing table and
// driven by key presses, on SQLite and on MariaDB.
#include "data/entities/cliente.h"
#include "data/entity.h"
#include "screens/framework/fontes.h"
#include "screens/framework/simples.h"
#include "services/money.h"
#include "services/password.h"
#include "tst_register_fixture.h"
#include "ui/textfield.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

using namespace regtest;
using qpx::Money;
using qpx::MsgAnswer;
using qpx::screens::Cadastro;
using qpx::screens::CadastroDecl;
using qpx::screens::CampoDecl;
using qpx::screens::CampoExtras;
using qpx::screens::declaracaoSimples;
using qpx::screens::GradeDecl;
using qpx::screens::Proposta;
using qpx::screens::Regra;
using qpx::screens::Tipo;

namespace {

// Builds one field of a register. n is the row, which linhas.campo turns into a position, so two
// fields with the same n in one frame would overlap. x comes by value because the format is
// written into it before it is passed on.
CampoDecl linha(const char* controle, const char* rotulo, int n, int largura, int tamanho,
                Tipo tipo, const char* propriedade, CampoExtras x = {}, const char* formato = "")
{
    // The default "" leaves the format in x alone. The test reads the first character, so a null
    // pointer must not be passed here.
    if (*formato) x.formato = QLatin1String(formato);
    // One set of column positions keeps the labels and controls aligned. A label starts at 120 and
    // is 1500 wide, so it ends at 1620, 80 before its control at 1700.
    const qpx::screens::Linhas linhas{
        .esquerdaRotulo = 120, .larguraRotulo = 1500, .esquerdaCampo = 1700};
    return linhas.campo(controle, rotulo, n, largura, tamanho, tipo, propriedade, std::move(x));
}

// The grid for tables with a code and a name. Headings and properties pair up by position, so
// colunas and campos must keep the same order and length. Rows are sorted by name, so the row
// numbers the tests click are alphabetical and not the order of insertion.
GradeDecl gradeCodigoENome()
{
    GradeDecl g;
    g.pos = {120, 2400, 5895, 1200};
    g.colunas = {{QStringLiteral("Código"), 700}, {QStringLiteral("Nome"), 4000}};
    g.campos = {QStringLiteral("Codigo"), QStringLiteral("Nome")};
    g.ordem = {QStringLiteral("Nome")};
    return g;
}

// Credit cards: a money field and a text field over an integer column.
CadastroDecl cartoes()
{
    // The key settings stay at their defaults, which propose a code: F2 on the empty table gives 1
    // and puts the focus on the name. The days go through a text field into an integer column, so
    // a letter or too large a number can be typed and is refused at the confirmation.
    CadastroDecl d;
    d.programa = QStringLiteral("cadastro_teste_cartao");
    d.titulo = QStringLiteral("Cartões");
    d.tabela = QStringLiteral("Cartao_Credito");
    d.dados = {120, 60, 5895, 2200};
    d.campos = {
        linha("txt_codigo", "Có&digo", 0, 435, 3, Tipo::Digitos, "Codigo"),
        linha("txt_nome", "&Nome", 1, 3000, 30, Tipo::Texto, "Nome",
              {.texto = {.maiusculas = true}}),
        linha("msk_taxa", "&Taxa", 2, 1200, 12, Tipo::Valor, "Taxa de Custo", {}, "###,##0.00"),
        linha("txt_dias", "Pra&zo", 3, 500, 6, Tipo::Texto, "Dias de Prazo"),
    };
    d.grade = gradeCodigoENome();
    // Rules are tried in this order and the first that fails is the one reported, so the code is
    // asked for before the name.
    d.validacoes = {{QStringLiteral("txt_codigo"), Regra::AcimaDeZero, QStringLiteral("Código?")},
                    {QStringLiteral("txt_nome"), Regra::Preenchido, QStringLiteral("Nome?")}};
    return d;
}

// Fuels of the company: a text code ("AA", "G1") that the user types.
CadastroDecl combustiveis()
{
    CadastroDecl d;
    d.programa = QStringLiteral("cadastro_teste_combustivel");
    d.tabela = QStringLiteral("Combustivel");
    d.dados = {120, 60, 5895, 2200};
    // Capitals in the key field matter for the duplicate check: "g1" becomes "G1" before it is
    // compared with the stored codes.
    d.campos = {
        linha("txt_codigo", "Có&digo", 0, 375, 2, Tipo::Texto, "Codigo",
              {.texto = {.maiusculas = true}}),
        linha("txt_nome", "&Nome", 1, 3000, 20, Tipo::Texto, "Nome"),
    };
    d.grade = gradeCodigoENome();
    // Without a proposal the code field is empty after F2, so focoInclusao has to send the focus
    // there instead of to the name.
    d.chave.proposta = Proposta::Nenhuma;
    d.focoInclusao = QStringLiteral("txt_codigo");
    // This is the first half of the duplicate message. The framework puts its own "Mude o código
    // informado." after a blank line, and textKey expects both parts.
    d.mensagens.codigoExiste = QStringLiteral("Já existe combustível com este código.");
    return d;
}

// The payroll table: its month is the key, typed "mm/yyyy" and kept "yyyymm".
CadastroDecl folhas()
{
    // The key column is text of the form "yyyymm", so sorting by it is chronological. Sorted by
    // the shown form, "03/2024" would come before "12/2023".
    CadastroDecl d;
    d.programa = QStringLiteral("cadastro_teste_folha");
    d.tabela = QStringLiteral("Tabela_Folha");
    d.dados = {120, 60, 5895, 2200};
    d.campos = {
        linha("msk_mes_ano", "&Mês", 0, 800, 0, Tipo::MesAno, "Mes Ano"),
        linha("msk_salario_minimo", "&Salário", 1, 1200, 12, Tipo::Valor, "Salario Minimo", {},
              "###,##0.00"),
    };
    d.grade.pos = {120, 2400, 5895, 1200};
    d.grade.colunas = {{QStringLiteral("Mês"), 1000}, {QStringLiteral("Salário"), 1500}};
    d.grade.campos = {QStringLiteral("Mes Ano"), QStringLiteral("Salario Minimo")};
    d.grade.ordem = {QStringLiteral("Mes Ano")};
    // Declarations keyed by txt_codigo leave this unset. The key here sits in another control, so
    // it has to be named, along with the control that takes the focus on a new record.
    d.chave.campos = {QStringLiteral("msk_mes_ano")};
    d.chave.proposta = Proposta::Nenhuma;
    d.focoInclusao = QStringLiteral("msk_mes_ano");
    d.focoAlteracao = QStringLiteral("msk_salario_minimo");
    // This declaration has no name control, so the setting that refers to one is emptied.
    d.campoNome.clear();
    // The rule refuses a month that is incomplete or impossible: after only "13" is typed, the
    // confirmation stops with "Mês?".
    d.validacoes = {{QStringLiteral("msk_mes_ano"), Regra::DataValida, QStringLiteral("Mês?")}};
    return d;
}

// Two tab pages with frames over a table whose columns have the kinds shown
// here: an option pair, a check box, a list, several lines of limited length,
// and a button of the screen enabled while editing.
CadastroDecl paginas(int* calculos)
{
    // Keeps the pointer calculos inside the button's handler, so the counter must outlive the
    // screen built from this declaration.
    CadastroDecl d;
    d.programa = QStringLiteral("cadastro_teste_paginas");
    d.titulo = QStringLiteral("Páginas");
    d.tabela = QStringLiteral("Tabela_Provento_Desconto");
    d.largura = 7000;
    d.altura = 6000;
    d.dados = {120, 60, 6500, 1000};
    // The name of the tab control, its rectangle and the page titles. Frames refer to the pages by
    // index, so a change in the order of the titles has to be carried over to quadros.
    d.paginas = {QStringLiteral("tab_dados"),
                 {120, 1100, 6500, 2500},
                 {QStringLiteral("Geral"), QStringLiteral("Cálculo")}};
    // The last value is the page a frame sits on: 0 for "Geral", 1 for "Cálculo". A field is tied
    // to its page through its frame, which is how a failing rule or the Enter key can turn to the
    // right page.
    d.quadros = {{QStringLiteral("frm_dados_2"), {60, 60, 6300, 2000}, 0},
                 {QStringLiteral("frm_dados_3"), {60, 60, 6300, 2000}, 1}};
    const QString geral = QStringLiteral("frm_dados_2"), calculo = QStringLiteral("frm_dados_3");
    // The position in this list is also the path of the Enter key, across frames and pages. Row
    // numbers start again at 0 in each frame, and fields without a quadro stay in the main frame.
    // An option carries its label, the value stored and the name of its own button; a list item
    // needs just the first two.
    d.campos = {
        linha("txt_codigo", "Có&digo", 0, 435, 3, Tipo::Digitos, "Codigo"),
        linha("txt_nome", "&Nome", 1, 3000, 40, Tipo::Texto, "Nome"),
        linha("opt_tipo", "", 0, 3000, 0, Tipo::Opcao, "Provento ou Desconto",
              {.quadro = geral,
               .lista = {.itens = {{QStringLiteral("&Primeiro"), QStringLiteral("P"),
                                    QStringLiteral("opt_primeiro")},
                                   {QStringLiteral("&Segundo"), QStringLiteral("D"),
                                    QStringLiteral("opt_segundo")}}}}),
        linha("chk_automatico", "&Automático", 1, 2000, 0, Tipo::Marca, "Automatico",
              {.quadro = geral,
               // A ticked box skips the percentage: Enter goes straight to the list.
               .desvio =
                   [](const Cadastro& c) {
                       // The cast is unchecked and holds because Tipo::Marca makes a QCheckBox. If
                       // the field's kind changes, this lambda has to change with it.
                       auto* b =
                           static_cast<QCheckBox*>(c.controle(QStringLiteral("chk_automatico")));
                       // The result is the name of the control to go to next. An empty string
                       // means no detour, so Enter then follows the order of the fields to
                       // msk_percentual.
                       return b->isChecked() ? QStringLiteral("cbo_fracao") : QString();
                   }}),
        linha("msk_percentual", "&Percentual", 2, 1200, 10, Tipo::Numero, "Percentual",
              {.quadro = geral}, "##0.00"),
        linha("cbo_fracao", "&Fração", 0, 2000, 0, Tipo::Lista, "Fracao",
              {.quadro = calculo,
               .lista = {.itens = {{QStringLiteral("Um"), QStringLiteral("1/1")},
                                   {QStringLiteral("Meio"), QStringLiteral("1/2")}}}}),
        linha("txt_base", "&Base", 1, 4000, 12, Tipo::Memo, "Base para Calculo",
              {.quadro = calculo}),
    };
    // The option pair is made of separate buttons, so its rule names at the end the one that
    // receives the focus, opt_primeiro. The two other rules can use their field's own control.
    d.validacoes = {
        {QStringLiteral("txt_nome"), Regra::Preenchido, QStringLiteral("Nome?")},
        {QStringLiteral("opt_tipo"),
         Regra::Preenchido,
         QStringLiteral("Primeiro ou segundo?"),
         {},
         0,
         {},
         QStringLiteral("opt_primeiro")},
        {QStringLiteral("cbo_fracao"), Regra::ItemEscolhido, QStringLiteral("Fração?")},
    };
    // The buttons move down to clear the grid, which ends at 3700 + 1000 = 4700. With a top of
    // 4900 and the extra button's height of 600 they end at 5500, inside the height of 6000.
    d.botoes.topo = 4900;
    d.botoes.moveTopo = 4780;
    // kEmEdicao ties the button to the editing modes, so the framework switches it on and off with
    // Ok and Cancelar. The handler counts its calls through the caller's pointer, which lets the
    // test see that a click got through.
    d.botoesExtras = {{QStringLiteral("cmd_calcula"),
                       QStringLiteral("Ca&lcula"),
                       {6000, 4900, 795, 600},
                       qpx::screens::kEmEdicao,
                       [calculos](Cadastro&) { ++*calculos; }}};
    // The tab control ends at 1100 + 2500 = 3600, so the grid starts just under it.
    d.grade.pos = {120, 3700, 6500, 1000};
    d.grade.colunas = {{QStringLiteral("Código"), 700}, {QStringLiteral("Nome"), 4000}};
    d.grade.campos = {QStringLiteral("Codigo"), QStringLiteral("Nome")};
    d.grade.ordem = {QStringLiteral("Nome")};
    return d;
}

// Dependants: the key is an employee chosen in a list plus a typed code; a
// birth date that may be the zero date, a check box and a data-bound list.
CadastroDecl dependentes()
{
    // The key on the screen has two parts, while a row of the table also belongs to a company. The
    // company is not a control here: it filters the employee list through the session's globals.
    CadastroDecl d;
    d.programa = QStringLiteral("cadastro_teste_dependente");
    d.tabela = QStringLiteral("Dependente");
    d.dados = {120, 60, 5895, 2300};
    // Returns a function instead of a finished query, so the company is read when the list is
    // loaded and not when the declaration is built. Only the pointer to the SQL text is captured,
    // which is sound for string literals but not for a temporary buffer.
    const auto porEmpresa = [](const char* sql) {
        return [sql] {
            return qpx::screens::FonteLista{QLatin1String(sql),
                                            {int(qpx::globals().DadosChamada.Empresa)}};
        };
    };
    // The employee list shows code and name joined, as in "2 - Bruno", but stores just
    // colunaValor, the code. ListaDados for the degree of kinship shows the name alone.
    d.campos = {
        linha("cbo_funcionario", "&Funcionário", 0, 3000, 0, Tipo::Lista, "Codigo do Funcionario",
              {.lista = {.fonte = porEmpresa("SELECT Codigo, Nome FROM Funcionario WHERE "
                                             "Empresa = ? ORDER BY Nome"),
                         .colunasTexto = {QStringLiteral("Codigo"), QStringLiteral("Nome")},
                         .colunaValor = QStringLiteral("Codigo")}}),
        linha("txt_codigo", "Có&digo", 1, 435, 2, Tipo::Digitos, "Codigo do Dependente"),
        linha("txt_nome", "&Nome", 2, 3000, 40, Tipo::Texto, "Nome"),
        linha("msk_nascimento", "Nas&cimento", 3, 1200, 0, Tipo::Data, "Data de Nascimento"),
        linha("chk_invalido", "&Inválido", 4, 1500, 0, Tipo::Marca, "Invalido"),
        linha("dtcbo_grau", "&Grau", 5, 2000, 0, Tipo::ListaDados, "Grau de Dependencia",
              {.lista = qpx::screens::codigoENome(QStringLiteral("Grau_Dependencia"))}),
    };
    d.grade.pos = {120, 2500, 5895, 1000};
    d.grade.colunas = {{QStringLiteral("Funcionário"), 1000},
                       {QStringLiteral("Código"), 700},
                       {QStringLiteral("Nome"), 3000}};
    d.grade.campos = {QStringLiteral("Codigo do Funcionario"),
                      QStringLiteral("Codigo do Dependente"), QStringLiteral("Nome")};
    d.grade.ordem = {QStringLiteral("Nome")};
    d.botoes.topo = 3600;
    d.botoes.moveTopo = 3480;
    d.altura = 4600;
    // The order here fixes the order of the key's values: employee first, then dependant, so
    // Bruno's first dependant is {2, 1}.
    d.chave.campos = {QStringLiteral("cbo_funcionario"), QStringLiteral("txt_codigo")};
    // The grid columns that hold the key's parts, in the same order as chave.campos. A click on a
    // row rebuilds the key from them, so moving a grid column means changing these numbers.
    d.chave.colunasGrade = {0, 1};
    d.chave.proposta = Proposta::Nenhuma;
    d.focoInclusao = QStringLiteral("cbo_funcionario");
    d.mensagens.codigoExiste = QStringLiteral("Já existe dependente com este código.");
    d.campoNome.clear();
    return d;
}

// Companies: masked CEP and CNPJ stored as shown, the name again in a boxed
// label, a check box.
CadastroDecl empresas()
{
    // Two controls share the property Nome: txt_nome edits it, and lbl_nome shows it and takes no
    // input.
    CadastroDecl d;
    d.programa = QStringLiteral("cadastro_teste_empresa");
    d.tabela = QStringLiteral("Empresas");
    d.dados = {120, 60, 5895, 2300};
    d.campos = {
        linha("txt_codigo", "Có&digo", 0, 435, 3, Tipo::Digitos, "Codigo"),
        linha("txt_nome", "&Nome", 1, 3000, 40, Tipo::Texto, "Nome"),
        linha("msk_cep", "C&EP", 2, 1200, 0, Tipo::Mascara, "CEP",
              {.mascara = {.mascara = "##.###-###"}}),
        linha("msk_cgc", "C&NPJ", 3, 2200, 0, Tipo::Mascara, "CGC",
              {.mascara = {.mascara = "##.###.###/####-##"}}),
        linha("chk_inativo", "&Inativo", 4, 1500, 0, Tipo::Marca, "Inativo"),
        linha("lbl_nome", "", 5, 3000, 0, Tipo::Rotulo, "Nome"),
    };
    d.grade = gradeCodigoENome();
    // The two rules differ in strictness. AoMenos here refuses the CEP whose mask is still empty,
    // while MascaraCompleta wants each of the 14 digits of the CNPJ, so 13 of them are refused.
    d.validacoes = {
        {QStringLiteral("msk_cep"), Regra::AoMenos, QStringLiteral("Informe o cep."), {}, 1},
        {QStringLiteral("msk_cgc"), Regra::MascaraCompleta, QStringLiteral("CNPJ incompleto.")}};
    return d;
}

// The chart of accounts: its key is the account code, typed with its level
// points and kept bare.
CadastroDecl contas()
{
    // Tipo::Conta separates the shown code from the stored one: "1.2.03" on the screen is "1203"
    // in the table and in the grid. Anything that compares codes has to use the bare form.
    CadastroDecl d;
    d.programa = QStringLiteral("cadastro_teste_conta");
    d.tabela = QStringLiteral("Plano_Conta");
    d.dados = {120, 60, 5895, 2300};
    d.campos = {
        linha("txt_codigo", "Có&digo", 0, 1500, 13, Tipo::Conta, "Codigo"),
        linha("txt_nome", "&Nome", 1, 3000, 40, Tipo::Texto, "Nome"),
    };
    d.grade = gradeCodigoENome();
    d.chave.proposta = Proposta::Nenhuma;
    d.focoInclusao = QStringLiteral("txt_codigo");
    return d;
}

// Users: two times ("__:__") and a password kept encoded; no grid.
CadastroDecl usuarios()
{
    // The grid is left undeclared, so the tests on this register read the controls and the table
    // and do not click rows.
    CadastroDecl d;
    d.programa = QStringLiteral("cadastro_teste_usuario");
    d.tabela = QStringLiteral("Usuario");
    d.dados = {120, 60, 5895, 2300};
    d.campos = {
        linha("txt_codigo", "Có&digo", 0, 435, 2, Tipo::Digitos, "Codigo"),
        linha("txt_nome", "&Nome", 1, 3000, 40, Tipo::Texto, "Nome"),
        linha("msk_hora_entrada", "&Entrada", 2, 700, 0, Tipo::Hora, "HoraEntrada"),
        linha("msk_hora_saida", "Saí&da", 3, 700, 0, Tipo::Hora, "HoraSaida"),
        linha("txt_senha", "Sen&ha", 4, 1500, 10, Tipo::Senha, "Senha"),
    };
    // Only the entry time has a rule. timeField compares this message character by character, so
    // the wording has to be changed in both places at once.
    d.validacoes = {{QStringLiteral("msk_hora_entrada"), Regra::MascaraCompleta,
                     QStringLiteral("Informe a hora de entrada corretamento.\nExemplo 08:00")}};
    return d;
}

// Customers: the entity numbers a new one.
CadastroDecl clientes()
{
    // Here the next code comes from the entity and not from the framework, so entidade and propoe
    // belong together.
    CadastroDecl d;
    d.programa = QStringLiteral("cadastro_teste_cliente");
    d.tabela = QStringLiteral("Cliente");
    d.campos = {
        linha("txt_codigo", "Có&digo", 0, 1000, 10, Tipo::Digitos, "Codigo"),
        linha("txt_nome", "&Razão Social", 1, 3000, 40, Tipo::Texto, "Razao Social"),
    };
    d.grade = gradeCodigoENome();
    // The shared grid reads a column called Nome, but this table keeps the name in "Razao Social".
    // Both the shown columns and the sort order need replacing.
    d.grade.campos = {QStringLiteral("Codigo"), QStringLiteral("Razao Social")};
    d.grade.ordem = {QStringLiteral("Razao Social")};
    d.entidade = [](qpx::Database& db) { return std::make_unique<qpx::ClienteEntity>(db); };
    d.chave.proposta = Proposta::Propria;
    // The cast to ClienteEntity is unchecked and relies on the factory set just above. With
    // another entity type there, this call would be undefined behaviour.
    d.chave.propoe = [](Cadastro& c) {
        return QString::number(static_cast<qpx::ClienteEntity&>(c.entidade()).ProximoCodigo());
    };
    return d;
}

// A register that asks before storing, as some do before passing a change on.
class ComPergunta : public Cadastro
{
  public:
    using Cadastro::Cadastro;

  protected:
    // The hook runs between the confirmation and the storing. False gives up the storing but not
    // the editing, so the typed values and the mode stay.
    bool AntesDeGravar() override
    {
        // In the tests the answer comes from the one queued in amb.caixas, so it must be queued
        // before the key that leads here.
        return qpx::msgAsk(QStringLiteral("Gravar assim mesmo?"), QStringLiteral("Atenção!"));
    }
};

// Joins title and text so that one comparison checks both. The tests also use it as the failure
// text, to show which box came up unexpectedly.
QString ultimaCaixa(const Ambiente& amb)
{
    return amb.caixas.lastTitle() + QStringLiteral(" | ") + amb.caixas.lastText();
}

} // namespace

// Each test slot with a partner ending in _data runs once per row of it, with a scratch database
// of its own. The order inside is fixed: database, Ambiente, stored records, then the Tela, which
// reads them when ABRE opens it. Being declared later, the screen is destroyed before the database
// it uses. Message boxes are recorded in amb.caixas, which also supplies the answers, so nothing
// waits for a user.
class TstRegisterCampos : public QObject
{
    Q_OBJECT

  private slots:
    // Amounts are typed with a comma whatever the keyboard gives, select their
    // text on entry, take their display form on leaving and are stored exactly.
    void moneyField_data() { qpx::test::addEngineRows(); }
    // Follows one amount through its forms: the keys "12.5", the text "12,5" while typing, "12,50"
    // after leaving the field, and the stored value.
    void moneyField()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        Tela t(cartoes());
        ABRE(t);
        // The empty table gets a proposed code, so the focus passes over the code field and typing
        // starts in the name.
        t.tecla(Qt::Key_F2);
        QCOMPARE(t.foco(), QStringLiteral("txt_nome"));
        t.digita(QStringLiteral("visa"));
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("VISA"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.foco(), QStringLiteral("msk_taxa"));
        // Typed with a point on purpose: the field has to turn it into the comma at once, before
        // it is left.
        t.digita(QStringLiteral("12.5"));
        QCOMPARE(t.texto("msk_taxa"), QStringLiteral("12,5"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.texto("msk_taxa"), QStringLiteral("12,50"));
        QCOMPARE(t.foco(), QStringLiteral("txt_dias"));
        t.digita(QStringLiteral("30"));
        t.tecla(Qt::Key_F11);
        // The confirmation asks nothing when it succeeds, so a recorded box means a refusal. Its
        // text is printed to tell which one.
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(ultimaCaixa(amb)));
        QCOMPARE(t.modo(), 0);
        auto e = qpx::makeEntity(db.db(), u"Cartao_Credito");
        QVERIFY(e->Localiza({1}));
        // Money counts in ten-thousandths: 12.5 x 10000 = 125000 units. The comparison is between
        // whole numbers, so no rounding can hide a difference.
        QCOMPARE(e->money(u"Taxa de Custo"), Money::fromUnits(125000));
        QCOMPARE(e->integer(u"Dias de Prazo"), 30);
        // The screen now shows the record again after storing, and the amount must come back in
        // the same display form.
        QCOMPARE(t.texto("msk_taxa"), QStringLiteral("12,50"));

        // Entering the amount selects it whole: typing replaces it.
        t.tecla(Qt::Key_F3);
        // Alt+T is the mnemonic of the label "&Taxa", which moves the focus without the mouse.
        t.tecla(Qt::Key_T, Qt::AltModifier);
        QCOMPARE(t.foco(), QStringLiteral("msk_taxa"));
        QCOMPARE(t.txt("msk_taxa")->selectedText(), QStringLiteral("12,50"));
    }

    // An error in the confirmation (an amount or number that does not read)
    // names the field: the screen stays in its mode with Ok and Cancelar and
    // the focus on that field, nothing is stored, and the user goes on.
    void confirmationError_data()
    {
        QTest::addColumn<QString>("engine");
        // The key is kept as an int, and the rows must supply exactly that type: QFETCH does not
        // convert. Hence the casts on the Qt::Key values below.
        QTest::addColumn<int>("tecla"); // F2 new, F3 alter
        QTest::addColumn<QString>("controle");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mensagem");
        // Three bad inputs in two modes give six rows for each engine. The plain literals can fill
        // QString columns because Qt Test converts them.
        for (const QString& e : qpx::test::engines())
            for (int tecla : {int(Qt::Key_F2), int(Qt::Key_F3)}) {
                const char* modo = tecla == Qt::Key_F2 ? "new" : "alter";
                QTest::addRow("%s: %s, amount with a letter", qPrintable(e), modo)
                    << e << tecla << "msk_taxa"
                    << "12a"
                    << "O valor informado não é um número válido.";
                QTest::addRow("%s: %s, number with a letter", qPrintable(e), modo)
                    << e << tecla << "txt_dias"
                    << "1x"
                    << "Tipos incompatíveis.";
                // This text does read as a number, five digits within the field's limit of six,
                // but its value does not fit. It therefore gets another message than "1x".
                QTest::addRow("%s: %s, number too big", qPrintable(e), modo)
                    << e << tecla << "txt_dias"
                    << "99999"
                    << "Estouro.";
            }
    }
    // One body serves both modes: it notes the mode after the key press and compares with that
    // later, instead of with a fixed number.
    void confirmationError()
    {
        QFETCH(QString, engine);
        QFETCH(int, tecla);
        QFETCH(QString, controle);
        QFETCH(QString, digitado);
        QFETCH(QString, mensagem);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        // The stored record gives F3 something to alter. For F2 it is the one row that must still
        // be alone after the refusal.
        QVERIFY2(amb.grava(QStringLiteral("Cartao_Credito"),
                           {{QStringLiteral("Codigo"), 1},
                            {QStringLiteral("Nome"), QStringLiteral("VISA")},
                            {QStringLiteral("Dias de Prazo"), 30}}),
                 qPrintable(amb.erro));
        Tela t(cartoes());
        ABRE(t);
        t.tecla(Qt::Key(tecla));
        const int modo = t.modo();
        // Selects from start to end before typing, so the old text is replaced whether or not the
        // field selects itself on entry.
        const auto substitui = [&](const QString& texto) {
            t.tecla(Qt::Key_Home);
            t.tecla(Qt::Key_End, Qt::ShiftModifier);
            t.digita(texto);
        };
        // A new record needs valid values elsewhere, or another field could be refused first.
        // Alt+Z is the mnemonic of "Pra&zo"; in the rows that test this field the "10" is
        // overwritten below.
        if (tecla == Qt::Key_F2) {
            t.digita(QStringLiteral("MASTER"));
            t.tecla(Qt::Key_Z, Qt::AltModifier);
            t.digita(QStringLiteral("10"));
        }
        t.tecla(controle == QLatin1String("msk_taxa") ? Qt::Key_T : Qt::Key_Z, Qt::AltModifier);
        QCOMPARE(t.foco(), controle);
        substitui(digitado);
        t.tecla(Qt::Key_F11);
        // The title tells the two kinds of refusal apart: a declared rule speaks as "Atenção!", a
        // value that cannot be converted as "QPX_Cadastro".
        QCOMPARE(ultimaCaixa(amb), QStringLiteral("QPX_Cadastro | ") + mensagem);
        QCOMPARE(t.modo(), modo);
        QCOMPARE(t.habilitados(), kEditando);
        // The focus is back on the field at fault, so the correction can be typed without moving.
        QCOMPARE(t.foco(), controle);
        QVERIFY(t.filho("frm_dados")->isEnabled());
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Cartao_Credito")), 1);
        // F2 does nothing while editing; the corrected value is stored.
        t.tecla(Qt::Key_F2);
        // If F2 had started another new record here, the typed values would be gone and the
        // corrected one below would not be the same edit.
        QCOMPARE(t.modo(), modo);
        // "7" reads both as an amount and as a number of days, so one correction serves each row
        // of the data.
        substitui(QStringLiteral("7"));
        // The earlier refusal is still recorded. It has to be cleared, or the check for no boxes
        // after F11 would fail.
        amb.caixas.clear();
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(ultimaCaixa(amb)));
        QCOMPARE(t.modo(), 0);
        QCOMPARE(t.habilitados(), kNavegando);
        // A new record makes 1 + 1 = 2 rows, an alteration leaves 1.
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Cartao_Credito")),
                 tecla == Qt::Key_F2 ? 2 : 1);
    }

    // A text key ("AA") is typed, checked for duplicates, read from the grid
    // and can be deleted.
    void textKey_data() { qpx::test::addEngineRows(); }
    // The key is a string throughout, so nothing on the way from grid to query may turn it into a
    // number.
    void textKey()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        // Stored out of name order on purpose. The grid sorts by name: Alcool, Diesel, Gasolina,
        // which makes row 0 the code "AA".
        for (const auto& [codigo, nome] :
             {std::pair{"AA", "Alcool"}, std::pair{"G1", "Gasolina"}, std::pair{"D1", "Diesel"}})
            QVERIFY2(amb.grava(QStringLiteral("Combustivel"),
                               {{QStringLiteral("Empresa"), 1},
                                {QStringLiteral("Codigo"), QLatin1String(codigo)},
                                {QStringLiteral("Nome"), QLatin1String(nome)}}),
                     qPrintable(amb.erro));
        Tela t(combustiveis());
        ABRE(t);
        // The screen opens on "G1", which has both the highest code and the last name of the
        // three.
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("G1"));
        t.clicaLinha(0);
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Alcool"));
        QCOMPARE(t.cadastro()->codigoAtual().toString(), QStringLiteral("AA"));

        // The answer is queued first because the question is asked and answered within the key
        // press that follows.
        amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_F4);
        QCOMPARE(ultimaCaixa(amb), QStringLiteral("Atenção! | Deseja excluir este registro?"));
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Combustivel WHERE Codigo = 'AA'")),
                 0);
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Combustivel")), 2);

        // No proposal; a used code is refused on leaving the field.
        amb.caixas.clear();
        t.tecla(Qt::Key_F2);
        QCOMPARE(t.texto("txt_codigo"), QString());
        // Typed in small letters: the field makes it "G1", which exists. The check runs on Return,
        // before the rest of the record is typed.
        t.digita(QStringLiteral("g1"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(ultimaCaixa(amb),
                 QStringLiteral("Duplicidade de Registro! | Já existe combustível com este "
                                "código.\n\nMude o código informado."));
        QCOMPARE(t.foco(), QStringLiteral("txt_codigo"));
    }

    // A month key: typed "mm/yyyy", stored "yyyymm", found again from the grid.
    void monthKey_data() { qpx::test::addEngineRows(); }
    // Follows the month through its two forms, "mm/yyyy" in the control and "yyyymm" in the table,
    // the grid and the key.
    void monthKey()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY2(amb.grava(QStringLiteral("Tabela_Folha"), {{QStringLiteral("Mes Ano"), "202312"}}),
                 qPrintable(amb.erro));
        Tela t(folhas());
        ABRE(t);
        QCOMPARE(t.texto("msk_mes_ano"), QStringLiteral("12/2023"));
        t.tecla(Qt::Key_F2);
        QCOMPARE(t.foco(), QStringLiteral("msk_mes_ano"));
        // Two digits leave the mask incomplete. F11 is pressed with the focus still in the field,
        // so the confirmation has to take the text as it stands.
        t.digita(QStringLiteral("13"));
        t.tecla(Qt::Key_F11);
        QCOMPARE(ultimaCaixa(amb), QStringLiteral("Atenção! | Mês?"));
        QCOMPARE(t.foco(), QStringLiteral("msk_mes_ano"));
        // Puts the cursor at the first position of the mask, so the six digits overwrite the "13".
        // The mask supplies the slash itself.
        t.tecla(Qt::Key_Home);
        t.digita(QStringLiteral("032024"));
        t.tecla(Qt::Key_Return);
        t.digita(QStringLiteral("1412"));
        amb.caixas.clear();
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(ultimaCaixa(amb)));
        // The column name contains a space and has to be quoted, which the two engines do
        // differently, so the dialect writes it.
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Tabela_Folha WHERE ") +
                           db.db().dialect().id(u"Mes Ano") + QStringLiteral(" = '202403'")),
                 1);
        QCOMPARE(t.texto("msk_mes_ano"), QStringLiteral("03/2024"));
        // "1412" takes the field's format on the way back from the record: a point for the
        // thousands and two decimals.
        QCOMPARE(t.texto("msk_salario_minimo"), QStringLiteral("1.412,00"));
        // Row 0 is the earlier month, since "202312" sorts before "202403".
        t.clicaLinha(0);
        QCOMPARE(t.texto("msk_mes_ano"), QStringLiteral("12/2023"));
        QCOMPARE(t.cadastro()->codigoAtual().toString(), QStringLiteral("202312"));
        // The month is deletable like any key that is given.
        amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_F4);
        // Two months were stored and one is deleted, so one is left.
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Tabela_Folha")), 1);
    }

    // Tab pages, frames, an option pair, a check box, a list, several lines of
    // limited length, and a button of the screen enabled in editing only.
    void pagesAndKinds_data() { qpx::test::addEngineRows(); }
    // Goes through one record with the keyboard: refused by a rule, completed across both pages,
    // stored, then cleared and shown again.
    void pagesAndKinds()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        // Declared before the screen, whose button handler holds its address, so it is destroyed
        // after it.
        int calculos = 0;
        Tela t(paginas(&calculos));
        ABRE(t);
        auto* abas = t.w->findChild<QTabWidget*>("tab_dados");
        QVERIFY(abas);
        QCOMPARE(abas->count(), 2);
        QAbstractButton* calcula = t.cmd("cmd_calcula");
        QVERIFY(calcula && !calcula->isEnabled());
        // With no record there is nothing to alter or delete, so the set of enabled buttons
        // differs from normal browsing.
        QCOMPARE(t.habilitados(), kTabelaVazia);

        t.tecla(Qt::Key_F2);
        QVERIFY(calcula->isEnabled());
        t.digita(QStringLiteral("Horas extras"));
        // A rule on the other page turns to it and puts the focus on its field.
        abas->setCurrentIndex(1);
        t.tecla(Qt::Key_F11);
        // The name is filled, so its rule passes. The option pair and the list both still lack a
        // choice, and only the earlier rule is reported.
        QCOMPARE(ultimaCaixa(amb), QStringLiteral("Atenção! | Primeiro ou segundo?"));
        QCOMPARE(abas->currentIndex(), 0);
        QCOMPARE(t.foco(), QStringLiteral("opt_primeiro"));
        t.tecla(Qt::Key_Space); // chooses the first
        // Enter moves on from the option pair to the check box; a ticked box
        // skips the percentage and goes to the list on the other page.
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.foco(), QStringLiteral("chk_automatico"));
        t.tecla(Qt::Key_Space);
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.foco(), QStringLiteral("cbo_fracao"));
        QCOMPARE(abas->currentIndex(), 1);
        // The list starts with nothing chosen, so one Down lands on the first item, "Um", stored
        // as "1/1".
        t.tecla(Qt::Key_Down);
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.foco(), QStringLiteral("txt_base"));
        // The lines take no more than their column holds, typed or pasted.
        t.digita(QStringLiteral("Salario base mensal"));
        // "Salario base" is 7 + 1 + 4 = 12 characters, the size declared for the field. The rest
        // of the typing is dropped without a message.
        QCOMPARE(t.w->findChild<QPlainTextEdit*>("txt_base")->toPlainText(),
                 QStringLiteral("Salario base"));
        // Enter in the lines moves on rather than breaking the line.
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.foco(), QStringLiteral("cmd_ok"));
        // The click reaches the handler only because the screen is still editing. The count shows
        // that it ran once.
        calcula->click();
        QCOMPARE(calculos, 1);
        amb.caixas.clear();
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(ultimaCaixa(amb)));
        // Browsing again: the screen's own button is off with the editing.
        QCOMPARE(t.modo(), 0);
        QVERIFY(!calcula->isEnabled());

        auto e = qpx::makeEntity(db.db(), u"Tabela_Provento_Desconto");
        // The code was not typed: the empty table was given the proposal 1.
        QVERIFY(e->Localiza({1}));
        QCOMPARE(e->text(u"Provento ou Desconto"), QStringLiteral("P"));
        QCOMPARE(e->flag(u"Automatico"), true);
        QCOMPARE(e->text(u"Fracao"), QStringLiteral("1/1"));
        QCOMPARE(e->text(u"Base para Calculo"), QStringLiteral("Salario base"));

        // Shown again from the record: every kind back in its control.
        t.tecla(Qt::Key_F2);
        // F2 must clear the controls first. Otherwise the checks after F12 would pass on what was
        // left from typing, without showing that the record was read again.
        QVERIFY(!t.w->findChild<QRadioButton*>("opt_primeiro")->isChecked());
        QVERIFY(!t.w->findChild<QCheckBox*>("chk_automatico")->isChecked());
        t.tecla(Qt::Key_F12);
        QVERIFY(!calcula->isEnabled());
        QVERIFY(t.w->findChild<QRadioButton*>("opt_primeiro")->isChecked());
        QVERIFY(t.w->findChild<QCheckBox*>("chk_automatico")->isChecked());
        QCOMPARE(t.w->findChild<QComboBox*>("cbo_fracao")->currentText(), QStringLiteral("Um"));
        QCOMPARE(t.w->findChild<QPlainTextEdit*>("txt_base")->toPlainText(),
                 QStringLiteral("Salario base"));
    }

    // A key of a list and a field, a zero date shown as the empty form, a check
    // box and a data-bound list, read from and written to the record.
    void compositeKeyAndDate_data() { qpx::test::addEngineRows(); }
    // Covers a key whose parts come from two different kinds of control, and a record with no
    // birth date.
    void compositeKeyAndDate()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        const QString E = QStringLiteral("Empresa"), C = QStringLiteral("Codigo"),
                      N = QStringLiteral("Nome"), F = QStringLiteral("Codigo do Funcionario"),
                      D = QStringLiteral("Codigo do Dependente");
        // The chain stops at the first insert that fails, and amb.erro then says why. The employee
        // of company 2 is there to be left out of the list. The dependant gets no birth date,
        // which the screen has to show as an empty mask.
        QVERIFY2(amb.grava("Funcionario", {{E, 1}, {C, 1}, {N, "Ana"}}) &&
                     amb.grava("Funcionario", {{E, 1}, {C, 2}, {N, "Bruno"}}) &&
                     amb.grava("Funcionario", {{E, 2}, {C, 3}, {N, "Outra"}}) &&
                     amb.grava("Grau_Dependencia", {{C, 1}, {N, "Filho"}}) &&
                     amb.grava("Dependente", {{E, 1},
                                              {F, 2},
                                              {D, 1},
                                              {N, "Carla"},
                                              {QStringLiteral("Grau de Dependencia"), 1}}),
                 qPrintable(amb.erro));
        Tela t(dependentes());
        ABRE(t);
        auto* funcionario = t.w->findChild<QComboBox*>("cbo_funcionario");
        QCOMPARE(funcionario->count(), 2); // the company's employees only
        QCOMPARE(funcionario->currentText(), QStringLiteral("2 - Bruno"));
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Carla"));
        auto* nascimento = t.w->findChild<qpx::ui::MaskedEdit*>("msk_nascimento");
        QCOMPARE(nascimento->maskedText(), QStringLiteral("__/__/____"));
        QCOMPARE(t.w->findChild<QComboBox*>("dtcbo_grau")->currentText(), QStringLiteral("Filho"));

        t.tecla(Qt::Key_F2);
        QCOMPARE(t.foco(), QStringLiteral("cbo_funcionario"));
        // Nothing is preselected on a new record, so the number of Down presses below is also the
        // position in the list.
        QCOMPARE(funcionario->currentIndex(), -1);
        t.tecla(Qt::Key_Down); // Ana
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.foco(), QStringLiteral("txt_codigo"));
        t.digita(QStringLiteral("1"));
        t.tecla(Qt::Key_Return); // Ana has no dependant 1: no duplicate
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(ultimaCaixa(amb)));
        t.digita(QStringLiteral("Davi"));
        t.tecla(Qt::Key_Return);
        // Eight digits in the order day, month, year: "01022003" is 1 February 2003.
        t.digita(QStringLiteral("01022003"));
        t.tecla(Qt::Key_Return);
        t.tecla(Qt::Key_Space);
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.foco(), QStringLiteral("dtcbo_grau"));
        t.tecla(Qt::Key_Down);
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(ultimaCaixa(amb)));
        auto e = qpx::makeEntity(db.db(), u"Dependente");
        // Three values are given here although the screen declares two: company, employee and
        // dependant, all 1 for this record.
        QVERIFY(e->Localiza({1, 1, 1}));
        QCOMPARE(e->text(u"Nome"), QStringLiteral("Davi"));
        QCOMPARE(e->date(u"Data de Nascimento"), QDate(2003, 2, 1));
        QCOMPARE(e->flag(u"Invalido"), true);
        QCOMPARE(e->integer(u"Grau de Dependencia"), 1);
        QCOMPARE(funcionario->currentText(), QStringLiteral("1 - Ana"));
        QCOMPARE(nascimento->maskedText(), QStringLiteral("01/02/2003"));

        // The grid row gives both parts of the key.
        t.clicaLinha(0);
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Carla"));
        // Employee 2, dependant 1: the values follow chave.campos, not the order of the controls'
        // codes in the table.
        QCOMPARE(t.cadastro()->chaveAtual(), (QVariantList{2, 1}));
        QCOMPARE(nascimento->maskedText(), QStringLiteral("__/__/____"));
        QVERIFY(!t.w->findChild<QCheckBox*>("chk_invalido")->isChecked());

        // The same code under another employee is a duplicate only there.
        t.tecla(Qt::Key_F2);
        // Two Downs from no choice pass Ana and reach Bruno, who already has a dependant 1. The
        // same code under Ana was accepted when she had none.
        t.tecla(Qt::Key_Down);
        t.tecla(Qt::Key_Down); // Bruno
        t.tecla(Qt::Key_Return);
        t.digita(QStringLiteral("1"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(ultimaCaixa(amb), QStringLiteral("Duplicidade de Registro! | Já existe dependente "
                                                  "com este código.\n\nMude o código informado."));
        QCOMPARE(t.foco(), QStringLiteral("txt_codigo"));
    }

    // A screen that asked for it reads the table afresh when it gets the
    // activation back after another screen changed the company; others are
    // left as they were.
    void companyChangedActivation_data()
    {
        // The flag of the declaration is itself a column, so the same steps are run with and
        // without it.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("reativa");
        for (const QString& e : qpx::test::engines())
            for (bool reativa : {true, false})
                QTest::addRow("%s: %s", qPrintable(e), reativa ? "full" : "as left")
                    << e << reativa;
    }
    void companyChangedActivation()
    {
        QFETCH(QString, engine);
        QFETCH(bool, reativa);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        const QString E = QStringLiteral("Empresa"), C = QStringLiteral("Codigo"),
                      N = QStringLiteral("Nome"), X = QStringLiteral("Natureza");
        // One record for each company, with different names, so the name on the screen tells which
        // company was read.
        QVERIFY2(amb.grava("Historico", {{E, 1}, {C, 1}, {X, "C"}, {N, "Um"}}) &&
                     amb.grava("Historico", {{E, 2}, {C, 5}, {X, "D"}, {N, "Cinco"}}),
                 qPrintable(amb.erro));
        // Works on a copy of the registered declaration, so the changed flag does not reach the
        // other tests. The dereference needs a program name that exists.
        CadastroDecl d = *declaracaoSimples(QStringLiteral("cadastro_historico"));
        d.reativaSeEmpresaMudou = reativa;
        Tela t(d);
        ABRE(t);
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Um"));
        QVERIFY(mudaEmpresaEmOutroCadastro(t, QStringLiteral("cadastro_grupo"), 2));
        // The field and the grid are both checked, because a reload of just one of them would mix
        // two companies on the screen. Column 2 of this grid holds the name.
        QCOMPARE(t.texto("txt_nome"), reativa ? QStringLiteral("Cinco") : QStringLiteral("Um"));
        QCOMPARE(t.modelo()->text(0, 2), reativa ? QStringLiteral("Cinco") : QStringLiteral("Um"));
    }

    // Masked texts are stored as shown and come back into their masks; a boxed
    // label shows a property without taking input; "at least" and "mask
    // complete" rules.
    void maskedTexts_data() { qpx::test::addEngineRows(); }
    // Provokes the two rules one after the other, correcting one field at a time, before the
    // record is stored.
    void maskedTexts()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        Tela t(empresas());
        ABRE(t);
        t.tecla(Qt::Key_F2);
        t.digita(QStringLiteral("Posto Central"));
        t.tecla(Qt::Key_F11);
        QCOMPARE(ultimaCaixa(amb), QStringLiteral("Atenção! | Informe o cep."));
        QCOMPARE(t.foco(), QStringLiteral("msk_cep"));
        // A mask is typed into at the cursor, so Home is needed to start at its first position.
        t.tecla(Qt::Key_Home);
        t.digita(QStringLiteral("70040010"));
        t.tecla(Qt::Key_Return);
        t.tecla(Qt::Key_Home);
        // One digit short: 13 of 14. The CEP is complete by now, so the second rule is the one
        // that speaks.
        t.digita(QStringLiteral("1122233300018"));
        t.tecla(Qt::Key_F11);
        QCOMPARE(ultimaCaixa(amb), QStringLiteral("Atenção! | CNPJ incompleto."));
        QCOMPARE(t.foco(), QStringLiteral("msk_cgc"));
        t.tecla(Qt::Key_Home);
        t.digita(QStringLiteral("11222333000181"));
        amb.caixas.clear();
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(ultimaCaixa(amb)));
        auto e = qpx::makeEntity(db.db(), u"Empresas");
        QVERIFY(e->Localiza({1}));
        // The dots, the dash and the slash are part of the stored text. A search for the bare
        // digits would not match these columns.
        QCOMPARE(e->text(u"CEP"), QStringLiteral("70.040-010"));
        QCOMPARE(e->text(u"CGC"), QStringLiteral("11.222.333/0001-81"));
        QCOMPARE(e->flag(u"Inativo"), false);
        auto* rotulo = t.w->findChild<QLabel*>("lbl_nome");
        QCOMPARE(rotulo->text(), QStringLiteral("Posto Central"));
        QVERIFY(rotulo->frameStyle() != QFrame::NoFrame);
        t.tecla(Qt::Key_F2);
        // F2 shows the empty form, and F12 then cancels and brings the stored text back into the
        // mask.
        QCOMPARE(t.w->findChild<qpx::ui::MaskedEdit*>("msk_cep")->maskedText(),
                 QStringLiteral("__.___-___"));
        t.tecla(Qt::Key_F12);
        QCOMPARE(t.w->findChild<qpx::ui::MaskedEdit*>("msk_cgc")->maskedText(),
                 QStringLiteral("11.222.333/0001-81"));
    }

    // An account key typed with its level points is kept bare, shown masked,
    // and read back from the grid's bare code.
    void accountKey_data() { qpx::test::addEngineRows(); }
    // Checks the conversion in both directions: points removed on storing, put back on showing,
    // including when the code comes from a grid row.
    void accountKey()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY2(amb.grava("Plano_Conta", {{"Empresa", 1}, {"Codigo", "1"}, {"Nome", "Ativo"}}),
                 qPrintable(amb.erro));
        Tela t(contas());
        ABRE(t);
        // A code with a single level has no points to show, so both forms are the same here.
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("1"));
        t.tecla(Qt::Key_F2);
        t.digita(QStringLiteral("1.2.03"));
        t.tecla(Qt::Key_Return);
        t.digita(QStringLiteral("Caixa"));
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(ultimaCaixa(amb)));
        // The literal is the bare code: the levels 1, 2 and 03 run together.
        QCOMPARE(
            amb.conta(QStringLiteral("SELECT COUNT(*) FROM Plano_Conta WHERE Codigo = '1203'")), 1);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("1.2.03"));
        t.clicaLinha(0); // Ativo
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("1"));
        t.clicaLinha(1); // Caixa: the grid holds the bare code
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("1.2.03"));
        QCOMPARE(t.cadastro()->codigoAtual().toString(), QStringLiteral("1203"));
    }

    // A query that fails during a user action is shown titled "Erro de
    // Consulta" and changes nothing else.
    void queryErrorInAction_data() { qpx::test::addEngineRows(); }
    // The failure is placed in a validation rule, so it happens in the middle of a confirmation,
    // with typed values at stake.
    void queryErrorInAction()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(amb.bancos({1}));
        CadastroDecl d = *declaracaoSimples(QStringLiteral("cadastro_banco"));
        // A rule that asks the database, over a table that is not there.
        d.validacoes.prepend({QStringLiteral("txt_nome"),
                              Regra::Predicado,
                              QStringLiteral("x"),
                              {},
                              0,
                              [](const Cadastro&) {
                                  // The rule would accept the record, since it returns true. That
                                  // nothing is stored therefore comes from the failed query ending
                                  // the confirmation, not from a refused rule.
                                  qpx::acessoDados().AbreConsulta(
                                      QStringLiteral("SELECT Codigo FROM Inexistente"));
                                  return true;
                              }});
        Tela t(d);
        ABRE(t);
        t.tecla(Qt::Key_F2);
        t.digita(QStringLiteral("Novo"));
        t.tecla(Qt::Key_F11);
        // Exactly one box: the failure must not be followed by a second message about a refused
        // rule or record.
        QCOMPARE(amb.caixas.shown.size(), 1);
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Erro de Consulta"));
        QCOMPARE(amb.caixas.shown.last().icon, qpx::MsgIcon::Exclamation);
        // Mode 1 is that of a new record, so the user can go on with what was typed.
        QCOMPARE(t.modo(), 1);
        QCOMPARE(t.habilitados(), kEditando);
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Novo"));
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Bancos")), 1);
    }

    // Another station deleted the record being altered: the refusal says so,
    // and the screen shows the table as a deletion leaves it.
    void changedElsewhere_data() { qpx::test::addEngineRows(); }
    // The conflict is made in two steps: the row is deleted behind the screen, and the entity is
    // told by hand that it met a change.
    void changedElsewhere()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(amb.bancos({1, 2}));
        // The station's entity, flagging the conflict it meets.
        struct Estacao : qpx::Entity
        {
            using Entity::Entity;
            // Lets the test body set the flag on the entity from outside.
            void marca() { setChangedElsewhere(true); }
        };
        CadastroDecl d = *declaracaoSimples(QStringLiteral("cadastro_banco"));
        // Only observes the entity. The screen owns it through the returned unique_ptr, so the
        // pointer is valid while the screen lives.
        Estacao* estacao = nullptr;
        d.entidade = [&estacao](qpx::Database& banco) {
            auto e = std::make_unique<Estacao>(banco, *qpx::findTable(u"Bancos"));
            // Taken before the move below, after which e no longer points to the entity.
            estacao = e.get();
            return std::unique_ptr<qpx::Entity>(std::move(e));
        };
        Tela t(d);
        ABRE(t);
        // Which of the two records is shown on opening is not assumed. The test deletes that one
        // and expects the other.
        const QString mostrado = t.texto("txt_codigo");
        const QString outro = mostrado == QLatin1String("1") ? QStringLiteral("2") : "1";
        t.tecla(Qt::Key_F3);
        t.digita(QStringLiteral(" alterado"));
        // Runs while the alteration is open and goes straight to the database, so the screen
        // learns nothing of it until F11.
        QVERIFY(db.db().run(QStringLiteral("DELETE FROM Bancos WHERE Codigo = ?"), {mostrado}));
        estacao->marca();
        t.tecla(Qt::Key_F11);
        QCOMPARE(ultimaCaixa(amb),
                 QStringLiteral("Erro de Verificação! | Não foi possível alterar este registro!\n"
                                "Este registro foi alterado ou excluído por outra estação."));
        // Unlike the other refusals, this one ends the editing, since there is no record left to
        // go on with.
        QCOMPARE(t.modo(), 0);
        QCOMPARE(t.habilitados(), kNavegando);
        QCOMPARE(t.texto("txt_codigo"), outro);
        QCOMPARE(t.modelo()->text(0, 0), outro);
        // The grid was read again: two records became one, and the second row is now blank.
        QVERIFY(t.modelo()->isEmptyRow(1));
    }

    // A password is typed hidden, stored encoded as the suite's other
    // programs read it, shown decoded (in capitals) and stored again unchanged
    // by an alteration; one that cannot be encoded stops the confirmation at
    // the field.
    void passwordField_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("digitada");
        // Two rows for each engine, one password that can be encoded and one that cannot. The body
        // picks its expectations by the result of CodificaSenha, not by a column.
        for (const QString& e : qpx::test::engines()) {
            QTest::addRow("%s: letters and digits", qPrintable(e)) << e << QStringLiteral("abc12");
            QTest::addRow("%s: outside the code page", qPrintable(e))
                << e << QStringLiteral("ab\u0142");
        }
    }
    void passwordField()
    {
        QFETCH(QString, engine);
        QFETCH(QString, digitada);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        // Computed before the screen is used, so both the stored form and the text of the error
        // can be compared with the function's own result.
        const qpx::ResultadoSenha esperada = qpx::CodificaSenha(digitada);
        Tela t(usuarios());
        ABRE(t);
        t.tecla(Qt::Key_F2);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("01"));
        t.digita(QStringLiteral("Ana"));
        // Return comes before the digits because the focus is still on the previous field: name to
        // entry time, then entry to leaving time.
        for (const char* hora : {"0800", "1800"}) {
            t.tecla(Qt::Key_Return);
            t.digita(QLatin1String(hora));
        }
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.foco(), QStringLiteral("txt_senha"));
        t.digita(digitada);
        QCOMPARE(t.txt("txt_senha")->echoMode(), QLineEdit::Password);
        // The echo mode alone is a setting. This checks that the visible text really hides what
        // was typed.
        QVERIFY(!t.txt("txt_senha")->displayText().contains(QStringLiteral("ab")));
        t.tecla(Qt::Key_F11);
        // Reads the raw column, past the entity that would decode it. "(none)" keeps a record that
        // was not stored apart from an empty password.
        const auto senhaGravada = [&] {
            auto q = db.db().run(QStringLiteral("SELECT Senha FROM Usuario WHERE Codigo = 1"));
            return q && q->next() ? q->value(0).toString() : QStringLiteral("(none)");
        };
        // The result is false when the text could not be encoded, and its erro is then what the
        // box must show. Nothing may be stored, so the test ends here.
        if (!esperada) {
            QCOMPARE(ultimaCaixa(amb), QStringLiteral("QPX_Cadastro | ") + esperada.erro);
            QCOMPARE(t.modo(), 1);
            QCOMPARE(t.foco(), QStringLiteral("txt_senha"));
            QCOMPARE(senhaGravada(), QStringLiteral("(none)"));
            return;
        }
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(ultimaCaixa(amb)));
        // A fixed text besides the computed one: if the encoding changed, the comparison with
        // CodificaSenha alone would still pass, while stored passwords would no longer match.
        QCOMPARE(esperada.texto, QStringLiteral("HIJ89"));
        QCOMPARE(senhaGravada(), esperada.texto);
        QCOMPARE(t.texto("txt_senha"), QStringLiteral("ABC12"));

        // Altered without touching it: the stored form stays the same.
        t.tecla(Qt::Key_F3);
        // Moves to the end of the name, so the typing is added to it instead of replacing it.
        t.tecla(Qt::Key_End);
        t.digita(QStringLiteral(" Maria"));
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(ultimaCaixa(amb)));
        // An alteration stores the whole record, so the shown password is encoded again. Decoding
        // and encoding have to return to the same text.
        QCOMPARE(senhaGravada(), esperada.texto);
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Ana Maria"));
        QCOMPARE(t.texto("txt_senha"), QStringLiteral("ABC12"));
    }

    // A time is typed into "__:__", stored as a time and shown "hh:mm"; an
    // incomplete one stops at its rule, an impossible one at the confirmation.
    void timeField_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("digitada");
        QTest::addColumn<QString>("caixa"); // empty: stored
        for (const QString& e : qpx::test::engines()) {
            QTest::addRow("%s: 08:05", qPrintable(e)) << e << "0805"
                                                      << "";
            QTest::addRow("%s: 23:59", qPrintable(e)) << e << "2359"
                                                      << "";
            // "25:70" fills the mask, so the rule accepts it and the conversion to a time refuses
            // it. "08:__" does not get that far. The two titles show which stage stopped it.
            QTest::addRow("%s: 25:70", qPrintable(e)) << e << "2570"
                                                      << "QPX_Cadastro | Tipos incompatíveis.";
            QTest::addRow("%s: 08:__", qPrintable(e))
                << e << "08"
                << "Atenção! | Informe a hora de entrada corretamento.\nExemplo 08:00";
        }
    }
    void timeField()
    {
        QFETCH(QString, engine);
        QFETCH(QString, digitada);
        QFETCH(QString, caixa);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        Tela t(usuarios());
        ABRE(t);
        t.tecla(Qt::Key_F2);
        t.digita(QStringLiteral("Ana"));
        t.tecla(Qt::Key_Return);
        auto* entrada = t.w->findChild<qpx::ui::MaskedEdit*>("msk_hora_entrada");
        QCOMPARE(entrada->maskedText(), QStringLiteral("__:__"));
        t.digita(digitada);
        // Leaving the field is allowed even with a bad time. The check comes with F11, which then
        // has to bring the focus back here.
        t.tecla(Qt::Key_Return);
        // The leaving time is valid in each row, so a refusal can only concern the entry time.
        t.digita(QStringLiteral("1800"));
        t.tecla(Qt::Key_F11);
        if (!caixa.isEmpty()) {
            QCOMPARE(ultimaCaixa(amb), caixa);
            QCOMPARE(t.modo(), 1);
            QCOMPARE(t.habilitados(), kEditando);
            QCOMPARE(t.foco(), QStringLiteral("msk_hora_entrada"));
            QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Usuario")), 0);
            return;
        }
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(ultimaCaixa(amb)));
        auto e = qpx::makeEntity(db.db(), u"Usuario");
        QVERIFY(e->Localiza({1}));
        // The expected time is read from the same digits: "0805" with "hhmm" is 08:05.
        const QTime hora = QTime::fromString(digitada, QStringLiteral("hhmm"));
        QCOMPARE(e->time(u"HoraEntrada"), hora);
        QCOMPARE(e->time(u"HoraSaida"), QTime(18, 0));
        QCOMPARE(entrada->maskedText(), hora.toString(QStringLiteral("hh:mm")));
        // New again: both back to the empty form.
        t.tecla(Qt::Key_F2);
        QCOMPARE(entrada->maskedText(), QStringLiteral("__:__"));
        QCOMPARE(t.w->findChild<qpx::ui::MaskedEdit*>("msk_hora_saida")->maskedText(),
                 QStringLiteral("__:__"));
    }

    // The next code comes from the entity's own addition; when there is no
    // code left the reason is shown and the screen goes on browsing.
    void proposalFromTheEntity_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QList<int>>("codigos");
        QTest::addColumn<QString>("proposta"); // empty: none left
        for (const QString& e : qpx::test::engines()) {
            QTest::addRow("%s: empty", qPrintable(e)) << e << QList<int>{} << "1";
            // The proposal is the highest code plus one, 99 + 1 = 100, and not the first gap,
            // which would be 2.
            QTest::addRow("%s: 1 and 99", qPrintable(e)) << e << QList<int>{1, 99} << "100";
            // 2147483647 is the largest signed 32-bit number, so there is no next code to give.
            QTest::addRow("%s: highest taken", qPrintable(e))
                << e << QList<int>{1, 2147483647} << "";
        }
    }
    void proposalFromTheEntity()
    {
        QFETCH(QString, engine);
        QFETCH(QList<int>, codigos);
        QFETCH(QString, proposta);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        // The name is made from the code, "C99" for 99, so the two controls can later be checked
        // against each other.
        for (int c : codigos)
            QVERIFY2(amb.grava(QStringLiteral("Cliente"),
                               {{QStringLiteral("Codigo"), c},
                                {QStringLiteral("Razao Social"), QStringLiteral("C%1").arg(c)}}),
                     qPrintable(amb.erro));
        Tela t(clientes());
        ABRE(t);
        // Noted before F2, because a failed proposal has to leave the same record and the same
        // buttons.
        const QString mostrado = t.texto("txt_codigo");
        const QStringList antes = t.habilitados();
        t.tecla(Qt::Key_F2);
        if (proposta.isEmpty()) {
            QCOMPARE(amb.caixas.shown.size(), 1);
            QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Erro de Consulta"));
            QVERIFY2(amb.caixas.lastText().contains(QStringLiteral("2147483647")),
                     qPrintable(amb.caixas.lastText()));
            QCOMPARE(t.modo(), 0);
            QCOMPARE(t.habilitados(), antes);
            QCOMPARE(t.texto("txt_codigo"), mostrado);
            // The name must still belong to the shown code: clearing the fields before asking for
            // the proposal would show up here.
            QCOMPARE(t.texto("txt_nome"), QStringLiteral("C%1").arg(mostrado));
            QVERIFY(!t.filho("frm_dados")->isEnabled());
            return;
        }
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(ultimaCaixa(amb)));
        QCOMPARE(t.modo(), 1);
        QCOMPARE(t.texto("txt_codigo"), proposta);
        t.digita(QStringLiteral("Novo"));
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(ultimaCaixa(amb)));
        // The proposed code was also the one stored. The search by code finds the new record and
        // no second one.
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Cliente WHERE Codigo = ?"),
                           {proposta.toInt()}),
                 1);
    }

    // A question before storing answered No stores nothing and leaves the user
    // editing what was typed; Yes stores it.
    void questionBeforeStoring_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("tecla");
        for (const QString& e : qpx::test::engines()) {
            QTest::addRow("%s: alter", qPrintable(e)) << e << int(Qt::Key_F3);
            QTest::addRow("%s: new", qPrintable(e)) << e << int(Qt::Key_F2);
        }
    }
    // Presses F11 twice on the same edit, first refused and then accepted, to show that the
    // refusal cost nothing.
    void questionBeforeStoring()
    {
        QFETCH(QString, engine);
        QFETCH(int, tecla);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(amb.bancos({1, 2}));
        // The question lives in a subclass, which a declaration cannot express, so the Tela gets a
        // finished screen instead.
        Tela t(new ComPergunta(*declaracaoSimples(QStringLiteral("cadastro_banco"))));
        ABRE(t);
        t.tecla(Qt::Key(tecla));
        const int modo = t.modo();
        const QString codigo = t.texto("txt_codigo");
        // Selects the whole name, so "Outro" replaces it in an alteration. On a new record there
        // is nothing to select.
        QTest::keyClick(t.w->windowHandle(), Qt::Key_A, Qt::ControlModifier);
        t.digita(QStringLiteral("Outro"));
        amb.caixas.answer(MsgAnswer::No);
        t.tecla(Qt::Key_F11);
        QCOMPARE(ultimaCaixa(amb), QStringLiteral("Atenção! | Gravar assim mesmo?"));
        QCOMPARE(t.modo(), modo);
        QCOMPARE(t.habilitados(), kEditando);
        QVERIFY(t.filho("frm_dados")->isEnabled());
        // The key can be typed only on a new record. After the refusal the code field must be as
        // it was in that mode, not simply enabled with the rest.
        QCOMPARE(t.txt("txt_codigo")->isEnabled(), tecla == Qt::Key_F2);
        QCOMPARE(t.texto("txt_codigo"), codigo);
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Outro"));
        QCOMPARE(t.foco(), QStringLiteral("txt_nome"));
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Bancos WHERE Nome = 'Outro'")), 0);
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Bancos")), 2);

        amb.caixas.clear();
        amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_F11);
        // One box after the clearing: the question is asked again on the second confirmation, and
        // no other message follows it.
        QCOMPARE(amb.caixas.shown.size(), 1);
        QCOMPARE(t.modo(), 0);
        QCOMPARE(t.habilitados(), kNavegando);
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Bancos WHERE Nome = 'Outro'")), 1);
        // The two banks plus the new one make 3; an alteration leaves 2.
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Bancos")),
                 tecla == Qt::Key_F2 ? 3 : 2);
    }

    // One table of screens: every register's table is in the schema, every
    // declared lookup is a screen of the table, and each written screen opens.
    void screenTable()
    {
        // Counts the entries that have a table, which are the registers. Entries without one are
        // checked just for their lookup and their name.
        int cadastros = 0;
        using qpx::screens::telaDe;
        // Taken by reference because the address is compared below; a copy would have another one.
        for (const qpx::screens::Tela& s : qpx::screens::telas()) {
            const QString programa = QLatin1String(s.programa);
            if (!s.tabela.isEmpty()) {
                ++cadastros;
                QVERIFY2(qpx::findTable(s.tabela), qPrintable(programa));
                QVERIFY2(!s.titulo.isEmpty(), qPrintable(programa));
            }
            if (!s.consulta.isEmpty()) QVERIFY2(telaDe(s.consulta), qPrintable(s.consulta));
            // Finding the very same entry also proves that names are unique: of two entries with
            // one name, the lookup could return only one, and the other would fail here.
            QCOMPARE(telaDe(programa), &s);
        }
        // Has to be changed with each register added to or removed from the table, so none can
        // drop out unnoticed.
        QCOMPARE(cadastros, 33);
        // Names are matched with their case, so the capitals make this an unknown screen.
        QVERIFY(!telaDe(QStringLiteral("Cadastro_Banco")));
        QVERIFY(qpx::screens::fabricaDe(QStringLiteral("cadastro_banco")));
        QVERIFY(!qpx::screens::fabricaDe(QStringLiteral("cadastro_inexistente")));
    }
};

// Supplies main with the application object the widgets need. The class is declared in a source
// file, so the moc output has to be included after it.
QTEST_MAIN(TstRegisterCampos)
#include "tst_register_campos.moc"
