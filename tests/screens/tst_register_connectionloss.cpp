// The bank register open on a server that goes away, closes the idle session,
// stops answering, holds a row locked for another station or refuses the
// account's writes, driven by key presses. Each action either works again on
// its own or reports the server's reason within the configured time and leaves
// the screen as it was (the record shown, the grid, the mode and what was
// typed), and nothing is half written. One private server for the run, as the
// tests stop, kill and restart it; emptied before each test.
#include "data/entity.h"
#include "privateserver.h"
#include "tst_register_fixture.h"

#include <QElapsedTimer>

using namespace regtest;
using qpx::Database;
using qpx::MsgAnswer;
using qpx::test::PrivateMariaServer;

namespace {

const QString kBanco = QStringLiteral("cadastro_banco");
const QString kErroConsulta = QStringLiteral("Erro de Consulta");
const QString kErroVerificacao = QStringLiteral("Erro de Verificação!");

// Small limits, so that a stopped server is reported in seconds.
constexpr int kConexaoS = 2, kLeituraS = 3, kBloqueioS = 2;

// Resumes a stopped server however the test ends.
struct Retoma
{
    PrivateMariaServer& servidor;
    ~Retoma() { servidor.resume(); }
};

// What the user sees: the record, the mode, the buttons and the grid.
struct Estado
{
    QString codigo, nome;
    int modo = 0;
    QStringList habilitados, grade;
    bool operator==(const Estado&) const = default;
};

QString descreve(const Estado& e)
{
    return QStringLiteral("%1 %2 mode %3 [%4] grid [%5]")
        .arg(e.codigo, e.nome)
        .arg(e.modo)
        .arg(e.habilitados.join(u','), e.grade.join(u','));
}

char* toString(const Estado& e)
{
    return qstrdup(qPrintable(descreve(e)));
}

} // namespace

class TstRegisterConnectionLoss : public QObject
{
    Q_OBJECT
    PrivateMariaServer server;
    std::unique_ptr<Database> banco;
    std::unique_ptr<qpx::test::ScriptedMessages> caixas;

    // The station's connection, with the small limits, as the run's
    // data-access object.
    bool abreEstacao(qpx::ConnectionParams p)
    {
        p.connectTimeoutS = kConexaoS;
        p.readTimeoutS = kLeituraS;
        p.writeTimeoutS = kLeituraS;
        p.lockWaitS = kBloqueioS;
        banco = std::make_unique<Database>(p);
        QString erro;
        if (!banco->open(&erro)) {
            qWarning("%s", qPrintable(erro));
            return false;
        }
        banco->setAuditContext(qpx::test::testAuditContext());
        qpx::defineAcessoDados(banco.get());
        return true;
    }
    bool abreEstacao() { return abreEstacao(server.params()); }

    // Another station, opened for one look at the table.
    int conta(const QString& sql, const QVariantList& valores = {})
    {
        Database outra(server.params());
        if (!outra.open(nullptr)) return -1;
        auto q = outra.run(sql, valores);
        return q && q->next() ? q->value(0).toInt() : -1;
    }
    QString nomeGravado(int codigo)
    {
        Database outra(server.params());
        if (!outra.open(nullptr)) return QStringLiteral("(no connection)");
        auto q = outra.run(QStringLiteral("SELECT Nome FROM Bancos WHERE Codigo = ?"), {codigo});
        return q && q->next() ? q->value(0).toString() : QString();
    }
    // Codes 1..3 named "Banco 999".."Banco 997": name order runs against code order.
    bool bancos()
    {
        Database outra(server.params());
        if (!outra.open(nullptr)) return false;
        qpx::Entity e(outra, *qpx::findTable(u"Bancos"));
        for (int c : {1, 2, 3}) {
            e.clear();
            e.setValue(u"Codigo", c);
            e.setValue(u"Nome", QStringLiteral("Banco %1").arg(1000 - c));
            if (!e.Inclui()) return false;
        }
        return true;
    }

    static Estado estado(const Tela& t)
    {
        Estado e{t.texto("txt_codigo"), t.texto("txt_nome"), t.modo(), t.habilitados(), {}};
        for (int i = 0; i < t.modelo()->rowCount(); ++i)
            e.grade << t.modelo()->text(i, 0);
        return e;
    }
    static void substituiNome(Tela& t, const QString& nome)
    {
        QTest::keyClick(t.w->windowHandle(), Qt::Key_A, Qt::ControlModifier);
        t.tecla(Qt::Key_Backspace);
        t.digita(nome);
    }
    // One box from the last action, with this title and the server's reason:
    // a failed read says it, a refusal shows its message alone and keeps the
    // reason in its details.
    void umaCaixa(const QString& titulo, const QString& mensagem, const QString& razao)
    {
        QCOMPARE(caixas->shown.size(), 1);
        QCOMPARE(caixas->lastTitle(), titulo);
        const QString onde = mensagem.isEmpty() ? caixas->lastText() : caixas->lastDetails();
        if (!mensagem.isEmpty()) QCOMPARE(caixas->lastText(), mensagem);
        QVERIFY2(onde.contains(razao, Qt::CaseInsensitive), qPrintable(onde));
        caixas->clear();
    }

  private slots:
    void init()
    {
        QPX_PRIVATE_SERVER(server);
        QVERIFY2(server.admin(QStringLiteral("SET GLOBAL wait_timeout = DEFAULT;"
                                             "DELETE FROM qpx.Bancos;"
                                             "DROP USER IF EXISTS 'leitor'@'localhost';")),
                 qPrintable(server.error()));
        qpx::globals() = qpx::GlobalState{};
        qpx::globals().DadosChamada.Empresa = 1;
        caixas = std::make_unique<qpx::test::ScriptedMessages>();
        QVERIFY(bancos());
    }
    void cleanup()
    {
        server.resume();
        qpx::defineAcessoDados(nullptr);
        banco.reset();
        caixas.reset();
    }

    // The server killed or shut down and started again while the register is
    // open: navigation, the grid, New and Alter work without reopening it.
    // While it is down each action says why and changes nothing else.
    void serverRestarted_data()
    {
        QTest::addColumn<bool>("morto");
        QTest::newRow("killed") << true;
        QTest::newRow("shut down") << false;
    }
    void serverRestarted()
    {
        QFETCH(bool, morto);
        QVERIFY(abreEstacao());
        Tela t(kBanco);
        ABRE(t);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("3"));
        const auto para = [&] {
            if (morto)
                server.kill();
            else
                QVERIFY(server.shutdown());
        };
        const auto reinicia = [&] {
            para();
            QVERIFY2(server.start(), qPrintable(server.error()));
        };

        reinicia();
        for (const auto& [tecla, codigo] :
             {std::pair{Qt::Key_F7, "1"}, std::pair{Qt::Key_F9, "2"}, std::pair{Qt::Key_F10, "3"},
              std::pair{Qt::Key_F8, "2"}}) {
            t.tecla(tecla);
            QCOMPARE(t.texto("txt_codigo"), QLatin1String(codigo));
        }
        reinicia();
        t.clicaLinha(2); // Banco 999
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("1"));
        reinicia();
        t.tecla(Qt::Key_F2);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("04"));
        t.digita(QStringLiteral("Novo"));
        t.tecla(Qt::Key_F11);
        QCOMPARE(t.modo(), 0);
        QCOMPARE(nomeGravado(4), QStringLiteral("Novo"));
        reinicia();
        t.tecla(Qt::Key_F3);
        substituiNome(t, QStringLiteral("Alterado"));
        t.tecla(Qt::Key_F11);
        QCOMPARE(t.modo(), 0);
        QCOMPARE(nomeGravado(4), QStringLiteral("Alterado"));
        QCOMPARE(t.modelo()->text(0, 1), QStringLiteral("Alterado"));
        QVERIFY2(caixas->shown.isEmpty(), qPrintable(caixas->lastText()));

        // Down: every action reports the server's reason and the screen stays.
        para();
        const Estado antes = estado(t);
        QCOMPARE(antes.modo, 0);
        QCOMPARE(antes.grade.size(), 5); // four banks and the empty row
        const QString razao = QStringLiteral("can't connect");
        for (Qt::Key tecla : {Qt::Key_F7, Qt::Key_F8, Qt::Key_F9, Qt::Key_F10, Qt::Key_F2}) {
            t.tecla(tecla);
            umaCaixa(kErroConsulta, QString(), razao);
            QCOMPARE(estado(t), antes);
        }
        t.clicaLinha(1);
        umaCaixa(kErroConsulta, QString(), razao);
        QCOMPARE(estado(t), antes);
        // Delete is refused with the reason.
        caixas->answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_F4);
        QCOMPARE(caixas->shown.size(), 2);
        caixas->shown.removeFirst();
        umaCaixa(kErroVerificacao, QStringLiteral("Não foi possivel excluir este registro!"),
                 razao);
        QCOMPARE(estado(t), antes);
        // Alter: Ok and Cancelar say why; the typed name stays for later.
        t.tecla(Qt::Key_F3);
        substituiNome(t, QStringLiteral("Depois da volta"));
        const Estado editando = estado(t);
        QCOMPARE(editando.habilitados, kEditando);
        t.tecla(Qt::Key_F11);
        umaCaixa(kErroVerificacao, QStringLiteral("Não foi possível alterar este registro!"),
                 razao);
        QCOMPARE(estado(t), editando);
        QVERIFY(t.filho("frm_dados")->isEnabled());
        QVERIFY(!t.txt("txt_codigo")->isEnabled());
        t.tecla(Qt::Key_F12);
        umaCaixa(kErroConsulta, QString(), razao);
        QCOMPARE(estado(t), editando);

        // Back: the same Ok stores it; the grid and the code are the clicked
        // record's (the failed click left the shown record current).
        QVERIFY2(server.start(), qPrintable(server.error()));
        t.tecla(Qt::Key_F11);
        QVERIFY2(caixas->shown.isEmpty(), qPrintable(caixas->lastText()));
        QCOMPARE(t.modo(), 0);
        QCOMPARE(nomeGravado(4), QStringLiteral("Depois da volta"));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM Bancos")), 4);

        // A new record typed before the server went down is stored once back.
        t.tecla(Qt::Key_F2);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("05"));
        t.digita(QStringLiteral("Quinto"));
        para();
        t.tecla(Qt::Key_F11);
        umaCaixa(kErroVerificacao, QStringLiteral("Não foi possível incluir este registro!"),
                 razao);
        QCOMPARE(t.modo(), 1);
        QCOMPARE(t.habilitados(), kEditando);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("05"));
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Quinto"));
        QVERIFY2(server.start(), qPrintable(server.error()));
        t.tecla(Qt::Key_F11);
        QVERIFY2(caixas->shown.isEmpty(), qPrintable(caixas->lastText()));
        QCOMPARE(t.modo(), 0);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("5"));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM Bancos WHERE Nome = 'Quinto'")), 1);
    }

    // The server closes sessions idle for 2 s: every action after such a
    // pause works.
    void idleSessionClosed()
    {
        QVERIFY2(server.admin(QStringLiteral("SET GLOBAL wait_timeout = 2")),
                 qPrintable(server.error()));
        QVERIFY(abreEstacao());
        Tela t(kBanco);
        ABRE(t);
        const auto pausa = [] { QTest::qWait(3500); };
        pausa();
        t.tecla(Qt::Key_F7);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("1"));
        pausa();
        t.clicaLinha(0);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("3"));
        pausa();
        t.tecla(Qt::Key_F3);
        substituiNome(t, QStringLiteral("Alterado"));
        pausa();
        t.tecla(Qt::Key_F11);
        QCOMPARE(nomeGravado(3), QStringLiteral("Alterado"));
        pausa();
        t.tecla(Qt::Key_F2);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("04"));
        t.digita(QStringLiteral("Novo"));
        pausa();
        t.tecla(Qt::Key_F11);
        QCOMPARE(t.modo(), 0);
        QCOMPARE(nomeGravado(4), QStringLiteral("Novo"));
        QCOMPARE(t.modelo()->text(0, 1), QStringLiteral("Alterado"));
        QVERIFY2(caixas->shown.isEmpty(), qPrintable(caixas->lastText()));
    }

    // The server stopped (it keeps its socket but answers nothing) during a
    // read or an Ok: the reason comes within the read limit plus one attempt
    // to connect again, nothing is written, and after it resumes the same
    // action works.
    void serverStopped_data()
    {
        QTest::addColumn<int>("acao"); // the key pressed while stopped
        QTest::addColumn<int>("modo"); // 0: navigation, 1 new, 2 alter
        QTest::newRow("navigation") << int(Qt::Key_F7) << 0;
        QTest::newRow("ok of a new record") << int(Qt::Key_F11) << 1;
        QTest::newRow("ok of an alteration") << int(Qt::Key_F11) << 2;
    }
    void serverStopped()
    {
        QFETCH(int, acao);
        QFETCH(int, modo);
        QVERIFY(abreEstacao());
        Tela t(kBanco);
        ABRE(t);
        if (modo == 1) {
            t.tecla(Qt::Key_F2);
            t.digita(QStringLiteral("Novo"));
        } else if (modo == 2) {
            t.tecla(Qt::Key_F3);
            substituiNome(t, QStringLiteral("Alterado"));
        }
        const Estado antes = estado(t);

        Retoma retoma{server};
        server.pause();
        QElapsedTimer relogio;
        relogio.start();
        t.tecla(Qt::Key(acao));
        const qint64 ms = relogio.elapsed();
        qInfo("%s on a stopped server reported after %lld ms: %s", QTest::currentDataTag(), ms,
              qPrintable(caixas->lastText()));
        QVERIFY2(ms < (kLeituraS + kConexaoS + 2) * 1000, qPrintable(QString::number(ms)));
        const QString razao = QStringLiteral("não respondeu em %1 s").arg(kLeituraS);
        if (modo == 0)
            umaCaixa(kErroConsulta, QString(), razao);
        else
            umaCaixa(kErroVerificacao,
                     modo == 1 ? QStringLiteral("Não foi possível incluir este registro!")
                               : QStringLiteral("Não foi possível alterar este registro!"),
                     razao);
        QCOMPARE(estado(t), antes);

        // The next action, still stopped, gives up within the limits too.
        relogio.restart();
        t.tecla(Qt::Key(acao));
        qInfo("%s again, still stopped, reported after %lld ms", QTest::currentDataTag(),
              relogio.elapsed());
        QVERIFY2(relogio.elapsed() < (kLeituraS + kConexaoS + 2) * 1000,
                 qPrintable(QString::number(relogio.elapsed())));
        QCOMPARE(caixas->shown.size(), 1);
        caixas->clear();
        QCOMPARE(estado(t), antes);

        server.resume();
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM Bancos")), 3);
        QCOMPARE(nomeGravado(3), QStringLiteral("Banco 997"));
        t.tecla(Qt::Key(acao));
        QVERIFY2(caixas->shown.isEmpty(), qPrintable(caixas->lastText()));
        QCOMPARE(t.modo(), 0);
        if (modo == 0) QCOMPARE(t.texto("txt_codigo"), QStringLiteral("1"));
        if (modo == 1) QCOMPARE(nomeGravado(4), QStringLiteral("Novo"));
        if (modo == 2) QCOMPARE(nomeGravado(3), QStringLiteral("Alterado"));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM Bancos")), modo == 1 ? 4 : 3);
    }

    // Another station holds the record (SELECT ... FOR UPDATE in an open
    // transaction): Ok of an alteration reports the lock wait within the lock
    // limit and the user goes on editing; once the lock is gone Ok works.
    void recordLockedElsewhere()
    {
        QVERIFY(abreEstacao());
        Tela t(kBanco);
        ABRE(t);
        Database outra(server.params());
        QVERIFY(outra.open(nullptr));
        QVERIFY(outra.beginTransaction());
        auto trava =
            outra.run(QStringLiteral("SELECT Nome FROM Bancos WHERE Codigo = ? FOR UPDATE"), {3});
        QVERIFY2(trava && trava->next(), qPrintable(outra.lastError()));

        t.tecla(Qt::Key_F3);
        substituiNome(t, QStringLiteral("Alterado"));
        const Estado editando = estado(t);
        QElapsedTimer relogio;
        relogio.start();
        t.tecla(Qt::Key_F11);
        const qint64 ms = relogio.elapsed();
        qInfo("a record locked elsewhere reported after %lld ms: %s", ms,
              qPrintable(caixas->lastText()));
        QVERIFY2(ms < (kBloqueioS + 2) * 1000, qPrintable(QString::number(ms)));
        umaCaixa(kErroVerificacao, QStringLiteral("Não foi possível alterar este registro!"),
                 QStringLiteral("lock wait timeout"));
        QCOMPARE(estado(t), editando);
        QCOMPARE(t.foco(), QStringLiteral("txt_nome"));

        trava->finish();
        QVERIFY(outra.rollback());
        t.tecla(Qt::Key_F11);
        QVERIFY2(caixas->shown.isEmpty(), qPrintable(caixas->lastText()));
        QCOMPARE(t.modo(), 0);
        QCOMPARE(nomeGravado(3), QStringLiteral("Alterado"));
    }

    // The same with the database file that another station holds for
    // writing: Ok waits the lock limit, says why, and the user goes on editing.
    void fileLockedElsewhere()
    {
        qpx::test::ScratchDatabase arquivo(QStringLiteral("sqlite"));
        QVERIFY2(arquivo.isReady(), qPrintable(arquivo.error()));
        qpx::ConnectionParams p = arquivo.params();
        p.busyTimeoutMs = kBloqueioS * 1000;
        QVERIFY(abreEstacao(p));
        qpx::Entity e(*banco, *qpx::findTable(u"Bancos"));
        e.setValue(u"Codigo", 1);
        e.setValue(u"Nome", QStringLiteral("Um"));
        QVERIFY2(e.Inclui(), qPrintable(e.lastError()));
        Tela t(kBanco);
        ABRE(t);
        std::unique_ptr<Database> outra = arquivo.openAnother();
        QVERIFY(outra && outra->isOpen());
        QVERIFY2(outra->beginTransaction(), qPrintable(outra->lastError()));

        t.tecla(Qt::Key_F3);
        substituiNome(t, QStringLiteral("Alterado"));
        const Estado editando = estado(t);
        QElapsedTimer relogio;
        relogio.start();
        t.tecla(Qt::Key_F11);
        const qint64 ms = relogio.elapsed();
        qInfo("a database file locked elsewhere reported after %lld ms: %s", ms,
              qPrintable(caixas->lastText()));
        QVERIFY2(ms < (kBloqueioS + 2) * 1000, qPrintable(QString::number(ms)));
        umaCaixa(kErroVerificacao, QStringLiteral("Não foi possível alterar este registro!"),
                 QStringLiteral("locked"));
        QCOMPARE(estado(t), editando);

        QVERIFY(outra->rollback());
        t.tecla(Qt::Key_F11);
        QVERIFY2(caixas->shown.isEmpty(), qPrintable(caixas->lastText()));
        QCOMPARE(t.modo(), 0);
        auto q = outra->run(QStringLiteral("SELECT Nome FROM Bancos WHERE Codigo = 1"));
        QVERIFY(q && q->next());
        QCOMPARE(q->value(0).toString(), QStringLiteral("Alterado"));
    }

    // An account that may only read: the register opens and browses; Ok of a
    // new record or an alteration shows the refusal and the server's reason,
    // and the screen shows the stored record again.
    void readOnlyAccount_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::newRow("new") << int(Qt::Key_F2);
        QTest::newRow("alter") << int(Qt::Key_F3);
    }
    void readOnlyAccount()
    {
        QFETCH(int, tecla);
        QVERIFY2(
            server.admin(QStringLiteral("CREATE USER 'leitor'@'localhost' IDENTIFIED BY 'leitura';"
                                        "GRANT SELECT ON qpx.* TO 'leitor'@'localhost';")),
            qPrintable(server.error()));
        qpx::ConnectionParams p = server.params();
        p.user = QStringLiteral("leitor");
        p.password = QStringLiteral("leitura");
        QVERIFY(abreEstacao(p));
        Tela t(kBanco);
        ABRE(t);
        t.tecla(Qt::Key(tecla));
        substituiNome(t, QStringLiteral("Recusado"));
        t.tecla(Qt::Key_F11);
        umaCaixa(kErroVerificacao,
                 tecla == Qt::Key_F2 ? QStringLiteral("Não foi possível incluir este registro!")
                                     : QStringLiteral("Não foi possível alterar este registro!"),
                 QStringLiteral("denied"));
        QCOMPARE(t.modo(), 0);
        QCOMPARE(t.habilitados(), kNavegando);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("3"));
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Banco 997"));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM Bancos WHERE Nome = 'Recusado'")), 0);
    }
};

QTEST_MAIN(TstRegisterConnectionLoss)
#include "tst_register_connectionloss.moc"
