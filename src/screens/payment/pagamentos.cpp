/*
 * Declares three registers as data: tax rates, cards and the items of the cash composition. Each
 * function fills a CadastroDecl with fields, grid columns, rules and messages, and arranja works
 * out the positions from the number of field rows and the screen width. Two small readers turn
 * typed text into numbers where a field needs its own reading. The first two screens are plain
 * Cadastro objects, while the cash composition uses a subclass that also fills in the order when a
 * record is created. The factories ignore their argument, as the program name is in the
 * declaration.
 */
#include "screens/payment/pagamentos.h"

#include "screens/framework/cadastro.h"
#include "screens/framework/helpers.h"

namespace qpx::screens {

namespace {

// The data frame's rows: labels at the left, fields beside them.
constexpr Linhas kLinhas{
    .topo = 300, .esquerdaRotulo = 180, .larguraRotulo = 1935, .esquerdaCampo = 2220};

// The frame of `linhas` rows above a grid as wide as the screen, and the
// button row under the grid: the bank register's arrangement, sized to the
// register's fields and columns.
void arranja(CadastroDecl& d, int linhas, int largura)
{
    // The rest of the layout hangs on this height: one more field row moves the grid and the
    // buttons down, and makes the screen taller, by one passo.
    const int alturaDados = kLinhas.topo + linhas * kLinhas.passo + 60;
    // The frame starts at 60, and another 60 separates it from the grid.
    const int topoGrade = 60 + alturaDados + 60;
    // 2415 is the grid's height, given again in d.grade.pos below. If only one of them changes,
    // the buttons overlap the grid or drift away from it.
    const int topoBotoes = topoGrade + 2415 + 105;
    d.largura = largura;
    // Frame and grid leave 120 free on either side: a width of 6855 gives 6615, and 6135 gives
    // 5895.
    d.dados = {120, 60, largura - 240, alturaDados};
    d.grade.pos = {120, topoGrade, largura - 240, 2415};
    // The second value places the buttons from the right edge: 6855 - 120 - 2175 = 4560.
    d.botoes = BotoesDecl::linha(topoBotoes, largura - 120 - 2175, false);
    d.altura = topoBotoes + 975;
}

// A rate must be typed: an empty one is no number (ConverteNumero would read 0).
Leitura taxaDigitada(QStringView texto)
{
    // Text made only of blanks counts as empty too. The second member carries the refusal; the
    // Money beside it is only a filler.
    if (texto.trimmed().isEmpty()) return {Money(), QStringLiteral("Tipos incompatíveis.")};
    return leNumero(texto);
}

// The days are the whole number the text starts with: "05" is 5, "5a" is 5.
Leitura diasDoTexto(QStringView texto)
{
    // The message stays empty for every text, so this reader refuses nothing. A result of 0 is
    // left to the AcimaDeZero rule that cartao sets on the days.
    return {Money::fromInteger(ValorNumerico(texto)), {}};
}

// QLatin1String takes each byte as one character, so the names must be plain ASCII: an accented
// letter in UTF-8 would come out as two characters. Accented headings therefore use
// QStringLiteral.
QStringList campos(std::initializer_list<const char*> nomes)
{
    QStringList out;
    for (const char* n : nomes)
        out << QLatin1String(n);
    return out;
}

CadastroDecl aliquota()
{
    CadastroDecl d;
    d.programa = QStringLiteral("cadastro_aliquota");
    const Linhas& l = kLinhas;
    d.campos = {
        l.campo("txt_codigo", "Có&digo da Alíquota", 0, 375, 2, Tipo::Digitos, "Codigo"),
        l.campo("txt_codigo_fiscal", "Código &Fiscal", 1, 375, 2, Tipo::Texto, "Codigo Fiscal"),
        l.campo("txt_nome", "Descrição do &Imposto", 2, 3375, 30, Tipo::Texto, "Nome"),
        // Any key: the rate's own point is not turned into a comma.
        l.campo("txt_aliquota", "&Alíquota do Imposto", 3, 735, 6, Tipo::Numero,
                "Aliquota do Imposto",
                {.numero = {.formatoSaida = QStringLiteral("##0.00"),
                            .leitor = &taxaDigitada,
                            .pontoEVirgula = false}}),
    };
    // The sign stands just right of the rate field: 2220 + 735 + 60 = 3015, in row 3. The 735 and
    // the 3 repeat the width and row given to txt_aliquota, so moving or resizing that field means
    // changing them here.
    d.rotulos = {{QStringLiteral("lbl_porcento"),
                  QStringLiteral("%"),
                  {l.esquerdaCampo + 735 + 60, l.topo + 3 * l.passo, 255, 255}}};
    d.grade.colunas = {{QStringLiteral("Código"), 700},
                       {QStringLiteral("Código Fiscal"), 660, {}, Alinhamento::Centro},
                       {QStringLiteral("Nome"), 4000},
                       {QStringLiteral("Alíquota do Imposto"), 1000}};
    // Same order as the columns above; a column added or moved there needs the same change here.
    d.grade.campos = campos({"Codigo", "Codigo Fiscal", "Nome", "Aliquota do Imposto"});
    d.grade.ordem = {QStringLiteral("Codigo")};
    // The 4 is the number of rows used in d.campos, 0 to 3. A field added on a new row must raise
    // it, or the frame is too short.
    arranja(d, 4, 6855);
    // The entity's operations take an empty text ahead of the code.
    d.chave.antes = [] { return QVariantList{QString()}; };
    // The rate has no rule in this list: its reader already refuses an empty text, and a typed 0
    // is let through.
    d.validacoes = {
        {QStringLiteral("txt_codigo"), Regra::AcimaDeZero,
         QStringLiteral("Informe o código da alíquota.")},
        {QStringLiteral("txt_codigo_fiscal"), Regra::Preenchido,
         QStringLiteral("Informe o código fiscal.")},
        {QStringLiteral("txt_nome"), Regra::Preenchido,
         QStringLiteral("Informe a descrição do imposto.")},
    };
    d.mensagens.codigoExiste = QStringLiteral("Já existe alíquota cadastrada com este código.");
    d.mensagens.nomeExiste = QStringLiteral("Existe outra alíquota cadastrada com o mesmo nome.");
    d.mensagens.exclusao.titulo = QStringLiteral("Exclusão de Registro!");
    d.focoInclusao = QStringLiteral("txt_codigo_fiscal");
    return d;
}

CadastroDecl cartao()
{
    CadastroDecl d;
    d.programa = QStringLiteral("cadastro_cartao");
    const Linhas& l = kLinhas;
    // The code is shown in two digits, so 5 reads "05", whereas the days use "#0" and drop a
    // leading zero.
    d.campos = {
        l.campo("txt_codigo", "Código", 0, 375, 2, Tipo::Digitos, "Codigo",
                {.formato = QStringLiteral("00")}),
        l.campo("txt_nome", "&Nome", 1, 3375, 30, Tipo::Texto, "Nome"),
        l.campo("txt_taxa_custo", "% da &taxa de custo", 2, 735, 6, Tipo::Valor, "Taxa de Custo",
                {.formato = QStringLiteral("##0.00"), .numero = {.pontoEVirgula = false}}),
        // Any key; "05" shows "5" once left.
        l.campo("txt_dias_prazo", "&Dias de prazo", 3, 375, 2, Tipo::Numero, "Dias de Prazo",
                {.formato = QStringLiteral("#0"),
                 .numero = {.leitor = &diasDoTexto, .pontoEVirgula = false}}),
    };
    d.grade.colunas = {{QStringLiteral("Código"), 700},
                       {QStringLiteral("Nome"), 2500},
                       {QStringLiteral("Taxa de Custo"), 1200},
                       {QStringLiteral("Dias de Prazo"), 1200}};
    d.grade.campos = campos({"Codigo", "Nome", "Taxa de Custo", "Dias de Prazo"});
    d.grade.ordem = {QStringLiteral("Nome")};
    arranja(d, 4, 6135);
    // All four fields are required here, and the rules on cost rate and days also turn away 0, so
    // a card without cost or without a term is not accepted.
    d.validacoes = {
        {QStringLiteral("txt_codigo"), Regra::AcimaDeZero,
         QStringLiteral("Informe o código do cartão.")},
        {QStringLiteral("txt_nome"), Regra::Preenchido,
         QStringLiteral("Informe o nome do cartão.")},
        {QStringLiteral("txt_taxa_custo"), Regra::AcimaDeZero,
         QStringLiteral("Informe o taxa de custo.")},
        {QStringLiteral("txt_dias_prazo"), Regra::AcimaDeZero,
         QStringLiteral("Informe a quantidade de dias de prazo.")},
    };
    d.mensagens.codigoExiste = QStringLiteral("Já existe cartão cadastrado com este código.");
    d.mensagens.nomeExiste = QStringLiteral("Existe outro cartão cadastrado com o mesmo nome.");
    // First and Last on no card say nothing.
    d.mensagens.naoHaRegistro.texto.clear();
    return d;
}

// New proposes the same text for the order as for the code.
class CadastroComposicaoCaixa : public Cadastro
{
  public:
    using Cadastro::Cadastro;

  protected:
    void PreparaInclusao() override
    {
        // The base class must run first: it puts the new code in its field, and copying earlier
        // would take whatever text was there before.
        Cadastro::PreparaInclusao();
        // Neither lookup is checked for null, so this class needs a declaration that has both
        // fields. The copy is made once; a later change to the code leaves the order as it is.
        campo(QStringLiteral("txt_ordem"))
            ->defineTexto(campo(QStringLiteral("txt_codigo"))->texto());
    }
};

CadastroDecl composicaoCaixa()
{
    CadastroDecl d;
    d.programa = QStringLiteral("cadastro_composicao_caixa");
    const Linhas& l = kLinhas;
    d.campos = {
        l.campo("txt_codigo", "Có&digo", 0, 435, 3, Tipo::Digitos, "Codigo"),
        l.campo("txt_nome", "&Nome", 1, 3375, 30, Tipo::Texto, "Nome"),
        l.campo("txt_ordem", "O&rdem", 2, 435, 3, Tipo::Digitos, "Ordem"),
        l.campo("txt_configuracao", "Con&figuração", 3, 3375, 30, Tipo::Texto, "Configuracao"),
    };
    d.grade.colunas = {{QStringLiteral("Código"), 700},
                       {QStringLiteral("Nome"), 3000},
                       {QStringLiteral("Ordem"), 700},
                       {QStringLiteral("Configuração"), 1100}};
    d.grade.campos = campos({"Codigo", "Nome", "Ordem", "Configuracao"});
    // The list follows the order number, which the user can set apart from the code.
    d.grade.ordem = {QStringLiteral("Ordem")};
    arranja(d, 4, 6135);
    // Configuracao has no rule, so this list lets it stay empty.
    d.validacoes = {
        {QStringLiteral("txt_codigo"), Regra::AcimaDeZero,
         QStringLiteral("Informe o código da composição de caixa.")},
        {QStringLiteral("txt_nome"), Regra::Preenchido,
         QStringLiteral("Informe o nome da composição de caixa.")},
        {QStringLiteral("txt_ordem"), Regra::AcimaDeZero,
         QStringLiteral("Informe a ordem da composição de caixa.")},
    };
    d.mensagens.codigoExiste =
        QStringLiteral("Já existe composição de caixa cadastrada com este código.");
    d.mensagens.nomeExiste =
        QStringLiteral("Existe outra composição de caixa cadastrada com o mesmo nome.");
    // Every item is active from its insert on; this screen never changes it.
    d.fixosNaInclusao = {{QStringLiteral("Ativo"), true}};
    return d;
}

} // namespace

QWidget* criaCadastroAliquota(const QString&)
{
    return new Cadastro(aliquota());
}

QWidget* criaCadastroCartao(const QString&)
{
    return new Cadastro(cartao());
}

QWidget* criaCadastroComposicaoCaixa(const QString&)
{
    // A plain Cadastro would show the same fields but leave the order without its proposal.
    return new CadastroComposicaoCaixa(composicaoCaixa());
}

} // namespace qpx::screens
