// How long a lookup takes from Ok to its first rows on screen, and how much
// memory the search takes, over 200,000 customers and 200,000 products with
// stock, on SQLite and (with QPX_TEST_MARIADB_CNF) on MariaDB; beside the
// engines' own command-line tools running the same SELECT to /dev/null.
//
//   bench_lookup [rows [folder]]  rows per table, 200000 unless given; the SQLite
//                                 file is kept in `folder` when given
//
// Then Ctrl+End on the grid, timed from the key to the last row on screen.
//
// Targets: the first rows within 1.5 times the command-line tool's time for
// the whole SELECT, Ctrl+End to the last row within 1.5 times the same (the
// tool reads every row in the grid's order), and a search matching most rows
// taking no more memory than one matching few.
#include "banco_mariadb.h"
#include "data/acesso.h"
#include "data/connection.h"
#include "data/database.h"
#include "data/dialect.h"
#include "data/schema.h"
#include "screens/lookup/consulta.h"
#include "sequencia_sql.h"
#include "services/globals.h"
#include "services/money.h"
#include "ui/grid.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. executa passes it to posix_spawnp, so a tool runs
// with the same environment as the benchmark.
extern char** environ;

namespace {

// Buffered by Qt, so executaMotor flushes after its heading and after each result line; otherwise
// a long run would show nothing until the buffer filled.
QTextStream out(stdout);

// One search to time. `campo` must equal an entry of the cbo_campo list exactly, because mede
// picks it with findText, which gives -1 for a text it does not find.
struct Caso
{
    const char* nome;
    const char* campo;
    const char* condicao;
    const char* quantas; // "most" or "few", for the report
};

// Most customers and products have an "A" in their name; one in a hundred
// has "RIBEIRO" / "BISCOITO".
const Caso kCasos[] = {
    {"consulta_cliente", "[Razao Social]", "A", "most"},
    {"consulta_cliente", "[Razao Social]", "RIBEIRO", "few"},
    {"consulta_produto", "Nome", "A", "most"},
    {"consulta_produto", "Nome", "BISCOITO", "few"},
};

// Reads one field of the process status, in KiB. With "VmRSS" a line "VmRSS:   5120 kB" gives
// 5120; the added colon keeps a longer field name with the same start from matching. Gives -1 when
// the file cannot be opened or the field is not there.
long statusKb(const char* campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray chave = QByteArray(campo) + ':';
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith(chave))
            return linha.mid(chave.size()).trimmed().split(' ')[0].toLong();
    return -1;
}

// Starts the peak-memory count again from the present size (Linux 4.0 on).
bool zeraPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    // Without the reset VmHWM would still hold the peak of an earlier, larger search. On false,
    // mede leaves picoKb at -1 and the memory target counts as not met.
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// The -1 defaults mark a run that did not start or did not end well; cumpre takes such a time as a
// missed target, not as a fast one.
struct Externo
{
    double ms = -1;
    long picoKb = -1;
};

// Runs a program with its output to /dev/null: wall time and peak memory.
Externo executa(const QStringList& argumentos)
{
    // The byte arrays must live until the spawn: argv only points into them. The pointers are
    // taken in a second loop, once the list is complete.
    QList<QByteArray> bytes;
    for (const QString& a : argumentos)
        bytes << a.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    // The spawn call finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    // Only descriptor 1 goes to /dev/null, so a tool's error messages on standard error still
    // reach the terminal.
    posix_spawn_file_actions_addopen(&acoes, 1, "/dev/null", O_WRONLY, 0);
    // The clock starts before the spawn, so the tool's time includes starting the process and
    // connecting, not just the SELECT.
    QElapsedTimer t;
    t.start();
    pid_t pid = 0;
    Externo e;
    if (posix_spawnp(&pid, argv[0], &acoes, nullptr, argv.data(), environ) != 0) return e;
    int status = 0;
    rusage uso{};
    // wait4 gives the resource use of this one child; on Linux its ru_maxrss is in KiB, the unit
    // statusKb returns too.
    wait4(pid, &status, 0, &uso);
    e.ms = t.nsecsElapsed() / 1e6;
    posix_spawn_file_actions_destroy(&acoes);
    // A tool that failed may have stopped early, so its short time is thrown away and the -1
    // defaults are returned.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return Externo{};
    e.picoKb = uso.ru_maxrss;
    return e;
}

// The statement with its values written in, for the command-line tools. The
// tools know nothing of the program's own LIKE of names (SQLite's): they run
// their own LIKE over the same rows.
QString comLiterais(QString sql, const QVariantList& valores, const qpx::Dialect& d)
{
    // Turns the dialect's name function back into a plain LIKE. If the function is F, "F(Nome, ?,
    // '!')" becomes "Nome LIKE ? ESCAPE '!'". The question mark stays where it was, so the values
    // below still match by position.
    if (const QString like = d.traits().nameLike; !like.isEmpty()) {
        const QRegularExpression chamada(QRegularExpression::escape(like) +
                                         QStringLiteral(R"(\(([^,]+), \?, '!'\))"));
        sql.replace(chamada, QStringLiteral(R"(\1 LIKE ? ESCAPE '!')"));
    }
    for (const QVariant& v : valores) {
        QString literal;
        // The value goes through the dialect's own conversion first, so the literal has the form
        // the program would bind.
        const QVariant b = d.bindValue(v);
        if (b.typeId() == QMetaType::QString)
            literal = u'\'' + b.toString().replace(u'\'', QStringLiteral("''")) + u'\'';
        else
            literal = b.toString();
        // The first question mark left belongs to the current value, because the earlier ones have
        // already been replaced; this relies on `valores` being in the order of the marks.
        const qsizetype i = sql.indexOf(u'?');
        if (i < 0) break;
        sql.replace(i, 1, literal);
    }
    return sql;
}

// Takes its own copy to sort. Five times 9, 7, 30, 8, 8 give 8, the one at index 2, so a single
// slow run does not move the result. With an even count it is the upper of the middle two; an
// empty list gives -1.
double mediana(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? -1 : v.at(v.size() / 2);
}

// Counts paint events of the grid once armed.
class Pintura : public QObject
{
  public:
    bool armado = false;
    bool pintou = false;

  protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (armado && e->type() == QEvent::Paint) pintou = true;
        return false;
    }
};

// What one pass of mede yields. The statement and its values are kept so that executaMotor can
// give the tools the same SELECT and count its rows.
struct Medida
{
    double ms = -1;
    double fimMs = -1; // Ctrl+End to the last row shown
    long picoKb = -1;
    int linhas = 0;
    QString sql;
    QVariantList valores;
};

// Opens the lookup, puts in the condition and times Ok up to the first paint
// of the grid with rows; the peak memory grown meanwhile.
Medida mede(const Caso& c)
{
    Medida m;
    std::unique_ptr<qpx::lookup::Consulta> tela(qpx::lookup::criaConsulta(c.nome));
    tela->show();
    QApplication::setActiveWindow(tela.get());
    QElapsedTimer espera;
    espera.start();
    auto* grade = tela->findChild<QWidget*>(QStringLiteral("MSFlexGrid"));
    auto* modelo = tela->findChild<QAbstractItemView*>(QStringLiteral("MSFlexGrid"))->model();
    // The screen's opening search must bring its rows first, or its work would fall inside the
    // time measured from Ok. The wait gives up after 60 seconds.
    while (espera.elapsed() < 60000 && modelo->rowCount() == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    auto* campo = tela->findChild<QComboBox*>(QStringLiteral("cbo_campo"));
    campo->setCurrentIndex(campo->findText(QLatin1String(c.campo)));
    auto* operador = tela->findChild<QComboBox*>(QStringLiteral("cbo_operador"));
    operador->setCurrentIndex(operador->findText(QStringLiteral("Semelhante")));
    tela->findChild<QLineEdit*>(QStringLiteral("txt_condicao"))->setText(QLatin1String(c.condicao));
    // Handles the events caused by filling in the fields before the clock starts.
    QCoreApplication::processEvents();

    Pintura pintura;
    QWidget* viewport = static_cast<QAbstractScrollArea*>(grade)->viewport();
    viewport->installEventFilter(&pintura);
    const bool pico = zeraPico();
    // Present size, taken just after the peak was reset. VmHWM at the end minus this is the
    // growth: 90000 KiB before and a peak of 91500 KiB give 1500.
    const long antes = statusKb("VmRSS");
    QElapsedTimer t;
    t.start();
    // Armed only now, so paints from opening the screen and filling in the condition do not count.
    pintura.armado = true;
    tela->findChild<QAbstractButton*>(QStringLiteral("cmd_ok"))->click();
    // Both tests are needed: a grid without rows gets painted too, and rows in the model are not
    // yet rows on screen.
    while (t.elapsed() < 60000 && !(pintura.pintou && modelo->rowCount() > 0))
        QCoreApplication::processEvents();
    m.ms = t.nsecsElapsed() / 1e6;
    if (pico) m.picoKb = statusKb("VmHWM") - antes;

    // Ctrl+End: the real last row, read and painted.
    auto* grid = qobject_cast<qpx::ui::GridModel*>(modelo);
    grade->setFocus();
    // Cleared so that the paint of the first rows does not end the Ctrl+End timing at once.
    pintura.pintou = false;
    QElapsedTimer fim;
    fim.start();
    QKeyEvent ctrlEnd(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::sendEvent(grade, &ctrlEnd);
    // The row count alone does not show that the last row has been read, so its first column must
    // hold text as well.
    auto ultimaLida = [&] {
        const int ultima = modelo->rowCount() - 1;
        return ultima >= 0 && !modelo->index(ultima, 0).data().toString().isEmpty();
    };
    while (fim.elapsed() < 60000 && !(pintura.pintou && ultimaLida()))
        QCoreApplication::processEvents();
    m.fimMs = fim.nsecsElapsed() / 1e6;
    // Reaching the last row loaded so far is not enough: the current row must be the last of the
    // whole result. Otherwise the time becomes -1 and the Ctrl+End target fails.
    if (grid &&
        static_cast<QAbstractItemView*>(grade)->currentIndex().row() != int(grid->totalRows() - 1))
        m.fimMs = -1;
    m.linhas = modelo->rowCount();
    m.sql = tela->sqlUltimaPesquisa();
    m.valores = tela->valoresUltimaPesquisa();
    viewport->removeEventFilter(&pintura);
    tela->close();
    return m;
}

// Fills the tables with one INSERT ... SELECT each, the rows made by the engine through
// SequenciaSql. On failure `erro` gets the engine's message, with the statement when one was
// refused.
bool preenche(qpx::Database& db, int n, QString* erro)
{
    const SequenciaSql sq(db, n);
    const QString &seq = sq.com, &de = sq.de, &x = sq.x;
    const auto seis = [&sq](const QString& e) { return sq.seis(e); };
    const auto junta = [&sq](const QStringList& partes) { return sq.junta(partes); };
    const qpx::Dialect& d = db.dialect();
    // Groups go in before the products that name them, and products before their stock. Every
    // hundredth row has the rare name, without an "A": of 200,000 customers 198,000 match "A" and
    // 2,000 match "RIBEIRO". The pieces go into one arg() call because inserted text is not
    // scanned again; in a chained call the '%06d' from seis would be taken for a place marker.
    const QStringList comandos = {
        QStringLiteral("INSERT INTO Grupo (Codigo, Nome) VALUES (1, 'MERCEARIA')"),
        QStringLiteral("INSERT INTO Sub_Grupo (Codigo, Nome) VALUES (1, 'DIVERSOS')"),
        QStringLiteral("INSERT INTO Cliente (Codigo, %1, Endereco, Bairro, Cidade, UF, CEP, "
                       "Telefone, Empresa) %2SELECT %3, %4, %5, 'CENTRO', 'SAO PAULO', 'SP', "
                       "'01.001-000', '1133334444', 1%6")
            .arg(d.id(u"Razao Social"), seq, x,
                 junta({QStringLiteral("'CLIENTE '"), seis(x),
                        QStringLiteral("CASE WHEN %1 % 100 = 0 THEN ' JOSE RIBEIRO' ELSE ' MARIA "
                                       "SILVA' END")
                            .arg(x)}),
                 junta({QStringLiteral("'RUA DAS FLORES '"), x}), de),
        QStringLiteral("INSERT INTO Produto (Codigo, Nome, Unidade, %1, %2, %3, %4) %5SELECT %6, "
                       "%7, 'UN', 1.5, 2.75, 1, 1%8")
            .arg(d.id(u"Preco de Custo"), d.id(u"Preco de Venda"), d.id(u"Codigo do Grupo"),
                 d.id(u"Codigo do SubGrupo"), seq, x,
                 junta({QStringLiteral("'PRODUTO '"), seis(x),
                        QStringLiteral("CASE WHEN %1 % 100 = 0 THEN ' BISCOITO' ELSE ' AGUA "
                                       "MINERAL' END")
                            .arg(x)}),
                 de),
        QStringLiteral("INSERT INTO Estoque (Empresa, %1, Quantidade) %2SELECT 1, %3, 10%4")
            .arg(d.id(u"Codigo do Produto2"), seq, x, de),
    };
    // One transaction over all the inserts, so the rows are not committed statement by statement.
    qpx::Transaction transacao(db);
    for (const QString& sql : comandos)
        if (!db.run(sql)) {
            *erro = db.lastError() + QStringLiteral("\n") + sql;
            return false;
        }
    if (!transacao.commit()) {
        *erro = db.lastError();
        return false;
    }
    // No statistics are gathered: a station's database seldom has them.
    return true;
}

// An engine to measure: the open database the screens use, and a function that makes the command
// line running a SELECT on the same data with the engine's own tool.
struct Motor
{
    QString nome;
    std::unique_ptr<qpx::Database> db;
    std::function<QStringList(const QString& sql)> linhaDeComando;
};

// With a tool time of 20 ms the limit is 30 ms: 30 passes, 31 does not. A -1 on either side,
// meaning not measured, fails.
bool cumpre(double nosso, double deles)
{
    return nosso >= 0 && deles > 0 && nosso <= 1.5 * deles;
}

// Builds the data, makes this database the one the lookup screens read, runs the cases and returns
// how many targets were missed. A failed build counts as one.
int executaMotor(Motor& motor, int n)
{
    QString erro;
    out << "\n== " << motor.nome << " (" << n << " customers, " << n << " products with stock)\n";
    out.flush();
    QElapsedTimer t;
    t.start();
    if (!qpx::createSchema(*motor.db, &erro) || !preenche(*motor.db, n, &erro)) {
        out << "cannot build the data: " << erro << "\n";
        return 1;
    }
    out << "data built in " << t.elapsed() / 1000.0 << " s\n";
    // Must come before the first mede, whose screens take their data access from here rather than
    // as a parameter.
    qpx::defineAcessoDados(motor.db.get());
    qpx::globals().DadosChamada.Empresa = 1;

    int falhas = 0;
    QMap<QString, long> picoPor; // "consulta/most"
    out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10\n")
               .arg(QStringLiteral("lookup"), -18)
               .arg(QStringLiteral("match"), -9)
               .arg(QStringLiteral("rows"), 8)
               .arg(QStringLiteral("first rows ms"), 14)
               .arg(QStringLiteral("tool ms"), 9)
               .arg(QStringLiteral("ratio"), 6)
               .arg(QStringLiteral("grown KiB"), 10)
               .arg(QStringLiteral("tool peak KiB"), 14)
               .arg(QStringLiteral("Ctrl+End ms"), 12)
               .arg(QStringLiteral("ratio"), 6);
    for (const Caso& c : kCasos) {
        QList<double> nossos, deles, fins;
        Medida m;
        long externoPico = -1;
        for (int i = 0; i < 5; ++i) {
            const Medida agora = mede(c);
            nossos << agora.ms;
            fins << agora.fimMs;
            // Times come from all five passes, but memory and SQL from the first: later passes may
            // reuse memory the process already holds and show less growth.
            if (i == 0) m = agora;
        }
        const QString sql = comLiterais(m.sql, m.valores, motor.db->dialect());
        const QStringList comando = motor.linhaDeComando(sql);
        executa(comando); // warm, as the lookup was
        for (int i = 0; i < 5; ++i) {
            const Externo e = executa(comando);
            deles << e.ms;
            externoPico = qMax(externoPico, e.picoKb);
        }
        int total = -1;
        // Counts the rows the search matches by wrapping its SELECT with the same bound values. It
        // runs after the timings, so it does not disturb them; -1 in the report means the count
        // failed.
        if (auto q = motor.db->run(
                QStringLiteral("SELECT COUNT(*) FROM (%1) AS contagem").arg(m.sql), m.valores);
            q && q->next())
            total = q->value(0).toInt();
        const double nosso = mediana(nossos), ferramenta = mediana(deles), ateOFim = mediana(fins);
        picoPor.insert(QLatin1String(c.nome) + u'/' + QLatin1String(c.quantas), m.picoKb);
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10\n")
                   .arg(QLatin1String(c.nome), -18)
                   .arg(QLatin1String(c.quantas), -9)
                   .arg(total, 8)
                   .arg(nosso, 14, 'f', 1)
                   .arg(ferramenta, 9, 'f', 1)
                   .arg(ferramenta > 0 ? nosso / ferramenta : -1, 6, 'f', 2)
                   .arg(m.picoKb, 10)
                   .arg(externoPico, 14)
                   .arg(ateOFim, 12, 'f', 1)
                   .arg(ferramenta > 0 ? ateOFim / ferramenta : -1, 6, 'f', 2);
        if (!cumpre(nosso, ferramenta)) {
            out << "   time target NOT met for " << c.nome << " (" << c.quantas << ")\n";
            ++falhas;
        }
        if (!cumpre(ateOFim, ferramenta)) {
            out << "   Ctrl+End target NOT met for " << c.nome << " (" << c.quantas << ")\n";
            ++falhas;
        }
        out.flush();
    }
    for (const char* nome : {"consulta_cliente", "consulta_produto"}) {
        const long muitas = picoPor.value(QLatin1String(nome) + QStringLiteral("/most"));
        // With 1000 KiB for few matches, up to 3048 KiB is accepted for most. A -1, when the peak
        // could not be reset, fails the target.
        const long poucas = picoPor.value(QLatin1String(nome) + QStringLiteral("/few"));
        // One page of rows either way: what differs is noise of the allocator.
        const bool ok = muitas >= 0 && poucas >= 0 && muitas <= poucas + 2048;
        out << "memory " << nome << ": most " << muitas << " KiB, few " << poucas
            << " KiB: " << (ok ? "does not grow with the matching rows" : "target NOT met") << "\n";
        if (!ok) ++falhas;
    }
    out << (falhas ? "targets NOT met: " : "all targets met")
        << (falhas ? QString::number(falhas) : QString()) << "\n";
    // The database belongs to `motor` and goes away with it in main, so the global access must not
    // keep pointing to it.
    qpx::defineAcessoDados(nullptr);
    return falhas;
}

} // namespace

int main(int argc, char** argv)
{
    // Runs without a display by default; a platform already set in the environment is respected.
    // It must be set before QApplication is built, which reads it.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? QByteArray(argv[1]).toInt() : 200000;
    int falhas = 0;

    {
        // Declared before `sqlite`, so it is destroyed after it: the database is closed before its
        // folder is deleted. Unused when a folder is given, and then bench.db stays there.
        QTemporaryDir pasta;
        Motor sqlite;
        sqlite.nome = QStringLiteral("SQLite");
        qpx::ConnectionParams p;
        p.engine = qpx::Engine::SQLite;
        p.sqliteFile = argc > 2 ? QDir(QString::fromLocal8Bit(argv[2])).filePath("bench.db")
                                : pasta.filePath(QStringLiteral("bench.db"));
        // A bench.db left by an earlier run is replaced by an empty file, which SQLite takes as a
        // new database, so the fixed codes 1 to n do not clash with old rows.
        QFile::remove(p.sqliteFile);
        QFile vazio(p.sqliteFile);
        vazio.open(QIODevice::WriteOnly);
        vazio.close();
        sqlite.db = std::make_unique<qpx::Database>(p);
        QString erro;
        if (!sqlite.db->open(&erro)) {
            out << "SQLite: " << erro << "\n";
            return 1;
        }
        sqlite.linhaDeComando = [file = p.sqliteFile](const QString& sql) {
            return QStringList{QStringLiteral("sqlite3"), file, sql};
        };
        falhas += executaMotor(sqlite, n);
    }

    const QString cnf = qEnvironmentVariable("QPX_TEST_MARIADB_CNF");
    if (cnf.isEmpty()) {
        out << "\n== MariaDB: not measured (QPX_TEST_MARIADB_CNF is not set)\n";
    } else {
        QString erro;
        const std::optional<qpx::ConnectionParams> p =
            novoBancoMariaDB(cnf, QStringLiteral("qpx_bench"), &erro);
        if (!p) {
            out << "MariaDB: " << erro << "\n";
            return 1;
        }
        const QString banco = p->database;
        Motor maria;
        maria.nome = QStringLiteral("MariaDB");
        maria.db = std::make_unique<qpx::Database>(*p);
        if (!maria.db->open(&erro)) {
            out << "MariaDB: " << erro << "\n";
            return 1;
        }
        // The tool reads its connection settings from the same file as the benchmark.
        // --defaults-extra-file has to stand first, as the client accepts it only ahead of other
        // options.
        maria.linhaDeComando = [cnf, banco](const QString& sql) {
            return QStringList{QStringLiteral("mariadb"),
                               QStringLiteral("--defaults-extra-file=") + cnf, banco,
                               QStringLiteral("-e"), sql};
        };
        falhas += executaMotor(maria, n);
        // The benchmark's own database is dropped once the measurements are over, whether or not
        // the targets were met.
        maria.db->run(QStringLiteral("DROP DATABASE `%1`").arg(banco));
    }
    out << "\n" << (falhas ? "SOME TARGETS NOT MET" : "ALL TARGETS MET") << "\n";
    // The exit code only says whether something failed, since a count of failures could be cut off
    // by the shell's 8 bits.
    return falhas ? 1 : 0;
}
