// What a register declares beyond its plain fields: the value policies of its
// field kinds, free labels, fixed texts that may show no box, the name
// check's scope, entry and leave steps by mode, frames by mode, its own "show
// the last record" step, and the checks that keep a declaration honest. Each
// on a small declaration over an existing table, driven by key presses, on
// SQLite and on MariaDB.
#include "data/entity.h"
#include "screens/framework/fontes.h"
#include "screens/framework/formulario.h"
#include "screens/framework/simples.h"
#include "services/money.h"
#include "tst_register_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

using namespace regtest;
using qpx::Money;
using qpx::MsgAnswer;
using qpx::screens::Cadastro;
using qpx::screens::CadastroDecl;
using qpx::screens::Campo;
using qpx::screens::CampoDecl;
using qpx::screens::CampoExtras;
using qpx::screens::EscopoNome;
using qpx::screens::Linhas;
using qpx::screens::Modo;
using qpx::screens::Proposta;
using qpx::screens::Regra;
using qpx::screens::Tipo;

namespace {

constexpr Linhas kLinhas{.esquerdaRotulo = 120, .larguraRotulo = 1500, .esquerdaCampo = 1700};

CadastroDecl base(const char* programa, const char* tabela)
{
    CadastroDecl d;
    d.programa = QLatin1String(programa);
    d.titulo = QStringLiteral("Teste");
    d.tabela = QLatin1String(tabela);
    d.dados = {120, 60, 5895, 2600};
    d.botoes.topo = 3000;
    d.botoes.moveTopo = 2880;
    d.altura = 4200;
    return d;
}

void gradeDe(CadastroDecl& d, const char* coluna, const char* titulo, const QString& formato = {})
{
    d.grade.pos = {120, 2000, 5895, 900};
    d.grade.colunas = {{QString::fromUtf8(titulo), 1500, formato}};
    d.grade.campos = {QLatin1String(coluna)};
    d.grade.ordem = {QLatin1String(coluna)};
}

// The payroll's month: typed "mm/yyyy", kept "yyyymm", month 13 a month.
CadastroDecl meses()
{
    CadastroDecl d = base("cadastro_teste_mes", "Tabela_Folha");
    d.campos = {
        kLinhas.campo("msk_mes_ano", "&Mês", 0, 800, 0, Tipo::MesAno, "Mes Ano"),
        kLinhas.campo("msk_salario", "&Salário", 1, 1200, 12, Tipo::Valor, "Salario Minimo",
                      {.formato = QStringLiteral("###,##0.00")}),
    };
    gradeDe(d, "Mes Ano", "Mês", QStringLiteral("mm/yyyy"));
    d.chave.campos = {QStringLiteral("msk_mes_ano")};
    d.chave.proposta = Proposta::Nenhuma;
    d.focoInclusao = d.focoAlteracao = QStringLiteral("msk_mes_ano");
    d.campoNome.clear();
    d.validacoes = {{QStringLiteral("msk_mes_ano"), Regra::DataValida, QStringLiteral("Mês?")}};
    d.mensagens.codigoExiste = QStringLiteral("Já existe tabela deste mês.");
    return d;
}

// Companies: bare digits behind masks, numbers kept as text in a pattern,
// the name in capitals once left.
CadastroDecl empresas()
{
    CadastroDecl d = base("cadastro_teste_empresa", "Empresas");
    d.campos = {
        kLinhas.campo("txt_codigo", "Có&digo", 0, 435, 3, Tipo::Digitos, "Codigo"),
        kLinhas.campo("txt_nome", "&Nome", 1, 3000, 40, Tipo::Texto, "Nome",
                      {.texto = {.maiusculasAoSair = true}}),
        kLinhas.campo("msk_cep", "C&EP", 2, 1200, 0, Tipo::Mascara, "CEP",
                      {.mascara = {.mascara = QStringLiteral("##.###-###"), .soDigitos = true}}),
        kLinhas.campo("txt_inscricao", "&Inscrição", 3, 1200, 10, Tipo::Digitos,
                      "Inscricao Estadual", {.formato = QStringLiteral("00000")}),
        kLinhas.campo("txt_distribuidora", "Dis&tribuidora", 4, 1200, 5, Tipo::Digitos,
                      "Distribuidora",
                      {.formato = QStringLiteral("##0"), .texto = {.formatoSoAcimaDeZero = true}}),
    };
    d.campoNome.clear();
    return d;
}

// Users: a time where midnight means not set, a list of levels whose numbers
// are not their places, an option chosen after every clear.
CadastroDecl usuarios()
{
    CadastroDecl d = base("cadastro_teste_usuario", "Usuario");
    d.campos = {
        kLinhas.campo("txt_codigo", "Có&digo", 0, 435, 2, Tipo::Digitos, "Codigo"),
        kLinhas.campo("txt_nome", "&Nome", 1, 3000, 40, Tipo::Texto, "Nome"),
        kLinhas.campo("msk_entrada", "&Entrada", 2, 1000, 0, Tipo::Hora, "HoraEntrada",
                      {.mascara = {.mascara = QStringLiteral("##:##:##"), .meiaNoiteVazia = true}}),
        kLinhas.campo(
            "cbo_nivel", "Níve&l", 3, 1500, 0, Tipo::Lista, "NivelAcesso",
            {.lista = {.itens = {{QStringLiteral("Gerente"), 5}, {QStringLiteral("Caixa"), 1}}}}),
        kLinhas.campo("opt_situacao", "", 4, 3000, 0, Tipo::Opcao, "Situacao",
                      {.aposLimpar = QStringLiteral("A"),
                       .lista = {.itens = {{QStringLiteral("A&tivo"), QStringLiteral("A"),
                                            QStringLiteral("opt_ativo")},
                                           {QStringLiteral("&Inativo"), QStringLiteral("I"),
                                            QStringLiteral("opt_inativo")}}}}),
    };
    d.validacoes = {{QStringLiteral("cbo_nivel"), Regra::AcimaDeZero, QStringLiteral("Nível?")}};
    return d;
}

// Cash items: an order that reads 0 when left empty, and a flag every new
// item gets.
CadastroDecl caixas()
{
    CadastroDecl d = base("cadastro_teste_caixa", "Composicao_Caixa");
    d.campos = {
        kLinhas.campo("txt_codigo", "Có&digo", 0, 435, 2, Tipo::Digitos, "Codigo"),
        kLinhas.campo("txt_nome", "&Nome", 1, 3000, 30, Tipo::Texto, "Nome"),
        kLinhas.campo("txt_ordem", "&Ordem", 2, 435, 2, Tipo::Digitos, "Ordem",
                      {.vazioEZero = true}),
    };
    d.fixosNaInclusao = {{QStringLiteral("Ativo"), true}};
    return d;
}

// The chart of accounts: a code edited bare, shown with its level points,
// that may be changed while altering.
CadastroDecl contas()
{
    CadastroDecl d = base("cadastro_teste_conta", "Plano_Conta");
    d.campos = {
        kLinhas.campo("txt_codigo", "Có&digo", 0, 1500, 13, Tipo::Conta, "Codigo"),
        kLinhas.campo("txt_nome", "&Nome", 1, 3000, 40, Tipo::Texto, "Nome"),
    };
    d.chave.proposta = Proposta::Nenhuma;
    d.chave.travaAoAlterar = false;
    d.chave.okPelaChaveDosCampos = true;
    d.focoInclusao = d.focoAlteracao = QStringLiteral("txt_codigo");
    return d;
}

// Agreement customers: the agreement is chosen in a frame open while
// browsing and creating; leaving it while browsing shows that agreement's
// last customer; entering the code proposes the agreement's next one; names
// are checked within the agreement.
CadastroDecl conveniados()
{
    CadastroDecl d = base("cadastro_teste_conveniado", "Cliente_Conveniado");
    d.quadros = {{QStringLiteral("frm_convenio"),
                  {120, 60, 5895, 500},
                  -1,
                  {},
                  {Modo::Navegando, Modo::Incluindo}}};
    d.dados = {120, 600, 5895, 1300};
    const Linhas selecao{
        .topo = 120, .esquerdaRotulo = 120, .larguraRotulo = 1500, .esquerdaCampo = 1700};
    d.campos = {
        selecao.campo("cbo_convenio", "&Convênio", 0, 3000, 0, Tipo::Lista, "Codigo do Convenio",
                      {.quadro = QStringLiteral("frm_convenio"),
                       .aoSair =
                           [](Cadastro& t, Campo&) {
                               const QVariant convenio = t.chaveDosCampos().value(0);
                               if (t.entidade().Ultimo({convenio})) t.mostraRegistroLido();
                               return true;
                           },
                       .modosSaida = {Modo::Navegando},
                       .lista = qpx::screens::codigoENome(QStringLiteral("Convenio"))}),
        kLinhas.campo("txt_codigo", "Có&digo", 0, 795, 6, Tipo::Digitos, "Codigo do Conveniado",
                      {.aoEntrar =
                           [](Cadastro& t, Campo& c) {
                               if (!c.texto().isEmpty()) return;
                               const QVariant convenio = t.chaveDosCampos().value(0);
                               qint64 n = 0;
                               if (t.entidade().Ultimo({convenio}))
                                   n = t.entidade().value(u"Codigo do Conveniado").toLongLong();
                               c.defineTexto(QString::number(n + 1));
                           },
                       .modosEntrada = {Modo::Incluindo}}),
        kLinhas.campo("txt_nome", "&Nome", 1, 3000, 40, Tipo::Texto, "Nome"),
    };
    d.chave.campos = {QStringLiteral("cbo_convenio"), QStringLiteral("txt_codigo")};
    d.chave.proposta = Proposta::Nenhuma;
    d.escopoNome = EscopoNome::PrefixoDaChave;
    d.mensagens.nomeExiste = QStringLiteral("Já existe conveniado com este nome.");
    d.focoInclusao = QStringLiteral("cbo_convenio");
    return d;
}

// A register whose last record is the first by key: activation, deletion
// and Last all take it.
class PrimeiroComoUltimo : public Cadastro
{
  public:
    using Cadastro::Cadastro;

  protected:
    bool MostraUltimo(Origem) override
    {
        if (!entidade().Primeiro()) return false;
        MostraRegistro();
        return true;
    }
};

CadastroDecl bancos()
{
    CadastroDecl d = *qpx::screens::declaracaoSimples(QStringLiteral("cadastro_banco"));
    d.programa = QStringLiteral("cadastro_teste_banco");
    d.titulo = QStringLiteral("Bancos");
    d.tabela = QStringLiteral("Bancos");
    return d;
}

bool grava(Ambiente& amb, const char* tabela, const QVariantMap& valores)
{
    if (amb.grava(QLatin1String(tabela), valores)) return true;
    qWarning("%s", qPrintable(amb.erro));
    return false;
}

} // namespace

class TstRegisterDeclaracoes : public QObject
{
    Q_OBJECT

  private slots:
    // Month 13 is typed, stored, shown, found by the duplicate check and
    // chosen in the grid like any other month.
    void mesTreze_data() { qpx::test::addEngineRows(); }
    void mesTreze()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(grava(amb, "Tabela_Folha", {{QStringLiteral("Mes Ano"), "200812"}}));
        Tela t(meses());
        ABRE(t);
        t.tecla(Qt::Key_F2);
        t.digita(QStringLiteral("142008"));
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Mês?"));
        t.tecla(Qt::Key_Home);
        t.digita(QStringLiteral("132008"));
        t.tecla(Qt::Key_Return);
        t.digita(QStringLiteral("415"));
        amb.caixas.clear();
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Tabela_Folha WHERE ") +
                           db.db().dialect().id(u"Mes Ano") + QStringLiteral(" = '200813'")),
                 1);
        QCOMPARE(t.texto("msk_mes_ano"), QStringLiteral("13/2008"));
        QCOMPARE(t.cadastro()->codigoAtual().toString(), QStringLiteral("200813"));
        QCOMPARE(t.modelo()->index(1, 0).data().toString(), QStringLiteral("13/2008"));
        t.clicaLinha(0);
        QCOMPARE(t.texto("msk_mes_ano"), QStringLiteral("12/2008"));
        t.clicaLinha(1);
        QCOMPARE(t.texto("msk_salario"), QStringLiteral("415,00"));

        t.tecla(Qt::Key_F2);
        t.digita(QStringLiteral("132008"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(amb.caixas.lastText(),
                 QStringLiteral("Já existe tabela deste mês.\n\nMude o código informado."));
        QCOMPARE(t.foco(), QStringLiteral("msk_mes_ano"));
    }

    // Masks stored as their digits, numbers kept as text in their pattern
    // (or as typed when the pattern asks for a number above zero), capitals
    // once the name is left.
    void politicasDeTexto_data() { qpx::test::addEngineRows(); }
    void politicasDeTexto()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        Tela t(empresas());
        ABRE(t);
        t.tecla(Qt::Key_F2);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("01"));
        t.digita(QStringLiteral("Posto São João"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("POSTO SÃO JOÃO"));
        t.digita(QStringLiteral("01310100"));
        t.tecla(Qt::Key_Return);
        t.digita(QStringLiteral("42"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.texto("txt_inscricao"), QStringLiteral("00042"));
        t.digita(QStringLiteral("000"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.texto("txt_distribuidora"), QStringLiteral("000"));
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        auto e = qpx::makeEntity(db.db(), u"Empresas");
        QVERIFY(e->Localiza({1}));
        QCOMPARE(e->text(u"Nome"), QStringLiteral("POSTO SÃO JOÃO"));
        QCOMPARE(e->text(u"CEP"), QStringLiteral("01310100"));
        QCOMPARE(e->text(u"Inscricao Estadual"), QStringLiteral("00042"));
        // Shown again through the mask.
        QCOMPARE(t.txt("msk_cep")->displayText(), QStringLiteral("01.310-100"));

        t.tecla(Qt::Key_F3);
        t.tecla(Qt::Key_Tab); // to the CEP
        t.tecla(Qt::Key_Tab);
        t.tecla(Qt::Key_Tab);
        t.digita(QStringLiteral("007"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.texto("txt_distribuidora"), QStringLiteral("7"));
    }

    // Midnight shows empty and an empty time stores midnight; a list's number
    // is its item's value; an option is chosen after every clear.
    void horaListaEOpcao_data() { qpx::test::addEngineRows(); }
    void horaListaEOpcao()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(grava(amb, "Usuario",
                      {{QStringLiteral("Codigo"), 1},
                       {QStringLiteral("Nome"), "Ana"},
                       {QStringLiteral("Situacao"), "I"},
                       {QStringLiteral("HoraEntrada"), QTime(0, 0)},
                       {QStringLiteral("NivelAcesso"), 1}}));
        Tela t(usuarios());
        ABRE(t);
        QCOMPARE(t.texto("msk_entrada"), QStringLiteral("::"));
        QVERIFY(t.w->findChild<QRadioButton*>("opt_inativo")->isChecked());

        t.tecla(Qt::Key_F2);
        QVERIFY(t.w->findChild<QRadioButton*>("opt_ativo")->isChecked());
        t.digita(QStringLiteral("Bia"));
        auto* nivel = t.w->findChild<QComboBox*>("cbo_nivel");
        nivel->setCurrentIndex(0); // "Gerente", level 5, the first item
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        auto e = qpx::makeEntity(db.db(), u"Usuario");
        QVERIFY(e->Localiza({2}));
        QCOMPARE(e->integer(u"NivelAcesso"), 5);
        QCOMPARE(e->text(u"Situacao"), QStringLiteral("A"));
        QCOMPARE(e->value(u"HoraEntrada").toTime(), QTime(0, 0));
    }

    // An order left empty is stored 0; every new item gets the flag.
    void vazioEFixo_data() { qpx::test::addEngineRows(); }
    void vazioEFixo()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        Tela t(caixas());
        ABRE(t);
        t.tecla(Qt::Key_F2);
        t.digita(QStringLiteral("Dinheiro"));
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        auto e = qpx::makeEntity(db.db(), u"Composicao_Caixa");
        QVERIFY(e->Localiza({1}));
        QCOMPARE(e->integer(u"Ordem"), 0);
        QCOMPARE(e->flag(u"Ativo"), true);
    }

    // The account code is bare while edited and masked once left; it may be
    // changed while altering, and Ok then shows the record by its new code.
    void contaMascarada_data() { qpx::test::addEngineRows(); }
    void contaMascarada()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(grava(amb, "Plano_Conta",
                      {{QStringLiteral("Empresa"), 1},
                       {QStringLiteral("Codigo"), "1101"},
                       {QStringLiteral("Nome"), "Caixa"}}));
        Tela t(contas());
        ABRE(t);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("1.1.01"));
        t.tecla(Qt::Key_F3);
        QCOMPARE(t.foco(), QStringLiteral("txt_codigo"));
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("1101"));
        t.tecla(Qt::Key_End);
        t.tecla(Qt::Key_Backspace);
        t.digita(QStringLiteral("2"));
        // Ok straight from the field: the bare code is the code.
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        QCOMPARE(
            amb.conta(QStringLiteral("SELECT COUNT(*) FROM Plano_Conta WHERE Codigo = '1102'")), 1);
        QCOMPARE(t.cadastro()->codigoAtual().toString(), QStringLiteral("1102"));
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("1.1.02"));
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Caixa"));
        // A code typed bare takes its points when left.
        t.tecla(Qt::Key_F2);
        t.digita(QStringLiteral("110201"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("1.1.02.01"));
    }

    // Free labels: bold, framed, and a click that runs a step of the register.
    void rotulosLivres()
    {
        QPX_SCRATCH_DATABASE(db, QStringLiteral("sqlite"));
        Ambiente amb(db);
        int cliques = 0;
        CadastroDecl d = bancos();
        d.rotulos = {{QStringLiteral("lbl_titulo"),
                      QStringLiteral("Faixas"),
                      {3000, 300, 1000, 255},
                      {},
                      true,
                      false,
                      qpx::screens::Alinhamento::Centro},
                     {QStringLiteral("lbl_porcento"),
                      QStringLiteral("%"),
                      {3000, 660, 300, 255},
                      {},
                      false,
                      true,
                      qpx::screens::Alinhamento::Esquerda,
                      [&cliques](Cadastro&) { ++cliques; }}};
        Tela t(d);
        ABRE(t);
        t.tecla(Qt::Key_F2); // the data frame takes clicks while editing
        auto* titulo = t.w->findChild<QLabel*>("lbl_titulo");
        QVERIFY(titulo && titulo->font().bold());
        QCOMPARE(titulo->parentWidget()->objectName(), QStringLiteral("frm_dados"));
        auto* porcento = t.w->findChild<QLabel*>("lbl_porcento");
        QVERIFY(porcento && porcento->frameShape() == QFrame::Panel);
        QTest::mouseClick(porcento, Qt::LeftButton);
        QCOMPARE(cliques, 1);
    }

    // An empty text shows no box: navigation on an empty table, at the ends,
    // and a duplicate code.
    void textosVazios_data() { qpx::test::addEngineRows(); }
    void textosVazios()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        CadastroDecl d = bancos();
        d.mensagens.naoHaRegistro.texto.clear();
        d.mensagens.inicioArquivo.texto.clear();
        d.mensagens.codigoExiste.clear();
        d.mensagens.exclusao.texto.clear();
        Tela t(d);
        ABRE(t);
        t.tecla(Qt::Key_F7);
        t.tecla(Qt::Key_F10);
        QCOMPARE(amb.caixas.shown.size(), 0);
        QVERIFY(amb.bancos({1, 2}));
        t.tecla(Qt::Key_F7);
        t.tecla(Qt::Key_F8);
        QCOMPARE(amb.caixas.shown.size(), 0);
        t.tecla(Qt::Key_F2);
        t.tecla(Qt::Key_Tab, Qt::ShiftModifier);
        t.digita(QStringLiteral("2"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(amb.caixas.shown.size(), 0);
        t.tecla(Qt::Key_F12);
        // No question: Excluir deletes at once.
        t.tecla(Qt::Key_F4);
        QCOMPARE(amb.caixas.shown.size(), 0);
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Bancos")), 1);
    }

    // The name is checked within the screen's company, the whole table, or
    // the key's first part (the agreement).
    void escopoDoNome_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("escopo");
        QTest::addColumn<bool>("pergunta");
        for (const QString& e : qpx::test::engines()) {
            QTest::addRow("%s: company", qPrintable(e)) << e << int(EscopoNome::Tela) << false;
            QTest::addRow("%s: table", qPrintable(e)) << e << int(EscopoNome::Tabela) << true;
        }
    }
    void escopoDoNome()
    {
        QFETCH(QString, engine);
        QFETCH(int, escopo);
        QFETCH(bool, pergunta);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(grava(amb, "Historico",
                      {{QStringLiteral("Empresa"), 2},
                       {QStringLiteral("Codigo"), 1},
                       {QStringLiteral("Natureza"), "C"},
                       {QStringLiteral("Nome"), "Tarifa"}}));
        CadastroDecl d = *qpx::screens::declaracaoSimples(QStringLiteral("cadastro_historico"));
        d.programa = QStringLiteral("cadastro_teste_historico");
        d.titulo = QStringLiteral("Histórico");
        d.tabela = QStringLiteral("Historico");
        d.escopoNome = EscopoNome(escopo);
        Tela t(d);
        ABRE(t);
        t.tecla(Qt::Key_F2);
        t.digita(QStringLiteral("C"));
        t.tecla(Qt::Key_Return);
        amb.caixas.answer(MsgAnswer::Yes);
        t.digita(QStringLiteral("TARIFA"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(amb.caixas.shown.size(), pergunta ? 1 : 0);
    }

    // The agreement's frame is open while browsing and creating only;
    // leaving its list while browsing shows that agreement's last customer;
    // entering the code proposes the agreement's next one, without replacing
    // a code already typed; names are checked within the agreement.
    void passosPorModo_data() { qpx::test::addEngineRows(); }
    void passosPorModo()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        for (int c : {1, 2})
            QVERIFY(grava(amb, "Convenio",
                          {{QStringLiteral("Codigo"), c},
                           {QStringLiteral("Nome"), QStringLiteral("Convênio %1").arg(c)}}));
        const auto conveniado = [&](int convenio, int codigo, const char* nome) {
            return grava(amb, "Cliente_Conveniado",
                         {{QStringLiteral("Codigo do Convenio"), convenio},
                          {QStringLiteral("Codigo do Conveniado"), codigo},
                          {QStringLiteral("Nome"), QLatin1String(nome)}});
        };
        QVERIFY(conveniado(1, 1, "Ana"));
        QVERIFY(conveniado(1, 2, "Bia"));
        QVERIFY(conveniado(2, 7, "Caio"));
        Tela t(conveniados());
        ABRE(t);
        QWidget* quadro = t.filho(QStringLiteral("frm_convenio"));
        QVERIFY(quadro->isEnabled());
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Caio"));

        auto* lista = t.w->findChild<QComboBox*>("cbo_convenio");
        lista->setFocus();
        QCOMPARE(t.foco(), QStringLiteral("cbo_convenio"));
        lista->setCurrentIndex(0); // Convênio 1
        t.tecla(Qt::Key_Tab);
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Bia"));
        QCOMPARE(t.cadastro()->chaveAtual(), (QVariantList{1, 2}));

        t.tecla(Qt::Key_F3);
        QVERIFY(!quadro->isEnabled());
        t.tecla(Qt::Key_F12);
        QVERIFY(quadro->isEnabled());

        t.tecla(Qt::Key_F2);
        QVERIFY(quadro->isEnabled());
        QCOMPARE(t.foco(), QStringLiteral("cbo_convenio"));
        lista->setCurrentIndex(1); // Convênio 2
        t.tecla(Qt::Key_Tab);
        QCOMPARE(t.foco(), QStringLiteral("txt_codigo"));
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("8"));
        t.tecla(Qt::Key_Return);
        t.digita(QStringLiteral("Ana")); // a name of the other agreement
        t.tecla(Qt::Key_Return);
        QCOMPARE(amb.caixas.shown.size(), 0);
        t.tecla(Qt::Key_Tab, Qt::ShiftModifier);
        t.tecla(Qt::Key_Tab, Qt::ShiftModifier);
        lista->setCurrentIndex(0);
        t.tecla(Qt::Key_Tab);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("8")); // kept as typed
        t.tecla(Qt::Key_Tab);
        amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_Tab);
        QCOMPARE(amb.caixas.lastText(),
                 QStringLiteral("Já existe conveniado com este nome.\n\nDeseja cadastrar assim "
                                "mesmo?"));
    }

    // A register's own "last record" is the one activation, deletion and
    // Last show.
    void ultimoProprio_data() { qpx::test::addEngineRows(); }
    void ultimoProprio()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(amb.bancos({1, 2, 3}));
        Tela t(new PrimeiroComoUltimo(bancos()));
        ABRE(t);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("1"));
        t.tecla(Qt::Key_F9);
        t.tecla(Qt::Key_F10);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("1"));
        amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_F4);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("2"));
    }

    // Altering a record keeps its key as read: a key shown in a pattern
    // ("07" for the stored "7") is not written back in its shown form.
    void chaveComoLida_data() { qpx::test::addEngineRows(); }
    void chaveComoLida()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(grava(amb, "Combustivel",
                      {{QStringLiteral("Empresa"), 1},
                       {QStringLiteral("Codigo"), "7"},
                       {QStringLiteral("Nome"), "Etanol"}}));
        CadastroDecl d = base("cadastro_teste_combustivel", "Combustivel");
        d.campos = {
            kLinhas.campo("txt_codigo", "Có&digo", 0, 375, 2, Tipo::Digitos, "Codigo",
                          {.formato = QStringLiteral("00")}),
            kLinhas.campo("txt_nome", "&Nome", 1, 3000, 20, Tipo::Texto, "Nome"),
        };
        d.chave.proposta = Proposta::Nenhuma;
        Tela t(d);
        ABRE(t);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("07"));
        t.tecla(Qt::Key_F3);
        t.tecla(Qt::Key_End);
        t.digita(QStringLiteral(" Hidratado"));
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Combustivel WHERE Codigo = '7' "
                                          "AND Nome = 'Etanol Hidratado'")),
                 1);
    }

    // A declaration naming a control its screen lacks is refused with every
    // such name; every register of the program is sound.
    void declaracoesSaos()
    {
        CadastroDecl d = bancos();
        d.validacoes.append({QStringLiteral("txt_inexistente"), Regra::Preenchido, {}});
        d.focoAlteracao = QStringLiteral("txt_outro");
        d.campos[0].x.proximo = QStringLiteral("cmd_nenhum");
        d.campos[1].x.quadro = QStringLiteral("frm_nenhum");
        const QStringList p = qpx::screens::problemasDaDeclaracao(d);
        QCOMPARE(p.size(), 4);
        for (const char* nome : {"txt_inexistente", "txt_outro", "cmd_nenhum", "frm_nenhum"})
            QVERIFY2(p.join(u'\n').contains(QLatin1String(nome)), nome);

        QPX_SCRATCH_DATABASE(db, QStringLiteral("sqlite"));
        Ambiente amb(db);
        int feitas = 0;
        for (const qpx::screens::Tela& tela : qpx::screens::telas()) {
            const qpx::screens::Fabrica f = qpx::screens::fabricaDe(QLatin1String(tela.programa));
            if (!f || QByteArray(tela.programa).startsWith("consulta_")) continue;
            std::unique_ptr<QWidget> w(f());
            // A form screen (one record edited as a whole) is no register.
            if (qobject_cast<qpx::screens::Formulario*>(w.get())) continue;
            auto* c = qobject_cast<Cadastro*>(w.get());
            QVERIFY2(c, tela.programa);
            QVERIFY2(qpx::screens::problemasDaDeclaracao(c->declaracao()).isEmpty(), tela.programa);
            ++feitas;
        }
        QVERIFY(feitas >= 15);
    }

    // The customer's proposal never goes beyond the six digits its field
    // takes: past 999999 the user is told and nothing changes.
    void propostaCabeNoCampo_data() { qpx::test::addEngineRows(); }
    void propostaCabeNoCampo()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(grava(amb, "Cliente",
                      {{QStringLiteral("Codigo"), 41}, {QStringLiteral("Razao Social"), "Ana"}}));
        Tela t(QStringLiteral("cadastro_cliente"));
        ABRE(t);
        t.tecla(Qt::Key_F2);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("42"));
        t.tecla(Qt::Key_F12);
        QVERIFY(
            grava(amb, "Cliente",
                  {{QStringLiteral("Codigo"), 999999}, {QStringLiteral("Razao Social"), "Zé"}}));
        amb.caixas.clear();
        t.tecla(Qt::Key_F2);
        QCOMPARE(amb.caixas.lastText(),
                 QStringLiteral("Não há código livre para um novo registro."));
        QCOMPARE(t.modo(), 0);
        QCOMPARE(t.habilitados(), kNavegando);
        QCOMPARE(t.texto("txt_razao_social"), QStringLiteral("Ana"));
    }
};

QTEST_MAIN(TstRegisterDeclaracoes)
#include "tst_register_declaracoes.moc"
