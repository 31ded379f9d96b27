// Every register open on a SQLite file, a record in alteration, when the file
// is marked read-only or the disk is full, and the bank and product registers
// (the product's Ok stores the product, its stock rows and its nozzles) when
// another station's transaction holds the file: Ok is refused with the
// register's message and the reason in its details, within the lock limit,
// and every table is as it was; once the fault is gone the same Ok stores the
// record. The form screens' own store actions under the same two faults.
#include "data/demo.h"
#include "tst_register_faults.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>

using namespace regtest;
using qpx::Database;

namespace {

enum class Falha { SomenteLeitura, DiscoCheio, ArquivoPreso };

bool comando(const QString& programa, const QStringList& args, QString* saida)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, args);
    if (!p.waitForFinished(20000)) {
        *saida = programa + QStringLiteral(": ") + p.errorString();
        return false;
    }
    *saida = QString::fromLocal8Bit(p.readAll()).trimmed();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// One fault on a station's file, made in steps as a test needs them, and
// undone at the end (the file's permissions back, the small disk unmounted).
class Defeito
{
  public:
    Defeito(qpx::test::ScratchDatabase& db, Falha falha)
        : m_db(db), m_falha(falha), m_arquivo(db.file()), m_permissoes(m_arquivo.permissions())
    {
    }
    ~Defeito()
    {
        m_arquivo.setPermissions(m_permissoes);
        QString ignorado;
        if (m_montado)
            comando(QStringLiteral("umount"), {QStringLiteral("-l"), m_ponto.path()}, &ignorado);
    }

    // The station's connection settings with the file as the fault needs it
    // before the station opens it; empty with `pulo` set where the fault
    // cannot be made here, or `erro`.
    std::optional<qpx::ConnectionParams> prepara(QString* pulo, QString* erro)
    {
        qpx::ConnectionParams p = m_db.params();
        if (m_falha == Falha::SomenteLeitura &&
            !m_arquivo.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther)) {
            *erro = m_arquivo.errorString();
            return {};
        }
        if (m_falha == Falha::DiscoCheio) {
            QString saida;
            if (!comando(QStringLiteral("mount"),
                         {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                          QStringLiteral("size=2m"), QStringLiteral("qpxfull"), m_ponto.path()},
                         &saida)) {
                *pulo = QStringLiteral("mounting a small file system is not permitted here (%1)")
                            .arg(saida);
                return {};
            }
            m_montado = true;
            p.sqliteFile = m_ponto.filePath(QStringLiteral("qpx.db"));
            if (!QFile::copy(m_db.file(), p.sqliteFile)) {
                *erro = QStringLiteral("copy to ") + p.sqliteFile;
                return {};
            }
        }
        return p;
    }
    // The demo set, and the station's connection on the file made ready for
    // the fault, as the run's data access (company 1, user 1); empty when
    // the fault cannot be made here (`pulo` set) or on an error.
    std::unique_ptr<Database> abreEstacao(QString* pulo, QString* erro)
    {
        if (!qpx::loadDemoData(m_db.db(), erro)) return {};
        const std::optional<qpx::ConnectionParams> p = prepara(pulo, erro);
        if (!p) return {};
        auto estacao = std::make_unique<Database>(*p);
        if (!estacao->open(erro)) return {};
        qpx::globals() = qpx::GlobalState{};
        qpx::globals().DadosChamada.Empresa = 1;
        qpx::globals().DadosChamada.Usuario = 1;
        estacao->setAuditContext(qpx::test::testAuditContext());
        qpx::defineAcessoDados(estacao.get());
        return estacao;
    }

    // The fault on, once the station has opened the file: the disk filled,
    // the file held in another station's transaction.
    bool liga(QString* erro)
    {
        if (m_falha == Falha::ArquivoPreso) {
            m_outra = m_db.openAnother(erro);
            return m_outra && m_outra->isOpen() && m_outra->beginTransaction();
        }
        if (m_falha == Falha::DiscoCheio) {
            // To the last byte: a store whose journal fits in what a coarser
            // fill leaves would go through.
            QFile enchimento(m_ponto.filePath(QStringLiteral("enchimento")));
            if (!enchimento.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
            for (const int tamanho : {65536, 4096, 512, 1}) {
                const QByteArray bloco(tamanho, 'x');
                while (enchimento.write(bloco) == bloco.size()) {
                }
            }
        }
        return true;
    }
    // The fault gone (a read-only file stays so for the session).
    bool desliga()
    {
        if (m_outra) return m_outra->rollback();
        if (m_falha == Falha::DiscoCheio)
            return QFile::remove(m_ponto.filePath(QStringLiteral("enchimento")));
        return true;
    }

  private:
    qpx::test::ScratchDatabase& m_db;
    Falha m_falha;
    QFile m_arquivo;
    QFile::Permissions m_permissoes;
    QTemporaryDir m_ponto;
    bool m_montado = false;
    std::unique_ptr<Database> m_outra;
};

// The number one unit away in its last digit (down, but for a 0 or a 1, so
// that a day stays a day), as typed: without thousands points.
QString outroNumero(QString texto)
{
    texto.remove(u'.');
    const int d = texto.back().digitValue();
    texto.back() = QChar(u'0' + (d > 1 ? d - 1 : d + 1));
    return texto;
}

} // namespace

Q_DECLARE_METATYPE(Falha)

class TstRegisterFileFaults : public QObject
{
    Q_OBJECT

    // The screens with a read-only file and with a full disk, and the reason
    // each refusal must carry.
    static void linhasDeFalha(const QStringList& programas)
    {
        QTest::addColumn<QString>("programa");
        QTest::addColumn<Falha>("falha");
        QTest::addColumn<QString>("razao");
        for (const QString& p : programas) {
            QTest::addRow("%s, read-only file", qPrintable(p))
                << p << Falha::SomenteLeitura << QStringLiteral("somente para leitura");
            QTest::addRow("%s, full disk", qPrintable(p))
                << p << Falha::DiscoCheio << QStringLiteral("full");
        }
    }

    // A form screen's own store actions under the fault: each refused with
    // the screen's message and the reason, no table changed; with room
    // again, each stores.
    static void formularioRecusa(Defeito& defeito, Database& estacao,
                                 qpx::test::ScriptedMessages& caixas, const QString& programa,
                                 Falha falha, const QString& razao)
    {
        QString erro;
        Tela tela(programa);
        ABRE(tela);
        caixas.clear();
        const QString antes = fotografia(estacao);
        const QList<PassoFormulario> passos = passosDoFormulario(programa);
        QVERIFY2(defeito.liga(&erro), qPrintable(erro));
        for (const PassoFormulario& passo : passos) {
            passo.faz(tela, caixas);
            const QStringList r = recusas(caixas);
            qInfo("%s, %s: %s", QTest::currentDataTag(), passo.nome,
                  qPrintable(r.join(u'/').left(200)));
            QCOMPARE(r.size(), 1);
            QVERIFY2(r[0].contains(razao, Qt::CaseInsensitive), qPrintable(r[0]));
            caixas.clear();
            caixas.answers.clear();
        }
        QVERIFY(defeito.desliga());
        QCOMPARE(fotografia(estacao), antes);
        if (falha == Falha::SomenteLeitura) return;
        for (const PassoFormulario& passo : passos) {
            passo.faz(tela, caixas);
            QVERIFY2(recusas(caixas).isEmpty(), qPrintable(recusas(caixas).join(u'/')));
            QVERIFY2(passo.feito(estacao), passo.nome);
        }
    }

  private slots:
    void okRefusedWhole_data()
    {
        linhasDeFalha(cadastros() + cadastros(true));
        // A held file costs the lock limit: two registers, one of which
        // stores three tables.
        for (const char* p : {"cadastro_banco", "cadastro_produto"})
            QTest::addRow("%s, file held by another station", p)
                << QString::fromLatin1(p) << Falha::ArquivoPreso << QStringLiteral("locked");
    }
    void okRefusedWhole()
    {
        QFETCH(QString, programa);
        QFETCH(Falha, falha);
        QFETCH(QString, razao);
        QPX_SCRATCH_DATABASE(db, QStringLiteral("sqlite"));
        Defeito defeito(db, falha);
        QString pulo, erro;
        const std::unique_ptr<Database> conexao = defeito.abreEstacao(&pulo, &erro);
        if (!pulo.isEmpty()) QSKIP(qPrintable(pulo));
        QVERIFY2(conexao, qPrintable(erro));
        Database& estacao = *conexao;
        const auto semAcesso = qScopeGuard([] { qpx::defineAcessoDados(nullptr); });
        qpx::test::ScriptedMessages caixas;
        if (ehFormulario(qPrintable(programa)))
            return formularioRecusa(defeito, estacao, caixas, programa, falha, razao);
        const QString antes = fotografia(estacao);

        Tela tela(programa);
        ABRE(tela);
        caixas.clear();
        tela.tecla(Qt::Key_F3);
        QCOMPARE(tela.modo(), 2);
        // The alteration changes the field it starts at: the name typed anew,
        // or a number one unit away in its last digit. (A record stored
        // exactly as it is may need no page written, which a full disk lets
        // through.)
        const QString nome = tela.cadastro()->declaracao().campoNome;
        auto* campo = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        const QString inicial = campo ? campo->text() : QString();
        QString novo;
        if (campo && !nome.isEmpty() && tela.foco() == nome)
            novo = QStringLiteral("Alterado na falha");
        else if (inicial.contains(QRegularExpression(QStringLiteral("^[0-9.,]*[0-9]$"))))
            novo = outroNumero(inicial);
        if (!novo.isEmpty()) {
            QTest::keyClick(tela.w->windowHandle(), Qt::Key_A, Qt::ControlModifier);
            tela.digita(novo);
        }
        QVERIFY2(defeito.liga(&erro), qPrintable(erro));

        QElapsedTimer relogio;
        relogio.start();
        tela.tecla(Qt::Key_F11);
        const qint64 ms = relogio.elapsed();
        const QStringList r = recusas(caixas);
        qInfo("%s, %s, after %lld ms: %s", QTest::currentDataTag(),
              novo.isEmpty() ? "as shown" : qPrintable(u'"' + novo + u'"'), ms,
              qPrintable(r.join(u'/').left(200)));
        QCOMPARE(r.size(), 1);
        QVERIFY2(r[0].startsWith(QStringLiteral(
                     "Erro de Verificação!|Não foi possível alterar este registro!")),
                 qPrintable(r[0]));
        QVERIFY2(r[0].contains(razao, Qt::CaseInsensitive), qPrintable(r[0]));
        // No longer frozen than the lock limit (2 s) and a margin.
        QVERIFY2(ms < 4500, qPrintable(QString::number(ms)));
        QVERIFY(defeito.desliga());
        QCOMPARE(fotografia(estacao), antes);
        caixas.clear();

        if (falha == Falha::SomenteLeitura) {
            // The station reads only for this session: the screen stays usable.
            if (tela.modo() != 0) {
                caixas.answer(qpx::MsgAnswer::Yes);
                tela.tecla(Qt::Key_F12);
            }
            tela.tecla(Qt::Key_F7);
            QCOMPARE(tela.modo(), 0);
            return;
        }
        // The fault gone, the same Ok (or the alteration typed again) stores.
        if (tela.modo() != 2) {
            tela.tecla(Qt::Key_F3);
            if (!novo.isEmpty()) {
                QTest::keyClick(tela.w->windowHandle(), Qt::Key_A, Qt::ControlModifier);
                tela.digita(novo);
            }
        }
        tela.tecla(Qt::Key_F11);
        QVERIFY2(recusas(caixas).isEmpty(), qPrintable(recusas(caixas).join(u'/')));
        QCOMPARE(tela.modo(), 0);
        if (!novo.isEmpty()) QVERIFY(fotografia(estacao) != antes);
    }
};

QTEST_MAIN(TstRegisterFileFaults)
#include "tst_register_filefaults.moc"
