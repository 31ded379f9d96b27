/*
 * Declares the customer register as data for the generic Cadastro widget: two columns of fields, a
 * proposed code, the checks and the messages. The due-date list is the one part with logic of its
 * own. Its query and its item text are passed as functions, and they depend on each other, because
 * the text reads by name the columns that the query selects. CPF and CNPJ are verified twice
 * through the shared people helpers, on leaving the field and again among the validations.
 */
#include "screens/people/cadastro_cliente.h"

#include "data/acesso.h"
#include "data/database.h"
#include "data/entities/cliente.h"
#include "screens/people/pessoas.h"
#include "services/format.h"

namespace qpx::screens {

namespace {

using pessoas::kDireita;
using pessoas::kEsquerda;

// "1 - Dia 01 a 10 V. 15  |  Dia 11 a 20 V. 25  |  Dia 21 a 31 V. 05"
QString textoDoVencimento(const Recordset& rs)
{
    // Reads one day of a period by its column name, such as "Dia 2 Final", and pads it to two
    // digits: 5 becomes "05". An empty column converts to 0, so an unused third period is still
    // listed, with zeros.
    auto dia = [&rs](int periodo, const char* parte) {
        const QString coluna = QStringLiteral("Dia %1 %2").arg(periodo).arg(QLatin1String(parte));
        return FormatInteger(rs.field(coluna).value.toLongLong(), "00");
    };
    QStringList periodos;
    for (int p = 1; p <= 3; ++p)
        periodos << dia(p, "Inicial") + QStringLiteral(" a ") + dia(p, "Final") +
                        QStringLiteral(" V. ") + dia(p, "Vencimento");
    // The word "Dia " reaches the first period through the prefix and the other two through the
    // separator; changing only one of them makes the periods look different.
    return rs.field(QStringLiteral("Codigo")).value.toString() + QStringLiteral(" - Dia ") +
           periodos.join(QStringLiteral("  |  Dia "));
}

// Selects the code and the nine day columns, exactly those textoDoVencimento looks up. The day
// names contain blanks, so each goes through the dialect's id to be written as an identifier for
// the database in use.
FonteLista vencimentos()
{
    const Dialect& d = acessoDados().dialect();
    QStringList colunas = {QStringLiteral("Codigo")};
    for (int p = 1; p <= 3; ++p)
        for (const char* parte : {"Inicial", "Final", "Vencimento"})
            colunas << d.id(QStringLiteral("Dia %1 %2").arg(p).arg(QLatin1String(parte)));
    return {QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) +
            QStringLiteral(" FROM Vencimento ORDER BY Codigo")};
}

CadastroDecl declaracaoCliente()
{
    // The user sees the composed text of the periods, but the value tied to "Codigo do Vencimento"
    // is the Codigo column, so the wording can change without touching stored records.
    const AjustesLista vencimento{.fonte = &vencimentos,
                                  .textoDoItem = &textoDoVencimento,
                                  .colunaValor = QStringLiteral("Codigo"),
                                  .abreAoEntrar = true};

    CadastroDecl d;
    d.programa = QStringLiteral("cadastro_cliente");
    d.largura = 14130;
    d.altura = 5055;
    d.dados = {120, 60, 13890, 3900};
    // E places fields in the left column and D in the right. The number after each caption is the
    // row, 0 to 9 in both columns, so two fields of one column must not share a number.
    const Linhas &E = kEsquerda, &D = kDireita;
    d.campos = {
        E.campo("txt_codigo", "Código do cliente", 0, 795, 6, Tipo::Digitos, "Codigo"),
        E.campo("txt_razao_social", "Razão social", 1, 4455, 40, Tipo::Texto, "Razao Social"),
        E.campo("txt_endereco", "Endereço", 2, 4455, 40, Tipo::Texto, "Endereco"),
        E.campo("txt_bairro", "Bairro", 3, 3375, 30, Tipo::Texto, "Bairro"),
        E.campo("txt_cidade", "Cidade", 4, 2295, 20, Tipo::Texto, "Cidade"),
        E.campo("txt_uf", "Estado", 5, 375, 2, Tipo::Texto, "UF"),
        E.campo("msk_cep", "C.E.P.", 6, 1095, 10, Tipo::Mascara, "CEP",
                {.mascara = {.mascara = pessoas::kMascaraCep}}),
        E.campo("txt_telefone", "Telefone ", 7, 1575, 15, Tipo::Telefone, "Telefone"),
        E.campo("msk_cpf", "C.P.F.", 8, 1455, 14, Tipo::Mascara, "CPF",
                {.aoSair = &pessoas::cpfAoSair,
                 .mascara = {.mascara = QStringLiteral("###.###.###-##")}}),
        E.campo("txt_identidade", "Identidade", 9, 1575, 14, Tipo::Texto, "Identidade"),
        D.campo("txt_orgao_emissor", "Órgão Emissor", 0, 1215, 10, Tipo::Texto, "Orgao Emissor"),
        D.campo("msk_cgc", "C.G.C.", 1, 1815, 18, Tipo::Mascara, "CGC",
                {.aoSair = &pessoas::cnpjAoSair, .mascara = {.mascara = pessoas::kMascaraCnpj}}),
        // A new customer gets duplicates printed unless told otherwise.
        D.campo("chk_imprime_duplicata", "Imp. Duplicata", 2, 0, 0, Tipo::Marca,
                "Imprime Duplicata", {.aposLimpar = true}),
        D.campo("txtInscricaoEstadual", "Inscrição Estadual", 3, 1335, 12, Tipo::Texto,
                "Inscricao Estadual"),
        D.campo("chk_inativo", "Cliente Inativo", 4, 0, 0, Tipo::Marca, "Inativo"),
        D.campo("cbo_vencimento", "Tipo de Vencimento", 5, 5175, 0, Tipo::Lista,
                "Codigo do Vencimento", {.lista = vencimento}),
        D.campo("cbo_convenio", "Convênio", 6, 3375, 0, Tipo::Lista, "Codigo do Convenio",
                {.lista = pessoas::listaConfirmada("Convenio")}),
        D.campo("cbo_empresa", "Empresa", 7, 4455, 0, Tipo::Lista, "Empresa",
                {.lista = pessoas::listaConfirmada("Empresas")}),
        D.campo("txtEmail", "Email", 8, 4455, 40, Tipo::Texto, "Email"),
        D.campo("txtFormaPagamento", "Forma de Pagamento", 9, 4455, 40, Tipo::Texto,
                "Forma de Pagamento"),
    };
    // The top follows from the data frame: 60 + 3900 + 120 = 4080, and 975 more gives the form
    // height of 5055. These figures are fixed, so extra rows mean changing all of them by hand.
    d.botoes = BotoesDecl::linha(4080, 4740, true);
    // The entity's next free code, as a plain number.
    d.chave.proposta = Proposta::Propria;
    d.chave.propostaCabeNoCampo = true;
    // The cast is not checked at run time: the entity behind this register must really be a
    // ClienteEntity, or the call has undefined behaviour. The lambda captures nothing and works
    // only on the form it receives.
    d.chave.propoe = [](Cadastro& c) {
        return QString::number(static_cast<ClienteEntity&>(c.entidade()).ProximoCodigo());
    };
    // Fields without an entry here, such as identity, state registration, e-mail and form of
    // payment, may be left empty. The three lists need a chosen item, so a customer cannot be
    // saved without due-date type, agreement and company.
    d.validacoes = {
        {QStringLiteral("txt_codigo"), Regra::AcimaDeZero,
         QStringLiteral("Informe o código do cliente.")},
        {QStringLiteral("txt_razao_social"), Regra::Preenchido,
         QStringLiteral("Informe a razão social do cliente.")},
        {QStringLiteral("txt_endereco"), Regra::Preenchido, QStringLiteral("Informe o endereço.")},
        {QStringLiteral("txt_bairro"), Regra::Preenchido, QStringLiteral("Informe o bairro.")},
        {QStringLiteral("txt_cidade"), Regra::Preenchido, QStringLiteral("Informe a cidade.")},
        {QStringLiteral("txt_uf"), Regra::Preenchido, QStringLiteral("Informe a sígla do estado.")},
        // The CEP read as a number from its start: the empty form reads 0.
        {QStringLiteral("msk_cep"), Regra::AoMenos, QStringLiteral("Informe o cep."), {}, 1},
        {QStringLiteral("txt_telefone"), Regra::Preenchido, QStringLiteral("Informe o telefone.")},
        {QStringLiteral("cbo_vencimento"), Regra::ItemEscolhido,
         QStringLiteral("Informe o vencimento.")},
        {QStringLiteral("cbo_convenio"), Regra::ItemEscolhido,
         QStringLiteral("Informe o convênio.")},
        {QStringLiteral("cbo_empresa"), Regra::ItemEscolhido, QStringLiteral("Informe a empresa.")},
        // Ok pressed in the CPF or CNPJ field leaves no field: the check runs
        // here too, with its own message, so no wrong number is ever stored.
        {QStringLiteral("msk_cpf"),
         Regra::Predicado,
         {},
         {},
         0,
         [](const Cadastro& c) { return pessoas::cpfConfere(*c.campo("msk_cpf")); }},
        {QStringLiteral("msk_cgc"),
         Regra::Predicado,
         {},
         {},
         0,
         [](const Cadastro& c) { return pessoas::cnpjConfere(*c.campo("msk_cgc")); }},
    };
    d.mensagens.codigoExiste = QStringLiteral("Já existe cliente cadastrado com este código.");
    d.mensagens.nomeExiste = QStringLiteral("Já existe cliente cadastrado com este nome.");
    // Names the field that stands for the customer's name, to which the duplicate-name message
    // above refers; the payroll tables clear this setting instead.
    d.campoNome = QStringLiteral("txt_razao_social");
    // A new record starts at the company name because the code has already been proposed.
    d.focoInclusao = QStringLiteral("txt_razao_social");
    d.focoAlteracao = QStringLiteral("txt_razao_social");
    d.mensagens.exclusao = {QStringLiteral("Deseja Realmente Excluir Este Registro?"),
                            QStringLiteral("Exclusão de Registro!")};
    return d;
}

} // namespace

// The argument is not used, as the declaration carries the program name. The widget has no parent
// when it is returned, so its lifetime is up to the caller.
QWidget* criaCadastroCliente(const QString&)
{
    return new Cadastro(declaracaoCliente());
}

} // namespace qpx::screens
