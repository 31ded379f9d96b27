/*
 * Turns command-line options into a station's settings file, prints the table of registered
 * screens, and supplies the option parser and the two output streams that other commands of the
 * tool share. An argument list goes through leOpcoes into an Opcoes, whose values are checked one
 * after another before anything touches the disk. After that come the settings file and then the
 * database folder, in that order. Both commands return the process exit code: 2 for wrong usage, 1
 * for a failure or refusal while running, 0 for success.
 */
#include "estacao.h"

#include "launch/settings.h"
#include "platform/ansi.h"
#include "platform/winpath.h"
#include "screens/registry.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

// Built on the first call and shared by its callers from then on. The stream buffers its text, so
// each message has to end in Qt::endl to come out in order with what main.cpp writes to stdout
// through a stream of its own.
QTextStream& saida()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream& saidaErro()
{
    static QTextStream s(stderr);
    return s;
}

// Walks the arguments once, left to right. An option that takes a value consumes the next argument
// whatever it looks like, so "--banco --porta" stores "--porta" as the value of --banco. A
// repeated option keeps its last value. A word with a single dash, such as "-x", counts as
// positional, and the caller decides whether positionals are acceptable.
std::optional<Opcoes> leOpcoes(const QStringList& args, const QStringList& comValor,
                               const QStringList& chaves)
{
    Opcoes o;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (comValor.contains(a)) {
            if (i + 1 >= args.size()) {
                saidaErro() << "Opção sem valor: " << a << Qt::endl;
                return std::nullopt;
            }
            // The increment steps over the value, so the loop doesn't read it again as an option
            // or a positional.
            o.valores.insert(a, args[++i]);
        } else if (chaves.contains(a)) {
            o.chaves.insert(a);
        } else if (a.startsWith(QLatin1String("--"))) {
            saidaErro() << "Opção desconhecida: " << a << Qt::endl;
            return std::nullopt;
        } else {
            o.posicionais << a;
        }
    }
    return o;
}

namespace {

// A value the settings reader gives back as written: one line, in the file's
// code page, within the reader's 254 characters, without enclosing quotes or
// blanks at its ends (the reader would remove them).
bool valorGravavel(const QString& nome, const QString& valor)
{
    const bool ok = valor.size() <= 254 && !valor.contains(QLatin1Char('\r')) &&
                    !valor.contains(QLatin1Char('\n')) && qpx::ansi::encodable(valor) &&
                    valor.trimmed() == valor && !valor.startsWith(QLatin1Char('"'));
    // Reports the option's name and not the value, which may hold line breaks or characters
    // outside the code page.
    if (!ok) saidaErro() << "Valor que o arquivo de configuração não guarda: " << nome << Qt::endl;
    return ok;
}

// An option that was not given passes, since its default or its absence is settled where the file
// is built. With limits 1 and 65535, "3306" passes, "70000" fails the range and "abc" fails the
// conversion. The number is used for the test alone: the text as typed is what goes into the file.
bool numeroEntre(const Opcoes& o, const char* nome, int minimo, int maximo)
{
    if (!o.valores.contains(QLatin1String(nome))) return true;
    bool ok = false;
    const int n = o.valor(nome).toInt(&ok);
    if (ok && n >= minimo && n <= maximo) return true;
    saidaErro() << "Valor inválido de " << nome << " (de " << minimo << " a " << maximo
                << "): " << o.valor(nome) << Qt::endl;
    return false;
}

} // namespace

int estacao(const QStringList& args)
{
    // Kept apart because the list serves twice: its options are accepted by the parser, then
    // refused when the type is ACCESS.
    const QStringList doServidor = {QStringLiteral("--servidor"), QStringLiteral("--porta"),
                                    QStringLiteral("--socket"), QStringLiteral("--banco"),
                                    QStringLiteral("--arquivo-opcoes")};
    const auto o =
        leOpcoes(args,
                 QStringList{QStringLiteral("--drive"), QStringLiteral("--diretorio"),
                             QStringLiteral("--arquivo"), QStringLiteral("--porta-automacao")} +
                     doServidor,
                 {QStringLiteral("--substituir")});
    if (!o) return 2;
    // value(0) gives an empty string when there is no positional, so the test below can compare it
    // without checking the size first.
    const QString tipo = o->posicionais.value(0);
    if (o->posicionais.size() != 1 ||
        (tipo != QLatin1String("ACCESS") && tipo != QLatin1String("MYSQL"))) {
        saidaErro() << "Informe o tipo do banco: qpx_admin estacao ACCESS|MYSQL [opções]"
                    << Qt::endl;
        return 2;
    }
    const bool servidor = tipo == QLatin1String("MYSQL");
    // Refuses server options for ACCESS instead of dropping them, so that nobody believes a
    // --servidor took effect when the file would not contain it.
    if (!servidor) {
        for (const QString& s : doServidor)
            if (o->valores.contains(s)) {
                saidaErro() << "A opção " << s << " vale só para o tipo MYSQL." << Qt::endl;
                return 2;
            }
    }

    // With the three defaults, the joined path is C:\PRJ5\QPX\DATA\qpx_data.mdb.
    const QString drive = o->valor("--drive", QStringLiteral("C:"));
    const QString diretorio = o->valor("--diretorio", QStringLiteral("\\PRJ5\\QPX\\DATA\\"));
    const QString arquivo = o->valor("--arquivo", QStringLiteral("qpx_data.mdb"));
    static const QRegularExpression letra(QStringLiteral("^[A-Za-z]:$"));
    if (!letra.match(drive).hasMatch()) {
        saidaErro() << "O drive deve ser uma letra seguida de dois pontos, como C:" << Qt::endl;
        return 2;
    }
    // The suite joins drive, folder and file name without separators, and
    // finds the hand-off file by cutting the folder's last five characters.
    if (!diretorio.startsWith(QLatin1Char('\\')) || !diretorio.endsWith(QLatin1Char('\\'))) {
        saidaErro() << "O diretório deve começar e terminar com \\, como \\PRJ5\\QPX\\DATA\\"
                    << Qt::endl;
        return 2;
    }
    if (arquivo.isEmpty() || arquivo.contains(QLatin1Char('\\')) ||
        arquivo.contains(QLatin1Char('/'))) {
        saidaErro() << "Informe só o nome do arquivo do banco, sem pastas." << Qt::endl;
        return 2;
    }
    if (!numeroEntre(*o, "--porta", 1, 65535) || !numeroEntre(*o, "--porta-automacao", 1, 255))
        return 2;
    // Covers the options actually given, including those with no check of their own, such as
    // --servidor and --socket. It has to run before the file is built, because a line break inside
    // a value would start a new line in the settings file.
    for (auto it = o->valores.cbegin(); it != o->valores.cend(); ++it)
        if (!valorGravavel(it.key(), it.value())) return 2;

    // The first path is the one the suite knows, the second is where it lies on this machine.
    // Messages show both, while file operations use the mapped one.
    const QString ini = qpx::launch::arquivoIni();
    const QString destino = qpx::winpath::map(ini);
    if (QFileInfo::exists(destino) && !o->tem("--substituir")) {
        saidaErro() << "O arquivo " << ini << " (" << destino
                    << ") já existe; use --substituir para gravar outro no lugar." << Qt::endl;
        return 1;
    }

    // The section and key names must stay spelled as leConfiguracao in main.cpp reads them. The
    // empty string becomes the blank line between sections when the list is joined.
    QStringList linhas = {QStringLiteral("[LOCAL]"),
                          QStringLiteral("Drive=") + drive,
                          QStringLiteral("Diretorio BD=") + diretorio,
                          QStringLiteral("Nome do Banco de Dados=") + arquivo,
                          QString(),
                          QStringLiteral("[SGBD]"),
                          QStringLiteral("Gerenciador de Banco de Dados=") + tipo};
    if (servidor) {
        // Adds a key just when its option was given, so an omitted --socket leaves no "Socket="
        // line at all.
        const auto chave = [&](const char* opcao, const char* nome) {
            if (o->valores.contains(QLatin1String(opcao)))
                linhas << QLatin1String(nome) + QLatin1Char('=') + o->valor(opcao);
        };
        chave("--servidor", "Servidor");
        chave("--porta", "Porta");
        chave("--socket", "Socket");
        linhas << QStringLiteral("Banco de Dados=") + o->valor("--banco", QStringLiteral("qpx"));
        chave("--arquivo-opcoes", "Arquivo de Opcoes");
    }
    linhas << QString() << QStringLiteral("[CUPOM FISCAL]")
           << QStringLiteral("Porta da Automacao=") +
                  o->valor("--porta-automacao", QStringLiteral("2"));

    // The result isn't tested here: without the folder the open below fails, and that is where the
    // error is reported.
    QDir().mkpath(QFileInfo(destino).absolutePath());
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failure before
    // that leaves an earlier settings file as it was.
    QSaveFile f(destino);
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(qpx::ansi::encode(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))) <
            0 ||
        !f.commit()) {
        saidaErro() << "Não foi possível gravar " << destino << ": " << f.errorString() << Qt::endl;
        return 1;
    }
    saida() << "Configuração da estação gravada: " << ini << " (" << destino << ")" << Qt::endl;

    // The program makes the database's folder current at start and keeps its
    // daily log and the hand-off file there and beside it.
    const QString pasta = qpx::winpath::map(drive + diretorio);
    if (!QDir().mkpath(pasta)) {
        saidaErro() << "Não foi possível criar a pasta " << pasta << Qt::endl;
        return 1;
    }
    // The MYSQL branch reports the defaults in effect, even for --arquivo-opcoes, which has no
    // line in the file when omitted. The check for a missing database file makes sense for ACCESS
    // alone.
    if (servidor)
        saida() << "Banco de dados: MariaDB, banco " << o->valor("--banco", QStringLiteral("qpx"))
                << "; usuário e senha vêm do arquivo de opções "
                << o->valor("--arquivo-opcoes", QStringLiteral("~/.my.cnf")) << Qt::endl;
    else if (!QFileInfo::exists(qpx::winpath::map(drive + diretorio + arquivo)))
        saida() << "O banco ainda não existe: crie-o com qpx_admin criar-banco" << Qt::endl;
    return 0;
}

int telas(const QStringList& args)
{
    if (!args.isEmpty()) {
        saidaErro() << "O comando telas não tem opções." << Qt::endl;
        return 2;
    }
    for (const qpx::screens::Tela& t : qpx::screens::telas()) {
        // Entries without a table are left out of the list.
        if (t.tabela.isEmpty()) continue;
        // Four columns separated by tabs. The second says whether fabricaDe finds a factory for
        // the program name, and "-" stands for an empty query screen so that the column is never
        // blank.
        saida() << t.programa << '\t'
                << (qpx::screens::fabricaDe(QLatin1String(t.programa)) ? "sim" : "não") << '\t'
                << t.titulo << '\t' << (t.consulta.isEmpty() ? QStringLiteral("-") : t.consulta)
                << Qt::endl;
    }
    return 0;
}
