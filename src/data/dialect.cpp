/*
 * Puts the differences between the database engines into one table of traits per engine and builds
 * SQL text and bound values from it. Names, conditions, literals and column types are written from
 * those traits, and the caller binds as many values as the text has question marks. Values on
 * their way in are first coerced to the column's kind and then put in the form the engine takes;
 * values read back go through the same coercion, with looser rules for money. An empty optional
 * means a value that can't be converted, while null becomes the kind's empty value.
 */
#include "data/dialect.h"

#include "services/money.h"

#include <QDateTime>
#include <QStringList>
#include <QTime>
#include <climits>

namespace qpx {

// Quotes each part of a dotted name on its own, so "a.b" becomes [a].[b] with bracket quotes. A
// dot is thus a separator here and can't be part of a name.
QString Dialect::id(QStringView name) const
{
    QStringList pieces;
    for (QStringView piece : name.split(QLatin1Char('.')))
        pieces.append(quotedName(piece));
    return pieces.join(QLatin1Char('.'));
}

QString Dialect::quotedName(QStringView name) const
{
    QChar open = t.quoteOpen;
    QChar close = t.quoteClose;
    // SQLite reads no escape inside brackets: a name holding the closing
    // bracket is written in its standard double quotes, where a doubled quote
    // stands for itself.
    if (t.engine == Engine::SQLite && name.contains(close)) open = close = QLatin1Char('"');
    QString inner = name.toString();
    // Doubles the closing quote inside the name, so it doesn't end the name early: with backticks,
    // a`b becomes `a``b`. This has to follow the choice of quotes above, since the quote to double
    // may have changed there.
    inner.replace(close, QString(2, close));
    return open + inner + close;
}

QString Dialect::collated(const QString& expr) const
{
    return t.nameCollation.isEmpty() ? expr : expr + QStringLiteral(" COLLATE ") + t.nameCollation;
}

// The expression fills each %1 of the template, and MariaDB's has two. The caller binds the same
// key value once per question mark, as counted by keyTextParams.
QString Dialect::keyText(const QString& expr) const
{
    return t.keyTextEquality.arg(expr);
}

int Dialect::keyTextParams() const
{
    // Counts in the template, before the expression is filled in, so a question mark inside the
    // expression isn't included. MariaDB's template gives 2.
    return int(t.keyTextEquality.count(u'?'));
}

// An equality that also holds when both sides are NULL, which a plain = never does. The general
// form at the end names the value twice, so it must be bound twice; sameValueParams has to follow
// any change to these cases.
QString Dialect::sameValue(const QString& expr) const
{
    switch (t.engine) {
    case Engine::SQLite:
        return expr + QStringLiteral(" IS ?");
    case Engine::MariaDB:
        return expr + QStringLiteral(" <=> ?");
    case Engine::Odbc:
    case Engine::None:
        break;
    }
    return QStringLiteral("(%1 = ? OR (%1 IS NULL AND ? IS NULL))").arg(expr);
}

int Dialect::sameValueParams() const
{
    return t.engine == Engine::SQLite || t.engine == Engine::MariaDB ? 1 : 2;
}

QString Dialect::boolLiteral(bool value) const
{
    // True differs by engine (-1 or 1) while false is 0 for all, so SQL that compares a flag with
    // true must take the literal from here.
    return QString::number(value ? t.trueValue : 0);
}

QString Dialect::dateLiteral(QDate date) const
{
    return (date.isValid() ? date : zeroDate()).toString(t.dateLiteralPattern);
}

// Each form has one question mark, to be bound to the result of containsPattern. The '!' named
// here must stay the escape character used there.
QString Dialect::containsCondition(const QString& expr) const
{
    if (!t.nameLike.isEmpty()) return t.nameLike + u'(' + expr + QStringLiteral(", ?, '!')");
    return expr + QStringLiteral(" LIKE ?") +
           (t.likeEscapeClause ? QStringLiteral(" ESCAPE '!'") : QString());
}

QString Dialect::containsPattern(const QString& userText) const
{
    QString escaped;
    escaped.reserve(userText.size() + 4);
    for (const QChar c : userText) {
        // With an escape clause, the wildcards and the escape character itself get a '!' in front:
        // "50%" becomes "%50!%%". Without one, a wildcard is wrapped as a set of one character,
        // "%50[%]%", and the list also covers the wildcards *, ? and #.
        if (t.likeEscapeClause) {
            if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('!'))
                escaped += QLatin1Char('!');
            escaped += c;
        } else if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('[') ||
                   c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#')) {
            escaped += QLatin1Char('[') + QString(c) + QLatin1Char(']');
        } else {
            escaped += c;
        }
    }
    // The outer percent signs are added after escaping, so they stay wildcards. Empty text gives
    // "%%", which matches any text that isn't NULL.
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

QString Dialect::columnDefinition(const ColumnDecl& column) const
{
    QString type;
    QString defaultValue;
    switch (column.kind) {
    case ColumnKind::Integer16:
        type = t.typeInteger16;
        defaultValue = QStringLiteral("0");
        break;
    case ColumnKind::Integer32:
    case ColumnKind::Other:
        type = t.typeInteger32;
        defaultValue = QStringLiteral("0");
        break;
    case ColumnKind::Text:
    case ColumnKind::Char:
        type = (column.kind == ColumnKind::Text ? t.typeText : t.typeChar);
        // Only Text moves to the long type; a Char column keeps typeChar whatever its length.
        if (column.kind == ColumnKind::Text && column.length > kLongTextLength)
            type = t.typeLongText;
        // Fills in the length where the type has a place for it: VARCHAR(%1) with length 40
        // becomes VARCHAR(40). Types such as TEXT or MEDIUMTEXT have none and are left alone.
        if (type.contains(QLatin1String("%1"))) type = type.arg(column.length);
        type += t.textCollation;
        defaultValue = QStringLiteral("''");
        break;
    case ColumnKind::Money:
        type = t.typeMoney;
        defaultValue = QStringLiteral("0");
        break;
    case ColumnKind::Date:
        type = t.typeDate;
        defaultValue = dateLiteral(QDate());
        break;
    case ColumnKind::Time:
        type = t.typeTime;
        defaultValue = QStringLiteral("'00:00:00'");
        break;
    case ColumnKind::Flag:
        type = t.typeFlag;
        defaultValue = QStringLiteral("0");
        break;
    }
    QString out = id(column.name) + QLatin1Char(' ') + type;
    // The default matches what emptyValue becomes when stored, so a column left out of an insert
    // reads back as empty. With ddlDefaults off, as for Access, the column gets just its name and
    // type and may hold NULL.
    if (t.ddlDefaults) out += QStringLiteral(" NOT NULL DEFAULT ") + defaultValue;
    return out;
}

QVariant Dialect::bindValue(const QVariant& value) const
{
    const int type = value.metaType().id();
    // Money travels as decimal text, so no binary fraction gets between the amount and the column.
    if (type == qMetaTypeId<Money>()) return value.value<Money>().toDecimalString();
    if (type == QMetaType::QDate) {
        // An empty date is stored as zeroDate(), not as NULL; coerce turns it back into an invalid
        // QDate on reading.
        const QDate d = value.toDate().isValid() ? value.toDate() : zeroDate();
        return t.datesAsText ? QVariant(d.toString(Qt::ISODate)) : QVariant(d);
    }
    if (type == QMetaType::QTime) {
        const QTime tm = value.toTime().isValid() ? value.toTime() : QTime(0, 0);
        // Two digits per part make the order of the texts the order of the times. Milliseconds are
        // dropped.
        return t.datesAsText ? QVariant(tm.toString(QStringLiteral("HH:mm:ss"))) : QVariant(tm);
    }
    if (type == QMetaType::Bool) return boolValue(value.toBool());
    return value;
}

// A value that can't be converted comes out as an invalid QVariant, and so does a null of kind
// Other. A caller that must tell the two apart has to call coerce itself.
QVariant Dialect::toStored(ColumnKind kind, const QVariant& value) const
{
    const std::optional<QVariant> v = coerce(kind, value);
    return v ? bindValue(*v) : QVariant();
}

QVariant Dialect::emptyValue(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Integer16:
    case ColumnKind::Integer32:
        return 0;
    case ColumnKind::Text:
    case ColumnKind::Char:
        return QStringLiteral(""); // empty, not null: text columns hold no NULLs
    case ColumnKind::Money:
        return QVariant::fromValue(Money());
    case ColumnKind::Date:
        return QDate();
    case ColumnKind::Time:
        return QTime(0, 0);
    case ColumnKind::Flag:
        return false;
    case ColumnKind::Other:
        break;
    }
    return {};
}

namespace {

// Bool and the floating types are left out, so toMoney doesn't take true as an amount of 1.
bool isIntegerType(int type)
{
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// With fromDatabase false, whole numbers, exact decimal text and Money itself are accepted, and a
// double is refused because it may already have lost the exact amount. With it true, doubles and
// text in exponent form are accepted too.
std::optional<QVariant> toMoney(const QVariant& v, bool fromDatabase)
{
    const int type = v.metaType().id();
    if (type == qMetaTypeId<Money>()) return v;
    if (isIntegerType(type)) {
        // A larger unsigned value would turn negative in toLongLong and pass as a wrong amount.
        if (type == QMetaType::ULongLong && v.toULongLong() > quint64(LLONG_MAX))
            return std::nullopt;
        const std::optional<Money> m = Money::fromIntegerExact(v.toLongLong());
        if (!m) return std::nullopt;
        return QVariant::fromValue(*m);
    }
    if (type == QMetaType::QString || type == QMetaType::QByteArray) {
        const QString s = v.toString().trimmed();
        if (const std::optional<Money> m = Money::fromDecimalString(s))
            return QVariant::fromValue(*m);
        if (!fromDatabase) return std::nullopt;
        // SQLite's own text of a large REAL ("1.5e+15"): read below as a double.
    }
    if (fromDatabase && (type == QMetaType::Double || type == QMetaType::Float ||
                         type == QMetaType::QString || type == QMetaType::QByteArray)) {
        // SQLite keeps a NUMERIC amount as a REAL when it has decimals. Any amount
        // of up to 15 significant digits survives that trip: the double nearest
        // to it lies within half a unit of the 15th digit, so rounding back to 4
        // decimals gives the very text that was stored.
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok) return std::nullopt;
        // Going through fixed-point text rounds the double to the decimals Money keeps: "1.5e+15"
        // is read as "1500000000000000.0000".
        if (const std::optional<Money> m =
                Money::fromDecimalString(QString::number(d, 'f', Money::kDecimals)))
            return QVariant::fromValue(*m);
    }
    return std::nullopt;
}

// Empty text is a valid answer, the empty date; nullopt means unreadable text. Just the first ten
// characters count, so "2024-03-05 10:20:30" gives its date, and "05/03/2024" is read day first,
// as 5 March.
std::optional<QDate> dateFromText(const QString& s)
{
    if (s.isEmpty()) return QDate();
    QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    if (!d.isValid()) d = QDate::fromString(s.left(10), QStringLiteral("yyyy/MM/dd"));
    if (!d.isValid()) d = QDate::fromString(s.left(10), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) return std::nullopt;
    return d;
}

std::optional<QTime> timeFromText(const QString& s)
{
    if (s.isEmpty()) return QTime(0, 0);
    // "yyyy-MM-dd hh:mm:ss" from a date-time column: the time is at the end.
    const QString tail = s.size() > 8 && s.contains(QLatin1Char('-')) ? s.right(8) : s;
    // Takes "7:05:00" and then "7:05". A date without a time is refused: "2024-03-05" leaves the
    // tail "24-03-05", which fits neither form.
    QTime tm = QTime::fromString(tail, QStringLiteral("H:mm:ss"));
    if (!tm.isValid()) tm = QTime::fromString(tail, QStringLiteral("H:mm"));
    if (!tm.isValid()) return std::nullopt;
    return tm;
}

} // namespace

// Converts a value to the type its column kind works with, without regard to the engine. Null
// gives the kind's empty value, except for Other, which stays null; nullopt means the value
// doesn't fit.
std::optional<QVariant> Dialect::coerce(ColumnKind kind, const QVariant& value)
{
    if (!value.isValid() || value.isNull()) {
        if (kind == ColumnKind::Other) return QVariant();
        return emptyValue(kind);
    }
    const int type = value.metaType().id();
    switch (kind) {
    case ColumnKind::Integer16:
    case ColumnKind::Integer32: {
        if (type == QMetaType::Bool) return value.toBool() ? 1 : 0;
        if (type == qMetaTypeId<Money>()) {
            const Money m = value.value<Money>();
            // Only whole amounts become integers: 12.00 gives 12, while 12.50 is refused rather
            // than rounded.
            if (m.units() % Money::kScale != 0) return std::nullopt;
            return static_cast<qlonglong>(m.units() / Money::kScale);
        }
        bool ok = false;
        const qlonglong n = type == QMetaType::QString ? value.toString().trimmed().toLongLong(&ok)
                                                       : value.toLongLong(&ok);
        if (!ok) return std::nullopt;
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(n);
    }
    case ColumnKind::Text:
    case ColumnKind::Char:
        if (type == qMetaTypeId<Money>()) return value.value<Money>().toDecimalString();
        // A null string, which toString also returns for types with no text form, would be bound
        // as NULL, so it is replaced by the empty string.
        if (value.toString().isNull()) return emptyValue(kind);
        return value.toString();
    case ColumnKind::Money:
        return toMoney(value, false);
    case ColumnKind::Date: {
        QDate d;
        if (type == QMetaType::QDate)
            d = value.toDate();
        else if (type == QMetaType::QDateTime)
            d = value.toDateTime().date();
        else if (type == QMetaType::QString) {
            const std::optional<QDate> parsed = dateFromText(value.toString().trimmed());
            if (!parsed) return std::nullopt;
            d = *parsed;
        } else
            return std::nullopt;
        if (d == zeroDate()) d = QDate();
        return d;
    }
    case ColumnKind::Time: {
        if (type == QMetaType::QTime)
            return value.toTime().isValid() ? value.toTime() : QTime(0, 0);
        if (type == QMetaType::QDateTime) return value.toDateTime().time();
        if (type == QMetaType::QString) {
            const std::optional<QTime> parsed = timeFromText(value.toString().trimmed());
            if (!parsed) return std::nullopt;
            return *parsed;
        }
        return std::nullopt;
    }
    case ColumnKind::Flag:
        if (type == QMetaType::Bool) return value.toBool();
        // Any number but 0 is true, so the -1 of SQLite and Access and the 1 of the other engines
        // read alike.
        if (isIntegerType(type)) return value.toLongLong() != 0;
        if (type == QMetaType::QString) {
            bool ok = false;
            const qlonglong n = value.toString().trimmed().toLongLong(&ok);
            // Numbers are tried before words: "-1" is true and "0" false. Empty text is no number
            // and falls through to false below; other words, such as "yes", are refused.
            if (ok) return n != 0;
            const QString s = value.toString().trimmed().toLower();
            if (s == QLatin1String("true")) return true;
            if (s == QLatin1String("false") || s.isEmpty()) return false;
        }
        return std::nullopt;
    case ColumnKind::Other:
        return value;
    }
    return std::nullopt;
}

// Reads a column's raw value back. Nullopt can come only from money and integer columns, where an
// empty value in place of an unreadable one would pass for a real zero.
std::optional<QVariant> Dialect::readStored(ColumnKind kind, const QVariant& raw)
{
    if (!raw.isValid() || raw.isNull()) {
        if (kind == ColumnKind::Other) return raw;
        return emptyValue(kind);
    }
    switch (kind) {
    case ColumnKind::Money:
        return toMoney(raw, true);
    case ColumnKind::Integer16: {
        const std::optional<QVariant> v = coerce(kind, raw);
        // coerce checks against the range of int, so the 16-bit limits are tested here: a stored
        // 40000 is refused.
        if (!v || v->toInt() < -32768 || v->toInt() > 32767) return std::nullopt;
        return v;
    }
    case ColumnKind::Integer32:
        return coerce(kind, raw);
    case ColumnKind::Other:
        return raw;
    default:
        // Texts, dates and flags of foreign forms read as their empty value,
        // as they always have.
        return coerce(kind, raw).value_or(emptyValue(kind));
    }
}

// An unreadable value comes out as an invalid QVariant, just as a null of kind Other may;
// readStored keeps the two apart.
QVariant Dialect::fromStored(ColumnKind kind, const QVariant& raw)
{
    return readStored(kind, raw).value_or(QVariant());
}

namespace {

Dialect::Traits sqliteTraits()
{
    Dialect::Traits t;
    t.engine = Engine::SQLite;
    t.name = QStringLiteral("SQLite");
    t.quoteOpen = QLatin1Char('[');
    t.quoteClose = QLatin1Char(']');
    // The SQLite file stands in for the suite's Access database: flags as Access keeps them.
    t.trueValue = -1;
    t.datesAsText = true;
    // In a Qt date pattern two single quotes stand for one literal quote, so the result is already
    // quoted for SQL.
    t.dateLiteralPattern = QStringLiteral("''yyyy-MM-dd''");
    t.topOne = false;
    t.likeEscapeClause = true;
    // Both sizes share one type, so the column itself doesn't enforce the 16-bit range.
    t.typeInteger16 = t.typeInteger32 = QStringLiteral("INTEGER");
    t.typeText = t.typeChar = t.typeLongText = QStringLiteral("TEXT");
    // Exact decimal text goes in; see Dialect::fromStored for why it comes back exact.
    t.typeMoney = QStringLiteral("NUMERIC");
    t.typeDate = t.typeTime = QStringLiteral("TEXT");
    t.typeFlag = QStringLiteral("INTEGER");
    // Access and MariaDB compare text without regard to case; so does the file.
    t.textCollation = QStringLiteral(" COLLATE NOCASE");
    // Registered on the program's own connection only (see Database::open):
    // the file itself stays readable by any SQLite tool.
    t.nameCollation = QStringLiteral("QPX_NOME");
    // SQLite's LIKE folds A to Z alone: "JOÃO" would miss "João".
    t.nameLike = QStringLiteral("QPX_SEMELHANTE");
    return t;
}

Dialect::Traits mariadbTraits()
{
    Dialect::Traits t;
    t.engine = Engine::MariaDB;
    t.name = QStringLiteral("MariaDB");
    t.quoteOpen = t.quoteClose = QLatin1Char('`');
    // MariaDB has no boolean type of its own; TINYINT 1/0 is what its BOOLEAN means.
    t.trueValue = 1;
    t.datesAsText = false;
    t.dateLiteralPattern = QStringLiteral("''yyyy-MM-dd''");
    t.topOne = false;
    t.likeEscapeClause = true;
    // Named, not left to the server's default: names must compare without
    // regard to case and accents and ignore trailing blanks (a PAD SPACE
    // collation), whatever the server would choose.
    t.tableOptions =
        QStringLiteral(" ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci");
    t.typeInteger16 = QStringLiteral("SMALLINT");
    t.typeInteger32 = QStringLiteral("INT");
    // VARCHAR for fixed codes too: CHAR columns lose trailing blanks on reading.
    t.typeText = QStringLiteral("VARCHAR(%1)");
    t.typeChar = QStringLiteral("VARCHAR(%1)");
    t.typeLongText = QStringLiteral("MEDIUMTEXT");
    // Added to a SELECT, this locks the rows read until the transaction ends, so it has an effect
    // only inside one.
    t.lockRows = QStringLiteral(" FOR UPDATE");
    t.typeMoney = QStringLiteral("DECIMAL(19,4)");
    t.typeDate = QStringLiteral("DATE");
    t.typeTime = QStringLiteral("TIME");
    t.typeFlag = QStringLiteral("TINYINT");
    // Its collation pads with blanks ("G" = "G "); the lengths tell them
    // apart, and the key's index still finds the row by the equality.
    t.keyTextEquality = QStringLiteral("(%1 = ? AND CHAR_LENGTH(%1) = CHAR_LENGTH(?))");
    // InnoDB reads a snapshot: a long read keeps no other station waiting.
    t.readsHoldWriters = false;
    return t;
}

// Access and SQL Server share the bracket quotes and bracketed wildcards, but differ in the value
// of true, date literals, column defaults and several type names.
Dialect::Traits odbcTraits(bool sqlServer)
{
    Dialect::Traits t;
    t.engine = Engine::Odbc;
    t.name = sqlServer ? QStringLiteral("ODBC (SQL Server)") : QStringLiteral("ODBC (Access)");
    t.quoteOpen = QLatin1Char('[');
    t.quoteClose = QLatin1Char(']');
    t.trueValue = sqlServer ? 1 : -1;
    t.datesAsText = false;
    t.dateLiteralPattern =
        sqlServer ? QStringLiteral("''yyyy-MM-dd''") : QStringLiteral("#yyyy/MM/dd#");
    t.topOne = true;
    t.likeEscapeClause = false;
    t.ddlDefaults = sqlServer;
    t.createIfNotExists = false;
    t.typeInteger16 = QStringLiteral("SMALLINT");
    t.typeInteger32 = sqlServer ? QStringLiteral("INT") : QStringLiteral("INTEGER");
    t.typeText = t.typeChar = QStringLiteral("VARCHAR(%1)");
    t.typeLongText = sqlServer ? QStringLiteral("VARCHAR(MAX)") : QStringLiteral("MEMO");
    t.typeMoney = sqlServer ? QStringLiteral("DECIMAL(19,4)") : QStringLiteral("CURRENCY");
    // Both kinds use a date-time column, so values can come back as QDateTime; coerce takes the
    // date or the time part as the kind asks.
    t.typeDate = t.typeTime = QStringLiteral("DATETIME");
    t.typeFlag = QStringLiteral("BIT");
    return t;
}

} // namespace

// The four dialects are built on the first call and live until the program ends, so the reference
// may be kept. None gets the SQLite dialect, and odbcSqlServer counts only for Odbc.
const Dialect& dialectFor(Engine engine, bool odbcSqlServer)
{
    static const Dialect sqlite(sqliteTraits());
    static const Dialect mariadb(mariadbTraits());
    static const Dialect access(odbcTraits(false));
    static const Dialect sqlServer(odbcTraits(true));
    switch (engine) {
    case Engine::MariaDB:
        return mariadb;
    case Engine::Odbc:
        return odbcSqlServer ? sqlServer : access;
    case Engine::SQLite:
    case Engine::None:
        break;
    }
    return sqlite;
}

} // namespace qpx
