// A register on a real X display with a window manager: the message boxes are
// real windows, the keys come through the X server as a user's do (xdotool),
// and the focus comes back to a field the way the desktop gives it back when a
// box closes. Typing then replaces the field's whole text.
#include "../screens/tst_register_fixture.h"
#include "ui/desktop.h"
#include "ui/messagebox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>

using namespace regtest;

namespace {

// The X server and the window manager pass keys and activations on in their
// own time, which a loaded machine stretches.
constexpr int kWait = 20000;

// Keys through the X server: xdotool("key", {"F2"}), xdotool("type", {"15"}).
bool xdotool(const QString& command, const QStringList& what)
{
    return QProcess::execute(QStringLiteral("xdotool"),
                             QStringList{command, QStringLiteral("--delay"), QStringLiteral("40")} +
                                 what) == 0;
}

// Answers the next message box with Enter, pressed on the X server once the
// box is up and has the focus, and keeps what it said.
class BoxAnswerer : public QObject
{
  public:
    BoxAnswerer()
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || !box->isActiveWindow()) return;
            m_poll.stop();
            text = box->text();
            title = box->windowTitle();
            xdotool(QStringLiteral("key"), {QStringLiteral("Return")});
        });
        m_poll.start(20);
    }
    QString text;
    QString title;

  private:
    QTimer m_poll;
};

// Brings the register's window to the front and waits until the window
// manager has made it active.
bool ativa(Tela& t)
{
    t.w->raise();
    t.w->activateWindow();
    return QTest::qWaitFor([&] { return t.w->isActiveWindow(); }, kWait);
}

} // namespace

class TstFocusAfterBox : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase() { qpx::ui::setupDesktop(); }

    void typingReplacesTheFieldTheBoxNamed_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("leave");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        const QList<QStringList> cases = {
            {"duplicate code", "1", "Tab",
             "Já existe Banco cadastrado com este código.\n\nMude o código informado.",
             "Duplicidade de Registro!"},
            {"code not given", "0", "F11", "Informe o código do Banco.", "Atenção!"},
        };
        for (const QString& engine : qpx::test::engines())
            for (const QStringList& c : cases)
                QTest::addRow("%s: %s", qPrintable(engine), qPrintable(c[0]))
                    << engine << c[1] << c[2] << c[3] << c[4];
    }
    void typingReplacesTheFieldTheBoxNamed()
    {
        QFETCH(QString, engine);
        QFETCH(QString, code);
        QFETCH(QString, leave);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY2(amb.bancos({1}), qPrintable(amb.erro));
        qpx::ui::QtMessageService boxes;
        qpx::setMessageService(&boxes);
        Tela t(QStringLiteral("cadastro_banco"));
        ABRE(t);
        QVERIFY(ativa(t));

        QVERIFY(xdotool(QStringLiteral("key"), {QStringLiteral("F2")}));
        QTRY_COMPARE_WITH_TIMEOUT(t.modo(), 1, kWait);
        QVERIFY(xdotool(QStringLiteral("key"), {QStringLiteral("alt+d")}));
        QTRY_COMPARE_WITH_TIMEOUT(t.foco(), QStringLiteral("txt_codigo"), kWait);
        QVERIFY(xdotool(QStringLiteral("type"), {code}));
        QTRY_COMPARE_WITH_TIMEOUT(t.texto(QStringLiteral("txt_codigo")), code, kWait);

        BoxAnswerer answerer;
        QVERIFY(xdotool(QStringLiteral("key"), {leave}));
        QTRY_COMPARE_WITH_TIMEOUT(answerer.text, message, kWait);
        QCOMPARE(answerer.title, title);
        QTRY_VERIFY_WITH_TIMEOUT(t.w->isActiveWindow(), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(t.foco(), QStringLiteral("txt_codigo"), kWait);

        QVERIFY(xdotool(QStringLiteral("type"), {QStringLiteral("5")}));
        QTRY_COMPARE_WITH_TIMEOUT(t.texto(QStringLiteral("txt_codigo")), QStringLiteral("5"),
                                  kWait);
        QTest::qWait(100);
        QCOMPARE(t.texto(QStringLiteral("txt_codigo")), QStringLiteral("5"));
        qpx::setMessageService(&amb.caixas);
    }

    // A rule that sends the focus to another field while its box has the
    // window: the field left is finished (the phone takes its punctuation)
    // and the list that gets the focus opens, as when the user moves there.
    void aRuleMovingTheFocusLeavesTheField_data() { qpx::test::addEngineRows(); }
    void aRuleMovingTheFocusLeavesTheField()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY2(amb.grava(QStringLiteral("Vencimento"), {{QStringLiteral("Codigo"), 1}}),
                 qPrintable(amb.erro));
        qpx::ui::QtMessageService boxes;
        qpx::setMessageService(&boxes);
        Tela t(QStringLiteral("cadastro_cliente"));
        ABRE(t);
        QVERIFY(ativa(t));
        QVERIFY(xdotool(QStringLiteral("key"), {QStringLiteral("F2")}));
        QTRY_COMPARE_WITH_TIMEOUT(t.modo(), 1, kWait);
        for (const char* f : {"txt_razao_social", "txt_endereco", "txt_bairro", "txt_cidade"})
            t.txt(QLatin1String(f))->setText(QStringLiteral("Centro"));
        t.txt(QStringLiteral("txt_uf"))->setText(QStringLiteral("DF"));
        t.txt(QStringLiteral("msk_cep"))->setText(QStringLiteral("70000000"));
        t.txt(QStringLiteral("txt_telefone"))->setFocus();
        QTRY_COMPARE_WITH_TIMEOUT(t.foco(), QStringLiteral("txt_telefone"), kWait);
        QVERIFY(xdotool(QStringLiteral("type"), {QStringLiteral("3251234")}));
        QTRY_COMPARE_WITH_TIMEOUT(t.texto(QStringLiteral("txt_telefone")),
                                  QStringLiteral("3251234"), kWait);

        BoxAnswerer answerer;
        QVERIFY(xdotool(QStringLiteral("key"), {QStringLiteral("F11")}));
        QTRY_COMPARE_WITH_TIMEOUT(answerer.text, QStringLiteral("Informe o vencimento."), kWait);
        // The list reached drops down (its popup then holds the focus).
        auto* lista = t.w->findChild<QComboBox*>(QStringLiteral("cbo_vencimento"));
        QTRY_VERIFY_WITH_TIMEOUT(lista->view()->isVisible(), kWait);
        QCOMPARE(t.texto(QStringLiteral("txt_telefone")), QStringLiteral("325-1234"));
        lista->hidePopup();
        qpx::setMessageService(&amb.caixas);
    }
};

QTEST_MAIN(TstFocusAfterBox)
#include "tst_focusafterbox.moc"
