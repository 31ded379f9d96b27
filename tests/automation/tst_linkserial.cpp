// The link against the pump-controller simulator on a real pseudo-terminal pair:
// what reaches the controller, what comes back into the sale-price field, what
// the log and the user see.
#include "ambiente.h"
#include "scriptedmessages.h"

#include "automation/automacaolink.h"
#include "automation/simuladorbomba.h"

#include <QSignalSpy>

using namespace qpx;
using namespace qpx::automacao;
using Evento = MotorBomba::Evento;

namespace {
// Expects a decimal point, as in "3.459". The parse result is dereferenced unchecked, so pass only
// literals that parse.
Money preco(const char* texto)
{
    return *Money::fromDecimalString(QString::fromLatin1(texto));
}

// The simulator on the master side, its slave as port 5, and a link opened on it.
struct Bancada
{
    // Members are destroyed in reverse order: the link goes before the simulator it talks to, and
    // the environment goes last.
    test::Ambiente amb;
    test::ScriptedMessages msgs;
    SimuladorBomba sim;
    AutomacaoLink link;
    QList<Evento> eventos;

    Bancada()
    {
        // With the clock fixed, each log line starts with 14:30:15 and whole lines can be
        // compared.
        link.setRelogio([] { return test::kMomento; });
    }

    // Kept apart from the constructor so that a test can check the result with QVERIFY. The order
    // matters: the device path exists only once the simulator is open, and QPX_COM5 must hold it
    // before the link opens port 5. The event handler is connected before the link can send
    // anything, so no frame is missed.
    bool monta()
    {
        if (!sim.abre()) {
            qWarning() << sim.erro();
            return false;
        }
        qputenv("QPX_COM5", sim.dispositivo().toLocal8Bit());
        QObject::connect(&sim, &SimuladorBomba::evento,
                         [this](const Evento& e) { eventos.append(e); });
        link.definePorta(5);
        return link.AutomacaoAbrePorta();
    }
    // The variable belongs to the whole process; left set, it would point later tests at a device
    // that is gone.
    ~Bancada() { qunsetenv("QPX_COM5"); }
};
} // namespace

// Simulator and link live in the same process, so most tests send a request and then let the event
// loop run with QTRY or qWait before they check. Each test builds its own objects, so no port,
// price or pending reading carries over to the next.
class tst_LinkSerial : public QObject
{
    Q_OBJECT
  private slots:
    void leituraDoPreco_data()
    {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("convertido"); // empty: not in the conversion table
        QTest::addColumn<int>("modo");
        QTest::addColumn<QByteArray>("quadro");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QString>("campo");       // what the sale-price field receives
        QTest::addColumn<QString>("titulo");      // message shown, if any
        QTest::addColumn<bool>("timerAtivo");     // after the tick
        QTest::addColumn<QByteArray>("resposta"); // the controller's reply; empty: its own

        // The nozzle is converted twice per reading, once to build the command and once when the
        // reply is examined, so this line appears on both sides of the command's own line.
        const QString erroConv =
            QStringLiteral("14:30:15 - Erro ConverteBico: Bico nao localizado=");
        // The two digits before ")" are the low byte, in hex, of the sum of the characters after
        // "(". For &T01U that is 26+54+30+31+55 = 130, hence 30. The reply holds 16 characters:
        // &T, nozzle 01, 1000, the price 3459 in thousandths and the check 71 (sum 271).
        QTest::newRow("preço, bico fora da tabela")
            << 1 << "" << int(MotorBomba::Modo::Preco) << QByteArray("(&T01U30)")
            << QStringList{erroConv + "01",
                           "14:30:15 - AutomacaoEnviaComandoPrecoAtual: x_string=(&T01U30)",
                           erroConv + "01",
                           "14:30:15 - Leitura de Preço pela Automação: x_quant=16",
                           "14:30:15 - Leitura de Preço pela Automação: x_string=(&T011000345971)"}
            << "3,459"
            << "" << false << QByteArray();
        // Nozzle 3 travels as 07 in both directions. Compared with 01 the digit is 6 higher, so
        // the checks go from 30 to 36 and from 71 to 77.
        QTest::newRow("preço, bico convertido")
            << 3 << "07" << int(MotorBomba::Modo::Preco) << QByteArray("(&T07U36)")
            << QStringList{"14:30:15 - ConverteBico: Bico a converter=03 - Bico Convertido:07",
                           "14:30:15 - AutomacaoEnviaComandoPrecoAtual: x_string=(&T07U36)",
                           "14:30:15 - ConverteBico: Bico a converter=03 - Bico Convertido:07",
                           "14:30:15 - Leitura de Preço pela Automação: x_quant=16",
                           "14:30:15 - Leitura de Preço pela Automação: x_string=(&T071000345977)"}
            << "3,459"
            << "" << false << QByteArray();
        // A busy nozzle answers with the 5 characters (B01). It is logged as a reading error and
        // is the one case here that shows a message; the field gets nothing and the timer stays
        // on.
        QTest::newRow("bico ocupado")
            << 1 << "" << int(MotorBomba::Modo::Ocupado) << QByteArray("(&T01U30)")
            << QStringList{erroConv + "01",
                           "14:30:15 - AutomacaoEnviaComandoPrecoAtual: x_string=(&T01U30)",
                           erroConv + "01", "14:30:15 - Leitura de Preço pela Automação: x_quant=5",
                           "14:30:15 - Erro na Leitura de Preço pela Automação: x_string=(B01)"}
            << ""
            << "Bico 01 em uso!" << true << QByteArray();
        // Silence is no error for the user: the log records 0 bytes, no message appears, and the
        // reading still stops being pending.
        QTest::newRow("controlador mudo")
            << 1 << "" << int(MotorBomba::Modo::Mudo) << QByteArray("(&T01U30)")
            << QStringList{erroConv + "01",
                           "14:30:15 - AutomacaoEnviaComandoPrecoAtual: x_string=(&T01U30)",
                           erroConv + "01", "14:30:15 - Leitura de Preço pela Automação: x_quant=0"}
            << ""
            << "" << true << QByteArray();
        // The command carries all three digits, while the reply keeps its 16 characters and has 00
        // in its two-digit nozzle field. The price is expected to be taken all the same.
        QTest::newRow("código de três dígitos")
            << 100 << "" << int(MotorBomba::Modo::Preco) << QByteArray("(&T100U60)")
            << QStringList{erroConv + "100",
                           "14:30:15 - AutomacaoEnviaComandoPrecoAtual: x_string=(&T100U60)",
                           erroConv + "100",
                           "14:30:15 - Leitura de Preço pela Automação: x_quant=16",
                           "14:30:15 - Leitura de Preço pela Automação: x_string=(&T001000345970)"}
            << "3,459"
            << "" << false << QByteArray();
        // A reply of a price's length that does not hold together: logged as a
        // reading error, the field keeps its text, the timer idles on.
        const QStringList antesDaResposta = {
            erroConv + "01", "14:30:15 - AutomacaoEnviaComandoPrecoAtual: x_string=(&T01U30)",
            erroConv + "01", "14:30:15 - Leitura de Preço pela Automação: x_quant=16"};
        // Each reply breaks a single rule. The first has check 72 where its characters add up to
        // 271. The second adds up to 272, so its check is right, but it speaks for nozzle 02. The
        // third has a correct check too, 7E from 27E, but there is an A among the price digits.
        for (const char* resposta : {"(&T011000345972)", "(&T021000345972)", "(&T0110003A597E)"}) {
            QTest::addRow("resposta recusada %s", resposta)
                << 1 << "" << int(MotorBomba::Modo::Preco) << QByteArray("(&T01U30)")
                << antesDaResposta +
                       QStringList{"14:30:15 - Erro na Leitura de Preço pela Automação: x_string=" +
                                   QString::fromLatin1(resposta)}
                << ""
                << "" << true << QByteArray(resposta);
        }
    }
    void leituraDoPreco()
    {
        QFETCH(int, codigo);
        QFETCH(QString, convertido);
        QFETCH(int, modo);
        QFETCH(QByteArray, quadro);
        QFETCH(QStringList, log);
        QFETCH(QString, campo);
        QFETCH(QString, titulo);
        QFETCH(bool, timerAtivo);
        QFETCH(QByteArray, resposta);

        Bancada b;
        QVERIFY(b.monta());
        // The simulator knows a nozzle by the code that travels on the line: the converted one if
        // there is one, otherwise the number padded to two digits. 1 becomes "01", while 100 stays
        // "100".
        b.sim.motor().definePreco(
            convertido.isEmpty() ? QString::number(codigo).rightJustified(2, '0') : convertido,
            preco("3.459"));
        b.sim.motor().defineModo(QStringLiteral("*"), MotorBomba::Modo(modo));
        if (!resposta.isEmpty()) b.sim.motor().defineResposta(QStringLiteral("01"), resposta);
        // Returning nullopt means that the nozzle is not in the table. The captured row values are
        // declared before the bench and so outlive the link that calls this.
        b.link.setConversaoBico([&](int n) -> std::optional<QString> {
            if (!convertido.isEmpty() && n == codigo) return convertido;
            return std::nullopt;
        });
        QSignalSpy lido(&b.link, &AutomacaoLink::precoLido);

        b.link.solicitaPrecoAtual(codigo);
        // Both hold as soon as the request returns, before any event has run; the tick that
        // examines the reply clears the pending flag.
        QVERIFY(b.link.leituraPendente());
        QVERIFY(b.link.TimerAutomacao().isActive());
        QTRY_COMPARE_WITH_TIMEOUT(b.link.leituraPendente(), false, 2000);

        QCOMPARE(b.eventos.size(), 1);
        QCOMPARE(b.eventos[0].quadro, quadro);
        // The whole log is compared, so an extra, missing or reordered line fails the row as well.
        QCOMPARE(test::Ambiente::linhasDoLog(), log);
        QCOMPARE(lido.size(), campo.isEmpty() ? 0 : 1);
        if (!campo.isEmpty()) QCOMPARE(lido[0][0].toString(), campo);
        if (titulo.isEmpty()) {
            QVERIFY(b.msgs.shown.isEmpty());
        } else {
            QCOMPARE(b.msgs.shown.size(), 1);
            QCOMPARE(b.msgs.lastText(), QStringLiteral("Não foi possível ler o preço."));
            QCOMPARE(b.msgs.lastTitle(), titulo);
            QCOMPARE(b.msgs.shown[0].icon, MsgIcon::Information);
        }
        // Checked only after the pending flag has cleared. In these rows the timer stops when a
        // price was read and stays on after any other outcome.
        QCOMPARE(b.link.TimerAutomacao().isActive(), timerAtivo);
    }

    // Each frame gets one look at the buffer, half a second later; a reply that
    // arrives after that look is not read, and the next frame starts clean.
    void umaLeituraPorQuadro()
    {
        Bancada b;
        QVERIFY(b.monta());
        b.sim.motor().definePreco(QStringLiteral("01"), preco("3.459"));
        // 1200 ms is well past the single look at 500 ms, so that look finds an empty buffer.
        b.sim.setAtraso(1200);
        QSignalSpy lido(&b.link, &AutomacaoLink::precoLido);

        b.link.solicitaPrecoAtual(1);
        QTest::qWait(2000); // four ticks; the reply came after the first
        QCOMPARE(lido.size(), 0);
        // One line for four ticks: with nothing pending, the later ticks do not examine the
        // buffer, even though the late reply is there by then.
        QCOMPARE(
            test::Ambiente::linhasDoLog().filter(QStringLiteral("x_quant=")),
            QStringList{QStringLiteral("14:30:15 - Leitura de Preço pela Automação: x_quant=0")});
        QVERIFY(b.link.TimerAutomacao().isActive()); // left running idle

        b.sim.setAtraso(0);
        // A different price tells the replies apart. If the late one were still in the buffer, the
        // field would get 3,459 instead of 4,123.
        b.sim.motor().definePreco(QStringLiteral("01"), preco("4.123"));
        b.link.solicitaPrecoAtual(1);
        QTRY_COMPARE_WITH_TIMEOUT(lido.size(), 1, 2000);
        QCOMPARE(lido[0][0].toString(), QStringLiteral("4,123"));
        QVERIFY(!b.link.TimerAutomacao().isActive());
    }

    // A read the caller waits for (read-back, conference): taken as soon as
    // the reply is complete, or given up at the read's limit; never a box,
    // and the sale price's timer stays off.
    void leituraAguardada_data()
    {
        using R = AutomacaoLink::LeituraPreco::Resultado;
        QTest::addColumn<int>("modo");
        QTest::addColumn<int>("atraso");          // ms before the controller replies
        QTest::addColumn<QByteArray>("resposta"); // empty: its own
        QTest::addColumn<int>("resultado");
        QTest::addColumn<QString>("preco");
        const int preco = int(MotorBomba::Modo::Preco);
        QTest::newRow("preço") << preco << 0 << QByteArray() << int(R::Preco) << "3,459";
        // The test sets the limit to 400 ms: a reply after 150 ms is in time, one after 700 ms
        // counts as no reply.
        QTest::newRow("preço dentro do limite")
            << preco << 150 << QByteArray() << int(R::Preco) << "3,459";
        QTest::newRow("preço depois do limite")
            << preco << 700 << QByteArray() << int(R::SemResposta) << "";
        QTest::newRow("ocupado") << int(MotorBomba::Modo::Ocupado) << 0 << QByteArray()
                                 << int(R::Ocupado) << "";
        QTest::newRow("mudo") << int(MotorBomba::Modo::Mudo) << 0 << QByteArray()
                              << int(R::SemResposta) << "";
        // The check 72 is right for nozzle 02, so only the nozzle makes this reply invalid.
        QTest::newRow("preço de outro bico")
            << preco << 0 << QByteArray("(&T021000345972)") << int(R::Invalida) << "";
        // Characters came but no complete frame, which is reported as Invalida; SemResposta is for
        // the case where nothing came in time.
        QTest::newRow("resposta truncada")
            << preco << 0 << QByteArray("(&T0110") << int(R::Invalida) << "";
    }
    void leituraAguardada()
    {
        QFETCH(int, modo);
        QFETCH(int, atraso);
        QFETCH(QByteArray, resposta);
        QFETCH(int, resultado);
        QFETCH(QString, preco);
        Bancada b;
        QVERIFY(b.monta());
        // The row's variable preco hides the helper of the same name, hence the "::".
        b.sim.motor().definePreco(QStringLiteral("01"), ::preco("3.459"));
        b.sim.motor().defineModo(QStringLiteral("01"), MotorBomba::Modo(modo));
        if (!resposta.isEmpty()) b.sim.motor().defineResposta(QStringLiteral("01"), resposta);
        b.sim.setAtraso(atraso);
        b.link.setEsperaLeitura(std::chrono::milliseconds(400));
        QSignalSpy lido(&b.link, &AutomacaoLink::precoLido);

        // The result is complete on return, so unlike solicitaPrecoAtual() nothing has to be
        // waited for afterwards.
        const AutomacaoLink::LeituraPreco l = b.link.lePrecoAgora(1);
        QCOMPARE(int(l.resultado), resultado);
        // precoTexto is filled only for the result Preco; in the other rows it has to stay empty,
        // so no caller can take a leftover text for a price.
        QCOMPARE(l.precoTexto, preco);
        if (!preco.isEmpty()) QCOMPARE(l.preco, ::preco("3.459"));
        QCOMPARE(b.eventos.size(), 1);
        QCOMPARE(b.eventos[0].quadro, QByteArray("(&T01U30)"));
        QVERIFY(b.msgs.shown.isEmpty());
        // The price goes to the caller alone. Emitting precoLido here would also write it into the
        // sale-price field.
        QCOMPARE(lido.size(), 0);
        QVERIFY(!b.link.leituraPendente());
        QVERIFY(!b.link.TimerAutomacao().isActive());
    }

    void precoNovoChegaAoControlador()
    {
        Bancada b;
        QVERIFY(b.monta());
        // A mute controller leaves the first reading unanswered, so it is still pending when the
        // price command goes out. The simulator still records the frames and stores the new price.
        b.sim.motor().defineModo(QStringLiteral("*"), MotorBomba::Modo::Mudo);
        b.link.solicitaPrecoAtual(1); // a reading still pending is dropped by the command

        QVERIFY(b.link.enviaPrecoNovo(1, preco("3"), QStringLiteral("3,4590"), preco("3.459")));
        // Checked without running the event loop: the pending reading has to be dropped by the
        // command itself, not by a later tick.
        QVERIFY(!b.link.leituraPendente());
        QVERIFY(!b.link.TimerAutomacao().isActive());
        QCOMPARE(b.msgs.shown.size(), 1);
        QCOMPARE(b.msgs.lastText(), QStringLiteral("Comando Enviado"));
        QCOMPARE(b.msgs.shown.last().icon, MsgIcon::None);
        // Event 0 is the reading and event 1 the price command, so the dropped reading had already
        // reached the controller.
        QTRY_COMPARE(b.eventos.size(), 2);
        QCOMPARE(b.eventos[1].tipo, Evento::Tipo::PrecoNovo);
        // Nozzle 01, then 10, then 3459 for 3,459. The characters &U01103459 add up to 212 in hex,
        // hence the check 12.
        QCOMPARE(b.eventos[1].quadro, QByteArray("(&U0110345912)"));
        QCOMPARE(b.sim.motor().preco(QStringLiteral("01")), preco("3.459"));

        const QStringList log = test::Ambiente::linhasDoLog();
        // The previous price is formatted by the link with three decimals, while the new one is
        // logged exactly as the text handed in, here with four.
        QVERIFY(log.contains(QStringLiteral("14:30:15 - Alteração de Preço pela Automação: Bico=1 "
                                            "Preço Anterior=3,000 Preço Novo=3,4590")));
        QCOMPARE(
            log.last(),
            QStringLiteral("14:30:15 - AutomacaoEnviaComandoPrecoNovo: String=(&U0110345912)"));

        // The controller now answers the new price.
        b.sim.motor().defineModo(QStringLiteral("*"), MotorBomba::Modo::Preco);
        QSignalSpy lido(&b.link, &AutomacaoLink::precoLido);
        b.link.solicitaPrecoAtual(1);
        QTRY_COMPARE_WITH_TIMEOUT(lido.size(), 1, 2000);
        QCOMPARE(lido[0][0].toString(), QStringLiteral("3,459"));
    }

    void precoQueNaoCabeNaoSai_data()
    {
        // The frame has four digits for the price in thousandths, so 9,999 is the highest that
        // fits. 10,000 would need the five digits 10000, and 1234,5 would need 1234500.
        QTest::addColumn<Money>("valor");
        QTest::newRow("10,000") << preco("10");
        QTest::newRow("1.234,5000") << preco("1234.5");
    }
    void precoQueNaoCabeNaoSai()
    {
        QFETCH(Money, valor);
        Bancada b;
        QVERIFY(b.monta());
        QVERIFY(!b.link.enviaPrecoNovo(1, preco("3"), QStringLiteral("x"), valor));
        // Gives a frame sent by mistake time to arrive; without the wait the empty list would
        // prove nothing.
        QTest::qWait(100);
        QVERIFY(b.eventos.isEmpty());
        QCOMPARE(b.msgs.shown.size(), 1);
        QCOMPARE(b.msgs.shown[0].icon, MsgIcon::Exclamation);
        // The message has to name the limit, so that the user knows which prices can be sent.
        QVERIFY(b.msgs.lastText().contains(QStringLiteral("9,999")));
        QVERIFY(!b.msgs.lastText().contains(QStringLiteral("Comando Enviado")));
    }

    void portaFechadaNaoEnvia()
    {
        test::Ambiente amb;
        test::ScriptedMessages msgs;
        // Port 5 is not set up and nothing is opened, so the link is used in its initial state.
        AutomacaoLink link;
        link.setRelogio([] { return test::kMomento; });
        link.solicitaPrecoAtual(1);
        // A reading that could not be sent must not stay pending, or the timer would wait for a
        // reply that cannot come.
        QVERIFY(!link.leituraPendente());
        QVERIFY(!link.TimerAutomacao().isActive());
        QCOMPARE(test::Ambiente::linhasDoLog().last(),
                 QStringLiteral("14:30:15 - Porta da automação fechada, comando não enviado: "
                                "x_string=(&T01U30)"));
        QVERIFY(msgs.shown.isEmpty()); // entering a field must not nag

        // Unlike the reading, a price change is something the user asked for, so its failure is
        // shown and also returned as false.
        QVERIFY(!link.enviaPrecoNovo(1, preco("3"), QStringLiteral("3,4590"), preco("3.459")));
        QCOMPARE(msgs.shown.size(), 1);
        QCOMPARE(msgs.lastTitle(), QStringLiteral("Erro na Automação de Bomba!"));
        // COM2 is the port of a link on which definePorta() was not called.
        QVERIFY(msgs.lastText().contains(QStringLiteral("COM2")));
        QCOMPARE(test::Ambiente::linhasDoLog().last(),
                 QStringLiteral("14:30:15 - Porta da automação fechada, comando não enviado: "
                                "x_string=(&U0110345912)"));
    }

    void portaQueNaoAbreAvisaUmaVez()
    {
        test::Ambiente amb;
        test::ScriptedMessages msgs;
        // Nothing in this test creates that path, so opening fails however the machine is
        // equipped.
        qputenv("QPX_COM9", QByteArray(qPrintable(amb.raiz() + "/sem-porta")));
        AutomacaoLink link;
        link.definePorta(9);
        QVERIFY(!link.AutomacaoAbrePorta());
        // Fails again, but silently: the count below stays at 1, so a user who returns to the
        // screen is not told twice.
        QVERIFY(!link.AutomacaoAbrePorta()); // the next activation
        qunsetenv("QPX_COM9");
        QCOMPARE(msgs.shown.size(), 1);
        QVERIFY(msgs.lastText().contains(QStringLiteral("COM9 (") + amb.raiz() + "/sem-porta)"));
        QCOMPARE(msgs.lastTitle(), QStringLiteral("Erro na Automação de Bomba!"));
    }

    void ativacao_data()
    {
        QTest::addColumn<bool>("automacao");
        QTest::newRow("automação ligada") << true;
        QTest::newRow("automação desligada") << false;
    }
    void ativacao()
    {
        QFETCH(bool, automacao);
        Bancada b;
        // Opens only the simulator and not the bench's port 5, because the port number has to come
        // from the INI file here.
        QVERIFY(b.sim.abre());
        test::Ambiente::escreve(QStringLiteral("c:\\Tolvera.Net\\qpx.ini"),
                                "[CUPOM FISCAL]\r\nPorta da Automacao=6\r\n");
        qputenv("QPX_COM6", b.sim.dispositivo().toLocal8Bit());
        globals().DadosChamada.Automacao = automacao;
        b.link.ativa();
        // The bench's destructor removes only QPX_COM5, so this one is cleared here.
        qunsetenv("QPX_COM6");
        QCOMPARE(b.link.portaAberta(), automacao);
        // With automation off the 6 from the INI file is not taken over and the port keeps its
        // initial 2.
        QCOMPARE(b.link.porta(), automacao ? 6 : 2);
        // Opening the port starts no timer; that happens with a request such as
        // solicitaPrecoAtual().
        QVERIFY(!b.link.TimerAutomacao().isActive());
        QVERIFY(b.msgs.shown.isEmpty());
    }

    // Leaving closes the port; the communicator is started again only by a link
    // that closed it (see tst_comunicador), so this one starts nothing.
    void encerramentoFechaAPorta()
    {
        Bancada b;
        QVERIFY(b.monta());
        // Set so that the link is closed as in a session with automation on; the message check
        // below shows that leaving is silent.
        globals().DadosChamada.Automacao = true;
        b.link.encerra();
        QVERIFY(!b.link.portaAberta());
        QVERIFY(b.msgs.shown.isEmpty());
    }
};

// Runs the tests under a QCoreApplication, which supplies the event loop that timers and port need
// without a display. The .moc include must follow the class, as Q_OBJECT is used in a .cpp file.
QTEST_GUILESS_MAIN(tst_LinkSerial)
#include "tst_linkserial.moc"
