// The pump-nozzle register checking the pump against itself, on SQLite and on
// MariaDB, with the simulated pump controller on a real pseudo-terminal: a
// price sent read back one tick later when the station asks for it, and the
// conference of every nozzle's price (Alt+F), which writes nothing.
#include "data/audit.h"
#include "tst_bomba_fixture.h"

#include "screens/forecourt/conferencia_precos.h"
#include "scriptedfilechooser.h"
#include "ui/grid.h"
#include "ui/picturebutton.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressDialog>
#include <QRegularExpression>

using namespace bombatest;
using qpx::MsgAnswer;
using qpx::MsgIcon;
using qpx::screens::ConferenciaPrecos;

namespace {

const QByteArray kIniComConferencia = "[CUPOM FISCAL]\r\nPorta da Automacao=5\r\n"
                                      "Confere Preco Enviado=SIM\r\n";

// Every stored nozzle of every company, column by column.
QStringList tabelaBomba(Posto& p)
{
    QStringList linhas;
    auto q = p.amb.banco.db().run(QStringLiteral("SELECT * FROM Bomba ORDER BY Empresa, Codigo"));
    if (!q) return {QStringLiteral("query failed")};
    while (q->next()) {
        QStringList valores;
        for (int i = 0; i < q->record().count(); ++i)
            valores << q->value(i).toString();
        linhas << valores.join(u'|');
    }
    return linhas;
}

// What the conference showed: its progress and its table.
struct Conferencia
{
    QString tituloProgresso;
    QStringList rotulosProgresso;
    QString titulo;
    QString resumo;
    QStringList cabecalho;
    QList<QStringList> linhas;
    bool mostrou = false;
    bool terminou = false; // the table closed, or a box came instead
};

// Starts the conference with the button's Alt letter, reads what it shows,
// and closes its table with Escape. `aCadaLeitura` runs as the pump receives
// each read-price frame (while the progress dialog shows), `naTabela` while
// the table shows.
Conferencia confere(Posto& p, Tela& t, std::function<void(QProgressDialog*)> aCadaLeitura = {},
                    std::function<void(ConferenciaPrecos*)> naTabela = {})
{
    Conferencia c;
    QTimer vigia;
    vigia.setInterval(2);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (auto* pd = t.w->findChild<QProgressDialog*>(); pd && pd->isVisible()) {
            c.tituloProgresso = pd->windowTitle();
            const QString rotulo = pd->labelText();
            if (c.rotulosProgresso.isEmpty() || c.rotulosProgresso.last() != rotulo)
                c.rotulosProgresso << rotulo;
        }
        auto* dlg = qobject_cast<ConferenciaPrecos*>(QApplication::activeModalWidget());
        if (!dlg) return;
        vigia.stop();
        c.mostrou = true;
        c.titulo = dlg->windowTitle();
        c.resumo = dlg->findChild<QLabel*>(QStringLiteral("lbl_resumo"))->text();
        qpx::ui::GridModel* m = dlg->modelo();
        for (int col = 0; col < m->columnCount(); ++col)
            c.cabecalho << m->headerData(col, Qt::Horizontal).toString();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList linha;
            for (int col = 0; col < m->columnCount(); ++col)
                linha << m->text(r, col);
            c.linhas << linha;
        }
        if (naTabela) naTabela(dlg);
        QTest::keyClick(dlg->windowHandle(), Qt::Key_Escape);
    });
    QMetaObject::Connection porLeitura;
    if (aCadaLeitura)
        porLeitura = QObject::connect(&p.bomba, &SimuladorBomba::evento, [&](const Evento& e) {
            if (e.tipo == Evento::Tipo::LeituraPreco)
                aCadaLeitura(t.w->findChild<QProgressDialog*>());
        });
    vigia.start();
    // A button's Alt letter clicks it as a user sees it clicked: a moment later.
    t.tecla(Qt::Key_F, Qt::AltModifier);
    c.terminou = QTest::qWaitFor(
        [&] {
            return (c.mostrou && !QApplication::activeModalWidget()) ||
                   !p.amb.caixas.shown.isEmpty() || !t.w->isVisible();
        },
        10000);
    QObject::disconnect(porLeitura);
    return c;
}

// Five nozzles besides number 9 (5,899), and what the pump makes of each:
// 1 and 9 charge the register's price, 2 another one, 3 is in use, 4 does
// not answer, and 5 holds the register's 6,1895 as the three decimals a
// set-price frame would have carried.
bool semeiaPista(Posto& p)
{
    struct B
    {
        int codigo;
        const char* combustivel;
        const char* venda;
    };
    for (const B& b : {B{1, "G ", "5.899"}, B{2, "A ", "3.999"}, B{3, "A ", "3.999"},
                       B{4, "G ", "5.899"}, B{5, "G ", "6.1895"}}) {
        QVariantMap v = bico(1, b.codigo, b.venda);
        v.insert(QStringLiteral("Tipo de Combustivel"), QString::fromLatin1(b.combustivel));
        if (!p.amb.grava(QStringLiteral("Bomba"), v)) return false;
    }
    MotorBomba& m = p.bomba.motor();
    m.definePreco(QStringLiteral("01"), preco("5.899"));
    m.definePreco(QStringLiteral("02"), preco("4.099"));
    m.defineModo(QStringLiteral("03"), MotorBomba::Modo::Ocupado);
    m.defineModo(QStringLiteral("04"), MotorBomba::Modo::Mudo);
    m.definePreco(QStringLiteral("05"), preco("6.19"));
    m.definePreco(QStringLiteral("09"), preco("5.899"));
    return true;
}

} // namespace

class TstBombaConferencia : public QObject
{
    Q_OBJECT

  private slots:
    // Ok of a price sent to the pump: with the station's switch on, one tick
    // later the price is read back and the user told whether the pump holds
    // it, and the daily log keeps the comparison; with it off nothing more
    // happens than before.
    void leituraDeVolta_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("ligada");
        QTest::addColumn<QString>("bomba"); // what the pump does after the price is sent
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("registro"); // the log's comparison, after "Preço Lido="
        for (const QString& e : qpx::test::engines()) {
            QTest::addRow("%s: confirmado", qPrintable(e)) << e << true << "aceita"
                                                           << "Preço confirmado pela bomba."
                                                           << "6,190 Confirmado";
            QTest::addRow("%s: preço diferente", qPrintable(e))
                << e << true << "ignora"
                << "A bomba não confirmou o preço do bico 9.\r\n\r\n"
                   "Preço enviado: 6,190\r\nPreço lido na bomba: 5,899"
                << "5,899 Não confirmado";
            QTest::addRow("%s: sem resposta", qPrintable(e))
                << e << true << "mudo"
                << "A bomba não confirmou o preço do bico 9.\r\n\r\n"
                   "Preço enviado: 6,190\r\nPreço lido na bomba: sem resposta"
                << "sem resposta Não confirmado";
            QTest::addRow("%s: desligada", qPrintable(e))
                << e << false << "ignora" << QString() << QString();
        }
    }
    void leituraDeVolta()
    {
        QFETCH(QString, engine);
        QFETCH(bool, ligada);
        QFETCH(QString, bomba);
        QFETCH(QString, mensagem);
        QFETCH(QString, registro);
        QPX_SCRATCH_DATABASE(db, engine);
        Posto p(db);
        if (ligada)
            qpx::test::Ambiente::escreve(QStringLiteral("c:\\Tolvera.Net\\qpx.ini"),
                                         kIniComConferencia);
        PREPARA(p);
        const QString b09 = QStringLiteral("09");
        p.bomba.motor().definePreco(b09, preco("5.899"));
        if (bomba == QLatin1String("ignora")) p.bomba.motor().defineIgnoraPrecoNovo(b09);
        Tela t(QStringLiteral("cadastro_bomba"));
        ABRE_BOMBA(p, t);
        tela(t)->automacao().setEsperaLeitura(300ms);
        const qint64 semeada = qpx::verifyAuditChain(db.db()).lastSequence;

        t.tecla(Qt::Key_F3);
        t.tecla(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(t.texto("msk_venda"), QStringLiteral("5,899"), 3000);
        t.tecla(Qt::Key_End);
        t.tecla(Qt::Key_Home, Qt::ShiftModifier);
        t.tecla(Qt::Key_Delete);
        t.digita(QStringLiteral("6,19"));
        if (bomba == QLatin1String("mudo")) p.bomba.motor().defineModo(b09, MotorBomba::Modo::Mudo);
        p.amb.caixas.clear();
        p.amb.caixas.answer(MsgAnswer::Yes);
        qpx::test::Ambiente::apagaLog();
        t.tecla(Qt::Key_F11);
        QCOMPARE(t.modo(), 0);
        QCOMPARE(p.gravado(9)->money(u"Preco de Venda"), preco("6.19"));

        QStringList esperadas{"Deseja mudar o preço pela automação?", "Comando Enviado"};
        if (ligada) esperadas << mensagem;
        const auto mostradas = [&] {
            QStringList out;
            for (const auto& m : p.amb.caixas.shown)
                out << m.text;
            return out;
        };
        if (ligada)
            QTRY_COMPARE_WITH_TIMEOUT(mostradas(), esperadas, 3000);
        else
            QTest::qWait(1200); // past the tick a read-back would have waited for
        QCOMPARE(mostradas(), esperadas);

        QList<Evento::Tipo> tipos;
        for (const Evento& e : p.quadros)
            tipos << e.tipo;
        const Evento::Tipo envio = bomba == QLatin1String("ignora")
                                       ? Evento::Tipo::PrecoNovoIgnorado
                                       : Evento::Tipo::PrecoNovo;
        QList<Evento::Tipo> esperados{Evento::Tipo::LeituraPreco, envio};
        if (ligada) esperados << Evento::Tipo::LeituraPreco;
        QCOMPARE(tipos, esperados);

        // The trail: the register's change, the price sent, and what the
        // pump read back when that is on.
        QStringList trilha;
        for (const qpx::AuditRow& r : qpx::readAuditRows(db.db(), {})) {
            if (r.sequence <= semeada) continue;
            QStringList mudou;
            for (const qpx::AuditChange& c : qpx::auditChangesFromJson(r.changes))
                mudou << c.column + ": " + c.before + " -> " + c.after;
            trilha << r.operation + ' ' + r.key + " | " + mudou.join("; ");
        }
        QStringList esperada{
            "Alteração Empresa=1, Codigo=9 | Preco de Venda: 5,899 -> 6,19",
            "Preço na bomba Empresa=1, Codigo=9 | Preço na bomba: 5,899 -> 6,190; Combustível: "
            "G -> G; Resposta da bomba:  -> Comando Enviado"};
        if (ligada)
            esperada << "Conferência de preço Empresa=1, Codigo=9 | Preço enviado:  -> 6,190; "
                        "Preço lido na bomba:  -> " +
                            QString(registro)
                                .replace(QStringLiteral(" Confirmado"),
                                         QStringLiteral("; Conferência:  -> "
                                                        "Confirmado"))
                                .replace(QStringLiteral(" Não confirmado"),
                                         QStringLiteral("; Conferência:  -> Não confirmado"));
        QCOMPARE(trilha, esperada);
        QCOMPARE(qpx::verifyAuditChain(db.db()).brokenAt, 0);

        const QStringList log = qpx::test::Ambiente::linhasDoLog();
        const QStringList conferencias = log.filter(QStringLiteral("Conferência do Preço Enviado"));
        if (!ligada) {
            QVERIFY2(conferencias.isEmpty(), qPrintable(log.join('\n')));
            return;
        }
        const auto& ultima = p.amb.caixas.shown.last();
        QCOMPARE(ultima.title, QStringLiteral("Alteração de Preço!"));
        QCOMPARE(ultima.icon, registro.endsWith(QLatin1String(" Confirmado"))
                                  ? MsgIcon::Information
                                  : MsgIcon::Exclamation);
        // The read-back's frame and reply are logged like any reading, then
        // the comparison.
        QCOMPARE(log.last(),
                 "14:30:15 - Conferência do Preço Enviado: Bico=9 Preço Enviado=6,190 Preço Lido=" +
                     registro);
        QCOMPARE(log.filter("AutomacaoEnviaComandoPrecoAtual: x_string=(&T09U38)").size(), 1);
        // The register is back to browsing the stored price.
        QCOMPARE(t.texto("msk_venda"), QStringLiteral("6,1900"));
    }

    // The conference reads every nozzle of the register in order and shows one
    // table: the pump's price beside the register's, a mark where they differ
    // or the nozzle gave none. A busy or silent nozzle does not stop the rest,
    // and nothing is written to the database or the pump.
    void conferencia_data() { qpx::test::addEngineRows(); }
    void conferencia()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Posto p(db);
        PREPARA(p);
        QVERIFY(semeiaPista(p));
        Tela t(QStringLiteral("cadastro_bomba"));
        ABRE_BOMBA(p, t);
        tela(t)->automacao().setEsperaLeitura(300ms);

        // Its own button with a picture, for browsing only.
        auto* botao = t.w->findChild<qpx::ui::PictureButton*>("cmd_conferir_precos");
        QVERIFY(botao);
        QCOMPARE(botao->text(), QStringLiteral("Con&ferir preços"));
        QVERIFY(!botao->icon().isNull());
        QVERIFY(botao->isEnabled());
        t.tecla(Qt::Key_F3);
        QVERIFY(!botao->isEnabled());
        t.tecla(Qt::Key_F12);
        QVERIFY(botao->isEnabled());

        const QString shown = t.texto("txt_codigo");
        const QStringList antes = tabelaBomba(p);
        p.amb.caixas.clear();
        qpx::test::Ambiente::apagaLog();
        // The table saved as a spreadsheet with Ctrl+E, as a lookup's result.
        qpx::test::ScriptedFileChooser arquivos;
        arquivos.answer = p.maquina.raiz() + QStringLiteral("/conferencia.csv");
        const Conferencia c = confere(p, t, {}, [](ConferenciaPrecos* tabela) {
            QTest::keyClick(tabela->windowHandle(), Qt::Key_E, Qt::ControlModifier);
        });

        QVERIFY(c.terminou);
        QVERIFY(c.mostrou);
        QCOMPARE(c.tituloProgresso, QStringLiteral("Conferência de Preços"));
        QCOMPARE(c.rotulosProgresso.first(), QStringLiteral("Lendo o preço do bico 1..."));
        QCOMPARE(c.titulo, QStringLiteral("Conferência de Preços dos Bicos"));
        QCOMPARE(c.cabecalho, (QStringList{"Bico", "Combustível", "Preço do Cadastro",
                                           "Preço da Bomba", "Conferência"}));
        const QList<QStringList> esperadas = {
            {"1", "Gasolina Comum", "5,8990", "5,8990", ""},
            {"2", "Etanol Hidratado", "3,9990", "4,0990", "Preço diferente"},
            {"3", "Etanol Hidratado", "3,9990", "", "Bico em uso"},
            {"4", "Gasolina Comum", "5,8990", "", "Sem resposta"},
            {"5", "Gasolina Comum", "6,1895", "6,1900", ""},
            {"9", "Gasolina Comum", "5,8990", "5,8990", ""},
        };
        QCOMPARE(c.linhas, esperadas);
        QCOMPARE(c.resumo, QStringLiteral("6 de 6 bicos conferidos: 1 com preço diferente, "
                                          "1 em uso, 1 sem resposta."));
        // No box on the way: the busy and the silent nozzle are in the table.
        QVERIFY2(p.amb.caixas.shown.isEmpty(), qPrintable(p.amb.caixas.lastText()));

        QCOMPARE(arquivos.asked.size(), 1);
        QVERIFY(arquivos.asked[0].proposed.endsWith("/Conferência de Preços dos Bicos.csv"));
        QFile planilha(arquivos.answer);
        QVERIFY(planilha.open(QIODevice::ReadOnly));
        // UTF-8 opened by its byte-order mark.
        QCOMPARE(planilha.readAll(),
                 "\xEF\xBB\xBF" +
                     QStringLiteral("Bico;Combustível;Preço do Cadastro;Preço da Bomba;"
                                    "Conferência\r\n"
                                    "1;Gasolina Comum;5,899;5,899;\r\n"
                                    "2;Etanol Hidratado;3,999;4,099;Preço diferente\r\n"
                                    "3;Etanol Hidratado;3,999;;Bico em uso\r\n"
                                    "4;Gasolina Comum;5,899;;Sem resposta\r\n"
                                    "5;Gasolina Comum;6,1895;6,19;\r\n"
                                    "9;Gasolina Comum;5,899;5,899;\r\n")
                         .toUtf8());

        // Only read-price frames reached the pump, one per nozzle, in order;
        // the database is as it was, and so is the screen.
        QStringList lidos;
        for (const Evento& e : p.quadros) {
            QCOMPARE(e.tipo, Evento::Tipo::LeituraPreco);
            lidos << e.bico;
        }
        QCOMPARE(lidos, (QStringList{"01", "02", "03", "04", "05", "09"}));
        QCOMPARE(tabelaBomba(p), antes);
        QCOMPARE(t.modo(), 0);
        QCOMPARE(t.texto("txt_codigo"), shown);
        QCOMPARE(t.habilitados(), kNavegando);
        // Each reading is logged like the sale price's.
        const QStringList log = qpx::test::Ambiente::linhasDoLog();
        QCOMPARE(log.filter("AutomacaoEnviaComandoPrecoAtual: x_string=").size(), 6);
        QCOMPARE(log.filter("Erro na Leitura de Preço pela Automação: x_string=(B03)").size(), 1);
    }

    // Cancelar of the progress dialog stops once the nozzle being read is
    // done: the table shows the nozzles read and says it was interrupted.
    void conferenciaCancelada_data() { qpx::test::addEngineRows(); }
    void conferenciaCancelada()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Posto p(db);
        PREPARA(p);
        QVERIFY(semeiaPista(p));
        Tela t(QStringLiteral("cadastro_bomba"));
        ABRE_BOMBA(p, t);
        tela(t)->automacao().setEsperaLeitura(300ms);
        const QStringList antes = tabelaBomba(p);

        int leituras = 0;
        const Conferencia c = confere(p, t, [&](QProgressDialog* progresso) {
            // The second nozzle's frame has reached the pump: Escape in the
            // progress dialog, as a user presses it.
            if (++leituras == 2 && progresso)
                QTest::keyClick(progresso->windowHandle(), Qt::Key_Escape);
        });

        QVERIFY(c.terminou);
        QVERIFY(c.mostrou);
        const QList<QStringList> esperadas = {
            {"1", "Gasolina Comum", "5,8990", "5,8990", ""},
            {"2", "Etanol Hidratado", "3,9990", "4,0990", "Preço diferente"},
        };
        QCOMPARE(c.linhas, esperadas);
        QCOMPARE(c.resumo, QStringLiteral("Conferência interrompida: 2 de 6 bicos conferidos: "
                                          "1 com preço diferente."));
        QCOMPARE(p.quadros.size(), 2);
        QCOMPARE(tabelaBomba(p), antes);
        QVERIFY2(p.amb.caixas.shown.isEmpty(), qPrintable(p.amb.caixas.lastText()));
    }

    // The window's close box while a silent nozzle is being waited for: the
    // wait ends at once, no table is shown, no further nozzle is read, and the
    // screen closes (port closed) once the conference has returned.
    void fechaDuranteAConferencia()
    {
        QPX_SCRATCH_DATABASE(db, qpx::test::engines().first());
        Posto p(db);
        PREPARA(p);
        QVERIFY(semeiaPista(p));
        // The communicator that closing starts again.
        const QString programa = QStringLiteral("C:\\Tolvera\\AutoTolvera\\AutoTolvera.exe");
        qpx::test::Ambiente::escreve(programa, "#!/bin/sh\n");
        QFile::setPermissions(qpx::winpath::map(programa),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Tela t(QStringLiteral("cadastro_bomba"));
        ABRE_BOMBA(p, t);
        tela(t)->automacao().setEsperaLeitura(30s);

        QElapsedTimer decorrido;
        decorrido.start();
        const Conferencia c = confere(p, t, [&](QProgressDialog*) {
            if (p.quadros.last().bico != QLatin1String("04")) return;
            QTimer::singleShot(50, [&] {
                QCloseEvent e;
                QCoreApplication::sendEvent(t.w->windowHandle(), &e);
            });
        });
        QVERIFY(c.terminou);
        QVERIFY(!c.mostrou);
        QVERIFY(decorrido.elapsed() < 20000); // not the read's limit
        QTRY_VERIFY(!t.w->isVisible());
        QVERIFY(!tela(t)->automacao().portaAberta());
        QCOMPARE(p.quadros.size(), 4);
        QVERIFY2(p.amb.caixas.shown.isEmpty(), qPrintable(p.amb.caixas.lastText()));
    }

    // Without the serial port there is nothing to read: the user is told, and
    // no table is shown.
    void conferenciaSemPorta_data() { qpx::test::addEngineRows(); }
    void conferenciaSemPorta()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Posto p(db);
        PREPARA(p, false);
        Tela t(QStringLiteral("cadastro_bomba"));
        ABRE_BOMBA(p, t);
        p.amb.caixas.clear();
        const Conferencia c = confere(p, t);
        QVERIFY(c.terminou);
        QVERIFY(!c.mostrou);
        QCOMPARE(p.amb.caixas.shown.size(), 1);
        QCOMPARE(p.amb.caixas.lastTitle(), QStringLiteral("Conferência de Preços"));
        QCOMPARE(p.amb.caixas.shown[0].icon, MsgIcon::Exclamation);
        QCOMPARE(p.amb.caixas.lastText(),
                 QStringLiteral("A porta da automação não está aberta: os preços não podem ser "
                                "lidos da bomba."));
    }

    // Alt+F is the conference's alone: no other button or label of the
    // screen carries that letter.
    void letraDoBotao()
    {
        QPX_SCRATCH_DATABASE(db, qpx::test::engines().first());
        Posto p(db);
        PREPARA(p);
        Tela t(QStringLiteral("cadastro_bomba"));
        ABRE_BOMBA(p, t);
        static const QRegularExpression mnemonico(QStringLiteral("&([^&])"));
        QStringList outras;
        const auto letra = [&](const QString& texto) {
            const QRegularExpressionMatch m = mnemonico.match(texto);
            return m.hasMatch() ? m.captured(1).toUpper() : QString();
        };
        for (QAbstractButton* b : t.w->findChildren<QAbstractButton*>())
            if (b->objectName() != QLatin1String("cmd_conferir_precos")) outras << letra(b->text());
        for (QLabel* l : t.w->findChildren<QLabel*>())
            outras << letra(l->text());
        QVERIFY(outras.contains(QStringLiteral("N"))); // the labels are read
        QVERIFY2(!outras.contains(QStringLiteral("F")), qPrintable(outras.join(' ')));
    }
};

QTEST_MAIN(TstBombaConferencia)
#include "tst_bomba_conferencia.moc"
