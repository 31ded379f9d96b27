#include "ui/textfield.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

namespace qpx::ui {

TextField::TextField(QWidget* parent) : QLineEdit(parent) {}

TextField::TextField(int maxLength, QWidget* parent) : QLineEdit(parent)
{
    if (maxLength > 0) setMaxLength(maxLength);
}

void TextField::keyPressEvent(QKeyEvent* event)
{
    if (m_digitsOnly) {
        const QString t = event->text();
        if (t.size() == 1 && t[0].isPrint() && !t[0].isDigit()) {
            event->ignore();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TextField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (!m_selectAllOnEntry) return;
    switch (event->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        // Coming back to the window or from a menu is not entering the field.
        return;
    case Qt::MouseFocusReason:
        // The press that gave the focus places the cursor after this event.
        QTimer::singleShot(0, this, &QLineEdit::selectAll);
        return;
    default:
        selectAll();
    }
}

namespace {

// Qt's mask notation: '0' takes a digit and may stay blank, so a half-typed field
// still emits editingFinished; letters and signs with a meaning are escaped.
QString toQtMask(const QString& mask)
{
    static const QString special = QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{};");
    QString out;
    for (QChar c : mask) {
        if (c == u'#') {
            out += u'0';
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
        if (m_mask.at(i) == u'#' && shown.at(i) != kPrompt) out += shown.at(i);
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
    out.replace(u'#', kPrompt);
    return out;
}

bool MaskedEdit::isComplete() const
{
    return clipText().size() == m_mask.count(u'#');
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
