// The MariaDB database of the stations: the database and its tables, and one
// account that may read and write those tables and nothing else, so that a
// station's option file, which any user of that desktop can copy, cannot drop
// a table or reach another database on the server.
#include "estacao.h"

#include "data/connection.h"
#include "data/database.h"
#include "data/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// The server refuses placeholders in account statements (CREATE USER, GRANT),
// so names reach it only after this check; the password is ours, letters and
// digits only.
bool nomeSeguro(const QString& valor, const char* padrao, const char* opcao)
{
    // The pattern must carry its own anchors, because match() would otherwise accept a valid piece
    // anywhere in the text. The patterns used below admit no quotes, backslashes or blanks.
    const QRegularExpression re{QLatin1String(padrao)};
    if (re.match(valor).hasMatch()) return true;
    saidaErro() << "Valor inválido de " << opcao << ": " << valor << Qt::endl;
    return false;
}

QString novaSenha()
{
    // Leaves out I, O, l, 0 and 1, which are easily confused when read. That leaves 24 capitals,
    // 25 small letters and 8 digits, 57 in all.
    static const char letras[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString senha;
    // sizeof counts the closing null, so 58 - 1 gives 57 and bounded(57) yields indexes 0 to 56.
    // The system generator is used because this is a secret. 24 characters out of 57 give about
    // 140 bits.
    for (int i = 0; i < 24; ++i)
        senha += QLatin1Char(letras[QRandomGenerator::system()->bounded(int(sizeof letras) - 1)]);
    return senha;
}

// Takes the first of the three variables that is not empty, since their names differ between
// systems. The result is empty when none is set.
QString usuarioDoSistema()
{
    for (const char* nome : {"USER", "LOGNAME", "USERNAME"}) {
        const QString u = qEnvironmentVariable(nome);
        if (!u.isEmpty()) return u;
    }
    return QString();
}

// Written only by its owner's account: the password is in it.
bool gravaOpcoes(const QString& caminho, const QByteArray& texto, QString* erro)
{
    // NewOnly refuses a file that exists, so the old one goes first. Creating a new file also
    // gives it the owner-only permissions from the start, before the password is written;
    // reopening an old one would have kept its wider permissions. flush() brings buffered write
    // errors out here, while they can still be reported.
    QFile::remove(caminho);
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        f.write(texto) != texto.size() || !f.flush()) {
        *erro = f.errorString();
        // The error text is copied before this, because close() resets it. Removing the file
        // afterwards keeps a partial password file from staying behind.
        f.close();
        QFile::remove(caminho);
        return false;
    }
    return true;
}

} // namespace

// Runs from what changes nothing to what can't be undone: options, names and the target file are
// checked before connecting, the account is looked up before anything is created, and the option
// file comes last. A failure partway leaves the earlier steps done, and --substituir lets a later
// run go through them again.
int mariadb(const QStringList& args)
{
    const auto o = leOpcoes(args,
                            {QStringLiteral("--admin-opcoes"), QStringLiteral("--servidor"),
                             QStringLiteral("--porta"), QStringLiteral("--socket"),
                             QStringLiteral("--banco"), QStringLiteral("--conta"),
                             QStringLiteral("--origem"), QStringLiteral("--opcoes")},
                            {QStringLiteral("--substituir")});
    if (!o) return 2;
    if (!o->posicionais.isEmpty()) {
        saidaErro() << "Argumento inesperado: " << o->posicionais.first() << Qt::endl;
        return 2;
    }
    const QString banco = o->valor("--banco", QStringLiteral("qpx"));
    const QString conta = o->valor("--conta", QStringLiteral("qpx_estacao"));
    const QString origem = o->valor("--origem", QStringLiteral("localhost"));
    // Made absolute once, so the existence check, the writing and the messages all refer to the
    // same full path.
    const QString opcoes =
        QFileInfo(o->valor("--opcoes", QStringLiteral("qpx-estacao.cnf"))).absoluteFilePath();
    // The host pattern admits % for any host and the colon for IPv6 addresses. These three values
    // end up inside SQL text, so no statement may be built before this check.
    if (!nomeSeguro(banco, "^[A-Za-z0-9_]{1,64}$", "--banco") ||
        !nomeSeguro(conta, "^[A-Za-z0-9_]{1,32}$", "--conta") ||
        !nomeSeguro(origem, "^[A-Za-z0-9._%:-]{1,60}$", "--origem"))
        return 2;
    // One switch covers both the option file and the account on the server. Testing the file here,
    // before connecting, means a refusal leaves the server untouched.
    const bool substituir = o->tem("--substituir");
    if (QFileInfo::exists(opcoes) && !substituir) {
        saidaErro() << "O arquivo " << opcoes
                    << " já existe; use --substituir para gravar outro no lugar." << Qt::endl;
        return 1;
    }

    // The administrator's connection: an option file (default ~/.my.cnf), else
    // this system user through the server's socket, as the command-line client does.
    qpx::ClientOptions admin;
    // Empty when the option is missing, and in that case the default file is looked for first, so
    // that its absence leads to the system user instead of an error. A file named explicitly has
    // to be readable or the command stops.
    const QString arquivoAdmin = o->valor("--admin-opcoes");
    if (!arquivoAdmin.isEmpty() ||
        QFileInfo::exists(QDir::home().filePath(QStringLiteral(".my.cnf")))) {
        QString erro;
        const auto lidas = qpx::readClientOptionFile(arquivoAdmin, &erro);
        if (!lidas) {
            saidaErro() << erro << Qt::endl;
            return 1;
        }
        admin = *lidas;
    }
    qpx::ConnectionParams p;
    p.engine = qpx::Engine::MariaDB;
    p.user = admin.user.isEmpty() ? usuarioDoSistema() : admin.user;
    p.password = admin.password;
    const QString servidor = o->valor("--servidor");
    // The command line wins over the option file, which wins over localhost.
    p.host = !servidor.isEmpty()     ? servidor
             : !admin.host.isEmpty() ? admin.host
                                     : QStringLiteral("localhost");
    // A socket from the option file is dropped when --servidor is given, since it belongs to the
    // file's own server. With a socket in the file and "--servidor b", the connection goes to b;
    // an explicit --socket is still kept.
    p.socket = o->valor("--socket", servidor.isEmpty() ? admin.socket : QString());
    // The file's port if it has one, otherwise 3306, MariaDB's usual port. --porta replaces
    // either, and then 0 or 70000 ends with code 2.
    p.port = admin.port > 0 ? admin.port : 3306;
    if (o->tem("--porta")) {
        bool ok = false;
        p.port = o->valor("--porta").toInt(&ok);
        if (!ok || p.port <= 0 || p.port > 65535) {
            saidaErro() << "Valor inválido de --porta: " << o->valor("--porta") << Qt::endl;
            return 2;
        }
    }
    // The administrator connects without choosing a database, because the one wanted may not exist
    // yet.
    p.database.clear();

    QString erro;
    qpx::Database servidorDb(p);
    if (!servidorDb.open(&erro)) {
        saidaErro() << erro << Qt::endl;
        return 1;
    }
    // An account is the pair of user and host: qpx_estacao at localhost and qpx_estacao at % are
    // two accounts, and just the exact pair counts as existing. The answer also decides below
    // between altering and creating.
    bool existe = false;
    try {
        QSqlQuery q = servidorDb.read(
            QStringLiteral("SELECT COUNT(*) FROM mysql.user WHERE User = ? AND Host = ?"),
            {conta, origem});
        existe = q.next() && q.value(0).toInt() > 0;
    } catch (const qpx::DbError& e) {
        saidaErro() << "Não foi possível consultar as contas do servidor: " << e.description
                    << Qt::endl;
        return 1;
    }
    if (existe && !substituir) {
        saidaErro() << "A conta '" << conta << "'@'" << origem
                    << "' já existe no servidor; use --substituir para trocar a senha e os "
                       "direitos dela."
                    << Qt::endl;
        return 1;
    }

    const QString nomeBanco = servidorDb.dialect().quotedName(banco);
    // IF NOT EXISTS lets the command be repeated. The character set applies on creation, so a
    // database already there keeps the one it has.
    if (!servidorDb.run(QStringLiteral("CREATE DATABASE IF NOT EXISTS %1 CHARACTER SET utf8mb4")
                            .arg(nomeBanco))) {
        saidaErro() << "Não foi possível criar o banco " << banco << ": " << servidorDb.lastError()
                    << Qt::endl;
        return 1;
    }
    {
        // A second connection, this time inside the database, where the tables are made. It must
        // succeed before the grants, because the server refuses such rights on a table that
        // doesn't exist.
        qpx::ConnectionParams pb = p;
        pb.database = banco;
        qpx::Database db(pb);
        if (!db.open(&erro) || !qpx::createSchema(db, &erro)) {
            saidaErro() << "Falha ao criar as tabelas: " << erro << Qt::endl;
            return 1;
        }
    }

    // New on each run, so replacing an account locks out the stations that still hold the previous
    // option file until they receive the new one.
    const QString senha = novaSenha();
    // Both marks are filled in one pass. Later statements append this text after any arg() call,
    // because a host such as "10.%" contains a percent sign that arg() might take for a mark.
    const QString alvo = QStringLiteral("'%1'@'%2'").arg(conta, origem);
    // A failure of the statements that carry the password is reported without it.
    const auto executa = [&](const QString& sql) {
        if (servidorDb.run(sql)) return true;
        saidaErro() << "Falha ao preparar a conta " << alvo << ": "
                    << QString(servidorDb.lastError()).replace(senha, QStringLiteral("***"))
                    << Qt::endl;
        return false;
    };
    const QString identificada = QStringLiteral(" IDENTIFIED BY '%1'").arg(senha);
    // Grants add to what an account already holds, so an existing one is first stripped of its old
    // rights, such as those on tables outside this database. A newly created account starts
    // without any.
    if (existe) {
        if (!executa(QStringLiteral("ALTER USER ") + alvo + identificada) ||
            !executa(QStringLiteral("REVOKE ALL PRIVILEGES, GRANT OPTION FROM ") + alvo))
            return 1;
    } else if (!executa(QStringLiteral("CREATE USER ") + alvo + identificada)) {
        return 1;
    }
    // Reading and writing rows is all the program does; the tables are made
    // here, by the administrator. Table by table, so that the audit trail
    // can be given rows and read, but never changed or emptied.
    for (const qpx::TableDecl& t : qpx::schemaTables()) {
        const QString direitos = t.appendOnly ? QStringLiteral("SELECT, INSERT")
                                              : QStringLiteral("SELECT, INSERT, UPDATE, DELETE");
        if (!executa(QStringLiteral("GRANT %1 ON %2.%3 TO ")
                         .arg(direitos, nomeBanco, servidorDb.dialect().id(t.name)) +
                     alvo))
            return 1;
    }

    // Holds no host or port, which the station takes from its own settings. The password needs no
    // quoting here because it's made of letters and digits alone.
    const QByteArray texto =
        QStringLiteral("[client]\nuser=%1\npassword=%2\n").arg(conta, senha).toUtf8();
    if (!gravaOpcoes(opcoes, texto, &erro)) {
        saidaErro() << "Não foi possível gravar " << opcoes << ": " << erro
                    << " (a conta foi preparada: rode de novo com --substituir)" << Qt::endl;
        return 1;
    }
    // Names the socket when one was used and host:port otherwise, as in "localhost:3306".
    saida() << "Banco " << banco << " com as tabelas e a conta " << alvo
            << " (SELECT, INSERT, UPDATE, DELETE nas tabelas deste banco; SELECT, INSERT na "
               "trilha de auditoria) prontos no servidor "
            << (p.socket.isEmpty() ? QStringLiteral("%1:%2").arg(p.host).arg(p.port)
                                   : QStringLiteral("socket ") + p.socket)
            << Qt::endl;
    saida() << "Arquivo de opções da estação gravado: " << opcoes << " (modo 600):" << Qt::endl
            << "  [client]" << Qt::endl
            << "  user=" << conta << Qt::endl
            << "  password=(só no arquivo)" << Qt::endl;
    // Repeats the database name in the suggested command, so that the station's settings point to
    // the database just prepared even when it isn't the default.
    saida() << "Copie-o para a estação, legível só pela conta que usa o programa, e grave a "
               "configuração dela com:"
            << Qt::endl
            << "  qpx_admin estacao MYSQL --servidor <este servidor> --banco " << banco
            << " --arquivo-opcoes <caminho do arquivo na estação>" << Qt::endl;
    return 0;
}
