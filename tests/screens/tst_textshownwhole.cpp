// What a register shows or proposes appears whole and from its start, though
// its fields limit what the user types: a proposed code longer than the field,
// and a stored name as long as the field, on the registers as a user opens them.
#include "tst_register_fixture.h"

using namespace regtest;

class TstTextShownWhole : public QObject
{
    Q_OBJECT

  private slots:
    void proposedCodeWhole_data() { qpx::test::addEngineRows(); }
    void proposedCodeWhole()
    {
        // Groups have two-digit codes; after 99 the proposal is 100, and Ok
        // stores it as proposed.
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY2(amb.grava(QStringLiteral("Grupo"),
                           {{QStringLiteral("Codigo"), 99}, {QStringLiteral("Nome"), "Bebidas"}}),
                 qPrintable(amb.erro));
        Tela t(QStringLiteral("cadastro_grupo"));
        ABRE(t);
        t.tecla(Qt::Key_F2);
        QCOMPARE(t.texto(QStringLiteral("txt_codigo")), QStringLiteral("100"));
        t.digita(QStringLiteral("Lubrificantes"));
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.caixas.shown.size(), 0);
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Grupo WHERE Codigo = 100")), 1);

        // Altering it keeps the code whole.
        QCOMPARE(t.texto(QStringLiteral("txt_codigo")), QStringLiteral("100"));
        t.tecla(Qt::Key_F3);
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.caixas.shown.size(), 0);
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Grupo WHERE Codigo = 100")), 1);
    }

    void longNameFromItsStart_data() { qpx::test::addEngineRows(); }
    void longNameFromItsStart()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        const QString name = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd");
        QVERIFY2(amb.grava(QStringLiteral("Bancos"),
                           {{QStringLiteral("Codigo"), 1}, {QStringLiteral("Nome"), name}}),
                 qPrintable(amb.erro));
        Tela t(QStringLiteral("cadastro_banco"));
        ABRE(t);
        QLineEdit* nome = t.txt(QStringLiteral("txt_nome"));
        QCOMPARE(nome->text(), name);
        QVERIFY(!nome->isEnabled() || nome->isReadOnly() || !nome->parentWidget()->isEnabled());
        QCOMPARE(nome->cursorPosition(), 0);
    }
};

QTEST_MAIN(TstTextShownWhole)
#include "tst_textshownwhole.moc"
