// The guard that keeps a window alive through the nested event loops run on its
// behalf: what any screen waiting for another program can count on when the
// user closes it meanwhile.
#include "platform/waitguard.h"

#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

using namespace qpx::platform;
using namespace std::chrono_literals;

namespace {

// A window as the guard sees it: it gets close events, and its close() frees
// it the way a screen that deletes itself on close does.
class Janela : public QObject
{
    Q_OBJECT
  public:
    explicit Janela(int* fechamentos) : m_fechamentos(fechamentos) {}

    void pedeFechamento()
    {
        QEvent e(QEvent::Close);
        QCoreApplication::sendEvent(this, &e);
        if (e.isAccepted()) close();
    }

  public slots:
    void close()
    {
        ++*m_fechamentos;
        deleteLater();
    }

  private:
    int* m_fechamentos;
};

} // namespace

class TstWaitGuard : public QObject
{
    Q_OBJECT
  private slots:
    // A close during a wait ends the wait at once; the window lives until the
    // outermost section has ended, and is then closed once, from the event loop.
    void fechamentoDuranteAEspera_data()
    {
        QTest::addColumn<int>("secoesExternas");
        QTest::addColumn<int>("pedidos");
        QTest::newRow("só a espera") << 0 << 1;
        QTest::newRow("dentro de uma carga") << 1 << 1;
        QTest::newRow("duas seções, três pedidos") << 2 << 3;
    }
    void fechamentoDuranteAEspera()
    {
        QFETCH(int, secoesExternas);
        QFETCH(int, pedidos);
        int fechamentos = 0;
        auto* janela = new Janela(&fechamentos);
        QPointer<Janela> viva(janela);
        WaitGuard guarda(janela);
        {
            std::vector<std::unique_ptr<WaitGuard::Section>> secoes;
            for (int i = 0; i < secoesExternas; ++i)
                secoes.push_back(std::make_unique<WaitGuard::Section>(&guarda));
            QTimer::singleShot(20, janela, [&] {
                for (int i = 0; i < pedidos; ++i)
                    janela->pedeFechamento();
            });
            QCOMPARE(waitUntil([] { return false; }, 60s, 5ms, &guarda), WaitEnd::Closing);
            QVERIFY(viva);
            QCOMPARE(fechamentos, 0);
            if (secoesExternas > 0) {
                // Whatever else the sections would do learns that the window closes,
                // and a further wait ends before it starts.
                QVERIFY(guarda.closing());
                QCOMPARE(waitUntil([] { return false; }, 60s, 5ms, &guarda), WaitEnd::Closing);
            }
        }
        QVERIFY(viva);
        QCOMPARE(fechamentos, 0); // asked for from the event loop, not from here
        QTRY_VERIFY(viva.isNull());
        QCOMPARE(fechamentos, 1);
    }

    // Outside every section a close goes through as if the guard were not there,
    // and a wait without a guard runs to its end.
    void semSecaoNadaMuda()
    {
        int fechamentos = 0;
        auto* janela = new Janela(&fechamentos);
        QPointer<Janela> viva(janela);
        WaitGuard guarda(janela);
        int chamadas = 0;
        QCOMPARE(waitUntil([&] { return ++chamadas == 3; }, 60s, 1ms), WaitEnd::Done);
        QCOMPARE(waitUntil([] { return false; }, 20ms, 1ms), WaitEnd::TimedOut);
        janela->pedeFechamento();
        QCOMPARE(fechamentos, 1);
        QTRY_VERIFY(viva.isNull());
    }
};

QTEST_GUILESS_MAIN(TstWaitGuard)
#include "tst_waitguard.moc"
