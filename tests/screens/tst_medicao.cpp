// The tank measurement conversion register, opened through the dispatch as the
// launcher opens it and driven by keys, on SQLite and on MariaDB: the proposal
// of the next measure, validation, volumes read and shown with thousands
// points, insert, alter, delete, the two ends of the table, and the lookup
// opened by F5 or the search button (a chosen row shown, Escape changing
// nothing).
#include "data/entity.h"
#include "modalwatch.h"
#include "screens/forecourt/cadastro_conversao_medicao.h"
#include "screens/lookup/consulta.h"
#include "services/money.h"
#include "tst_register_fixture.h"
#include "ui/textfield.h"
#include "ui/units.h"

#include <QLabel>
#include <QTimer>
#include <functional>

using namespace regtest;
using qpx::Money;
using qpx::MsgAnswer;

namespace {

const QString kPrograma = QStringLiteral("cadastro_conversao_medicao");
const QString kTabela = QStringLiteral("Conversao_Medicao_Combustivel");
const QStringList kVolumes = {"txt_medicao_tanque_10", "txt_medicao_tanque_15",
                              "txt_medicao_tanque_20", "txt_medicao_tanque_30"};
const QStringList kColunas = {"Medicao tanque 10", "Medicao tanque 15", "Medicao tanque 20",
                              "Medicao tanque 30"};
const QStringList kNavegandoComPesquisa = kNavegando;

QVariant litros(qint64 n)
{
    return QVariant::fromValue(Money::fromInteger(n));
}

// A row of `empresa` whose volumes are measure*10, *15, *20, *30.
bool linha(Ambiente& amb, int medida, int empresa = 1)
{
    QVariantMap v{{QStringLiteral("Medida"), medida}, {QStringLiteral("Empresa"), empresa}};
    const int fatores[] = {10, 15, 20, 30};
    for (int i = 0; i < 4; ++i)
        v[kColunas[i]] = litros(qint64(medida) * fatores[i]);
    return amb.grava(kTabela, v);
}

// The stored row of a measure: company and the four volumes in whole litres;
// empty when there is none.
QList<qint64> armazenada(ScratchDatabase& db, int medida)
{
    auto e = qpx::makeEntity(db.db(), kTabela);
    if (!e->Localiza({medida})) return {};
    QList<qint64> out{e->integer(u"Empresa")};
    for (const QString& c : kColunas)
        out << e->money(c).units() / Money::kScale;
    return out;
}

QStringList mostrados(const Tela& t)
{
    QStringList out{t.texto("txt_medida")};
    for (const QString& v : kVolumes)
        out << t.texto(v);
    return out;
}

QString ultimaCaixa(const Ambiente& amb)
{
    return amb.caixas.lastTitle() + QStringLiteral(" | ") + amb.caixas.lastText();
}

} // namespace

class TstMedicao : public QObject
{
    Q_OBJECT

  private slots:
    // The screen as it opens; New proposes the next measure as a plain number.
    void opensAndProposes_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QList<int>>("medidas");
        QTest::addColumn<QString>("proposta");
        for (const QString& e : qpx::test::engines()) {
            QTest::addRow("%s: empty", qPrintable(e)) << e << QList<int>{} << "1";
            QTest::addRow("%s: up to 150", qPrintable(e)) << e << QList<int>{3, 150} << "151";
        }
    }
    void opensAndProposes()
    {
        QFETCH(QString, engine);
        QFETCH(QList<int>, medidas);
        QFETCH(QString, proposta);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        for (int m : medidas)
            QVERIFY2(linha(amb, m), qPrintable(amb.erro));
        Tela t(kPrograma);
        ABRE(t);

        QCOMPARE(t.w->windowTitle(), QStringLiteral("Tabela de Conversão de Medição de Tanques"));
        QCOMPARE(t.w->size(),
                 QSize(qpx::ui::twipsToPixels(7035), qpx::ui::twipsToPixels(3315, Qt::Vertical)));
        QVERIFY(!t.grade());
        QCOMPARE(t.cmd("cmd_pesquisa")->text(), QStringLiteral("&Pesquisa"));
        QVERIFY(t.cmd("cmd_pesquisa")->x() > t.cmd("cmd_excluir")->x());
        QVERIFY(t.cmd("cmd_pesquisa")->x() < t.cmd("cmd_sair")->x());
        QCOMPARE(qobject_cast<qpx::ui::TextField*>(t.txt("txt_medida"))->maxLength(), 3);
        QCOMPARE(t.w->findChild<QLabel*>("Label1")->text(), QStringLiteral("&Medida"));
        for (int i = 0; i < kVolumes.size(); ++i) {
            QCOMPARE(qobject_cast<qpx::ui::TextField*>(t.txt(kVolumes[i]))->maxLength(), 6);
            QCOMPARE(t.w->findChild<QLabel*>(QStringLiteral("Label%1").arg(i + 2))->text(),
                     QStringLiteral("&Medição do tanque de %1 lts.")
                         .arg(QStringList{"10.000", "15.000", "20.000", "30.000"}[i]));
        }
        if (medidas.isEmpty()) {
            QCOMPARE(t.habilitados(), kTabelaVazia);
            QVERIFY(!t.cmd("cmd_pesquisa")->isEnabled());
        } else {
            // The last measure, volumes with thousands points.
            QCOMPARE(t.habilitados(), kNavegando);
            QVERIFY(t.cmd("cmd_pesquisa")->isEnabled());
            QCOMPARE(mostrados(t), (QStringList{"150", "1.500", "2.250", "3.000", "4.500"}));
        }
        QCOMPARE(t.foco(), QStringLiteral("cmd_novo"));

        t.tecla(Qt::Key_F2);
        QCOMPARE(t.modo(), 1);
        QCOMPARE(t.texto("txt_medida"), proposta);
        QCOMPARE(mostrados(t).mid(1), QStringList(4, QString()));
        QCOMPARE(t.foco(), QStringLiteral("txt_medicao_tanque_10"));
        QCOMPARE(t.habilitados(), kEditando);
        // Escape does not leave this screen, in any mode.
        t.tecla(Qt::Key_Escape);
        t.tecla(Qt::Key_F12);
        t.tecla(Qt::Key_Escape);
        QVERIFY(t.w->isVisible());
        QCOMPARE(amb.caixas.shown.size(), 0);
    }

    // ValidaCampos stops at the first field that fails; a volume left empty
    // after a visit became "0" and passes.
    void validation_data()
    {
        QTest::addColumn<QString>("medida");
        QTest::addColumn<int>("visitados"); // volumes typed (or left empty) before F11
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        QTest::newRow("measure 0") << "0" << 4 << "Informe o número da medida."
                                   << "txt_medida";
        QTest::newRow("measure empty") << "" << 4 << "Informe o número da medida."
                                       << "txt_medida";
        const char* tanques[] = {"10.000", "15.000", "20.000", "30.000"};
        for (int i = 0; i < 4; ++i)
            QTest::addRow("volume %d empty", i + 1)
                << QString() << i
                << QStringLiteral("Informe a medição do tanque de %1 litros.")
                       .arg(QLatin1String(tanques[i]))
                << kVolumes[i];
    }
    void validation()
    {
        QFETCH(QString, medida);
        QFETCH(int, visitados);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        QPX_SCRATCH_DATABASE(db, QStringLiteral("sqlite"));
        Ambiente amb(db);
        Tela t(kPrograma);
        ABRE(t);
        t.tecla(Qt::Key_F2);
        // The proposal stays unless the row types a measure (going back to it
        // visits the first volume, which then holds "0").
        if (!medida.isNull()) {
            t.tecla(Qt::Key_Backtab);
            QCOMPARE(t.foco(), QStringLiteral("txt_medida"));
            t.tecla(Qt::Key_Backspace);
            t.digita(medida);
            t.tecla(Qt::Key_Return);
        }
        // Visited volumes: the first typed, the others left empty with Enter.
        for (int i = 0; i < visitados; ++i) {
            if (i == 0) t.digita(QStringLiteral("5"));
            t.tecla(Qt::Key_Return);
        }
        t.tecla(Qt::Key_F11);
        QCOMPARE(ultimaCaixa(amb), QStringLiteral("Atenção! | ") + mensagem);
        QCOMPARE(amb.caixas.shown.last().icon, qpx::MsgIcon::Information);
        QCOMPARE(t.foco(), foco);
        QCOMPARE(t.modo(), 1);
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Conversao_Medicao_Combustivel")),
                 0);
    }

    // New, alter and delete through the keys, with what the user sees and what is stored.
    void insertAlterDelete_data() { qpx::test::addEngineRows(); }
    void insertAlterDelete()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db, 3);
        Tela t(kPrograma);
        ABRE(t);

        t.tecla(Qt::Key_F2);
        t.digita(QStringLiteral("12345"));
        t.tecla(Qt::Key_Return);
        t.tecla(Qt::Key_Return); // left empty: becomes "0"
        t.digita(QStringLiteral("1.500"));
        t.tecla(Qt::Key_Return);
        t.digita(QStringLiteral("030"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.foco(), QStringLiteral("cmd_ok"));
        QCOMPARE(mostrados(t), (QStringList{"1", "12.345", "0", "1.500", "30"}));
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.caixas.shown.size(), 0);
        QCOMPARE(t.modo(), 0);
        QCOMPARE(t.foco(), QStringLiteral("cmd_novo"));
        QCOMPARE(t.habilitados(), kNavegando);
        QVERIFY(!t.filho("frm_dados")->isEnabled());
        QCOMPARE(armazenada(db, 1), (QList<qint64>{3, 12345, 0, 1500, 30}));

        // Alter: the focus on the first volume, the measure still editable.
        t.tecla(Qt::Key_F3);
        QCOMPARE(t.modo(), 2);
        QCOMPARE(t.foco(), QStringLiteral("txt_medicao_tanque_10"));
        QVERIFY(t.txt("txt_medida")->isEnabled());
        t.digita(QStringLiteral("500"));
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.caixas.shown.size(), 0);
        QCOMPARE(mostrados(t), (QStringList{"1", "500", "0", "1.500", "30"}));
        QCOMPARE(armazenada(db, 1), (QList<qint64>{3, 500, 0, 1500, 30}));

        // A measure that exists is refused by the insert; the row of CodigoAtual comes back.
        t.tecla(Qt::Key_F2);
        QCOMPARE(t.texto("txt_medida"), QStringLiteral("2"));
        t.tecla(Qt::Key_Backtab);
        t.digita(QStringLiteral("1"));
        for (int i = 0; i < 5; ++i)
            t.tecla(Qt::Key_Return);
        t.tecla(Qt::Key_F11);
        // The refusal alone; the engine's reason goes to the details.
        QCOMPARE(ultimaCaixa(amb),
                 QStringLiteral("Erro de Verificação! | Não foi possível incluir este registro!"));
        QVERIFY(!amb.caixas.lastDetails().isEmpty());
        QCOMPARE(t.modo(), 0);
        QCOMPARE(mostrados(t), (QStringList{"1", "500", "0", "1.500", "30"}));

        // A volume that is not a number ends the Ok with the error's own text.
        amb.caixas.clear();
        t.tecla(Qt::Key_F3);
        t.digita(QStringLiteral("12a"));
        t.tecla(Qt::Key_F11);
        QCOMPARE(ultimaCaixa(amb), QStringLiteral("QPX_Cadastro | Tipos incompatíveis."));
        QCOMPARE(amb.caixas.shown.last().icon, qpx::MsgIcon::None);
        QCOMPARE(armazenada(db, 1), (QList<qint64>{3, 500, 0, 1500, 30}));
        t.tecla(Qt::Key_F12);
        QCOMPARE(t.modo(), 0);
        QCOMPARE(t.foco(), QStringLiteral("cmd_alterar"));
        QCOMPARE(mostrados(t).at(1), QStringLiteral("500"));

        // Delete: No keeps the row; Yes removes it and leaves the empty-table state.
        amb.caixas.clear();
        t.tecla(Qt::Key_F4, Qt::AltModifier);
        QCOMPARE(amb.caixas.shown.size(), 0);
        t.tecla(Qt::Key_F4);
        QCOMPARE(ultimaCaixa(amb),
                 QStringLiteral("Exclusão de Registro! | Deseja Realmente Excluir Este Registro?"));
        QCOMPARE(amb.caixas.shown.last().buttons, qpx::MsgButtons::YesNo);
        QCOMPARE(armazenada(db, 1).size(), 5);
        amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_F4);
        QCOMPARE(armazenada(db, 1), QList<qint64>{});
        QCOMPARE(mostrados(t), QStringList(5, QString()));
        QCOMPARE(t.habilitados(), kTabelaVazia);
        QCOMPARE(t.foco(), QStringLiteral("cmd_novo"));
    }

    // The ends of the table and their messages.
    void navigation_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QList<int>>("medidas");
        QTest::addColumn<Qt::Key>("tecla");
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("medida");
        QTest::addColumn<QString>("foco");
        for (const QString& e : qpx::test::engines()) {
            const QList<int> tres{4, 8, 12};
            QTest::addRow("%s: F7", qPrintable(e)) << e << tres << Qt::Key_F7 << QString() << "4"
                                                   << "cmd_proximo";
            QTest::addRow("%s: F7 F8", qPrintable(e))
                << e << tres << Qt::Key_F8 << "Atenção! | Início de Arquivo."
                << "4"
                << "cmd_proximo";
            QTest::addRow("%s: F10 F9", qPrintable(e))
                << e << tres << Qt::Key_F9 << "Atenção! | Fim de Arquivo."
                << "12"
                << "cmd_anterior";
            QTest::addRow("%s: F7 on empty", qPrintable(e))
                << e << QList<int>{} << Qt::Key_F7 << "Erro de Verificação! | Não há registros."
                << ""
                << "cmd_novo";
            QTest::addRow("%s: F10 on empty", qPrintable(e))
                << e << QList<int>{} << Qt::Key_F10 << "Erro de Verificação! | Não há registros."
                << ""
                << "cmd_novo";
        }
    }
    void navigation()
    {
        QFETCH(QString, engine);
        QFETCH(QList<int>, medidas);
        QFETCH(Qt::Key, tecla);
        QFETCH(QString, caixa);
        QFETCH(QString, medida);
        QFETCH(QString, foco);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        for (int m : medidas)
            QVERIFY2(linha(amb, m), qPrintable(amb.erro));
        Tela t(kPrograma);
        ABRE(t);
        // F8 and F9 are pressed at the end they go past.
        if (tecla == Qt::Key_F8) t.tecla(Qt::Key_F7);
        if (tecla == Qt::Key_F9) t.tecla(Qt::Key_F10);
        t.tecla(tecla);
        QCOMPARE(amb.caixas.shown.isEmpty() ? QString() : ultimaCaixa(amb), caixa);
        QCOMPARE(t.texto("txt_medida"), medida);
        QCOMPARE(t.foco(), foco);
    }

    // F5 or the search button opens the lookup over the register; a chosen row
    // is shown, leaving the lookup by Escape changes nothing.
    void lookup_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("pelaTecla");
        QTest::addColumn<bool>("escolhe");
        for (const QString& e : qpx::test::engines())
            for (bool tecla : {true, false})
                for (bool escolhe : {true, false})
                    QTest::addRow("%s: %s, %s", qPrintable(e), tecla ? "F5" : "cmd_pesquisa",
                                  escolhe ? "chosen" : "Escape")
                        << e << tecla << escolhe;
    }
    void lookup()
    {
        QFETCH(QString, engine);
        QFETCH(bool, pelaTecla);
        QFETCH(bool, escolhe);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        // Another company's row is listed and can be chosen: the measure is the key.
        QVERIFY2(linha(amb, 5, 2) && linha(amb, 7) && linha(amb, 9), qPrintable(amb.erro));
        Tela t(kPrograma);
        ABRE(t);
        const QStringList antes = mostrados(t);
        QCOMPARE(antes.first(), QStringLiteral("9"));
        t.tecla(Qt::Key_F10); // the focus moves: it must come back as it was
        const QString focoAntes = t.foco();

        QString vista;
        int linhas = -1;
        auto grade = [](QWidget* w) { return w->findChild<qpx::ui::GridView*>("MSFlexGrid"); };
        const qpx::test::ModalWatch vigia(
            [&](QWidget* w) {
                if (!qobject_cast<qpx::lookup::Consulta*>(w) || !grade(w) ||
                    grade(w)->model()->rowCount() == 0)
                    return false;
                // Keys reach the window that is active: on a busy machine the
                // lookup may not be yet, and Escape would go to the register.
                w->activateWindow();
                return QTest::qWaitForWindowActive(w, 1000);
            },
            [&](QWidget* tela) {
                vista = tela->objectName();
                linhas = grade(tela)->model()->rowCount();
                if (escolhe) {
                    grade(tela)->setFocus();
                    QTest::keyClick(grade(tela), Qt::Key_Return); // the first row: measure 5
                } else {
                    QTest::keyClick(tela->windowHandle(), Qt::Key_Escape);
                }
            },
            qpx::test::ModalWatch::Repeat::Yes);
        if (pelaTecla)
            t.tecla(Qt::Key_F5);
        else
            t.cmd("cmd_pesquisa")->click();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(!vigia.gaveUp());
        QCOMPARE(vista, QStringLiteral("consulta_conversao_medicao"));
        QVERIFY(linhas >= 3);
        QApplication::setActiveWindow(t.w.get());
        QCoreApplication::processEvents();

        QCOMPARE(amb.caixas.shown.size(), 0);
        QCOMPARE(t.modo(), 0);
        QCOMPARE(t.habilitados(), kNavegando);
        if (escolhe) {
            QCOMPARE(mostrados(t), (QStringList{"5", "50", "75", "100", "150"}));
            QCOMPARE(t.cadastro()->codigoAtual().toInt(), 5);
            // CodigoAtual follows the choice: Cancelar after Alterar comes back to it.
            t.tecla(Qt::Key_F3);
            t.tecla(Qt::Key_F12);
            QCOMPARE(t.texto("txt_medida"), QStringLiteral("5"));
        } else {
            QCOMPARE(mostrados(t), antes);
            QCOMPARE(t.cadastro()->codigoAtual().toInt(), 9);
            QCOMPARE(t.foco(), focoAntes);
        }
    }

    // The volume reader: thousands points accepted, halves to even, the rest refused.
    void volumeText_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<qint64>("litros");
        QTest::addColumn<bool>("valido");
        QTest::newRow("plain") << "12345" << qint64(12345) << true;
        QTest::newRow("thousands") << "12.345" << qint64(12345) << true;
        QTest::newRow("zero") << "0" << qint64(0) << true;
        QTest::newRow("blanks") << " 7 " << qint64(7) << true;
        QTest::newRow("half to even down") << "2,5" << qint64(2) << true;
        QTest::newRow("half to even up") << "3,5" << qint64(4) << true;
        QTest::newRow("above half") << "2,51" << qint64(3) << true;
        QTest::newRow("negative") << "-4" << qint64(-4) << true;
        QTest::newRow("empty") << "" << qint64(0) << false;
        QTest::newRow("letter") << "12a" << qint64(0) << false;
        QTest::newRow("two commas") << "1,2,3" << qint64(0) << false;
        QTest::newRow("sign only") << "-" << qint64(0) << false;
    }
    void volumeText()
    {
        QFETCH(QString, texto);
        QFETCH(qint64, litros);
        QFETCH(bool, valido);
        const auto n = qpx::screens::CadastroConversaoMedicao::litrosDoTexto(texto);
        QCOMPARE(n.has_value(), valido);
        if (valido) QCOMPARE(*n, litros);
    }
};

QTEST_MAIN(TstMedicao)
#include "tst_medicao.moc"
