// The general configuration: one record of the current company, created with
// its defaults when missing, edited on four pages and stored by Ok; on SQLite
// and on MariaDB.
#include "data/entity.h"
#include "screens/framework/construcao.h"
#include "tst_pessoas_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>
#include <QTime>

using namespace regtest;
using pessoastest::visto;

namespace {

// Reads the row through a fresh entity, so a test compares what is in the database and not what
// the screen holds. Null when Localiza finds no record for the company.
std::unique_ptr<qpx::Entity> registro(ScratchDatabase& db, int empresa = 1)
{
    auto e = qpx::makeEntity(db.db(), u"Configuracao");
    if (!e->Localiza({empresa})) return nullptr;
    return e;
}

// The name must be the exact object name: findChild gives null for an unknown one, and the callers
// use the result at once.
QCheckBox* caixa(const Tela& t, const char* nome)
{
    return t.w->findChild<QCheckBox*>(QLatin1String(nome));
}

// Counts from 0: the screen opens on page 0, the cheque positions are on page 1 and the closing
// hours on page 2.
int pagina(const Tela& t)
{
    return t.w->findChild<QTabWidget*>(QStringLiteral("tab_dados"))->currentIndex();
}

// The focus put on a control as Tab would, its page turned first.
QWidget* poeFoco(const Tela& t, const QString& nome)
{
    QWidget* w = t.filho(nome);
    // The page must turn before setFocus: Qt does not give the focus to a widget on a hidden page
    // until that page is shown. The Tab reason matters too, as a Qt line edit entered by Tab
    // selects its text and the next typing replaces it.
    qpx::screens::viraPaginas(w, t.w.get());
    w->setFocus(Qt::TabFocusReason);
    return w;
}

// Sends a real mouse click to the middle of a label; the label's page must be the one showing.
void clica(const Tela& t, const char* rotulo)
{
    auto* l = t.w->findChild<QLabel*>(QLatin1String(rotulo));
    QTest::mouseClick(l, Qt::LeftButton, {}, l->rect().center());
}

// A record of company 1 as another program may have left it.
bool gravaRegistro(Ambiente& amb, const QString& opcoes)
{
    // The counts differ from the defaults seen in primeiraAbertura (2 periods against 3, 12
    // against 6, 4 against 1), so a screen showing defaults instead of this record is noticed. The
    // cost of 2 matters as well: with 0 Ok would stop and ask for it. The closing hours 3 to 8 are
    // not given.
    QVariantMap v{
        {QStringLiteral("Empresa"), 1},
        {QStringLiteral("Quantidade de Periodos"), 2},
        {QStringLiteral("Quantidade de Bicos"), 12},
        {QStringLiteral("Reservado"), 7},
        {QStringLiteral("Custo por Duplicata"), QVariant::fromValue(qpx::Money::fromInteger(2))},
        {QStringLiteral("Opcoes"), opcoes},
        {QStringLiteral("Quantidade de Ilhas"), 4},
        {QStringLiteral("Hora Fechamento 1"), QTime(6, 0)},
        {QStringLiteral("Hora Fechamento 2"), QTime(14, 30)},
        {QStringLiteral("Sequencial TEF"), 41},
        {QStringLiteral("Vias TEF"), 2}};
    // The callers only see false through QVERIFY, so the database's error text goes to the test
    // log here.
    if (amb.grava(QStringLiteral("Configuracao"), v)) return true;
    qWarning("%s", qPrintable(amb.erro));
    return false;
}

} // namespace

// Each test runs once per engine row and builds its own scratch database, environment and screen,
// so no test depends on another. Where a record is needed it is stored before ABRE, because the
// screen reads it, or creates it, on opening. The checks then go both ways: what the screen shows,
// and what registro reads back after Ok.
class TstConfiguracao : public QObject
{
    Q_OBJECT

  private slots:
    // The first opening creates the record with its defaults; the cheque page
    // shows the amount selected; a cost of 0 cannot be stored; clicking the
    // year shows its positions, and a new left position is stored for the
    // year alone.
    void primeiraAbertura_data() { qpx::test::addEngineRows(); }
    void primeiraAbertura()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        Tela t(QStringLiteral("cadastro_configuracao"));
        ABRE(t);
        QCOMPARE(t.w->windowTitle(), QStringLiteral("Configuração Geral do Sistema"));
        // Nothing was stored before ABRE, so a record found here was created by the opening
        // itself.
        auto e = registro(db);
        QVERIFY(e);
        // Twenty characters by position: flags at 1 to 5, a two-digit payment code at 6 and 7,
        // flags at 8 and 9, two four-digit codes at 10 to 17, then three spaces. The spaces count,
        // since the whole string is compared.
        QCOMPARE(e->text(u"Opcoes"), QStringLiteral("NNNNN04NS00100010   "));
        QCOMPARE(e->integer(u"Quantidade de Periodos"), 3);
        QCOMPARE(e->integer(u"Quantidade de Bicos"), 6);
        QCOMPARE(e->integer(u"Quantidade de Ilhas"), 1);
        QVERIFY(e->flag(u"Movimento Bomba no Caixa"));
        QCOMPARE(e->money(u"Cheque Ano Esquerda"), qpx::Money::fromDecimalString(u"15.9"));

        QCOMPARE(pagina(t), 0);
        QCOMPARE(t.texto("txt_quantidade_periodo"), QStringLiteral("3"));
        QCOMPARE(t.texto("txtQuantidadeBico"), QStringLiteral("6"));
        QCOMPARE(t.texto("txt_quantidade_ilha"), QStringLiteral("1"));
        QCOMPARE(t.texto("msk_custo_duplicata"), QStringLiteral("0,00"));
        QVERIFY(caixa(t, "chkCriaNotaAbastecimento")->isChecked());
        QVERIFY(caixa(t, "chkMovBombaCaixa")->isChecked());
        QVERIFY(!caixa(t, "chkAutomacaoBomba")->isChecked());
        QCOMPARE(t.texto("txtCodigoPgTcsEcf"), QStringLiteral("04"));
        QCOMPARE(t.texto("txtCodigoFornecedorVale"), QStringLiteral("0010"));
        QCOMPARE(t.texto("txt_margem_superior"), QStringLiteral("0,60"));
        QCOMPARE(t.texto("txt_margem_esquerda"), QStringLiteral("13,50"));
        // An hour that is not set appears as the empty mask and not as 00:00.
        QCOMPARE(visto(t, "msk_hora_fechamento_1"), QStringLiteral("__:__"));

        // F11 acts as Ok. The default cost of 0,00 is still in place, so it is refused and the
        // focus goes to that field.
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Informe o custo bancário por duplicata."));
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Atenção!"));
        QCOMPARE(t.foco(), QStringLiteral("msk_custo_duplicata"));
        // The refusal left the focus on the cost, so the text goes straight into it. The point is
        // taken as the decimal mark: 1.5 typed is stored as 1.5 and shown as 1,50.
        t.digita(QStringLiteral("1.5"));

        t.w->findChild<QTabWidget*>(QStringLiteral("tab_dados"))->setCurrentIndex(1);
        clica(t, "lbl_ano");
        // The two margin fields are shared by all the cheque items and show the one selected: 0,60
        // and 13,50 for the amount become 3,50 and 15,90 for the year.
        QCOMPARE(t.texto("txt_margem_superior"), QStringLiteral("3,50"));
        QCOMPARE(t.texto("txt_margem_esquerda"), QStringLiteral("15,90"));
        QCOMPARE(t.foco(), QStringLiteral("txt_margem_superior"));
        QVERIFY(t.w->findChild<QLabel*>(QStringLiteral("lbl_ano"))->styleSheet().contains("red"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.foco(), QStringLiteral("txt_margem_esquerda"));
        t.digita(QStringLiteral("16"));
        // The refusal of the cost is still in the list of boxes shown; without clearing it the
        // isEmpty check below would fail.
        amb.caixas.clear();
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        QCOMPARE(t.foco(), QStringLiteral("cmd_sair"));
        // Read again, because the entity above was loaded before Ok stored anything.
        e = registro(db);
        QCOMPARE(e->money(u"Cheque Ano Esquerda"), qpx::Money::fromInteger(16));
        // The year's top position and the month's left one keep their defaults: the 16 typed in
        // the shared field went only to the item selected.
        QCOMPARE(e->money(u"Cheque Ano Superior"), qpx::Money::fromDecimalString(u"3.5"));
        QCOMPARE(e->money(u"Cheque Mes Esquerda"), qpx::Money::fromDecimalString(u"11.7"));
        QCOMPARE(e->money(u"Custo por Duplicata"), qpx::Money::fromDecimalString(u"1.5"));
        QCOMPARE(e->integer(u"Reservado"), 0);
        // The screen shows what was stored: the amount selected again.
        QCOMPARE(t.texto("msk_custo_duplicata"), QStringLiteral("1,50"));
        QCOMPARE(t.texto("txt_margem_esquerda"), QStringLiteral("13,50"));
    }

    // A stored record as shown and stored again: flags read as "S" only when
    // exactly "S", a payment code typed as 4 stored "04", a closing hour of
    // 00:00 stored as not set, the unnamed value written 0.
    void registroExistente_data() { qpx::test::addEngineRows(); }
    void registroExistente()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(gravaRegistro(amb, QStringLiteral("SNSNs12SN00220033xyz")));
        Tela t(QStringLiteral("cadastro_configuracao"));
        ABRE(t);
        QVERIFY(caixa(t, "chk_unifica_caixa")->isChecked());
        QVERIFY(!caixa(t, "chk_leitora_cheque")->isChecked());
        QVERIFY(caixa(t, "chk_tef")->isChecked());
        QVERIFY(!caixa(t, "chkAutomacaoBomba")->isChecked()); // a lower-case "s"
        QCOMPARE(t.texto("txtCodigoPgTcsEcf"), QStringLiteral("12"));
        QVERIFY(caixa(t, "chkLegislacaoISS")->isChecked());
        QCOMPARE(t.texto("txtCodigoFornecedorFaltaCaixa"), QStringLiteral("0022"));
        QCOMPARE(visto(t, "msk_hora_fechamento_2"), QStringLiteral("14:30"));
        QCOMPARE(t.texto("txt_solicitacao_tef"), QStringLiteral("41"));

        poeFoco(t, QStringLiteral("txtCodigoPgTcsEcf"));
        // The 12 is selected so that the 4 replaces it instead of being added to it.
        t.txt(QStringLiteral("txtCodigoPgTcsEcf"))->selectAll();
        t.digita(QStringLiteral("4"));
        // Alt+F turns to the closing page.
        t.tecla(Qt::Key_F, Qt::AltModifier);
        QCOMPARE(pagina(t), 2);
        QVERIFY(poeFoco(t, QStringLiteral("msk_hora_fechamento_2"))->hasFocus());
        // Four digits fill the mask as 00:00.
        t.digita(QStringLiteral("0000"));
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        auto e = registro(db);
        // Against the string stored at the start, "s" became "N", "12" became "04" and "xyz"
        // became three spaces; the other positions are as they were.
        QCOMPARE(e->text(u"Opcoes"), QStringLiteral("SNSNN04SN00220033   "));
        // An hour not set reads back as 00:00 from the entity, while the screen shows it as the
        // empty mask, as checked below.
        QCOMPARE(e->time(u"Hora Fechamento 2"), QTime(0, 0));
        QCOMPARE(e->time(u"Hora Fechamento 1"), QTime(6, 0));
        QCOMPARE(e->integer(u"Reservado"), 0);
        QCOMPARE(visto(t, "msk_hora_fechamento_2"), QStringLiteral("__:__"));
    }

    // Ok stores what this screen changed: a value another program wrote in
    // the record meanwhile (the TEF sequence the cash desk advances) stays.
    void outroProgramaGravouAntes_data() { qpx::test::addEngineRows(); }
    void outroProgramaGravouAntes()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(gravaRegistro(amb, QStringLiteral("NNNNN04NS00100010   ")));
        Tela t(QStringLiteral("cadastro_configuracao"));
        ABRE(t);
        // Runs after ABRE, so the screen still holds the old sequence, 41, when Ok is pressed. The
        // dialect quotes the column names, which contain spaces, as each engine wants them.
        QVERIFY(db.db().run(QStringLiteral("UPDATE Configuracao SET ") +
                            db.db().dialect().id(u"Sequencial TEF") + QStringLiteral(" = 57, ") +
                            db.db().dialect().id(u"Mensagem Cobranca") +
                            QStringLiteral(" = 'Pague em dia' WHERE Empresa = 1")));
        poeFoco(t, QStringLiteral("txt_quantidade_periodo"));
        t.digita(QStringLiteral("4"));
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        auto e = registro(db);
        QCOMPARE(e->integer(u"Quantidade de Periodos"), 4);
        QCOMPARE(e->integer(u"Sequencial TEF"), 57);
        QCOMPARE(e->text(u"Mensagem Cobranca"), QStringLiteral("Pague em dia"));
        // After Ok the screen shows the record as it now stands: 57, though it read 41 on opening.
        QCOMPARE(t.texto("txt_solicitacao_tef"), QStringLiteral("57"));
    }

    // Ok asks for each of its three values in order; an empty sequence
    // number stores nothing ("Erro na gravacao"); Cancelar shows the record
    // as stored.
    void validacao_data() { qpx::test::addEngineRows(); }
    void validacao()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(gravaRegistro(amb, QStringLiteral("NNNNN04NS00100010   ")));
        Tela t(QStringLiteral("cadastro_configuracao"));
        ABRE(t);
        QCOMPARE(t.foco(), QStringLiteral("txt_quantidade_periodo"));
        // Both fields are made 0 before the first Ok, so the messages also prove the order:
        // periods first, and the second field only once the periods are right. The third value,
        // the cost, passes with the 2 of gravaRegistro.
        for (const char* nome : {"txt_quantidade_periodo", "txtQuantidadeBico"}) {
            poeFoco(t, QLatin1String(nome));
            t.txt(QLatin1String(nome))->selectAll();
            t.digita(QStringLiteral("0"));
        }
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Informe a quantidade de período."));
        QCOMPARE(t.foco(), QStringLiteral("txt_quantidade_periodo"));
        t.digita(QStringLiteral("2"));
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Informe a quantidade de bicos."));
        QCOMPARE(t.foco(), QStringLiteral("txtQuantidadeBico"));
        t.digita(QStringLiteral("8"));

        auto* seq = t.txt(QStringLiteral("txt_solicitacao_tef"));
        poeFoco(t, QStringLiteral("txt_solicitacao_tef"));
        seq->selectAll();
        // The emptied sequence has no message of its own; it only fails when the record is stored.
        t.tecla(Qt::Key_Backspace);
        amb.caixas.clear();
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Erro na gravacao"));
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("QPX_Cadastro"));
        // The 8 typed above was valid, yet the record still has 12: a failed Ok stores no part of
        // it.
        QCOMPARE(registro(db)->integer(u"Quantidade de Bicos"), 12);
        QCOMPARE(t.foco(), QStringLiteral("txt_solicitacao_tef"));

        // F12 acts as Cancelar: the 8 and the emptied sequence are dropped and the stored 12 and
        // 41 come back.
        t.tecla(Qt::Key_F12);
        QCOMPARE(t.texto("txtQuantidadeBico"), QStringLiteral("12"));
        QCOMPARE(t.texto("txt_solicitacao_tef"), QStringLiteral("41"));
        QCOMPARE(t.foco(), QStringLiteral("cmd_sair"));
    }

    // A value that cannot be stored stops Ok with "Erro na gravacao" and the
    // focus on it; nothing of the record changes, not even the fields typed
    // correctly before it.
    void erroNaGravacao_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        for (const QString& e : qpx::test::engines()) {
            const QByteArray p = e.toLatin1();
            // 9999999999 is above 2147483647, the largest signed 32-bit number.
            QTest::newRow(p + "/sequencial acima de 32 bits") << e << "txt_solicitacao_tef"
                                                              << "9999999999";
            // Only the hour part of the mask is filled, so the field is neither empty nor a
            // complete time.
            QTest::newRow(p + "/hora pela metade") << e << "msk_hora_fechamento_4"
                                                   << "12";
        }
    }
    void erroNaGravacao()
    {
        QFETCH(QString, engine);
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(gravaRegistro(amb, QStringLiteral("NNNNN04NS00100010   ")));
        Tela t(QStringLiteral("cadastro_configuracao"));
        ABRE(t);
        // The opening leaves the focus on the number of periods, so this 5 is the correct change
        // made before the wrong one. The record must still say 2 afterwards.
        t.digita(QStringLiteral("5"));
        poeFoco(t, campo);
        t.digita(texto);
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Erro na gravacao"));
        QCOMPARE(pessoastest::foco(t), campo);
        auto e = registro(db);
        QCOMPARE(e->integer(u"Quantidade de Periodos"), 2);
        QCOMPARE(e->integer(u"Sequencial TEF"), 41);
        // gravaRegistro gives no fourth closing hour, so 00:00 here means it is still not set.
        QCOMPARE(e->time(u"Hora Fechamento 4"), QTime(0, 0));
    }

    // Enter moves along its chains across the pages; with "Programação
    // Antiga" ticked the closing hours and the Z reduction are greyed out
    // once it is left, Enter on it goes to Ok, and the hours keep their
    // stored values at Ok.
    void enterEProgramacaoAntiga_data() { qpx::test::addEngineRows(); }
    void enterEProgramacaoAntiga()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(gravaRegistro(amb, QStringLiteral("NNNNN04NS00100010   ")));
        Tela t(QStringLiteral("cadastro_configuracao"));
        ABRE(t);
        poeFoco(t, QStringLiteral("txt_quantidade_periodo"));
        const QStringList cadeia = {
            "txtQuantidadeBico",   "txt_quantidade_ilha",    "chk_tef",
            "txt_solicitacao_tef", "txt_vias_tef",           "txt_margem_superior",
            "txt_margem_esquerda", "chk_programacao_antiga", "msk_hora_fechamento_1"};
        for (const QString& proximo : cadeia) {
            t.tecla(Qt::Key_Return);
            QCOMPARE(t.foco(), proximo);
        }
        // The last Enter went from the margins to the closing hours, and the page turned with the
        // focus.
        QCOMPARE(pagina(t), 2);
        // A second chain, starting at the cost, which joins the first one at txt_quantidade_ilha.
        poeFoco(t, QStringLiteral("msk_custo_duplicata"));
        for (const char* proximo : {"chk_unifica_caixa", "chk_leitora_cheque",
                                    "txt_mensagem_cobranca", "txt_quantidade_ilha"}) {
            t.tecla(Qt::Key_Return);
            QCOMPARE(t.foco(), QLatin1String(proximo));
        }
        // A third chain, which ends at Ok.
        poeFoco(t, QStringLiteral("txtCodigoFornecedorFaltaCaixa"));
        for (const char* proximo : {"txtCodigoFornecedorVale", "chkCriaNotaAbastecimento",
                                    "chkMovBombaCaixa", "cmd_ok"}) {
            t.tecla(Qt::Key_Return);
            QCOMPARE(t.foco(), QLatin1String(proximo));
        }

        poeFoco(t, QStringLiteral("chk_programacao_antiga"));
        // Space ticks the box, but the fields are greyed only when the focus leaves it, so the
        // Enter that follows is needed. Unticked, the same Enter went to the first closing hour in
        // the chain above.
        t.tecla(Qt::Key_Space);
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.foco(), QStringLiteral("cmd_ok"));
        for (int h = 1; h <= 8; ++h)
            QVERIFY(!t.filho(QStringLiteral("msk_hora_fechamento_%1").arg(h))->isEnabled());
        QVERIFY(!t.filho(QStringLiteral("chk_reducao_z"))->isEnabled());
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        auto e = registro(db);
        QVERIFY(e->flag(u"Programacao Antiga"));
        // Greyed does not mean cleared: the stored 14:30 survives Ok, and the disabled field goes
        // on showing it.
        QCOMPARE(e->time(u"Hora Fechamento 2"), QTime(14, 30));
        QVERIFY(!t.filho(QStringLiteral("msk_hora_fechamento_2"))->isEnabled());
        QCOMPARE(visto(t, "msk_hora_fechamento_2"), QStringLiteral("14:30"));
    }
};

// The class with Q_OBJECT is declared in this .cpp, so the moc output has to be included below it
// for the test to link.
QTEST_MAIN(TstConfiguracao)
#include "tst_configuracao.moc"
