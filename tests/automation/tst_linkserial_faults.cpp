// The link to the pump controller when the line misbehaves, on a real
// pseudo-terminal pair: replies of random bytes, short, long, late, and the
// port vanishing in the middle of a session. The program never crashes or
// hangs, never takes noise for a price, says what happened in its log, and
// the next good reply is read as usual.
#include "aleatorios.h"
#include "ambiente.h"
#include "scriptedmessages.h"

#include "automation/automacaolink.h"
#include "automation/simuladorbomba.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <memory>

using namespace qpx;
using namespace qpx::automacao;

namespace {

Money preco(const char* texto)
{
    return *Money::fromDecimalString(QString::fromLatin1(texto));
}

// The controller's good reply to a price reading of nozzle 01 at 3,459.
const QByteArray kRespostaBoa("(&T011000345971)");

using qpx::test::aleatorios;

} // namespace

class tst_LinkSerialFaults : public QObject
{
    Q_OBJECT
  private slots:
    void respostaRuim_data()
    {
        QTest::addColumn<QByteArray>("resposta");
        QTest::addColumn<int>("atrasoMs");
        QRandomGenerator rng(27);
        for (int n : {1, 5, 15, 16, 17, 40, 300, 4096})
            QTest::addRow("%d random bytes", n) << aleatorios(rng, n) << 0;
        QTest::newRow("a frame cut short") << QByteArray("(&T0110003") << 0;
        QTest::newRow("a frame without its end") << QByteArray("(&T011000345971") << 0;
        QTest::newRow("two frames at once") << kRespostaBoa + kRespostaBoa << 0;
        QTest::newRow("nul bytes in a frame")
            << QByteArray("(&T01") + QByteArray(4, '\0') + "345971)" << 0;
        QTest::newRow("high bytes")
            << QByteArray("(&T01\xff\xfe\x80\x81\x90\x99\xc3\xa7\xe2\x82\xac)") << 0;
        QTest::newRow("late random bytes") << aleatorios(rng, 16) << 1200;
    }
    void respostaRuim()
    {
        QFETCH(QByteArray, resposta);
        QFETCH(int, atrasoMs);
        test::Ambiente amb;
        test::ScriptedMessages msgs;
        SimuladorBomba sim;
        QVERIFY2(sim.abre(), qPrintable(sim.erro()));
        qputenv("QPX_COM5", sim.dispositivo().toLocal8Bit());
        const auto semPorta = qScopeGuard([] { qunsetenv("QPX_COM5"); });
        AutomacaoLink link;
        link.setRelogio([] { return test::kMomento; });
        link.definePorta(5);
        QVERIFY(link.AutomacaoAbrePorta());
        sim.motor().definePreco(QStringLiteral("01"), preco("3.459"));
        sim.motor().defineResposta(QStringLiteral("01"), resposta);
        sim.setAtraso(atrasoMs);
        QSignalSpy lido(&link, &AutomacaoLink::precoLido);

        QElapsedTimer relogio;
        relogio.start();
        link.solicitaPrecoAtual(1);
        QTRY_COMPARE_WITH_TIMEOUT(link.leituraPendente(), false, 3000);
        QTest::qWait(atrasoMs + 200); // whatever comes late, comes
        // Noise is never a price, except the good frame itself arriving twice.
        const bool temFrameBom = resposta.startsWith(kRespostaBoa);
        if (!temFrameBom) QCOMPARE(lido.size(), 0);
        const QStringList log = test::Ambiente::linhasDoLog();
        QVERIFY2(!log.filter(QStringLiteral("Leitura de Preço pela Automação")).isEmpty(),
                 qPrintable(log.join(u'\n')));
        qInfo("%s: %lld ms, %lld boxes, last log line: %s", QTest::currentDataTag(),
              relogio.elapsed(), qlonglong(msgs.shown.size()), qPrintable(log.last().left(100)));

        // The next good reply is read as usual.
        sim.setAtraso(0);
        sim.motor().defineResposta(QStringLiteral("01"), kRespostaBoa);
        lido.clear();
        QTest::qWait(100);
        link.solicitaPrecoAtual(1);
        QTRY_COMPARE_WITH_TIMEOUT(lido.size(), 1, 3000);
        QCOMPARE(lido[0][0].toString(), QStringLiteral("3,459"));
    }

    // The controller's end of the line goes away during a session (the
    // pseudo-terminal's master closed): readings and price commands fail
    // with the program's messages, nothing hangs, and once a controller is
    // back the port opens again and works.
    void portaSomeNoMeioDaSessao()
    {
        test::Ambiente amb;
        test::ScriptedMessages msgs;
        auto sim = std::make_unique<SimuladorBomba>();
        QVERIFY2(sim->abre(), qPrintable(sim->erro()));
        qputenv("QPX_COM5", sim->dispositivo().toLocal8Bit());
        const auto semPorta = qScopeGuard([] { qunsetenv("QPX_COM5"); });
        AutomacaoLink link;
        link.setRelogio([] { return test::kMomento; });
        link.definePorta(5);
        QVERIFY(link.AutomacaoAbrePorta());
        sim->motor().definePreco(QStringLiteral("01"), preco("3.459"));
        QSignalSpy lido(&link, &AutomacaoLink::precoLido);
        link.solicitaPrecoAtual(1);
        QTRY_COMPARE_WITH_TIMEOUT(lido.size(), 1, 3000);

        sim.reset(); // the line is gone
        QElapsedTimer relogio;
        relogio.start();
        link.solicitaPrecoAtual(1);
        QTRY_COMPARE_WITH_TIMEOUT(link.leituraPendente(), false, 3000);
        QCOMPARE(lido.size(), 1);
        // The price is not reported as sent: the user is told it was not.
        QVERIFY(!link.enviaPrecoNovo(1, preco("3"), QStringLiteral("3,4590"), preco("3.459")));
        qInfo("port gone: reported after %lld ms: %s", relogio.elapsed(),
              qPrintable(msgs.lastText()));
        QVERIFY2(relogio.elapsed() < 5000, qPrintable(QString::number(relogio.elapsed())));
        QCOMPARE(msgs.shown.size(), 1);
        QCOMPARE(msgs.lastTitle(), QStringLiteral("Erro na Automação de Bomba!"));
        QVERIFY2(msgs.lastText().contains(QStringLiteral("não foi enviado")),
                 qPrintable(msgs.lastText()));
        QVERIFY(!link.portaAberta());
        QVERIFY(!test::Ambiente::linhasDoLog()
                     .filter(QStringLiteral("Porta da automação perdida"))
                     .isEmpty());

        // A controller on the line again: the next activation of the screen
        // opens the port and reads.
        SimuladorBomba outro;
        QVERIFY2(outro.abre(), qPrintable(outro.erro()));
        qputenv("QPX_COM5", outro.dispositivo().toLocal8Bit());
        outro.motor().definePreco(QStringLiteral("01"), preco("4.123"));
        QVERIFY(link.AutomacaoAbrePorta());
        lido.clear();
        link.solicitaPrecoAtual(1);
        QTRY_COMPARE_WITH_TIMEOUT(lido.size(), 1, 3000);
        QCOMPARE(lido[0][0].toString(), QStringLiteral("4,123"));
    }
};

QTEST_GUILESS_MAIN(tst_LinkSerialFaults)
#include "tst_linkserial_faults.moc"
