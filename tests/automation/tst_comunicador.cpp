// The request/reply exchange with the automation communicator, against the
// communicator simulator, in a private machine of temporary folders.
#include "ambiente.h"
#include "scriptedmessages.h"

#include "automation/automacaolink.h"
#include "automation/nomehost.h"
#include "automation/simuladorcomunicador.h"

#include <QSignalSpy>
#include <QSysInfo>
#include <QTimer>

using namespace qpx;
using namespace qpx::automacao;
using Modo = SimuladorComunicador::Modo;
using namespace std::chrono_literals;

namespace {
const QString kIniAutoTolvera = QStringLiteral("C:\\Tolvera\\AutoTolvera\\AutoTolvera.INI");
// The digits are kMomento as day, month, year, then hour, minute, second: 5 March 2024 14:30:15
// gives 05032024_143015. The names match only while the link's clock returns kMomento.
const QString kPronto = QStringLiteral("\\\\ESTACAO\\Automacao\\Pedido_05032024_143015.AUT");
const QString kResposta = QStringLiteral("C:\\Automacao\\Retorno_05032024_143015.AUT");

// A complete bench for one exchange: the private machine, captured messages, the simulator and the
// link under test. The member order matters: amb sets QPX_ROOT before sim's initialisers map their
// folders, and being first it is also destroyed last, after everything that uses the temporary
// folder.
struct Bancada
{
    test::Ambiente amb;
    test::ScriptedMessages msgs;
    SimuladorComunicador sim{winpath::map(QStringLiteral("\\\\ESTACAO\\Automacao\\")),
                             winpath::map(QStringLiteral("C:\\Automacao\\"))};
    AutomacaoLink link;
    QStringList comandos;

    Bancada()
    {
        // Naming ESTACAO here sends the link's requests to \\ESTACAO\Automacao\, the folder the
        // simulator was given above.
        test::Ambiente::escreve(kIniAutoTolvera,
                                "[LOCALIZACAO]\r\nComputador com automacao=ESTACAO\r\n");
        QDir().mkpath(sim.pastaPedidos());
        QDir().mkpath(sim.pastaRespostas());
        link.setRelogio([] { return test::kMomento; });
        link.setNomeHost([] { return QStringLiteral("CAIXA01"); });
        // The short wait keeps the rows in which nobody answers down to about a second and a half
        // each.
        link.setEsperaResposta(1500ms, 5ms);
        QObject::connect(
            &sim, &SimuladorComunicador::pedidoTratado,
            [this](const SimuladorComunicador::Pedido& p) { comandos.append(p.comando); });
        // Started last, once the folders exist and the signal is connected, so that the first
        // request handled is already recorded in comandos.
        sim.inicia(5);
    }

    // Counts files only, not subfolders. A folder that does not exist gives an empty list too.
    static QStringList arquivos(const QString& pasta) { return QDir(pasta).entryList(QDir::Files); }
};

// Item 0 is the message's heading; tests that care only about the phase and the two file names
// skip it with mid(1).
QStringList linhasDaMensagem(const QString& texto)
{
    return texto.split(QStringLiteral("\r\n"));
}
} // namespace

// Each test function builds its own Bancada, and Qt Test calls it once per row of its _data
// function, so files, messages and recorded commands do not pass from one row to the next.
class tst_Comunicador : public QObject
{
    Q_OBJECT
  private slots:
    void troca_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("resposta");
        QTest::addColumn<bool>("resultado");
        QTest::addColumn<int>("faseErro"); // 0: no message
        // The rows separate a refusal from an error. Another reply, or a request nobody took, just
        // returns false with no message; a request that was taken and then left without a reply is
        // an error at phase 70. The comparison with "OK" is case sensitive.
        QTest::newRow("OK") << int(Modo::Responde) << "" << true << 0;
        QTest::newRow("outra resposta") << int(Modo::Responde) << "ERRO" << false << 0;
        QTest::newRow("ok minúsculo não é OK") << int(Modo::Responde) << "ok" << false << 0;
        QTest::newRow("ninguém responde") << int(Modo::Silencio) << "" << false << 0;
        QTest::newRow("pedido levado sem resposta") << int(Modo::Engole) << "" << false << 70;
    }
    void troca()
    {
        QFETCH(int, modo);
        QFETCH(QString, resposta);
        QFETCH(bool, resultado);
        QFETCH(int, faseErro);
        Bancada b;
        b.sim.setModo(Modo(modo));
        b.sim.setResposta(resposta);

        QCOMPARE(b.link.ComunicaAutomacaoTolvera(QStringLiteral("AUTOMACAO PAUSA"), QString()),
                 resultado);

        // Nothing is left behind: the reply is deleted, an unanswered request withdrawn.
        QCOMPARE(Bancada::arquivos(b.sim.pastaPedidos()), QStringList());
        QCOMPARE(Bancada::arquivos(b.sim.pastaRespostas()), QStringList());
        // Rows without an error phase end here; what follows checks the message box and the log of
        // the one row that fails.
        if (faseErro == 0) {
            QVERIFY(b.msgs.shown.isEmpty());
            return;
        }
        QCOMPARE(b.msgs.shown.size(), 1);
        QCOMPARE(b.msgs.shown[0].icon, MsgIcon::Critical);
        QCOMPARE(b.msgs.lastTitle(), QStringLiteral("Erro na Automação de Bomba!"));
        QCOMPARE(linhasDaMensagem(b.msgs.lastText()),
                 (QStringList{"Erro ao tentar comunicação com o programa AutoTolvera!",
                              "xFaseErro=" + QString::number(faseErro), "xArquivoResp=" + kResposta,
                              "xArquivoPedido=" + kPronto}));
        // linhasDoLog() has already cut one time stamp from the line, yet one is still expected:
        // the logged text carries a stamp of its own after the one the log adds. Both clocks are
        // fixed at kMomento.
        QCOMPARE(test::Ambiente::linhasDoLog().last(),
                 QStringLiteral("14:30:15 - Erro ComunicaAutomacaoTolvera: xFaseErro=70 Erro=53 - "
                                "Arquivo não encontrado"));
    }

    // The request is what the communicator reads, byte for byte, and the screen's
    // events keep running while the exchange waits.
    void pedidoNoCompartilhamento()
    {
        Bancada b;
        // In this mode the request stays in its folder for the whole wait, so the timer below
        // finds it there.
        b.sim.setModo(Modo::Silencio);
        QByteArray lido;
        QStringList pedidos;
        // Fires inside the call below, and only if the wait runs the event loop. At 50 ms the
        // request is already written and, with 1500 ms to wait, not yet withdrawn. If events were
        // held up, pedidos and lido would still be empty when compared.
        QTimer::singleShot(50, [&] {
            pedidos = Bancada::arquivos(b.sim.pastaPedidos());
            QFile f(winpath::map(kPronto));
            if (f.open(QIODevice::ReadOnly)) lido = f.readAll();
        });
        QVERIFY(!b.link.ComunicaAutomacaoTolvera(QStringLiteral("AUTOMACAO PAUSA"),
                                                 QStringLiteral("Preço")));
        // Comparing the whole list also proves that no .TMP file remains beside the ready request.
        QCOMPARE(pedidos, QStringList{QStringLiteral("Pedido_05032024_143015.AUT")});
        // The ç must be the single byte E7, not the two bytes of UTF-8. The hex escape ends at the
        // "o" because that is not a hex digit; a letter from a to f there would be read as part of
        // it.
        QCOMPARE(lido, QByteArray("[PEDIDO AUTOMACAO]\r\nComando=AUTOMACAO PAUSA\r\n"
                                  "Origem=CAIXA01\r\nParametro=Pre\xE7o\r\n"));
    }

    void liberaPorta_data()
    {
        QTest::addColumn<QString>("resposta");
        QTest::addColumn<bool>("resultado");
        QTest::addColumn<QStringList>("comandos");
        // The close request is sent only after the pause is accepted, so a refused pause leaves a
        // single command in the list.
        QTest::newRow("pausa e fecha")
            << "" << true << QStringList{"AUTOMACAO PAUSA", "AUTOMACAO FECHA"};
        QTest::newRow("pausa recusada") << "NAO" << false << QStringList{"AUTOMACAO PAUSA"};
    }
    void liberaPorta()
    {
        QFETCH(QString, resposta);
        QFETCH(bool, resultado);
        QFETCH(QStringList, comandos);
        Bancada b;
        // Two requests in one second share a name; the clock moves so the second is new.
        QDateTime agora = test::kMomento;
        // Every reading moves the clock one second, the first one giving 14:30:16, so no request
        // here bears the name in kPronto.
        b.link.setRelogio([&] {
            agora = agora.addSecs(1);
            return agora;
        });
        b.sim.setResposta(resposta);
        QCOMPARE(b.link.liberaPortaDoComunicador(), resultado);
        QCOMPARE(b.comandos, comandos);
    }

    void computadorDaAutomacao_data()
    {
        QTest::addColumn<QByteArray>("ini"); // empty: no AutoTolvera.INI
        QTest::addColumn<QString>("nomeHost");
        QTest::addColumn<bool>("resultado");
        QTest::addColumn<int>("erro");           // 0: none
        QTest::addColumn<QString>("computador"); // in the ready name of the error message
        const QByteArray chave("[LOCALIZACAO]\r\nComputador com automacao=");
        // The computer's name comes from the INI file when it has one; a missing file and an empty
        // key both fall back to the host name. An empty result or ".." is refused as a bad name
        // with error 52, while a well-formed name whose folder does not exist gives 76.
        QTest::newRow("do AutoTolvera.INI") << chave + "ESTACAO\r\n"
                                            << "CAIXA01" << true << 0 << "";
        QTest::newRow("este computador") << QByteArray() << "ESTACAO" << true << 0 << "";
        QTest::newRow("chave vazia") << chave + "\r\n"
                                     << "ESTACAO" << true << 0 << "";
        QTest::newRow("nome do host vazio") << QByteArray() << "" << false << 52 << "";
        QTest::newRow("nome que sobe pastas") << chave + "..\r\n"
                                              << "CAIXA01" << false << 52 << "..";
        QTest::newRow("compartilhamento ausente") << chave + "OUTRA\r\n"
                                                  << "CAIXA01" << false << 76 << "OUTRA";
    }
    void computadorDaAutomacao()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, nomeHost);
        QFETCH(bool, resultado);
        QFETCH(int, erro);
        QFETCH(QString, computador);
        Bancada b;
        // The bench has already written an INI file naming ESTACAO; it must go, or the rows with
        // an empty ini would not test its absence.
        QFile::remove(winpath::map(kIniAutoTolvera));
        if (!ini.isEmpty()) test::Ambiente::escreve(kIniAutoTolvera, ini);
        // The lambda keeps a reference to nomeHost, which is declared before b and therefore
        // outlives the link.
        b.link.setNomeHost([&] { return nomeHost; });

        QCOMPARE(b.link.ComunicaAutomacaoTolvera(QStringLiteral("AUTOMACAO FECHA"), QString()),
                 resultado);
        // Only the refused names go further. With an empty computador the expected path begins
        // with three backslashes, "\\\Automacao\", because the name between the separators is
        // missing.
        if (erro == 0) {
            QVERIFY(b.msgs.shown.isEmpty());
            return;
        }
        // The names were built at phase 10; the reply's name only after the move.
        QCOMPARE(linhasDaMensagem(b.msgs.lastText()).mid(1),
                 (QStringList{"xFaseErro=20", "xArquivoResp=",
                              "xArquivoPedido=\\\\" + computador +
                                  "\\Automacao\\Pedido_05032024_143015.AUT"}));
        // Only the error number is compared, since the text after it differs between 52 and 76.
        QVERIFY(test::Ambiente::linhasDoLog().last().startsWith(
            QStringLiteral("14:30:15 - Erro ComunicaAutomacaoTolvera: xFaseErro=20 Erro=") +
            QString::number(erro) + " - "));
    }

    void nomeDoHost()
    {
        // The system's name for this computer, without any message.
        Bancada b;
        // Calls the free function directly, so the CAIXA01 set on the link plays no part. The
        // bench is here for its captured messages, which must stay empty.
        QCOMPARE(ObtemNomeHost(), QSysInfo::machineHostName());
        QVERIFY(!ObtemNomeHost().isEmpty());
        QVERIFY(b.msgs.shown.isEmpty());
    }

    // A ready request of the same second still waiting for the communicator.
    void pedidoDoMesmoSegundo()
    {
        Bancada b;
        // The simulator must leave the earlier request alone, or the name would be free again by
        // the time the link needs it.
        b.sim.setModo(Modo::Silencio);
        test::Ambiente::escreve(kPronto, "[PEDIDO AUTOMACAO]\r\nComando=AUTOMACAO PAUSA\r\n");
        QVERIFY(!b.link.ComunicaAutomacaoTolvera(QStringLiteral("AUTOMACAO FECHA"), QString()));
        // Phase 30 comes after the request has been written under its temporary name: the clash
        // shows only when it is to take the ready name. The reply's name is still empty at that
        // point.
        QCOMPARE(linhasDaMensagem(b.msgs.lastText()).mid(1),
                 (QStringList{"xFaseErro=30", "xArquivoResp=", "xArquivoPedido=" + kPronto}));
        QCOMPARE(test::Ambiente::linhasDoLog().last(),
                 QStringLiteral("14:30:15 - Erro ComunicaAutomacaoTolvera: xFaseErro=30 Erro=58 - "
                                "Arquivo já existe"));
    }

    void respostaAtrasadaDemais()
    {
        Bancada b;
        b.sim.setAtraso(4000); // well after the 1.5 s the exchange waits here
        QVERIFY(!b.link.ComunicaAutomacaoTolvera(QStringLiteral("AUTOMACAO PAUSA"), QString()));
        QCOMPARE(b.msgs.shown.size(), 1);
        // A reply that comes too late ends like a request taken and not answered: phase 70, as in
        // troca.
        QVERIFY(b.msgs.lastText().contains(QStringLiteral("xFaseErro=70")));
    }
    // The request's name is predictable and its folder shared: a symbolic link
    // put at that name is refused (phase 20) and nothing is written through
    // it; an older file of the name is replaced as before.
    void pedidoNaoSegueLink_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("link para um arquivo") << "link";
        QTest::newRow("link para lugar nenhum") << "pendente";
        QTest::newRow("arquivo antigo") << "antigo";
    }
    void pedidoNaoSegueLink()
    {
        QFETCH(QString, caso);
        Bancada b;
        // The request is first written under this .TMP name and gets its .AUT name afterwards, so
        // this is the name at which a link would be followed.
        const QString tmp =
            winpath::map(QStringLiteral("\\\\ESTACAO\\Automacao\\Pedido_05032024_143015.TMP"));
        const QString alvo = b.amb.raiz() + "/alvo.txt";
        if (caso == QLatin1String("link")) test::Ambiente::escreve(alvo, "intacto");
        // The else belongs to this second if, so both link rows create the symbolic link. Only
        // "link" has a target file, written just above; for "pendente" the link points to nothing.
        if (caso == QLatin1String("antigo"))
            test::Ambiente::escreve(tmp, "antigo");
        else
            QVERIFY(QFile::link(alvo, tmp));

        const bool ok =
            b.link.ComunicaAutomacaoTolvera(QStringLiteral("AUTOMACAO PAUSA"), QString());
        if (caso == QLatin1String("antigo")) {
            QVERIFY(ok);
            QCOMPARE(b.comandos, QStringList{"AUTOMACAO PAUSA"});
            QVERIFY(b.msgs.shown.isEmpty());
            return;
        }
        QVERIFY(!ok);
        QVERIFY(b.comandos.isEmpty());
        // Phase 20 is before the move to the ready name, so the reply's name is empty although the
        // message already shows the request's .AUT name.
        QCOMPARE(linhasDaMensagem(b.msgs.lastText()).mid(1),
                 (QStringList{"xFaseErro=20", "xArquivoResp=", "xArquivoPedido=" + kPronto}));
        QCOMPARE(test::Ambiente::linhasDoLog().last(),
                 QStringLiteral("14:30:15 - Erro ComunicaAutomacaoTolvera: xFaseErro=20 Erro=75 - "
                                "Erro de acesso a caminho/arquivo (link simbólico no lugar do "
                                "arquivo)"));
        // The link itself must still be there: it was neither replaced by a request file nor
        // removed.
        QVERIFY(QFileInfo(tmp).isSymLink());
        if (caso == QLatin1String("link")) {
            QFile f(alvo);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("intacto"));
        } else {
            // Writing through a dangling link would have created its target, so the target's
            // absence shows that nothing went through.
            QVERIFY(!QFile::exists(alvo));
        }
    }

    // Leaving the register starts the communicator again only when this link's
    // close request was answered "OK": one that refused, did not answer or was
    // not running keeps or may take the port, and a second one would fight it.

    void reinicioNoEncerramento_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("resposta");
        QTest::addColumn<bool>("programa");  // the communicator's program is installed
        QTest::addColumn<bool>("automacao"); // the automation switch
        QTest::addColumn<bool>("inicia");
        QTest::addColumn<bool>("aviso"); // the failure to start it is told
        // inicia and aviso are both false where no start is attempted. With the program absent the
        // start is attempted and fails, which gives a message; with the switch off it is not
        // attempted, even though the close was accepted.
        QTest::newRow("fechado pelo cadastro")
            << int(Modo::Responde) << "" << true << true << true << false;
        QTest::newRow("pausa recusada")
            << int(Modo::Responde) << "NAO" << true << true << false << false;
        QTest::newRow("ninguém responde")
            << int(Modo::Silencio) << "" << true << true << false << false;
        QTest::newRow("fechado, programa ausente")
            << int(Modo::Responde) << "" << false << true << false << true;
        QTest::newRow("automação desligada")
            << int(Modo::Responde) << "" << true << false << false << false;
    }
    void reinicioNoEncerramento()
    {
        QFETCH(int, modo);
        QFETCH(QString, resposta);
        QFETCH(bool, programa);
        QFETCH(bool, automacao);
        QFETCH(bool, inicia);
        QFETCH(bool, aviso);
        Bancada b;
        QDateTime agora = test::kMomento;
        b.link.setRelogio([&] {
            agora = agora.addSecs(1);
            return agora;
        });
        b.sim.setModo(Modo(modo));
        b.sim.setResposta(resposta);
        const QString marca = b.amb.raiz() + "/iniciado";
        const QString exe = QStringLiteral("C:\\Tolvera\\AutoTolvera\\AutoTolvera.exe");
        if (programa) {
            // A shell script takes the place of the .exe. It runs on the host, so it is given the
            // marker's real path and not a Windows one, quoted in case the temporary folder's name
            // has spaces.
            test::Ambiente::escreve(exe, "#!/bin/sh\necho ok > '" + marca.toLocal8Bit() + "'\n");
            // A newly written file has no execute permission, and without it the start would fail
            // as if the program were absent.
            QFile::setPermissions(winpath::map(exe),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }

        b.link.liberaPortaDoComunicador();
        // Drops whatever the pause and close exchange showed, so that the checks below see only
        // the messages of encerra().
        b.msgs.clear();
        globals().DadosChamada.Automacao = automacao;
        b.link.encerra();

        if (aviso) {
            QCOMPARE(b.msgs.shown.size(), 1);
            QCOMPARE(b.msgs.shown[0].icon, MsgIcon::Critical);
            QVERIFY(b.msgs.lastText().contains(QStringLiteral("AutoTolvera")));
            QVERIFY(test::Ambiente::linhasDoLog().last().contains(
                QStringLiteral(" - Erro ao iniciar AutoTolvera: ")));
        } else {
            QVERIFY2(b.msgs.shown.isEmpty(), qPrintable(b.msgs.lastText()));
        }
        if (inicia) {
            // The program runs as a separate process and may not have written its mark when
            // encerra() returns, so the file is polled for up to five seconds.
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marca), 5000);
        } else {
            QTest::qWait(1000); // what a started program would have needed to leave its mark
            QVERIFY(!QFile::exists(marca));
        }
    }
};

// Runs on a QCoreApplication: timers and the event loop work without a display, and the messages
// are checked through ScriptedMessages.
QTEST_GUILESS_MAIN(tst_Comunicador)
#include "tst_comunicador.moc"
