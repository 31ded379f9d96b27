// Every register with a screen, open on a record in alteration, when the
// MariaDB server is killed before Ok: the Ok is refused with the register's
// message and the server's reason in its details, the screen stays in
// alteration with what was typed, nothing is written; once the server is
// started again the same Ok stores the record without reopening the screen.
// The demo set on one private server for the run, killed and started once
// per register.
#include "data/demo.h"
#include "data/entities.h"
#include "privateserver.h"
#include "rowvalues.h"
#include "tst_register_fixture.h"

using namespace regtest;
using qpx::Database;
using qpx::test::PrivateMariaServer;

namespace {

// Small limits, so that a killed server is reported in seconds.
constexpr int kConexaoS = 2, kLeituraS = 3;

} // namespace

class TstRegisterServerKilled : public QObject
{
    Q_OBJECT
    PrivateMariaServer server;

  private slots:
    void okWithTheServerKilled_data()
    {
        QTest::addColumn<QString>("programa");
        for (const auto& t : qpx::screens::telas())
            if (t.cria && !t.tabela.isEmpty() && qpx::findTable(t.tabela) &&
                !ehFormulario(t.programa))
                QTest::newRow(t.programa) << QString::fromLatin1(t.programa);
    }
    void okWithTheServerKilled()
    {
        QFETCH(QString, programa);
        QPX_PRIVATE_SERVER(server);
        const qpx::TableDecl& t = *qpx::findTable(qpx::screens::telaDe(programa)->tabela);
        qpx::globals() = qpx::GlobalState{};
        qpx::globals().DadosChamada.Empresa = 1;
        qpx::test::ScriptedMessages caixas;

        qpx::ConnectionParams p = server.params();
        p.connectTimeoutS = kConexaoS;
        p.readTimeoutS = kLeituraS;
        p.writeTimeoutS = kLeituraS;
        Database banco(p);
        QString erro;
        QVERIFY2(banco.open(&erro), qPrintable(erro));
        // The demo set: a record every register accepts as it is.
        QVERIFY2(qpx::loadDemoData(banco, &erro), qPrintable(erro));
        if (qpx::test::storedRows(banco, t, &erro).isEmpty()) {
            auto e = qpx::makeEntity(banco, t.name);
            const QVariantMap linha = qpx::test::rowFor(t, 7, 11);
            for (auto it = linha.begin(); it != linha.end(); ++it)
                QVERIFY2(e->setValue(it.key(), it.value()), qPrintable(e->lastError()));
            QVERIFY2(e->Inclui(), qPrintable(e->lastError()));
        }
        qpx::defineAcessoDados(&banco);
        const auto semAcesso = qScopeGuard([] { qpx::defineAcessoDados(nullptr); });

        Tela tela(programa);
        ABRE(tela);
        // What opening says (the pump register: no automation port here)
        // is not this test's matter.
        caixas.clear();
        // Questions an Ok asks on its way (the product register: the price
        // in every company?) are answered by default; the refusals count.
        const auto recusas = [&caixas] {
            QStringList out;
            for (const auto& m : caixas.shown)
                if (m.icon != qpx::MsgIcon::Question) out << m.text + u'\n' + m.details;
            return out;
        };
        // A first alteration stored while the server is up: what the screen
        // stores from the record as shown.
        tela.tecla(Qt::Key_F3);
        QCOMPARE(tela.modo(), 2);
        tela.tecla(Qt::Key_F11);
        QVERIFY2(recusas().isEmpty(), qPrintable(recusas().join(u'|')));
        QCOMPARE(tela.modo(), 0);
        caixas.clear();
        const auto antes = qpx::test::storedRows(banco, t, &erro);
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        QVERIFY(!antes.isEmpty());

        tela.tecla(Qt::Key_F3);
        QCOMPARE(tela.modo(), 2);
        server.kill();
        tela.tecla(Qt::Key_F11);
        QCOMPARE(recusas().size(), 1);
        const QString onde = recusas().constFirst();
        qInfo("%s, Ok with the server killed: %s", qPrintable(programa),
              qPrintable(onde.left(160).replace(u'\n', u'|')));
        QVERIFY2(onde.contains(QStringLiteral("connect"), Qt::CaseInsensitive) ||
                     onde.contains(QStringLiteral("gone away"), Qt::CaseInsensitive) ||
                     onde.contains(QStringLiteral("lost connection"), Qt::CaseInsensitive),
                 qPrintable(onde));
        QCOMPARE(tela.modo(), 2);
        QCOMPARE(tela.habilitados(), kEditando);
        caixas.clear();

        QVERIFY2(server.start(), qPrintable(server.error()));
        QCOMPARE(qpx::test::storedRows(banco, t, &erro), antes);
        tela.tecla(Qt::Key_F11);
        QVERIFY2(recusas().isEmpty(), qPrintable(recusas().join(u'|')));
        QCOMPARE(tela.modo(), 0);
        QCOMPARE(qpx::test::storedRows(banco, t, &erro), antes);
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
    }
};

QTEST_MAIN(TstRegisterServerKilled)
#include "tst_register_serverkilled.moc"
