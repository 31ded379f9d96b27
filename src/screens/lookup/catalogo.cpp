/*
 * Describes a fixed set of database lookups as data. Each builder fills one ConsultaDecl with the
 * parts of a query, the field and operator a search starts with, and the grid's headings and
 * widths. catalogo() runs the builders once, on first use, and keeps the results;
 * declaracaoConsulta() finds one by its nome and returns a pointer into that list. `selecao` and
 * `colunas` are matched by position, so a column added, moved or removed in one must be changed in
 * the other. No query is run here: a "?" in `onde` still needs its value from whoever runs it.
 */
#include "screens/lookup/catalogo.h"

namespace qpx::lookup {

namespace {

// These are ordinary objects built at program start-up, and the builders copy them. catalogo()
// must therefore not be called from the static initialisers of another source file, which may run
// before these two texts exist.
const QString kSemelhante = QStringLiteral("Semelhante");
const QString kMaiorIgual = QStringLiteral("Maior Igual");

// Sets no `onde`, so nothing in the declaration narrows the rows to one company. Suppliers of
// different companies can share the list, and no column shows which company a row belongs to.
ConsultaDecl fornecedor()
{
    ConsultaDecl d;
    d.nome = QStringLiteral("consulta_fornecedor");
    d.titulo = QStringLiteral("Consulta de Fornecedores");
    d.tabela = QStringLiteral("Fornecedor");
    d.colunaZero = QStringLiteral("Empresa");
    // Every company's suppliers.
    d.selecao = QStringList{"Codigo",
                            "Nome",
                            "Endereco",
                            "Bairro",
                            "Cidade",
                            "UF",
                            "CEP",
                            "Telefone",
                            "[Telefone 2]",
                            "Fax",
                            "Vendedor",
                            "CGC",
                            "[Inscricao Estadual]",
                            "[Codigo da Conta]",
                            "[Conta Contabil]"};
    d.de = QStringLiteral("Fornecedor");
    d.ordem = QStringLiteral("Nome");
    // The starting field, operator and condition are one set: here the search opens on the name
    // with the operator "Semelhante" and the condition "A". Changing the field to a numeric one
    // calls for another operator and condition as well, as in conversaoMedicao.
    d.campoPadrao = QStringLiteral("Nome");
    d.operadorPadrao = kSemelhante;
    d.condicaoPadrao = QStringLiteral("A");
    // Fifteen headings for fifteen selected columns. The text may differ from the column name, as
    // with CGC, shown as CNPJ in twelfth place; only the position ties them together.
    d.colunas = {{"Código", 550},
                 {"Nome", 3000},
                 {"Endereço", 2000},
                 {"Bairro", 2000},
                 {"Cidade", 1600},
                 {"UF", 300},
                 {"CEP", 800},
                 {"Telefone 1", 1200},
                 {"Telefone 2", 1200},
                 {"FAX", 1200},
                 {"Vendedor", 2000},
                 {"CNPJ", 1400},
                 {"Inscricao Estadual", 1400},
                 {"Código Conta", 550},
                 {"N. Conta Contabil", 1000}};
    return d;
}

// Like the suppliers, customers are not limited to one company or to active ones. Empresa and
// Inativo are selected as columns instead, so that the rows can be told apart in the grid.
ConsultaDecl cliente()
{
    ConsultaDecl d;
    d.nome = QStringLiteral("consulta_cliente");
    d.titulo = QStringLiteral("Consulta de Clientes");
    d.tabela = QStringLiteral("Cliente");
    // Not the first column of the result: `selecao` starts with Codigo, and Empresa comes
    // sixteenth. Keep the two apart when changing either.
    d.colunaZero = QStringLiteral("Empresa");
    d.selecao = QStringList{"Codigo",
                            "[Razao Social]",
                            "Endereco",
                            "Bairro",
                            "Cidade",
                            "UF",
                            "CEP",
                            "Telefone",
                            "CGC",
                            "[Inscricao Estadual]",
                            "CPF",
                            "Identidade",
                            "[Orgao Emissor]",
                            "[Codigo do Vencimento]",
                            "[Codigo do Convenio]",
                            "Empresa",
                            "Inativo",
                            "[Imprime Duplicata]",
                            "Email",
                            "[Forma de Pagamento]"};
    d.de = QStringLiteral("Cliente");
    d.ordem = QStringLiteral("[Razao Social]");
    // The brackets are part of the name, because the column name contains a space; without them
    // the SQL would read it as two words.
    d.campoPadrao = QStringLiteral("[Razao Social]");
    d.operadorPadrao = kSemelhante;
    d.condicaoPadrao = QStringLiteral("A");
    d.colunas = {{"Código", 550},
                 {"Razão Social", 3000},
                 {"Endereço", 2000},
                 {"Bairro", 2000},
                 {"Cidade", 1600},
                 {"UF", 300},
                 {"CEP", 800},
                 {"Telefone", 1200},
                 {"CGC", 1400},
                 {"Inscrição Estadual", 1400},
                 {"CPF", 1200},
                 {"Identidade", 1000},
                 {"Órgão Emissor", 800},
                 {"Código Venc.", 550},
                 {"Código Convênio", 800},
                 {"Empresa", 700},
                 {"Inativo", 1100},
                 {"Imprime Duplicata", 1100},
                 {"Email", 2000},
                 {"Forma de Pagamento", 2000}};
    return d;
}

// Lists the people covered by an agreement together with the agreement's name, which comes from a
// second table. Both tables have a Nome column, so the columns are qualified and the person's name
// gets an alias of its own.
ConsultaDecl clienteConveniado()
{
    ConsultaDecl d;
    d.nome = QStringLiteral("consulta_cliente_conveniado");
    d.titulo = QStringLiteral("Consulta de Clientes Conveniados");
    d.tabela = QStringLiteral("Cliente_Conveniado");
    d.colunaZero = QStringLiteral("Codigo do Convenio");
    d.selecao = QStringList{"Cliente_Conveniado.[Codigo do Convenio]", "Convenio.Nome as Nome",
                            "Cliente_Conveniado.[Codigo do Conveniado]",
                            "Cliente_Conveniado.Nome As NomeConveniado"};
    d.de = QStringLiteral("Cliente_Conveniado, Convenio");
    // This condition is what joins the two tables. Without it each person would be paired with
    // every agreement; with it, a person whose agreement code has no row in Convenio is not
    // listed.
    d.onde = QStringLiteral("Convenio.Codigo = Cliente_Conveniado.[Codigo do Convenio]");
    // Rows are sorted by the person's name, while the plain alias Nome in `selecao` belongs to the
    // agreement.
    d.ordem = QStringLiteral("Cliente_Conveniado.Nome");
    d.campoPadrao = QStringLiteral("Nome");
    d.operadorPadrao = kSemelhante;
    d.condicaoPadrao = QStringLiteral("A");
    d.colunas = {{"Código do Convênio", 1000},
                 {"Convênio", 2000},
                 {"Código do Conveniado", 1000},
                 {"Nome do Conveniado", 3000}};
    // Counted from zero, columns 0 and 2 are the two codes, agreement and person; columns 1 and 3
    // are their names. Reordering `selecao` would change which values these positions stand for.
    d.devolucao = Devolucao::Colunas0e2;
    return d;
}

// One row per measure, with a reading for each of four tanks beside it. The order, the starting
// field and the first column are all Medida, so the grid reads as a conversion table.
ConsultaDecl conversaoMedicao()
{
    ConsultaDecl d;
    d.nome = QStringLiteral("consulta_conversao_medicao");
    d.titulo = QStringLiteral("Consulta de Tabela de Conversão de Medição de Tanques");
    d.tabela = QStringLiteral("Conversao_Medicao_Combustivel");
    d.colunaZero = QStringLiteral("Medida");
    // Every company's readings.
    d.selecao = QStringList{"Medida", "[Medicao tanque 10]", "[Medicao tanque 15]",
                            "[Medicao tanque 20]", "[Medicao tanque 30]"};
    d.de = QStringLiteral("Conversao_Medicao_Combustivel");
    d.ordem = QStringLiteral("Medida");
    d.campoPadrao = QStringLiteral("Medida");
    // A measure is a number, so the search starts with "Maior Igual" and "0", which asks for the
    // measures from zero upwards.
    d.operadorPadrao = kMaiorIgual;
    d.condicaoPadrao = QStringLiteral("0");
    d.colunas = {{"Medida", 800},
                 {"Medição Tanque 10.000", 1200},
                 {"Medicao Tanque 15", 1200},
                 {"Medição Tanque 20.000", 1200},
                 {"Medição Tanque 30.000", 1200}};
    return d;
}

// Joins each dependant to the employee and to the kind of dependence, so that the grid can show
// names beside the codes.
ConsultaDecl dependente()
{
    ConsultaDecl d;
    d.nome = QStringLiteral("consulta_dependente");
    d.titulo = QStringLiteral("Consulta de Dependentes");
    d.tabela = QStringLiteral("Dependente");
    d.colunaZero = QStringLiteral("Empresa");
    d.selecao = QStringList{"Dependente.[Codigo do Dependente]",
                            "Dependente.Nome",
                            "Dependente.[Codigo do Funcionario]",
                            "Funcionario.Nome As NomeFuncionario",
                            "Dependente.[Data de Nascimento]",
                            "Grau_Dependencia.Nome As NomeGrauDependencia",
                            "Dependente.Invalido"};
    // An inner join of three tables: a dependant whose employee or degree of dependence has no
    // matching row is left out of the list.
    d.de = QStringLiteral("Dependente, Funcionario, Grau_Dependencia");
    // Employee codes repeat from company to company: the dependant belongs to
    // the employee of its own company.
    d.onde = QStringLiteral("Funcionario.Empresa = ?"
                            "   AND Funcionario.Codigo = Dependente.[Codigo do Funcionario]"
                            "   AND Dependente.Empresa = Funcionario.Empresa"
                            "   AND Grau_Dependencia.Codigo = Dependente.[Grau de Dependencia]");
    d.ordem = QStringLiteral("Dependente.Nome");
    d.campoPadrao = QStringLiteral("Nome");
    d.operadorPadrao = kSemelhante;
    d.condicaoPadrao = QStringLiteral("A");
    d.colunas = {{"Código do Dependente", 1000},
                 {"Nome do Dependente", 3000},
                 {"Código do Funcionário", 900},
                 {"Nome do Funcionário", 3000},
                 {"Data de Nascimento", 1000},
                 {"Grau de Dependência", 2000},
                 {"Inválido", 900, FormatoCelula::SimNao}};
    // Column 2 is the employee's code and column 0 the dependant's, so the order named here is the
    // employee first, although the grid shows the dependant first.
    d.devolucao = Devolucao::Colunas2e0;
    return d;
}

// Unlike the customer and supplier lookups, this one is limited to a single company. Its 26
// selected columns and 26 headings must be counted together when one is changed.
ConsultaDecl funcionario()
{
    ConsultaDecl d;
    d.nome = QStringLiteral("consulta_funcionario");
    d.titulo = QStringLiteral("Consulta de Funcionários");
    d.tabela = QStringLiteral("Funcionario");
    d.colunaZero = QStringLiteral("Empresa");
    d.selecao = QStringList{"Codigo",
                            "Nome",
                            "Endereco",
                            "Bairro",
                            "Cidade",
                            "UF",
                            "CEP",
                            "CPF",
                            "Identidade",
                            "[Orgao Emissor]",
                            "Telefone",
                            "Cargo",
                            "Situacao",
                            "PIS",
                            "[Carteira de Trabalho]",
                            "[Serie da Carteira de Trabalho]",
                            "CNH",
                            "[Titulo de Eleitor]",
                            "[Numero da Reservista]",
                            "Sexo",
                            "[Grau de Instrucao]",
                            "[Data de Nascimento]",
                            "[Data de Admissao]",
                            "[Data de Demissao]",
                            "[Estado Civil]",
                            "Dependente"};
    d.de = QStringLiteral("Funcionario");
    // The one placeholder takes the company's code, so whoever runs the query has to supply
    // exactly one value for it.
    d.onde = QStringLiteral("Empresa = ?");
    d.ordem = QStringLiteral("Nome");
    d.campoPadrao = QStringLiteral("Nome");
    d.operadorPadrao = kSemelhante;
    d.condicaoPadrao = QStringLiteral("A");
    d.colunas = {{"Código", 550},
                 {"Nome", 3000},
                 {"Endereço", 2000},
                 {"Bairro", 2000},
                 {"Cidade", 1600},
                 {"UF", 300},
                 {"CEP", 800},
                 {"CPF", 1200},
                 {"Identidade", 1000},
                 {"Órgão Emissor", 800},
                 {"Telefone", 1200},
                 {"Cargo", 1400},
                 {"Situação", 800},
                 {"Código do PIS", 1400},
                 {"Carteira de Trabalho", 1400},
                 {"Série da CTPS", 1400},
                 {"Número da CNH", 1400},
                 {"Título de Eleitor", 1400},
                 {"Número da Reservista", 1400},
                 {"Sexo", 450},
                 {"Grau de Instrução", 1400},
                 {"Data de Nascimento", 1000},
                 {"Data de Admissão", 1000},
                 {"Data de Demissão", 1000},
                 {"Estado Civil", 1400},
                 {"Número de Dependente", 1200}};
    d.escolhaComUmClique = true;
    return d;
}

// Brings together the product, its stock in one company, and the names of its group and subgroup.
// The joins are inner ones: a product without a stock row for that company, or without a matching
// group or subgroup, does not appear.
ConsultaDecl produto()
{
    ConsultaDecl d;
    d.nome = QStringLiteral("consulta_produto");
    d.titulo = QStringLiteral("Consulta de Produtos");
    d.tabela = QStringLiteral("Produto");
    d.colunaZero = QStringLiteral("Codigo");
    d.selecao = QStringList{"Produto.Codigo",
                            "Produto.Nome",
                            "Produto.Unidade",
                            "Produto.[Preco de Custo]",
                            "Produto.[Margem de Lucro Desejada]",
                            "Produto.[Preco de Venda]",
                            "Estoque.Quantidade",
                            "Grupo.Nome As NomeGrupo",
                            "Sub_Grupo.Nome As NomeSubGrupo",
                            "Produto.Comissao",
                            "Produto.[Codigo de Barra]"};
    d.de = QStringLiteral("Produto, Estoque, Grupo, Sub_Grupo");
    // "+ 0" keeps the engines from starting at the company's stock rows (all
    // of them, in a one-company database) and sorting them: they walk the
    // products in name order instead, and the first page comes at once.
    d.onde = QStringLiteral("Grupo.Codigo = Produto.[Codigo do Grupo]"
                            "   AND Sub_Grupo.Codigo = Produto.[Codigo do SubGrupo]"
                            "   AND Estoque.Empresa + 0 = ?"
                            "   AND Estoque.[Codigo do Produto2] = Produto.Codigo");
    d.ordem = QStringLiteral("Produto.Nome");
    d.campoPadrao = QStringLiteral("Nome");
    d.operadorPadrao = kSemelhante;
    d.condicaoPadrao = QStringLiteral("A");
    d.alturaCabecalho = 650;
    // A width of 1, against 450 to 3600 for the others, leaves cost price, margin, quantity and
    // commission practically out of sight. They still hold their places, so the columns after them
    // keep their positions; deleting one would shift the rest.
    d.colunas = {{"Código", 600},
                 {"Nome do Produto", 3600},
                 {"Un.", 450},
                 {"Preço de Custo", 1},
                 {"Mardem de Lucro Desejada", 1},
                 {"Preço de Venda", 1000},
                 {"Quantidade", 1},
                 {"Grupo", 2000},
                 {"SubGrupo", 2000},
                 {"Comissão", 1, FormatoCelula::SimNao},
                 {"Código de Barra", 1300}};
    d.somenteAtivosPeloRetorno = true;
    // The barcode is also the last selected column, under the same bracketed name but qualified
    // there with its table; a rename has to reach both places.
    d.campoVoltaACondicao = QStringLiteral("[Codigo de Barra]");
    return d;
}

// Lists programs by their menu name. There is no condition and no placeholder, so the query needs
// no company.
ConsultaDecl programa()
{
    ConsultaDecl d;
    d.nome = QStringLiteral("consulta_programa");
    d.titulo = QStringLiteral("Consulta de Programas");
    d.tabela = QStringLiteral("Programa");
    d.colunaZero = QStringLiteral("Codigo");
    d.selecao = QStringList{
        "[Nome para Menu]", "Observacao", "[Nome Interno]", "[Nome no Disco]", "Configuravel",
        "Codigo",           "Tipo"};
    d.de = QStringLiteral("Programa");
    // The second name settles the order among programs that share the same menu name, or have
    // none.
    d.ordem = QStringLiteral("[Nome para Menu], [Nome Interno]");
    d.campoPadrao = QStringLiteral("[Nome para Menu]");
    d.operadorPadrao = kSemelhante;
    d.condicaoPadrao = QStringLiteral("A");
    d.colunas = {{"Nome para Menu", 3000},
                 {"Observação", 3000},
                 {"Nome Interno", 3000},
                 {"Nome no Disco", 3000},
                 {"Configurável", 1000},
                 {"Código", 600},
                 {"Tipo", 400}};
    // Column 3, counted from zero, is [Nome no Disco], not the code, which sits in column 5.
    d.devolucao = Devolucao::TextoColuna3;
    return d;
}

// One row holds the payroll figures of a month: minimum wage, family allowance and four ranges,
// each with a start, an end and a percentage. The headings are laid out three to a line here, so
// each range fills one line.
ConsultaDecl tabelaFolha()
{
    ConsultaDecl d;
    d.nome = QStringLiteral("consulta_tabela_folha");
    d.titulo = QStringLiteral("Consulta Tabela da Folha de Pagamento");
    d.tabela = QStringLiteral("Tabela_Folha");
    // Again not the first selected column, which is [Mes Ano].
    d.colunaZero = QStringLiteral("Salario Minimo");
    d.selecao = QStringList{"[Mes Ano]",
                            "[Salario Minimo]",
                            "[Cesta Basica]",
                            "[Salario Familia 1]",
                            "[Salario Familia Acima de]",
                            "[Salario Familia 2]",
                            "[Valor Inicial 1]",
                            "[Valor Final 1]",
                            "[Percentual 1]",
                            "[Valor Inicial 2]",
                            "[Valor Final 2]",
                            "[Percentual 2]",
                            "[Valor Inicial 3]",
                            "[Valor Final 3]",
                            "[Percentual 3]",
                            "[Valor Inicial 4]",
                            "[Valor Final 4]",
                            "[Percentual 4]",
                            "[Observacao 1]",
                            "[Observacao 2]",
                            "[Observacao 3]"};
    d.de = QStringLiteral("Tabela_Folha");
    d.ordem = QStringLiteral("[Mes Ano]");
    d.campoPadrao = QStringLiteral("[Mes Ano]");
    d.operadorPadrao = kMaiorIgual;
    // Replaces the fixed condicaoPadrao text that the other lookups set. It goes with the Mes
    // setting of selecaoCondicao below and with the month as starting field, so the three should
    // change together.
    d.condicaoPadraoMes = true;
    d.colunas = {{"Ano-Mês", 800},           {"Salário Mínimo", 900}, {"Cesta Básica", 900},
                 {"Salário Família 1", 900}, {"Acima de", 900},       {"Salário Família 2", 900},
                 {"Valor Inicial 1", 900},   {"Valor Final 1", 900},  {"Percentual 1", 900},
                 {"Valor Inicial 2", 900},   {"Valor Final 2", 900},  {"Percentual 2", 900},
                 {"Valor Inicial 3", 900},   {"Valor Final 3", 900},  {"Percentual 3", 900},
                 {"Valor Inicial 4", 900},   {"Valor Final 4", 900},  {"Percentual 4", 900},
                 {"Observação 1", 3000},     {"Observação 2", 3000},  {"Observação 3", 3000}};
    // Column 0 is the month, the value that tells one row of this table from another in the grid.
    d.devolucao = Devolucao::TextoColuna0;
    d.selecaoCondicao = SelecaoCondicao::Mes;
    return d;
}

// Lists the earnings and deductions used by the payroll, sorted by name, with neither condition
// nor placeholder.
ConsultaDecl tabelaProventoDesconto()
{
    ConsultaDecl d;
    d.nome = QStringLiteral("consulta_tabela_provento_desconto");
    d.titulo = QStringLiteral("Consulta Tabela de Proventos/Descontos");
    d.tabela = QStringLiteral("Tabela_Provento_Desconto");
    d.colunaZero = QStringLiteral("Codigo");
    d.selecao = QStringList{"Codigo",     "Nome",
                            "Percentual", "Valor",
                            "Fracao",     "[Provento ou Desconto]",
                            "Automatico", "[Base para Calculo]"};
    d.de = QStringLiteral("Tabela_Provento_Desconto");
    d.ordem = QStringLiteral("Nome");
    d.campoPadrao = QStringLiteral("Nome");
    d.operadorPadrao = kSemelhante;
    d.condicaoPadrao = QStringLiteral("A");
    // Only the percentage, the value and the automatic flag name a cell format; the other columns
    // rely on the default of the column declaration.
    d.colunas = {{"Código", 600},
                 {"Descrição", 2500},
                 {"Percentual", 1000, FormatoCelula::Percentual},
                 {"Valor", 1000, FormatoCelula::Valor},
                 {"Fração", 1000},
                 {"Prov. Desc.", 700},
                 {"Automático", 900, FormatoCelula::SimNao},
                 {"Base para Cálculo", 3000}};
    return d;
}

} // namespace

// The list is built on the first call and never changed afterwards, so references and pointers
// into it stay valid until the program ends.
const QList<ConsultaDecl>& catalogo()
{
    // A new lookup needs its builder called here as well; a builder that is only written above
    // cannot be found by name. Each nome should be unique, because the search stops at the first
    // match.
    static const QList<ConsultaDecl> todas = {fornecedor(),        cliente(),
                                              clienteConveniado(), conversaoMedicao(),
                                              dependente(),        funcionario(),
                                              produto(),           programa(),
                                              tabelaFolha(),       tabelaProventoDesconto()};
    return todas;
}

// The name must match exactly, capitals included. An unknown name gives null, so test the result
// before using it. The list owns the declaration, and the caller must not delete it.
const ConsultaDecl* declaracaoConsulta(const QString& nome)
{
    // The loop variable has to remain a reference: the address of a copy would be dead as soon as
    // the function returned.
    for (const ConsultaDecl& d : catalogo())
        if (d.nome == nome) return &d;
    return nullptr;
}

} // namespace qpx::lookup
