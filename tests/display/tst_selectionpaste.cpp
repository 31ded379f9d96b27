// The X11 selection pasted with the middle button, as a user does it on a real
// display: it passes the field's rules like typed keys.
#include "ui/desktop.h"
#include "ui/textfield.h"

#include <QApplication>
#include <QClipboard>
#include <QProcess>
#include <QTest>
#include <memory>

using qpx::ui::TextField;

// The X server and the window manager pass clicks and activations on in their
// own time, which a loaded machine stretches.
constexpr int kWait = 20000;

class TstSelectionPaste : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        qpx::ui::setupDesktop();
        QVERIFY(QGuiApplication::clipboard()->supportsSelection());
    }

    void middleButton_data()
    {
        QTest::addColumn<bool>("digitsOnly");
        QTest::addColumn<bool>("upperCase");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("text");
        QTest::newRow("digits only") << true << false << "12ab"
                                     << "12";
        QTest::newRow("upper case, typing limit") << false << true << "banco do brasil"
                                                  << "BAN";
    }
    void middleButton()
    {
        QFETCH(bool, digitsOnly);
        QFETCH(bool, upperCase);
        QFETCH(QString, selection);
        QFETCH(QString, text);
        auto window = std::make_unique<QWidget>();
        window->resize(300, 100);
        auto* field = new TextField(3, window.get());
        field->setGeometry(20, 30, 200, 24);
        field->setDigitsOnly(digitsOnly);
        field->setUpperCase(upperCase);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QGuiApplication::clipboard()->setText(selection, QClipboard::Selection);
        const QPoint at = field->mapToGlobal(QPoint(100, 12));
        QCOMPARE(QProcess::execute(QStringLiteral("xdotool"),
                                   {QStringLiteral("mousemove"), QString::number(at.x()),
                                    QString::number(at.y()), QStringLiteral("click"),
                                    QStringLiteral("2")}),
                 0);
        QTRY_VERIFY_WITH_TIMEOUT(!field->text().isEmpty(), kWait);
        QTest::qWait(100);
        QCOMPARE(field->text(), text);
    }
};

QTEST_MAIN(TstSelectionPaste)
#include "tst_selectionpaste.moc"
