// Every table of the shared database this program reads or writes. Column
// order is the table's own: lookups offer the columns of "SELECT *" in it.
#include "data/schema.h"

namespace qpx {
namespace {

// This and the helpers below fill ColumnDecl by position: name, kind, length, property. Reordering
// the fields of the struct would break them. Length stays 0 for kinds other than Text and Char,
// and an empty property means the column is found by its name alone.
ColumnDecl i16(const QString& name, const QString& property = {})
{
    return {name, ColumnKind::Integer16, 0, property};
}
ColumnDecl i32(const QString& name, const QString& property = {})
{
    return {name, ColumnKind::Integer32, 0, property};
}
ColumnDecl txt(const QString& name, int length, const QString& property = {})
{
    return {name, ColumnKind::Text, length, property};
}
ColumnDecl chr(const QString& name, int length, const QString& property = {})
{
    return {name, ColumnKind::Char, length, property};
}
// Serves for rates and quantities as well as prices, such as Taxa de Custo or Quantidade, so these
// are held with the same 4 decimals.
ColumnDecl money(const QString& name, const QString& property = {})
{
    return {name, ColumnKind::Money, 0, property};
}
ColumnDecl date(const QString& name, const QString& property = {})
{
    return {name, ColumnKind::Date, 0, property};
}
ColumnDecl time(const QString& name, const QString& property = {})
{
    return {name, ColumnKind::Time, 0, property};
}
ColumnDecl flag(const QString& name, const QString& property = {})
{
    return {name, ColumnKind::Flag, 0, property};
}
// A Text column with secret set, which keeps its value out of the audit trail. Declare a password
// through this and not through txt, since nothing else here sets the mark.
ColumnDecl password(const QString& name, int length)
{
    ColumnDecl c = txt(name, length);
    c.secret = true;
    return c;
}

// Names many tables share. They are set up during static initialisation, so schemaTables() must
// not be called from another unit's static initialiser: the names could still be empty when the
// list is built.
const QString E = QStringLiteral("Empresa");
const QString C = QStringLiteral("Codigo");
const QString N = QStringLiteral("Nome");

// The key is fixed as Codigo, so the column passed as code must bear that name; its kind is free,
// i16(C) or i32(C). Nome becomes the name column and so gets an index.
TableDecl codeAndName(const QString& table, ColumnDecl code, int nameLength)
{
    TableDecl t;
    t.name = table;
    t.columns = {code, txt(N, nameLength)};
    t.key = {C};
    t.nameColumn = N;
    return t;
}

// The key must start with Empresa: createStatements takes key.first() as the leading column of the
// name index. Without a nameColumn the table gets no such index.
TableDecl scoped(const QString& table, QList<ColumnDecl> columns, QStringList key,
                 const QString& nameColumn = {})
{
    TableDecl t;
    t.name = table;
    t.columns = std::move(columns);
    t.key = std::move(key);
    t.companyScoped = true;
    t.nameColumn = nameColumn;
    return t;
}

// companyScoped stays false even where the table has an Empresa column, as Cliente does. The name
// index is then on the name alone, across companies.
TableDecl plain(const QString& table, QList<ColumnDecl> columns, QStringList key,
                const QString& nameColumn = {})
{
    TableDecl t;
    t.name = table;
    t.columns = std::move(columns);
    t.key = std::move(key);
    t.nameColumn = nameColumn;
    return t;
}

// Works on a copy, so it can wrap any of the builders. The mark does not keep createSchema from
// creating the table when it is missing.
TableDecl elsewhere(TableDecl t)
{
    t.writtenElsewhere = true;
    return t;
}

// Empresas is keyed by its own Codigo, the number the other tables carry as Empresa, so it is
// plain and not scoped.
QList<TableDecl> simpleRegisters()
{
    return {
        codeAndName(QStringLiteral("Bancos"), i16(C), 40),
        codeAndName(QStringLiteral("Grupo"), i16(C), 30),
        codeAndName(QStringLiteral("Sub_Grupo"), i16(C), 30),
        codeAndName(QStringLiteral("Grau_Dependencia"), i16(C), 30),
        codeAndName(QStringLiteral("Tipo_Documentos"), i16(C), 30),
        codeAndName(QStringLiteral("Situacao_Cheque_Devolvido"), i16(C), 30),
        codeAndName(QStringLiteral("Local_Cobrancas"), i16(C), 30),
        codeAndName(QStringLiteral("Convenio"), i16(C), 30),
        elsewhere(codeAndName(QStringLiteral("TicketCarProduto"), i32(C), 40)),
        elsewhere(codeAndName(QStringLiteral("Contas"), i16(C), 40)),
        plain(QStringLiteral("Empresas"),
              {i16(C), txt(N, 40), txt(QStringLiteral("Endereco"), 40),
               txt(QStringLiteral("Bairro"), 20), txt(QStringLiteral("Cidade"), 30),
               chr(QStringLiteral("Estado"), 2), txt(QStringLiteral("CEP"), 10),
               txt(QStringLiteral("CGC"), 18),
               txt(QStringLiteral("Inscricao Estadual"), 20, QStringLiteral("InscricaoEstadual")),
               txt(QStringLiteral("Distribuidora"), 40), flag(QStringLiteral("Inativo"))},
              {C}, N),
        scoped(QStringLiteral("Historico"),
               {i16(E), i16(C), chr(QStringLiteral("Natureza"), 1), txt(N, 30)}, {E, C}, N),
        [] {
            // Codigo is text of up to 9 characters here, not a number as in Historico. The scoped
            // name index leads with Empresa and does not serve a search by name alone, hence the
            // second index.
            TableDecl t =
                scoped(QStringLiteral("Plano_Conta"), {i16(E), txt(C, 9), txt(N, 40)}, {E, C}, N);
            // ExisteNome of this register looks at every company.
            t.indexes = {{{N}, false}};
            return t;
        }(),
    };
}

QList<TableDecl> forecourtAndProducts()
{
    // The two names are shared so that the tables agree on spelling, but the kinds differ:
    // capacity is Money in Combustivel and Integer32 in Tanque_Combustivel and Capacidade_Tanque.
    // In a statement that names both Combustivel and Tanque_Combustivel, the one named first
    // decides the kind of the result column.
    const QString fuelType = QStringLiteral("Tipo de Combustivel");
    const QString capacity = QStringLiteral("Capacidade de Armazenamento");
    QList<TableDecl> out;
    out << plain(QStringLiteral("Cartao_Credito"),
                 {i16(C), txt(N, 30), money(QStringLiteral("Taxa de Custo")),
                  i16(QStringLiteral("Dias de Prazo"))},
                 {C}, N)
        << plain(QStringLiteral("Aliquota"),
                 {i16(C), txt(QStringLiteral("Codigo Fiscal"), 2), txt(N, 30),
                  money(QStringLiteral("Aliquota do Imposto"))},
                 {C}, N);
    TableDecl caixa =
        plain(QStringLiteral("Composicao_Caixa"),
              {i16(C), txt(N, 30), i16(QStringLiteral("Ordem")),
               txt(QStringLiteral("Configuracao"), 30), flag(QStringLiteral("Ativo"))},
              {C}, N);
    // The outer braces are the list, the next ones an IndexDecl and the innermost its columns;
    // false means not unique. The index on Nome comes first, so this one is ix_Composicao_Caixa_2.
    caixa.indexes = {{{QStringLiteral("Ordem")}, false}};
    out << caixa;
    // Three groups of three columns, each with a first day, a last day and a due day. There is no
    // name column, so the table has only its primary key.
    out << plain(QStringLiteral("Vencimento"),
                 {i16(C), i16(QStringLiteral("Dia 1 Inicial")), i16(QStringLiteral("Dia 1 Final")),
                  i16(QStringLiteral("Dia 1 Vencimento")), i16(QStringLiteral("Dia 2 Inicial")),
                  i16(QStringLiteral("Dia 2 Final")), i16(QStringLiteral("Dia 2 Vencimento")),
                  i16(QStringLiteral("Dia 3 Inicial")), i16(QStringLiteral("Dia 3 Final")),
                  i16(QStringLiteral("Dia 3 Vencimento"))},
                 {C});
    // Fuel codes keep their trailing blank ("G "): Text, not Char.
    out << scoped(QStringLiteral("Combustivel"),
                  {i16(E), txt(C, 2), txt(N, 20), money(QStringLiteral("Quantidade em Estoque")),
                   money(capacity), money(QStringLiteral("Preco Medio"))},
                  {E, C}, N);
    // Tanks are numbered within the company: tank 1 may exist once for each. The fuel code has the
    // length of Combustivel's Codigo and is Text like it, so a trailing blank survives in both.
    out << scoped(
        QStringLiteral("Tanque_Combustivel"),
        {i16(E), i16(QStringLiteral("Numero do Tanque")), txt(fuelType, 2), i32(capacity)},
        {E, QStringLiteral("Numero do Tanque")});
    // The only column is also the key, so a capacity can be listed just once.
    out << elsewhere(plain(QStringLiteral("Capacidade_Tanque"), {i32(capacity)}, {capacity}));
    // The company that stored the row travels with it, but the measure alone is
    // the key: the register's lookup lists every company's rows.
    out << plain(QStringLiteral("Conversao_Medicao_Combustivel"),
                 {i16(QStringLiteral("Medida")), money(QStringLiteral("Medicao tanque 10")),
                  money(QStringLiteral("Medicao tanque 15")),
                  money(QStringLiteral("Medicao tanque 20")),
                  money(QStringLiteral("Medicao tanque 30")), i16(E)},
                 {QStringLiteral("Medida")});
    // Numero do Tanque is Text here but Integer16 in Tanque_Combustivel. Code that compares the
    // two must convert, and a result over both tables takes the kind of the one named first.
    TableDecl bomba = scoped(
        QStringLiteral("Bomba"),
        {i16(E), i16(C), txt(fuelType, 2), money(QStringLiteral("Preco de Custo")),
         money(QStringLiteral("Preco de Venda")), txt(QStringLiteral("Numero do Tanque"), 2),
         i16(QStringLiteral("Numero da Ilha")), chr(QStringLiteral("Tipo de Preco"), 1),
         i32(QStringLiteral("Codigo do Produto")), txt(QStringLiteral("Numero de Serie"), 10)},
        {E, C});
    // With no name column these are ix_Bomba_1 and ix_Bomba_2. The first serves a search for a
    // company's pumps by fuel and price type, the second one by product; both need Empresa given,
    // as it leads.
    bomba.indexes = {{{E, fuelType, QStringLiteral("Tipo de Preco")}, false},
                     {{E, QStringLiteral("Codigo do Produto")}, false}};
    out << bomba;
    // Nozzle numbers of the register against the codes the pump controller knows.
    out << elsewhere(plain(QStringLiteral("Conversao_Bico"),
                           {i16(QStringLiteral("Bico")), txt(QStringLiteral("Bico Automacao"), 4)},
                           {QStringLiteral("Bico")}));

    // Products are keyed by Codigo alone and so shared by the companies; what differs between
    // companies, stock and a selling price, stands in Estoque.
    TableDecl produto = plain(
        QStringLiteral("Produto"),
        {i32(C), txt(N, 40), txt(QStringLiteral("Unidade"), 3),
         money(QStringLiteral("Preco de Custo")), money(QStringLiteral("Margem de Lucro Desejada")),
         money(QStringLiteral("Preco de Venda")), flag(QStringLiteral("Comissao")),
         txt(QStringLiteral("Codigo de Barra"), 13), i16(QStringLiteral("Codigo do Grupo")),
         i16(QStringLiteral("Codigo do SubGrupo")), flag(QStringLiteral("Inativo")),
         // The three amounts the register only zeroes on insert; the suite's
         // purchasing and stock programs keep them.
         money(QStringLiteral("Preco de Venda Anterior")),
         money(QStringLiteral("Margem de Lucro Real")), money(QStringLiteral("Quantidade Minima")),
         money(QStringLiteral("Quantidade Maxima")), money(QStringLiteral("Quantidade de Compra")),
         date(QStringLiteral("Data Ultima Compra")), date(QStringLiteral("Data Acerto")),
         i16(QStringLiteral("Codigo da Aliquota")), flag(QStringLiteral("Exclusivo Posto")),
         flag(QStringLiteral("Exclusivo Loja")), txt(QStringLiteral("Codigo do Combustivel"), 2)},
        {C}, N);
    // Not unique, so several products may have the same bar code or an empty one. A search by it
    // can return more than one row.
    produto.indexes = {{{QStringLiteral("Codigo de Barra")}, false}};
    out << produto;
    // The 2 belongs to the column name Codigo do Produto2; Bomba and Produto_TicketCar spell
    // theirs without it.
    TableDecl estoque = elsewhere(
        scoped(QStringLiteral("Estoque"),
               {i16(E), i32(QStringLiteral("Codigo do Produto2")),
                money(QStringLiteral("Quantidade")), money(QStringLiteral("Preco de Venda"))},
               {E, QStringLiteral("Codigo do Produto2")}));
    // The primary key starts with Empresa, so finding a product's stock in every company needs an
    // index that starts with the product.
    estoque.indexes = {{{QStringLiteral("Codigo do Produto2")}, false}};
    out << estoque;
    // Keyed by the product, so a product has at most one TicketCar code, while one TicketCar code
    // may serve several products.
    out << elsewhere(
        plain(QStringLiteral("Produto_TicketCar"),
              {i32(QStringLiteral("Codigo do Produto")), i32(QStringLiteral("Codigo TicketCar"))},
              {QStringLiteral("Codigo do Produto")}));
    return out;
}

QList<TableDecl> peopleAndPayroll()
{
    QList<TableDecl> out;
    // Empresa is the last column but comes first in the key. Column order and key order are
    // independent: the first follows the table, the second must start with the company.
    TableDecl fornecedor = scoped(
        QStringLiteral("Fornecedor"),
        {i16(C), txt(N, 40), txt(QStringLiteral("Endereco"), 40), txt(QStringLiteral("Bairro"), 30),
         txt(QStringLiteral("Cidade"), 30), chr(QStringLiteral("UF"), 2),
         txt(QStringLiteral("CEP"), 10), txt(QStringLiteral("Telefone"), 15),
         txt(QStringLiteral("Telefone 2"), 15), txt(QStringLiteral("Fax"), 15),
         txt(QStringLiteral("Vendedor"), 40), txt(QStringLiteral("CGC"), 18),
         txt(QStringLiteral("Inscricao Estadual"), 13), i16(QStringLiteral("Codigo da Conta")),
         txt(QStringLiteral("Conta Contabil"), 8), i16(E)},
        {E, C}, N);
    fornecedor.indexes = {{{N}, false}}; // its lookup lists every company's suppliers by name
    out << fornecedor;

    // Cliente has no Nome column: Razao Social takes its place as the name column and gets the
    // name index.
    const QString razao = QStringLiteral("Razao Social");
    // Empresa is an ordinary column here and not part of the key, so a customer code exists once
    // over all companies.
    out << plain(QStringLiteral("Cliente"),
                 {i32(C),
                  txt(razao, 40),
                  txt(QStringLiteral("Endereco"), 40),
                  txt(QStringLiteral("Bairro"), 30),
                  txt(QStringLiteral("Cidade"), 20),
                  chr(QStringLiteral("UF"), 2),
                  txt(QStringLiteral("CEP"), 10),
                  txt(QStringLiteral("Telefone"), 15),
                  txt(QStringLiteral("CGC"), 18),
                  txt(QStringLiteral("Inscricao Estadual"), 12),
                  txt(QStringLiteral("CPF"), 14),
                  txt(QStringLiteral("Identidade"), 14),
                  txt(QStringLiteral("Orgao Emissor"), 10),
                  i16(QStringLiteral("Codigo do Vencimento")),
                  i16(QStringLiteral("Codigo do Convenio")),
                  i16(E),
                  flag(QStringLiteral("Inativo")),
                  flag(QStringLiteral("Imprime Duplicata")),
                  txt(QStringLiteral("Email"), 40),
                  txt(QStringLiteral("Forma de Pagamento"), 40)},
                 {C}, razao);

    // The pair is the key: the same Codigo do Conveniado may appear under several agreements, but
    // once in each.
    const QString convenio = QStringLiteral("Codigo do Convenio");
    out << plain(QStringLiteral("Cliente_Conveniado"),
                 {i16(convenio), i32(QStringLiteral("Codigo do Conveniado")), txt(N, 40)},
                 {convenio, QStringLiteral("Codigo do Conveniado")}, N);

    // Built in three steps, the fixed columns, the numbered groups and the pay columns, because
    // the list must keep the table's column order. The steps give 27, 18 and 8 columns, 53 in all.
    QList<ColumnDecl> funcionario = {i16(E),
                                     i16(C),
                                     txt(N, 40),
                                     txt(QStringLiteral("Endereco"), 40),
                                     txt(QStringLiteral("Bairro"), 30),
                                     txt(QStringLiteral("Cidade"), 20),
                                     chr(QStringLiteral("UF"), 2),
                                     txt(QStringLiteral("CEP"), 8),
                                     txt(QStringLiteral("CPF"), 20),
                                     txt(QStringLiteral("Identidade"), 20),
                                     txt(QStringLiteral("Orgao Emissor"), 10),
                                     txt(QStringLiteral("Telefone"), 14),
                                     txt(QStringLiteral("Cargo"), 20),
                                     chr(QStringLiteral("Situacao"), 1),
                                     txt(QStringLiteral("PIS"), 20),
                                     txt(QStringLiteral("Carteira de Trabalho"), 20),
                                     txt(QStringLiteral("Serie da Carteira de Trabalho"), 10),
                                     txt(QStringLiteral("CNH"), 20),
                                     txt(QStringLiteral("Titulo de Eleitor"), 20),
                                     txt(QStringLiteral("Numero da Reservista"), 20),
                                     chr(QStringLiteral("Sexo"), 1),
                                     txt(QStringLiteral("Grau de Instrucao"), 20),
                                     date(QStringLiteral("Data de Nascimento")),
                                     date(QStringLiteral("Data de Admissao")),
                                     date(QStringLiteral("Data de Demissao")),
                                     txt(QStringLiteral("Estado Civil"), 20),
                                     i16(QStringLiteral("Dependente"))};
    // Six columns a round, grouped by person and not by field: Pessoal Nome 1 to Pessoal Grau
    // Relacionamento 1 come before Pessoal Nome 2.
    for (int r = 1; r <= 3; ++r) {
        const QString n = QString::number(r);
        funcionario << txt(QStringLiteral("Pessoal Nome ") + n, 40)
                    << txt(QStringLiteral("Pessoal Endereco ") + n, 40)
                    << txt(QStringLiteral("Pessoal Bairro ") + n, 30)
                    << txt(QStringLiteral("Pessoal Cidade ") + n, 20)
                    << txt(QStringLiteral("Pessoal Telefone ") + n, 14)
                    << txt(QStringLiteral("Pessoal Grau Relacionamento ") + n, 40);
    }
    // Cesta Basica is a Flag here and Money in Tabela_Folha. For a statement that reads both
    // tables, the first one named decides, and Recordset::setKind can correct the column.
    funcionario << money(QStringLiteral("Salario Base"))
                << flag(QStringLiteral("Adicional Periculosidade"))
                << flag(QStringLiteral("Adicional Noturno")) << flag(QStringLiteral("Cesta Basica"))
                << flag(QStringLiteral("Vale Transporte")) << flag(QStringLiteral("Seguro de Vida"))
                << i16(QStringLiteral("Periodo")) << password(QStringLiteral("Senha"), 10);
    TableDecl func = scoped(QStringLiteral("Funcionario"), funcionario, {E, C}, N);
    // Besides the index on Empresa and Nome that the name column brings, this one lets employees
    // be read by name across companies.
    func.indexes = {{{N}, false}};
    out << func;

    const QString fun = QStringLiteral("Codigo do Funcionario");
    // Dependents are numbered within an employee, so the key has three parts. The name index takes
    // only the first of them, giving Empresa and Nome. Funcionario also has a column called
    // Dependente, so a statement that mentions it makes schemaKindsFor count this table too; the
    // columns both tables have are of the same kind and should stay so.
    out << scoped(QStringLiteral("Dependente"),
                  {i16(E), i16(fun), i16(QStringLiteral("Codigo do Dependente")), txt(N, 40),
                   date(QStringLiteral("Data de Nascimento")),
                   i16(QStringLiteral("Grau de Dependencia")), flag(QStringLiteral("Invalido"))},
                  {E, fun, QStringLiteral("Codigo do Dependente")}, N);

    // Mes Ano is the whole key, so one row serves all companies for a month. It is text of 6
    // characters, which sorts as text and not as a date.
    QList<ColumnDecl> folha = {txt(QStringLiteral("Mes Ano"), 6),
                               money(QStringLiteral("Salario Minimo")),
                               money(QStringLiteral("Cesta Basica")),
                               money(QStringLiteral("Salario Familia 1")),
                               money(QStringLiteral("Salario Familia Acima de")),
                               money(QStringLiteral("Salario Familia 2"))};
    // Adds 12 columns in four groups, from Valor Inicial 1, Valor Final 1 and Percentual 1 to the
    // same three with 4. With the 6 above and the 3 notes below, the table has 21.
    for (int f = 1; f <= 4; ++f) {
        const QString n = QString::number(f);
        folha << money(QStringLiteral("Valor Inicial ") + n)
              << money(QStringLiteral("Valor Final ") + n)
              << money(QStringLiteral("Percentual ") + n);
    }
    for (int o = 1; o <= 3; ++o)
        folha << txt(QStringLiteral("Observacao ") + QString::number(o), 40);
    out << plain(QStringLiteral("Tabela_Folha"), folha, {QStringLiteral("Mes Ano")});

    out << plain(
        QStringLiteral("Tabela_Provento_Desconto"),
        {i16(C), txt(N, 40), money(QStringLiteral("Percentual")), money(QStringLiteral("Valor")),
         txt(QStringLiteral("Fracao"), 20), chr(QStringLiteral("Provento ou Desconto"), 1),
         flag(QStringLiteral("Automatico")), txt(QStringLiteral("Base para Calculo"), 255)},
        {C}, N);

    // Mes Ano is a Date here, unlike the text in Tabela_Folha, so the two cannot be compared as
    // they stand. The key allows one row for a company and date.
    QList<ColumnDecl> premiacao = {i16(E), date(QStringLiteral("Mes Ano")),
                                   money(QStringLiteral("Valor Base"))};
    // Each round adds a pair, such as Percentual Base 1 and Percentual Comissao 1, so the pairs
    // stay side by side in the column order.
    for (int p = 1; p <= 3; ++p) {
        const QString n = QString::number(p);
        premiacao << money(QStringLiteral("Percentual Base ") + n)
                  << money(QStringLiteral("Percentual Comissao ") + n);
    }
    out << scoped(QStringLiteral("Tabela_Premiacao"), premiacao, {E, QStringLiteral("Mes Ano")});
    return out;
}

QList<TableDecl> accessAndConfiguration()
{
    QList<TableDecl> out;
    // Programa and Menu both use this name, with the same property NomeNoDisco, so code that goes
    // by property finds the column in either table.
    const QString disco = QStringLiteral("Nome no Disco");
    const QString paraMenu = QStringLiteral("Nome para Menu");
    // The register finds a program by its disk name, so that is the key; the
    // number the library gives a new program stays unique beside it.
    TableDecl programa =
        plain(QStringLiteral("Programa"),
              {i16(C), txt(paraMenu, 40, QStringLiteral("NomeParaMenu")),
               txt(QStringLiteral("Observacao"), 40),
               txt(QStringLiteral("Nome Interno"), 40, QStringLiteral("NomeInterno")),
               txt(disco, 40, QStringLiteral("NomeNoDisco")),
               chr(QStringLiteral("Configuravel"), 1), chr(QStringLiteral("Tipo"), 2)},
              {disco});
    // The key is the disk name, so the unique index is what keeps two programs from having the
    // same Codigo. The second index gives the programs of one Tipo in the order of their menu
    // names. No name column is set, so they are ix_Programa_1 and ix_Programa_2.
    programa.indexes = {{{C}, true}, {{QStringLiteral("Tipo"), paraMenu}, false}};
    out << programa;
    // The table has a column of its own name, Menu. As it is part of the key, a user cannot have
    // the same entry twice within one Tipo.
    out << plain(QStringLiteral("Menu"),
                 {i16(QStringLiteral("Usuario")), chr(QStringLiteral("Tipo"), 2),
                  txt(QStringLiteral("Menu"), 40), txt(disco, 40, QStringLiteral("NomeNoDisco")),
                  txt(QStringLiteral("Nome Interno"), 40, QStringLiteral("NomeInterno"))},
                 {QStringLiteral("Usuario"), QStringLiteral("Tipo"), QStringLiteral("Menu")});
    // HoraEntrada and HoraSaida at 00:00:00 mean not set, so midnight itself cannot be told apart
    // from a missing limit.
    out << plain(QStringLiteral("Usuario"),
                 {i16(C), txt(N, 40), chr(QStringLiteral("Situacao"), 1),
                  time(QStringLiteral("HoraEntrada")), time(QStringLiteral("HoraSaida")),
                  password(QStringLiteral("Senha"), 10), i16(QStringLiteral("NivelAcesso"))},
                 {C}, N);
    // The key is the program alone, with no user or company beside it, so there is one stored
    // search for each program, shared by whoever runs it.
    out << plain(QStringLiteral("Configuracao_Pesquisa"),
                 {txt(QStringLiteral("Programa"), 40), txt(QStringLiteral("Campo"), 64),
                  txt(QStringLiteral("Operador"), 20), txt(QStringLiteral("Condicao"), 255)},
                 {QStringLiteral("Programa")});
    // The account code is text of up to 10 characters, so leading zeros and signs other than
    // digits are kept. It is unique within the company only.
    out << scoped(QStringLiteral("Conta_Bancaria"),
                  {i16(E), txt(C, 10), txt(N, 40), i16(QStringLiteral("Banco")),
                   txt(QStringLiteral("Agencia"), 30)},
                  {E, C}, N);

    // A company has a single row, since Empresa is the whole key. The list is filled in the
    // table's column order by the steps below, to 37 columns: 5 here, 16 for the cheque, 4, 8
    // closing times and 4 at the end.
    QList<ColumnDecl> cfg = {i16(E), i16(QStringLiteral("Quantidade de Periodos")),
                             i16(QStringLiteral("Quantidade de Bicos")),
                             i16(QStringLiteral("Reservado")),
                             money(QStringLiteral("Custo por Duplicata"))};
    // These words become part of the column names, so their spelling and order decide the names
    // and places of the columns made from them.
    const QStringList cheque = {QStringLiteral("Valor"),     QStringLiteral("Extenso 1"),
                                QStringLiteral("Extenso 2"), QStringLiteral("Favorecido"),
                                QStringLiteral("Cidade"),    QStringLiteral("Dia"),
                                QStringLiteral("Mes"),       QStringLiteral("Ano")};
    // Two positions for each element: Valor gives Cheque Valor Superior and Cheque Valor Esquerda,
    // and the 8 elements give 16 columns.
    for (const QString& element : cheque)
        cfg << money(QStringLiteral("Cheque ") + element + QStringLiteral(" Superior"))
            << money(QStringLiteral("Cheque ") + element + QStringLiteral(" Esquerda"));
    cfg << txt(QStringLiteral("Opcoes"), 20) << txt(QStringLiteral("Mensagem Cobranca"), 100)
        << i16(QStringLiteral("Quantidade de Ilhas")) << flag(QStringLiteral("Programacao Antiga"));
    // Hora Fechamento 1 to Hora Fechamento 8 exist in every row; the ones not in use hold
    // 00:00:00, which stands for not set.
    for (int h = 1; h <= 8; ++h)
        cfg << time(QStringLiteral("Hora Fechamento ") + QString::number(h));
    cfg << flag(QStringLiteral("Reducao Z")) << i16(QStringLiteral("Vias TEF"))
        << i32(QStringLiteral("Sequencial TEF"))
        << flag(QStringLiteral("Movimento Bomba no Caixa"));
    out << scoped(QStringLiteral("Configuracao"), cfg, {E});
    return out;
}

// Not one of the suite's tables: this program's record of who changed what.
// The hash columns hold SHA-256 in hexadecimal.
QList<TableDecl> auditTrail()
{
    // Momento is text because no ColumnKind holds a date and a time together. Anterior and Hash
    // take 64 characters, as the 32 bytes of a SHA-256 make two hexadecimal digits each. Empresa
    // is only noted, so one Sequencia runs over all companies.
    TableDecl t =
        plain(QStringLiteral("Auditoria"),
              {i32(QStringLiteral("Sequencia")), txt(QStringLiteral("Momento"), 32),
               txt(QStringLiteral("Estacao"), 255), i16(QStringLiteral("Usuario")),
               txt(QStringLiteral("Nome Usuario"), 40), i16(E), txt(QStringLiteral("Tela"), 40),
               txt(QStringLiteral("Tabela"), 40), txt(QStringLiteral("Operacao"), 30),
               txt(QStringLiteral("Chave"), 255), txt(QStringLiteral("Alteracoes"), 1000000),
               txt(QStringLiteral("Anterior"), 64), txt(QStringLiteral("Hash"), 64)},
              {QStringLiteral("Sequencia")});
    // Only a mark on the declaration: createStatements does not turn it into a rule of the
    // database, so code that writes to tables has to check it.
    t.appendOnly = true;
    return {t};
}

} // namespace

const QList<TableDecl>& schemaTables()
{
    // Built once on the first call and kept until the program ends, so pointers to its tables and
    // columns stay valid. A new group of tables must be added to this chain, or neither
    // createSchema nor findTable knows it. The order here is the order in which missing tables are
    // created.
    static const QList<TableDecl> tables = [] {
        QList<TableDecl> all;
        all << simpleRegisters() << forecourtAndProducts() << peopleAndPayroll()
            << accessAndConfiguration() << auditTrail();
        return all;
    }();
    return tables;
}

} // namespace qpx
