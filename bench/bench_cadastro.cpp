// bench_cadastro: what opening a register costs when its table is big, as
// whole processes, beside a bare Qt window and beside the engine's own
// command-line client running the grid's first page; and how long another
// station's update takes while the register is open. Two tables: 32,767 banks
// (every code the 16-bit bank key holds) in the bank register, and 1,000,000
// customers (a 32-bit key) in a register of code and name that this tool
// declares over the customer table through the same framework and launcher.
//
//   bench_cadastro [--repeticoes N] [--registros N] [--clientes N]
//
// For SQLite (always) and MariaDB (when QPX_TEST_MARIADB_CNF names a client
// option file) it builds a station in a temporary QPX_ROOT (qpx.ini, the
// database, the hand-off file) and starts itself again as the program would
// run: in "--tela" mode the child runs the real launcher, which reads the
// settings and the hand-off file and opens the register; the child reports once
// the register is shown with its grid filled and its last record on screen.
// "--janela" is the same process start with a bare window. Printed: the median
// start-to-ready time and peak memory (VmHWM) of each, the raw first page's
// time, the same register over a station whose tables are empty (what the
// screen costs whatever the data), the time of another connection's UPDATE of
// one bank while the register is open, and whether the targets hold:
//   the data's part of the start (the register minus the same register over
//   empty tables, the median of the runs' differences) <= 1.5 x the raw first
//   page's time
//   register memory <= bare window memory + 20 MB
//   update          <  50 ms on SQLite (no wait for a lock)
// The whole start is printed beside the bare window's for comparison; it is
// no target, the screen's own cost being the same whatever the data.
// The exit code is 0 when every target holds, 1 when one does not, 2 on error.
#include "banco_mariadb.h"
#include "data/connection.h"
#include "data/database.h"
#include "data/schema.h"
#include "launch/dispatch.h"
#include "launch/launcher.h"
#include "screens/framework/cadastro.h"
#include "screens/framework/simples.h"
#include "services/messages.h"
#include "ui/desktop.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

#include <unistd.h>

namespace {

// Banks in the table: as many as the bank code (16 bits) can number; the
// program refuses to read codes beyond it. --registros N measures another size.
int kRegistros = 32767;
// Customers: their code is 32-bit. --clientes N measures another size.
int kClientes = 1000000;

// The two registers measured: the table, its name column, the hand-off name.
struct Layout
{
    const char* chave; // "bancos" / "clientes", the child's argument
    const char* tabela;
    const char* nome;
    const char* programa;
    int* registros;
};
const Layout kLayouts[] = {
    {"bancos", "Bancos", "Nome", "cadastro_banco", &kRegistros},
    {"clientes", "Cliente", "Razao Social", "medida_cliente", &kClientes},
};

const Layout& layoutDe(const QByteArray& chave)
{
    for (const Layout& l : kLayouts)
        if (chave == l.chave) return l;
    return kLayouts[0];
}

// The grid's first page: its order made unique by the key, one page of rows.
QString consultaPrimeiraPagina(const Layout& l, QChar abre, QChar fecha)
{
    const QString nome = abre + QLatin1String(l.nome) + fecha;
    return QStringLiteral("SELECT Codigo, %1 FROM %2 ORDER BY %1, Codigo LIMIT 128")
        .arg(nome, QLatin1String(l.tabela));
}

// The customer register of this tool: the bank register's declaration over
// the customer table, whose code is 32-bit.
QWidget* criaCadastroClientes(const QString& programa)
{
    using namespace qpx::screens;
    CadastroDecl d = *declaracaoSimples(QStringLiteral("cadastro_banco"));
    d.programa = programa;
    d.titulo = QStringLiteral("Cadastro de Clientes");
    d.tabela = QStringLiteral("Cliente");
    CampoDecl& codigo = d.campos[0];
    codigo.pos.largura = 735;
    codigo.tamanho = 7;
    CampoDecl& nome = d.campos[1];
    nome.propriedade = QStringLiteral("Razao Social");
    d.grade.colunas[0].largura = 900;
    d.grade.campos = {QStringLiteral("Codigo"), nome.propriedade};
    d.grade.ordem = {nome.propriedade};
    d.validacoes[0].mensagem = QStringLiteral("Informe o código do Cliente.");
    d.validacoes[1].mensagem = QStringLiteral("Informe o nome do Cliente.");
    d.mensagens.codigoExiste = QStringLiteral("Já existe Cliente cadastrado com este código.");
    d.mensagens.nomeExiste = QStringLiteral("Existe outro Cliente cadastrado com o mesmo nome.");
    return new Cadastro(std::move(d));
}

// ------------------------------------------------------------------ children

long picoMemoriaKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& linha : status.readAll().split('\n'))
        if (linha.startsWith("VmHWM:")) return linha.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Another station's UPDATE of one record, timed, on a connection of its own;
// -1 when there is no register's database here (the bare window).
double outraEstacaoAtualiza(const Layout& l)
{
    // The register's own connection; the grid's count uses others for a moment.
    QSqlDatabase registro;
    for (const QString& nome : QSqlDatabase::connectionNames())
        if (nome.startsWith(QLatin1String("qpx-")) && !nome.contains(QLatin1String("count")))
            if (QSqlDatabase c = QSqlDatabase::database(nome, false); c.isOpen()) registro = c;
    if (!registro.isValid() || !registro.isOpen()) return -1;
    double ms = -1;
    {
        QSqlDatabase outra = QSqlDatabase::cloneDatabase(registro, QStringLiteral("outra"));
        if (!outra.open()) return -2;
        QSqlQuery q(outra);
        QElapsedTimer t;
        t.start();
        const bool maria = outra.driverName() == QLatin1String("QMYSQL");
        const QString nome =
            maria ? u'`' + QLatin1String(l.nome) + u'`' : u'"' + QLatin1String(l.nome) + u'"';
        if (q.exec(QStringLiteral("UPDATE %1 SET %2 = %2 WHERE Codigo = %3")
                       .arg(QLatin1String(l.tabela), nome)
                       .arg(qMin(*l.registros, 500000))))
            ms = t.nsecsElapsed() / 1e6;
        else {
            std::fprintf(stderr, "update: %s\n", qPrintable(q.lastError().text()));
            ms = -3;
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("outra"));
    return ms;
}

// Polls until `pronta` holds, paints the window once more (the grid draws its
// visible rows), reports and leaves.
int esperaPronta(const std::function<QWidget*()>& pronta, const Layout* layout = nullptr)
{
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        QWidget* w = pronta();
        if (!w) return;
        vigia.stop();
        w->repaint();
        // Ready is told first: the other station's update is not part of the start.
        std::printf("pronto %ld\n", picoMemoriaKb());
        std::fflush(stdout);
        const double atualizacao = layout ? outraEstacaoAtualiza(*layout) : -1;
        std::printf("atualizacao %.2f\n", atualizacao);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    vigia.start(1);
    QTimer::singleShot(60000, [] { QCoreApplication::exit(3); });
    return QApplication::exec();
}

bool exposta(QWidget* w)
{
    return w && w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed();
}

int modoJanela(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget janela;
    janela.setWindowTitle(QStringLiteral("Janela"));
    janela.resize(409, 313);
    janela.show();
    return esperaPronta([&]() -> QWidget* { return exposta(&janela) ? &janela : nullptr; });
}

int modoTela(int argc, char** argv)
{
    // As the program starts: the font set-up begins before the application.
    qpx::ui::startFontSetup();
    const Layout& layout = layoutDe(argc > 2 ? QByteArray(argv[2]) : QByteArray());
    // The argument carries the table's size for the update's code; "vazia"
    // after it says the table is empty (nothing to show but the screen).
    if (argc > 3) *layout.registros = QByteArray(argv[3]).toInt();
    const bool vazia = argc > 4 && QByteArray(argv[4]) == "vazia";
    qpx::launch::acrescentaTela({"medida_cliente", QStringLiteral("Cadastro de Clientes"),
                                 QStringLiteral("Cliente"), &criaCadastroClientes});
    QApplication app(argc, argv);
    // As the program starts: its style, translations and screen font.
    qpx::ui::beginDesktopSetup();
    const auto desktopReady = qScopeGuard([] { qpx::ui::endDesktopSetup(); });
    qpx::ui::QtMessageService caixas;
    qpx::setMessageService(&caixas);
    int codigo = 0;
    {
        qpx::launch::Launcher launcher;
        if (!launcher.carrega()) return 1;
        QObject::connect(&launcher, &qpx::launch::Launcher::terminou,
                         [](int c) { QCoreApplication::exit(c == 0 ? 4 : c); });
        launcher.inicia();
        codigo = esperaPronta(
            [&]() -> QWidget* {
                QWidget* tela = launcher.telaAberta();
                if (!exposta(tela)) return nullptr;
                auto* grade = tela->findChild<qpx::ui::GridView*>(QStringLiteral("MSFlexGrid"));
                auto* codigo = tela->findChild<QLineEdit*>(QStringLiteral("txt_codigo"));
                auto* novo = tela->findChild<QWidget*>(QStringLiteral("cmd_novo"));
                // Activated: the last bank shown and the focus on New.
                const bool dados = vazia || (grade && grade->gridModel()->hasRecords() && codigo &&
                                             !codigo->text().isEmpty());
                const bool pronta = grade && dados && novo && novo->hasFocus();
                return pronta ? tela : nullptr;
            },
            &layout);
    }
    qpx::setMessageService(nullptr);
    return codigo;
}

// ------------------------------------------------------------------ the driver

struct Medida
{
    double ms = 0;
    long kb = 0;
    double atualizacao = -1;
};

QTextStream& saida()
{
    static QTextStream s(stdout);
    return s;
}

[[noreturn]] void falha(const QString& texto)
{
    saida() << "bench_cadastro: " << texto << Qt::endl;
    std::exit(2);
}

// Starts this program in `modo`: the time to its "pronto" line, then the
// other station's update it measures.
Medida rodaFilho(const QString& modo, const QString& raiz, const QStringList& extras = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QPX_ROOT"), raiz);
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.qpa.*=false"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer relogio;
    relogio.start();
    p.start(QCoreApplication::applicationFilePath(), QStringList{modo} + extras);
    QByteArray lido;
    Medida m;
    while (true) {
        if (!p.waitForReadyRead(60000)) {
            p.kill();
            p.waitForFinished();
            falha(QStringLiteral("%1 did not get ready: %2").arg(modo, p.readAllStandardError()));
        }
        lido += p.readAllStandardOutput();
        auto valor = [&](const QByteArray& chave) -> std::optional<QByteArray> {
            const qsizetype i = lido.indexOf(chave);
            const qsizetype fim = i < 0 ? -1 : lido.indexOf('\n', i);
            if (fim < 0) return std::nullopt;
            return lido.mid(i + chave.size(), fim - i - chave.size()).trimmed();
        };
        if (m.ms <= 0) {
            const std::optional<QByteArray> kb = valor("pronto ");
            if (!kb) continue;
            m.ms = relogio.nsecsElapsed() / 1e6;
            m.kb = kb->toLong();
        }
        if (const std::optional<QByteArray> ms = valor("atualizacao ")) {
            m.atualizacao = ms->toDouble();
            break;
        }
    }
    p.waitForFinished(30000);
    return m;
}

double rodaConsulta(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer relogio;
    relogio.start();
    p.start(programa, args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        falha(QStringLiteral("%1 failed: %2").arg(programa, p.readAllStandardError()));
    return relogio.nsecsElapsed() / 1e6;
}

template <typename T> T mediana(QList<T> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void escreve(const QString& caminho, const QStringList& linhas)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly)) falha(caminho + QStringLiteral(": ") + f.errorString());
    f.write(linhas.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
}

// The station of one engine: its QPX_ROOT with qpx.ini, and the database.
struct Estacao
{
    QString motor;
    QString raiz;
    QString raizVazia;  // the same station over a database with empty tables
    QString clienteSql; // the engine's command-line client
    // Its arguments for a statement, which goes last.
    QStringList argsCliente;
    QChar abre, fecha; // the engine's quotes of a name with a blank
};

void escreveIni(const QString& raiz, const QStringList& sgbd)
{
    escreve(raiz + QStringLiteral("/c/Tolvera.Net/qpx.ini"),
            QStringList{"[LOCAL]", "Drive=C:", "Diretorio BD=\\PRJ5\\QPX\\DATA\\",
                        "Nome do Banco de Dados=qpx_data.mdb", "", "[SGBD]"} +
                sgbd);
    QDir().mkpath(raiz + QStringLiteral("/c/PRJ5/QPX/DATA"));
}

void escreveChamada(const QString& raiz, const Layout& l)
{
    escreve(raiz + QStringLiteral("/c/PRJ5/QPX/qpx_cadastro.ini"),
            {"[Empresa]", "Empresa=1", QStringLiteral("Programa=") + QLatin1String(l.programa)});
}

void preenche(qpx::Database& db, const QString& insercao)
{
    if (!db.run(insercao)) falha(db.lastError());
}

Estacao estacaoSqlite(const QString& pasta)
{
    Estacao e{QStringLiteral("sqlite"),
              pasta + QStringLiteral("/sqlite"),
              pasta + QStringLiteral("/sqlite-vazio"),
              {},
              {},
              {},
              {}};
    escreveIni(e.raiz, {"Gerenciador de Banco de Dados=ACCESS"});
    const QString arquivo = e.raiz + QStringLiteral("/c/PRJ5/QPX/DATA/qpx_data.mdb");
    QFile(arquivo).open(QIODevice::WriteOnly);
    qpx::ConnectionParams params;
    params.engine = qpx::Engine::SQLite;
    params.sqliteFile = arquivo;
    qpx::Database db(params);
    QString erro;
    if (!db.open(&erro) || !qpx::createSchema(db, &erro)) falha(erro);
    // Names in an order unrelated to the codes, as real bank names are.
    preenche(db, QStringLiteral("INSERT INTO Bancos (Codigo, Nome) WITH RECURSIVE n(x) AS "
                                "(SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
                                "SELECT x, printf('Banco %07d', (x * 7919) % 1000003) FROM n")
                     .arg(kRegistros));
    preenche(db, QStringLiteral("INSERT INTO Cliente (Codigo, [Razao Social], Empresa) WITH "
                                "RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
                                "WHERE x < %1) "
                                "SELECT x, printf('Cliente %07d', (x * 7919) % 1000003), 1 FROM n")
                     .arg(kClientes));
    db.close();
    // The empty station: the same schema, no rows.
    escreveIni(e.raizVazia, {"Gerenciador de Banco de Dados=ACCESS"});
    const QString vazio = e.raizVazia + QStringLiteral("/c/PRJ5/QPX/DATA/qpx_data.mdb");
    QFile(vazio).open(QIODevice::WriteOnly);
    params.sqliteFile = vazio;
    qpx::Database dbVazio(params);
    if (!dbVazio.open(&erro) || !qpx::createSchema(dbVazio, &erro)) falha(erro);
    dbVazio.close();
    e.clienteSql = QStringLiteral("sqlite3");
    e.argsCliente = {arquivo};
    e.abre = u'[';
    e.fecha = u']';
    return e;
}

std::optional<Estacao> estacaoMariaDb(const QString& pasta, QString* banco)
{
    const QString cnf = qEnvironmentVariable("QPX_TEST_MARIADB_CNF");
    if (cnf.isEmpty()) return std::nullopt;
    QString erro;
    const std::optional<qpx::ClientOptions> cliente = qpx::readClientOptionFile(cnf, &erro);
    if (!cliente) falha(erro);
    qpx::ConnectionParams params = servidorMariaDB(*cliente);
    params.database = *banco =
        QStringLiteral("qpx_bench_%1").arg(QCoreApplication::applicationPid());
    {
        QSqlDatabase boot = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), "bench-boot");
        boot.setHostName(params.host);
        boot.setPort(params.port);
        boot.setUserName(params.user);
        boot.setPassword(params.password);
        if (!params.socket.isEmpty())
            boot.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + params.socket);
        if (!boot.open()) falha(boot.lastError().text());
        QSqlQuery q(boot);
        for (const QString& nome : {*banco, *banco + QStringLiteral("_vazio")})
            if (!q.exec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(nome)))
                falha(q.lastError().text());
    }
    {
        qpx::ConnectionParams vazio = params;
        vazio.database = *banco + QStringLiteral("_vazio");
        qpx::Database db(vazio);
        if (!db.open(&erro) || !qpx::createSchema(db, &erro)) falha(erro);
    }
    qpx::Database db(params);
    if (!db.open(&erro) || !qpx::createSchema(db, &erro)) falha(erro);
    // The bank code is 16-bit: a larger --registros needs wider codes. SQLite keeps any
    // integer; MariaDB's column is widened for this table only.
    if (!db.run(QStringLiteral("ALTER TABLE Bancos MODIFY Codigo INT NOT NULL")))
        falha(db.lastError());
    preenche(db, QStringLiteral("INSERT INTO Bancos (Codigo, Nome) SELECT seq, "
                                "CONCAT('Banco ', LPAD((seq * 7919) % 1000003, 7, '0')) "
                                "FROM seq_1_to_%1")
                     .arg(kRegistros));
    preenche(db, QStringLiteral("INSERT INTO Cliente (Codigo, `Razao Social`, Empresa) SELECT "
                                "seq, CONCAT('Cliente ', LPAD((seq * 7919) % 1000003, 7, '0')), 1 "
                                "FROM seq_1_to_%1")
                     .arg(kClientes));
    db.close();

    Estacao e{QStringLiteral("mariadb"),
              pasta + QStringLiteral("/mariadb"),
              pasta + QStringLiteral("/mariadb-vazio"),
              {},
              {},
              {},
              {}};
    for (const auto& [raiz, nome] :
         {std::pair{e.raiz, *banco}, std::pair{e.raizVazia, *banco + QStringLiteral("_vazio")}})
        escreveIni(raiz,
                   {"Gerenciador de Banco de Dados=MYSQL", QStringLiteral("Banco de Dados=") + nome,
                    QStringLiteral("Arquivo de Opcoes=") + cnf});
    e.clienteSql = QStringLiteral("mariadb");
    e.argsCliente = {QStringLiteral("--defaults-extra-file=") + cnf, QStringLiteral("-D"), *banco,
                     QStringLiteral("-e")};
    e.abre = e.fecha = u'`';
    return e;
}

// Building the stations leaves the server writing the million rows out and
// the system writing the SQLite file out for minutes afterwards, which shows
// in the first runs' times (and in the SQLite update's, whose sync waits for
// the disk). Both are written out before anything is measured.
void esperaDiscoQuieto()
{
    ::sync();
    QSqlDatabase boot = QSqlDatabase::database(QStringLiteral("bench-boot"));
    if (!boot.isOpen()) return;
    QSqlQuery q(boot);
    if (!q.exec(QStringLiteral("SELECT @@GLOBAL.innodb_max_dirty_pages_pct")) || !q.next()) return;
    const QString antes = q.value(0).toString();
    if (!q.exec(QStringLiteral("SET GLOBAL innodb_max_dirty_pages_pct = 0"))) return;
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < 120000) {
        if (!q.exec(QStringLiteral("SHOW GLOBAL STATUS LIKE 'Innodb_buffer_pool_pages_dirty'")) ||
            !q.next() || q.value(1).toLongLong() == 0)
            break;
        QThread::msleep(200);
    }
    q.exec(QStringLiteral("SET GLOBAL innodb_max_dirty_pages_pct = %1").arg(antes));
    ::sync();
}

void apagaBanco(const QString& banco)
{
    QSqlDatabase boot = QSqlDatabase::database(QStringLiteral("bench-boot"));
    if (!boot.isOpen()) return;
    QSqlQuery q(boot);
    q.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(banco));
    q.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1_vazio`").arg(banco));
}

int driver(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int repeticoes = 5;
    const QStringList args = QCoreApplication::arguments();
    const qsizetype r = args.indexOf(QStringLiteral("--repeticoes"));
    if (r > 0 && r + 1 < args.size()) repeticoes = qMax(1, args[r + 1].toInt());
    const qsizetype g = args.indexOf(QStringLiteral("--registros"));
    if (g > 0 && g + 1 < args.size()) kRegistros = qMax(1, args[g + 1].toInt());
    const qsizetype c = args.indexOf(QStringLiteral("--clientes"));
    if (c > 0 && c + 1 < args.size()) kClientes = qMax(1, args[c + 1].toInt());

    QTemporaryDir pasta;
    if (!pasta.isValid()) falha(QStringLiteral("no temporary folder"));
    saida() << "Building the stations (" << kRegistros << " banks and " << kClientes
            << " customers each)..." << Qt::endl;
    QList<Estacao> estacoes{estacaoSqlite(pasta.path())};
    QString bancoMaria;
    if (const auto m = estacaoMariaDb(pasta.path(), &bancoMaria))
        estacoes << *m;
    else
        saida() << "MariaDB: QPX_TEST_MARIADB_CNF is not set, measuring SQLite only." << Qt::endl;
    esperaDiscoQuieto();

    bool metas = true;
    for (const Layout& l : kLayouts) {
        saida() << "\nRegister " << l.programa << " over " << *l.registros << " records of "
                << l.tabela << ", median of " << repeticoes
                << " runs (start of the process to the register shown, grid filled)\n";
        saida() << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11\n")
                       .arg("engine", -8)
                       .arg("bare ms", 9)
                       .arg("register", 9)
                       .arg("empty ms", 9)
                       .arg("data ms", 9)
                       .arg("query ms", 9)
                       .arg("limit ms", 9)
                       .arg("bare MB", 8)
                       .arg("reg. MB", 8)
                       .arg("limit MB", 9)
                       .arg("update ms", 10);
        const QStringList argsTela{QLatin1String(l.chave), QString::number(*l.registros)};
        for (const Estacao& e : estacoes) {
            QList<double> nua, consulta, tela, vazia, dados, atualizacao;
            QList<long> memNua, memTela;
            const QStringList argsConsulta =
                e.argsCliente + QStringList{consultaPrimeiraPagina(l, e.abre, e.fecha)};
            rodaFilho(QStringLiteral("--janela"), e.raiz); // warms the file cache
            for (int i = 0; i < repeticoes; ++i) {
                const Medida j = rodaFilho(QStringLiteral("--janela"), e.raiz);
                nua << j.ms;
                memNua << j.kb;
                consulta << rodaConsulta(e.clienteSql, argsConsulta);
                escreveChamada(e.raiz, l);
                const Medida t = rodaFilho(QStringLiteral("--tela"), e.raiz, argsTela);
                if (QFile::exists(e.raiz + QStringLiteral("/c/PRJ5/QPX/qpx_cadastro.ini")))
                    falha(QStringLiteral("the register did not read the hand-off file"));
                tela << t.ms;
                memTela << t.kb;
                escreveChamada(e.raizVazia, l);
                vazia << rodaFilho(QStringLiteral("--tela"), e.raizVazia,
                                   argsTela + QStringList{QStringLiteral("vazia")})
                             .ms;
                dados << tela.last() - vazia.last();
                atualizacao << t.atualizacao;
            }
            // The same screen over empty tables is what showing the screen
            // costs whatever the data; the rest is the data's, which the
            // engine's own client reading the first page measures. Taken run
            // by run, the two starts one after the other, so that the
            // machine's slower and faster moments fall on both.
            const double parteDados = mediana(dados);
            const double limiteMs = 1.5 * mediana(consulta);
            const double limiteMb = mediana(memNua) / 1024.0 + 20;
            const bool tempoOk = parteDados <= limiteMs;
            const bool memOk = mediana(memTela) / 1024.0 <= limiteMb;
            // The slowest of the runs: a lock wait would show in any of them.
            const double piorAtualizacao =
                *std::max_element(atualizacao.begin(), atualizacao.end());
            const bool atualizacaoOk =
                *std::min_element(atualizacao.begin(), atualizacao.end()) >= 0 &&
                (e.motor != QLatin1String("sqlite") || piorAtualizacao < 50);
            metas = metas && tempoOk && memOk && atualizacaoOk;
            saida() << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11\n")
                           .arg(e.motor, -8)
                           .arg(mediana(nua), 9, 'f', 1)
                           .arg(mediana(tela), 9, 'f', 1)
                           .arg(mediana(vazia), 9, 'f', 1)
                           .arg(parteDados, 9, 'f', 1)
                           .arg(mediana(consulta), 9, 'f', 1)
                           .arg(limiteMs, 9, 'f', 1)
                           .arg(mediana(memNua) / 1024.0, 8, 'f', 1)
                           .arg(mediana(memTela) / 1024.0, 8, 'f', 1)
                           .arg(limiteMb, 9, 'f', 1)
                           .arg(piorAtualizacao, 10, 'f', 2);
            saida() << QStringLiteral("         the whole start %1 ms against the bare window's "
                                      "%2 ms (+%3 ms)\n")
                           .arg(mediana(tela), 0, 'f', 1)
                           .arg(mediana(nua), 0, 'f', 1)
                           .arg(mediana(tela) - mediana(nua), 0, 'f', 1);
            saida() << "         time target (data's part) " << (tempoOk ? "met" : "NOT met")
                    << ", memory target " << (memOk ? "met" : "NOT met") << ", update target "
                    << (atualizacaoOk ? "met" : "NOT met") << Qt::endl;
        }
    }
    if (!bancoMaria.isEmpty()) apagaBanco(bancoMaria);
    saida() << (metas ? "All targets met." : "Some target NOT met.") << Qt::endl;
    return metas ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const QByteArray modo = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (modo == "--tela") return modoTela(argc, argv);
    if (modo == "--janela") return modoJanela(argc, argv);
    return driver(argc, argv);
}
