// The program register: the catalogue the suite's menus are built from, found
// by disk name, on SQLite and on MariaDB.
#include "data/entities/programa.h"
#include "tst_pessoas_fixture.h"

#include <QComboBox>
#include <QPlainTextEdit>

using namespace regtest;
using pessoastest::confirmaCampoACampo;
using pessoastest::escolheNoPopup;
using pessoastest::PassoValidacao;

namespace {

bool programa(Ambiente& amb, int codigo, const char* tipo, const char* menu, const char* disco,
              const char* configuravel = "N")
{
    if (amb.grava(QStringLiteral("Programa"),
                  {{QStringLiteral("Codigo"), codigo},
                   {QStringLiteral("Tipo"), QLatin1String(tipo)},
                   {QStringLiteral("Nome para Menu"), QString::fromUtf8(menu)},
                   {QStringLiteral("Nome Interno"), QString::fromUtf8(menu).toLower()},
                   {QStringLiteral("Nome no Disco"), QLatin1String(disco)},
                   {QStringLiteral("Configuravel"), QLatin1String(configuravel)},
                   {QStringLiteral("Observacao"), QString()}}))
        return true;
    qWarning("%s", qPrintable(amb.erro));
    return false;
}

QPlainTextEdit* observacao(const Tela& t)
{
    return t.w->findChild<QPlainTextEdit*>(QStringLiteral("txt_observacao"));
}

QComboBox* tipo(const Tela& t)
{
    return t.w->findChild<QComboBox*>(QStringLiteral("cbo_tipo"));
}

// The code, type and names stored for a disk name, "-" when there is none.
QString guardado(Ambiente& amb, const QString& disco)
{
    const auto& d = amb.banco.db().dialect();
    auto q = amb.banco.db().run(QStringLiteral("SELECT Codigo, Tipo, ") + d.id(u"Nome para Menu") +
                                    QStringLiteral(", Configuravel, Observacao FROM Programa "
                                                   "WHERE ") +
                                    d.id(u"Nome no Disco") + QStringLiteral(" = ?"),
                                {disco});
    if (!q || !q->next()) return QStringLiteral("-");
    QStringList out;
    for (int i = 0; i < 5; ++i)
        out << q->value(i).toString().trimmed();
    return out.join(u'|');
}

} // namespace

class TstPrograma : public QObject
{
    Q_OBJECT

  private slots:
    // The first program of an empty table, typed by keys: Ok asks for each
    // field in the register's order, the configurable field offers "S" when
    // entered empty, Enter in the remark moves on, and the code is the next
    // one. A program of type "ES" is registered like any other.
    void primeiroPrograma_data() { qpx::test::addEngineRows(); }
    void primeiroPrograma()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        Tela t(QStringLiteral("cadastro_programa"));
        ABRE(t);
        QCOMPARE(t.w->windowTitle(), QStringLiteral("Cadastro de Programas"));
        QCOMPARE(t.habilitados(), kTabelaVazia);
        t.tecla(Qt::Key_F2);
        QCOMPARE(t.foco(), QStringLiteral("txt_menu"));
        QVERIFY(!t.filho(QStringLiteral("cmd_pesquisa"))->isEnabled());
        QCOMPARE(t.filho(QStringLiteral("txt_codigo")), nullptr);

        confirmaCampoACampo(
            t, amb.caixas,
            {{"Informe o nome p/ menu.", "txt_menu", [&] { t.digita(QStringLiteral("Atualiza")); }},
             {"Informe o nome interno.", "txt_interno",
              [&] { t.digita(QStringLiteral("especial_atualiza")); }},
             {"Informe o nome em disco.", "txt_disco",
              [&] {
                  t.digita(QStringLiteral("ATUALIZA.EXE"));
                  t.tecla(Qt::Key_Return);
                  QCOMPARE(t.foco(), QStringLiteral("txt_observacao"));
                  t.digita(QStringLiteral("linha um"));
                  t.tecla(Qt::Key_Return);
                  QVERIFY(escolheNoPopup(2)); // "ES"
                  QCOMPARE(t.foco(), QStringLiteral("txt_configuravel"));
                  QCOMPARE(t.texto("txt_configuravel"), QStringLiteral("S"));
                  // Compared with regard to case.
                  t.tecla(Qt::Key_Backspace);
                  t.digita(QStringLiteral("s"));
              }},
             {"Informe no quadro configurável 'Sim' ou 'não'.", "txt_configuravel", [&] {
                  t.tecla(Qt::Key_Backspace);
                  t.digita(QStringLiteral("N"));
              }}});
        // The remark kept one line: Enter moved on.
        QCOMPARE(observacao(t)->toPlainText(), QStringLiteral("linha um"));
        QCOMPARE(tipo(t)->currentText(), QStringLiteral("ES"));
        amb.caixas.clear();
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        QCOMPARE(guardado(amb, QStringLiteral("ATUALIZA.EXE")),
                 QStringLiteral("1|ES|Atualiza|N|linha um"));
        QCOMPARE(t.cadastro()->codigoAtual(), QVariant(QStringLiteral("ATUALIZA.EXE")));
        QCOMPARE(t.foco(), QStringLiteral("cmd_novo"));
        QVERIFY(!t.filho(QStringLiteral("frm_dados"))->isEnabled());
    }

    // The configurable field gets its "S" on entry while creating, and only
    // when empty.
    void configuravelAoEntrar_data() { qpx::test::addEngineRows(); }
    void configuravelAoEntrar()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        Tela t(QStringLiteral("cadastro_programa"));
        ABRE(t);
        t.tecla(Qt::Key_F2);
        t.w->findChild<QLineEdit*>(QStringLiteral("txt_configuravel"))->setFocus();
        QCOMPARE(t.texto("txt_configuravel"), QStringLiteral("S"));
        t.tecla(Qt::Key_F12);
        // Nothing to browse yet.
        QCOMPARE(t.habilitados(), kTabelaVazia);
        QVERIFY(programa(amb, 4, "CA", "Clientes", "CADCLI.EXE", "N"));
        t.tecla(Qt::Key_F10);
        t.tecla(Qt::Key_F2);
        t.w->findChild<QLineEdit*>(QStringLiteral("txt_configuravel"))->setFocus();
        QCOMPARE(t.texto("txt_configuravel"), QStringLiteral("N"));
    }

    // New starts from the program shown; the new one is numbered as it is
    // stored, past a program another station numbered after New was pressed.
    void novoAPartirDoMostrado_data() { qpx::test::addEngineRows(); }
    void novoAPartirDoMostrado()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(programa(amb, 1, "CA", "Clientes", "CADCLI.EXE"));
        QVERIFY(programa(amb, 2, "MO", "Caixa", "CAIXA.EXE", "S"));
        Tela t(QStringLiteral("cadastro_programa"));
        ABRE(t);
        QCOMPARE(t.texto("txt_disco"), QStringLiteral("CAIXA.EXE"));
        QCOMPARE(t.habilitados(), kNavegando);
        t.tecla(Qt::Key_F2);
        QCOMPARE(t.texto("txt_menu"), QStringLiteral("Caixa"));
        QCOMPARE(tipo(t)->currentText(), QStringLiteral("MO"));
        QCOMPARE(t.texto("txt_configuravel"), QStringLiteral("S"));
        t.tecla(Qt::Key_End);
        t.digita(QStringLiteral(" 2"));
        t.tecla(Qt::Key_Return);
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.foco(), QStringLiteral("txt_disco"));
        t.txt(QStringLiteral("txt_disco"))->selectAll();
        t.digita(QStringLiteral("CAIXA2.EXE"));
        // Another station takes code 3 meanwhile.
        QVERIFY(programa(amb, 3, "RE", "LMC", "LMC.EXE"));
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        QCOMPARE(guardado(amb, QStringLiteral("CAIXA2.EXE")), QStringLiteral("4|MO|Caixa 2|S|"));
        QCOMPARE(guardado(amb, QStringLiteral("CAIXA.EXE")), QStringLiteral("2|MO|Caixa|S|"));
        QCOMPARE(t.texto("txt_disco"), QStringLiteral("CAIXA2.EXE"));
        QCOMPARE(t.habilitados(), kNavegando);

        // A disk name already used is refused by the insert; nothing changes.
        t.tecla(Qt::Key_F2);
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Não foi possível incluir este registro!"));
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Programa")), 4);
    }

    // Altering may change the disk name: Ok shows the program under its new
    // name, and Alter and Delete act on it.
    void alteraNomeNoDisco_data() { qpx::test::addEngineRows(); }
    void alteraNomeNoDisco()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(programa(amb, 1, "CA", "Clientes", "CADCLI.EXE"));
        QVERIFY(programa(amb, 2, "CA", "Produtos", "CADPRO.EXE"));
        Tela t(QStringLiteral("cadastro_programa"));
        ABRE(t);
        QCOMPARE(t.texto("txt_disco"), QStringLiteral("CADPRO.EXE"));
        t.tecla(Qt::Key_F3);
        QCOMPARE(t.foco(), QStringLiteral("txt_menu"));
        QVERIFY(t.txt(QStringLiteral("txt_disco"))->isEnabled());
        t.txt(QStringLiteral("txt_disco"))->setFocus();
        t.txt(QStringLiteral("txt_disco"))->selectAll();
        t.digita(QStringLiteral("PRODUTO.EXE"));
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        QCOMPARE(guardado(amb, QStringLiteral("CADPRO.EXE")), QStringLiteral("-"));
        QCOMPARE(guardado(amb, QStringLiteral("PRODUTO.EXE")), QStringLiteral("2|CA|Produtos|N|"));
        QCOMPARE(t.cadastro()->codigoAtual(), QVariant(QStringLiteral("PRODUTO.EXE")));
        QCOMPARE(t.texto("txt_disco"), QStringLiteral("PRODUTO.EXE"));

        // Cancel shows it again.
        t.tecla(Qt::Key_F3);
        t.digita(QStringLiteral("xyz"));
        t.tecla(Qt::Key_F12);
        QCOMPARE(t.texto("txt_menu"), QStringLiteral("Produtos"));

        // Deleting it shows the last program left; deleting that one too
        // empties the screen.
        amb.caixas.answer(qpx::MsgAnswer::Yes);
        t.tecla(Qt::Key_F4);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Deseja Realmente Excluir Este Registro?"));
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Exclusão de Registro!"));
        QCOMPARE(guardado(amb, QStringLiteral("PRODUTO.EXE")), QStringLiteral("-"));
        QCOMPARE(t.texto("txt_disco"), QStringLiteral("CADCLI.EXE"));
        amb.caixas.answer(qpx::MsgAnswer::Yes);
        t.tecla(Qt::Key_F4);
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Programa")), 0);
        QCOMPARE(t.texto("txt_disco"), QString());
        QCOMPARE(t.texto("txt_menu"), QString());
        QCOMPARE(t.habilitados(), kTabelaVazia);
    }

    // A stored type the list does not offer shows no type chosen, and Ok then
    // asks for one.
    void tipoDesconhecido_data() { qpx::test::addEngineRows(); }
    void tipoDesconhecido()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(programa(amb, 1, "XX", "Estranho", "XX.EXE"));
        Tela t(QStringLiteral("cadastro_programa"));
        ABRE(t);
        QCOMPARE(t.texto("txt_disco"), QStringLiteral("XX.EXE"));
        QCOMPARE(tipo(t)->currentIndex(), -1);
        t.tecla(Qt::Key_F3);
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Informe o tipo do programa."));
        QCOMPARE(pessoastest::foco(t), QStringLiteral("cbo_tipo"));
    }

    // F5 finds a program through the lookup, which hands back its disk name.
    void pesquisa_data() { qpx::test::addEngineRows(); }
    void pesquisa()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(programa(amb, 1, "CA", "Clientes", "CADCLI.EXE"));
        QVERIFY(programa(amb, 2, "MO", "Caixa", "CAIXA.EXE"));
        Tela t(QStringLiteral("cadastro_programa"));
        ABRE(t);
        const pessoastest::Achados achados =
            pessoastest::pesquisaPorF5(t, QStringLiteral("[Nome para Menu]"),
                                       QStringLiteral("Igual"), QStringLiteral("Clientes"));
        QVERIFY2(achados.erro.isEmpty(), qPrintable(achados.erro));
        QCOMPARE(t.texto("txt_disco"), QStringLiteral("CADCLI.EXE"));
        QCOMPARE(t.cadastro()->codigoAtual(), QVariant(QStringLiteral("CADCLI.EXE")));
        QCOMPARE(tipo(t)->currentText(), QStringLiteral("CA"));
    }

    // The remark takes at most 40 characters.
    void observacaoLimitada_data() { qpx::test::addEngineRows(); }
    void observacaoLimitada()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        Tela t(QStringLiteral("cadastro_programa"));
        ABRE(t);
        t.tecla(Qt::Key_F2);
        observacao(t)->setFocus();
        t.digita(QString(45, u'x'));
        QCOMPARE(observacao(t)->toPlainText(), QString(40, u'x'));
    }
};

QTEST_MAIN(TstPrograma)
#include "tst_programa.moc"
