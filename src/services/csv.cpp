/*
 * Turns values into text fields and writes them as semicolon-separated rows in UTF-8. The field
 * functions do the formatting and quoting, and Writer joins the results unchanged, so text must
 * pass through textField or valueField before add. Writer gathers rows in memory and remembers the
 * first write error, after which flush keeps returning false.
 */
#include "services/csv.h"

#include "services/format.h"

#include <QDateTime>
#include <QIODevice>

namespace qpx::csv {

namespace {

// Rows are gathered up to about this many bytes before the device sees them.
constexpr qsizetype kFlushBytes = 64 * 1024;

// Where a date that was not given is stored.
const QDate kDayZero(1899, 12, 30);

bool needsQuotes(const QString& field)
{
    for (const QChar c : field)
        if (c == u';' || c == u'"' || c == u'\r' || c == u'\n') return true;
    return false;
}

// A spreadsheet may take text with one of these first characters for a formula or drop it as white
// space.
bool readsAsFormula(const QString& text)
{
    if (text.isEmpty()) return false;
    switch (text.front().unicode()) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\t':
    case u'\r':
        return true;
    default:
        return false;
    }
}

QString quoted(const QString& field)
{
    if (!needsQuotes(field)) return field;
    QString out = field;
    out.replace(u'"', QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

} // namespace

QString textField(const QString& text)
{
    // The apostrophe goes in before quoting, so it lands inside the quotes: =A;B becomes "'=A;B".
    return quoted(readsAsFormula(text) ? u'\'' + text : text);
}

QString moneyField(Money amount, int decimals)
{
    if (decimals < 0) return Format(amount);
    if (decimals == 0) return Format(amount, u"0");
    // Two decimals give the pattern "0.00"; larger requests are capped at the digits Money holds.
    return Format(amount, QStringLiteral("0.") + QString(qMin(decimals, Money::kDecimals), u'0'));
}

QString dateField(const QDate& date)
{
    if (!date.isValid() || date == kDayZero) return {};
    return Format(date, u"dd/mm/yyyy");
}

QString valueField(const QVariant& value)
{
    if (value.isNull()) return {};
    // Tested ahead of the switch because the type id of Money is registered at run time and cannot
    // be a case label.
    if (value.userType() == qMetaTypeId<Money>()) return moneyField(value.value<Money>());
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
        return QString::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
        return QString::number(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        // A decimal comma is written, so 2.5 becomes 2,5.
        return QString::number(value.toDouble(), 'g', 15).replace(u'.', u',');
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("Verdadeiro") : QStringLiteral("Falso");
    case QMetaType::QDate:
        return dateField(value.toDate());
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        // Midnight counts as a date without a time.
        if (moment.time() == QTime(0, 0)) return dateField(moment.date());
        return Format(moment, u"dd/mm/yyyy hh:nn:ss");
    }
    default:
        return textField(value.toString());
    }
}

Writer::Writer(QIODevice& out) : m_out(out)
{
    m_buffer.reserve(kFlushBytes + 4096);
    m_buffer.append("\xEF\xBB\xBF");
}

void Writer::add(const QString& field)
{
    // The separator goes before a field, so a row never ends with one.
    if (m_rowStarted) m_buffer.append(';');
    m_rowStarted = true;
    m_buffer.append(field.toUtf8());
}

bool Writer::endRow()
{
    m_buffer.append("\r\n");
    m_rowStarted = false;
    if (m_buffer.size() >= kFlushBytes) return flush();
    return m_error.isEmpty();
}

bool Writer::flush()
{
    if (!m_error.isEmpty()) return false;
    // A short write counts as a failure too.
    if (!m_buffer.isEmpty() && m_out.write(m_buffer) != m_buffer.size()) {
        m_error = m_out.errorString();
        // An empty m_error means no error, so a failure must leave some text in it.
        if (m_error.isEmpty()) m_error = QStringLiteral("write failed");
        return false;
    }
    m_buffer.clear();
    return true;
}

// Rows below the flush threshold are still in the buffer, so this call has to follow the last
// endRow.
bool Writer::finish()
{
    return flush();
}

} // namespace qpx::csv
