/*
 * Turns connection settings into text fit for messages, and reads a MariaDB option file into
 * ClientOptions. The description of an ODBC source passes through withoutPassword, while the
 * MariaDB one is built from user, place and database alone. The option file is read line by line:
 * a group header decides whether the lines after it count, and optionValue decodes what follows
 * each equals sign. No state is kept between calls.
 */
#include "data/connection.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace qpx {

QString ConnectionParams::describe() const
{
    switch (engine) {
    case Engine::SQLite:
        return QStringLiteral("SQLite: %1").arg(QDir::toNativeSeparators(sqliteFile));
    case Engine::MariaDB: {
        // A socket, when set, is shown in place of host and port, as it takes precedence over them
        // when connecting.
        const QString where = socket.isEmpty() ? QStringLiteral("%1:%2").arg(host).arg(port)
                                               : QStringLiteral("socket %1").arg(socket);
        return QStringLiteral("MariaDB: %1@%2, banco %3").arg(user, where, database);
    }
    case Engine::Odbc:
        return QStringLiteral("ODBC: %1").arg(withoutPassword(odbcConnectString));
    case Engine::None:
        break;
    }
    return QStringLiteral("sem banco de dados");
}

// Entries are dropped whole and the rest keep their order and spelling: "DSN=a;PWD=b;UID=c" gives
// "DSN=a;UID=c". Empty entries vanish too, so a closing semicolon is not kept.
QString withoutPassword(const QString& odbcConnectString)
{
    QStringList kept;
    const QStringList parts = odbcConnectString.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        // Only the text before the first equals sign is compared, trimmed and in lower case, so "
        // Pwd = x" is caught as well.
        const QString key = part.section(QLatin1Char('='), 0, 0).trimmed().toLower();
        if (key == QLatin1String("pwd") || key == QLatin1String("password")) continue;
        kept.append(part);
    }
    return kept.join(QLatin1Char(';'));
}

namespace {

// The value part of "name = value": quotes with escapes, or bare text ended by
// a '#' comment, with the blanks around it removed.
QString optionValue(QStringView raw)
{
    raw = raw.trimmed();
    if (raw.isEmpty()) return {};
    const QChar quote = raw.front();
    if (quote == QLatin1Char('"') || quote == QLatin1Char('\'')) {
        QString out;
        for (qsizetype i = 1; i < raw.size(); ++i) {
            const QChar c = raw[i];
            // The closing quote ends the value; whatever follows it on the line, a comment
            // included, is ignored.
            if (c == quote) return out;
            if (c == QLatin1Char('\\') && i + 1 < raw.size()) {
                // Stepping over the escaped character here keeps an escaped quote from ending the
                // value.
                const QChar e = raw[++i];
                switch (e.unicode()) {
                case 'n':
                    out += QLatin1Char('\n');
                    break;
                case 't':
                    out += QLatin1Char('\t');
                    break;
                case 'r':
                    out += QLatin1Char('\r');
                    break;
                case 'b':
                    out += QLatin1Char('\b');
                    break;
                case 's':
                    out += QLatin1Char(' ');
                    break;
                default:
                    out += e;
                    break;
                }
                continue;
            }
            out += c;
        }
        return out; // unterminated quote: take what is there
    }
    // Bare text is cut at its first '#': "abc # note" gives "abc". A value that contains '#' has
    // to be quoted.
    const qsizetype hash = raw.indexOf(QLatin1Char('#'));
    if (hash >= 0) raw = raw.left(hash);
    return raw.trimmed().toString();
}

} // namespace

std::optional<ClientOptions> readClientOptionFile(const QString& path, QString* error)
{
    const QString file = path.isEmpty() ? QDir::home().filePath(QStringLiteral(".my.cnf")) : path;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Não foi possível ler o arquivo de opções do MariaDB %1: %2")
                         .arg(QDir::toNativeSeparators(file), f.errorString());
        return std::nullopt;
    }
    const QString text = QString::fromUtf8(f.readAll());
    ClientOptions out;
    // Options that come before the first group header are ignored.
    bool inClient = false;
    QString normalized = text;
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    const QStringList lines = normalized.split(u'\n');
    for (const QString& fullLine : lines) {
        const QStringView line = QStringView(fullLine).trimmed();
        // Lines starting with '!' are include directives; they are skipped, so the files they name
        // are not read.
        if (line.isEmpty() || line.front() == QLatin1Char('#') ||
            line.front() == QLatin1Char(';') || line.front() == QLatin1Char('!'))
            continue;
        if (line.front() == QLatin1Char('[')) {
            const qsizetype end = line.indexOf(QLatin1Char(']'));
            // For "[client]" the bracket is at 7, so 6 characters are taken from position 1.
            // Without a closing bracket the rest of the line is the name.
            const QString group =
                line.mid(1, end < 0 ? -1 : end - 1).trimmed().toString().toLower();
            inClient = group == QLatin1String("client") ||
                       group == QLatin1String("client-server") ||
                       group == QLatin1String("client-mariadb");
            continue;
        }
        if (!inClient) continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        QString name = (eq < 0 ? line : line.left(eq)).trimmed().toString().toLower();
        // Underscores become hyphens before the prefix test, so "loose_user" is also read as
        // "user".
        name.replace(QLatin1Char('_'), QLatin1Char('-'));
        if (name.startsWith(QLatin1String("loose-"))) name = name.mid(6);
        // A name without an equals sign yields an empty value, which still replaces one set
        // earlier.
        const QString value = eq < 0 ? QString() : optionValue(line.mid(eq + 1));
        if (name == QLatin1String("user"))
            out.user = value;
        else if (name == QLatin1String("password"))
            out.password = value;
        else if (name == QLatin1String("host"))
            out.host = value;
        else if (name == QLatin1String("socket"))
            out.socket = value;
        else if (name == QLatin1String("port"))
            out.port = value.toInt();
    }
    return out;
}

} // namespace qpx
