/*
 * Describes the user register as data and hands it to the generic Cadastro screen, which does all
 * the work; no subclass or handler is added here. The factory builds one declaration, and that
 * declaration takes its access levels from a helper that pairs each padded text with its number.
 * Fields, validations and messages are tied together by control names, so a renamed control must
 * be changed in each place that quotes it.
 */
#include "screens/access/cadastro_usuario.h"

#include "screens/framework/cadastro.h"

namespace qpx::screens {

namespace {

constexpr Linhas kLinhas{
    .topo = 240, .passo = 420, .esquerdaRotulo = 120, .larguraRotulo = 1575, .esquerdaCampo = 1740};

// The access levels in the order the list shows them, each text padded to 15
// characters as the suite stores and compares them.
QList<ItemLista> niveisDeAcesso()
{
    // The numbers do not follow the list order: Digitação stands second but carries 5. Reordering
    // the rows is harmless to the numbers, yet it changes which item a list index means.
    const std::pair<const char*, int> niveis[] = {{"Desenvolvimento", 1},
                                                  {"Digitação", 5},
                                                  {"Diretoria", 2},
                                                  {"Gerência", 3},
                                                  {"Operação", 4}};
    QList<ItemLista> itens;
    // Decoding comes before padding so that characters are counted, not bytes: "Digitação" has 9
    // characters and gets 6 spaces, while "Desenvolvimento" already fills all 15.
    for (const auto& [texto, numero] : niveis)
        itens << ItemLista{QString::fromUtf8(texto).leftJustified(15), numero};
    return itens;
}

CadastroDecl declaracaoUsuario()
{
    CadastroDecl d;
    d.programa = QStringLiteral("cadastro_usuario");
    d.largura = 7035;
    d.altura = 4395;
    d.bordaFixa = true;
    d.dados = {120, 120, 6795, 3195};
    const AjustesLista situacoes{
        .itens = {{QStringLiteral("Ativo"), QStringLiteral("A"), QStringLiteral("opt_situacao_0")},
                  {QStringLiteral("Inativo"), QStringLiteral("I"),
                   QStringLiteral("opt_situacao_1")}},
        // Any situation but "A" is shown inactive.
        .itemDesconhecido = 1};
    // The fallback index counts from 0, so 4 is Operação, the fifth item; it must follow any
    // change to the list of levels.
    const AjustesLista niveis{.itens = niveisDeAcesso(),
                              .abreAoEntrar = true,
                              // A level no item carries shows the last one.
                              .itemDesconhecido = 4};
    // Clearing the fields leaves the situation at "A", so a blank form starts as an active user.
    d.campos = {
        kLinhas.campo("txt_codigo", "Código do Usuário", 0, 435, 2, Tipo::Digitos, "Codigo"),
        kLinhas.campo("txt_nome", "Nome do Usuário", 1, 4455, 40, Tipo::Texto, "Nome"),
        kLinhas.campo("msk_hora_entrada", "Hora de Entrada", 2, 735, 5, Tipo::Hora, "HoraEntrada"),
        kLinhas.campo("msk_hora_saida", "Hora de Saida", 3, 735, 5, Tipo::Hora, "HoraSaida"),
        kLinhas.campo("opt_situacao", "Situação", 4, 2535, 0, Tipo::Opcao, "Situacao",
                      {.aposLimpar = QStringLiteral("A"), .lista = situacoes}),
        kLinhas.campo("cbo_nivel_acesso", "Nível de Acesso", 5, 2295, 0, Tipo::Lista, "NivelAcesso",
                      {.lista = niveis}),
        kLinhas.campo("txt_senha", "Senha", 6, 1335, 10, Tipo::Senha, "Senha"),
    };
    // Picked by position: index 3 is msk_hora_saida, and a field inserted above it would shift
    // this adjustment to another label.
    d.campos[3].posRotulo.esquerda = 180;
    d.botoes = BotoesDecl::linha(3420, 4740, false);
    // Codes are proposed without leading zeros, 7 rather than 07.
    d.chave.padrao = QStringLiteral("0");
    // In the situation's entry the blanks hold the places of the accepted values, a number and a
    // predicate, so that the button name lands in its own member.
    d.validacoes = {
        {QStringLiteral("txt_codigo"), Regra::AcimaDeZero,
         QStringLiteral("Informe o código do usuário.")},
        {QStringLiteral("txt_nome"), Regra::Preenchido,
         QStringLiteral("Informe o nome do usuário.")},
        {QStringLiteral("msk_hora_entrada"), Regra::MascaraCompleta,
         QStringLiteral("Informe a hora de entrada corretamento.\nExemplo 08:00")},
        {QStringLiteral("msk_hora_saida"), Regra::MascaraCompleta,
         QStringLiteral("Informe a hora de saida corretamento.\nExemplo 18:00")},
        {QStringLiteral("opt_situacao"),
         Regra::Preenchido,
         QStringLiteral("Escolha a situação."),
         {},
         0,
         {},
         QStringLiteral("opt_situacao_0")},
        {QStringLiteral("cbo_nivel_acesso"), Regra::ItemEscolhido,
         QStringLiteral("Selecione o nível de acesso.")},
        {QStringLiteral("txt_senha"), Regra::Preenchido,
         QStringLiteral("Informe a senha do usuário.")},
    };
    d.mensagens.codigoExiste = QStringLiteral("Já usuário cadastrado com este código.");
    d.mensagens.nomeExiste = QStringLiteral("Já existe usuário cadastrado com este nome.");
    d.mensagens.exclusao = {QStringLiteral("Deseja Realmente Excluir Este Registro?"),
                            QStringLiteral("Exclusão de Registro!")};
    d.mostraSempre = true;
    return d;
}

} // namespace

QWidget* criaCadastroUsuario(const QString&)
{
    return new Cadastro(declaracaoUsuario());
}

} // namespace qpx::screens
