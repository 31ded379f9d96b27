// qpx_admin: what the suite's installer and menu would do for this program on a
// machine of its own: create the database, load demo data, write the hand-off file.
#include "data/connection.h"
#include "data/database.h"
#include "data/demo.h"
#include "data/schema.h"
#include "launch/connectionsetup.h"
#include "launch/handoff.h"
#include "launch/settings.h"
#include "platform/ansi.h"
#include "platform/inifile.h"
#include "platform/winpath.h"
#include "services/globals.h"

#include "estacao.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

namespace {

// A separate stream from saida(), with its own buffer over the same stdout. The two stay in order
// because the messages end in Qt::endl and the help text is flushed explicitly.
QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}
QTextStream& err()
{
    static QTextStream s(stderr);
    return s;
}

// A raw literal, so backslashes and quotes stand as typed, but a closing parenthesis directly
// followed by a double quote would end it early. The defaults quoted in the text are repeated by
// hand from the commands, so a change to a default has to be made in both places.
const char* kAjuda = R"(Uso: qpx_admin COMANDO [opções]

Lê o arquivo de configuração c:\Tolvera.Net\qpx.ini (mapeado nesta máquina) e:

  criar-banco     cria as tabelas no banco configurado (pode ser repetido).
                  Para o tipo ACCESS cria também o arquivo do banco, se faltar.
  demo            carrega um pequeno conjunto de dados de demonstração
                  (pode ser repetido, não duplica registros).
  chamar PROGRAMA [--empresa N] [--usuario N] [--data dd/mm/aaaa]
                  [--nome-empresa TEXTO] [--nome-usuario TEXTO] [--automacao]
                  grava o arquivo de chamada qpx_cadastro.ini como o menu do
                  sistema faria (empresa 1, usuário 1 e a data de hoje por padrão).
  telas           lista os cadastros: nome, se esta versão já o abre (sim/não),
                  título e tela de pesquisa.

Instalação de uma estação (nada é perguntado; nada que existe é regravado
sem --substituir):

  estacao ACCESS|MYSQL [--drive C:] [--diretorio \PRJ5\QPX\DATA\]
                  [--arquivo qpx_data.mdb] [--porta-automacao 2]
                  [--servidor HOST] [--porta N] [--socket CAMINHO]
                  [--banco qpx] [--arquivo-opcoes CAMINHO] [--substituir]
                  grava o qpx.ini da estação para o banco em arquivo (ACCESS)
                  ou para um servidor MariaDB (MYSQL) e cria a pasta do banco.
                  Usuário e senha do MariaDB ficam no arquivo de opções
                  (--arquivo-opcoes, padrão ~/.my.cnf), nunca no qpx.ini.
  mariadb [--admin-opcoes ARQUIVO] [--servidor HOST] [--porta N]
                  [--socket CAMINHO] [--banco qpx] [--conta qpx_estacao]
                  [--origem localhost] [--opcoes qpx-estacao.cnf] [--substituir]
                  cria no servidor o banco, as tabelas e a conta das estações,
                  que só lê e grava as tabelas desse banco, com uma senha nova,
                  gravada só no arquivo de opções --opcoes (modo 600). Entra no
                  servidor como administrador pelo arquivo --admin-opcoes (padrão
                  ~/.my.cnf) ou, sem ele, como o usuário do sistema pelo socket.
                  --origem é de onde as estações se conectam ('%' para qualquer).
Trilha de auditoria (cada inclusão, alteração e exclusão dos cadastros e cada
preço enviado às bombas, com usuário, estação, data e hora):

  auditoria [--de dd/mm/aaaa] [--ate dd/mm/aaaa] [--tela PROGRAMA]
                  [--usuario N] [--csv]
                  lista a trilha em ordem, com os filtros dados; --csv escreve
                  para planilha (";" entre campos, UTF-8).
  auditoria verificar
                  confere o encadeamento da trilha e aponta o primeiro registro
                  alterado ou retirado (código de saída 3).

  --help          mostra esta ajuda.

Códigos de saída: 0 sucesso, 1 erro de execução, 2 uso incorreto, 3 trilha de
auditoria violada.
)";

// Copies the station's settings into the shared globals. abreBanco and chamar both call it before
// anything that depends on those settings, such as DiretorioBD in the path of the hand-off file.
void leConfiguracao()
{
    auto& cfg = qpx::globals().ConfiguracaoLocal;
    const QString ini = qpx::launch::arquivoIni();
    // The key names are the same ones that estacao writes under [LOCAL]; renaming one here without
    // the other would separate the reader from the writer.
    cfg.Drive = qpx::LeIni(QStringLiteral("LOCAL"), QStringLiteral("Drive"), ini);
    cfg.DiretorioBD = qpx::LeIni(QStringLiteral("LOCAL"), QStringLiteral("Diretorio BD"), ini);
    cfg.NomeBancoDados =
        qpx::LeIni(QStringLiteral("LOCAL"), QStringLiteral("Nome do Banco de Dados"), ini);
    qpx::launch::LeTipoBanco();
}

} // namespace

// Works in steps that each stop with their own message: settings, connection parameters, engine
// type, an optional empty file, then the connection. Callers return a nonzero result as their exit
// code and print nothing more. Use db after a return of 0 and not otherwise: it's assigned before
// open() is tried, so after a failed open it is non-null but not connected.
int abreBanco(std::unique_ptr<qpx::Database>& db, bool criarArquivo)
{
    leConfiguracao();
    qpx::ConnectionParams p;
    QString erro;
    if (!qpx::launch::parametrosConexao(p, &erro)) {
        err() << erro << Qt::endl;
        return 1;
    }
    if (p.engine == qpx::Engine::None) {
        err() << "O tipo de banco de dados em " << qpx::winpath::map(qpx::launch::arquivoIni())
              << " não é atendido (use ACCESS ou MYSQL)." << Qt::endl;
        return 1;
    }
    // Applies to the file-based engine, and just when the caller asked for creation. The existence
    // test matters because opening with WriteOnly truncates, which would empty a database already
    // there.
    if (p.engine == qpx::Engine::SQLite && criarArquivo && !QFileInfo::exists(p.sqliteFile)) {
        QDir().mkpath(QFileInfo(p.sqliteFile).absolutePath());
        // Nothing is written to it: SQLite accepts a file of zero length as an empty database. The
        // QFile belongs to this block, so it's closed before the database opens the same path.
        QFile f(p.sqliteFile);
        if (!f.open(QIODevice::WriteOnly)) {
            err() << "Não foi possível criar " << p.sqliteFile << ": " << f.errorString()
                  << Qt::endl;
            return 1;
        }
        out() << "Arquivo do banco criado: " << p.sqliteFile << Qt::endl;
    }
    db = std::make_unique<qpx::Database>(p);
    if (!db->open(&erro)) {
        // The message already names the database and gives the engine's reason.
        err() << erro << Qt::endl;
        return 1;
    }
    return 0;
}

namespace {

// The one caller here that passes true, which lets a missing database file be created before its
// tables. For a server, the flag has no effect and the database named in the settings must already
// be reachable.
int criarBanco()
{
    std::unique_ptr<qpx::Database> db;
    // rc lives just for this statement; any nonzero code means the reason has already been
    // printed.
    if (int rc = abreBanco(db, true)) return rc;
    QString erro;
    if (!qpx::createSchema(*db, &erro)) {
        err() << "Falha ao criar as tabelas: " << erro << Qt::endl;
        return 1;
    }
    out() << "Tabelas criadas em " << db->params().describe() << Qt::endl;
    return 0;
}

// Passes false, so a missing database file isn't created by abreBanco and loading depends on a
// database that can be opened as it stands.
int demo()
{
    std::unique_ptr<qpx::Database> db;
    if (int rc = abreBanco(db, false)) return rc;
    QString erro;
    if (!qpx::loadDemoData(*db, &erro)) {
        err() << "Falha ao carregar os dados de demonstração: " << erro << Qt::endl;
        return 1;
    }
    out() << "Dados de demonstração carregados." << Qt::endl;
    return 0;
}

// Checks the whole command line first, then reads the settings to find the folder, and finally
// replaces the hand-off file. Unlike the station commands it asks for no --substituir: each call
// writes over the file of the previous one.
int chamar(const QStringList& args)
{
    // The program name has to come first. A leading "--" means it was forgotten, as in "chamar
    // --empresa 2", which would otherwise take the option for the name.
    if (args.isEmpty() || args.first().startsWith(QLatin1String("--"))) {
        err() << "Informe o programa: qpx_admin chamar PROGRAMA [opções]" << Qt::endl;
        return 2;
    }
    const QString programa = args.first();
    QString empresa = QStringLiteral("1"), usuario = QStringLiteral("1");
    // In Qt's date formats MM is the month and mm the minutes, so the pattern differs from the
    // dd/mm/aaaa shown to the user. The same pattern checks --data below.
    QString data = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    QString nomeEmpresa = QStringLiteral("Posto Demonstração Ltda");
    QString nomeUsuario = QStringLiteral("Administrador");
    bool automacao = false;
    // An optional minus sign and one to five digits: "-1" and "99999" pass, "100000" and an empty
    // text do not.
    static const QRegularExpression inteiro(QStringLiteral("^-?[0-9]{1,5}$"));
    for (int i = 1; i < args.size(); ++i) {
        // A reference to this element, so the error message still names the option after the
        // lambda has moved i on to its value.
        const QString& a = args[i];
        // Takes the next argument and advances the loop's own i through the capture. It returns
        // false without touching the target when the option is last on the line.
        auto valor = [&](QString& destino) {
            if (i + 1 >= args.size()) return false;
            destino = args[++i];
            return true;
        };
        bool ok = true;
        // The value is stored first and tested afterwards, which is harmless because a failed test
        // ends the command before anything is written. "--empresa --data" fails this way: "--data"
        // is taken as the company number and doesn't match the pattern.
        if (a == QLatin1String("--empresa"))
            ok = valor(empresa) && inteiro.match(empresa).hasMatch();
        else if (a == QLatin1String("--usuario"))
            ok = valor(usuario) && inteiro.match(usuario).hasMatch();
        else if (a == QLatin1String("--data"))
            ok = valor(data) && QDate::fromString(data, QStringLiteral("dd/MM/yyyy")).isValid();
        else if (a == QLatin1String("--nome-empresa"))
            ok = valor(nomeEmpresa);
        else if (a == QLatin1String("--nome-usuario"))
            ok = valor(nomeUsuario);
        else if (a == QLatin1String("--automacao"))
            automacao = true;
        else
            ok = false;
        if (!ok) {
            err() << "Opção inválida ou sem valor: " << a << Qt::endl;
            return 2;
        }
    }
    // Must come before the path is computed, since DiretorioBD in the globals is filled by this
    // call.
    leConfiguracao();
    const QString caminho =
        qpx::launch::caminhoArquivoChamada(qpx::globals().ConfiguracaoLocal.DiretorioBD);
    const QString destino = qpx::winpath::map(caminho);
    QDir().mkpath(QFileInfo(destino).absolutePath());
    // Builds the file as text with CRLF line ends. Where arg() receives two values it fills both
    // marks in a single pass, so a percent sign inside a company or user name stays as typed.
    QString texto;
    texto += QStringLiteral("[Empresa]\r\n");
    texto += QStringLiteral("Empresa=%1\r\nNomeEmpresa=%2\r\nCidadeEmpresa=\r\n")
                 .arg(empresa, nomeEmpresa);
    texto += QStringLiteral("[Programa]\r\nPrograma=%1\r\n").arg(programa);
    texto += QStringLiteral("[Usuario]\r\nUsuario=%1\r\nNomeUsuario=%2\r\nNivelAcessoUsuario=1\r\n")
                 .arg(usuario, nomeUsuario);
    // Just the date and the automation switch vary; the other parameters are fixed. With
    // --automacao the last line reads "Automacao=True".
    texto +=
        QStringLiteral("[Parametros]\r\nDataDef=%1\r\nFlagLmc=0\r\nImpressoraMatricial=False\r\n"
                       "CaixaUnificado=False\r\nAutomacao=%2\r\n")
            .arg(data, automacao ? QStringLiteral("True") : QStringLiteral("False"));
    // Until commit() succeeds the earlier hand-off file stays in place, so a reader doesn't find a
    // half-written one.
    QSaveFile f(destino);
    if (!f.open(QIODevice::WriteOnly) || f.write(qpx::ansi::encode(texto)) < 0 || !f.commit()) {
        err() << "Não foi possível gravar " << destino << ": " << f.errorString() << Qt::endl;
        return 1;
    }
    out() << "Arquivo de chamada gravado: " << caminho << " (" << destino << ")" << Qt::endl;
    return 0;
}

} // namespace

// Takes the command off the list and hands over the remaining arguments; whatever the command
// returns becomes the exit code of the process.
int main(int argc, char** argv)
{
    // Has to exist before arguments() is called. The first argument is the program's own path,
    // which mid(1) removes.
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    // The emptiness test comes first because first() may not be called on an empty list. The same
    // help serves both cases, but running with no command counts as wrong usage and exits with 2,
    // while a request for help exits with 0.
    if (args.isEmpty() || args.first() == QLatin1String("--help") ||
        args.first() == QLatin1String("-h")) {
        // The literal is a plain char array, so its accented letters are decoded explicitly. The
        // text carries no Qt::endl, hence the flush.
        out() << QString::fromUtf8(kAjuda);
        out().flush();
        return args.isEmpty() ? 2 : 0;
    }
    const QString comando = args.takeFirst();
    // These two take no arguments, so "demo x" matches no line here and ends as an unknown command
    // with code 2. The commands below receive their arguments and check them on their own.
    if (comando == QLatin1String("criar-banco") && args.isEmpty()) return criarBanco();
    if (comando == QLatin1String("demo") && args.isEmpty()) return demo();
    if (comando == QLatin1String("chamar")) return chamar(args);
    if (comando == QLatin1String("estacao")) return estacao(args);
    if (comando == QLatin1String("mariadb")) return mariadb(args);
    if (comando == QLatin1String("telas")) return telas(args);
    if (comando == QLatin1String("auditoria")) return auditoria(args);
    err() << "Comando desconhecido: " << comando << " (veja qpx_admin --help)" << Qt::endl;
    return 2;
}
