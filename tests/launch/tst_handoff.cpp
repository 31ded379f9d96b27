// Reading the hand-off file the suite's menu writes, and the dispatch table.
#include "launch/dispatch.h"
#include "launch/handoff.h"
#include "services/globals.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace qpx;
using namespace qpx::launch;

class TstHandoff : public QObject
{
    Q_OBJECT
  private slots:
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
        QVERIFY(leDadosChamada(ansiOf(file), d, &erro));
        QCOMPARE(d.Empresa, qint16(1));
        QCOMPARE(d.NomeEmpresa, QStringLiteral("  Auto Posto São João "));
        QCOMPARE(d.Programa, QStringLiteral("cadastro_grupo"));
        QCOMPARE(d.Usuario, qint16(8));
        QCOMPARE(d.DataDef, QDate(2026, 3, 5));
        QVERIFY(d.ImpressoraMatricial);
        QVERIFY(!d.CaixaUnificado);
        QVERIFY(d.Automacao);
        QCOMPARE(d.ContaBancaria, QStringLiteral("12345     "));
        QCOMPARE(d.PeriodoInicial, QStringLiteral("M"));
        QCOMPARE(d.PeriodoFinal, QStringLiteral(" "));
        QVERIFY(d.DataInicial.isNull()); // never given: the zero date
        QCOMPARE(d.EmpresaFinal, qint16(0));
    }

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
        QVERIFY(
            !leDadosChamada("Programa=cadastro_banco\r\n" + line + "\r\nUsuario=3\r\n", d, &erro));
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
        QVERIFY(leDadosChamada(line, d, nullptr));
        QCOMPARE(int(d.Empresa), empresa);
    }

    void garbageNeverCrashes()
    {
        DadosChamadaT d;
        QByteArray junk;
        for (int i = 0; i < 4096; ++i)
            junk.append(char((i * 37) & 0xff));
        leDadosChamada(junk, d, nullptr);
        QVERIFY(leDadosChamada("NomeEmpresa=" + QByteArray(10 * 1024 * 1024, 'x') + "\r\n", d,
                               nullptr));
        QCOMPARE(d.NomeEmpresa.size(), 10 * 1024 * 1024);
    }

    void readsAndDeletesTheFile()
    {
        QTemporaryDir root;
        qputenv("QPX_ROOT", root.path().toLocal8Bit());
        globals() = GlobalState{};
        globals().ConfiguracaoLocal.DiretorioBD = QStringLiteral("\\PRJ5\\QPX\\DATA\\");
        const QString file = root.path() + QStringLiteral("/c/PRJ5/QPX/qpx_cadastro.ini");
        QDir().mkpath(QFileInfo(file).absolutePath());
        auto write = [&](const QByteArray& b) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(b);
        };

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

    void dispatchIsExact()
    {
        QCOMPARE(telasCadastro().size(), 33);
        QVERIFY(procuraTela(QStringLiteral("cadastro_grupo")));
        QCOMPARE(procuraTela(QStringLiteral("cadastro_grupo"))->titulo,
                 QStringLiteral("Cadastro de Grupos"));
        QVERIFY(!procuraTela(QStringLiteral("Cadastro_Grupo")));
        QVERIFY(!procuraTela(QStringLiteral("cadastro_grupo ")));
        QVERIFY(!procuraTela(QString()));
        QStringList names;
        for (const auto& t : telasCadastro())
            names << QLatin1String(t.programa);
        QStringList sorted = names;
        sorted.sort();
        QCOMPARE(names, sorted);
    }

  private:
    static QByteArray ansiOf(const QByteArray& utf8)
    {
        QByteArray out;
        for (QChar c : QString::fromUtf8(utf8))
            out.append(char(c.unicode() & 0xff));
        return out;
    }
};

QTEST_GUILESS_MAIN(TstHandoff)
#include "tst_handoff.moc"
