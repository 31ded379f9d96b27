// A register opened over the launcher's register (the bank register that the
// bank-account register's "+..." opens) closes back to it: the run goes on
// until the launcher's own register closes.
#include "data/database.h"
#include "data/schema.h"
#include "launch/launcher.h"
#include "modalwatch.h"
#include "scriptedmessages.h"
#include "services/globals.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace qpx;

class TstLauncherModal : public QObject
{
    Q_OBJECT
    QTemporaryDir m_root;

    QString drive(const QString& rel) const { return m_root.path() + QStringLiteral("/c/") + rel; }

    // A station on an SQLite database with one bank, whose hand-off names the
    // bank-account register.
    bool station()
    {
        QDir().mkpath(drive(QStringLiteral("Tolvera.Net")));
        QDir().mkpath(drive(QStringLiteral("PRJ5/QPX/DATA")));
        QFile ini(drive(QStringLiteral("Tolvera.Net/qpx.ini")));
        // Failures are returned, not checked with QVERIFY, because that macro leaves with a plain
        // return, which a function giving a bool cannot use.
        if (!ini.open(QIODevice::WriteOnly)) return false;
        ini.write("[LOCAL]\r\nDrive=C:\r\nDiretorio BD=\\PRJ5\\QPX\\DATA\\\r\n"
                  "Nome do Banco de Dados=qpx_data.mdb\r\n[SGBD]\r\n"
                  "Gerenciador de Banco de Dados=ACCESS\r\n");
        ini.close();
        QFile handoff(drive(QStringLiteral("PRJ5/QPX/qpx_cadastro.ini")));
        if (!handoff.open(QIODevice::WriteOnly)) return false;
        handoff.write("Empresa=1\r\nPrograma=cadastro_conta_bancaria\r\n");
        handoff.close();
        ConnectionParams p;
        p.engine = Engine::SQLite;
        p.sqliteFile = drive(QStringLiteral("PRJ5/QPX/DATA/qpx_data.mdb"));
        // Makes sure the file exists and is empty, which SQLite takes as a new database.
        QFile(p.sqliteFile).open(QIODevice::WriteOnly);
        Database db(p);
        QString error;
        if (!db.open(&error) || !createSchema(db, &error)) {
            qWarning() << error;
            return false;
        }
        return db.Executa(QStringLiteral("INSERT INTO Bancos (Codigo, Nome) VALUES (1, 'Banco do "
                                         "Brasil')")) == 1;
    }

  private slots:
    void init()
    {
        qputenv("QPX_ROOT", m_root.path().toLocal8Bit());
        globals() = GlobalState{};
    }

    void bankRegisterClosesBackToTheBankAccounts()
    {
        test::ScriptedMessages msgs;
        QVERIFY(station());
        launch::Launcher l;
        QVERIFY(l.carrega());
        QSignalSpy ended(&l, &launch::Launcher::terminou);
        l.inicia();
        QTRY_VERIFY(l.telaAberta() != nullptr);
        QWidget* contas = l.telaAberta();
        QCOMPARE(contas->windowTitle(), QStringLiteral("Cadastro de Conta Bancária"));
        // Keys and clicks reach a register as they would for a user only when it is the active
        // window, so this is waited for first.
        QApplication::setActiveWindow(contas);
        QVERIFY(QTest::qWaitForWindowActive(contas));
        QTest::keyClick(contas->windowHandle(), Qt::Key_F2);

        QString aberta;
        // Has to be in place before the click, because the click does not return while the bank
        // register is open. The first function waits until that window is active; the second notes
        // its title and closes it with Escape.
        const test::ModalWatch vigia(
            [](QWidget* w) { return QTest::qWaitForWindowActive(w, 1000); },
            [&aberta](QWidget* w) {
                aberta = w->windowTitle();
                QTest::keyClick(w->windowHandle(), Qt::Key_Escape);
            });
        QTest::mouseClick(contas->findChild<QAbstractButton*>(QStringLiteral("cmd_mais_banco")),
                          Qt::LeftButton);
        // Reached only after the modal register has closed. If the watch gave up, the title below
        // would say nothing.
        QVERIFY(!vigia.gaveUp());
        QCOMPARE(aberta, QStringLiteral("Cadastro de Bancos"));

        // Back on the bank accounts, which the launcher still holds: the run
        // goes on, through the activations that follow too.
        QApplication::setActiveWindow(contas);
        QVERIFY(QTest::qWaitForWindowActive(contas));
        // Leaves time for events still queued, so that an end set off by the inner register's
        // closing would show up in the count below.
        QTest::qWait(200);
        QCOMPARE(ended.size(), 0);
        // The same widget as before, not a new register with the same title.
        QCOMPARE(l.telaAberta(), contas);
        QVERIFY(contas->isVisible());
        QVERIFY2(msgs.shown.isEmpty(), qPrintable(msgs.lastText()));

        // This is the launcher's own register, so its closing, unlike the other's, must end the
        // run.
        contas->close();
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(ended.first().first().toInt(), 0);
    }
};

QTEST_MAIN(TstLauncherModal)
#include "tst_launcher_modal.moc"
