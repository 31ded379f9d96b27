// A message box's title as the window manager draws it on the frame, on a
// real X display: whole, however short the message, letter for letter as on a
// window wide enough for any title.
#include "ui/desktop.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// The X server and the window manager draw in their own time, which a loaded
// machine stretches.
constexpr int kWait = 20000;

// The frame's title bar above a window, as the screen shows it; null until
// the window manager has framed the window. Its extents come from the
// window manager's own word on the window (Qt learns them in its own time).
QImage titleBar(QWidget* w)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(w->winId()),
                                          QStringLiteral("_NET_FRAME_EXTENTS")});
    if (!xprop.waitForFinished(kWait)) return {};
    // "_NET_FRAME_EXTENTS(CARDINAL) = 1, 1, 20, 4": left, right, top, bottom.
    const QString said = QString::fromLatin1(xprop.readAllStandardOutput());
    const QStringList extents = said.section(u'=', 1).split(u',', Qt::SkipEmptyParts);
    if (extents.size() != 4) return {};
    const int left = extents[0].trimmed().toInt();
    const int right = extents[1].trimmed().toInt();
    const int top = extents[2].trimmed().toInt();
    if (top <= 0) return {};
    const QRect g = w->geometry();
    return w->screen()
        ->grabWindow(0, g.x() - left, g.y() - top, g.width() + left + right, top)
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The bar once the window manager has drawn it and stopped: the same picture
// twice in a row, other than `before`.
QImage settledBar(QWidget* w, const QImage& before = {})
{
    QImage last;
    QImage settled;
    (void)QTest::qWaitFor(
        [&] {
            const QImage now = titleBar(w);
            const bool same = !now.isNull() && now == last && now != before;
            last = now;
            if (same) settled = now;
            return same;
        },
        kWait);
    return settled;
}

// The letters of the window's title as its frame shows them: the columns of
// the bar that change when the title becomes a blank (icon, buttons and
// background stay), cut out of the titled bar. Null when nothing settled.
QImage titleLetters(QWidget* w)
{
    const QString title = w->windowTitle();
    const QImage titled = settledBar(w);
    if (titled.isNull()) return {};
    w->setWindowTitle(QStringLiteral(" "));
    const QImage blank = settledBar(w, titled);
    w->setWindowTitle(title);
    if (blank.size() != titled.size()) return {};
    int first = titled.width();
    int last = -1;
    for (int y = 0; y < titled.height(); ++y)
        for (int x = 0; x < titled.width(); ++x)
            if (titled.pixel(x, y) != blank.pixel(x, y)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    if (last < first) return {};
    return titled.copy(first, 0, last - first + 1, titled.height());
}

} // namespace

class TstBoxTitle : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase() { qpx::ui::setupDesktop(); }

    void titleShownWhole_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("details");
        QTest::newRow("duplicate") << "Duplicidade de Registro!" << QString();
        QTest::newRow("refusal with details") << "Erro de Verificação!"
                                              << "Duplicate entry '1' for key 'PRIMARY'";
        QTest::newRow("price change") << "Preço Está Menor que o de Custo!" << QString();
        QTest::newRow("short title") << "Atenção!" << QString();
    }
    void titleShownWhole()
    {
        QFETCH(QString, title);
        QFETCH(QString, details);

        // The title as a window wide enough for it shows it.
        auto wide = std::make_unique<QWidget>();
        wide->setWindowTitle(title);
        wide->resize(900, 60);
        wide->show();
        wide->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(wide.get(), kWait));
        const QImage whole = titleLetters(wide.get());
        QVERIFY2(!whole.isNull(), "the wide window's title was not drawn");
        wide.reset();

        QImage shown;
        bool seen = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isActiveWindow()) return;
            poll.stop();
            seen = true;
            shown = titleLetters(box);
            box->accept();
        });
        poll.start(20);
        qpx::ui::QtMessageService boxes;
        boxes.show({QStringLiteral("Ok."), title, qpx::MsgIcon::Information, qpx::MsgButtons::Ok,
                    details});
        QVERIFY(seen);
        QVERIFY2(!shown.isNull(), "the box's title was not drawn");
        QCOMPARE(shown.width(), whole.width());
        QVERIFY(shown == whole);
    }
};

QTEST_MAIN(TstBoxTitle)
#include "tst_boxtitle.moc"
