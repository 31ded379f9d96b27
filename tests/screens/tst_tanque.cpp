// The tank register as a station meets it, on SQLite and on MariaDB: the
// number proposed, the fuel and capacity lists, the grid joining the tanks to
// the company's fuels, and the company kept by navigation.
#include "tst_register_fixture.h"

#include <QComboBox>

using namespace regtest;
using qpx::MsgAnswer;
using qpx::MsgIcon;

namespace {

QVariantMap tanque(int empresa, int numero, const char* combustivel, int capacidade)
{
    return {{"Empresa", empresa},
            {"Numero do Tanque", numero},
            {"Tipo de Combustivel", combustivel},
            {"Capacidade de Armazenamento", capacidade}};
}

// Company 1 sells Gasolina and Diesel; company 2 has a Gasolina of its own
// under the same code. The list of tank sizes is not in order.
bool semeia(Ambiente& amb)
{
    const QList<QPair<QString, QVariantMap>> linhas = {
        {"Combustivel", {{"Empresa", 1}, {"Codigo", "G "}, {"Nome", "Gasolina Comum"}}},
        {"Combustivel", {{"Empresa", 1}, {"Codigo", "D "}, {"Nome", "Diesel S10"}}},
        {"Combustivel", {{"Empresa", 2}, {"Codigo", "G "}, {"Nome", "Gasolina Outra"}}},
        {"Capacidade_Tanque", {{"Capacidade de Armazenamento", 30000}}},
        {"Capacidade_Tanque", {{"Capacidade de Armazenamento", 15000}}},
        {"Capacidade_Tanque", {{"Capacidade de Armazenamento", 5000}}},
    };
    for (const auto& [tabela, valores] : linhas)
        if (!amb.grava(tabela, valores)) return false;
    return true;
}

QString caixa(const Ambiente& amb)
{
    return amb.caixas.shown.isEmpty()
               ? QString()
               : amb.caixas.lastTitle() + QStringLiteral(" | ") + amb.caixas.lastText();
}

QString escolhido(const Tela& t, const char* lista)
{
    return t.w->findChild<QComboBox*>(QLatin1String(lista))->currentText();
}

} // namespace

#define SEMEIA(amb) QVERIFY2(semeia(amb), qPrintable((amb).erro))

class TstTanque : public QObject
{
    Q_OBJECT

  private slots:
    // Empty table, New proposing "1", validation in order, a capacity chosen
    // from the list stored as a whole number and shown grouped, the next
    // proposal after tank 9, the number check, delete.
    void cadastro_data() { qpx::test::addEngineRows(); }
    void cadastro()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        SEMEIA(amb);
        Tela t(QStringLiteral("cadastro_tanque_combustivel"));
        ABRE(t);
        QCOMPARE(t.w->windowTitle(), QStringLiteral("Cadastro de Tanques de Combustíveis"));
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(caixa(amb)));
        QCOMPARE(t.habilitados(), kTabelaVazia);

        t.tecla(Qt::Key_F2);
        QCOMPARE(t.texto("txt_numero_tanque"), QStringLiteral("1"));
        QCOMPARE(t.foco(), QStringLiteral("dtcbo_combustivel"));
        QCOMPARE(t.txt("txt_numero_tanque")->isEnabled(), true);

        struct Passo
        {
            QString mensagem, foco;
            std::function<void()> corrige;
        };
        const QList<Passo> passos = {
            {"Escolha o Combustível.", "dtcbo_combustivel", [&] { t.digita("D"); }},
            {"Escolha a capacidade de armazenamento.", "dtcbo_capacidade_tanque",
             [&] { t.digita("15"); }},
        };
        t.tecla(Qt::Key_Backtab);
        t.tecla(Qt::Key_Backspace);
        amb.caixas.clear();
        t.tecla(Qt::Key_F11);
        QCOMPARE(caixa(amb), QStringLiteral("Atenção! | Informe o número do tanque."));
        QCOMPARE(t.foco(), QStringLiteral("txt_numero_tanque"));
        t.digita(QStringLiteral("1"));
        t.tecla(Qt::Key_Return);
        for (const Passo& p : passos) {
            amb.caixas.clear();
            t.tecla(Qt::Key_F11);
            QCOMPARE(caixa(amb), QStringLiteral("Atenção! | ") + p.mensagem);
            QCOMPARE(amb.caixas.shown.last().icon, MsgIcon::Information);
            QCOMPARE(t.foco(), p.foco);
            p.corrige();
        }
        QCOMPARE(escolhido(t, "dtcbo_capacidade_tanque"), QStringLiteral("15000"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.foco(), QStringLiteral("cmd_ok"));
        amb.caixas.clear();
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(caixa(amb)));
        QCOMPARE(amb.conta("SELECT COUNT(*) FROM Tanque_Combustivel WHERE Empresa = 1 AND " +
                           db.db().dialect().id(u"Capacidade de Armazenamento") + " = 15000 AND " +
                           db.db().dialect().id(u"Tipo de Combustivel") + " = 'D '"),
                 1);
        QCOMPARE(t.modelo()->text(0, 0), QStringLiteral("1"));
        QCOMPARE(t.modelo()->text(0, 1), QStringLiteral("Diesel S10"));
        QCOMPARE(t.modelo()->text(0, 2), QStringLiteral("15.000"));
        QCOMPARE(escolhido(t, "dtcbo_combustivel"), QStringLiteral("Diesel S10"));

        // After tank 9 the proposal is 10; a number in use is refused when left.
        QVERIFY2(amb.grava("Tanque_Combustivel", tanque(1, 9, "G ", 5000)), qPrintable(amb.erro));
        t.tecla(Qt::Key_F2);
        QCOMPARE(t.texto("txt_numero_tanque"), QStringLiteral("10"));
        t.tecla(Qt::Key_Backtab);
        t.digita(QStringLiteral("9"));
        amb.caixas.clear();
        t.tecla(Qt::Key_Return);
        QCOMPARE(caixa(amb), QStringLiteral("Duplicidade de Registro! | Já existe tanque de "
                                            "combustível cadastrado com este código.\n\nMude o "
                                            "código informado."));
        QCOMPARE(t.foco(), QStringLiteral("txt_numero_tanque"));
        t.tecla(Qt::Key_F12);

        // Delete asks its own question.
        t.tecla(Qt::Key_F10);
        QCOMPARE(t.texto("txt_numero_tanque"), QStringLiteral("9"));
        amb.caixas.clear();
        amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_F4);
        QCOMPARE(caixa(amb), QStringLiteral("Exclusão de Registro! | Deseja Realmente Excluir "
                                            "Este Registro?"));
        QCOMPARE(amb.conta("SELECT COUNT(*) FROM Tanque_Combustivel"), 1);
        QCOMPARE(t.texto("txt_numero_tanque"), QStringLiteral("1"));
    }

    // The grid shows the company's tanks with their fuel's name: a tank whose
    // fuel was deleted stays in the table but leaves the grid, and another
    // company's tank never shows, though its fuel has the same code.
    // Navigation stays in the company.
    void gradeEEmpresa_data() { qpx::test::addEngineRows(); }
    void gradeEEmpresa()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        SEMEIA(amb);
        for (const QVariantMap& v : {tanque(1, 1, "G ", 15000), tanque(1, 2, "D ", 30000),
                                     tanque(1, 3, "GA", 5000), tanque(2, 4, "G ", 5000)})
            QVERIFY2(amb.grava("Tanque_Combustivel", v), qPrintable(amb.erro));
        Tela t(QStringLiteral("cadastro_tanque_combustivel"));
        ABRE(t);
        QVERIFY2(t.cadastro()->consultaGrade().contains(QLatin1String("t.Empresa = ?")),
                 qPrintable(t.cadastro()->consultaGrade()));
        QCOMPARE(t.modelo()->rowCount(), 3);
        QCOMPARE(t.modelo()->text(0, 1), QStringLiteral("Gasolina Comum"));
        QCOMPARE(t.modelo()->text(1, 1), QStringLiteral("Diesel S10"));
        QCOMPARE(t.modelo()->text(1, 2), QStringLiteral("30.000"));
        QVERIFY(t.modelo()->isEmptyRow(2));
        QCOMPARE(amb.conta("SELECT COUNT(*) FROM Tanque_Combustivel"), 4);

        // Clicking a row shows its tank; the company's first and last.
        t.clicaLinha(0);
        QCOMPARE(t.texto("txt_numero_tanque"), QStringLiteral("1"));
        QCOMPARE(escolhido(t, "dtcbo_capacidade_tanque"), QStringLiteral("15000"));
        t.tecla(Qt::Key_F10);
        QCOMPARE(t.texto("txt_numero_tanque"), QStringLiteral("3"));
        t.tecla(Qt::Key_F9);
        QCOMPARE(caixa(amb), QStringLiteral("Atenção! | Fim de Arquivo."));
        t.tecla(Qt::Key_F7);
        QCOMPARE(t.texto("txt_numero_tanque"), QStringLiteral("1"));
    }
};

QTEST_MAIN(TstTanque)
#include "tst_tanque.moc"
