/*
 * Fills a database with a fixed set of linked records for a fuel station and its shop: code
 * tables, companies, pumps, products, customers, staff, payroll figures and system users. The
 * loading functions share one Loader, which turns each list of column values into an entity, looks
 * up its key and inserts it when the key is absent. The Loader keeps the first refusal and ignores
 * the rows that follow, so the loading functions test nothing themselves. The entry point calls
 * them in sequence inside one transaction and asks for the error once, at the end. Rows refer to
 * each other by literal codes, so a number changed in one list has to be changed in the lists that
 * name it.
 */
#include "data/demo.h"

#include "data/database.h"
#include "data/entity.h"
#include "services/money.h"
#include "services/password.h"

#include <QDate>
#include <QTime>
#include <cmath>
#include <utility>

namespace qpx {
namespace {

using Row = QList<std::pair<QString, QVariant>>;

// Takes the amount as decimal text, so it reaches Money without passing through a double. The
// parse result is dereferenced without a test: the text has to be a valid decimal such as
// "5.8990".
QVariant m(const char* decimal)
{
    return QVariant::fromValue(*Money::fromDecimalString(QString::fromLatin1(decimal)));
}

// Decodes the literal as UTF-8, which keeps accented letters whole. Columns with plain ASCII text
// are often given as bare literals instead.
QString t(const char* text)
{
    return QString::fromUtf8(text);
}

// Carries the database and the first error through all the loading functions. It borrows the
// database by reference, so it has to be gone before the database is.
class Loader
{
  public:
    explicit Loader(Database& db) : m_db(db) {}

    // Inserts the row unless its key is already there.
    void row(const QString& table, const Row& values)
    {
        // After the first failure nothing more is tried, so the message that reaches the caller is
        // that of the row that caused the trouble and not of a later one that merely depended on
        // it.
        if (!m_error.isEmpty()) return;
        // The declaration is used without a test below, so the name has to be that of a declared
        // table.
        const TableDecl* decl = findTable(table);
        Entity e(m_db, *decl);
        for (const auto& [column, value] : values) {
            if (!e.setValue(column, value)) {
                m_error = QStringLiteral("%1: %2").arg(table, e.lastError());
                return;
            }
        }
        // The key is read back from the filled entity in the order the table declares it, so a
        // caller may list its columns in any order.
        QVariantList key;
        for (const QString& k : decl->key)
            key << e.value(k);
        // The lookup has an entity of its own, so that it cannot disturb the values waiting in e
        // for the insert.
        Entity existing(m_db, *decl);
        // A row already there is left as it is, even when its other columns differ. Loading a
        // second time therefore adds what is missing and does not undo changes made since.
        if (existing.Localiza(key)) return;
        // A false result counts as "no such row" only when it comes without an error text; then
        // the insert is tried. The table name put before the reason also keeps m_error non-empty
        // when the entity has no reason to give, and a non-empty m_error is what stops the
        // loading.
        if (!existing.lastError().isEmpty())
            m_error = QStringLiteral("%1: %2").arg(table, existing.lastError());
        else if (!e.Inclui())
            m_error = QStringLiteral("%1: %2").arg(table, e.lastError());
    }

    // Shortcut for the tables filled with nothing but a code and a name. Each pair goes through
    // row(), so the rules on existing keys and on errors hold here too.
    void codes(const QString& table, const QList<std::pair<int, const char*>>& rows)
    {
        for (const auto& [codigo, nome] : rows)
            row(table, {{"Codigo", codigo}, {"Nome", t(nome)}});
    }

    // Encodes a password for storage. A failure is noted only if no earlier one is held. The text
    // is returned even then, but it is not stored: the call is made while the argument list of
    // row() is being built, so row() already finds the error and returns at once.
    QString senha(const char* plain)
    {
        const ResultadoSenha r = CodificaSenha(t(plain));
        if (!r && m_error.isEmpty()) m_error = r.erro;
        return r.texto;
    }

    // Empty as long as each row given so far was inserted or was already there.
    const QString& error() const { return m_error; }

  private:
    Database& m_db;
    // Doubles as the stop flag: once it holds text, row() does nothing, and no code here clears
    // it.
    QString m_error;
};

// The small code tables that the later functions refer to by number: banks by the bank accounts,
// groups and subgroups by the products, agreements by the customers, accounts by the suppliers,
// degrees of kinship by the dependants.
void simpleRegisters(Loader& l)
{
    // These are the numbers the banks are known by nationally, hence the gaps. The bank accounts
    // in companies() use 1, 341 and 756.
    l.codes("Bancos", {{1, "Banco do Brasil S.A."},
                       {33, "Banco Santander (Brasil) S.A."},
                       {41, "Banrisul"},
                       {77, "Banco Inter S.A."},
                       {104, "Caixa Econômica Federal"},
                       {237, "Banco Bradesco S.A."},
                       {260, "Nu Pagamentos S.A."},
                       {341, "Itaú Unibanco S.A."},
                       {422, "Banco Safra S.A."},
                       {748, "Sicredi - Banco Cooperativo Sicredi"},
                       {756, "Sicoob - Banco Cooperativo do Brasil"}});
    // products() tests these codes directly: group 1 earns commission, 2 is for the shop only, 4
    // and 6 are for the station only, and 4 also has its own stock limits. Renumbering a group
    // here would silently change those flags.
    l.codes("Grupo", {{1, "Lubrificantes e Aditivos"},
                      {2, "Conveniência"},
                      {3, "Acessórios Automotivos"},
                      {4, "Combustíveis"},
                      {5, "Filtros"},
                      {6, "Serviços"}});
    // The product list uses 1, 2, 3, 4, 7 and 8; the other two have no product.
    l.codes("Sub_Grupo", {{1, "Bebidas"},
                          {2, "Alimentos"},
                          {3, "Óleos e Filtros"},
                          {4, "Aditivos"},
                          {5, "Tabacaria"},
                          {6, "Higiene e Limpeza"},
                          {7, "Combustíveis Líquidos"},
                          {8, "Lavagem e Serviços"}});
    // The dependants in people() use 1 for a spouse and 2 for a child.
    l.codes("Grau_Dependencia", {{1, "Cônjuge"},
                                 {2, "Filho(a)"},
                                 {3, "Enteado(a)"},
                                 {4, "Pai"},
                                 {5, "Mãe"},
                                 {6, "Menor sob Guarda"}});
    l.codes("Tipo_Documentos", {{1, "Nota Fiscal"},
                                {2, "Duplicata"},
                                {3, "Cheque"},
                                {4, "Boleto Bancário"},
                                {5, "Recibo"},
                                {6, "Cupom Fiscal"},
                                {7, "Nota de Abastecimento"}});
    l.codes("Local_Cobrancas", {{1, "Carteira"},
                                {2, "Banco do Brasil"},
                                {3, "Itaú Unibanco"},
                                {4, "Cartório de Protesto"},
                                {5, "Escritório de Cobrança"}});
    l.codes("Situacao_Cheque_Devolvido", {{1, "Sem Fundos - 1ª Apresentação"},
                                          {2, "Sem Fundos - 2ª Apresentação"},
                                          {3, "Sustado pelo Emitente"},
                                          {4, "Conta Encerrada"},
                                          {5, "Divergência de Assinatura"},
                                          {6, "Recuperado"}});
    // Customers point at all four agreements, but the enrolled people in customers() belong to the
    // first three; the last one, for private customers, has none.
    l.codes("Convenio", {{1, "Prefeitura Municipal"},
                         {2, "Transportadora Rota Sul"},
                         {3, "Cooperativa de Táxis"},
                         {4, "Particular"}});
    // A supplier's account code is one of these, and it also becomes the thousands digit of the
    // supplier's ledger account; see suppliers().
    l.codes("Contas", {{1, "Fornecedores de Combustíveis"},
                       {2, "Fornecedores de Mercadorias"},
                       {3, "Prestadores de Serviços"},
                       {4, "Despesas Administrativas"}});
    // Product_TicketCar rows are made from the last number of each product, which is one of these
    // codes or 0 for no link.
    l.codes("TicketCarProduto", {{1, "Gasolina"},
                                 {2, "Etanol"},
                                 {3, "Diesel"},
                                 {4, "Lubrificantes"},
                                 {5, "Lavagem"},
                                 {6, "Arla 32"}});
    // Each entry is code, nature and name. Money coming in (sales, receipts, deposits) has nature
    // C; money going out (suppliers, bank fees, wages) has D.
    const QList<std::tuple<int, const char*, const char*>> historicos = {
        {1, "C", "Venda à Vista"},          {2, "C", "Recebimento de Cliente"},
        {3, "D", "Pagamento a Fornecedor"}, {4, "D", "Tarifa Bancária"},
        {5, "D", "Folha de Pagamento"},     {6, "C", "Depósito em Conta"}};
    for (const auto& [codigo, natureza, nome] : historicos)
        l.row("Historico",
              {{"Empresa", 1}, {"Codigo", codigo}, {"Natureza", t(natureza)}, {"Nome", t(nome)}});
    // Company 1 has a code 1 as well, with another name. This row gets in only because the company
    // is part of the key; with the code alone it would be taken for an existing row and skipped.
    l.row("Historico",
          {{"Empresa", 2}, {"Codigo", 1}, {"Natureza", "C"}, {"Nome", t("Venda na Loja")}});
}

// Loads the companies first and then what belongs to them: settings and bank accounts for
// companies 1 and 2, and a chart of accounts for company 1.
void companies(Loader& l)
{
    // Postal code and CGC are bare digits in this table, while the customers and suppliers below
    // have them punctuated. Code that compares the two has to allow for both forms.
    l.row("Empresas", {{"Codigo", 1},
                       {"Nome", t("Auto Posto Ipê Amarelo Ltda")},
                       {"Endereco", t("Av. Brasil, 1500")},
                       {"Bairro", t("Jardim Guanabara")},
                       {"Cidade", t("Campinas")},
                       {"Estado", "SP"},
                       {"CEP", "13073001"},
                       {"CGC", "11222333000181"},
                       {"Inscricao Estadual", "244123456110"},
                       {"Distribuidora", t("Bandeira Branca")},
                       {"Inativo", false}});
    l.row("Empresas", {{"Codigo", 2},
                       {"Nome", t("Loja de Conveniência Ipê Amarelo Ltda")},
                       {"Endereco", t("Av. Brasil, 1500 - Loja 2")},
                       {"Bairro", t("Jardim Guanabara")},
                       {"Cidade", t("Campinas")},
                       {"Estado", "SP"},
                       {"CEP", "13073001"},
                       {"CGC", "45781239000184"},
                       {"Inscricao Estadual", "244987654119"},
                       {"Distribuidora", t("Não se aplica")},
                       {"Inativo", false}});
    // A station sold last year: kept for its history, marked inactive.
    l.row("Empresas", {{"Codigo", 3},
                       {"Nome", t("Auto Posto Ipê Rodovia Ltda")},
                       {"Endereco", t("Rod. Anhanguera, km 98")},
                       {"Bairro", t("Distrito Industrial")},
                       {"Cidade", t("Vinhedo")},
                       {"Estado", "SP"},
                       {"CEP", "13280000"},
                       {"CGC", "11444777000161"},
                       {"Inscricao Estadual", "714556789112"},
                       {"Distribuidora", t("Bandeira Branca")},
                       {"Inativo", true}});

    // The general configuration with the defaults of a new record, closing hours set.
    const char* elements[] = {"Valor",  "Extenso 1", "Extenso 2", "Favorecido",
                              "Cidade", "Dia",       "Mes",       "Ano"};
    // Runs in step with elements and left: entry i of each belongs to the same part of the cheque.
    // City, day, month and year share 3.5 because they stand on one line and differ only in their
    // distance from the left.
    const char* top[] = {"0.6", "1.6", "2.3", "2.9", "3.5", "3.5", "3.5", "3.5"};
    const char* left[] = {"13.5", "1.7", "0.5", "0.5", "8.5", "10.5", "11.7", "15.9"};
    // Companies 1 and 2 get settings; the inactive company 3 gets none.
    for (int empresa = 1; empresa <= 2; ++empresa) {
        // The counts for company 1 agree with forecourt(), which makes six nozzles on three
        // islands, and the three periods agree with the three closing hours at 6:00, 14:00 and
        // 22:00. Adding a nozzle or an island there calls for a change here.
        Row cfg = {{"Empresa", empresa},
                   {"Quantidade de Periodos", 3},
                   {"Quantidade de Bicos", empresa == 1 ? 6 : 1},
                   {"Reservado", 0},
                   {"Custo por Duplicata", m("3.50")},
                   {"Opcoes", "NNNNN04NS00100010   "},
                   {"Mensagem Cobranca", t("Evite juros: pague em dia. Dúvidas: (19) 3232-1000.")},
                   {"Quantidade de Ilhas", empresa == 1 ? 3 : 1},
                   {"Programacao Antiga", false},
                   {"Hora Fechamento 1", QTime(6, 0)},
                   {"Hora Fechamento 2", QTime(14, 0)},
                   {"Hora Fechamento 3", QTime(22, 0)},
                   {"Reducao Z", true},
                   {"Vias TEF", 2},
                   {"Sequencial TEF", 1},
                   {"Movimento Bomba no Caixa", true}};
        // Adds sixteen columns, two for each part of the cheque, with names put together from
        // three pieces. The first pass gives "Cheque Valor Superior" 0.6 and "Cheque Valor
        // Esquerda" 13.5. The results have to match the column names of the table, so the spelling
        // in elements matters. The limit 8 is the length of all three arrays.
        for (int i = 0; i < 8; ++i)
            cfg << std::pair<QString, QVariant>{t("Cheque ") + t(elements[i]) + t(" Superior"),
                                                m(top[i])}
                << std::pair<QString, QVariant>{t("Cheque ") + t(elements[i]) + t(" Esquerda"),
                                                m(left[i])};
        l.row("Configuracao", cfg);
    }

    // Account codes are text, as they contain a hyphen. The bank number refers to a row loaded by
    // simpleRegisters().
    l.row("Conta_Bancaria", {{"Empresa", 1},
                             {"Codigo", "12345-6"},
                             {"Nome", t("Conta Movimento Banco do Brasil")},
                             {"Banco", 1},
                             {"Agencia", t("Campinas Centro")}});
    l.row("Conta_Bancaria", {{"Empresa", 1},
                             {"Codigo", "98765-4"},
                             {"Nome", t("Conta Cobrança Itaú")},
                             {"Banco", 341},
                             {"Agencia", t("Av. Norte-Sul")}});
    l.row("Conta_Bancaria", {{"Empresa", 2},
                             {"Codigo", "55123-0"},
                             {"Nome", t("Conta Sicoob Loja")},
                             {"Banco", 756},
                             {"Agencia", t("Sicoob Campinas")}});

    // The hierarchy lies in the codes alone: an account's parent is the one whose code begins its
    // own. The levels have 1, 2, 4, 6 and 9 digits, as in 1, 11, 1101, 110101 and 110101001. Each
    // parent stands before its children, and a new account should keep both the lengths and that
    // order.
    const QList<std::pair<const char*, const char*>> contas = {
        {"1", "Ativo"},
        {"11", "Ativo Circulante"},
        {"1101", "Disponível"},
        {"110101", "Caixa"},
        {"110101001", "Caixa Geral"},
        {"110102", "Bancos Conta Movimento"},
        {"110102001", "Banco do Brasil"},
        {"110102002", "Itaú Unibanco"},
        {"1102", "Clientes"},
        {"110201", "Duplicatas a Receber"},
        {"2", "Passivo"},
        {"21", "Passivo Circulante"},
        {"2101", "Fornecedores"},
        {"210101", "Fornecedores de Combustíveis"},
        {"3", "Receitas"},
        {"31", "Receita Bruta de Vendas"},
        {"3101", "Venda de Combustíveis"},
        {"3102", "Venda de Mercadorias"},
        {"4", "Despesas"},
        {"41", "Despesas Operacionais"},
        {"4101", "Salários e Encargos"},
        {"4102", "Energia Elétrica"}};
    // The codes stay text: their length tells the level, and a number would not compare by prefix.
    for (const auto& [codigo, nome] : contas)
        l.row("Plano_Conta", {{"Empresa", 1}, {"Codigo", t(codigo)}, {"Nome", t(nome)}});
}

// Litres in a horizontal cylindrical tank of 190 cm diameter at a gauge
// reading in centimetres, scaled to the tank's nominal size.
qlonglong litres(int measure, int size)
{
    const double r = 95.0;
    // A reading above the diameter counts as a full tank. Without the limit, acos would get a
    // value below -1 and sqrt a negative one, and the result would not be a number.
    const double h = std::min<double>(measure, 2 * r);
    // Area of the wet part of the circular end: the sector up to the surface less the triangle
    // above it. At 95 cm r - h is 0 and half the circle remains; above that r - h is negative, so
    // the triangle is added instead, and one formula serves the whole range.
    const double area = r * r * std::acos((r - h) / r) - (r - h) * std::sqrt(2 * r * h - h * h);
    // The wet share of the circle times the nominal size, to the nearest litre. A tank of 10000
    // gives 5000 at 95 cm, 10000 at 190 cm and 6 at 1 cm (6.47 before rounding). The tank's real
    // length plays no part.
    return std::llround(size * area / (M_PI * r * r));
}

// Builds the fuel side of company 1 from two linked lists: each fuel gives a fuel row and a tank,
// and each nozzle picks its fuel from the first list. The tables for nozzle numbers, tank sizes
// and dip readings follow.
void forecourt(Loader& l)
{
    // One fuel with the tank that holds it and the product it is sold as. Amounts stay text until
    // m() converts them.
    struct Fuel
    {
        const char *code, *name, *stock, *capacity, *average, *cost, *sale;
        int tank, product;
    };
    // Fuel codes are two characters wide, so the one-letter ones end in a blank; products()
    // repeats them in the same form. The last two numbers are tank and product. The products
    // themselves are loaded later, by products(), as codes 1 to 4. The order counts too, since the
    // nozzles refer to a fuel by its position here.
    const Fuel fuels[] = {
        {"G ", "Gasolina Comum", "12500.00", "15000.00", "5.8990", "5.4120", "5.8990", 1, 1},
        {"GA", "Gasolina Aditivada", "8300.00", "15000.00", "6.0990", "5.5870", "6.0990", 2, 2},
        {"A ", "Etanol Hidratado", "9100.00", "15000.00", "3.9990", "3.5510", "3.9990", 3, 3},
        {"D ", "Diesel S10", "18000.00", "30000.00", "6.0490", "5.5830", "6.0490", 4, 4}};
    for (const Fuel& f : fuels) {
        l.row("Combustivel", {{"Empresa", 1},
                              {"Codigo", t(f.code)},
                              {"Nome", t(f.name)},
                              {"Quantidade em Estoque", m(f.stock)},
                              {"Capacidade de Armazenamento", m(f.capacity)},
                              {"Preco Medio", m(f.average)}});
        // There is one tank for each fuel, and its size is the fuel's capacity given again as a
        // whole number: 30000 for tank 4, 15000 for the others. A capacity changed in the list has
        // to be changed in this condition as well.
        l.row("Tanque_Combustivel", {{"Empresa", 1},
                                     {"Numero do Tanque", f.tank},
                                     {"Tipo de Combustivel", t(f.code)},
                                     {"Capacidade de Armazenamento", f.tank == 4 ? 30000 : 15000}});
    }
    // The fuel here is a position in the list above, counted from 0, and not a fuel code.
    struct Nozzle
    {
        int fuel;
        int island;
        const char *type, *serial, *sale;
    };
    // A nozzle's own price is what goes into the pump row. The fifth entry is fuel 0 on island 3
    // with type P at 5.9990, which is 0.10 more than the same fuel costs at the first nozzle. An
    // entry's place in this list decides its nozzle number, so new ones belong at the end.
    const Nozzle nozzles[] = {
        {0, 1, "V", "BX1020A01", "5.8990"}, {1, 1, "V", "BX1020A02", "6.0990"},
        {2, 2, "V", "BX1021B01", "3.9990"}, {3, 2, "V", "BX1021B02", "6.0490"},
        {0, 3, "P", "BX1022C01", "5.9990"}, {2, 3, "V", "BX1022C02", "3.9990"}};
    // Counts nozzles through the whole station without starting again at each island. It is raised
    // before use, so the numbers run from 1 to 6.
    int bico = 0;
    for (const Nozzle& n : nozzles) {
        const Fuel& f = fuels[n.fuel];
        ++bico;
        // Cost, tank and product come from the fuel, the rest from the nozzle. The tank number is
        // given as text here, though the tank table takes it as an integer.
        l.row("Bomba", {{"Empresa", 1},
                        {"Codigo", bico},
                        {"Tipo de Combustivel", t(f.code)},
                        {"Preco de Custo", m(f.cost)},
                        {"Preco de Venda", m(n.sale)},
                        {"Numero do Tanque", QString::number(f.tank)},
                        {"Numero da Ilha", n.island},
                        {"Tipo de Preco", t(n.type)},
                        {"Codigo do Produto", f.product},
                        {"Numero de Serie", t(n.serial)}});
        // The automation side knows a nozzle by two digits with a leading zero: nozzle 1 becomes
        // "01".
        l.row("Conversao_Bico",
              {{"Bico", bico},
               {"Bico Automacao", QStringLiteral("%1").arg(bico, 2, 10, QLatin1Char('0'))}});
    }
    // The sizes on offer for a tank, among them the 15000 and 30000 used above.
    for (int capacity : {5000, 10000, 15000, 20000, 30000})
        l.row("Capacidade_Tanque", {{"Capacidade de Armazenamento", capacity}});
    // One row for each centimetre up to the 190 cm that litres() assumes as the diameter, so the
    // last row holds the full sizes. The first row holds 6, 10, 13 and 19 litres for the four tank
    // sizes. There is no row for a reading of 0.
    for (int measure = 1; measure <= 190; ++measure)
        l.row(
            "Conversao_Medicao_Combustivel",
            {{"Medida", measure},
             {"Medicao tanque 10", QVariant::fromValue(Money::fromInteger(litres(measure, 10000)))},
             {"Medicao tanque 15", QVariant::fromValue(Money::fromInteger(litres(measure, 15000)))},
             {"Medicao tanque 20", QVariant::fromValue(Money::fromInteger(litres(measure, 20000)))},
             {"Medicao tanque 30", QVariant::fromValue(Money::fromInteger(litres(measure, 30000)))},
             {"Empresa", 1}});
}

// The shop (company 2, whose name says "Loja") stocks a few of the products,
// the water at a price of its own; the lubricant is kept in both companies.
void shopStock(Loader& l)
{
    // The codes have to be among those in products(), which calls this function after its own
    // loop. Product 103 gets 6 units and the others 60; 102 costs 3.5000 here against 3.0000 in
    // the register, and the others have 0 as their price in this table.
    for (int code : {101, 102, 103, 105})
        l.row("Estoque", {{"Empresa", 2},
                          {"Codigo do Produto2", code},
                          {"Quantidade", code == 103 ? m("6") : m("60")},
                          {"Preco de Venda", code == 102 ? m("3.5000") : m("0")}});
}

// Loads the tax rates before the products that use them, then each product with its stock in
// company 1, the shop's stock, and last the cards and the forms of payment.
void products(Loader& l)
{
    // The third number in a product's group of three is one of these codes: 4 for the fuels, 5 for
    // the car wash and 1 for the other goods.
    l.row("Aliquota", {{"Codigo", 1},
                       {"Codigo Fiscal", "T1"},
                       {"Nome", t("ICMS 18%")},
                       {"Aliquota do Imposto", m("18")}});
    l.row("Aliquota", {{"Codigo", 2},
                       {"Codigo Fiscal", "T2"},
                       {"Nome", t("ICMS 12%")},
                       {"Aliquota do Imposto", m("12")}});
    l.row("Aliquota", {{"Codigo", 3},
                       {"Codigo Fiscal", "T3"},
                       {"Nome", t("ICMS 7%")},
                       {"Aliquota do Imposto", m("7")}});
    // From here on the rate is 0 in each row, so the fiscal code and the name are what tells the
    // three cases apart.
    l.row("Aliquota", {{"Codigo", 4},
                       {"Codigo Fiscal", "F1"},
                       {"Nome", t("Substituição Tributária")},
                       {"Aliquota do Imposto", m("0")}});
    l.row("Aliquota", {{"Codigo", 5},
                       {"Codigo Fiscal", "I1"},
                       {"Nome", t("Isento")},
                       {"Aliquota do Imposto", m("0")}});
    l.row("Aliquota", {{"Codigo", 6},
                       {"Codigo Fiscal", "N1"},
                       {"Nome", t("Não Incidência")},
                       {"Aliquota do Imposto", m("0")}});

    // Empty text or 0 marks what a product lacks: the fuels have no barcode, the goods and the
    // wash have no fuel code, and ticketCar is 0 where there is no link.
    struct Product
    {
        int code;
        const char *name, *unit, *cost, *margin, *sale;
        int group, subgroup, rate;
        const char *barcode, *fuel, *stock;
        int ticketCar;
    };
    // The margin is the gain over cost, in percent to two decimals: product 101 costs 2.3500 and
    // sells at 5.0000, and 5.0000 / 2.3500 - 1 gives 112.77. It is not computed here, so a new
    // price needs a new margin. Prices and stock of products 1 to 4 repeat those in forecourt().
    // The barcodes end in a proper EAN-13 check digit: the first twelve digits of product 101
    // weigh 115, and 5 brings that to 120.
    const Product list[] = {
        {1, "Gasolina Comum", "LT", "5.4120", "9.00", "5.8990", 4, 7, 4, "", "G ", "12500", 1},
        {2, "Gasolina Aditivada", "LT", "5.5870", "9.16", "6.0990", 4, 7, 4, "", "GA", "8300", 1},
        {3, "Etanol Hidratado", "LT", "3.5510", "12.62", "3.9990", 4, 7, 4, "", "A ", "9100", 2},
        {4, "Diesel S10", "LT", "5.5830", "8.35", "6.0490", 4, 7, 4, "", "D ", "18000", 3},
        {101, "Refrigerante Cola Lata 350ml", "UN", "2.3500", "112.77", "5.0000", 2, 1, 1,
         "7899999000015", "", "240", 0},
        {102, "Água Mineral sem Gás 500ml", "UN", "0.9000", "233.33", "3.0000", 2, 1, 1,
         "7899999000022", "", "360", 0},
        {103, "Óleo Lubrificante 15W40 1L", "UN", "19.9000", "75.38", "34.9000", 1, 3, 1,
         "7899999000039", "", "48", 4},
        {104, "Aditivo para Radiador 1L", "UN", "8.5000", "98.82", "16.9000", 1, 4, 1,
         "7899999000046", "", "30", 0},
        {105, "Chocolate ao Leite 90g", "UN", "3.1000", "109.68", "6.5000", 2, 2, 1,
         "7899999000053", "", "120", 0},
        {106, "Filtro de Óleo", "UN", "14.0000", "113.57", "29.9000", 5, 3, 1, "7899999000060", "",
         "12", 0},
        {107, "Arla 32 Balde 20L", "UN", "45.0000", "77.56", "79.9000", 1, 4, 1, "7899999000077",
         "", "25", 6},
        {108, "Lavagem Simples", "UN", "8.0000", "212.50", "25.0000", 6, 8, 5, "7899999000084", "",
         "0", 5}};
    for (const Product& p : list) {
        // Several columns follow from the group and not from the list. Fuels (group 4) have stock
        // limits of 3000 and 15000, everything else 10 and 200. Groups 4 and 6 are kept to the
        // station and group 2 to the shop; products of groups 1 and 5 have neither mark and may be
        // held by both, as 103 is. The adjustment date is a null date, meaning none yet.
        l.row("Produto", {{"Codigo", p.code},
                          {"Nome", t(p.name)},
                          {"Unidade", t(p.unit)},
                          {"Preco de Custo", m(p.cost)},
                          {"Margem de Lucro Desejada", m(p.margin)},
                          {"Preco de Venda", m(p.sale)},
                          {"Comissao", p.group == 1},
                          {"Codigo de Barra", t(p.barcode)},
                          {"Codigo do Grupo", p.group},
                          {"Codigo do SubGrupo", p.subgroup},
                          {"Inativo", false},
                          {"Quantidade Minima", p.group == 4 ? m("3000") : m("10")},
                          {"Quantidade Maxima", p.group == 4 ? m("15000") : m("200")},
                          {"Data Ultima Compra", QDate(2024, 3, 12)},
                          {"Data Acerto", QDate()},
                          {"Codigo da Aliquota", p.rate},
                          {"Exclusivo Posto", p.group == 4 || p.group == 6},
                          {"Exclusivo Loja", p.group == 2},
                          {"Codigo do Combustivel", t(p.fuel)}});
        // The can of cola costs a little more in the shop than the register says.
        l.row("Estoque", {{"Empresa", 1},
                          {"Codigo do Produto2", p.code},
                          {"Quantidade", m(p.stock)},
                          {"Preco de Venda", p.code == 101 ? m("5.5000") : m("0")}});
        // Makes a link row only for a code other than 0: products 1 to 4, 103, 107 and 108 get
        // one. Products 1 and 2 share code 1.
        if (p.ticketCar)
            l.row("Produto_TicketCar",
                  {{"Codigo do Produto", p.code}, {"Codigo TicketCar", p.ticketCar}});
    }
    // Comes after the loop because its stock rows name products that have to be there first.
    shopStock(l);

    l.row("Cartao_Credito",
          {{"Codigo", 1}, {"Nome", "Visa"}, {"Taxa de Custo", m("3.50")}, {"Dias de Prazo", 30}});
    l.row("Cartao_Credito", {{"Codigo", 2},
                             {"Nome", "Mastercard"},
                             {"Taxa de Custo", m("3.50")},
                             {"Dias de Prazo", 30}});
    l.row("Cartao_Credito",
          {{"Codigo", 3}, {"Nome", "Elo"}, {"Taxa de Custo", m("3.20")}, {"Dias de Prazo", 30}});
    l.row("Cartao_Credito", {{"Codigo", 4},
                             {"Nome", "American Express"},
                             {"Taxa de Custo", m("4.50")},
                             {"Dias de Prazo", 30}});
    l.row("Cartao_Credito", {{"Codigo", 5},
                             {"Nome", "Hipercard"},
                             {"Taxa de Custo", m("3.80")},
                             {"Dias de Prazo", 30}});
    // The debit card is the one with a term of 1 day; the credit cards above have 30.
    l.row("Cartao_Credito", {{"Codigo", 6},
                             {"Nome", t("Cartão de Débito")},
                             {"Taxa de Custo", m("1.80")},
                             {"Dias de Prazo", 1}});

    // Each entry has a code, the name shown and a keyword in plain capitals. The keyword is stored
    // apart from the name, so the name can be reworded without touching it.
    const QList<std::tuple<int, const char*, const char*>> caixa = {
        {1, "Dinheiro", "DINHEIRO"},
        {2, "Cheque à Vista", "CHEQUE"},
        {3, "Cheque Pré-Datado", "CHEQUE PRE"},
        {4, "Cartão de Crédito", "CARTAO"},
        {5, "Cartão de Débito", "DEBITO"},
        {6, "Pix", "PIX"},
        {7, "Notas a Prazo", "NOTA"}};
    // The code serves as the sort position as well, so the list order is the display order until
    // someone changes it.
    for (const auto& [codigo, nome, config] : caixa)
        l.row("Composicao_Caixa", {{"Codigo", codigo},
                                   {"Nome", t(nome)},
                                   {"Ordem", codigo},
                                   {"Configuracao", t(config)},
                                   {"Ativo", true}});
}

// Due-date types: three periods a month, and two twice (the register asks
// for the first two periods, so every type has them).
void dueDates(Loader& l)
{
    // Each list is the type code followed by three groups of first day, last day and due day. Type
    // 1 makes days 1 to 10 due on the 15th, 11 to 20 on the 25th and 21 to 31 on the 5th, which
    // can only be in a later month. The periods of a type join without gaps from 1 to 31. Types 2
    // and 3 have two periods and fill the third with zeros.
    const QList<QList<int>> tipos = {{1, 1, 10, 15, 11, 20, 25, 21, 31, 5},
                                     {2, 1, 15, 20, 16, 31, 5, 0, 0, 0},
                                     {3, 1, 20, 25, 21, 31, 10, 0, 0, 0}};
    // Reads positions 0 to 9 without checking the length, so a list needs all ten numbers, zeros
    // included.
    for (const QList<int>& v : tipos)
        l.row("Vencimento", {{"Codigo", v[0]},
                             {"Dia 1 Inicial", v[1]},
                             {"Dia 1 Final", v[2]},
                             {"Dia 1 Vencimento", v[3]},
                             {"Dia 2 Inicial", v[4]},
                             {"Dia 2 Final", v[5]},
                             {"Dia 2 Vencimento", v[6]},
                             {"Dia 3 Inicial", v[7]},
                             {"Dia 3 Final", v[8]},
                             {"Dia 3 Vencimento", v[9]}});
}

// Customers with a CPF and with a CNPJ (one of the CNPJs issued with letters),
// of every due-date type, agreement and company, one inactive; and the
// agreement customers.
void customers(Loader& l)
{
    // Either cnpj or cpf is filled and the other is empty text; which one it is decides whether
    // the customer is treated as a company or a person. The three numbers at the end are codes of
    // due-date type, agreement and company.
    struct Customer
    {
        int code;
        const char *name, *street, *district, *phone, *cnpj, *cpf, *email;
        int due, agreement, company;
        bool inactive;
    };
    // The letters in customer 7's CNPJ count as their ASCII code less 48, so A is 17. With the
    // usual weights the first twelve characters add up to 743, which leaves 6 on division by 11
    // and gives the check digit 5; the second comes out as 1. A changed character needs new check
    // digits.
    const Customer customers[] = {
        {1, "Transportadora Rota Sul Ltda", "Rod. Dom Pedro I, km 140", "Jardim Santa Mônica",
         "1932223344", "29.384.756/0001-63", "", "financeiro@rotasul.com.br", 1, 2, 1, false},
        {2, "João da Silva Santos", "Rua Barão de Jaguara, 455", "Centro", "1998123456", "",
         "529.982.247-25", "joao.santos@email.com.br", 2, 4, 1, false},
        {3, "Maria das Graças Oliveira", "Rua José Paulino, 1020", "Centro", "1987654321", "",
         "390.533.447-05", "", 2, 4, 2, false},
        {4, "Prefeitura Municipal de Campinas", "Av. Anchieta, 200", "Centro", "1921160555",
         "61.058.274/0001-26", "", "frota@campinas.sp.gov.br", 1, 1, 1, false},
        {5, "Cooperativa de Táxis Campinas", "Rua Conceição, 233", "Cambuí", "1932531010",
         "84.512.903/0001-41", "", "cooperativa@taxicampinas.com.br", 3, 3, 1, false},
        {6, "Carlos Eduardo Ferreira", "Rua Maria Monteiro, 88", "Cambuí", "1991112233", "",
         "714.602.380-01", "", 2, 4, 2, true},
        {7, "Entregas Rápidas Alfa Ltda", "Av. John Boyd Dunlop, 3900", "Jardim Ipaussurama",
         "1932768800", "AB.3K7.Q2N/0001-51", "", "contato@entregasalfa.com.br", 3, 2, 2, false}};
    for (const Customer& c : customers) {
        // Looks at the first character only, so a customer without a CNPJ has to have empty text
        // and not a null pointer.
        const bool company = *c.cnpj != '\0';
        // The company flag fills the columns that only one kind of customer has: state
        // registration, printed trade bills and payment by bank slip for companies; identity card
        // with its issuer and payment on the spot for persons.
        l.row("Cliente", {{"Codigo", c.code},
                          {"Razao Social", t(c.name)},
                          {"Endereco", t(c.street)},
                          {"Bairro", t(c.district)},
                          {"Cidade", t("Campinas")},
                          {"UF", "SP"},
                          {"CEP", "13.010-000"},
                          {"Telefone", t(c.phone)},
                          {"CGC", t(c.cnpj)},
                          {"Inscricao Estadual", company ? t("244555666111") : QString()},
                          {"CPF", t(c.cpf)},
                          {"Identidade", company ? QString() : t("25.123.456-7")},
                          {"Orgao Emissor", company ? QString() : t("SSP/SP")},
                          {"Codigo do Vencimento", c.due},
                          {"Codigo do Convenio", c.agreement},
                          {"Empresa", c.company},
                          {"Inativo", c.inactive},
                          {"Imprime Duplicata", company},
                          {"Email", t(c.email)},
                          {"Forma de Pagamento", company ? t("Boleto bancário") : t("À vista")}});
    }
    // Each entry is agreement, number and name. The numbers start again at 1 within each
    // agreement, so neither of the two identifies a person alone.
    const QList<std::tuple<int, int, const char*>> enrolled = {
        {1, 1, "José Roberto Lima"},  {1, 2, "Ana Paula Martins"},    {2, 1, "Luiz Fernando Costa"},
        {2, 2, "Paulo Sérgio Ramos"}, {3, 1, "Antônio Marcos Prado"}, {3, 2, "Sebastião Nunes"},
        {3, 3, "Cláudio Rezende"}};
    for (const auto& [agreement, code, name] : enrolled)
        l.row(
            "Cliente_Conveniado",
            {{"Codigo do Convenio", agreement}, {"Codigo do Conveniado", code}, {"Nome", t(name)}});
}

// Suppliers of both companies, one with a CNPJ issued with letters.
void suppliers(Loader& l)
{
    // Each entry is company, code, name, CNPJ, phone and account. Codes start again at 1 in
    // company 2. Its one supplier has the same CNPJ as supplier 2 of company 1, so a CNPJ may
    // occur twice in the table as long as the companies differ.
    const QList<std::tuple<int, int, const char*, const char*, const char*, int>> suppliers = {
        {1, 1, "Distribuidora de Combustíveis Horizonte", "07.341.562/0001-48", "1932581000", 1},
        {1, 2, "Bebidas Vale do Sol Ltda", "37.492.018/0001-68", "1932419900", 2},
        {1, 3, "Lubrificantes Paulista Ltda", "19.028.374/0001-43", "1135551200", 2},
        {1, 4, "Manutenção de Bombas Delta", "R7.T2Y.9WZ/0001-99", "1933047710", 3},
        {2, 1, "Doces e Salgados Primavera", "37.492.018/0001-68", "32419900", 2}};
    // The ledger account is "2101", the suppliers' heading in the chart of accounts, followed by
    // four digits made of account times 1000 plus code. Account 1 with code 1 gives 21011001,
    // account 3 with code 4 gives 21013004. This holds for codes up to 999; code 1000 of account 1
    // would run into the numbers of account 2.
    for (const auto& [company, code, name, cnpj, phone, account] : suppliers)
        l.row("Fornecedor", {{"Empresa", company},
                             {"Codigo", code},
                             {"Nome", t(name)},
                             {"Endereco", t("Rod. Anhanguera, km 98")},
                             {"Bairro", t("Distrito Industrial")},
                             {"Cidade", t("Campinas")},
                             {"UF", "SP"},
                             {"CEP", "13.065-700"},
                             {"Telefone", t(phone)},
                             {"Fax", code == 1 ? t("1932581001") : QString()},
                             {"Vendedor", code == 1 ? t("Ricardo Almeida") : t("Fernanda Rocha")},
                             {"CGC", t(cnpj)},
                             {"Inscricao Estadual", "244567891112"},
                             {"Codigo da Conta", account},
                             {"Conta Contabil", QStringLiteral("2101%1").arg(account * 1000 + code,
                                                                             4, 10, QChar(u'0'))}});
}

// Loads the staff of company 1 and then the dependants of employees 1 and 2, who have to be there
// first.
void people(Loader& l)
{
    // The password is plain text here and is encoded on its way into the row. A null date in left
    // means the person still works there.
    struct Employee
    {
        int code;
        const char *name, *cpf, *job, *situation, *sex, *salary, *password;
        QDate birth, hired, left;
        int dependants;
    };
    const Employee employees[] = {
        {1, "José Carlos Pereira", "861.304.975-39", "Frentista", "A", "M", "2200.00", "jose",
         QDate(1985, 3, 14), QDate(2015, 6, 1), QDate(), 2},
        {2, "Maria Aparecida Souza", "254.198.763-37", "Gerente", "A", "F", "4500.00", "maria",
         QDate(1979, 9, 2), QDate(2010, 2, 1), QDate(), 1},
        {3, "Pedro Henrique Alves", "048.275.631-44", "Frentista", "A", "M", "2200.00", "pedro",
         QDate(1999, 12, 24), QDate(2022, 9, 15), QDate(), 0},
        {4, "Luciana Ferraz", "123.456.789-09", "Caixa", "I", "F", "2100.00", "luciana",
         QDate(1992, 7, 7), QDate(2019, 4, 1), QDate(2023, 12, 20), 0}};
    // Marital status is derived from the number of dependants, with none giving single, and the
    // hazard allowance from the job title, so employees 1 and 3 have it. A job title spelled
    // differently in the list would lose the allowance without any error. The password is encoded
    // on each load, even for an employee already stored, since the values are built before the key
    // is looked up.
    for (const Employee& e : employees)
        l.row("Funcionario", {{"Empresa", 1},
                              {"Codigo", e.code},
                              {"Nome", t(e.name)},
                              {"Endereco", t("Rua Abolição, 310")},
                              {"Bairro", t("Vila Industrial")},
                              {"Cidade", t("Campinas")},
                              {"UF", "SP"},
                              {"CEP", "13035000"},
                              {"CPF", t(e.cpf)},
                              {"Identidade", t("32.456.789-1")},
                              {"Orgao Emissor", "SSP/SP"},
                              {"Telefone", t("(019) 323-4567")},
                              {"Cargo", t(e.job)},
                              {"Situacao", t(e.situation)},
                              {"PIS", "120.45678.90-1"},
                              {"Carteira de Trabalho", "1234567"},
                              {"Serie da Carteira de Trabalho", "00123"},
                              {"Sexo", t(e.sex)},
                              {"Grau de Instrucao", t("Ensino Médio")},
                              {"Data de Nascimento", e.birth},
                              {"Data de Admissao", e.hired},
                              {"Data de Demissao", e.left},
                              {"Estado Civil", e.dependants ? t("Casado(a)") : t("Solteiro(a)")},
                              {"Dependente", e.dependants},
                              {"Pessoal Nome 1", t("Antônio Ribeiro")},
                              {"Pessoal Telefone 1", t("(019) 324-1122")},
                              {"Pessoal Grau Relacionamento 1", t("Vizinho")},
                              {"Salario Base", m(e.salary)},
                              {"Adicional Periculosidade", e.job == QLatin1String("Frentista")},
                              {"Vale Transporte", true},
                              {"Cesta Basica", true},
                              {"Periodo", e.code % 3},
                              {"Senha", l.senha(e.password)}});
    // Dependant numbers start again at 1 for each employee, so the key needs the employee's code
    // too.
    l.row("Dependente", {{"Empresa", 1},
                         {"Codigo do Funcionario", 1},
                         {"Codigo do Dependente", 1},
                         {"Nome", t("Ana Clara Pereira")},
                         {"Data de Nascimento", QDate(2012, 5, 20)},
                         {"Grau de Dependencia", 2},
                         {"Invalido", false}});
    l.row("Dependente", {{"Empresa", 1},
                         {"Codigo do Funcionario", 1},
                         {"Codigo do Dependente", 2},
                         {"Nome", t("Lucas Pereira")},
                         {"Data de Nascimento", QDate(2016, 11, 2)},
                         {"Grau de Dependencia", 2},
                         {"Invalido", false}});
    // The spouse of employee 2, hence degree 1; the two rows above are children, with degree 2.
    l.row("Dependente", {{"Empresa", 1},
                         {"Codigo do Funcionario", 2},
                         {"Codigo do Dependente", 1},
                         {"Nome", t("Roberto Souza")},
                         {"Data de Nascimento", QDate(1978, 7, 30)},
                         {"Grau de Dependencia", 1},
                         {"Invalido", false}});
}

// Loads the yearly tables, the pay items and the bonus targets. The month is text such as "202401"
// in the first table and a date in the last. In the yearly rows each band starts one cent above
// the end of the one before (1412.00, then 1412.01), so no amount falls between two bands, and the
// second family allowance is half the first.
void payroll(Loader& l)
{
    // Minimum wage and social-security bands of 2024 and 2025.
    l.row("Tabela_Folha", {{"Mes Ano", "202401"},
                           {"Salario Minimo", m("1412.00")},
                           {"Cesta Basica", m("750.00")},
                           {"Salario Familia 1", m("62.04")},
                           {"Salario Familia Acima de", m("1819.26")},
                           {"Salario Familia 2", m("31.02")},
                           {"Valor Inicial 1", m("0")},
                           {"Valor Final 1", m("1412.00")},
                           {"Percentual 1", m("7.5")},
                           {"Valor Inicial 2", m("1412.01")},
                           {"Valor Final 2", m("2666.68")},
                           {"Percentual 2", m("9")},
                           {"Valor Inicial 3", m("2666.69")},
                           {"Valor Final 3", m("4000.03")},
                           {"Percentual 3", m("12")},
                           {"Valor Inicial 4", m("4000.04")},
                           {"Valor Final 4", m("7786.02")},
                           {"Percentual 4", m("14")},
                           {"Observacao 1", t("Salário mínimo nacional de 2024")},
                           {"Observacao 2", t("Faixas do I.N.S.S. de 2024")}});
    // The first band ends at the minimum wage, 1518.00, so the two figures change together.
    l.row("Tabela_Folha", {{"Mes Ano", "202501"},
                           {"Salario Minimo", m("1518.00")},
                           {"Cesta Basica", m("780.00")},
                           {"Salario Familia 1", m("65.00")},
                           {"Salario Familia Acima de", m("1906.04")},
                           {"Salario Familia 2", m("32.50")},
                           {"Valor Inicial 1", m("0")},
                           {"Valor Final 1", m("1518.00")},
                           {"Percentual 1", m("7.5")},
                           {"Valor Inicial 2", m("1518.01")},
                           {"Valor Final 2", m("2793.88")},
                           {"Percentual 2", m("9")},
                           {"Valor Inicial 3", m("2793.89")},
                           {"Valor Final 3", m("4190.83")},
                           {"Percentual 3", m("12")},
                           {"Valor Inicial 4", m("4190.84")},
                           {"Valor Final 4", m("8157.41")},
                           {"Percentual 4", m("14")},
                           {"Observacao 1", t("Salário mínimo nacional de 2025")},
                           {"Observacao 2", t("Faixas do I.N.S.S. de 2025")}});

    // One earning (kind P) or deduction (kind D). The amounts are text for m(), so one that does
    // not apply is "0" and not empty.
    struct Item
    {
        int code;
        const char *name, *kind, *percent, *value, *fraction, *base;
        bool automatic;
    };
    // The base lists the items a percentage is taken on, each as a four-digit code closed by @.
    // Item 5 names items 1 to 4, the base salary and the three supplements. Renumbering an item
    // therefore means changing the bases that name it. The 750.00 of item 8 is the 2024 figure
    // from the yearly table, entered a second time.
    const Item items[] = {{1, "Salário Base", "P", "0", "0", "30/30", "", true},
                          {2, "Horas Extras 50%", "P", "50", "0", "", "0001@", false},
                          {3, "Adicional Noturno", "P", "20", "0", "", "0001@", false},
                          {4, "Adicional de Periculosidade", "P", "30", "0", "", "0001@", true},
                          {5, "I.N.S.S.", "D", "0", "0", "Tabela", "0001@0002@0003@0004@", true},
                          {6, "Vale Transporte", "D", "6", "0", "", "0001@", true},
                          {7, "Adiantamento Salarial", "D", "40", "0", "", "0001@", false},
                          {8, "Cesta Básica", "P", "0", "750.00", "", "", true}};
    for (const Item& i : items)
        l.row("Tabela_Provento_Desconto", {{"Codigo", i.code},
                                           {"Nome", t(i.name)},
                                           {"Percentual", m(i.percent)},
                                           {"Valor", m(i.value)},
                                           {"Fracao", t(i.fraction)},
                                           {"Provento ou Desconto", t(i.kind)},
                                           {"Automatico", i.automatic},
                                           {"Base para Calculo", t(i.base)}});
    // January and February 2024, each stored as the first day of its month. The targets are
    // 150000.00 and 155000.00; the three steps are the same in both, with commissions of 1, 2 and
    // 3 percent at 100, 110 and 120 percent.
    for (int month = 1; month <= 2; ++month)
        l.row("Tabela_Premiacao", {{"Empresa", 1},
                                   {"Mes Ano", QDate(2024, month, 1)},
                                   {"Valor Base", month == 1 ? m("150000.00") : m("155000.00")},
                                   {"Percentual Base 1", m("100")},
                                   {"Percentual Comissao 1", m("1")},
                                   {"Percentual Base 2", m("110")},
                                   {"Percentual Comissao 2", m("2")},
                                   {"Percentual Base 3", m("120")},
                                   {"Percentual Comissao 3", m("3")}});
}

// Loads the system users, the programs they can open, and a personal menu for user 1 made from the
// program list.
void access(Loader& l)
{
    // in and out are the user's entry and exit hours. As with the employees, the password is plain
    // only until the row is built.
    struct User
    {
        int code;
        const char *name, *situation, *password;
        QTime in, out;
        int level;
    };
    // Users 2, 3 and 4 are the employees 2, 1 and 4 with the same passwords. The two tables number
    // people separately, so a user code must not be taken for an employee code. User 4 is
    // inactive, as is the matching employee.
    const User users[] = {{1, "Administrador", "A", "admin", QTime(7, 0), QTime(19, 0), 1},
                          {2, "Maria Aparecida Souza", "A", "maria", QTime(8, 0), QTime(18, 0), 3},
                          {3, "José Carlos Pereira", "A", "jose", QTime(6, 0), QTime(14, 0), 4},
                          {4, "Luciana Ferraz", "I", "luciana", QTime(14, 0), QTime(22, 0), 4}};
    for (const User& u : users)
        l.row("Usuario", {{"Codigo", u.code},
                          {"Nome", t(u.name)},
                          {"Situacao", t(u.situation)},
                          {"HoraEntrada", u.in},
                          {"HoraSaida", u.out},
                          {"Senha", l.senha(u.password)},
                          {"NivelAcesso", u.level}});

    // The menu text and the two names, internal and on disk, are copied into the menu rows below
    // as well as into the program table.
    struct Program
    {
        int code;
        const char *type, *menu, *internal, *disk, *configurable, *remark;
    };
    // Codes run from 1 without gaps, so the program with code n stands at position n - 1; the menu
    // loop below relies on positions.
    const Program programs[] = {
        {1, "CA", "Clientes", "cadastro_cliente", "CADCLI.EXE", "N", "Cadastro de clientes"},
        {2, "CA", "Produtos", "cadastro_produto", "CADPRO.EXE", "N", "Cadastro de produtos"},
        {3, "CA", "Fornecedores", "cadastro_fornecedor", "CADFOR.EXE", "N", ""},
        {4, "CO", "Consulta de Estoque", "consulta_estoque", "CONEST.EXE", "N", ""},
        {5, "CO", "Consulta de Vendas", "consulta_vendas", "CONVEN.EXE", "N", ""},
        {6, "MO", "Caixa", "movimento_caixa", "CAIXA.EXE", "S", "Movimento diário do caixa"},
        {7, "MO", "Medição de Tanques", "movimento_medicao", "MEDICAO.EXE", "N", ""},
        {8, "RE", "Livro de Movimentação de Combustíveis", "relatorio_lmc", "LMC.EXE", "S", ""},
        {9, "GR", "Vendas por Combustível", "grafico_vendas", "GRAFVEN.EXE", "N", ""},
        {10, "ES", "Atualização do Sistema", "especial_atualizacao", "ATUALIZA.EXE", "N", ""}};
    for (const Program& p : programs)
        l.row("Programa", {{"Codigo", p.code},
                           {"Nome para Menu", t(p.menu)},
                           {"Observacao", t(p.remark)},
                           {"Nome Interno", t(p.internal)},
                           {"Nome no Disco", t(p.disk)},
                           {"Configuravel", t(p.configurable)},
                           {"Tipo", t(p.type)}});
    // These are positions in the array and not program codes: 0, 1, 5 and 7 pick programs 1, 2, 6
    // and 8. The menu row holds copies of the program's texts and not its code, so a program
    // inserted in the middle of the list would shift the choice.
    for (int i : {0, 1, 5, 7})
        l.row("Menu", {{"Usuario", 1},
                       {"Tipo", t(programs[i].type)},
                       {"Menu", t(programs[i].menu)},
                       {"Nome no Disco", t(programs[i].disk)},
                       {"Nome Interno", t(programs[i].internal)}});
}

} // namespace

// Returns false with the reason in *error when a row is refused or the transaction cannot start or
// commit; error may be null. A lookup that fails in the engine throws DbError instead, which is
// not caught here and goes on to the caller, after the transaction has been rolled back.
bool loadDemoData(Database& db, QString* error)
{
    // Declared before the Loader so that it covers every insert. Each return without a commit, and
    // an exception too, rolls back through its destructor. If the caller already has a transaction
    // open, this one joins it, and the rows last only if the outer one is committed.
    Transaction transaction(db);
    // Without a transaction a failure halfway would leave part of the records behind, so nothing
    // is loaded.
    if (!transaction.active()) {
        if (error) *error = db.lastError();
        return false;
    }
    Loader l(db);
    // Goes first because the functions after it use its codes.
    simpleRegisters(l);
    companies(l);
    forecourt(l);
    products(l);
    // Has to come before customers(), whose rows each name a due-date type.
    dueDates(l);
    customers(l);
    suppliers(l);
    people(l);
    payroll(l);
    access(l);
    // One test is enough for all ten calls, since the Loader holds on to its first error. The rows
    // inserted before it are undone when transaction goes out of scope.
    if (!l.error().isEmpty()) {
        if (error) *error = l.error();
        return false;
    }
    // The transaction counts as finished once commit() is called, whatever the outcome, so its
    // destructor does not roll back after a failed commit; the reason is read from the database.
    if (!transaction.commit()) {
        if (error) *error = db.lastError();
        return false;
    }
    return true;
}

} // namespace qpx
