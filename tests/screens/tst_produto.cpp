// The product register as a station meets it, on SQLite and on MariaDB: the
// company's stock and own price shown, the code proposed, the margin's
// suggestion, shop or station products, the fuel of group 4, inactivation
// refused while a company holds stock, and the sale price rewritten in one
// company or all of them and passed on to the pump nozzles, never when the
// product's update was refused.
#include "../automation/ambiente.h"
#include "modalwatch.h"
#include "tst_register_fixture.h"

#include "services/format.h"
#include "services/numbers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTimer>

using namespace regtest;
using qpx::Money;
using qpx::MsgAnswer;
using qpx::MsgIcon;
using Estoques = QList<QPair<int, QString>>;

namespace {

// Turns a literal with a decimal point, such as "2.35", into the QVariant a row map holds. The
// parsed value is dereferenced directly, so pass only text that fromDecimalString accepts.
QVariant dinheiro(const char* texto)
{
    return QVariant::fromValue(*Money::fromDecimalString(QString::fromLatin1(texto)));
}

// The same parse as dinheiro, but as plain Money to compare stored prices with. The same
// precondition holds.
Money valor(const char* texto)
{
    return *Money::fromDecimalString(QString::fromLatin1(texto));
}

// Builds a product's row without storing it; grava does that. Group 4 is measured in LT and any
// other group in UN, the unit the inactivation message repeats. Subgroup and tax rate are fixed at
// 1, the codes semeia gives its only entries in those lists.
QVariantMap produto(int codigo, const char* nome, int grupo, const char* custo, const char* margem,
                    const char* venda, const char* combustivel = "")
{
    return {{"Codigo", codigo},
            {"Nome", nome},
            {"Unidade", grupo == 4 ? "LT" : "UN"},
            {"Codigo do Grupo", grupo},
            {"Codigo do SubGrupo", 1},
            {"Codigo da Aliquota", 1},
            {"Preco de Custo", dinheiro(custo)},
            {"Margem de Lucro Desejada", dinheiro(margem)},
            {"Preco de Venda", dinheiro(venda)},
            {"Codigo do Combustivel", combustivel}};
}

// Builds a company's stock row. The default sale price 0 means the company has no price of its
// own, and the register then shows the product's price.
QVariantMap estoque(int empresa, int codigo, const char* quantidade, const char* venda = "0")
{
    return {{"Empresa", empresa},
            {"Codigo do Produto2", codigo},
            {"Quantidade", dinheiro(quantidade)},
            {"Preco de Venda", dinheiro(venda)}};
}

// Builds a pump nozzle that sells the given product. Its price is 6 whatever the product, so in
// the price tests a nozzle still at 6 is one that was not rewritten.
QVariantMap bico(int empresa, int codigo, int produto)
{
    return {{"Empresa", empresa},
            {"Codigo", codigo},
            {"Tipo de Combustivel", "G "},
            {"Preco de Custo", dinheiro("5")},
            {"Preco de Venda", dinheiro("6")},
            {"Numero do Tanque", "1"},
            {"Numero da Ilha", 1},
            {"Tipo de Preco", "V"},
            {"Codigo do Produto", produto},
            {"Numero de Serie", "SN"}};
}

// The lists, and three products: a fuel (1) with stock in companies 1 and 2
// and nozzles in both, a shop product (2) that company 1 sells at a price of
// its own, and a product (3) without stock.
bool semeia(Ambiente& amb)
{
    // The values are chosen so that mix-ups show. Product 1 costs 6 but 6.1 in company 2, which
    // tells a rewrite in all companies from one in company 1 alone. Product 2 costs 4.7 but 5.5 in
    // company 1. Nozzle 3 of company 1 belongs to product 2 and must not follow product 1's price.
    // Fuel codes are two characters long, with a space at the end.
    const QList<QPair<QString, QVariantMap>> linhas = {
        {"Grupo", {{"Codigo", 1}, {"Nome", "Lubrificantes"}}},
        {"Grupo", {{"Codigo", 2}, {"Nome", "Conveniência"}}},
        {"Grupo", {{"Codigo", 4}, {"Nome", "Combustíveis"}}},
        {"Sub_Grupo", {{"Codigo", 1}, {"Nome", "Bebidas"}}},
        {"Aliquota", {{"Codigo", 1}, {"Nome", "ICMS 18%"}}},
        {"TicketCarProduto", {{"Codigo", 7}, {"Nome", "Gasolina TC"}}},
        {"Combustivel", {{"Empresa", 1}, {"Codigo", "G "}, {"Nome", "Gasolina Comum"}}},
        {"Combustivel", {{"Empresa", 1}, {"Codigo", "D "}, {"Nome", "Diesel S10"}}},
        {"Combustivel", {{"Empresa", 2}, {"Codigo", "A "}, {"Nome", "Etanol"}}},
        {"Produto", produto(1, "Gasolina Comum", 4, "5", "20", "6", "G ")},
        {"Produto", produto(2, "Refrigerante Lata", 2, "2.35", "100", "4.7")},
        {"Produto", produto(3, "Chocolate", 2, "10", "20", "11")},
        {"Estoque", estoque(1, 1, "12500")},
        {"Estoque", estoque(2, 1, "300", "6.1")},
        {"Estoque", estoque(1, 2, "240", "5.5")},
        {"Produto_TicketCar", {{"Codigo do Produto", 1}, {"Codigo TicketCar", 7}}},
        {"Bomba", bico(1, 1, 1)},
        {"Bomba", bico(1, 2, 1)},
        {"Bomba", bico(2, 1, 1)},
        {"Bomba", bico(1, 3, 2)},
    };
    // Stops at the first row refused, so amb.erro still holds that row's reason when SEMEIA prints
    // it.
    for (const auto& [tabela, valores] : linhas)
        if (!amb.grava(tabela, valores)) return false;
    return true;
}

// Joins title and text of the last message, so that one comparison checks both. With no message
// shown it gives an empty string, since there is no last one to read.
QString caixa(const Ambiente& amb)
{
    return amb.caixas.shown.isEmpty()
               ? QString()
               : amb.caixas.lastTitle() + QStringLiteral(" | ") + amb.caixas.lastText();
}

// What a list shows as chosen; a list with nothing chosen gives an empty string.
QString escolhido(const Tela& t, const char* lista)
{
    return t.w->findChild<QComboBox*>(QLatin1String(lista))->currentText();
}

bool marcado(const Tela& t, const char* caixa)
{
    return t.w->findChild<QCheckBox*>(QLatin1String(caixa))->isChecked();
}

// Asks whether the fuel list is enabled apart from its frame. While a record is only shown the
// frame may be disabled as a whole, and isEnabled would then be false whatever the product's
// group.
bool combustivelHabilitado(const Tela& t)
{
    return t.filho("dtcbo_combustivel")->isEnabledTo(t.filho("frm_dados"));
}

// The label tells three cases apart: "0" when the company has no stock record, "0,00" on a new
// product, and the quantity with two decimals, such as "12.500,00", otherwise.
QString rotuloEstoque(const Tela& t)
{
    return t.w->findChild<QLabel*>("lbl_quantidade_estoque")->text();
}

// Reads a row afresh from the database, so the tests compare what was stored and not what the
// screen holds. The key values go in key order, such as company and then code. The caller owns the
// entity, and a null pointer means there is no such row.
std::unique_ptr<qpx::Entity> le(Ambiente& amb, const char16_t* tabela, const QVariantList& chave)
{
    auto e = qpx::makeEntity(amb.banco.db(), tabela);
    return e->Localiza(chave) ? std::move(e) : nullptr;
}

// A missing row gives -1, a price none of the tests expects, so the comparison fails with a
// readable value instead of a null pointer being used.
Money precoVenda(Ambiente& amb, const char16_t* tabela, const QVariantList& chave)
{
    auto e = le(amb, tabela, chave);
    return e ? e->money(u"Preco de Venda") : Money::fromInteger(-1);
}

// Enter from the name to the field `n` places on in the register's order.
void avanca(Tela& t, int n)
{
    // From txt_nome, two presses reach dtcboGrupo and seven reach txt_preco_venda. Each press
    // leaves a field and so runs its checks; the seven pass the margin, which may ask about the
    // price.
    for (int i = 0; i < n; ++i)
        t.tecla(Qt::Key_Return);
}

// Written in the form caixa returns, title and text with a bar between them.
const QString kQuantidadeNaoCadastrada =
    QStringLiteral("Erro de Integridade! | Quantidade não cadastrada");

} // namespace

// A macro and not a function, because QVERIFY2 returns from the function it stands in: here a
// failed seed ends the test itself.
#define SEMEIA(amb) QVERIFY2(semeia(amb), qPrintable((amb).erro))

// Two types called Ambiente meet here. The qualified qpx::test::Ambiente is held by m_maquina and
// also writes the settings file; the unqualified one comes from regtest and is built by each test
// on its scratch database. The tests then open the register, drive it by keys and read the result
// back with le and precoVenda.
class TstProduto : public QObject
{
    Q_OBJECT

  private slots:
    // Qt Test calls init before and cleanup after every data row, also when a check failed, so
    // nothing held by m_maquina passes from one row to the next.
    void init() { m_maquina = std::make_unique<qpx::test::Ambiente>(); }
    void cleanup() { m_maquina.reset(); }

    // A product is shown with the company's stock; the company's own sale
    // price replaces the product's; no stock record is reported each time.
    void mostraRegistro_data() { qpx::test::addEngineRows(); }
    // Visits products 3, 1, 2 and 3 again, then deletes 3. They stand for the three cases: no
    // stock record, stock without a price of its own, and stock with one.
    void mostraRegistro()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        SEMEIA(amb);
        Tela t(QStringLiteral("cadastro_produto"));
        ABRE(t);
        QCOMPARE(t.w->windowTitle(), QStringLiteral("Cadastro de Produtos"));
        // This register has no grid, so the tests reach a product by keys or through the search.
        QVERIFY(!t.grade());
        QVERIFY(t.cmd("cmd_pesquisa")->isEnabled());
        // The last product has no stock in company 1.
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("003"));
        QCOMPARE(caixa(amb), kQuantidadeNaoCadastrada);
        QCOMPARE(amb.caixas.shown.last().icon, MsgIcon::Information);
        QCOMPARE(rotuloEstoque(t), QStringLiteral("0"));
        QCOMPARE(t.texto("txt_preco_venda"), QStringLiteral("11,0000"));

        amb.caixas.clear();
        // F7 goes to the first product. The messages were cleared before it because opening on
        // product 3 had already reported the missing stock.
        t.tecla(Qt::Key_F7);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(caixa(amb)));
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("001"));
        QCOMPARE(rotuloEstoque(t), QStringLiteral("12.500,00"));
        QCOMPARE(t.texto("txt_preco_custo"), QStringLiteral("5,0000"));
        QCOMPARE(t.texto("txt_margem_lucro_desejada"), QStringLiteral("20,00"));
        QCOMPARE(t.texto("txt_preco_venda"), QStringLiteral("6,0000"));
        QCOMPARE(escolhido(t, "dtcboGrupo"), QStringLiteral("Combustíveis"));
        QCOMPARE(escolhido(t, "dtcbo_combustivel"), QStringLiteral("Gasolina Comum"));
        QVERIFY(combustivelHabilitado(t));
        QCOMPARE(escolhido(t, "dtcboTCS"), QStringLiteral("Gasolina TC"));

        t.tecla(Qt::Key_F9);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("002"));
        QCOMPARE(rotuloEstoque(t), QStringLiteral("240,00"));
        // Company 1's own 5.5 replaces the product's 4.7. For product 1, whose stock record has
        // the price 0, the product's 6 was shown.
        QCOMPARE(t.texto("txt_preco_venda"), QStringLiteral("5,5000"));
        QCOMPARE(escolhido(t, "dtcboTCS"), QString());
        QCOMPARE(escolhido(t, "dtcbo_combustivel"), QString());
        QVERIFY(!combustivelHabilitado(t));

        t.tecla(Qt::Key_F9);
        QCOMPARE(caixa(amb), kQuantidadeNaoCadastrada);
        // Nothing was cleared since before F7, so the one message also proves that products 1 and
        // 2 raised none.
        QCOMPARE(amb.caixas.shown.size(), 1);

        // Delete asks under its own title; the last product left is shown.
        amb.caixas.clear();
        amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_F4);
        QCOMPARE(amb.caixas.shown.first().title, QStringLiteral("Exclusão de Registro!"));
        QCOMPARE(amb.caixas.shown.first().text, QStringLiteral("Deseja excluir este registro?"));
        QVERIFY(!le(amb, u"Produto", {3}));
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("002"));
        QCOMPARE(t.habilitados(), kNavegando);
    }

    // The last code plus one, "#000": "001" on an empty table, "1000" after 999.
    void proposta_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("ultimo"); // 0: no product
        QTest::addColumn<QString>("proposto");
        for (const QString& e : qpx::test::engines()) {
            QTest::addRow("%s: vazia", qPrintable(e)) << e << 0 << "001";
            QTest::addRow("%s: após 5", qPrintable(e)) << e << 5 << "006";
            QTest::addRow("%s: após 999", qPrintable(e)) << e << 999 << "1000";
        }
    }
    void proposta()
    {
        QFETCH(QString, engine);
        QFETCH(int, ultimo);
        QFETCH(QString, proposto);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        // semeia is left out on purpose: its products would make the last code at least 3, while
        // this test needs exactly the given one, or none at all.
        if (ultimo)
            QVERIFY2(amb.grava("Produto", produto(ultimo, "Um", 2, "1", "1", "1")),
                     qPrintable(amb.erro));
        Tela t(QStringLiteral("cadastro_produto"));
        ABRE(t);
        QCOMPARE(t.habilitados(), ultimo ? kNavegando : kTabelaVazia);
        t.tecla(Qt::Key_F2);
        QCOMPARE(t.texto("txt_codigo"), proposto);
        QCOMPARE(t.foco(), QStringLiteral("txt_codigo_barra"));
        // The search is closed while a product is being added.
        QVERIFY(!t.cmd("cmd_pesquisa")->isEnabled());
    }

    // Leaving the margin suggests the sale price from the cost, unless the
    // sale price already is the suggestion.
    void margem_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("margem");
        QTest::addColumn<QString>("venda");
        // Whether leaving the margin asks, whether the answer is Yes, and the price shown
        // afterwards. The seeded cost is 10, so 25% suggests 12,50.
        QTest::addColumn<bool>("pergunta");
        QTest::addColumn<bool>("sim");
        QTest::addColumn<QString>("final");
        for (const QString& e : qpx::test::engines()) {
            // Keeps the bytes alive that n points to; taking constData from the temporary would
            // leave n dangling.
            const QByteArray nome = e.toUtf8();
            const char* n = nome.constData();
            // addRow takes a printf format, so the doubled percent sign prints as one.
            QTest::addRow("%s: 25%% sobre 10, Sim", n) << e << "25"
                                                       << "11" << true << true << "12,5000";
            QTest::addRow("%s: 25%% sobre 10, Não", n) << e << "25"
                                                       << "11" << true << false << "11,0000";
            QTest::addRow("%s: já é a sugestão", n) << e << "25"
                                                    << "12,5" << false << false << "12,5000";
            // A margin of zero asks nothing, although the price 11 differs from the cost 10.
            QTest::addRow("%s: margem zero", n) << e << "0"
                                                << "11" << false << false << "11,0000";
        }
    }
    void margem()
    {
        QFETCH(QString, engine);
        QFETCH(QString, margem);
        QFETCH(QString, venda);
        QFETCH(bool, pergunta);
        QFETCH(bool, sim);
        QFETCH(QString, final);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        SEMEIA(amb);
        // Gives product 3 a stock record, so that showing it raises no message about missing
        // stock.
        QVERIFY(amb.grava("Estoque", estoque(1, 3, "1")));
        Tela t(QStringLiteral("cadastro_produto"));
        ABRE(t);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("003"));
        t.tecla(Qt::Key_F3);
        QCOMPARE(t.foco(), QStringLiteral("txt_nome"));
        // The way passes the margin, where the seeded 20% over 10 suggests 12 against the stored
        // 11. Any question this raises is dropped by the clear further down.
        avanca(t, 7);
        QCOMPARE(t.foco(), QStringLiteral("txt_preco_venda"));
        // The price is typed first and the margin left last, because the comparison runs on
        // leaving the margin and needs the price already in place.
        t.digita(venda);
        t.tecla(Qt::Key_Backtab);
        QCOMPARE(t.foco(), QStringLiteral("txt_margem_lucro_desejada"));
        t.digita(margem);
        amb.caixas.clear();
        // With no answer waiting, the question counts as answered No, which is how the "Não" row
        // works.
        if (sim) amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.texto("txt_margem_lucro_desejada"),
                 qpx::Format(qpx::ConverteNumero(margem), "##0.00"));
        if (pergunta) {
            // The margin and the suggestion are written with two decimals, the current price with
            // the four of its field.
            QCOMPARE(caixa(amb),
                     QStringLiteral("Preço de Venda Fora da Margem Desejada! | De acordo com a "
                                    "margem de lucro desejada em 25,00%.\nO preço de venda "
                                    "deveria ser 12,50.\nE o preço atual de venda é 11,0000."
                                    "\n\nDeseja alterá-lo?"));
            QCOMPARE(amb.caixas.shown.last().icon, MsgIcon::Question);
        } else {
            QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(caixa(amb)));
        }
        QCOMPARE(t.texto("txt_preco_venda"), final);
    }

    // New products belong to the shop when the company's name says "loja" in
    // any case, else to the station.
    void exclusivo_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("empresa");
        QTest::addColumn<bool>("loja");
        for (const QString& e : qpx::test::engines()) {
            const QByteArray nome = e.toUtf8();
            const char* n = nome.constData();
            QTest::addRow("%s: Loja", n) << e << "Loja de Conveniência Ipê" << true;
            QTest::addRow("%s: LOJA", n) << e << "POSTO E LOJA 2" << true;
            QTest::addRow("%s: loja", n) << e << "minha loja" << true;
            QTest::addRow("%s: posto", n) << e << "Auto Posto Ipê" << false;
        }
    }
    void exclusivo()
    {
        QFETCH(QString, engine);
        QFETCH(QString, empresa);
        QFETCH(bool, loja);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        // The name has to be in place before New is pressed, as that is when the two boxes are
        // set. No lists are seeded, since nothing is stored here.
        qpx::globals().DadosChamada.NomeEmpresa = empresa;
        Tela t(QStringLiteral("cadastro_produto"));
        ABRE(t);
        t.tecla(Qt::Key_F2);
        QCOMPARE(marcado(t, "chkExclusivoLoja"), loja);
        QCOMPARE(marcado(t, "chkExclusivoPosto"), !loja);
        QCOMPARE(rotuloEstoque(t), QStringLiteral("0,00"));
    }

    // A new product typed in the register's order: validation in order, group
    // 4 asks for the fuel and any other group empties and disables it, Enter
    // from the Ticket Car list goes to the fuel only where there is one.
    void inclui_data() { qpx::test::addEngineRows(); }
    // Goes from a refused code through the checks of Ok in order to the stored product, then
    // alters it to a group without fuel. The product 12 stored in the first half is the one
    // altered in the second.
    void inclui()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        SEMEIA(amb);
        Tela t(QStringLiteral("cadastro_produto"));
        ABRE(t);
        t.tecla(Qt::Key_F2);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("004"));
        QVERIFY(!combustivelHabilitado(t));
        // The code leads to the name; a code in use is refused when left.
        t.tecla(Qt::Key_Backtab);
        QCOMPARE(t.foco(), QStringLiteral("txt_codigo"));
        t.digita(QStringLiteral("2"));
        amb.caixas.clear();
        t.tecla(Qt::Key_Return);
        QCOMPARE(caixa(amb), QStringLiteral("Duplicidade de Registro! | Já existe produto "
                                            "cadastrado com este código.\n\nMude o código "
                                            "informado."));
        // The code is padded even though it is refused: "2" becomes "002", and the focus stays for
        // another try.
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("002"));
        QCOMPARE(t.foco(), QStringLiteral("txt_codigo"));
        // End drops any selection. "002" then takes three presses of Backspace; the fourth finds
        // the field empty and does nothing.
        t.tecla(Qt::Key_End);
        for (int i = 0; i < 4; ++i)
            t.tecla(Qt::Key_Backspace);
        t.digita(QStringLiteral("12"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("012"));
        QCOMPARE(t.foco(), QStringLiteral("txt_nome"));

        // One press of Ok: the message it must give, the field it must stop at, and the action
        // that fills that field so that the next press gets one check further.
        struct Passo
        {
            QString mensagem, foco;
            std::function<void()> corrige;
        };
        // The order of the list is the order in which Ok checks. Each step relies on the ones
        // before it having filled their fields, so a step can't be moved on its own.
        const QList<Passo> passos = {
            {"Informe o nome do produto.", "txt_nome", [&] { t.digita("Etanol Aditivado"); }},
            {"Informe a unidade.", "txt_unidade", [&] { t.digita("LT"); }},
            {"Escolha um grupo.", "dtcboGrupo",
             [&] {
                 // The list goes by name, so C finds Combustíveis before Conveniência.
                 t.digita("C"); // Combustíveis
                 // Inside a lambda a failed QVERIFY returns from the lambda only: the failure is
                 // recorded, but the loop goes on.
                 QVERIFY(combustivelHabilitado(t));
             }},
            {"Selecione um Sub-Grupo.", "dtcboSubGrupo", [&] { t.digita("B"); }},
            {"Informe o preço de custo.", "txt_preco_custo", [&] { t.digita("4"); }},
            // Leaving the margin for the sale price the next check names
            // suggests 4,40, which is taken.
            {"Informe a margem de lucro desejada.", "txt_margem_lucro_desejada",
             [&] {
                 // 10% over the cost of 4 suggests 4,40. The question comes only with the next
                 // F11, when the focus leaves the margin, so the Yes is left waiting for it.
                 t.digita("10");
                 amb.caixas.answer(MsgAnswer::Yes);
             }},
            {"Informe o preço de venda.", "txt_preco_venda",
             [&] {
                 // Two messages came from one F11: the missing price, and then the margin's
                 // question as the focus moved to the price field.
                 QCOMPARE(amb.caixas.shown.size(), 2);
                 QCOMPARE(amb.caixas.shown.last().title,
                          QStringLiteral("Preço de Venda Fora da Margem Desejada!"));
                 QCOMPARE(t.texto("txt_preco_venda"), QStringLiteral("4,4000"));
             }},
            {"Informe a aliquota.", "dtcboAliquota", [&] { t.digita("I"); }},
            {"Selecione o tipo de combustível.", "dtcbo_combustivel", [&] { t.digita("D"); }},
        };
        for (const Passo& p : passos) {
            // Clears the messages shown but not the answers waiting: the Yes given in the margin
            // step is used by the F11 that follows this clear.
            amb.caixas.clear();
            t.tecla(Qt::Key_F11);
            QVERIFY(!amb.caixas.shown.isEmpty());
            // The first message is the check's own. The last may be the margin's question, raised
            // by the focus moving.
            QCOMPARE(amb.caixas.shown.first().title + " | " + amb.caixas.shown.first().text,
                     QStringLiteral("Atenção! | ") + p.mensagem);
            QCOMPARE(t.foco(), p.foco);
            // Mode 1 is adding, and a refused Ok keeps it. The tests see 2 while altering and 0
            // once a record is only shown.
            QCOMPARE(t.modo(), 1);
            p.corrige();
        }
        // Enter from the Ticket Car list: to the fuel of a fuel product.
        t.w->findChild<QWidget*>("dtcboTCS")->setFocus(Qt::TabFocusReason);
        // The product has group 4, so the fuel list is enabled and comes before Ok.
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.foco(), QStringLiteral("dtcbo_combustivel"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.foco(), QStringLiteral("cmd_ok"));
        amb.caixas.clear();
        t.tecla(Qt::Key_F11);
        QCOMPARE(caixa(amb), kQuantidadeNaoCadastrada); // shown again, without stock
        QCOMPARE(t.modo(), 0);
        auto e = le(amb, u"Produto", {12});
        QVERIFY(e);
        QCOMPARE(e->text(u"Nome"), QStringLiteral("Etanol Aditivado"));
        QCOMPARE(e->integer(u"Codigo do Grupo"), 4);
        // The code is stored with the space at its end, exactly as the fuel's own record has it.
        QCOMPARE(e->text(u"Codigo do Combustivel"), QStringLiteral("D "));
        QCOMPARE(e->money(u"Preco de Venda"), valor("4.4"));
        // A new product has no earlier price, so zero is stored; the purchase date was left empty
        // and reads back as an invalid date.
        QCOMPARE(e->money(u"Preco de Venda Anterior"), Money());
        QVERIFY(e->flag(u"Exclusivo Posto"));
        QVERIFY(!e->flag(u"Exclusivo Loja"));
        QVERIFY(!e->date(u"Data Ultima Compra").isValid());

        // Another group empties and disables the fuel.
        t.tecla(Qt::Key_F3);
        avanca(t, 2);
        QCOMPARE(t.foco(), QStringLiteral("dtcboGrupo"));
        // End picks the last name in the list, Lubrificantes, which is not group 4.
        t.tecla(Qt::Key_End); // Lubrificantes
        QCOMPARE(escolhido(t, "dtcboGrupo"), QStringLiteral("Lubrificantes"));
        t.tecla(Qt::Key_Return);
        QVERIFY(!combustivelHabilitado(t));
        QCOMPARE(escolhido(t, "dtcbo_combustivel"), QString());
        // With the fuel disabled, the same Enter that led to it before now goes straight to Ok.
        t.w->findChild<QWidget*>("dtcboTCS")->setFocus(Qt::TabFocusReason);
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.foco(), QStringLiteral("cmd_ok"));
    }

    // An inactive product may not be stored while company 1 to 6 or 9 holds
    // stock of it; the first such company in that order is named.
    void produtoInativo_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<Estoques>("estoques");
        QTest::addColumn<QString>("mensagem"); // empty: stored
        using L = Estoques;
        for (const QString& e : qpx::test::engines()) {
            const QByteArray nome = e.toUtf8();
            const char* n = nome.constData();
            QTest::addRow("%s: 5 na empresa 9", n)
                << e << L{{9, "5"}} << "Este produto tem 5 UN na empresa: 9.";
            QTest::addRow("%s: só nas empresas 7 e 8", n) << e << L{{7, "5"}, {8, "3"}} << "";
            // Company 9 is stored first and 2 is still the one named, so the order comes from the
            // check and not from the records. The quantity 1.5 is written as 1,5.
            QTest::addRow("%s: 9 e 2, a 2 primeiro", n)
                << e << L{{9, "5"}, {2, "1.5"}} << "Este produto tem 1,5 UN na empresa: 2.";
            QTest::addRow("%s: zerado", n) << e << L{{1, "0"}} << "";
        }
    }
    void produtoInativo()
    {
        QFETCH(QString, engine);
        QFETCH(Estoques, estoques);
        QFETCH(QString, mensagem);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        SEMEIA(amb);
        // semeia gives product 3 no stock, so the rows stored here are all the stock it has.
        for (const auto& [empresa, quantidade] : estoques)
            QVERIFY(amb.grava("Estoque", estoque(empresa, 3, qPrintable(quantidade))));
        Tela t(QStringLiteral("cadastro_produto"));
        ABRE(t);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("003"));
        t.tecla(Qt::Key_F3);
        t.tecla(Qt::Key_I, Qt::AltModifier);
        QTRY_VERIFY(marcado(t, "chk_inativo")); // a mnemonic clicks after a moment
        amb.caixas.clear();
        t.tecla(Qt::Key_F11);
        if (mensagem.isEmpty()) {
            // Stored: only the price question of an alteration, answered No.
            QCOMPARE(amb.caixas.shown.first().title, QStringLiteral("Alteração de Preços"));
            QCOMPARE(t.modo(), 0);
            // Read from the database, so it proves that the flag was stored and not just ticked on
            // the screen.
            QVERIFY(le(amb, u"Produto", {3})->flag(u"Inativo"));
        } else {
            QCOMPARE(amb.caixas.shown.size(), 1);
            QCOMPARE(caixa(amb), QStringLiteral("Mensagem do Sistema | Este produto não pode ser "
                                                "inativado.\n\r\n") +
                                     mensagem);
            // A refusal leaves the register altering, with the focus on the box to untick, and the
            // stored product still active.
            QCOMPARE(t.modo(), 2);
            QCOMPARE(t.foco(), QStringLiteral("chk_inativo"));
            QVERIFY(!le(amb, u"Produto", {3})->flag(u"Inativo"));
        }
    }

    // Ok of an alteration asks whether to rewrite the sale price in every
    // company; the nozzles of the product follow, in the same reach, only
    // when the settings say exactly "SIM".
    void regravaPreco_data()
    {
        QTest::addColumn<QString>("engine");
        // The setting as written to the file; empty means that no file is written at all. The rows
        // without "SIM" answer Yes, so even the widest rewrite must leave the nozzles alone.
        QTest::addColumn<QByteArray>("ajuste");
        QTest::addColumn<bool>("todas");
        for (const QString& e : qpx::test::engines()) {
            const QByteArray nome = e.toUtf8();
            const char* n = nome.constData();
            QTest::addRow("%s: SIM, todas", n) << e << QByteArray("SIM") << true;
            QTest::addRow("%s: SIM, só a empresa", n) << e << QByteArray("SIM") << false;
            QTest::addRow("%s: Sim", n) << e << QByteArray("Sim") << true;
            QTest::addRow("%s: sem ajuste", n) << e << QByteArray() << true;
        }
    }
    void regravaPreco()
    {
        QFETCH(QString, engine);
        QFETCH(QByteArray, ajuste);
        QFETCH(bool, todas);
        // The settings are written before the screen opens, so that it finds them whenever it
        // reads them.
        if (!ajuste.isEmpty())
            qpx::test::Ambiente::escreve(
                QStringLiteral("c:\\Tolvera.Net\\qpx.ini"),
                "[ESTOQUE]\r\nAtualizar Preco no Cadastro de Bomba=" + ajuste + "\r\n");
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        SEMEIA(amb);
        Tela t(QStringLiteral("cadastro_produto"));
        ABRE(t);
        t.tecla(Qt::Key_F7);
        t.tecla(Qt::Key_F3);
        avanca(t, 7);
        QCOMPARE(t.foco(), QStringLiteral("txt_preco_venda"));
        t.digita(QStringLiteral("6,5"));
        amb.caixas.clear();
        // Left unanswered, the question counts as No and the price goes to this company only.
        if (todas) amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.caixas.shown.first().text,
                 QStringLiteral("Deseja regravar o preço de venda em todas empresas?"));
        QCOMPARE(amb.caixas.shown.first().title, QStringLiteral("Alteração de Preços"));
        QCOMPARE(amb.caixas.shown.size(), 1);
        QCOMPARE(t.modo(), 0);

        const Money novo = valor("6.5"), antigo = valor("6");
        // Company 1 had no price of its own for this product, so the product itself takes 6.5 even
        // after No. precoDaEmpresa covers the other case, where the product keeps its price.
        QCOMPARE(precoVenda(amb, u"Produto", {1}), novo);
        QCOMPARE(precoVenda(amb, u"Estoque", {1, 1}), novo);
        // Company 2's own 6.1 gives way only when every company was chosen.
        QCOMPARE(precoVenda(amb, u"Estoque", {2, 1}), todas ? novo : valor("6.1"));
        // Compared byte by byte, so "Sim" doesn't count as "SIM".
        const bool bombas = ajuste == "SIM";
        QCOMPARE(precoVenda(amb, u"Bomba", {1, 1}), bombas ? novo : antigo);
        QCOMPARE(precoVenda(amb, u"Bomba", {1, 2}), bombas ? novo : antigo);
        // Company 2's nozzle needs both the setting and the Yes.
        QCOMPARE(precoVenda(amb, u"Bomba", {2, 1}), bombas && todas ? novo : antigo);
        QCOMPARE(precoVenda(amb, u"Bomba", {1, 3}), antigo); // another product's nozzle
    }

    // Where the company sells at a price of its own, the field shows that
    // price: kept for the company alone, it goes to the company's stock record
    // and the product keeps the price the other companies sell at.
    void precoDaEmpresa_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("venda"); // empty: only the name is changed
        QTest::addColumn<bool>("todas");
        // This column and the next hold the prices expected afterwards, in the product and in
        // company 1's stock record. They use a decimal point for fromDecimalString, while venda is
        // typed with a comma.
        QTest::addColumn<QString>("produto");
        QTest::addColumn<QString>("empresa");
        for (const QString& e : qpx::test::engines()) {
            const QByteArray nome = e.toUtf8();
            const char* n = nome.constData();
            // The field shows the company's 5,5000 while only the name changes; storing must not
            // carry that price into the product, which keeps 4.7.
            QTest::addRow("%s: só o nome", n) << e << "" << false << "4.7"
                                              << "5.5";
            QTest::addRow("%s: preço da empresa", n) << e << "5,9" << false << "4.7"
                                                     << "5.9";
            QTest::addRow("%s: preço de todas", n) << e << "5,9" << true << "5.9"
                                                   << "5.9";
        }
    }
    void precoDaEmpresa()
    {
        QFETCH(QString, engine);
        QFETCH(QString, venda);
        QFETCH(bool, todas);
        // Within this test the name means the expected price and hides the function that builds a
        // product's row.
        QFETCH(QString, produto);
        QFETCH(QString, empresa);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        SEMEIA(amb);
        Tela t(QStringLiteral("cadastro_produto"));
        ABRE(t);
        t.tecla(Qt::Key_F7);
        t.tecla(Qt::Key_F9);
        QCOMPARE(t.texto("txt_preco_venda"), QStringLiteral("5,5000"));
        t.tecla(Qt::Key_F3);
        // Alter starts on the name. End puts the cursor behind the text, so that typing adds to it
        // instead of replacing it.
        t.tecla(Qt::Key_End);
        t.digita(QStringLiteral(" 350ml"));
        if (!venda.isEmpty()) {
            // The way passes the margin, where 100% over 2.35 suggests 4.70 against the 5.5 shown.
            // A question raised there goes unanswered and is cleared before Ok, so it doesn't
            // count among the messages.
            avanca(t, 7);
            t.digita(venda);
        }
        amb.caixas.clear();
        if (todas) amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.caixas.shown.size(), 1);
        QCOMPARE(t.modo(), 0);
        QCOMPARE(le(amb, u"Produto", {2})->text(u"Nome"),
                 QStringLiteral("Refrigerante Lata 350ml"));
        QCOMPARE(precoVenda(amb, u"Produto", {2}), *Money::fromDecimalString(produto));
        QCOMPARE(precoVenda(amb, u"Estoque", {1, 2}), *Money::fromDecimalString(empresa));
        // After storing, the field again shows the company's price and not the product's: 5.9
        // reads 5,9000.
        QCOMPARE(t.texto("txt_preco_venda"),
                 qpx::Format(*Money::fromDecimalString(empresa), "####,##0.0000"));
    }

    // An update refused because another station changed the product meanwhile
    // leaves the product, its stock and its nozzles as they were.
    void alteracaoRecusadaNaoMudaBicos_data() { qpx::test::addEngineRows(); }
    // A second connection plays the other station. It changes the product after the register began
    // altering it and before Ok, which is the moment the update has to notice.
    void alteracaoRecusadaNaoMudaBicos()
    {
        QFETCH(QString, engine);
        // With this setting an accepted update would rewrite the nozzles, so finding them
        // unchanged proves that the refusal stopped that too.
        qpx::test::Ambiente::escreve(QStringLiteral("c:\\Tolvera.Net\\qpx.ini"),
                                     "[ESTOQUE]\r\nAtualizar Preco no Cadastro de Bomba=SIM\r\n");
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        SEMEIA(amb);
        Tela t(QStringLiteral("cadastro_produto"));
        ABRE(t);
        t.tecla(Qt::Key_F7);
        t.tecla(Qt::Key_F3);
        avanca(t, 7);
        t.digita(QStringLiteral("6,5"));

        QString erro;
        std::unique_ptr<qpx::Database> outra = db.openAnother(&erro);
        QVERIFY2(outra && outra->isOpen(), qPrintable(erro));
        // Only the name is changed, so the refusal doesn't depend on both stations touching the
        // price.
        QVERIFY(outra->Executa(QStringLiteral("UPDATE Produto SET Nome = ? WHERE Codigo = 1"),
                               {QStringLiteral("Gasolina C")}) == 1);

        amb.caixas.clear();
        amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_F11);
        // First the price question, answered Yes, and then the refusal: the question comes before
        // the update is tried.
        QCOMPARE(amb.caixas.shown.size(), 2);
        QCOMPARE(amb.caixas.shown[1].title, QStringLiteral("Erro de Verificação!"));
        QVERIFY2(amb.caixas.shown[1].text.startsWith(
                     QStringLiteral("Não foi possível alterar este registro!")),
                 qPrintable(amb.caixas.shown[1].text));
        QCOMPARE(t.modo(), 0);
        // The register drops what was typed and shows the record as the other station left it,
        // with the new name and the old price.
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Gasolina C"));
        QCOMPARE(t.texto("txt_preco_venda"), QStringLiteral("6,0000"));

        const Money antigo = valor("6");
        QCOMPARE(precoVenda(amb, u"Produto", {1}), antigo);
        // Company 1's stock record was seeded with the price 0, so zero here means it was not
        // touched.
        QCOMPARE(precoVenda(amb, u"Estoque", {1, 1}), Money());
        QCOMPARE(precoVenda(amb, u"Estoque", {2, 1}), valor("6.1"));
        QCOMPARE(precoVenda(amb, u"Bomba", {1, 1}), antigo);
        QCOMPARE(precoVenda(amb, u"Bomba", {1, 2}), antigo);
        QCOMPARE(precoVenda(amb, u"Bomba", {2, 1}), antigo);
    }

    // A date typed in part is no date: it is stored as the zero date and the
    // record is stored with everything else typed.
    void dataIncompleta_data() { qpx::test::addEngineRows(); }
    // Covers two kinds of bad date in one record: one with only day and month typed, and one with
    // all its digits but no such day. Alt+D and Alt+A reach the two fields directly.
    void dataIncompleta()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        SEMEIA(amb);
        Tela t(QStringLiteral("cadastro_produto"));
        ABRE(t);
        t.tecla(Qt::Key_F7);
        t.tecla(Qt::Key_F3);
        t.tecla(Qt::Key_D, Qt::AltModifier);
        QCOMPARE(t.foco(), QStringLiteral("msk_data_ultima_compra"));
        // Fills day and month and leaves the four places of the year free.
        t.digita(QStringLiteral("1203"));
        t.tecla(Qt::Key_A, Qt::AltModifier);
        QCOMPARE(t.foco(), QStringLiteral("msk_data_acerto"));
        t.digita(QStringLiteral("31022024")); // no such day
        amb.caixas.clear();
        amb.caixas.answer(MsgAnswer::No); // the price in this company only
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.caixas.shown.size(), 1);
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Alteração de Preços"));
        QCOMPARE(t.modo(), 0);
        // Hides the function of the same name for the rest of the test; the dates are checked in
        // the record read back.
        const auto produto = le(amb, u"Produto", {1});
        QVERIFY(!produto->date(u"Data Ultima Compra").isValid());
        QVERIFY(!produto->date(u"Data Acerto").isValid());
        // texto leaves out the free places, so an empty date gives its two separators alone.
        QCOMPARE(t.texto("msk_data_ultima_compra"), QStringLiteral("//")); // the empty form
    }

    // F5 opens the product lookup; the product chosen there is shown, also
    // one whose code is beyond 16 bits.
    void pesquisa_data() { qpx::test::addEngineRows(); }
    void pesquisa()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        SEMEIA(amb);
        // 40000 is above 32767, the largest signed 16-bit value, so a code squeezed into such an
        // integer on its way back would show the wrong product or none.
        QVERIFY(amb.grava("Produto", produto(40000, "Produto Grande", 2, "1", "1", "1")));
        // With a stock record the chosen product is shown without a message, and its quantity can
        // be checked.
        QVERIFY(amb.grava("Estoque", estoque(1, 40000, "7")));
        Tela t(QStringLiteral("cadastro_produto"));
        ABRE(t);
        t.tecla(Qt::Key_F7);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("001"));
        QString vista;
        auto gradeDe = [](QWidget* w) { return w->findChild<qpx::ui::GridView*>("MSFlexGrid"); };
        // Has to exist before F5, because the lookup is worked while that key press is still being
        // handled. The first function tells when the window is ready, here once its grid has rows,
        // and the second works it.
        const qpx::test::ModalWatch vigia(
            [&](QWidget* w) { return gradeDe(w) && gradeDe(w)->model()->rowCount() > 0; },
            [&](QWidget* tela) {
                auto* grade = gradeDe(tela);
                vista = tela->objectName();
                QAbstractItemModel* m = grade->model();
                // Looks for the name in every cell, so the test doesn't depend on the order of the
                // columns. If it isn't found the current row stays, and the code compared at the
                // end tells.
                for (int r = 0; r < m->rowCount(); ++r)
                    for (int c = 0; c < m->columnCount(); ++c)
                        if (m->index(r, c).data().toString() == QLatin1String("Produto Grande"))
                            grade->setCurrentIndex(m->index(r, 0));
                grade->setFocus();
                QTest::keyClick(grade, Qt::Key_Return);
            },
            qpx::test::ModalWatch::Repeat::Yes);
        t.tecla(Qt::Key_F5);
        QVERIFY(!vigia.gaveUp());
        QCOMPARE(vista, QStringLiteral("consulta_produto"));
        // Retried for a while, since the register may show the choice only after the key press has
        // returned.
        QTRY_COMPARE(t.texto("txt_codigo"), QStringLiteral("40000"));
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Produto Grande"));
        QCOMPARE(rotuloEstoque(t), QStringLiteral("7,00"));
        QCOMPARE(t.modo(), 0);
    }

  private:
    // Made in init and dropped in cleanup, so it lasts exactly one data row.
    std::unique_ptr<qpx::test::Ambiente> m_maquina;
};

// Supplies main and runs the slots; the .moc include after it brings in the meta-object code of
// the class defined in this .cpp file.
QTEST_MAIN(TstProduto)
#include "tst_produto.moc"
