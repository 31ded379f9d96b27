// The desktop message box as a user answers it: Portuguese buttons, Alt+S and
// Alt+N, Enter taking the preselected No, the icon each kind of message shows,
// and a message's details behind Qt's own button.
#include "ui/desktop.h"
#include "ui/messagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <functional>

using namespace qpx;

namespace {

struct SeenBox
{
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
    QString detailedText;
    bool unanswered = false;
};

// Shows a message through the service while `answer` acts on the modal box as
// soon as it is up; reports what the box looked like. A box still open after
// five seconds was not answered by the keys: it is closed and reported.
MsgAnswer showAndAnswer(const Message& message, const std::function<void(QMessageBox*)>& answer,
                        SeenBox* seen)
{
    auto poll = std::make_shared<std::function<void()>>();
    // The poll re-arms itself through a weak reference: holding itself would
    // keep it alive for ever.
    const std::weak_ptr<std::function<void()>> again = poll;
    *poll = [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            QTimer::singleShot(10, [again] {
                if (const auto p = again.lock()) (*p)();
            });
            return;
        }
        // What the desktop's window manager does for a new modal window.
        box->activateWindow();
        QApplication::setActiveWindow(box);
        if (!QTest::qWaitForWindowActive(box)) return;
        seen->text = box->text();
        seen->title = box->windowTitle();
        seen->icon = box->icon();
        for (QAbstractButton* b : box->buttons())
            seen->buttons.append(b->text());
        if (box->defaultButton()) seen->defaultButton = box->defaultButton()->text();
        seen->detailedText = box->detailedText();
        answer(box);
    };
    QTimer::singleShot(0, *poll);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [seen] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            seen->unanswered = true;
            w->close();
        }
    });
    guard.start(5000);
    ui::QtMessageService service;
    return service.show(message);
}

MsgAnswer showAndAnswer(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons,
                        const std::function<void(QMessageBox*)>& answer, SeenBox* seen)
{
    return showAndAnswer(Message{text, title, icon, buttons, {}}, answer, seen);
}

void press(QMessageBox* box, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QWidget* target = box->focusWidget() ? box->focusWidget() : box;
    QTest::keyClick(target, key, modifiers);
}

} // namespace

class TstMessageBox : public QObject
{
    Q_OBJECT

  private slots:
    void questionAnswers_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("answer");
        QTest::newRow("Alt+S") << int(Qt::Key_S) << int(Qt::AltModifier) << int(MsgAnswer::Yes);
        QTest::newRow("Alt+N") << int(Qt::Key_N) << int(Qt::AltModifier) << int(MsgAnswer::No);
        QTest::newRow("S alone") << int(Qt::Key_S) << int(Qt::NoModifier) << int(MsgAnswer::Yes);
        QTest::newRow("Enter takes No")
            << int(Qt::Key_Return) << int(Qt::NoModifier) << int(MsgAnswer::No);
        QTest::newRow("Escape is No")
            << int(Qt::Key_Escape) << int(Qt::NoModifier) << int(MsgAnswer::No);
    }
    void questionAnswers()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, answer);
        SeenBox seen;
        const MsgAnswer got = showAndAnswer(
            QStringLiteral("Deseja excluir este registro?"), QStringLiteral("Atenção!"),
            MsgIcon::Question, MsgButtons::YesNo,
            [&](QMessageBox* box) {
                press(box, Qt::Key(key), Qt::KeyboardModifiers::fromInt(modifiers));
            },
            &seen);
        QVERIFY(!seen.unanswered);
        QCOMPARE(int(got), answer);
        QCOMPARE(seen.text, QStringLiteral("Deseja excluir este registro?"));
        QCOMPARE(seen.title, QStringLiteral("Atenção!"));
        QCOMPARE(seen.icon, QMessageBox::Question);
        QCOMPARE(seen.buttons, (QStringList{QStringLiteral("&Sim"), QStringLiteral("&Não")}));
        QCOMPARE(seen.defaultButton, QStringLiteral("&Não"));
    }

    void okBoxes_data()
    {
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("shown");
        QTest::newRow("information") << int(MsgIcon::Information) << int(QMessageBox::Information);
        QTest::newRow("exclamation") << int(MsgIcon::Exclamation) << int(QMessageBox::Warning);
        QTest::newRow("critical") << int(MsgIcon::Critical) << int(QMessageBox::Critical);
    }
    void okBoxes()
    {
        QFETCH(int, icon);
        QFETCH(int, shown);
        SeenBox seen;
        // Database errors can hold markup-like text; it must show as written.
        const QString text =
            QStringLiteral("Já existe Banco cadastrado com este código.\n\n<b>Mude</b> o código.");
        const MsgAnswer got = showAndAnswer(
            text, QStringLiteral("Duplicidade de Registro!"), MsgIcon(icon), MsgButtons::Ok,
            [](QMessageBox* box) { press(box, Qt::Key_Return); }, &seen);
        QVERIFY(!seen.unanswered);
        QCOMPARE(got, MsgAnswer::Ok);
        QCOMPARE(seen.text, text);
        QCOMPARE(seen.title, QStringLiteral("Duplicidade de Registro!"));
        QCOMPARE(int(seen.icon), shown);
        QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
    }

    // A one-word text made a box narrower than its title, which the window's
    // frame then cut.
    void titleShownWhole()
    {
        SeenBox seen;
        const QString title = QStringLiteral("Alteração de Preço pela Automação!");
        int width = 0;
        int needed = 0;
        showAndAnswer(
            QStringLiteral("Ok."), title, MsgIcon::Information, MsgButtons::Ok,
            [&](QMessageBox* box) {
                QFont bold = box->font();
                bold.setBold(true);
                needed = QFontMetrics(bold).horizontalAdvance(title);
                width = box->width();
                press(box, Qt::Key_Return);
            },
            &seen);
        QVERIFY(!seen.unanswered);
        QVERIFY2(width >= needed + 100,
                 qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
    }

    // The engine's text is for the technician: the box says its message alone,
    // and Qt's "Mostrar detalhes..." button opens the engine's words beneath it.
    void detailsBehindTheirButton()
    {
        QVERIFY(ui::loadQtTranslations());
        const QString engine =
            QStringLiteral("Duplicate entry '1-G ' for key 'PRIMARY'\nQMYSQL: Unable to execute");
        SeenBox seen;
        QStringList buttonsBefore;
        bool hiddenAtFirst = false;
        QString shownAfterClick;
        const MsgAnswer got = showAndAnswer(
            {QStringLiteral("Não foi possível incluir este registro."),
             QStringLiteral("Erro de Verificação!"), MsgIcon::Information, MsgButtons::Ok, engine},
            [&](QMessageBox* box) {
                auto* details = box->findChild<QTextEdit*>();
                hiddenAtFirst = details && !details->isVisible();
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == QStringLiteral("Mostrar detalhes...")) b->click();
                if (details && details->isVisible()) shownAfterClick = details->toPlainText();
                // Enter still answers the box from where the focus went.
                press(box, Qt::Key_Return);
            },
            &seen);
        QVERIFY(!seen.unanswered);
        QCOMPARE(got, MsgAnswer::Ok);
        QCOMPARE(seen.text, QStringLiteral("Não foi possível incluir este registro."));
        QCOMPARE(seen.detailedText, engine);
        QVERIFY(seen.buttons.contains(QStringLiteral("Mostrar detalhes...")));
        QVERIFY(hiddenAtFirst);
        QCOMPARE(shownAfterClick, engine);
    }

    void noDetailsNoButton()
    {
        SeenBox seen;
        showAndAnswer(
            QStringLiteral("Informe o código."), QStringLiteral("Atenção!"), MsgIcon::Information,
            MsgButtons::Ok, [](QMessageBox* box) { press(box, Qt::Key_Return); }, &seen);
        QVERIFY(!seen.unanswered);
        QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
        QVERIFY(seen.detailedText.isEmpty());
    }

    void plainTextShown()
    {
        SeenBox seen;
        showAndAnswer(
            QStringLiteral("a < b"), QStringLiteral("Erro de Consulta"), MsgIcon::Exclamation,
            MsgButtons::Ok,
            [&](QMessageBox* box) {
                QCOMPARE(box->textFormat(), Qt::PlainText);
                press(box, Qt::Key_Escape);
            },
            &seen);
        QVERIFY(!seen.unanswered);
        QCOMPARE(seen.text, QStringLiteral("a < b"));
    }
};

QTEST_MAIN(TstMessageBox)
#include "tst_messagebox.moc"
