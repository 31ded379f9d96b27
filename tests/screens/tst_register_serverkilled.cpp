// The MariaDB server killed under every screen that stores: each store a
// screen has (a register's Ok of an alteration and of a new record and its
// deletion answered Yes; a form screen's own store actions) is refused with
// the screen's message and the server's reason in its details, the screen
// stays as it was, no table changes; once the server is started again the
// same actions store, without reopening the screen. The demo set on one
// private server for the run, killed and started once per screen: a register
// is open three times, one screen for each of its stores, so that one kill
// covers all three.
#include "data/demo.h"
#include "data/entities.h"
#include "privateserver.h"
#include "tst_register_faults.h"

using namespace regtest;
using qpx::Database;
using qpx::test::PrivateMariaServer;

// The boxes an action showed: one refusal with the server's reason, or none.
#define CONFERE(acao, recusa)                                                                      \
    do {                                                                                           \
        const QString falha_ = confere(acao, recusa);                                              \
        QVERIFY2(falha_.isEmpty(), qPrintable(falha_));                                            \
    } while (false)

namespace {

// Small limits, so that a killed server is reported in seconds.
constexpr int kConexaoS = 2, kLeituraS = 3;

} // namespace

class TstRegisterServerKilled : public QObject
{
    Q_OBJECT
    PrivateMariaServer server;
    std::unique_ptr<Database> banco;
    std::optional<qpx::test::ScriptedMessages> caixas;

    // The station's connection, on the demo set, as the run's data access.
    bool abreEstacao(QString* erro)
    {
        qpx::globals() = qpx::GlobalState{};
        qpx::globals().DadosChamada.Empresa = 1;
        qpx::globals().DadosChamada.Usuario = 1;
        caixas.emplace();
        qpx::ConnectionParams p = server.params();
        p.connectTimeoutS = kConexaoS;
        p.readTimeoutS = kLeituraS;
        p.writeTimeoutS = kLeituraS;
        banco = std::make_unique<Database>(p);
        if (!banco->open(erro) || !qpx::loadDemoData(*banco, erro)) return false;
        banco->setAuditContext(qpx::test::testAuditContext());
        qpx::defineAcessoDados(banco.get());
        return true;
    }
    // The tables as another station reads them now: the screen's connection
    // reopens itself, not through the test.
    QString fotografiaAgora(const QString& alem = {}, bool comTrilha = true)
    {
        Database outra(server.params());
        QString erro;
        return outra.open(&erro) ? fotografia(outra, alem, comTrilha) : erro;
    }
    // Empty when the boxes shown were one refusal carrying the server's
    // reason (`recusa`) or none at all; else what was shown. The boxes are
    // cleared.
    QString confere(const char* acao, bool recusa)
    {
        const QStringList r = recusas(*caixas);
        caixas->clear();
        caixas->answers.clear();
        if (recusa)
            qInfo("%s, %s with the server killed: %s", QTest::currentDataTag(), acao,
                  qPrintable(r.join(u'/').left(160).replace(u'\n', u' ')));
        if (recusa ? r.size() == 1 && falaDoServidor(r.constFirst()) : r.isEmpty()) return {};
        return QLatin1String(acao) + QStringLiteral(": ") + r.join(u'/');
    }

  private slots:
    void cleanup()
    {
        qpx::defineAcessoDados(nullptr);
        banco.reset();
        caixas.reset();
    }

    void everyStoreWithTheServerKilled_data() { linhasDeTelas(); }
    void everyStoreWithTheServerKilled()
    {
        QFETCH(QString, programa);
        QPX_PRIVATE_SERVER(server);
        QString erro;
        QVERIFY2(abreEstacao(&erro), qPrintable(erro));
        const qpx::TableDecl& t = *qpx::findTable(qpx::screens::telaDe(programa)->tabela);
        if (qpx::test::storedRows(*banco, t, &erro).isEmpty()) {
            // A record every register accepts as it is.
            auto e = qpx::makeEntity(*banco, t.name);
            const QVariantMap linha = qpx::test::rowFor(t, 7, 11);
            for (auto it = linha.begin(); it != linha.end(); ++it)
                QVERIFY2(e->setValue(it.key(), it.value()), qPrintable(e->lastError()));
            QVERIFY2(e->Inclui(), qPrintable(e->lastError()));
        }

        // The alteration: the record shown, stored once as the screen shows it.
        Tela alteracao(programa);
        ABRE(alteracao);
        caixas->clear();
        alteracao.tecla(Qt::Key_F3);
        QCOMPARE(alteracao.modo(), 2);
        alteracao.tecla(Qt::Key_F11);
        CONFERE("stored as shown", false);
        QCOMPARE(alteracao.modo(), 0);

        // The new record: the same record typed again, with its key, into a
        // second screen while it is away from the table; then put back.
        const QVariantList partes = alteracao.cadastro()->chaveAtual();
        const QVariantList chave = alteracao.cadastro()->chave(partes);
        const Retrato retrato(alteracao);
        auto fora = qpx::makeEntity(*banco, t.name);
        QVERIFY(fora->Localiza(chave));
        QVERIFY2(fora->Exclui(chave), qPrintable(fora->lastError()));
        Tela inclusao(programa);
        ABRE(inclusao);
        caixas->clear();
        inclusao.tecla(Qt::Key_F2);
        QCOMPARE(inclusao.modo(), 1);
        retrato.digita(inclusao);
        CONFERE("typed", false);
        QVERIFY2(fora->Inclui(), qPrintable(fora->lastError()));
        const QString antes = fotografiaAgora();
        const QString antesSemTrilha = fotografiaAgora({}, false);
        const QString semATabela = fotografiaAgora(t.name, false);
        const auto linhas = qpx::test::storedRows(*banco, t, &erro);

        // The deletion: a third screen, on the same record.
        Tela exclusao(programa);
        ABRE(exclusao);
        caixas->clear();
        QCOMPARE(exclusao.cadastro()->chaveAtual(), partes);

        ABRE(alteracao);
        alteracao.tecla(Qt::Key_F3);
        QCOMPARE(alteracao.modo(), 2);

        server.kill();
        ABRE(alteracao);
        alteracao.tecla(Qt::Key_F11);
        CONFERE("alteration", true);
        QCOMPARE(alteracao.modo(), 2);
        QCOMPARE(alteracao.habilitados(), kEditando);
        ABRE(inclusao);
        inclusao.tecla(Qt::Key_F11);
        CONFERE("new record", true);
        QCOMPARE(inclusao.modo(), 1);
        QCOMPARE(inclusao.habilitados(), kEditando);
        ABRE(exclusao);
        caixas->answer(qpx::MsgAnswer::Yes);
        exclusao.tecla(Qt::Key_F4);
        CONFERE("deletion", true);
        QCOMPARE(exclusao.modo(), 0);
        QCOMPARE(exclusao.cadastro()->chaveAtual(), partes);

        QVERIFY2(server.start(), qPrintable(server.error()));
        QCOMPARE(fotografiaAgora(), antes);
        // The same actions, on the same screens: the alteration stores the
        // record as shown, the deletion takes it away, the new record puts
        // back what was typed.
        ABRE(alteracao);
        alteracao.tecla(Qt::Key_F11);
        CONFERE("alteration", false);
        QCOMPARE(alteracao.modo(), 0);
        QCOMPARE(fotografiaAgora({}, false), antesSemTrilha);
        ABRE(exclusao);
        caixas->answer(qpx::MsgAnswer::Yes);
        exclusao.tecla(Qt::Key_F4);
        CONFERE("deletion", false);
        QVERIFY(!qpx::makeEntity(*banco, t.name)->Localiza(chave));
        ABRE(inclusao);
        caixas->answer(qpx::MsgAnswer::Yes);
        inclusao.tecla(Qt::Key_F11);
        CONFERE("new record", false);
        QCOMPARE(inclusao.modo(), 0);
        QVERIFY(qpx::makeEntity(*banco, t.name)->Localiza(chave));
        // Every other table as before; this one too, but for the record typed
        // again, which holds what its fields held (not a code the library
        // gives on insertion).
        QCOMPARE(fotografiaAgora(t.name, false), semATabela);
        const auto depois = qpx::test::storedRows(*banco, t, &erro);
        QCOMPARE(depois.keys(), linhas.keys());
        int diferentes = 0;
        for (auto it = linhas.begin(); it != linhas.end(); ++it)
            if (depois.value(it.key()) != it.value()) ++diferentes;
        QVERIFY(diferentes <= 1);
    }

    // The form screens have no modes: their own store actions, each refused
    // under the kill, then each storing once the server is back.
    void formStoresWithTheServerKilled_data() { linhasDeTelas(true); }
    void formStoresWithTheServerKilled()
    {
        QFETCH(QString, programa);
        QPX_PRIVATE_SERVER(server);
        QString erro;
        QVERIFY2(abreEstacao(&erro), qPrintable(erro));
        Tela tela(programa);
        ABRE(tela);
        caixas->clear();
        const QString antes = fotografiaAgora();
        const QList<PassoFormulario> passos = passosDoFormulario(programa);

        server.kill();
        for (const PassoFormulario& p : passos) {
            p.faz(tela, *caixas);
            CONFERE(p.nome, true);
        }
        QVERIFY2(server.start(), qPrintable(server.error()));
        QCOMPARE(fotografiaAgora(), antes);
        Database outra(server.params());
        QVERIFY2(outra.open(&erro), qPrintable(erro));
        for (const PassoFormulario& p : passos) {
            p.faz(tela, *caixas);
            CONFERE(p.nome, false);
            QVERIFY2(p.feito(outra), p.nome);
        }
    }
};

QTEST_MAIN(TstRegisterServerKilled)
#include "tst_register_serverkilled.moc"
