// A register's changes, made with the keys a user presses, land in the audit
// trail with who made them; when the trail cannot take its row, the register
// refuses the change with its usual message and the trail's reason.
#include "data/audit.h"
#include "tst_register_fixture.h"

using namespace regtest;
using qpx::MsgAnswer;

namespace {

const QString kBanco = QStringLiteral("cadastro_banco");

QStringList trilha(qpx::Database& db)
{
    QStringList out;
    for (const qpx::AuditRow& r : qpx::readAuditRows(db, {})) {
        QStringList mudou;
        for (const qpx::AuditChange& c : qpx::auditChangesFromJson(r.changes))
            mudou << QStringLiteral("%1: %2 -> %3").arg(c.column, c.before, c.after);
        out << QStringLiteral("%1 %2 %3 %4 | %5")
                   .arg(r.screen, r.operation, r.table, r.key, mudou.join(QStringLiteral("; ")));
    }
    return out;
}

} // namespace

class TstRegisterAudit : public QObject
{
    Q_OBJECT

  private slots:
    void newAlterDelete_data() { qpx::test::addEngineRows(); }
    void newAlterDelete()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(amb.bancos({1}));
        // The trail from here on: what the user does on the screen.
        QVERIFY(db.db().run(QStringLiteral("DELETE FROM Auditoria")));
        db.db().setAuditContext(
            qpx::AuditContext{kBanco, 4, QStringLiteral("Rita"), 1, QStringLiteral("ESCRITORIO")});
        Tela t(kBanco);
        ABRE(t);
        t.tecla(Qt::Key_F2);
        t.digita(QStringLiteral("Banco Dois"));
        t.tecla(Qt::Key_F11);
        t.tecla(Qt::Key_F3);
        t.preenche(QStringLiteral("txt_nome"), QStringLiteral("Banco Segundo"));
        t.tecla(Qt::Key_F11);
        amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_F4);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Deseja excluir este registro?"));
        QCOMPARE(trilha(db.db()),
                 QStringList({
                     QStringLiteral("cadastro_banco Inclusão Bancos Codigo=2 | Codigo:  -> 2; "
                                    "Nome:  -> Banco Dois"),
                     QStringLiteral("cadastro_banco Alteração Bancos Codigo=2 | Nome: Banco Dois "
                                    "-> Banco Segundo"),
                     QStringLiteral("cadastro_banco Exclusão Bancos Codigo=2 | Codigo: 2 -> ; "
                                    "Nome: Banco Segundo -> "),
                 }));
        QCOMPARE(qpx::verifyAuditChain(db.db()).brokenAt, 0);
    }

    // The trail's table gone (an account that may not write it would do the
    // same): the Ok is refused as any lasting refusal is, the screen browses
    // on, and the bank is as it was.
    void trailRefusesTheRow_data() { qpx::test::addEngineRows(); }
    void trailRefusesTheRow()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(amb.bancos({1}));
        db.db().setAuditContext(
            qpx::AuditContext{kBanco, 4, QStringLiteral("Rita"), 1, QStringLiteral("ESCRITORIO")});
        QVERIFY(db.db().run(QStringLiteral("DROP TABLE Auditoria")));
        Tela t(kBanco);
        ABRE(t);
        t.tecla(Qt::Key_F3);
        t.preenche(QStringLiteral("txt_nome"), QStringLiteral("Nome Novo"));
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Não foi possível alterar este registro!"));
        QVERIFY2(
            amb.caixas.lastDetails().contains(QStringLiteral("Auditoria"), Qt::CaseInsensitive),
            qPrintable(amb.caixas.lastDetails()));
        QCOMPARE(t.modo(), 0);
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Bancos WHERE Nome = ?"),
                           {QStringLiteral("Nome Novo")}),
                 0);
        // The trail back, the same change stores.
        QString erro;
        QVERIFY2(qpx::ensureAuditTrail(db.db(), &erro), qPrintable(erro));
        t.tecla(Qt::Key_F3);
        t.preenche(QStringLiteral("txt_nome"), QStringLiteral("Nome Novo"));
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Bancos WHERE Nome = ?"),
                           {QStringLiteral("Nome Novo")}),
                 1);
        QCOMPARE(trilha(db.db()).size(), 1);
    }
};

QTEST_MAIN(TstRegisterAudit)
#include "tst_register_audit.moc"
