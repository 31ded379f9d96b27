// The fuel register as a station meets it, on SQLite and on MariaDB: the six
// fuel codes, the average price against the prices of one nozzle of the fuel,
// the grid of the company's fuels, a text code deleted, and the activation
// after another screen changed the company.
#include "tst_register_fixture.h"

#include "services/numbers.h"

#include <QTimer>

using namespace regtest;
using qpx::Money;
using qpx::MsgAnswer;
using qpx::MsgIcon;

namespace {

QVariant preco(const char* texto)
{
    return QVariant::fromValue(*Money::fromDecimalString(QString::fromLatin1(texto)));
}

QVariantMap combustivel(int empresa, const char* codigo, const char* nome)
{
    return {{"Empresa", empresa},
            {"Codigo", codigo},
            {"Nome", nome},
            {"Quantidade em Estoque", preco("12500")},
            {"Capacidade de Armazenamento", preco("15000")},
            {"Preco Medio", preco("3.25")}};
}

QVariantMap bico(int codigo, const char* tipo, const char* custo, const char* venda)
{
    return {{"Empresa", 1},
            {"Codigo", codigo},
            {"Tipo de Combustivel", "G "},
            {"Preco de Custo", preco(custo)},
            {"Preco de Venda", preco(venda)},
            {"Numero do Tanque", "1"},
            {"Numero da Ilha", 1},
            {"Tipo de Preco", tipo},
            {"Codigo do Produto", 1},
            {"Numero de Serie", "SN1"}};
}

// Company 1 sells Diesel (no nozzle yet) and Gasolina, from a term nozzle
// listed first and a cash nozzle; company 2 has a fuel of its own.
bool semeia(Ambiente& amb)
{
    const QList<QPair<QString, QVariantMap>> linhas = {
        {"Combustivel", combustivel(1, "G ", "Gasolina Comum")},
        {"Combustivel", combustivel(1, "D ", "Diesel S10")},
        {"Combustivel", combustivel(2, "GA", "Gasolina da Loja")},
        {"Bomba", bico(1, "P", "3.3", "3.699")},
        {"Bomba", bico(2, "V", "3.1", "3.499")},
    };
    for (const auto& [tabela, valores] : linhas)
        if (!amb.grava(tabela, valores)) return false;
    return true;
}

std::unique_ptr<qpx::Entity> gravado(Ambiente& amb, int empresa, const char* codigo)
{
    auto e = qpx::makeEntity(amb.banco.db(), u"Combustivel");
    return e->Localiza({empresa, QString::fromLatin1(codigo)}) ? std::move(e) : nullptr;
}

// The field keeps the focus after a refusal: its text is erased and typed again.
void substitui(Tela& t, const QString& texto)
{
    t.tecla(Qt::Key_End);
    for (int i = 0; i < 3; ++i)
        t.tecla(Qt::Key_Backspace);
    t.digita(texto);
}

QString caixa(const Ambiente& amb)
{
    return amb.caixas.shown.isEmpty()
               ? QString()
               : amb.caixas.lastTitle() + QStringLiteral(" | ") + amb.caixas.lastText();
}

} // namespace

#define SEMEIA(amb) QVERIFY2(semeia(amb), qPrintable((amb).erro))

class TstCombustivel : public QObject
{
    Q_OBJECT

  private slots:
    // Grid, New without a proposal, the code check on leaving it, validation
    // in order, Enter through the fields, store.
    void cadastro_data() { qpx::test::addEngineRows(); }
    void cadastro()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        SEMEIA(amb);
        Tela t(QStringLiteral("cadastro_combustivel"));
        ABRE(t);
        QCOMPARE(t.w->windowTitle(), QStringLiteral("Cadastro de Combustíveis"));
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(caixa(amb)));

        // The company's fuels by code, as the database gives the amounts.
        QCOMPARE(t.modelo()->rowCount(), 3);
        QCOMPARE(t.modelo()->text(0, 0), QStringLiteral("D "));
        QCOMPARE(t.modelo()->text(1, 1), QStringLiteral("Gasolina Comum"));
        QCOMPARE(t.modelo()->text(1, 2), QStringLiteral("12500"));
        QCOMPARE(t.modelo()->text(1, 4), QStringLiteral("3,25"));
        QVERIFY(t.modelo()->isEmptyRow(2));
        QVERIFY2(t.cadastro()->consultaGrade().contains(QLatin1String("Empresa = ?")),
                 qPrintable(t.cadastro()->consultaGrade()));
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("G "));
        QCOMPARE(t.texto("txt_quantidade_estoque"), QStringLiteral("12.500,00"));
        QCOMPARE(t.texto("txt_capacidade_armazenamento"), QStringLiteral("15.000,00"));
        QCOMPARE(t.texto("txt_preco_medio"), QStringLiteral("3,2500"));
        QCOMPARE(t.habilitados(), kNavegando);

        // Clicking a row shows its fuel.
        t.clicaLinha(0);
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Diesel S10"));

        // New proposes nothing; a code in use is refused only when left.
        t.tecla(Qt::Key_F2);
        QCOMPARE(t.texto("txt_codigo"), QString());
        QCOMPARE(t.foco(), QStringLiteral("txt_codigo"));
        t.digita(QStringLiteral("D "));
        QVERIFY(amb.caixas.shown.isEmpty());
        t.tecla(Qt::Key_Return);
        QCOMPARE(caixa(amb), QStringLiteral("Duplicidade de Registro! | Já existe combustível "
                                            "cadastrado com este código.\n\nMude o código "
                                            "informado."));
        QCOMPARE(t.foco(), QStringLiteral("txt_codigo"));
        substitui(t, QStringLiteral("A"));

        struct Passo
        {
            QString mensagem, foco;
            std::function<void()> corrige;
        };
        const QList<Passo> passos = {
            // "A" alone is no fuel code; with its blank it is.
            {"Informe um código de combustível válido.", "txt_codigo",
             [&] { substitui(t, QStringLiteral("a ")); }},
            {"Informe um código de combustível válido.", "txt_codigo",
             [&] { substitui(t, QStringLiteral("A ")); }},
            {"Informe o nome do combustível.", "txt_nome",
             [&] { t.digita(QStringLiteral("Etanol")); }},
            {"Informe a capacidade de armazenamento do combustível.",
             "txt_capacidade_armazenamento", [&] { t.digita(QStringLiteral("15000.5")); }},
        };
        for (const Passo& p : passos) {
            amb.caixas.clear();
            t.tecla(Qt::Key_F11);
            QCOMPARE(caixa(amb), QStringLiteral("Atenção! | ") + p.mensagem);
            QCOMPARE(amb.caixas.shown.last().icon, MsgIcon::Information);
            QCOMPARE(t.foco(), p.foco);
            QCOMPARE(t.modo(), 1);
            p.corrige();
        }
        // Enter walks on to the average price, then to Ok; the amounts take
        // their display form when left.
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.foco(), QStringLiteral("txt_preco_medio"));
        QCOMPARE(t.texto("txt_capacidade_armazenamento"), QStringLiteral("15.000,50"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.foco(), QStringLiteral("cmd_ok"));
        QCOMPARE(t.texto("txt_preco_medio"), QString());
        amb.caixas.clear();
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(caixa(amb)));
        QCOMPARE(t.modo(), 0);
        auto e = gravado(amb, 1, "A ");
        QVERIFY(e);
        QCOMPARE(e->text(u"Nome"), QStringLiteral("Etanol"));
        QCOMPARE(e->money(u"Capacidade de Armazenamento"), preco("15000.5").value<Money>());
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("A "));
        QCOMPARE(t.modelo()->text(0, 0), QStringLiteral("A "));
    }

    // The average price is checked against one nozzle of the fuel, the cash
    // nozzle before the term one, and with no nozzle against 0; Yes stores it,
    // No goes back to the price.
    void precoMedio_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<Qt::Key>("registro"); // F7 shows Diesel, F10 Gasolina
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("titulo"); // empty: nothing asked
        QTest::addColumn<QString>("limite");
        QTest::addColumn<bool>("sim");
        const QString menor = QStringLiteral("Preço Está Menor que o de Custo!");
        const QString maior = QStringLiteral("Preço Está Maior que o de Venda!");
        for (const QString& e : qpx::test::engines()) {
            const QByteArray nome = e.toUtf8();
            const char* n = nome.constData();
            QTest::addRow("%s: abaixo do custo, Sim", n)
                << e << Qt::Key_F10 << "3" << menor << "menor que: 3,1000" << true;
            QTest::addRow("%s: abaixo do custo, Não", n)
                << e << Qt::Key_F10 << "3" << menor << "menor que: 3,1000" << false;
            QTest::addRow("%s: acima da venda à vista", n)
                << e << Qt::Key_F10 << "3,6" << maior << "maior que: 3,4990" << false;
            QTest::addRow("%s: entre os dois", n)
                << e << Qt::Key_F10 << "3,25" << QString() << QString() << false;
            QTest::addRow("%s: sem bico, Sim", n)
                << e << Qt::Key_F7 << "0,0001" << maior << "maior que: 0,0000" << true;
            QTest::addRow("%s: sem bico, zero", n)
                << e << Qt::Key_F7 << "0" << QString() << QString() << false;
        }
    }
    void precoMedio()
    {
        QFETCH(QString, engine);
        QFETCH(Qt::Key, registro);
        QFETCH(QString, digitado);
        QFETCH(QString, titulo);
        QFETCH(QString, limite);
        QFETCH(bool, sim);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        SEMEIA(amb);
        Tela t(QStringLiteral("cadastro_combustivel"));
        ABRE(t);
        t.tecla(registro);
        const QString codigo = t.texto("txt_codigo");
        t.tecla(Qt::Key_F3);
        QCOMPARE(t.foco(), QStringLiteral("txt_quantidade_estoque"));
        QVERIFY(!t.txt("txt_codigo")->isEnabled());
        t.tecla(Qt::Key_Return);
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.foco(), QStringLiteral("txt_preco_medio"));
        t.digita(digitado);
        amb.caixas.clear();
        if (sim) amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_F11);

        const bool guardou = titulo.isEmpty() || sim;
        if (titulo.isEmpty()) {
            QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(caixa(amb)));
        } else {
            QCOMPARE(amb.caixas.shown.size(), 1);
            QCOMPARE(amb.caixas.lastTitle(), titulo);
            QCOMPARE(amb.caixas.lastText(),
                     QStringLiteral("O preço de venda médio não pode ser ") + limite +
                         QStringLiteral(".\n\nDeseja continuar mesmo assim?"));
            QCOMPARE(amb.caixas.shown.last().icon, MsgIcon::Question);
        }
        auto e = gravado(amb, 1, qPrintable(codigo));
        QVERIFY(e);
        const Money esperado =
            guardou ? qpx::ConverteNumero(digitado) : preco("3.25").value<Money>();
        QCOMPARE(e->money(u"Preco Medio"), esperado);
        QCOMPARE(t.modo(), guardou ? 0 : 2);
        if (!guardou) QCOMPARE(t.foco(), QStringLiteral("txt_preco_medio"));
    }

    // A fuel's code is text: Delete removes it like any other record.
    void excluiCodigoDeTexto_data() { qpx::test::addEngineRows(); }
    void excluiCodigoDeTexto()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        SEMEIA(amb);
        Tela t(QStringLiteral("cadastro_combustivel"));
        ABRE(t);
        t.tecla(Qt::Key_F4);
        QCOMPARE(caixa(amb),
                 QStringLiteral("Exclusão de Registro! | Deseja excluir este registro?"));
        QVERIFY(gravado(amb, 1, "G "));
        amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_F4);
        QVERIFY(!gravado(amb, 1, "G "));
        QVERIFY(gravado(amb, 2, "GA"));
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("D "));
        QCOMPARE(t.modelo()->rowCount(), 2);
    }

    // Another screen of the run changed the company: coming back is a full
    // activation, with the new company's fuels.
    void empresaMudou_data() { qpx::test::addEngineRows(); }
    void empresaMudou()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        SEMEIA(amb);
        Tela t(QStringLiteral("cadastro_combustivel"));
        ABRE(t);
        QVERIFY(mudaEmpresaEmOutroCadastro(t, QStringLiteral("cadastro_grupo"), 2));
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("GA"));
        QCOMPARE(t.modelo()->text(0, 1), QStringLiteral("Gasolina da Loja"));
        QCOMPARE(t.modelo()->rowCount(), 2);
    }
};

QTEST_MAIN(TstCombustivel)
#include "tst_combustivel.moc"
