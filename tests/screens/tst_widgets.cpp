// The widget layer as a user meets it: typing into fields, choosing in lists,
// pressing buttons by mnemonic, Enter and Escape, on the offscreen platform.
#include "ui/desktop.h"
#include "ui/lists.h"
#include "ui/picturebutton.h"
#include "ui/textfield.h"
#include "ui/units.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QHash>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

using namespace qpx;
using namespace qpx::ui;

namespace {

// A shown, active top-level window holding the widgets under test, so that
// focus and shortcuts behave as on a desktop.
// Sees every key press before the widgets do, as a screen's key handling
// does; `take` returns true for the keys it uses.
class KeyWatch : public QObject
{
  public:
    // As a filter on the application it is asked before an event reaches its receiver, whatever
    // object that is. Qt forgets a filter when it is destroyed, so a local KeyWatch stops watching
    // at the end of its scope.
    explicit KeyWatch(std::function<bool(QObject*, QKeyEvent*)> take) : m_take(std::move(take))
    {
        qApp->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* obj, QEvent* e) override
    {
        // The type is tested first, which makes the cast valid and keeps other events away from
        // `take`. One press can pass here more than once, for the window and then for the widget,
        // so `take` has to look at the object too. Returning true ends the event there.
        return e->type() == QEvent::KeyPress && m_take(obj, static_cast<QKeyEvent*>(e));
    }

  private:
    std::function<bool(QObject*, QKeyEvent*)> m_take;
};

// Owns the top-level widget; the controls a test creates with it as parent are deleted along with
// it. A test builds its controls first, calls show() inside a QVERIFY, and only then gives focus
// or sends keys.
struct Window
{
    std::unique_ptr<QWidget> widget = std::make_unique<QWidget>();

    Window() { widget->resize(600, 400); }
    // Returns false if the window does not become active within Qt Test's waiting time. Without an
    // active window setFocus() gives no widget the real focus, so tests must stop on false.
    bool show()
    {
        widget->show();
        QApplication::setActiveWindow(widget.get());
        return QTest::qWaitForWindowActive(widget.get());
    }
};

// A key as the X11 platform delivers it, by name: "Delete" carries the text
// "\x7f", Ctrl+V "\x16", Home and the arrows none; a single character is that
// key with its text.
struct Stroke
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // What an editing field would insert. For control keys it holds the control character, which
    // is why a field has to tell such text from typed text.
    QString text;
};

// Looks the name up in the table first and takes anything else as a character, using its first one
// only. The name must not be empty. "m" becomes Key_M with the text "m" and no modifier, "M" the
// same key with Shift.
Stroke stroke(const QString& name)
{
    static const QHash<QString, Stroke> named = {
        {"Home", {Qt::Key_Home, Qt::NoModifier, {}}},
        {"End", {Qt::Key_End, Qt::NoModifier, {}}},
        {"Left", {Qt::Key_Left, Qt::NoModifier, {}}},
        {"Right", {Qt::Key_Right, Qt::NoModifier, {}}},
        {"Shift+Home", {Qt::Key_Home, Qt::ShiftModifier, {}}},
        {"Delete", {Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f")}},
        {"Backspace", {Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b")}},
        {"Ctrl+A", {Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01")}},
        {"Ctrl+C", {Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03")}},
        {"Ctrl+V", {Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16")}},
        {"Ctrl+X", {Qt::Key_X, Qt::ControlModifier, QStringLiteral("\x18")}},
        {"Ctrl+Z", {Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a")}},
        {"Shift+Insert", {Qt::Key_Insert, Qt::ShiftModifier, {}}},
        {"Ctrl+Insert", {Qt::Key_Insert, Qt::ControlModifier, {}}},
    };
    if (named.contains(name)) return named.value(name);
    const QChar c = name.at(0);
    const Qt::KeyboardModifiers shift = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
    // Qt's key codes for ASCII characters equal the code of the character, in upper case for
    // letters: "a" gives 0x41, Key_A, and "7" gives 0x37, Key_7. The text keeps the case as given.
    return {Qt::Key(c.toUpper().unicode()), shift, QString(c)};
}

// Sends the keys to the window, which hands them to its focused control.
void press(QWidget* window, const QStringList& keys)
{
    // Each stroke goes to the window and not to a field, so it takes the usual path through
    // shortcuts and focus. If one key moves the focus, the next key lands in the new control.
    for (const QString& name : keys) {
        const Stroke s = stroke(name);
        QTest::sendKeyEvent(QTest::Press, window->windowHandle(), s.key, s.text, s.modifiers);
        QTest::sendKeyEvent(QTest::Release, window->windowHandle(), s.key, s.text, s.modifiers);
    }
}

// The field's rules by the letters of `rules`: d digits only, u upper case.
TextField* newField(const QString& rules, int limit, QWidget* parent)
{
    // Rules not named are switched off explicitly, so an empty `rules` gives a field with only its
    // limit. The parent owns the field.
    auto* field = new TextField(limit, parent);
    field->setDigitsOnly(rules.contains(u'd'));
    field->setUpperCase(rules.contains(u'u'));
    return field;
}

// True as soon as one pixel is not fully transparent. The image must also have exactly the side
// asked for, so an icon that only offers something smaller fails even if it draws well.
bool hasVisiblePixels(const QIcon& icon, int side = 32, QIcon::Mode mode = QIcon::Normal)
{
    const QImage image = icon.pixmap(QSize(side, side), mode).toImage();
    // QIcon may return a pixmap smaller than the size requested, and an empty icon gives one of 0
    // by 0; both end here.
    if (image.size() != QSize(side, side)) return false;
    if (image.isNull()) return false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) return true;
    return false;
}

} // namespace

// Most tests come in pairs, a _data function giving rows and a test that fetches them and builds
// fresh widgets for each row. Qt Test runs the slots in the order of declaration, which matters
// because desktop() changes the application for whatever runs after it.
class TstWidgets : public QObject
{
    Q_OBJECT

  private slots:
    void screenUnits()
    {
        // The offscreen display has the 96 DPI of a common desktop: 15 twips a pixel.
        QCOMPARE(logicalDpi(Qt::Horizontal), 96.0);
        QCOMPARE(twipsToPixels(1440), 96);
        QCOMPARE(pixelsToTwips(96), 1440);

        QWidget screen;
        setupScreen(&screen, QStringLiteral("cadastro_banco"), QStringLiteral("Cadastro de Bancos"),
                    6135, 4695);
        QCOMPARE(screen.objectName(), QStringLiteral("cadastro_banco"));
        QCOMPARE(screen.windowTitle(), QStringLiteral("Cadastro de Bancos"));
        // At 15 twips a pixel, 6135 / 15 = 409 and 4695 / 15 = 313.
        QCOMPARE(screen.size(), QSize(409, 313));
        QVERIFY(!screen.windowIcon().isNull());

        // A child on the stack has to be declared after its parent: it is destroyed first and
        // leaves the parent's list of children, so the parent does not delete it a second time.
        QLineEdit field(&screen);
        place(&field, 1740, 660, 3975, 285);
        // 1740 / 15 = 116, 660 / 15 = 44, 3975 / 15 = 265 and 285 / 15 = 19. Every value divides
        // evenly, so no rounding is involved.
        QCOMPARE(field.geometry(), QRect(116, 44, 265, 19));
    }

    void textFieldMaxLength_data()
    {
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::newRow("code of 3") << 3 << "12345"
                                   << "123";
        QTest::newRow("name of 40") << 40 << "Banco do Brasil"
                                    << "Banco do Brasil";
        QTest::newRow("one letter") << 1 << "MF"
                                    << "M";
    }
    void textFieldMaxLength()
    {
        QFETCH(int, maxLength);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        Window w;
        auto* field = new TextField(maxLength, w.widget.get());
        QVERIFY(w.show());
        field->setFocus();
        QTest::keyClicks(field, typed);
        QCOMPARE(field->text(), text);
    }

    void selectAllOnEntry_data()
    {
        QTest::addColumn<bool>("selectAll");
        // Carries the enum below as an int; the enum is local to this function, so
        // selectAllOnEntry() switches on the plain numbers 0 to 5 in the same order.
        QTest::addColumn<int>("how");
        QTest::addColumn<QString>("text");
        // Typing 7 into a field holding 42 that was entered one way or another.
        enum { ByProgram, ByTab, ByMouse, ByWindowBack, ByMnemonic, SetWhileIn };
        QTest::newRow("program focus") << true << int(ByProgram) << "7";
        QTest::newRow("tab") << true << int(ByTab) << "7";
        QTest::newRow("mouse") << true << int(ByMouse) << "7";
        QTest::newRow("window back after a box") << true << int(ByWindowBack) << "7";
        QTest::newRow("label mnemonic") << true << int(ByMnemonic) << "7";
        QTest::newRow("text set while in it") << true << int(SetWhileIn) << "7";
        // A text the program put in shows from its start, where typing then goes.
        QTest::newRow("off, program focus") << false << int(ByProgram) << "742";
        // With no selection the 7 goes in where the cursor stands. A first entry finds it at the
        // start, giving 742, but here case 3 had moved it behind the 42 and coming back leaves it
        // there, giving 427.
        QTest::newRow("off, window back") << false << int(ByWindowBack) << "427";
    }
    void selectAllOnEntry()
    {
        QFETCH(bool, selectAll);
        QFETCH(int, how);
        QFETCH(QString, text);
        Window w;
        auto* before = new QLineEdit(w.widget.get());
        auto* label = new QLabel(QStringLiteral("Có&digo"), w.widget.get());
        // A limit of 3 leaves room for one digit beside "42", so the rows without selection can
        // show where the 7 landed.
        auto* field = new TextField(3, w.widget.get());
        label->move(0, 80);
        // The buddy makes Alt+D, the letter after the & in "Có&digo", put the focus in the field.
        label->setBuddy(field);
        field->move(0, 40);
        field->setText(QStringLiteral("42"));
        field->setSelectAllOnEntry(selectAll);
        QVERIFY(w.show());
        // The focus starts elsewhere, so that each case really enters the field.
        before->setFocus();
        // The numbers follow the enum of the _data function: 0 program focus, 1 Tab, 2 mouse, 3
        // window back, 4 mnemonic, 5 text set while in the field. A new case must be added in both
        // places.
        switch (how) {
        case 0:
            field->setFocus();
            break;
        case 1:
            QTest::keyClick(before, Qt::Key_Tab);
            break;
        case 2:
            QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(2, field->height() / 2));
            break;
        case 3: {
            // The field had the focus when a message box took the window's
            // activation; closing the box gives the activation back.
            field->setFocus();
            // Removes the selection and puts the cursor behind the 42. After the box closes, a
            // result of 7 can then come only from a new selection made on the way back.
            field->end(false);
            // The box has no parent, which makes it a window of its own that can take the
            // activation.
            QWidget box;
            box.show();
            QApplication::setActiveWindow(&box);
            QVERIFY(QTest::qWaitForWindowActive(&box));
            box.close();
            QApplication::setActiveWindow(w.widget.get());
            QVERIFY(QTest::qWaitForWindowActive(w.widget.get()));
            break;
        }
        case 4:
            QTest::keyClick(w.widget->windowHandle(), Qt::Key_D, Qt::AltModifier);
            break;
        case 5:
            // The field is entered while empty, when there is nothing to select. The selection
            // that lets 7 replace 42 must therefore come from setText() on a focused field.
            field->clear();
            field->setFocus();
            field->setText(QStringLiteral("42"));
            break;
        }
        QTRY_VERIFY(field->hasFocus());
        // Lets whatever was posted during the entry be handled before the 7 is typed, so the digit
        // meets the final selection and cursor.
        QCoreApplication::processEvents();
        QTest::keyClicks(field, QStringLiteral("7"));
        QCOMPARE(field->text(), text);
    }

    void editingKeys_data()
    {
        QTest::addColumn<QString>("rules");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("text");
        // A code field showing the proposed "02", the cursor at its start.
        QTest::newRow("Delete then a digit") << "d"
                                             << "02" << QStringList{"Delete", "7"} << "72";
        // Backspace at the end takes the 2 away, leaving "0", and the 5 makes "05".
        QTest::newRow("End, Backspace") << "d"
                                        << "02" << QStringList{"End", "Backspace", "5"} << "05";
        // Two steps right reach the end, one left stops between 0 and 2, and the 9 goes in there.
        QTest::newRow("arrows") << "d"
                                << "02" << QStringList{"Right", "Right", "Left", "9"} << "092";
        // The four refused keys neither change the text nor use up room: the 7 still fits as the
        // third character.
        QTest::newRow("letters, signs and blank dropped")
            << "d"
            << "02" << QStringList{"a", "-", ",", " ", "End", "7"} << "027";
        QTest::newRow("select all and type") << "d"
                                             << "02" << QStringList{"Ctrl+A", "5"} << "5";
        QTest::newRow("cut and undo") << "d"
                                      << "02" << QStringList{"Ctrl+A", "Ctrl+X", "Ctrl+Z"} << "02";
        // Ctrl+V is a dropped control key in a code field; Shift+Insert pastes.
        QTest::newRow("copy and paste back")
            << "d"
            << "02" << QStringList{"Ctrl+A", "Ctrl+C", "End", "Shift+Insert"} << "020";
        // Letters are raised as they go in, and the cursor stays usable in the middle: "MF", then
        // Left, then x gives "MXF".
        QTest::newRow("upper case") << "u"
                                    << "" << QStringList{"m", "f", "Left", "x"} << "MXF";
        QTest::newRow("upper case, Delete") << "u"
                                            << "AB" << QStringList{"Delete", "c"} << "CB";
    }
    void editingKeys()
    {
        QFETCH(QString, rules);
        QFETCH(QString, shown);
        QFETCH(QStringList, keys);
        QFETCH(QString, text);
        Window w;
        // The limit of 3 decides the copy and paste row: after "02" there is room for one more
        // character, so only the 0 of the pasted "02" goes in, giving "020".
        auto* field = newField(rules, 3, w.widget.get());
        QVERIFY(w.show());
        field->setText(shown);
        field->setFocus();
        // The rows count on this start. In the first one Delete takes the 0 and not the 2, and the
        // 7 goes in before what is left, giving "72".
        QCOMPARE(field->cursorPosition(), 0);
        press(w.widget.get(), keys);
        QCOMPARE(field->text(), text);
    }

    void pastedAndDroppedText_data()
    {
        QTest::addColumn<QString>("rules");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("incoming");
        QTest::addColumn<QString>("text");
        QTest::newRow("digits only") << "d" << 3 << ""
                                     << "12ab"
                                     << "12";
        // Refused characters are skipped one by one and do not end the paste: of " 1.2-3 " the
        // digits 1, 2 and 3 all arrive.
        QTest::newRow("digits among signs") << "d" << 6 << ""
                                            << " 1.2-3 "
                                            << "123";
        // A text with nothing usable leaves the field as it was; the old 7 is neither replaced nor
        // cleared.
        QTest::newRow("no digit at all") << "d" << 3 << "7"
                                         << "ab"
                                         << "7";
        // Two of the five places are taken, so the first three incoming characters fit and the
        // rest is cut off.
        QTest::newRow("typing limit") << "" << 5 << "ab"
                                      << "cdefgh"
                                      << "abcde";
        QTest::newRow("full field") << "" << 3 << "abc"
                                    << "d"
                                    << "abc";
        QTest::newRow("upper case") << "u" << 10 << ""
                                    << "São Paulo"
                                    << "SÃO PAULO";
        QTest::newRow("first line only") << "" << 40 << ""
                                         << "Banco\nAgência 1"
                                         << "Banco";
    }
    void pastedAndDroppedText()
    {
        QFETCH(QString, rules);
        QFETCH(int, limit);
        QFETCH(QString, shown);
        QFETCH(QString, incoming);
        QFETCH(QString, text);
        // Each way a text comes in other than by typing it.
        const QStringList ways{"Ctrl+V", "Shift+Insert", "menu", "drop", "input method"};
        // Each way gets a new window and field, so that what one way left behind cannot help the
        // next.
        for (const QString& way : ways) {
            Window w;
            auto* field = newField(rules, limit, w.widget.get());
            QVERIFY(w.show());
            field->setText(shown);
            field->setFocus();
            // Puts the cursor behind the shown text without selecting it; otherwise the incoming
            // text would go before it or replace it.
            field->end(false);
            QGuiApplication::clipboard()->setText(incoming);
            if (way == QLatin1String("menu")) {
                QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(2, 2),
                                            field->mapToGlobal(QPoint(2, 2)));
                QApplication::sendEvent(field, &menuEvent);
                QMenu* menu = nullptr;
                // Sending the event does not promise an open menu at once, so the popup is polled
                // for. The assignment inside the condition keeps the pointer found by the last
                // try.
                QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
                QAction* paste = nullptr;
                // The entry that names the paste shortcut.
                const QString pasteKeys =
                    QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
                // A menu entry holds its shortcut after a tab. Comparing that part finds the paste
                // entry in whatever language the label is.
                for (QAction* a : menu->actions())
                    if (a->text().section(u'\t', 1) == pasteKeys) paste = a;
                QVERIFY(paste);
                menu->close();
                paste->trigger();
            } else if (way == QLatin1String("drop")) {
                // Both drag events only point to this object and do not own it, so it has to
                // outlive them.
                QMimeData data;
                data.setText(incoming);
                // A drop lands at the character under the pointer, so the point is near the right
                // edge, behind the text already shown.
                const QPointF at(field->width() - 2, field->height() / 2);
                QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
                QApplication::sendEvent(field, &enter);
                QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
                QApplication::sendEvent(field, &drop);
            } else if (way == QLatin1String("input method")) {
                // An input method delivers finished text as a commit string with no key event, so
                // rules applied only to key presses would miss it.
                QInputMethodEvent commit;
                commit.setCommitString(incoming);
                QApplication::sendEvent(field, &commit);
            } else {
                // The two ways left over are spelled as stroke names, so they go to press()
                // unchanged.
                press(w.widget.get(), {way});
            }
            // A code field drops Ctrl+V like any other control key; the text
            // pasted by the other ways is filtered.
            const bool dropped = way == QLatin1String("Ctrl+V") && rules.contains(u'd');
            // With "12ab" into an empty digits field, Ctrl+V must leave it empty, while the other
            // four ways must give "12".
            const QString expected = dropped ? shown : text;
            // One data row covers five ways, so the message names the way that failed next to the
            // text it left.
            QVERIFY2(field->text() == expected,
                     qPrintable(way + QStringLiteral(": ") + field->text()));
        }
    }

    void programTextShownWhole_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("rules");
        QTest::addColumn<QString>("stored");
        QTest::newRow("code 100 in a field of 2") << 2 << "d"
                                                  << "100";
        QTest::newRow("formatted measure") << 6 << ""
                                           << "123.456";
        QTest::newRow("name longer than the field") << 5 << ""
                                                    << "Banco do Brasil";
    }
    void programTextShownWhole()
    {
        // What the program shows or proposes appears whole; the limit binds
        // only what the user types.
        QFETCH(int, limit);
        QFETCH(QString, rules);
        QFETCH(QString, stored);
        Window w;
        auto* field = newField(rules, limit, w.widget.get());
        QVERIFY(w.show());
        // QLineEdit by itself cuts a text set by the program to its maximum length, which would
        // turn 100 into 10 in a field of 2 and show a wrong code.
        field->setText(stored);
        QCOMPARE(field->text(), stored);
        QCOMPARE(field->maxLength(), limit);
        field->setFocus();
        // The field is already over its limit, so the 1 is refused; the attempt must not cut the
        // stored text down to the limit either.
        press(w.widget.get(), {"End", "1"});
        QCOMPARE(field->text(), stored);
        // Typing over a selection frees its places first, so one character fits again and the
        // limit counts from there.
        press(w.widget.get(), {"Ctrl+A", "1"});
        QCOMPARE(field->text(), QStringLiteral("1"));
    }

    void programTextShownFromItsStart_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("read-only") << "read-only";
        QTest::newRow("disabled") << "disabled";
        QTest::newRow("enabled, not in it") << "enabled";
        QTest::newRow("in it") << "focused";
    }
    void programTextShownFromItsStart()
    {
        QFETCH(QString, state);
        Window w;
        auto* other = new QLineEdit(w.widget.get());
        auto* field = new TextField(40, w.widget.get());
        place(field, 1740, 660, 3975, 285);
        QVERIFY(w.show());
        other->setFocus();
        field->setReadOnly(state == QLatin1String("read-only"));
        field->setEnabled(state != QLatin1String("disabled"));
        if (state == QLatin1String("focused")) field->setFocus();
        // The 26 letters, 10 digits and 4 small letters make 40 characters, the field's whole
        // limit.
        const QString name = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd");
        field->setText(name);
        QCOMPARE(field->cursorPosition(), 0);
        // The same text again, after the user went to its end.
        field->end(false);
        // Setting an equal text must move the cursor as well. A shortcut that returned early when
        // nothing changed would leave it at the end.
        field->setText(name);
        QCOMPARE(field->cursorPosition(), 0);
        // What the user sees starts with the first letter.
        QImage shown = field->grab().toImage();
        // A plain line edit with the same text, place and state and its cursor at 0 shows what the
        // field should look like, so the check covers the visible scroll position and not only the
        // cursor number.
        QLineEdit reference(name, w.widget.get());
        reference.setGeometry(field->geometry());
        reference.setReadOnly(field->isReadOnly());
        reference.setEnabled(field->isEnabled());
        reference.setCursorPosition(0);
        reference.show();
        // A field with the focus may draw a cursor or frame that the reference lacks, so the focus
        // is given up and the picture taken again before comparing.
        field->clearFocus();
        shown = field->grab().toImage();
        QCOMPARE(shown, reference.grab().toImage());
    }

    void maskedTyping_data()
    {
        // In the masks # takes a digit, A takes a letter or digit, and the other characters are
        // fixed. An open place shows as an underscore in `masked`; `clip` is the typed characters
        // alone, without fixed ones or prompts.
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("masked");
        QTest::addColumn<QString>("clip");
        QTest::addColumn<bool>("complete");
        // Only the eight digits are typed; the typing steps over each slash by itself.
        QTest::newRow("date") << "##/##/####"
                              << "12032000"
                              << "12/03/2000"
                              << "12032000" << true;
        // A refused character uses no place: the a between 1 and 2 is lost and the 2 still goes
        // into the second place.
        QTest::newRow("date, letters dropped") << "##/##/####"
                                               << "1a2-"
                                               << "12/__/____"
                                               << "12" << false;
        // keyClicks() sends "\b" as the Backspace key, which turns the place of the 3 back into a
        // prompt.
        QTest::newRow("date, backspace") << "##/##/####"
                                         << "123\b"
                                         << "12/__/____"
                                         << "12" << false;
        // Once all eight places are full, the two extra digits are dropped and do not overwrite
        // anything.
        QTest::newRow("date, too many") << "##/##/####"
                                        << "1203200099"
                                        << "12/03/2000"
                                        << "12032000" << true;
        QTest::newRow("nothing") << "##/##/####"
                                 << ""
                                 << "__/__/____"
                                 << "" << false;
        QTest::newRow("cep") << "##.###-###"
                             << "70123456"
                             << "70.123-456"
                             << "70123456" << true;
        QTest::newRow("phone") << "(###) ###-####"
                               << "0615551234"
                               << "(061) 555-1234"
                               << "0615551234" << true;
        QTest::newRow("cnpj") << "##.###.###/####-##"
                              << "12345678000195"
                              << "12.345.678/0001-95"
                              << "12345678000195" << true;
        // Since July 2026 a CNPJ may carry letters in its first twelve places.
        QTest::newRow("cnpj with letters") << "AA.AAA.AAA/AAAA-##"
                                           << "12abc34501de35"
                                           << "12.ABC.345/01DE-35"
                                           << "12ABC34501DE35" << true;
        // The last two places are # and not A, so x and y are refused. The prompts stay and the
        // field is not complete.
        QTest::newRow("cnpj, letters where digits go") << "AA.AAA.AAA/AAAA-##"
                                                       << "12ABC34501DExy"
                                                       << "12.ABC.345/01DE-__"
                                                       << "12ABC34501DE" << false;
        QTest::newRow("cnpj, signs dropped") << "AA.AAA.AAA/AAAA-##"
                                             << "1*2 a"
                                             << "12.A__.___/____-__"
                                             << "12A" << false;
        QTest::newRow("month") << "##/####"
                               << "032000"
                               << "03/2000"
                               << "032000" << true;
        QTest::newRow("hour") << "##:##"
                              << "083"
                              << "08:3_"
                              << "083" << false;
    }
    void maskedTyping()
    {
        QFETCH(QString, mask);
        QFETCH(QString, typed);
        QFETCH(QString, masked);
        QFETCH(QString, clip);
        QFETCH(bool, complete);
        Window w;
        auto* field = new MaskedEdit(mask, w.widget.get());
        QVERIFY(w.show());
        field->clear();
        field->setFocus();
        QTest::keyClicks(field, typed);
        QCOMPARE(field->maskedText(), masked);
        QCOMPARE(field->clipText(), clip);
        QCOMPARE(field->isComplete(), complete);
        // Only the row that types nothing expects the empty form; one filled place is enough to
        // end it.
        QCOMPARE(field->isEmptyForm(), clip.isEmpty());
        // The length counts the fixed characters too: 10 for a date, although only eight digits
        // are typed.
        QCOMPARE(field->maxLength(), mask.size());
    }

    void maskedStoredText_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("masked");
        QTest::addColumn<QString>("clip");
        QTest::newRow("with literals") << "(###) ###-####"
                                       << "(061) 555-1234"
                                       << "(061) 555-1234"
                                       << "0615551234";
        QTest::newRow("bare digits") << "(###) ###-####"
                                     << "0615551234"
                                     << "(061) 555-1234"
                                     << "0615551234";
        // A prompt inside the stored text keeps its place in the field, but clipText() closes the
        // gap: "12/__/2000" gives "122000", from which the missing month can no longer be seen.
        QTest::newRow("with prompts") << "##/##/####"
                                      << "12/__/2000"
                                      << "12/__/2000"
                                      << "122000";
        QTest::newRow("empty form") << "##.###-###"
                                    << "__.___-___"
                                    << "__.___-___"
                                    << "";
        QTest::newRow("empty text") << "##.###-###"
                                    << ""
                                    << "__.___-___"
                                    << "";
        QTest::newRow("cnpj with letters") << "AA.AAA.AAA/AAAA-##"
                                           << "12.abc.345/01de-35"
                                           << "12.ABC.345/01DE-35"
                                           << "12ABC34501DE35";
    }
    void maskedStoredText()
    {
        QFETCH(QString, mask);
        QFETCH(QString, stored);
        QFETCH(QString, masked);
        QFETCH(QString, clip);
        // Stored text goes in by program, so this field needs no window and no focus.
        MaskedEdit field(mask);
        // The expected form comes from the mask itself, each # or A turned into an underscore:
        // "##.###-###" gives "__.___-___".
        QCOMPARE(
            field.emptyForm(),
            QString(mask).replace(QRegularExpression(QStringLiteral("[#A]")), QStringLiteral("_")));
        field.setMaskedText(stored);
        QCOMPARE(field.maskedText(), masked);
        QCOMPARE(field.clipText(), clip);
    }

    void maskedEmptiedTakesTypingFromTheStart_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("clear") << 0;
        QTest::newRow("empty masked text") << 1;
        QTest::newRow("line edit setText") << 2;
    }
    void maskedEmptiedTakesTypingFromTheStart()
    {
        // A field emptied by the screen (a new record) and then given the focus
        // takes typing from its first place, not after the old text.
        QFETCH(int, how);
        Window w;
        auto* before = new QLineEdit(w.widget.get());
        auto* field = new MaskedEdit(QStringLiteral("##/##/####"), w.widget.get());
        field->move(0, 40);
        QVERIFY(w.show());
        before->setFocus();
        // Filling the field first may leave its cursor far to the right. Emptying it must bring
        // the cursor back as well, or 3112 would start at a later place.
        field->setMaskedText(QStringLiteral("01/01/1999"));
        if (how == 0)
            field->clear();
        else if (how == 1)
            field->setMaskedText(QString());
        else
            field->setText(QString());
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("3112"));
        // Four digits fill day and month, and the year keeps its prompts; nothing of 01/01/1999 is
        // left.
        QCOMPARE(field->maskedText(), QStringLiteral("31/12/____"));
    }

    void maskedValues_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        // The year 2000 was a leap year, so 29 February exists and the date is valid.
        QTest::newRow("valid date") << "##/##/####"
                                    << "dd/mm/yyyy"
                                    << "29022000" << QDate(2000, 2, 29) << QTime();
        QTest::newRow("no such day") << "##/##/####"
                                     << "dd/mm/yyyy"
                                     << "31022000" << QDate() << QTime();
        // Six digits give 31/01/20__. With places open in the year no date is made of it, not even
        // a guess at the year.
        QTest::newRow("incomplete date") << "##/##/####"
                                         << "dd/mm/yyyy"
                                         << "310120" << QDate() << QTime();
        // A mask without a day gives the first of the month, so 03/2000 becomes 1 March 2000.
        QTest::newRow("month") << "##/####"
                               << "mm/yyyy"
                               << "032000" << QDate(2000, 3, 1) << QTime();
        QTest::newRow("hour") << "##:##"
                              << "hh:mm"
                              << "0830" << QDate() << QTime(8, 30);
        QTest::newRow("no such hour") << "##:##"
                                      << "hh:mm"
                                      << "2460" << QDate() << QTime();
    }
    void maskedValues()
    {
        QFETCH(QString, mask);
        QFETCH(QString, format);
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        Window w;
        auto* field = new MaskedEdit(mask, w.widget.get());
        // In these formats mm is the month beside yyyy and the minutes beside hh. Qt's own formats
        // write the month MM, so the string cannot be handed to QDate or QTime as it is.
        field->setDisplayFormat(format);
        QVERIFY(w.show());
        field->setFocus();
        QTest::keyClicks(field, typed);
        // Both values are checked in every row: where one is not expected the row holds an invalid
        // QDate or QTime, and an hour field must not produce a date.
        QCOMPARE(field->date(), date);
        QCOMPARE(field->time(), time);
        // Writes the date back and expects the very text that was typed, so reading and writing
        // agree. An invalid date is left out, as it would give the empty form and not the typed
        // 31/02/2000.
        if (date.isValid()) {
            const QString typedForm = field->maskedText();
            field->setDate(date);
            QCOMPARE(field->maskedText(), typedForm);
        }
    }

    void maskedWritesValues()
    {
        MaskedEdit date(QStringLiteral("##/##/####"));
        date.setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
        date.setDate(QDate(2000, 3, 12));
        QCOMPARE(date.maskedText(), QStringLiteral("12/03/2000"));
        // An invalid date is how a caller clears the field; it must remove the earlier 12/03/2000
        // and leave prompts only.
        date.setDate(QDate());
        QCOMPARE(date.maskedText(), QStringLiteral("__/__/____"));

        MaskedEdit month(QStringLiteral("##/####"));
        month.setDisplayFormat(QStringLiteral("mm/yyyy"));
        month.setDate(QDate(2024, 11, 1));
        QCOMPARE(month.maskedText(), QStringLiteral("11/2024"));

        MaskedEdit hour(QStringLiteral("##:##"));
        hour.setDisplayFormat(QStringLiteral("hh:mm"));
        hour.setTime(QTime(18, 5));
        QCOMPARE(hour.maskedText(), QStringLiteral("18:05"));
    }

    void dropDownListItemData()
    {
        Window w;
        auto* list = new DropDownList(w.widget.get());
        const QStringList names{"Operador", "Gerente", "Supervisor"};
        for (int i = 0; i < names.size(); ++i)
            list->addItem(names.at(i), (i + 1) * 10);
        // A combo box selects its first item when that is added, so the list has to be set back to
        // no choice.
        list->setCurrentIndex(-1);
        QVERIFY(w.show());

        QCOMPARE(list->currentIndex(), -1);
        // No choice and an index outside the list, like 7 below, both read as 0. A caller cannot
        // tell them from an item whose own number is 0.
        QCOMPARE(list->currentItemData(), 0);
        QCOMPARE(list->itemData(2), 30);
        QCOMPARE(list->itemData(7), 0);

        QVERIFY(list->selectItemData(20));
        QCOMPARE(list->currentText(), QStringLiteral("Gerente"));
        QCOMPARE(list->currentItemData(), 20);

        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentText(), QStringLiteral("Supervisor"));
        QCOMPARE(list->currentItemData(), 30);

        // Asking for a number that is not in the list also removes the present choice, so the list
        // never goes on showing an item that was not asked for.
        QVERIFY(!list->selectItemData(99));
        QCOMPARE(list->currentIndex(), -1);
        QCOMPARE(list->currentItemData(), 0);
    }

    void dropDownOpensOnEntry_data()
    {
        QTest::addColumn<bool>("on");
        QTest::newRow("opens") << true;
        QTest::newRow("stays closed") << false;
    }
    void dropDownOpensOnEntry()
    {
        QFETCH(bool, on);
        Window w;
        auto* before = new QLineEdit(w.widget.get());
        auto* list = new DropDownList(w.widget.get());
        list->move(0, 40);
        for (int i = 0; i <= 5; ++i)
            list->addItem(QString::number(i), i);
        list->setDropDownOnFocus(on);
        QVERIFY(w.show());
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        // An open popup may hold the focus in place of the list, so either sign counts as having
        // arrived.
        QTRY_VERIFY(list->hasFocus() || list->view()->isVisible());
        // The closed case has nothing to wait for, so a fixed pause gives a popup time to appear
        // before its absence is believed.
        QTest::qWait(50);
        QCOMPARE(list->view()->isVisible(), on);
        list->hidePopup();
    }

    // Enter in an open list chooses the item and moves on in the same press,
    // as a screen moves on with Enter out of any field; Escape there chooses
    // nothing and stays. Both kinds of list, the data-bound one fed by a query.
    void enterInOpenListChoosesAndMovesOn_data()
    {
        QTest::addColumn<bool>("dataBound");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<bool>("movesOn");
        const int none = int(Qt::NoModifier);
        // The list starts at item 0 and Down marks item 1, so Enter must leave 1 chosen, while
        // Escape must leave 0 although 1 was marked.
        QTest::newRow("list, Return") << false << int(Qt::Key_Return) << none << 1 << true;
        QTest::newRow("list, keypad Enter")
            << false << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1 << true;
        QTest::newRow("list, Escape") << false << int(Qt::Key_Escape) << none << 0 << false;
        QTest::newRow("data list, Return") << true << int(Qt::Key_Return) << none << 1 << true;
        QTest::newRow("data list, Escape") << true << int(Qt::Key_Escape) << none << 0 << false;
    }
    void enterInOpenListChoosesAndMovesOn()
    {
        QFETCH(bool, dataBound);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, chosen);
        QFETCH(bool, movesOn);
        QTemporaryDir dir;
        const QString connection = QStringLiteral("enter-list");
        // Made before the inner block, so it runs after the connection, query and widgets there
        // are gone, also when a check returns early. Qt warns if a connection is removed while
        // still in use. The directory was made earlier still, so the file is deleted last.
        const auto forget = qScopeGuard([&] { QSqlDatabase::removeDatabase(connection); });
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(dir.filePath(QStringLiteral("lists.db")));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE Contas (Codigo INTEGER, Nome TEXT)")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO Contas VALUES (7, 'Combustíveis'), "
                                          "(8, 'Conveniência'), (9, 'Outras')")));

            Window w;
            QComboBox* list = nullptr;
            if (dataBound) {
                auto* combo = new DataCombo(w.widget.get());
                combo->setRecordSource(
                    db, QStringLiteral("SELECT Codigo, Nome FROM Contas ORDER BY Nome"));
                combo->setListField(QStringLiteral("Nome"));
                combo->setBoundColumn(QStringLiteral("Codigo"));
                // The data-bound list is empty until refresh() has run its query; ordered by name
                // its items are Combustíveis, Conveniência and Outras.
                QVERIFY(combo->refresh());
                list = combo;
            } else {
                auto* plain = new DropDownList(w.widget.get());
                for (int i = 0; i < 3; ++i)
                    plain->addItem(QString::number(i), i);
                list = plain;
            }
            list->setCurrentIndex(0);
            auto* next = new QLineEdit(w.widget.get());
            list->move(0, 0);
            next->move(0, 60);
            // The screen's part: Enter out of the list moves to the next field.
            int entersSeen = 0;
            // Counts only an Enter that reaches the list itself, not the one the popup receives.
            // The lambda refers to `list`, `next` and `entersSeen`, so they are declared first and
            // outlive the filter.
            KeyWatch screen([&](QObject* obj, QKeyEvent* e) {
                if (obj != list || (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter))
                    return false;
                ++entersSeen;
                next->setFocus(Qt::TabFocusReason);
                return true;
            });
            QVERIFY(w.show());
            list->setFocus();
            QTest::keyClick(w.widget->windowHandle(), Qt::Key_Down, Qt::AltModifier);
            QTRY_VERIFY(QApplication::activePopupWidget());
            // The popup is a window of its own and takes the keys while open, so the strokes go
            // there and not to the main window.
            QWindow* popup = QApplication::activePopupWidget()->windowHandle();
            QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key(key), Qt::KeyboardModifiers::fromInt(modifiers));
            QTRY_VERIFY(!QApplication::activePopupWidget());
            // Gives a second, unwanted Enter time to arrive, so that the count below means exactly
            // one and not just the first.
            QTest::qWait(20);
            QCOMPARE(list->currentIndex(), chosen);
            QCOMPARE(entersSeen, movesOn ? 1 : 0);
            QCOMPARE(next->hasFocus(), movesOn);
            QCOMPARE(list->hasFocus(), !movesOn);
        }
    }

    void dataCombo()
    {
        QTemporaryDir dir;
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("combo"));
            db.setDatabaseName(dir.filePath(QStringLiteral("combo.db")));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE Bancos (Codigo INTEGER, Nome TEXT)")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO Bancos VALUES (1, 'Brasil'), (237, "
                                          "'Bradesco'), (341, 'Itaú'), (900, 'Fora')")));

            Window w;
            auto* combo = new DataCombo(w.widget.get());
            // The 500 fills the ? of the query and keeps out code 900, which leaves three of the
            // four rows.
            combo->setRecordSource(
                db,
                QStringLiteral("SELECT Codigo, Nome FROM Bancos WHERE Codigo < ? ORDER BY Nome"),
                {500});
            combo->setListField(QStringLiteral("Nome"));
            combo->setBoundColumn(QStringLiteral("[Codigo]"));
            QVERIFY(w.show());
            QVERIFY(combo->refresh());
            QCOMPARE(combo->count(), 3);
            QCOMPARE(combo->itemText(0), QStringLiteral("Bradesco"));
            // Filling the list chooses nothing, unlike a plain combo box that takes its first
            // item.
            QCOMPARE(combo->currentIndex(), -1);
            QCOMPARE(combo->boundText(), QString());

            // The code is matched by its value, so "0341" finds 341, and boundText() then returns
            // it as stored, without the zero.
            QVERIFY(combo->setBoundText(QStringLiteral("0341")));
            QCOMPARE(combo->currentText(), QStringLiteral("Itaú"));
            QCOMPARE(combo->boundText(), QStringLiteral("341"));

            // A row added meanwhile shows after a refresh; the choice stays.
            QVERIFY(q.exec(QStringLiteral("INSERT INTO Bancos VALUES (104, 'Caixa')")));
            // Caixa sorts before Itaú, which moves from index 2 to 3. The choice must be found
            // again by its code, not kept by position.
            QVERIFY(combo->refresh());
            QCOMPARE(combo->count(), 4);
            QCOMPARE(combo->boundText(), QStringLiteral("341"));

            combo->setFocus();
            QTest::keyClick(combo, Qt::Key_Up);
            QCOMPARE(combo->currentText(), QStringLiteral("Caixa"));
            QCOMPARE(combo->boundValue().toInt(), 104);

            // Code 900 is in the table but not in the query's result, so it cannot be chosen, and
            // the attempt clears the earlier choice.
            QVERIFY(!combo->setBoundText(QStringLiteral("900")));
            QCOMPARE(combo->currentIndex(), -1);

            // A list field the query does not return makes refresh() fail, and the rows of the
            // earlier refresh must go too: the list is empty, not out of date.
            combo->setListField(QStringLiteral("Apelido"));
            QVERIFY(!combo->refresh());
            QVERIFY(combo->lastError().text().contains(QStringLiteral("Apelido")));
            QCOMPARE(combo->count(), 0);

            combo->setRecordSource(db, QStringLiteral("SELECT Codigo, Nome FROM Nada"));
            QVERIFY(!combo->refresh());
            QVERIFY(combo->lastError().isValid());
        }
        // Placed behind the inner block because each QSqlDatabase and QSqlQuery of the connection
        // has to be gone before Qt can remove it properly.
        QSqlDatabase::removeDatabase(QStringLiteral("combo"));
    }

    void pictureButtonKeys()
    {
        Window w;
        auto* field = new QLineEdit(w.widget.get());
        auto* novo = new PictureButton(QStringLiteral("new"), QStringLiteral("&Novo"),
                                       QStringLiteral("Cria um novo registro."), w.widget.get());
        auto* sair = new PictureButton(QStringLiteral("exit"), QStringLiteral("&Sair"),
                                       QStringLiteral("Sai e fecha esta janela."), w.widget.get());
        place(novo, 120, 900, 795, 855);
        place(sair, 1020, 900, 795, 855);
        QSignalSpy novoClicks(novo, &QAbstractButton::clicked);
        QSignalSpy sairClicks(sair, &QAbstractButton::clicked);
        // From here on Escape anywhere in the window presses Sair, also while another control has
        // the focus.
        setCancelButton(w.widget.get(), sair);
        QVERIFY(w.show());
        QCOMPARE(novo->toolTip(), QStringLiteral("Cria um novo registro."));

        field->setFocus();
        QTest::keyClick(field, Qt::Key_N, Qt::AltModifier);
        // A mnemonic shows the button going down before it acts.
        QTRY_COMPARE(novoClicks.count(), 1);

        novo->setFocus();
        // Return and the keypad Enter are separate key codes and each must press the focused
        // button: one click from Alt+N and these two make 3.
        QTest::keyClick(novo, Qt::Key_Return);
        QTest::keyClick(novo, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(novoClicks.count(), 3);

        field->setFocus();
        QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(sairClicks.count(), 1);

        novo->setEnabled(false);
        sair->setEnabled(false);
        QTest::keyClick(field, Qt::Key_N, Qt::AltModifier);
        QTest::keyClick(field, Qt::Key_Escape);
        // A mnemonic's click comes a moment late, so the counts are read only after a pause; read
        // at once, they could miss a click from a disabled button.
        QTest::qWait(200);
        QCOMPARE(novoClicks.count(), 3);
        QCOMPARE(sairClicks.count(), 1);
    }

    // Escape in a list's open popup closes the list only; the next one, with
    // the list closed, presses the screen's cancel button.
    void cancelButtonLeavesAnOpenListItsEscape()
    {
        Window w;
        auto* list = new DropDownList(w.widget.get());
        list->addItem(QStringLiteral("Igual"), 1);
        list->addItem(QStringLiteral("Semelhante"), 2);
        list->setCurrentIndex(1);
        auto* sair = new PictureButton(QStringLiteral("exit"), QStringLiteral("&Sair"),
                                       QStringLiteral("Sai e fecha esta janela."), w.widget.get());
        place(list, 120, 120, 1800, 315);
        place(sair, 1020, 900, 795, 855);
        QSignalSpy sairClicks(sair, &QAbstractButton::clicked);
        setCancelButton(w.widget.get(), sair);
        QVERIFY(w.show());
        list->setFocus();
        QTest::keyClick(w.widget->windowHandle(), Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        // The stroke goes to the popup's window, which is where a user's Escape arrives while the
        // list is open.
        QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCOMPARE(sairClicks.count(), 0);
        QCOMPARE(list->currentIndex(), 1);
        QVERIFY(list->hasFocus());

        // The same key now reaches the main window, since no popup is open, and must count as the
        // first press of Sair.
        QTest::keyClick(w.widget->windowHandle(), Qt::Key_Escape);
        QCOMPARE(sairClicks.count(), 1);
    }

    void screenFontCache()
    {
        // The font choice is remembered for the same letter, resolution and
        // faces; anything else in the cache is measured again and rewritten.
        QTemporaryDir dir;
        // The folder "sub" does not exist yet, so opening the cache below works only if saving the
        // choice also created the folder.
        const QString file = dir.path() + QStringLiteral("/sub/screen-font");
        const QFont base = QApplication::font();
        const QString chosen = screenFontFor(base, 96).toString();
        QCOMPARE(screenFontCached(base, 96, file).toString(), chosen);
        QFile cache(file);
        QVERIFY(cache.open(QIODevice::ReadOnly));
        // The first line holds the key the choice is remembered under and the second the font as
        // text, the same layout the write() calls below produce.
        const QByteArray key = cache.readLine().trimmed();
        cache.close();
        QVERIFY(!key.isEmpty());

        // A failed QVERIFY in here leaves only the lambda, though the test is still marked as
        // failed. The file closes at the end of the lambda, so its contents are on disk before the
        // next read.
        auto write = [&](const QByteArray& text) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(text);
        };
        // A remembered choice is taken as it is.
        QFont other = base;
        // A face and size set by hand, so that getting them back points to the cache and not to a
        // new measurement. The face has to be installed, as checked below, or the entry would be
        // rejected.
        other.setFamily(QStringLiteral("DejaVu Sans Mono"));
        other.setPointSizeF(7.5);
        QVERIFY(QFontDatabase::hasFamily(other.family()));
        write(key + '\n' + other.toString().toUtf8() + '\n');
        QCOMPARE(screenFontCached(base, 96, file).toString(), other.toString());
        // Another resolution, a face no longer installed, or garbage: measured again.
        QCOMPARE(screenFontCached(base, 120, file).toString(), screenFontFor(base, 120).toString());
        QFont gone = other;
        gone.setFamily(QStringLiteral("No Such Face"));
        // The key still matches here, so only the missing face can cause the new measurement.
        write(key + '\n' + gone.toString().toUtf8() + '\n');
        QCOMPARE(screenFontCached(base, 96, file).toString(), chosen);
        // One long line with no line break: it matches no key and has no second line to read a
        // font from.
        write(QByteArray(5000, 'x'));
        QCOMPARE(screenFontCached(base, 96, file).toString(), chosen);
        // A place that cannot be written still gives the choice.
        QFile blocker(dir.path() + QStringLiteral("/file"));
        // An ordinary file stands where a folder would be needed, so the cache can be neither read
        // nor created there.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QCOMPARE(screenFontCached(base, 96, blocker.fileName() + QStringLiteral("/screen-font"))
                     .toString(),
                 chosen);
    }

    void fontSetupStartedButNeverGiven()
    {
        // A run that ends before its desktop set-up (its application never
        // made) must not wait for ever for the font thread it started.
        QProcess child;
        // Starts this same program again; main() sees the argument and returns before any
        // application object is made.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--font-thread-only")});
        // A child that hangs on its thread would make this false after 20 seconds, so the fault
        // shows as a failed test and not as a run without end.
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }

    void desktop()
    {
        // Run last: it changes the application's texts and letter for good.
        setupDesktop();
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("QPX_Cadastro"));
        QVERIFY(QApplication::font().pointSizeF() <= 8.0);

        // Qt's own texts read in Portuguese: a field's context menu.
        Window w;
        auto* field = new TextField(10, w.widget.get());
        QVERIFY(w.show());
        field->setFocus();
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(2, 2),
                                    field->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(field, &menuEvent);
        QMenu* menu = nullptr;
        QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
        QStringList texts;
        // Keeps the part before the tab, which is the label without its shortcut, and skips the
        // separators.
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) texts << a->text().section(u'\t', 0, 0);
        // The menu is closed before the comparison, because a failed QCOMPARE returns at once and
        // would leave it open for the next test.
        menu->close();
        QCOMPARE(texts, (QStringList{"&Desfazer", "&Refazer", "Recor&tar", "&Copiar", "C&olar",
                                     "Excluir", "Selecionar tudo"}));
    }

    void pictures_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : {"new", "alter", "delete", "ok", "cancel", "first", "previous",
                                 "next", "last", "search", "exit", "plus", "qpx"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void pictures()
    {
        QFETCH(QString, name);
        // Every side a button asks for (16 to 32, twice that on a display of
        // double density), and greyed as a disabled button shows it.
        const QIcon picture = icon(name);
        // The odd sides 17 and 45 check that a picture is produced at exactly the size asked for,
        // not only at the usual icon sizes.
        for (const int side : {16, 17, 24, 32, 45, 64})
            QVERIFY2(hasVisiblePixels(picture, side), qPrintable(QString::number(side)));
        QVERIFY(hasVisiblePixels(picture, 32, QIcon::Disabled));
        // A greyed picture equal to the normal one would give the user no sign that the button is
        // disabled, so the two must differ.
        QVERIFY(picture.pixmap(32, QIcon::Disabled).toImage() !=
                picture.pixmap(32, QIcon::Normal).toImage());
    }
};

// Written by hand because the font thread case has to be handled before a QApplication exists,
// which QTEST_MAIN leaves no place for.
int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--font-thread-only") == 0) {
        // Starts the set-up and leaves without collecting its result;
        // fontSetupStartedButNeverGiven() checks from the parent process that this ends normally.
        startFontSetup();
        return 0;
    }
    // As QTEST_MAIN does.
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TstWidgets test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_widgets.moc"
