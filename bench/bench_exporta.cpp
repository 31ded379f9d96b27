// How long a lookup takes to save every row of a search as a spreadsheet, and
// how much memory that takes, over 200,000 customers and 200,000 products with
// stock, on SQLite and (with QPX_TEST_MARIADB_CNF) on MariaDB: Ctrl+E on the
// lookup, timed from the key to the file written, its progress dialog shown.
//
//   bench_exporta [rows [folder]]   rows per table, 200000 unless given; the
//                                   database and the files are kept in
//                                   `folder` when given
//
// Printed: rows written, seconds, rows per second, file size, and the peak
// memory grown during the export.
//
// Targets: every matching row in the file, and the memory grown during an
// export within 32 MiB whatever the rows (they go to the file a page at a
// time: a page and the file's buffer are all it holds).
#include "banco_mariadb.h"
#include "data/acesso.h"
#include "data/connection.h"
#include "data/database.h"
#include "data/dialect.h"
#include "data/schema.h"
#include "screens/lookup/consulta.h"
#include "sequencia_sql.h"
#include "services/filechooser.h"
#include "services/globals.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWidget>

namespace {

// The stream is buffered, so executaMotor flushes it before each long step; otherwise the headings
// and finished rows would appear late.
QTextStream out(stdout);

// Answers every question for a file with one path.
class Arquivo final : public qpx::FileChooser
{
  public:
    // Set once per engine by executaMotor. mede removes, then reads back, the file at this same
    // path, so the answer given to the export and the file measured are one.
    QString caminho;
    QString saveFileName(const qpx::SaveFileQuestion&) override { return caminho; }
};

// Looks for the line that starts with the field's name and a colon, takes off the name and the
// padding, and keeps the first word: "VmRSS:   51234 kB" gives 51234. Gives -1 when the file
// cannot be opened or no line has that name.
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
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

struct Caso
{
    // The first text goes to criaConsulta, the second must be spelled exactly as an entry of
    // cbo_campo because mede finds it with findText, and the third is typed as the condition.
    const char* nome;
    const char* campo;
    const char* condicao;
};

// Most customers and products have an "A" in their name; one in a hundred
// has "RIBEIRO" / "BISCOITO".
const Caso kCasos[] = {
    {"consulta_cliente", "[Razao Social]", "A"},
    {"consulta_cliente", "[Razao Social]", "RIBEIRO"},
    {"consulta_produto", "Nome", "A"},
    {"consulta_produto", "Nome", "BISCOITO"},
};

// A figure that could not be obtained stays at -1, and executaMotor counts a -1 in linhas or
// picoKb as a missed target.
struct Medida
{
    qint64 esperadas = -1; // rows of the search, counted by the engine
    double s = -1;
    qint64 linhas = -1;
    qint64 bytes = -1;
    long picoKb = -1;
};

// Drives one lookup through its own widgets: picks the column and the operator, types the
// condition, searches, has the engine count the same search, then sends the export key and reads
// the written file back.
Medida mede(const Caso& c, Arquivo& arquivo)
{
    Medida m;
    // The four cases write to one path. Without this, an export that wrote nothing would be
    // credited with the rows of the case before.
    QFile::remove(arquivo.caminho);
    std::unique_ptr<qpx::lookup::Consulta> tela(qpx::lookup::criaConsulta(c.nome));
    tela->show();
    QApplication::setActiveWindow(tela.get());
    // Several passes, because handling the events of show() can post further ones; the fields are
    // touched only after these.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    auto* campo = tela->findChild<QComboBox*>(QStringLiteral("cbo_campo"));
    campo->setCurrentIndex(campo->findText(QLatin1String(c.campo)));
    auto* operador = tela->findChild<QComboBox*>(QStringLiteral("cbo_operador"));
    operador->setCurrentIndex(operador->findText(QStringLiteral("Semelhante")));
    tela->findChild<QLineEdit*>(QStringLiteral("txt_condicao"))->setText(QLatin1String(c.condicao));
    tela->ok();
    QCoreApplication::processEvents();
    // Wraps the statement the lookup has just run, with the same bound values, so the expected
    // number comes from the engine and not from the export being checked. If the count fails,
    // esperadas stays at -1 and the case is reported as not complete.
    if (auto q = qpx::acessoDados().run(
            QStringLiteral("SELECT COUNT(*) FROM (%1) AS contagem").arg(tela->sqlUltimaPesquisa()),
            tela->valoresUltimaPesquisa());
        q && q->next())
        m.esperadas = q->value(0).toLongLong();

    QWidget* grade = tela->findChild<QWidget*>(QStringLiteral("MSFlexGrid"));
    // Done after the search and the count, so that their peak is not charged to the export. The
    // present size is read right after it: a later peak of 60000 KiB over a start of 52000 gives
    // 8000 grown.
    const bool pico = zeraPico();
    const long antes = statusKb("VmRSS");
    QElapsedTimer t;
    t.start();
    // The text is the control character that Ctrl+E produces, E being the fifth letter.
    QKeyEvent ctrlE(QEvent::KeyPress, Qt::Key_E, Qt::ControlModifier, QStringLiteral("\x05"));
    // sendEvent, unlike postEvent, returns only when the key has been handled, so the time read
    // next includes all the work done in the handler.
    QCoreApplication::sendEvent(grade, &ctrlE);
    m.s = t.nsecsElapsed() / 1e9;
    // If the peak could not be reset, the high-water mark might date from before the export, so
    // the figure is left at -1.
    if (pico) m.picoKb = statusKb("VmHWM") - antes;
    QFile f(arquivo.caminho);
    if (f.open(QIODevice::ReadOnly)) {
        m.bytes = f.size();
        qint64 linhas = 0;
        while (!f.atEnd()) {
            f.readLine();
            ++linhas;
        }
        // Counts lines, not parsed records: 200,001 lines are 200,000 rows. This holds because the
        // names and addresses inserted by preenche have no line breaks.
        m.linhas = linhas - 1; // the header
    }
    tela->close();
    return m;
}

// Runs the inserts in order inside one transaction and commits only when all have succeeded. On
// failure it returns false with the engine's message in *erro, followed by the statement if one
// was refused.
bool preenche(qpx::Database& db, int n, QString* erro)
{
    // Supplies the engine's way of producing n numbered rows: com goes before the SELECT, de after
    // it, and x is the row's number, used as the code. Products and stock take the same x, so each
    // stock row belongs to a product.
    const SequenciaSql sq(db, n);
    const QString &seq = sq.com, &de = sq.de, &x = sq.x;
    const auto seis = [&sq](const QString& e) { return sq.seis(e); };
    const auto junta = [&sq](const QStringList& partes) { return sq.junta(partes); };
    // Column names with a blank go through id(), since the engines quote them differently. In the
    // names built below, codes divisible by 100 end in RIBEIRO or BISCOITO and have no "A"; the
    // others have one. Of codes 1 to 200,000, that is 2,000 against 198,000.
    const qpx::Dialect& d = db.dialect();
    // Customers with most columns filled, as a station's are: the file's size
    // is that of a real register.
    const QStringList comandos = {
        QStringLiteral("INSERT INTO Grupo (Codigo, Nome) VALUES (1, 'MERCEARIA')"),
        QStringLiteral("INSERT INTO Sub_Grupo (Codigo, Nome) VALUES (1, 'DIVERSOS')"),
        QStringLiteral("INSERT INTO Cliente (Codigo, %1, Endereco, Bairro, Cidade, UF, CEP, "
                       "Telefone, CGC, %2, Email, Empresa) %3SELECT %4, %5, %6, 'CENTRO', "
                       "'SÃO PAULO', 'SP', '01.001-000', '1133334444', '11.222.333/0001-81', "
                       "'123.456.789', 'cliente@exemplo.com.br', 1%7")
            .arg(d.id(u"Razao Social"), d.id(u"Inscricao Estadual"), seq, x,
                 junta({QStringLiteral("'CLIENTE '"), seis(x),
                        QStringLiteral("CASE WHEN %1 % 100 = 0 THEN ' JOSE RIBEIRO' ELSE ' MARIA "
                                       "SILVA' END")
                            .arg(x)}),
                 junta({QStringLiteral("'RUA DAS FLORES, '"), x}), de),
        QStringLiteral("INSERT INTO Produto (Codigo, Nome, Unidade, %1, %2, %3, %4, %5) %6SELECT "
                       "%7, %8, 'UN', 1.5, 2.75, 1, 1, '7891234567890'%9")
            .arg(d.id(u"Preco de Custo"), d.id(u"Preco de Venda"), d.id(u"Codigo do Grupo"),
                 d.id(u"Codigo do SubGrupo"), d.id(u"Codigo de Barra"), seq, x,
                 junta({QStringLiteral("'PRODUTO '"), seis(x),
                        QStringLiteral("CASE WHEN %1 % 100 = 0 THEN ' BISCOITO' ELSE ' AGUA "
                                       "MINERAL' END")
                            .arg(x)}),
                 de),
        QStringLiteral("INSERT INTO Estoque (Empresa, %1, Quantidade) %2SELECT 1, %3, 10.5%4")
            .arg(d.id(u"Codigo do Produto2"), seq, x, de),
    };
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
    return true;
}

// Builds the data, runs the four cases and returns how many targets were missed, or 1 when the
// data cannot be built. A case can add two: one for an incomplete file, one for memory.
int executaMotor(const QString& nome, qpx::Database& db, int n, const QString& pasta)
{
    QString erro;
    out << "\n== " << nome << " (" << n << " customers, " << n << " products with stock)\n";
    out.flush();
    QElapsedTimer t;
    t.start();
    if (!qpx::createSchema(db, &erro) || !preenche(db, n, &erro)) {
        out << "cannot build the data: " << erro << "\n";
        return 1;
    }
    out << "data built in " << t.elapsed() / 1000.0 << " s\n";
    qpx::defineAcessoDados(&db);
    // The customers and the stock are inserted with Empresa 1, so the lookups must run as that
    // company.
    qpx::globals().DadosChamada.Empresa = 1;
    Arquivo arquivo;
    arquivo.caminho = QDir(pasta).filePath(QStringLiteral("exporta.csv"));
    qpx::setFileChooser(&arquivo);

    int falhas = 0;
    // Each case has its own pair of lookup and condition, so none overwrites another; a new case
    // must keep the pair unique.
    QMap<QString, long> picoPor; // "consulta/condicao"
    out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
               .arg(QStringLiteral("lookup"), -18)
               .arg(QStringLiteral("condition"), -10)
               .arg(QStringLiteral("rows"), 8)
               .arg(QStringLiteral("seconds"), 8)
               .arg(QStringLiteral("rows/s"), 9)
               .arg(QStringLiteral("file MiB"), 9)
               .arg(QStringLiteral("peak grown KiB"), 15);
    for (const Caso& c : kCasos) {
        const Medida m = mede(c, arquivo);
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                   .arg(QLatin1String(c.nome), -18)
                   .arg(QLatin1String(c.condicao), -10)
                   .arg(m.linhas, 8)
                   .arg(m.s, 8, 'f', 2)
                   .arg(m.s > 0 ? m.linhas / m.s : -1, 9, 'f', 0)
                   .arg(m.bytes / 1048576.0, 9, 'f', 1)
                   .arg(m.picoKb, 15);
        out.flush();
        picoPor.insert(QLatin1String(c.nome) + u'/' + QLatin1String(c.condicao), m.picoKb);
        // The first test is needed because with no file and a failed count both numbers are -1 and
        // would pass as equal.
        if (m.linhas < 0 || m.linhas != m.esperadas) {
            out << "   file NOT complete: " << m.linhas << " rows of " << m.esperadas << "\n";
            ++falhas;
        }
    }
    for (auto it = picoPor.cbegin(); it != picoPor.cend(); ++it) {
        // The figures are in KiB, so the limit is 32768; a peak that was not measured is negative
        // and fails.
        const bool ok = it.value() >= 0 && it.value() <= 32 * 1024;
        out << "memory " << it.key() << ": " << it.value()
            << " KiB: " << (ok ? "within 32 MiB" : "target NOT met") << "\n";
        if (!ok) ++falhas;
    }
    // Both globals point to objects that end with this run, arquivo here and db in main, so they
    // are cleared before the next engine sets its own.
    qpx::setFileChooser(nullptr);
    qpx::defineAcessoDados(nullptr);
    return falhas;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before QApplication is constructed, which is when Qt chooses its platform; a
    // value already set is respected.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? QByteArray(argv[1]).toInt() : 200000;
    QTemporaryDir temporaria;
    // Without a second argument the files go to the temporary folder, which is deleted with its
    // contents when main returns.
    const QString pasta = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporaria.path();
    int falhas = 0;

    {
        qpx::ConnectionParams p;
        p.engine = qpx::Engine::SQLite;
        p.sqliteFile = QDir(pasta).filePath(QStringLiteral("bench.db"));
        // A bench.db kept from an earlier run in the same folder already holds these tables and
        // codes, so it is replaced by an empty file.
        QFile::remove(p.sqliteFile);
        QFile vazio(p.sqliteFile);
        vazio.open(QIODevice::WriteOnly);
        vazio.close();
        qpx::Database db(p);
        QString erro;
        if (!db.open(&erro)) {
            out << "SQLite: " << erro << "\n";
            return 2;
        }
        falhas += executaMotor(QStringLiteral("SQLite"), db, n, pasta);
    }

    const QString cnf = qEnvironmentVariable("QPX_TEST_MARIADB_CNF");
    if (cnf.isEmpty()) {
        out << "\n== MariaDB: not measured (QPX_TEST_MARIADB_CNF is not set)\n";
    } else {
        QString erro;
        // The database already exists on the server when this returns, under a name ending in the
        // process number, and dropping it is left to main.
        const std::optional<qpx::ConnectionParams> maria =
            novoBancoMariaDB(cnf, QStringLiteral("qpx_bench_exporta"), &erro);
        if (!maria) {
            out << "MariaDB: " << erro << "\n";
            return 2;
        }
        const qpx::ConnectionParams& p = *maria;
        const QString banco = p.database;
        {
            qpx::Database db(p);
            if (!db.open(&erro)) {
                out << "MariaDB: " << erro << "\n";
                return 2;
            }
            falhas += executaMotor(QStringLiteral("MariaDB"), db, n, pasta);
            // Reached whether or not targets were missed, since executaMotor returns a count
            // instead of ending the process.
            db.run(QStringLiteral("DROP DATABASE `%1`").arg(banco));
        }
    }
    out << "\n" << (falhas ? "SOME TARGETS NOT MET" : "ALL TARGETS MET") << "\n";
    // 1 means that a target was missed or the data could not be built; 2, returned earlier, means
    // that a database could not be opened or made.
    return falhas ? 1 : 0;
}
