// Reading the hand-off file the suite's menu writes, and the dispatch table.
#include "launch/dispatch.h"
#include "launch/handoff.h"
#include "services/globals.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace qpx;
using namespace qpx::launch;

namespace {

#ifdef Q_OS_LINUX
// The suite's menu writing its next hand-off file while this run reads the
// current one. The current file is a pipe: its content comes only once the
// reader has opened it and the menu has put the newer file under the name, so
// the newer file always lands between the reading and the deleting.
class MenuApressado
{
  public:
    // The order matters: the pipe must exist before it can be opened, and the object's own open
    // must come before the watch, or that open would itself count as the reader's. Any step that
    // fails returns early with m_pronto still false and no thread started, which the test checks
    // before it reads.
    MenuApressado(const QString& caminho, QByteArray atual, QByteArray proximo)
        : m_caminho(caminho), m_atual(std::move(atual)), m_proximo(std::move(proximo))
    {
        const QByteArray nome = QFile::encodeName(caminho);
        if (::mkfifo(nome.constData(), 0600) != 0) return;
        // Held open for writing, so that the reader's open does not block.
        m_escrita = ::open(nome.constData(), O_RDWR | O_CLOEXEC);
        // The watch is on the file itself and not on its name, so a reader that first renames the
        // pipe and then opens it still raises the event.
        m_avisos = ::inotify_init1(IN_CLOEXEC);
        if (m_escrita < 0 || m_avisos < 0 ||
            ::inotify_add_watch(m_avisos, nome.constData(), IN_OPEN) < 0)
            return;
        // Set before the thread starts and not changed afterwards, so it needs no atomic, unlike
        // m_escreveu.
        m_pronto = true;
        m_menu = std::thread([this] { escreve(); });
    }
    // The join comes before the closes because the thread uses both descriptors. If nobody opens
    // the pipe, it waits for the thread's poll to run out, up to 20 seconds.
    ~MenuApressado()
    {
        if (m_menu.joinable()) m_menu.join();
        if (m_escrita >= 0) ::close(m_escrita);
        if (m_avisos >= 0) ::close(m_avisos);
    }
    bool pronto() const { return m_pronto; }
    // True once the newer file is under the name. It is stored before the pipe gets its content,
    // so a reader that has seen the end of the current file finds it already true.
    bool escreveu() const { return m_escreveu; }

  private:
    void escreve()
    {
        // The reader opens the pipe, under whatever name it has by then.
        pollfd p{m_avisos, POLLIN, 0};
        // One descriptor is watched, so 1 means that the pipe was opened; 0 is the 20000 ms
        // running out and -1 an error. In both of these nothing is written and m_escreveu stays
        // false.
        if (::poll(&p, 1, 20000) != 1) return;
        // The event's content is not looked at: the watch asks for IN_OPEN only, so having read
        // one is enough. The buffer must have room for a whole inotify event, or the read fails.
        char evento[4096];
        if (::read(m_avisos, evento, sizeof evento) <= 0) return;
        // The menu's write: a whole new file under the name.
        const QString novo = m_caminho + QStringLiteral(".menu");
        // The newer content goes to a side name first, so that half a file is never seen under the
        // real one. The close before the rename flushes QFile's buffer.
        QFile f(novo);
        if (!f.open(QIODevice::WriteOnly) || f.write(m_proximo) != m_proximo.size()) return;
        f.close();
        // The rename replaces whatever has the name at that moment. If that is still the pipe,
        // only its name is lost: m_escrita goes on feeding the reader that has it open.
        if (::rename(QFile::encodeName(novo).constData(),
                     QFile::encodeName(m_caminho).constData()) != 0)
            return;
        m_escreveu = true;
        // Only now does the reader get the current file's content, and its end.
        [[maybe_unused]] const auto n = ::write(m_escrita, m_atual.constData(), m_atual.size());
        ::close(m_escrita);
        // Closing the writing end is what gives the reader its end of file. The -1 keeps the
        // destructor from closing the same number again, which could belong to another file by
        // then.
        m_escrita = -1;
    }

    QString m_caminho;
    QByteArray m_atual;
    QByteArray m_proximo;
    // -1 stands for "not open", since 0 is a valid descriptor.
    int m_escrita = -1;
    int m_avisos = -1;
    bool m_pronto = false;
    // Written by the menu's thread and read by the test's, hence atomic.
    std::atomic<bool> m_escreveu = false;
    std::thread m_menu;
};
#endif

} // namespace

class TstHandoff : public QObject
{
    Q_OBJECT
  private slots:
    // The rows show the rule for the path: the last five characters of the data folder, "DATA\" in
    // the usual row, are dropped and the file name is put after what is left. "\PRJ5\QPX\DATA\"
    // gives "\PRJ5\QPX\"; five characters or fewer leave nothing, so the result is "C:" with the
    // bare file name.
    void path_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("path");
        QTest::newRow("usual") << "\\PRJ5\\QPX\\DATA\\"
                               << "C:\\PRJ5\\QPX\\qpx_cadastro.ini";
        QTest::newRow("exactly five") << "\\DATA"
                                      << "C:qpx_cadastro.ini";
        QTest::newRow("shorter than five") << "\\DB"
                                           << "C:qpx_cadastro.ini";
        QTest::newRow("empty") << ""
                               << "C:qpx_cadastro.ini";
    }
    void path()
    {
        QFETCH(QString, folder);
        QFETCH(QString, path);
        QCOMPARE(caminhoArquivoChamada(folder), path);
    }

    // One file with a case of each conversion. The section header, the blank line and the unknown
    // key must pass without an error, because leDadosChamada is expected to return true for the
    // whole text.
    void fields()
    {
        const QByteArray file = "[Empresa]\r\n"
                                "Empresa=001\r\n"
                                "\r\n"
                                "NomeEmpresa=  Auto Posto São João \r\n"
                                "Programa=cadastro_grupo\r\n"
                                "Usuario=7\r\n"
                                "DataDef=05/03/2026\r\n"
                                "ImpressoraMatricial=True\r\n"
                                "CaixaUnificado=0\r\n"
                                "Automacao=-1\r\n"
                                "ContaBancaria=12345\r\n"
                                "PeriodoInicial=MANHA\r\n"
                                "PeriodoFinal=\r\n"
                                "Chave desconhecida=xyz\r\n"
                                "empresa=99\r\n" // a key matches with regard to case
                                "Usuario=8\n";   // the last value wins; LF alone ends a line
        DadosChamadaT d;
        ErroChamada erro;
        // The literal is UTF-8 in this source, while the reader is given one byte per character,
        // so it goes through ansiOf first.
        QVERIFY(leDadosChamada(ansiOf(file), d, &erro));
        // "001" reads as 1, and the later "empresa=99" does not replace it because its key differs
        // in case.
        QCOMPARE(d.Empresa, qint16(1));
        // Blanks around a text value are part of it, unlike those around a number, which limits()
        // shows are ignored.
        QCOMPARE(d.NomeEmpresa, QStringLiteral("  Auto Posto São João "));
        QCOMPARE(d.Programa, QStringLiteral("cadastro_grupo"));
        QCOMPARE(d.Usuario, qint16(8));
        // The day comes first: 05/03/2026 is the 5th of March.
        QCOMPARE(d.DataDef, QDate(2026, 3, 5));
        // The three flags cover the forms accepted here: the word True, 0 for false, and -1, a
        // number other than 0, for true.
        QVERIFY(d.ImpressoraMatricial);
        QVERIFY(!d.CaixaUnificado);
        QVERIFY(d.Automacao);
        // Some texts have a fixed width: the account is filled with blanks to 10 characters, and
        // the period is cut or filled to one, so "MANHA" becomes "M" and an empty value becomes a
        // single blank.
        QCOMPARE(d.ContaBancaria, QStringLiteral("12345     "));
        QCOMPARE(d.PeriodoInicial, QStringLiteral("M"));
        QCOMPARE(d.PeriodoFinal, QStringLiteral(" "));
        QVERIFY(d.DataInicial.isNull()); // never given: the zero date
        QCOMPARE(d.EmpresaFinal, qint16(0));
    }

    // Each row is one line that must stop the reading. The numbers sit just outside the 16-bit
    // range of -32768 to 32767, whose ends limits() accepts, and the 40 digits are too long for
    // any built-in integer type.
    void conversionErrors_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("letters as company") << QByteArray("Empresa=abc");
        QTest::newRow("empty company") << QByteArray("Empresa=");
        QTest::newRow("company above 16 bits") << QByteArray("Empresa=32768");
        QTest::newRow("user below 16 bits") << QByteArray("Usuario=-32769");
        QTest::newRow("40 digits") << QByteArray("FlagLmc=" + QByteArray(40, '9'));
        QTest::newRow("impossible date") << QByteArray("DataDef=31/02/2026");
        QTest::newRow("date in another form") << QByteArray("DataDef=2026-03-05");
        QTest::newRow("boolean word") << QByteArray("Automacao=Sim");
    }
    void conversionErrors()
    {
        QFETCH(QByteArray, line);
        DadosChamadaT d;
        ErroChamada erro;
        // The bad line is put between two good ones, so that the test sees both the line number
        // reported and that the line after it was not read.
        QVERIFY(
            !leDadosChamada("Programa=cadastro_banco\r\n" + line + "\r\nUsuario=3\r\n", d, &erro));
        // Lines count from 1, so the second line is reported as 2.
        QCOMPARE(erro.linha, 2);
        QVERIFY(!erro.descricao.isEmpty());
        QCOMPARE(d.Usuario, qint16(0)); // reading stopped at the bad line
    }

    void limits_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("empresa");
        QTest::newRow("min") << QByteArray("Empresa=-32768") << -32768;
        QTest::newRow("max") << QByteArray("Empresa=32767") << 32767;
        QTest::newRow("blanks") << QByteArray("Empresa= 12 ") << 12;
    }
    void limits()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, empresa);
        DadosChamadaT d;
        // The error argument may be null when the caller wants only the result.
        QVERIFY(leDadosChamada(line, d, nullptr));
        QCOMPARE(int(d.Empresa), empresa);
    }

    // For the first text only coming back matters, so its result is not checked. As 37 is odd, i *
    // 37 taken to one byte runs through all 256 values, 16 times in 4096 steps, with NUL, CR, LF
    // and "=" among them.
    void garbageNeverCrashes()
    {
        DadosChamadaT d;
        QByteArray junk;
        for (int i = 0; i < 4096; ++i)
            junk.append(char((i * 37) & 0xff));
        leDadosChamada(junk, d, nullptr);
        // A single value of 10 MiB must arrive whole: there is no limit on the length of a line up
        // to that size.
        QVERIFY(leDadosChamada("NomeEmpresa=" + QByteArray(10 * 1024 * 1024, 'x') + "\r\n", d,
                               nullptr));
        QCOMPARE(d.NomeEmpresa.size(), 10 * 1024 * 1024);
    }

    void readsAndDeletesTheFile()
    {
        QTemporaryDir root;
        // QPX_ROOT makes a folder stand for the drives: C: becomes its subfolder "c", which is why
        // the file below is under "/c/PRJ5/QPX". It must be set before the hand-off is looked for.
        qputenv("QPX_ROOT", root.path().toLocal8Bit());
        // The globals outlive a test, so they are reset before the one setting needed here is
        // given.
        globals() = GlobalState{};
        globals().ConfiguracaoLocal.DiretorioBD = QStringLiteral("\\PRJ5\\QPX\\DATA\\");
        const QString file = root.path() + QStringLiteral("/c/PRJ5/QPX/qpx_cadastro.ini");
        QDir().mkpath(QFileInfo(file).absolutePath());
        // The file is flushed and closed when f goes out of scope, before the reading that follows
        // each call. A QVERIFY that fails in here leaves only the lambda, not the test.
        auto write = [&](const QByteArray& b) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(b);
        };

        // The folder exists but the file does not: that is a result of its own, not an error.
        QCOMPARE(LeQpxCadastroIni(nullptr), ResultadoChamada::SemArquivo);

        write("Empresa=2\r\nPrograma=cadastro_banco\r\n");
        QCOMPARE(LeQpxCadastroIni(nullptr), ResultadoChamada::Lido);
        QVERIFY(!QFile::exists(file));
        QCOMPARE(globals().DadosChamada.Empresa, qint16(2));

        write("Empresa=x\r\nPrograma=cadastro_banco\r\n");
        QString erro;
        QCOMPARE(LeQpxCadastroIni(&erro), ResultadoChamada::ErroConversao);
        QVERIFY(QFile::exists(file)); // left for the user to see
        QVERIFY(erro.contains(QStringLiteral("Empresa=")));
    }

    // The hand-off file is taken before it is read: a newer one that the menu
    // writes meanwhile (a second register chosen quickly) is neither deleted
    // nor overwritten, and stays for the run the menu starts for it. A file
    // that does not convert is put back under its name unless a newer one
    // arrived.
    void menuEscreveDuranteALeitura_data()
    {
        // An empty "depois" means that no file may be left under the name. "novoChega" chooses
        // between the pipe and a plain file.
        QTest::addColumn<QByteArray>("atual");
        QTest::addColumn<bool>("novoChega");
        QTest::addColumn<int>("resultado");
        QTest::addColumn<QByteArray>("depois"); // the file under the menu's name afterwards
        const QByteArray bom = "Empresa=2\r\nPrograma=cadastro_banco\r\n";
        const QByteArray ruim = "Empresa=x\r\nPrograma=cadastro_banco\r\n";
        const QByteArray novo = "Empresa=3\r\nPrograma=cadastro_grupo\r\n";
        QTest::newRow("lido") << bom << false << int(ResultadoChamada::Lido) << QByteArray();
        QTest::newRow("lido, o menu escreve outro")
            << bom << true << int(ResultadoChamada::Lido) << novo;
        QTest::newRow("não converte")
            << ruim << false << int(ResultadoChamada::ErroConversao) << ruim;
        // Both files want the name here: the newer one keeps it, and the one that did not convert
        // is not put back.
        QTest::newRow("não converte, o menu escreve outro")
            << ruim << true << int(ResultadoChamada::ErroConversao) << novo;
    }
    // The folder is listed with QDir::System as well, because Qt lists pipes only with that flag;
    // without it, a pipe left under another name would go unseen.
    void menuEscreveDuranteALeitura()
    {
        QFETCH(QByteArray, atual);
        QFETCH(bool, novoChega);
        QFETCH(int, resultado);
        QFETCH(QByteArray, depois);
        QTemporaryDir root;
        qputenv("QPX_ROOT", root.path().toLocal8Bit());
        globals() = GlobalState{};
        globals().ConfiguracaoLocal.DiretorioBD = QStringLiteral("\\PRJ5\\QPX\\DATA\\");
        const QString pasta = root.path() + QStringLiteral("/c/PRJ5/QPX");
        const QString file = pasta + QStringLiteral("/qpx_cadastro.ini");
        QDir().mkpath(pasta);
        // Must stay equal to the "novo" of the data function, which the rows compare the file with
        // afterwards.
        const QByteArray novo = "Empresa=3\r\nPrograma=cadastro_grupo\r\n";

        QString erro;
        // No row expects SemArquivo, so this starting value cannot pass for a result.
        ResultadoChamada r = ResultadoChamada::SemArquivo;
        if (novoChega) {
#ifdef Q_OS_LINUX
            // The object lives only in this block, so its thread has ended and its descriptors are
            // closed before the folder is checked below.
            MenuApressado menu(file, atual, novo);
            QVERIFY(menu.pronto());
            r = LeQpxCadastroIni(&erro);
            QVERIFY(menu.escreveu());
#else
            QSKIP("the menu's write is placed with a pipe and inotify");
#endif
        } else {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(atual);
            f.close();
            r = LeQpxCadastroIni(&erro);
        }

        QCOMPARE(int(r), resultado);
        if (r == ResultadoChamada::Lido) {
            // Company 2 is the current file's; the newer one has 3, so this also shows which of
            // the two was read.
            QCOMPARE(globals().DadosChamada.Empresa, qint16(2));
            QCOMPARE(globals().DadosChamada.Programa, QStringLiteral("cadastro_banco"));
        } else {
            QVERIFY(erro.contains(QStringLiteral("Empresa=")));
        }
        // Nothing else is left in the folder: no file under a name of the run's own.
        QCOMPARE(QDir(pasta).entryList(QDir::Files | QDir::System),
                 depois.isEmpty() ? QStringList() : QStringList{"qpx_cadastro.ini"});
        if (!depois.isEmpty()) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), depois);
        }
    }

    void dispatchIsExact()
    {
        // A register added to the table or taken out of it needs this number changed too.
        QCOMPARE(telasCadastro().size(), 33);
        QVERIFY(procuraTela(QStringLiteral("cadastro_grupo")));
        QCOMPARE(procuraTela(QStringLiteral("cadastro_grupo"))->titulo,
                 QStringLiteral("Cadastro de Grupos"));
        // The name must match to the letter: another case, a blank at the end or an empty name
        // finds no screen.
        QVERIFY(!procuraTela(QStringLiteral("Cadastro_Grupo")));
        QVERIFY(!procuraTela(QStringLiteral("cadastro_grupo ")));
        QVERIFY(!procuraTela(QString()));
        QStringList names;
        for (const auto& t : telasCadastro())
            names << QLatin1String(t.programa);
        // The table must be in order of program name. QStringList sorts by character code here, so
        // a new entry goes where that order puts it, not where a dictionary would.
        QStringList sorted = names;
        sorted.sort();
        QCOMPARE(names, sorted);
    }

  private:
    // Takes the low byte of each character, so "ã" (U+00E3) becomes the single byte E3. This holds
    // only for characters up to U+00FF; one above that would lose its high byte, so keep the test
    // texts within the range.
    static QByteArray ansiOf(const QByteArray& utf8)
    {
        QByteArray out;
        for (QChar c : QString::fromUtf8(utf8))
            out.append(char(c.unicode() & 0xff));
        return out;
    }
};

// Runs without a GUI application, so this test needs no display.
QTEST_GUILESS_MAIN(TstHandoff)
#include "tst_handoff.moc"
