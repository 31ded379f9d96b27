// The two simulators as a person or the demo script runs them: separate
// processes that the link talks to through a pseudo-terminal and folders.
#include "ambiente.h"
#include "scriptedmessages.h"

#include "automation/automacaolink.h"

#include <QProcess>
#include <QSignalSpy>

using namespace qpx;
using namespace std::chrono_literals;

namespace {
QString ferramenta(const char* nome)
{
    // QPX_BIN_DIR has to come from the build as a string literal, since it is joined to "/" at
    // compile time.
    return QStringLiteral(QPX_BIN_DIR "/") + QLatin1String(nome);
}

// Reads the child's output until a line contains `texto`; all output so far.
QString esperaLinha(QProcess& p, const QString& texto, int ms = 5000)
{
    // Each call starts empty and drains the pipe, so text that arrived together with an earlier
    // match is not seen again. On timeout the partial output is returned, which is why callers
    // check the result for the text once more.
    QString saida;
    QElapsedTimer t;
    t.start();
    while (!saida.contains(texto) && t.elapsed() < ms) {
        // The wait watches only the child's pipe. When 50 ms pass without output, the events of
        // this process get a turn, so a link under test and its timers keep running meanwhile.
        if (!p.waitForReadyRead(50)) QCoreApplication::processEvents();
        saida += QString::fromUtf8(p.readAllStandardOutput());
    }
    return saida;
}

// A failed QVERIFY leaves the test function early, so stopping the child is left to the
// destructor. The tests declare it after their Ambiente, so the simulator is stopped before that
// object goes away.
struct Processo : QProcess
{
    ~Processo() override
    {
        if (state() != NotRunning) {
            // terminate() gives the child a chance to end in order and kill() follows only after 3
            // s. The last wait keeps QProcess from being destroyed with its child still running.
            terminate();
            if (!waitForFinished(3000)) kill();
            waitForFinished(3000);
        }
    }
};
} // namespace

class tst_Ferramentas : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase()
    {
        // When initTestCase fails, Qt Test skips the other tests, so a missing binary gives one
        // clear message instead of a timeout in each of them.
        for (const char* nome : {"pump_sim", "communicator_sim"})
            QVERIFY2(QFileInfo(ferramenta(nome)).isExecutable(),
                     qPrintable(ferramenta(nome) + " is missing: build the tools first"));
    }

    void ajuda_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QStringList>("opcoes");
        QTest::newRow("pump_sim") << "pump_sim"
                                  << QStringList{"--preco", "--ocupado", "--mudo", "--registro"};
        QTest::newRow("communicator_sim")
            << "communicator_sim"
            << QStringList{"--pedidos", "--respostas", "--resposta", "--silencio"};
    }
    void ajuda()
    {
        QFETCH(QString, nome);
        QFETCH(QStringList, opcoes);
        QProcess p;
        p.start(ferramenta(qPrintable(nome)), {QStringLiteral("--help")});
        QVERIFY(p.waitForFinished(5000));
        QCOMPARE(p.exitCode(), 0);
        const QString texto = QString::fromUtf8(p.readAllStandardOutput());
        for (const QString& o : opcoes)
            QVERIFY2(texto.contains(o), qPrintable(o));
    }

    void simuladorDeBomba()
    {
        test::Ambiente amb;
        test::ScriptedMessages msgs;
        const QString registro = amb.raiz() + "/bomba.txt";
        Processo sim;
        sim.start(ferramenta("pump_sim"),
                  {"--preco", "1=2,799", "--ocupado", "02", "--registro", registro});
        QVERIFY(sim.waitForStarted());
        // The first line is the path of the pseudo-terminal. Waiting for the newline keeps a
        // half-received path from being used.
        const QString primeira = esperaLinha(sim, "\n").section('\n', 0, 0);
        QVERIFY2(primeira.startsWith('/'), qPrintable(primeira));

        // QPX_COM7 names the device behind port 7. It is needed only while the port is being
        // opened and is removed right after.
        qputenv("QPX_COM7", primeira.toLocal8Bit());
        AutomacaoLink link;
        link.definePorta(7);
        QVERIFY(link.AutomacaoAbrePorta());
        qunsetenv("QPX_COM7");
        QSignalSpy lido(&link, &AutomacaoLink::precoLido);

        link.solicitaPrecoAtual(1);
        QTRY_COMPARE_WITH_TIMEOUT(lido.size(), 1, 3000);
        QCOMPARE(lido[0][0].toString(), QStringLiteral("2,799"));

        // 31000 units are 3,1000. The frame carries three decimals, so 3100 follows the nozzle 01
        // and the 10, and the check 01 closes it.
        QVERIFY(link.enviaPrecoNovo(1, Money::fromInteger(2), "3,1000", Money::fromUnits(31000)));
        const QString linha =
            QStringLiteral("PRECO NOVO bico=01 preco=3,100 quadro=(&U0110310001)");
        QVERIFY(esperaLinha(sim, linha).contains(linha));

        link.solicitaPrecoAtual(2);
        QTRY_COMPARE_WITH_TIMEOUT(msgs.lastTitle(), QStringLiteral("Bico 02 em uso!"), 3000);

        // The simulator is still running here, so the line has to be in the file already and not
        // just when the process ends.
        QFile f(registro);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(f.readAll()).contains(linha));
    }

    void simuladorDoComunicador_data()
    {
        QTest::addColumn<QStringList>("opcoes");
        QTest::addColumn<bool>("resultado");
        QTest::addColumn<QString>("linha");
        QTest::newRow("responde OK")
            << QStringList() << true
            << "Comando=AUTOMACAO PAUSA Origem=CAIXA01 Parametro= -> Retorno=OK";
        // No reply at all could give false too; the expected line shows that OCUPADO really was
        // the answer.
        QTest::newRow("outra resposta")
            << QStringList{"--resposta", "OCUPADO"} << false << "-> Retorno=OCUPADO";
    }
    void simuladorDoComunicador()
    {
        QFETCH(QStringList, opcoes);
        QFETCH(bool, resultado);
        QFETCH(QString, linha);
        test::Ambiente amb;
        test::ScriptedMessages msgs;
        Processo sim;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Only the child's environment changes: it gets this test's root, so both sides exchange
        // files in the same tree.
        env.insert("QPX_ROOT", amb.raiz());
        sim.setProcessEnvironment(env);
        sim.start(ferramenta("communicator_sim"),
                  QStringList{"--computador", "ESTACAO", "--intervalo", "10"} + opcoes);
        QVERIFY(sim.waitForStarted());
        // Nothing has been asked yet, so this is start-up output; the command must not go out
        // before the simulator is up.
        QVERIFY(esperaLinha(sim, "respostas=").contains("respostas="));

        test::Ambiente::escreve("C:\\Tolvera\\AutoTolvera\\AutoTolvera.INI",
                                "[LOCALIZACAO]\r\nComputador com automacao=ESTACAO\r\n");
        AutomacaoLink link;
        link.setNomeHost([] { return QStringLiteral("CAIXA01"); });
        link.setEsperaResposta(3s, 10ms);
        QCOMPARE(link.ComunicaAutomacaoTolvera("AUTOMACAO PAUSA", QString()), resultado);
        QVERIFY(msgs.shown.isEmpty());
        QVERIFY(esperaLinha(sim, linha).contains(linha));
    }
};

QTEST_GUILESS_MAIN(tst_Ferramentas)
#include "tst_ferramentas.moc"
