// The bank and product registers (the product's Ok stores the product, its
// stock rows and its nozzles) open on a SQLite file, a record in alteration,
// when the file is marked read-only, the disk is full, or another station's
// transaction holds the file: Ok is refused with the register's message and
// the reason in its details, within the lock limit, and every table is as it
// was; once the fault is gone the same Ok stores the record.
#include "data/demo.h"
#include "rowvalues.h"
#include "tst_register_fixture.h"

#include <QElapsedTimer>
#include <QProcess>

using namespace regtest;
using qpx::Database;

namespace {

enum class Falha { SomenteLeitura, DiscoCheio, ArquivoPreso };

QString fotografia(Database& db)
{
    QStringList out;
    for (const char* t : {"Bancos", "Produto", "Estoque", "Bomba"}) {
        QString erro;
        const auto linhas =
            qpx::test::storedRows(db, *qpx::findTable(QString::fromLatin1(t)), &erro);
        if (!erro.isEmpty()) return erro;
        for (auto it = linhas.begin(); it != linhas.end(); ++it)
            out << QString::fromLatin1(t) + u' ' + it.value().join(u';');
    }
    return out.join(u'\n');
}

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

} // namespace

Q_DECLARE_METATYPE(Falha)

class TstRegisterFileFaults : public QObject
{
    Q_OBJECT

  private slots:
    void okRefusedWhole_data()
    {
        QTest::addColumn<QString>("programa");
        QTest::addColumn<Falha>("falha");
        QTest::addColumn<QString>("razao");
        for (const char* p : {"cadastro_banco", "cadastro_produto"}) {
            QTest::addRow("%s, read-only file", p)
                << QString::fromLatin1(p) << Falha::SomenteLeitura
                << QStringLiteral("somente para leitura");
            QTest::addRow("%s, full disk", p)
                << QString::fromLatin1(p) << Falha::DiscoCheio << QStringLiteral("full");
            QTest::addRow("%s, file held by another station", p)
                << QString::fromLatin1(p) << Falha::ArquivoPreso << QStringLiteral("locked");
        }
    }
    void okRefusedWhole()
    {
        QFETCH(QString, programa);
        QFETCH(Falha, falha);
        QFETCH(QString, razao);
        QPX_SCRATCH_DATABASE(db, QStringLiteral("sqlite"));
        QString erro;
        QVERIFY2(qpx::loadDemoData(db.db(), &erro), qPrintable(erro));
        qpx::ConnectionParams p = db.params();

        QTemporaryDir ponto;
        std::optional<QString> montado;
        const auto desmonta = qScopeGuard([&] {
            QString ignorado;
            if (montado)
                comando(QStringLiteral("umount"), {QStringLiteral("-l"), *montado}, &ignorado);
        });
        QFile arquivo(db.file());
        const auto permissoes = arquivo.permissions();
        const auto restaura = qScopeGuard([&] { arquivo.setPermissions(permissoes); });
        if (falha == Falha::SomenteLeitura) {
            QVERIFY(arquivo.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        } else if (falha == Falha::DiscoCheio) {
            QString saida;
            if (!comando(QStringLiteral("mount"),
                         {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                          QStringLiteral("size=2m"), QStringLiteral("qpxfull"), ponto.path()},
                         &saida))
                QSKIP(qPrintable(
                    QStringLiteral("mounting a small file system is not permitted here (%1)")
                        .arg(saida)));
            montado = ponto.path();
            p.sqliteFile = ponto.filePath(QStringLiteral("qpx.db"));
            QVERIFY(QFile::copy(db.file(), p.sqliteFile));
        }
        Database estacao(p);
        QVERIFY2(estacao.open(&erro), qPrintable(erro));
        qpx::globals() = qpx::GlobalState{};
        qpx::globals().DadosChamada.Empresa = 1;
        qpx::defineAcessoDados(&estacao);
        const auto semAcesso = qScopeGuard([] { qpx::defineAcessoDados(nullptr); });
        qpx::test::ScriptedMessages caixas;
        const QString antes = fotografia(estacao);

        Tela tela(programa);
        ABRE(tela);
        caixas.clear();
        tela.tecla(Qt::Key_F3);
        QCOMPARE(tela.modo(), 2);
        QCOMPARE(tela.foco(), QStringLiteral("txt_nome"));
        QTest::keyClick(tela.w->windowHandle(), Qt::Key_A, Qt::ControlModifier);
        tela.digita(QStringLiteral("Alterado na falha"));

        std::unique_ptr<Database> outra;
        if (falha == Falha::ArquivoPreso) {
            outra = db.openAnother(&erro);
            QVERIFY2(outra && outra->isOpen(), qPrintable(erro));
            QVERIFY(outra->beginTransaction());
        }
        QFile enchimento(ponto.filePath(QStringLiteral("enchimento")));
        if (falha == Falha::DiscoCheio) {
            QVERIFY(enchimento.open(QIODevice::WriteOnly));
            const QByteArray bloco(4096, 'x');
            while (enchimento.write(bloco) == bloco.size() && enchimento.flush()) {
            }
            enchimento.close();
        }

        QElapsedTimer relogio;
        relogio.start();
        tela.tecla(Qt::Key_F11);
        const qint64 ms = relogio.elapsed();
        QStringList recusas;
        for (const auto& m : caixas.shown)
            if (m.icon != qpx::MsgIcon::Question)
                recusas << m.title + u'|' + m.text + u'|' + m.details;
        qInfo("%s after %lld ms: %s", QTest::currentDataTag(), ms,
              qPrintable(recusas.join(u'/').left(200)));
        QCOMPARE(recusas.size(), 1);
        QVERIFY2(recusas[0].startsWith(QStringLiteral(
                     "Erro de Verificação!|Não foi possível alterar este registro!")),
                 qPrintable(recusas[0]));
        QVERIFY2(recusas[0].contains(razao, Qt::CaseInsensitive), qPrintable(recusas[0]));
        // No longer frozen than the lock limit (2 s) and a margin.
        QVERIFY2(ms < 4500, qPrintable(QString::number(ms)));
        if (outra) QVERIFY(outra->rollback());
        if (falha == Falha::DiscoCheio) QVERIFY(enchimento.remove());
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
            QTest::keyClick(tela.w->windowHandle(), Qt::Key_A, Qt::ControlModifier);
            tela.digita(QStringLiteral("Alterado na falha"));
        }
        tela.tecla(Qt::Key_F11);
        QStringList depois;
        for (const auto& m : caixas.shown)
            if (m.icon != qpx::MsgIcon::Question) depois << m.text + u'|' + m.details;
        QVERIFY2(depois.isEmpty(), qPrintable(depois.join(u'/')));
        QCOMPARE(tela.modo(), 0);
        QVERIFY(fotografia(estacao).contains(QStringLiteral("Nome=Alterado na falha")));
    }
};

QTEST_MAIN(TstRegisterFileFaults)
#include "tst_register_filefaults.moc"
