// The exchange with the automation communicator when what comes back is not
// a reply: random bytes, a file cut short, the wrong encoding, a huge file,
// and the request folder missing. The exchange never crashes or hangs,
// takes nothing but "Retorno=OK" for success, removes the reply it read, and
// says what happened with the program's own message when it is an error.
#include "aleatorios.h"
#include "ambiente.h"
#include "scriptedmessages.h"

#include "automation/automacaolink.h"
#include "automation/simuladorcomunicador.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTimer>

using namespace qpx;
using namespace qpx::automacao;
using namespace std::chrono_literals;

namespace {

const QString kIniAutoTolvera = QStringLiteral("C:\\Tolvera\\AutoTolvera\\AutoTolvera.INI");
const QString kResposta = QStringLiteral("C:\\Automacao\\Retorno_05032024_143015.AUT");

using qpx::test::aleatorios;

} // namespace

class tst_ComunicadorFaults : public QObject
{
    Q_OBJECT
  private slots:
    void respostaRuim_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<bool>("resultado");
        const QByteArray ok("[RETORNO AUTOMACAO]\r\nComando=AUTOMACAO PAUSA\r\nRetorno=OK\r\n");
        QTest::newRow("a good reply") << ok << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("cut before the value") << ok.left(ok.indexOf("Retorno=") + 8) << false;
        QTest::newRow("cut in the section name") << ok.left(9) << false;
        for (int n : {1, 64, 4096, 200000})
            QTest::addRow("%d random bytes", n) << aleatorios(quint32(n), n) << false;
        QTest::newRow("random bytes after a good reply") << ok + aleatorios(7, 300) << true;
        // As the system's own reader: UTF-16 with its byte-order mark is read,
        // without it the bytes are taken for 8-bit text and match nothing.
        QTest::newRow("utf-16 with its mark")
            << QByteArray(QStringEncoder(QStringEncoder::Utf16LE,
                                         QStringEncoder::Flag::WriteBom)(QString::fromLatin1(ok)))
            << true;
        QTest::newRow("utf-16 without its mark")
            << QByteArray(QStringEncoder(QStringEncoder::Utf16LE)(QString::fromLatin1(ok)))
            << false;
        QTest::newRow("one line of a million bytes")
            << QByteArray("[RETORNO AUTOMACAO]\r\nRetorno=") + QByteArray(1000000, 'K') << false;
        QTest::newRow("nul bytes")
            << QByteArray("[RETORNO AUTOMACAO]\r\nRetorno=O\0K\r\n", 34) << false;
    }
    void respostaRuim()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(bool, resultado);
        test::Ambiente amb;
        test::ScriptedMessages msgs;
        test::Ambiente::escreve(kIniAutoTolvera,
                                "[LOCALIZACAO]\r\nComputador com automacao=ESTACAO\r\n");
        // Nobody takes the request: this test writes the reply itself, once
        // the request is there.
        SimuladorComunicador sim{winpath::map(QStringLiteral("\\\\ESTACAO\\Automacao\\")),
                                 winpath::map(QStringLiteral("C:\\Automacao\\"))};
        sim.setModo(SimuladorComunicador::Modo::Silencio);
        QDir().mkpath(sim.pastaPedidos());
        QDir().mkpath(sim.pastaRespostas());
        AutomacaoLink link;
        link.setRelogio([] { return test::kMomento; });
        link.setNomeHost([] { return QStringLiteral("CAIXA01"); });
        link.setEsperaResposta(1500ms, 5ms);
        const QString resposta = winpath::map(kResposta);
        QTimer escritor;
        QObject::connect(&escritor, &QTimer::timeout, [&] {
            if (QDir(sim.pastaPedidos()).isEmpty(QDir::Files)) return;
            escritor.stop();
            QFile f(resposta);
            if (f.open(QIODevice::WriteOnly)) f.write(conteudo);
        });
        escritor.start(5);

        QElapsedTimer relogio;
        relogio.start();
        const bool ok = link.ComunicaAutomacaoTolvera(QStringLiteral("AUTOMACAO PAUSA"), QString());
        qInfo("%s: %s after %lld ms, %lld boxes %s", QTest::currentDataTag(),
              ok ? "accepted" : "refused", relogio.elapsed(), qlonglong(msgs.shown.size()),
              qPrintable(
                  msgs.lastText().left(80).replace(QStringLiteral("\r\n"), QStringLiteral(" "))));
        QCOMPARE(ok, resultado);
        QVERIFY2(relogio.elapsed() < 5000, qPrintable(QString::number(relogio.elapsed())));
        QVERIFY(!QFileInfo::exists(resposta));
        for (const auto& m : msgs.shown)
            QCOMPARE(m.title, QStringLiteral("Erro na Automação de Bomba!"));
    }

    // The request folder on the automation computer is not there: the
    // exchange fails at once with the program's message, naming the request.
    void pastaDePedidosAusente()
    {
        test::Ambiente amb;
        test::ScriptedMessages msgs;
        test::Ambiente::escreve(kIniAutoTolvera,
                                "[LOCALIZACAO]\r\nComputador com automacao=ESTACAO\r\n");
        AutomacaoLink link;
        link.setRelogio([] { return test::kMomento; });
        link.setNomeHost([] { return QStringLiteral("CAIXA01"); });
        link.setEsperaResposta(1500ms, 5ms);
        QVERIFY(!QFileInfo::exists(winpath::map(QStringLiteral("\\\\ESTACAO\\Automacao\\"))));
        QElapsedTimer relogio;
        relogio.start();
        QVERIFY(!link.ComunicaAutomacaoTolvera(QStringLiteral("AUTOMACAO PAUSA"), QString()));
        qInfo("missing request folder: after %lld ms: %s", relogio.elapsed(),
              qPrintable(msgs.lastText().replace(QStringLiteral("\r\n"), QStringLiteral(" "))));
        QVERIFY2(relogio.elapsed() < 5000, qPrintable(QString::number(relogio.elapsed())));
        QCOMPARE(msgs.shown.size(), 1);
        QCOMPARE(msgs.lastTitle(), QStringLiteral("Erro na Automação de Bomba!"));
        QVERIFY2(msgs.lastText().contains(QStringLiteral("Pedido_05032024_143015.AUT")),
                 qPrintable(msgs.lastText()));
    }
};

QTEST_GUILESS_MAIN(tst_ComunicadorFaults)
#include "tst_comunicador_faults.moc"
