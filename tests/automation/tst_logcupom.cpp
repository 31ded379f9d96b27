// The daily log of the automation traffic: file per day, line layout, bytes on
// disk, and what the user sees when a line cannot be written; the messages
// whose details (an engine's error) are kept there for the technician.
#include "ambiente.h"
#include "scriptedmessages.h"

#include "services/dailylog.h"

#include <QCoreApplication>
#include <QFile>

using namespace qpx;

class tst_LogCupom : public QObject
{
    Q_OBJECT

    static QByteArray conteudo(const QDate& dia)
    {
        QFile f(winpath::map(caminhoLogCupom(dia)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

  private slots:
    void caminhoPorDia_data()
    {
        QTest::addColumn<QDate>("dia");
        QTest::addColumn<QString>("caminho");
        QTest::newRow("5 de março")
            << QDate(2024, 3, 5) << "C:\\PRJ5\\QPX\\DATA\\ECF_05_03_2024.LOG";
        QTest::newRow("fim de ano")
            << QDate(1999, 12, 31) << "C:\\PRJ5\\QPX\\DATA\\ECF_31_12_1999.LOG";
    }
    void caminhoPorDia()
    {
        QFETCH(QDate, dia);
        QFETCH(QString, caminho);
        QCOMPARE(caminhoLogCupom(dia), caminho);
    }

    void bytesDaLinha_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("simples") << "14:30:15 - ConverteBico: x"
                                 << QByteArray("14:30:15 - 14:30:15 - ConverteBico: x\r\n");
        QTest::newRow("acentos em cp1252")
            << "Leitura de Preço pela Automação: é €"
            << QByteArray("14:30:15 - Leitura de Pre\xE7o pela Automa\xE7\xE3o: \xE9 \x80\r\n");
        QTest::newRow("quebras ficam como vieram")
            << "a\r\nb\nc" << QByteArray("14:30:15 - a\r\nb\nc\r\n");
        QTest::newRow("vazio") << "" << QByteArray("14:30:15 - \r\n");
    }
    void bytesDaLinha()
    {
        QFETCH(QString, texto);
        QFETCH(QByteArray, bytes);
        test::Ambiente amb;
        test::ScriptedMessages msgs;
        CriaLogCupom(texto);
        QCOMPARE(conteudo(test::kMomento.date()), bytes);
        QVERIFY(msgs.shown.isEmpty());
    }

    void primeiraLinhaCriaDemaisAcrescentam()
    {
        test::Ambiente amb;
        QDateTime agora = test::kMomento;
        setRelogioLog([&] { return agora; });
        CriaLogCupom(QStringLiteral("um"));
        agora = agora.addSecs(65);
        CriaLogCupom(QStringLiteral("dois"));
        QCOMPARE(conteudo(agora.date()), QByteArray("14:30:15 - um\r\n14:31:20 - dois\r\n"));

        // Another program of the suite may write between two calls.
        QFile outro(winpath::map(caminhoLogCupom(agora.date())));
        QVERIFY(outro.open(QIODevice::Append));
        outro.write("outro\r\n");
        outro.close();
        CriaLogCupom(QStringLiteral("tres"));
        QVERIFY(conteudo(agora.date()).endsWith("outro\r\n14:31:20 - tres\r\n"));

        agora = QDateTime(QDate(2024, 3, 6), QTime(0, 0, 1));
        CriaLogCupom(QStringLiteral("novo dia"));
        QCOMPARE(conteudo(agora.date()), QByteArray("00:00:01 - novo dia\r\n"));
    }

    void linhaPerdidaMostraDuasMensagens_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("pasta ausente") << "semPasta";
        QTest::newRow("arquivo que não abre") << "pasta";
        // The day's name is predictable: a link put in its place is refused,
        // whether it leads to a file or nowhere.
        QTest::newRow("link para um arquivo") << "link";
        QTest::newRow("link para lugar nenhum") << "pendente";
    }
    void linhaPerdidaMostraDuasMensagens()
    {
        QFETCH(QString, caso);
        test::Ambiente amb;
        test::ScriptedMessages msgs;
        const QString pasta = winpath::map(QStringLiteral("C:\\PRJ5\\QPX\\DATA"));
        const QString arquivo = winpath::map(caminhoLogCupom(test::kMomento.date()));
        const QString alvo = amb.raiz() + QStringLiteral("/alvo.txt");
        const bool semPasta = caso == QLatin1String("semPasta");
        const bool link = caso == QLatin1String("link") || caso == QLatin1String("pendente");
        if (semPasta)
            QVERIFY(QDir(pasta).removeRecursively());
        else if (caso == QLatin1String("pasta"))
            QVERIFY(QDir().mkpath(arquivo)); // a folder where the file should be
        if (caso == QLatin1String("link")) test::Ambiente::escreve(alvo, "intacto");
        if (link) QVERIFY(QFile::link(alvo, arquivo));

        CriaLogCupom(QStringLiteral("Bico=1"));
        CriaLogCupom(QStringLiteral("Bico=2"));

        QCOMPARE(msgs.shown.size(), 4);
        for (int i : {0, 2}) {
            QVERIFY(!msgs.shown[i].text.isEmpty());
            QCOMPARE(msgs.shown[i].buttons, MsgButtons::Ok);
            QCOMPARE(msgs.shown[i].title, QCoreApplication::applicationName());
            if (link) QVERIFY(msgs.shown[i].text.contains(QStringLiteral("link simbólico")));
        }
        QCOMPARE(msgs.shown[1].text, QStringLiteral("Erro ao criar LOG ECF: Bico=1"));
        QCOMPARE(msgs.shown[1].title, QStringLiteral("Erro: CriaLogCupom"));
        QCOMPARE(msgs.shown[1].icon, MsgIcon::Information);
        QCOMPARE(msgs.shown[3].text, QStringLiteral("Erro ao criar LOG ECF: Bico=2"));
        // The folder belongs to the installation: it is not created behind the user's back.
        QCOMPARE(QFileInfo(pasta).isDir(), !semPasta);
        if (!link) {
            QVERIFY(!QFileInfo(arquivo).isFile());
        } else if (caso == QLatin1String("link")) {
            QFile f(alvo);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("intacto"));
        } else {
            QVERIFY(!QFile::exists(alvo));
        }
    }

    // A message with details keeps them in the day's log, on one line with
    // its title and text, whichever box shows it; the box itself carries the
    // text alone and the details apart.
    void detalhesDaMensagemVaoAoLog_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("detalhes");
        QTest::addColumn<QStringList>("linhas");
        QTest::newRow("recusa do banco")
            << "Não foi possível incluir este registro."
            << "Duplicate entry '1-G ' for key 'PRIMARY'"
            << QStringList{"Erro de Verificação! - Não foi possível incluir este registro. - "
                           "Detalhes: Duplicate entry '1-G ' for key 'PRIMARY'"};
        QTest::newRow("frases da mensagem numa linha")
            << "Não foi possível excluir este registro.\n\nVerifique."
            << "FOREIGN KEY constraint failed"
            << QStringList{"Erro de Verificação! - Não foi possível excluir este registro. "
                           "Verifique. - Detalhes: FOREIGN KEY constraint failed"};
        QTest::newRow("sem detalhes, nada no log") << "Informe o código."
                                                   << "" << QStringList{};
    }
    void detalhesDaMensagemVaoAoLog()
    {
        QFETCH(QString, texto);
        QFETCH(QString, detalhes);
        QFETCH(QStringList, linhas);
        test::Ambiente amb;
        test::ScriptedMessages msgs;
        msgInformation(texto, QStringLiteral("Erro de Verificação!"), detalhes);
        QCOMPARE(test::Ambiente::linhasDoLog(), linhas);
        QCOMPARE(msgs.shown.size(), 1);
        QCOMPARE(msgs.lastText(), texto);
        QCOMPARE(msgs.lastDetails(), detalhes);
        QCOMPARE(msgs.shown.last().icon, MsgIcon::Information);
    }

    // The user already has the message: a log that cannot take its details
    // adds no box (the log's own two would show the engine's text).
    void detalhesSemLogNaoMostramOutraCaixa()
    {
        test::Ambiente amb;
        test::ScriptedMessages msgs;
        QVERIFY(QDir(winpath::map(QStringLiteral("C:\\PRJ5\\QPX\\DATA"))).removeRecursively());
        msgExclamation(QStringLiteral("Não foi possível alterar este registro."),
                       QStringLiteral("Erro de Verificação!"),
                       QStringLiteral("Lock wait timeout exceeded"));
        QCOMPARE(msgs.shown.size(), 1);
        QCOMPARE(msgs.lastText(), QStringLiteral("Não foi possível alterar este registro."));
        QCOMPARE(msgs.lastDetails(), QStringLiteral("Lock wait timeout exceeded"));
    }
};

QTEST_GUILESS_MAIN(tst_LogCupom)
#include "tst_logcupom.moc"
