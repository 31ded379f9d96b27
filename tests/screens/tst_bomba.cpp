// The pump-nozzle register as a station meets it, on SQLite and on MariaDB:
// a simulated pump controller on a real pseudo-terminal behind the serial port
// and a simulated automation communicator in the private machine's folders.
// The register's own paths (lists, proposal, validation, store, alter, delete),
// the price read when entering the sale price while altering, the price sent
// on Ok, and the register without a port.
#include "tst_bomba_fixture.h"

#include "platform/termination.h"
#include "ui/units.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPointer>

#include <csignal>

using namespace bombatest;
using qpx::MsgAnswer;
using qpx::MsgIcon;

namespace {

QStringList itens(const QComboBox* lista)
{
    QStringList out;
    for (int i = 0; i < lista->count(); ++i)
        out << lista->itemText(i);
    return out;
}

QString escolhido(const Tela& t, const char* lista)
{
    return t.w->findChild<QComboBox*>(QLatin1String(lista))->currentText();
}

// The price-type list opens when it gets the focus; the choice is made in its
// popup, which has the keyboard while it is open, and its Enter moves on.
void escolheTipoPreco(int item)
{
    QTRY_VERIFY(QApplication::activePopupWidget());
    QWindow* popup = QApplication::activePopupWidget()->windowHandle();
    QTest::keyClick(popup, item == 0 ? Qt::Key_Home : Qt::Key_End);
    QTest::keyClick(popup, Qt::Key_Return);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QTRY_VERIFY(!QApplication::focusWidget() ||
                QApplication::focusWidget()->objectName() != QLatin1String("cbo_tipo_preco"));
}

// The field that has the focus in the register's window, also while the
// price-type list shows its popup.
QString foco(const Tela& t)
{
    QWidget* f = t.w->focusWidget();
    return f ? f->objectName() : QString();
}

} // namespace

class TstBomba : public QObject
{
    Q_OBJECT

  private slots:
    // New, validation, Enter order, store, alter, delete; company 1 whatever
    // the hand-off said; nothing goes to the pump outside a price change.
    void cadastro_data() { qpx::test::addEngineRows(); }
    void cadastro()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Posto p(db);
        PREPARA(p);
        Tela t(QStringLiteral("cadastro_bomba"));
        ABRE_BOMBA(p, t);

        QCOMPARE(t.w->objectName(), QStringLiteral("cadastro_bomba"));
        QCOMPARE(t.w->windowTitle(), QStringLiteral("Cadastro de Bicos de Bombas de Combustíveis"));
        QCOMPARE(t.w->size(),
                 QSize(qpx::ui::twipsToPixels(6135), qpx::ui::twipsToPixels(4695, Qt::Vertical)));
        QVERIFY(!t.grade());
        QVERIFY2(p.amb.caixas.shown.isEmpty(), qPrintable(p.amb.caixas.lastText()));
        QCOMPARE(p.comandos, (QStringList{"AUTOMACAO PAUSA", "AUTOMACAO FECHA"}));
        QVERIFY(tela(t)->automacao().portaAberta());
        QCOMPARE(qpx::globals().DadosChamada.Empresa, qint16(1));
        QVERIFY(qpx::globals().DadosChamada.Automacao);

        // The lists: company 1's fuels, the active products of group 4.
        QCOMPARE(itens(t.w->findChild<QComboBox*>("dtcbo_combustivel")),
                 (QStringList{"Etanol Hidratado", "Gasolina Comum"}));
        QCOMPARE(itens(t.w->findChild<QComboBox*>("dtcbo_produto")),
                 (QStringList{"Etanol Hidratado", "Gasolina Comum"}));
        QCOMPARE(itens(t.w->findChild<QComboBox*>("cbo_tipo_preco")),
                 (QStringList{"À Vista", "À Prazo"}));

        // Activation shows company 1's last nozzle.
        QCOMPARE(t.habilitados(), kNavegando);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("9"));
        QCOMPARE(escolhido(t, "dtcbo_combustivel"), QStringLiteral("Gasolina Comum"));
        QCOMPARE(t.texto("txtNumeroSerie"), QStringLiteral("BX1020A01"));
        QCOMPARE(t.texto("msk_custo"), QStringLiteral("5,4120"));
        QCOMPARE(t.texto("msk_venda"), QStringLiteral("5,8990"));
        QCOMPARE(t.texto("txt_tanque"), QStringLiteral("1"));
        QCOMPARE(t.texto("txt_numero_ilha"), QStringLiteral("1"));
        QCOMPARE(escolhido(t, "cbo_tipo_preco"), QStringLiteral("À Vista"));
        QCOMPARE(escolhido(t, "dtcbo_produto"), QStringLiteral("Gasolina Comum"));
        QVERIFY(!t.filho("frm_dados")->isEnabled());

        // New: everything cleared, the next number without leading zeros, the
        // focus on the fuel.
        t.tecla(Qt::Key_F2);
        QCOMPARE(t.habilitados(), kEditando);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("10"));
        QCOMPARE(foco(t), QStringLiteral("dtcbo_combustivel"));
        QCOMPARE(t.texto("msk_venda"), QString());
        QCOMPARE(escolhido(t, "dtcbo_produto"), QString());
        QCOMPARE(escolhido(t, "cbo_tipo_preco"), QString());

        // A number in use is refused on leaving the field.
        t.tecla(Qt::Key_Backtab);
        QCOMPARE(foco(t), QStringLiteral("txt_codigo"));
        t.digita(QStringLiteral("9"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(p.amb.caixas.lastText(),
                 QStringLiteral("Já existe bico de combustível cadastrado com este código.\n\n"
                                "Mude o código informado."));
        QCOMPARE(p.amb.caixas.lastTitle(), QStringLiteral("Duplicidade de Registro!"));
        QCOMPARE(foco(t), QStringLiteral("txt_codigo"));
        t.tecla(Qt::Key_Backspace);
        QCOMPARE(t.texto("txt_codigo"), QString());

        // Ok names the first field that fails, in the register's order.
        struct Passo
        {
            QString mensagem;
            QString foco;
            std::function<void()> preenche;
        };
        const QList<Passo> passos = {
            {"Informe o codigo do Bico.", "txt_codigo", [&] { t.digita("10"); }},
            {"Escolha o Combustível.", "dtcbo_combustivel", [&] { t.digita("G"); }},
            {"Informe o número de série da bomba.", "txtNumeroSerie", [&] { t.digita("SN-77"); }},
            {"Informe o Preço de Custo.", "msk_custo",
             [&] {
                 t.digita("4.5");
                 QCOMPARE(t.texto("msk_custo"), QStringLiteral("4,5"));
             }},
            {"Informe o Preço de Venda.", "msk_venda",
             [&] {
                 QCOMPARE(t.texto("msk_custo"), QStringLiteral("4,5000")); // left: reformatted
                 t.digita("5,999");
             }},
            {"Informe o Número do Tanque.", "txt_tanque", [&] { t.digita("0"); }},
            {"O número da ilha deve ser maior que 0.", "txt_numero_ilha", [&] { t.digita("0"); }},
            {"O número da ilha deve ser maior que 0.", "txt_numero_ilha",
             [&] {
                 t.tecla(Qt::Key_Backspace);
                 t.digita("2");
             }},
            {"Escolha um tipo de preço.", "cbo_tipo_preco", [&] { escolheTipoPreco(1); }},
            {"Escolha um produto.", "dtcbo_produto", [&] { t.digita("E"); }},
        };
        for (const Passo& passo : passos) {
            p.amb.caixas.clear();
            t.tecla(Qt::Key_F11);
            QCOMPARE(p.amb.caixas.lastText(), passo.mensagem);
            QCOMPARE(p.amb.caixas.lastTitle(), QStringLiteral("Atenção!"));
            QCOMPARE(p.amb.caixas.shown.last().icon, MsgIcon::Information);
            QCOMPARE(foco(t), passo.foco);
            QCOMPARE(t.modo(), 1);
            passo.preenche();
        }
        p.amb.caixas.clear();
        t.tecla(Qt::Key_F11);
        QVERIFY2(p.amb.caixas.shown.isEmpty(), qPrintable(p.amb.caixas.lastText()));
        QCOMPARE(t.modo(), 0);
        QCOMPARE(foco(t), QStringLiteral("cmd_novo"));
        {
            auto e = p.gravado(10);
            QVERIFY(e);
            QCOMPARE(e->text(u"Tipo de Combustivel").trimmed(), QStringLiteral("G"));
            QCOMPARE(e->text(u"Numero de Serie"), QStringLiteral("SN-77"));
            QCOMPARE(e->money(u"Preco de Custo"), preco("4.5"));
            QCOMPARE(e->money(u"Preco de Venda"), preco("5.999"));
            QCOMPARE(e->text(u"Numero do Tanque"), QStringLiteral("0"));
            QCOMPARE(e->integer(u"Numero da Ilha"), 2);
            QCOMPARE(e->text(u"Tipo de Preco"), QStringLiteral("P"));
            QCOMPARE(e->integer(u"Codigo do Produto"), 2);
        }
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("10"));
        QCOMPARE(t.texto("msk_venda"), QStringLiteral("5,9990"));
        QCOMPARE(tela(t)->precoVendaSalvo(), preco("5.999"));

        // Enter walks the fields in order and ends on Ok; in a new record the
        // sale price reads nothing from the pump.
        t.tecla(Qt::Key_F2);
        const QStringList ordem = {"txtNumeroSerie", "msk_custo",       "msk_venda",
                                   "txt_tanque",     "txt_numero_ilha", "cbo_tipo_preco"};
        for (const QString& campo : ordem) {
            t.tecla(Qt::Key_Return);
            QCOMPARE(foco(t), campo);
        }
        escolheTipoPreco(0);
        QCOMPARE(foco(t), QStringLiteral("dtcbo_produto"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(foco(t), QStringLiteral("cmd_ok"));
        t.tecla(Qt::Key_F12);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("10"));
        QCOMPARE(foco(t), QStringLiteral("cmd_alterar"));

        // Alter: the number stays, the focus starts at the cost; the sale price
        // not changed, nothing is asked.
        t.tecla(Qt::Key_F3);
        QCOMPARE(foco(t), QStringLiteral("msk_custo"));
        QVERIFY(!t.txt("txt_codigo")->isEnabled());
        t.digita(QStringLiteral("4,75"));
        t.tecla(Qt::Key_F11);
        QVERIFY2(p.amb.caixas.shown.isEmpty(), qPrintable(p.amb.caixas.lastText()));
        QCOMPARE(p.gravado(10)->money(u"Preco de Custo"), preco("4.75"));
        QCOMPARE(t.texto("msk_custo"), QStringLiteral("4,7500"));
        QVERIFY(p.quadros.isEmpty());

        // Delete: asked under its own title; No keeps, Yes removes and shows the
        // last nozzle left; with none left only New and Leave remain.
        t.tecla(Qt::Key_F4);
        QCOMPARE(p.amb.caixas.lastText(), QStringLiteral("Deseja excluir este registro?"));
        QCOMPARE(p.amb.caixas.lastTitle(), QStringLiteral("Exclusão de Registro!"));
        QVERIFY(p.gravado(10));
        for (const char* restante : {"9", ""}) {
            p.amb.caixas.answer(MsgAnswer::Yes);
            t.tecla(Qt::Key_F4);
            QCOMPARE(t.texto("txt_codigo"), QString::fromLatin1(restante));
        }
        QCOMPARE(t.habilitados(), kTabelaVazia);
        QVERIFY(!p.gravado(9));
        QCOMPARE(p.amb.conta("SELECT COUNT(*) FROM Bomba WHERE Empresa = 7"), 1);
        t.tecla(Qt::Key_F2);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("1"));
        QVERIFY(p.quadros.isEmpty());
    }

    // Entering the sale price while altering reads the pump's price into the
    // field; Ok asks to send a changed price, and stores it whatever the answer.
    void precoPelaAutomacao_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("convertido"); // the controller's nozzle; empty: not mapped
        QTest::addColumn<QString>("precoBomba");
        QTest::addColumn<bool>("sim");
        QTest::addColumn<QByteArray>("leitura");
        QTest::addColumn<QByteArray>("precoNovo"); // empty: no set-price frame
        for (const QString& e : qpx::test::engines()) {
            QTest::addRow("%s: preço mudado, Sim", qPrintable(e))
                << e << ""
                << "6.19" << true << QByteArray("(&T09U38)") << QByteArray("(&U0910619015)");
            QTest::addRow("%s: bico convertido, Sim", qPrintable(e))
                << e << "03"
                << "6.19" << true << QByteArray("(&T03U32)") << QByteArray("(&U031061900F)");
            QTest::addRow("%s: preço mudado, Não", qPrintable(e))
                << e << ""
                << "6.19" << false << QByteArray("(&T09U38)") << QByteArray();
            QTest::addRow("%s: preço igual", qPrintable(e))
                << e << ""
                << "5.899" << true << QByteArray("(&T09U38)") << QByteArray();
        }
    }
    void precoPelaAutomacao()
    {
        QFETCH(QString, engine);
        QFETCH(QString, convertido);
        QFETCH(QString, precoBomba);
        QFETCH(bool, sim);
        QFETCH(QByteArray, leitura);
        QFETCH(QByteArray, precoNovo);
        QPX_SCRATCH_DATABASE(db, engine);
        Posto p(db);
        PREPARA(p);
        if (!convertido.isEmpty())
            QVERIFY(p.amb.grava("Conversao_Bico", {{"Bico", 9}, {"Bico Automacao", convertido}}));
        const QString bicoBomba = convertido.isEmpty() ? QStringLiteral("09") : convertido;
        const Money novo = *Money::fromDecimalString(precoBomba);
        p.bomba.motor().definePreco(bicoBomba, novo);
        Tela t(QStringLiteral("cadastro_bomba"));
        ABRE_BOMBA(p, t);

        t.tecla(Qt::Key_F3);
        t.tecla(Qt::Key_Return);
        QCOMPARE(foco(t), QStringLiteral("msk_venda"));
        QTRY_COMPARE(p.quadros.size(), 1);
        QCOMPARE(p.quadros[0].tipo, Evento::Tipo::LeituraPreco);
        QCOMPARE(p.quadros[0].quadro, leitura);
        // Half a second later the pump's price replaces the text; leaving the
        // field gives it four decimals.
        const QString lido = QString(precoBomba).replace('.', ',').leftJustified(5, u'0');
        QTRY_COMPARE_WITH_TIMEOUT(t.texto("msk_venda"), lido, 3000);
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.texto("msk_venda"), lido + "0");

        p.amb.caixas.answer(sim ? MsgAnswer::Yes : MsgAnswer::No);
        p.amb.caixas.clear();
        qpx::test::Ambiente::apagaLog();
        t.tecla(Qt::Key_F11);

        const bool mudou = novo != preco("5.899");
        QStringList esperadas;
        if (mudou) esperadas << "Deseja mudar o preço pela automação?";
        if (!precoNovo.isEmpty()) esperadas << "Comando Enviado";
        QStringList mostradas;
        for (const auto& m : p.amb.caixas.shown)
            mostradas << m.text;
        QCOMPARE(mostradas, esperadas);
        if (mudou) {
            const auto& pergunta = p.amb.caixas.shown.first();
            QCOMPARE(pergunta.title, QStringLiteral("Alteração de Preço!"));
            QCOMPARE(pergunta.icon, MsgIcon::Question);
            QCOMPARE(pergunta.buttons, qpx::MsgButtons::YesNo);
        }

        const QStringList log = qpx::test::Ambiente::linhasDoLog();
        if (precoNovo.isEmpty()) {
            QTest::qWait(200);
            QCOMPARE(p.quadros.size(), 1);
            QVERIFY2(log.isEmpty(), qPrintable(log.join('\n')));
        } else {
            QTRY_COMPARE(p.quadros.size(), 2);
            QCOMPARE(p.quadros[1].tipo, Evento::Tipo::PrecoNovo);
            QCOMPARE(p.quadros[1].quadro, precoNovo);
            QCOMPARE(p.bomba.motor().preco(bicoBomba), novo);
            // The change is logged before the frame goes out.
            QCOMPARE(log.first(), "14:30:15 - Alteração de Preço pela Automação: Bico=9 "
                                  "Preço Anterior=5,899 Preço Novo=" +
                                      lido + "0");
            QCOMPARE(log.last(), "14:30:15 - AutomacaoEnviaComandoPrecoNovo: String=" +
                                     QString::fromLatin1(precoNovo));
        }

        // The register keeps the price in every case.
        QCOMPARE(t.modo(), 0);
        QCOMPARE(p.gravado(9)->money(u"Preco de Venda"), novo);
        QCOMPARE(tela(t)->precoVendaSalvo(), novo);
        QCOMPARE(t.texto("msk_venda"), lido + "0");
    }

    // A reply that comes after the alteration ended leaves the shown record as stored.
    void leituraDepoisDoCancelamento_data() { qpx::test::addEngineRows(); }
    void leituraDepoisDoCancelamento()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Posto p(db);
        PREPARA(p);
        p.bomba.motor().definePreco(QStringLiteral("09"), preco("6.19"));
        Tela t(QStringLiteral("cadastro_bomba"));
        ABRE_BOMBA(p, t);

        t.tecla(Qt::Key_F3);
        t.tecla(Qt::Key_Return);
        t.tecla(Qt::Key_F12);
        QTRY_COMPARE(p.quadros.size(), 1);
        QTest::qWait(800); // past the tick that reads the reply
        QCOMPARE(t.modo(), 0);
        QCOMPARE(t.texto("msk_venda"), QStringLiteral("5,8990"));
        QCOMPARE(tela(t)->precoVendaSalvo(), preco("5.899"));
    }

    // Without the serial port the register still keeps its nozzles: the port's
    // failure is told once, entering the sale price reads nothing, and a price
    // the user wants sent is reported as not sent while the record is stored.
    void semPorta_data() { qpx::test::addEngineRows(); }
    void semPorta()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Posto p(db);
        PREPARA(p, false);
        Tela t(QStringLiteral("cadastro_bomba"));
        ABRE_BOMBA(p, t);

        QCOMPARE(p.amb.caixas.shown.size(), 1);
        QCOMPARE(p.amb.caixas.shown[0].icon, MsgIcon::Exclamation);
        QCOMPARE(p.amb.caixas.lastTitle(), QStringLiteral("Erro na Automação de Bomba!"));
        QVERIFY(p.amb.caixas.lastText().contains(QStringLiteral("COM5")));
        QCOMPARE(t.habilitados(), kNavegando);

        p.amb.caixas.clear();
        t.tecla(Qt::Key_F3);
        t.tecla(Qt::Key_Return);
        QCOMPARE(foco(t), QStringLiteral("msk_venda"));
        t.digita(QStringLiteral("6,19"));
        QTest::qWait(700);
        QVERIFY(p.amb.caixas.shown.isEmpty());
        QCOMPARE(t.texto("msk_venda"), QStringLiteral("6,19"));

        p.amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_F11);
        QCOMPARE(p.amb.caixas.shown.size(), 2);
        QCOMPARE(p.amb.caixas.shown[0].text,
                 QStringLiteral("Deseja mudar o preço pela automação?"));
        QCOMPARE(p.amb.caixas.shown[1].icon, MsgIcon::Exclamation);
        QVERIFY(p.amb.caixas.shown[1].text.contains(QStringLiteral("não foi enviado")));
        QCOMPARE(t.modo(), 0);
        QCOMPARE(p.gravado(9)->money(u"Preco de Venda"), preco("6.19"));

        // New records too.
        p.amb.caixas.clear();
        t.tecla(Qt::Key_F2);
        t.digita(QStringLiteral("E"));
        for (const char* valor : {"SN-1", "3", "3,5", "2", "3"}) {
            t.tecla(Qt::Key_Return);
            t.digita(QLatin1String(valor));
        }
        t.tecla(Qt::Key_Return);
        escolheTipoPreco(0);
        t.digita(QStringLiteral("E"));
        t.tecla(Qt::Key_F11);
        QVERIFY2(p.amb.caixas.shown.isEmpty(), qPrintable(p.amb.caixas.lastText()));
        QVERIFY(p.gravado(10));
    }

    // Ok of a confirmed price change stores first: when the store is refused
    // (another station deleted the nozzle meanwhile), the pump is told nothing.
    void precoSoSaiDepoisDeGravado_data() { qpx::test::addEngineRows(); }
    void precoSoSaiDepoisDeGravado()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Posto p(db);
        PREPARA(p);
        p.bomba.motor().definePreco(QStringLiteral("09"), preco("6.19"));
        Tela t(QStringLiteral("cadastro_bomba"));
        ABRE_BOMBA(p, t);

        t.tecla(Qt::Key_F3);
        t.tecla(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(t.texto("msk_venda"), QStringLiteral("6,190"), 3000);
        // Another station deletes the nozzle while this one alters it.
        QVERIFY(p.amb.banco.db().run(
            QStringLiteral("DELETE FROM Bomba WHERE Empresa = ? AND Codigo = ?"), {1, 9}));
        QVERIFY(!p.gravado(9));
        qpx::test::Ambiente::apagaLog();
        p.amb.caixas.clear();
        p.amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_F11);

        QStringList mostradas;
        for (const auto& m : p.amb.caixas.shown)
            mostradas << m.text;
        // The refusal comes with the reason on its own line.
        QCOMPARE(mostradas.size(), 2);
        QCOMPARE(mostradas[0], QStringLiteral("Deseja mudar o preço pela automação?"));
        QCOMPARE(mostradas[1].section(u'\n', 0, 0),
                 QStringLiteral("Não foi possível alterar este registro!"));
        QTest::qWait(200);
        QCOMPARE(p.quadros.size(), 1); // the reading only
        QCOMPARE(p.bomba.motor().preco(QStringLiteral("09")), preco("6.19"));
        const QStringList log = qpx::test::Ambiente::linhasDoLog();
        QVERIFY2(log.filter("Alteração de Preço").isEmpty(), qPrintable(log.join('\n')));
        QVERIFY2(log.filter("AutomacaoEnviaComandoPrecoNovo").isEmpty(),
                 qPrintable(log.join('\n')));
    }

    // The pump's price arrives half a second after the sale price is entered;
    // what the user typed meanwhile is kept.
    void precoDigitadoNaoESobrescrito_data() { qpx::test::addEngineRows(); }
    void precoDigitadoNaoESobrescrito()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Posto p(db);
        PREPARA(p);
        p.bomba.motor().definePreco(QStringLiteral("09"), preco("6.19"));
        Tela t(QStringLiteral("cadastro_bomba"));
        ABRE_BOMBA(p, t);

        t.tecla(Qt::Key_F3);
        t.tecla(Qt::Key_Return);
        QCOMPARE(foco(t), QStringLiteral("msk_venda"));
        t.digita(QStringLiteral("6.5"));
        // The pump's answer has been read...
        QTRY_VERIFY_WITH_TIMEOUT(!qpx::test::Ambiente::linhasDoLog()
                                      .filter("Leitura de Preço pela Automação: x_string=")
                                      .isEmpty(),
                                 3000);
        QVERIFY(!tela(t)->automacao().leituraPendente());
        // ...and what was typed stays.
        QCOMPARE(t.texto("msk_venda"), QStringLiteral("6,5"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.texto("msk_venda"), QStringLiteral("6,5000"));
    }

    // Closing the register while its load waits for the communicator (nobody
    // answers the request): the wait ends at once, the request is withdrawn,
    // nothing more is sent, and the screen closes and is freed afterwards,
    // never under the wait.
    void fechaDuranteAEspera_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("como");
        for (const QString& e : qpx::test::engines())
            for (const char* como : {"Esc", "caixa de fechar", "sinal de término"})
                QTest::addRow("%s: %s", qPrintable(e), como) << e << QString::fromUtf8(como);
    }
    void fechaDuranteAEspera()
    {
        QFETCH(QString, engine);
        QFETCH(QString, como);
        QPX_SCRATCH_DATABASE(db, engine);
        Posto p(db);
        PREPARA(p);
        p.comunicador.setModo(SimuladorComunicador::Modo::Silencio);
        const QString marca = p.maquina.raiz() + "/iniciado";
        qpx::test::Ambiente::escreve(QStringLiteral("C:\\Tolvera\\AutoTolvera\\AutoTolvera.exe"),
                                     "#!/bin/sh\necho ok > '" + marca.toLocal8Bit() + "'\n");
        QFile::setPermissions(
            qpx::winpath::map(QStringLiteral("C:\\Tolvera\\AutoTolvera\\AutoTolvera.exe")),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // As the launcher opens it: freed when it closes.
        auto* w = qpx::screens::fabricaDe(QStringLiteral("cadastro_bomba"))();
        auto* bomba = qobject_cast<qpx::screens::CadastroBomba*>(w);
        QVERIFY(bomba);
        w->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<QWidget> viva(w);
        Posto::prepara(bomba->automacao(), 120s);

        bool pedidoVisto = false;
        QTimer fecha;
        fecha.setInterval(20);
        QObject::connect(&fecha, &QTimer::timeout, [&] {
            // Only once the request waits in the share.
            if (QDir(p.comunicador.pastaPedidos()).isEmpty()) return;
            pedidoVisto = true;
            fecha.stop();
            if (como == QLatin1String("Esc")) {
                QTest::keyClick(w->windowHandle(), Qt::Key_Escape);
            } else if (como == QLatin1String("caixa de fechar")) {
                QCloseEvent e;
                QCoreApplication::sendEvent(w->windowHandle(), &e);
            } else {
                qpx::platform::onTerminationRequest([] {
                    for (QWidget* janela : QApplication::topLevelWidgets())
                        if (janela->isVisible()) janela->close();
                });
                ::raise(SIGTERM);
            }
        });
        fecha.start();
        QElapsedTimer decorrido;
        decorrido.start();
        w->show();
        QVERIFY(pedidoVisto);
        QVERIFY(!viva.isNull()); // not freed while its load was still running
        // Ended by the close, long before the wait's limit.
        QVERIFY(decorrido.elapsed() < 60000);
        QCOMPARE(QDir(p.comunicador.pastaPedidos()).entryList(QDir::Files), QStringList());

        QTRY_VERIFY(viva.isNull());
        QTest::qWait(300);
        QVERIFY2(p.amb.caixas.shown.isEmpty(), qPrintable(p.amb.caixas.lastText()));
        QVERIFY(p.comandos.isEmpty());
        QVERIFY(p.quadros.isEmpty());
        QVERIFY(!QFile::exists(marca)); // the communicator never closed: not started again
    }

    // Load asks the communicator to pause and, only when it said OK, to close;
    // leaving closes the port and starts the communicator again only when it
    // did close, so that no second one competes for the port.
    void cargaEEncerramento_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("resposta"); // "-": nobody answers
        QTest::addColumn<QStringList>("comandos");
        QTest::addColumn<bool>("reinicia");
        for (const QString& e : qpx::test::engines()) {
            QTest::addRow("%s: OK", qPrintable(e))
                << e << "" << QStringList{"AUTOMACAO PAUSA", "AUTOMACAO FECHA"} << true;
            QTest::addRow("%s: recusa", qPrintable(e))
                << e << "ERRO" << QStringList{"AUTOMACAO PAUSA"} << false;
            QTest::addRow("%s: ninguém responde", qPrintable(e))
                << e << "-" << QStringList{} << false;
        }
    }
    void cargaEEncerramento()
    {
        QFETCH(QString, engine);
        QFETCH(QString, resposta);
        QFETCH(QStringList, comandos);
        QFETCH(bool, reinicia);
        QPX_SCRATCH_DATABASE(db, engine);
        Posto p(db);
        PREPARA(p);
        if (resposta == QLatin1String("-"))
            p.comunicador.setModo(SimuladorComunicador::Modo::Silencio);
        else
            p.comunicador.setResposta(resposta);
        const QString programa = QStringLiteral("C:\\Tolvera\\AutoTolvera\\AutoTolvera.exe");
        const QString marca = p.maquina.raiz() + "/iniciado";
        qpx::test::Ambiente::escreve(programa,
                                     "#!/bin/sh\necho ok > '" + marca.toLocal8Bit() + "'\n");
        QFile::setPermissions(qpx::winpath::map(programa),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Tela t(QStringLiteral("cadastro_bomba"));
        ABRE_BOMBA(p, t);

        QCOMPARE(p.comandos, comandos);
        QVERIFY(tela(t)->automacao().portaAberta());
        QVERIFY(!QFile::exists(marca));

        t.tecla(Qt::Key_Escape);
        QVERIFY(!t.w->isVisible());
        QVERIFY(!tela(t)->automacao().portaAberta());
        if (reinicia) {
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marca), 5000);
        } else {
            QTest::qWait(1000); // what a started program would have needed to leave its mark
            QVERIFY(!QFile::exists(marca));
        }
        QVERIFY2(p.amb.caixas.shown.isEmpty(), qPrintable(p.amb.caixas.lastText()));
    }
};

QTEST_MAIN(TstBomba)
#include "tst_bomba.moc"
