#include "ui/textfield.h"

#include <QAction>
#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

namespace qpx::ui {

namespace {

// Marks the user's own input while it is handled, so that a text changed by a
// handler reacting to it (a screen rewriting what was just typed) is not taken
// for a value the program put in.
class UserInput
{
  public:
    explicit UserInput(int& depth) : m_depth(depth) { ++m_depth; }
    ~UserInput() { --m_depth; }
    UserInput(const UserInput&) = delete;
    UserInput& operator=(const UserInput&) = delete;

  private:
    int& m_depth;
};

// A key that QLineEdit would insert as text; every other key (Delete, arrows,
// Home, End, shortcuts with Ctrl or Alt) edits or moves and is left alone.
bool typesText(const QKeyEvent* event)
{
    const QString text = event->text();
    if (text.isEmpty() || !text.at(0).isPrint()) return false;
    const auto held =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return held == Qt::NoModifier;
}

} // namespace

TextField::TextField(QWidget* parent) : TextField(0, parent) {}

TextField::TextField(int maxLength, QWidget* parent)
    : QLineEdit(parent), m_limit(qMax(0, maxLength))
{
    // QLineEdit emits textEdited before textChanged for the user's changes and
    // only textChanged for setText() and clear().
    connect(this, &QLineEdit::textEdited, this, [this] { m_edited = true; });
    connect(this, &QLineEdit::textChanged, this, [this] {
        const bool byUser = m_edited || m_userInput > 0;
        m_edited = false;
        if (!byUser) textSet();
    });
}

void TextField::setMaxLength(int length)
{
    m_limit = qMax(0, length);
}

int TextField::maxLength() const
{
    return inputMask().isEmpty() ? m_limit : QLineEdit::maxLength();
}

void TextField::setText(const QString& text)
{
    QLineEdit::setText(text);
    if (m_userInput == 0) textSet();
}

void TextField::textSet()
{
    // A value put in by the program shows from its start, as a read-only or
    // disabled field cannot be scrolled back by the user; one that arrives
    // while the user is in a select-on-entry field is there to be replaced.
    if (m_selectAllOnEntry && hasFocus())
        selectAll();
    else
        setCursorPosition(0);
}

QString TextField::admissible(const QString& incoming, qsizetype replaced) const
{
    QString in = incoming;
    // A single-line field takes the first line of a pasted or dropped text.
    for (qsizetype i = 0; i < in.size(); ++i)
        if (in.at(i) == u'\r' || in.at(i) == u'\n') {
            in.truncate(i);
            break;
        }
    if (m_digitsOnly) in.removeIf([](QChar c) { return c < u'0' || c > u'9'; });
    if (m_upperCase) in = in.toUpper();
    if (m_limit > 0 && inputMask().isEmpty()) {
        const qsizetype room = m_limit - (text().size() - replaced);
        in.truncate(qMax<qsizetype>(0, room));
    }
    return in;
}

void TextField::keyPressEvent(QKeyEvent* event)
{
    UserInput mark(m_userInput);
    // A code field's key filter drops Ctrl+V as it drops every control
    // character; Shift+Insert, the menu and a drop paste through the filter.
    if (m_digitsOnly && event->key() == Qt::Key_V &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste) && inputMask().isEmpty()) {
        if (!isReadOnly()) paste();
        event->accept();
        return;
    }
    if (isReadOnly() || !inputMask().isEmpty() || !typesText(event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString typed = admissible(event->text(), selectedText().size());
    if (typed.isEmpty()) {
        // Dropped, as the suite's key filters drop a key: no character, no beep.
        event->accept();
        return;
    }
    if (typed == event->text()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent filtered(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                       event->nativeVirtualKey(), event->nativeModifiers(), typed,
                       event->isAutoRepeat(), event->count(), event->device());
    QLineEdit::keyPressEvent(&filtered);
    event->setAccepted(filtered.isAccepted());
}

void TextField::inputMethodEvent(QInputMethodEvent* event)
{
    UserInput mark(m_userInput);
    const QString committed = event->commitString();
    if (committed.isEmpty() || isReadOnly() || !inputMask().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    const QString kept = admissible(committed, selectedText().size() + event->replacementLength());
    if (kept == committed) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
    event->setAccepted(filtered.isAccepted());
}

void TextField::dropEvent(QDropEvent* event)
{
    UserInput mark(m_userInput);
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasText() || isReadOnly() || !inputMask().isEmpty()) {
        QLineEdit::dropEvent(event);
        return;
    }
    // Text moved within the field leaves its old place, which makes room.
    const bool moved = event->source() == this && event->dropAction() == Qt::MoveAction;
    const QString dropped = admissible(data->text(), moved ? selectedText().size() : 0);
    if (dropped.isEmpty()) {
        event->ignore();
        return;
    }
    if (dropped == data->text()) {
        QLineEdit::dropEvent(event);
        return;
    }
    QMimeData kept;
    kept.setText(dropped);
    QDropEvent filtered(event->position(), event->possibleActions(), &kept, event->buttons(),
                        event->modifiers(), event->type());
    filtered.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&filtered);
    event->setDropAction(filtered.dropAction());
    event->setAccepted(filtered.isAccepted());
}

void TextField::mouseReleaseEvent(QMouseEvent* event)
{
    UserInput mark(m_userInput);
    // The middle button pastes the X11 selection.
    if (event->button() == Qt::MiddleButton && !isReadOnly() && inputMask().isEmpty() &&
        QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        pasteFrom(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TextField::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    if (!menu) return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* action : menu->actions()) {
        // The menu's Paste goes through the rules; its other entries act on
        // what is already in the field.
        if (inputMask().isEmpty() &&
            disconnect(action, &QAction::triggered, this, &QLineEdit::paste))
            connect(action, &QAction::triggered, this, &TextField::paste);
    }
    menu->popup(event->globalPos());
}

void TextField::paste()
{
    if (!inputMask().isEmpty()) {
        QLineEdit::paste();
        return;
    }
    pasteFrom(QClipboard::Clipboard);
}

void TextField::pasteFrom(int clipboardMode)
{
    if (isReadOnly()) return;
    UserInput mark(m_userInput);
    const QString clip = QGuiApplication::clipboard()->text(QClipboard::Mode(clipboardMode));
    const QString kept = admissible(clip, selectedText().size());
    // Nothing left to paste leaves the field as it was, selection included.
    if (kept.isEmpty()) return;
    insert(kept);
}

void TextField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (!m_selectAllOnEntry) return;
    switch (event->reason()) {
    case Qt::PopupFocusReason:
        // Back from the field's own context menu: the user is still in it.
        return;
    case Qt::MouseFocusReason:
        // The press that gave the focus places the cursor after this event.
        QTimer::singleShot(0, this, &QLineEdit::selectAll);
        return;
    default:
        // Tab, a mnemonic, the program, and the window coming back after a
        // message box or a lookup all enter the field.
        selectAll();
    }
}

namespace {

// The places a user fills: '#' a digit, 'A' a digit or a letter.
bool isPlace(QChar c)
{
    return c == u'#' || c == u'A';
}

// Qt's mask notation: '0' takes a digit and 'N' a letter or digit, both may
// stay blank, so a half-typed field still emits editingFinished; letters and
// signs with a meaning are escaped.
QString toQtMask(const QString& mask)
{
    static const QString special = QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{};");
    QString out;
    for (QChar c : mask) {
        if (c == u'#') {
            out += u'0';
            continue;
        }
        if (c == u'A') {
            // Upper case for this place only.
            out += QStringLiteral(">N!");
            continue;
        }
        if (special.contains(c)) out += u'\\';
        out += c;
    }
    return out + u';' + MaskedEdit::kPrompt;
}

// The suite writes months "mm" and minutes "mm" alike; minutes are the ones next
// to hours or seconds. Hours are always on the 24-hour clock.
QString toQtFormat(const QString& format)
{
    QString out;
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = format.at(i).toLower();
        qsizetype run = 1;
        while (i + run < n && format.at(i + run).toLower() == c)
            ++run;
        if (c == u'm') {
            auto nearest = [&](qsizetype from, int step) {
                for (qsizetype j = from; j >= 0 && j < n; j += step)
                    if (format.at(j).isLetter()) return format.at(j).toLower();
                return QChar();
            };
            const QChar before = nearest(i - 1, -1);
            const QChar after = nearest(i + run, 1);
            const bool minutes = before == u'h' || after == u's';
            out += QString(run, minutes ? u'm' : u'M');
        } else if (c == u'h') {
            out += QString(run, u'H');
        } else if (c == u'n') {
            out += QString(run, u'm');
        } else {
            out += format.mid(i, run);
        }
        i += run;
    }
    return out;
}

} // namespace

MaskedEdit::MaskedEdit(QWidget* parent) : TextField(parent) {}

MaskedEdit::MaskedEdit(const QString& mask, QWidget* parent) : TextField(parent)
{
    setMask(mask);
}

void MaskedEdit::setMask(const QString& mask)
{
    m_mask = mask;
    setInputMask(mask.isEmpty() ? QString() : toQtMask(mask));
    setCursorPosition(0);
}

void MaskedEdit::focusInEvent(QFocusEvent* event)
{
    TextField::focusInEvent(event);
    // An empty field entered from the keyboard or by the program takes typing
    // from its first place, wherever an earlier setText() left the cursor.
    const auto reason = event->reason();
    const bool entered = reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason &&
                         reason != Qt::ActiveWindowFocusReason;
    if (entered && !m_mask.isEmpty() && !selectAllOnEntry() && isEmptyForm()) setCursorPosition(0);
}

QString MaskedEdit::maskedText() const
{
    return m_mask.isEmpty() ? text() : displayText();
}

QString MaskedEdit::clipText() const
{
    if (m_mask.isEmpty()) return text();
    const QString shown = displayText();
    QString out;
    for (qsizetype i = 0; i < m_mask.size() && i < shown.size(); ++i)
        if (isPlace(m_mask.at(i)) && shown.at(i) != kPrompt) out += shown.at(i);
    return out;
}

void MaskedEdit::setMaskedText(const QString& text)
{
    if (text.isEmpty())
        QLineEdit::clear();
    else
        setText(text);
    setCursorPosition(0);
}

QString MaskedEdit::emptyForm() const
{
    QString out = m_mask;
    for (QChar& c : out)
        if (isPlace(c)) c = kPrompt;
    return out;
}

bool MaskedEdit::isComplete() const
{
    return clipText().size() == m_mask.count(u'#') + m_mask.count(u'A');
}

QDate MaskedEdit::date() const
{
    if (m_displayFormat.isEmpty() || !isComplete()) return {};
    return QDate::fromString(maskedText(), toQtFormat(m_displayFormat));
}

void MaskedEdit::setDate(const QDate& date)
{
    setMaskedText(date.isValid() ? date.toString(toQtFormat(m_displayFormat)) : QString());
}

QTime MaskedEdit::time() const
{
    if (m_displayFormat.isEmpty() || !isComplete()) return {};
    return QTime::fromString(maskedText(), toQtFormat(m_displayFormat));
}

void MaskedEdit::setTime(const QTime& time)
{
    setMaskedText(time.isValid() ? time.toString(toQtFormat(m_displayFormat)) : QString());
}

} // namespace qpx::ui
