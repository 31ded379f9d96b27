// The bank-account register on SQLite and on MariaDB: account numbers of any
// characters, the bank chosen from the bank register's list, the checks of
// Ok, names checked within the company, and the bank register opened over it
// by "+...", after which the list is read again.
#include "data/entity.h"
#include "modalwatch.h"
#include "tst_register_fixture.h"
#include "ui/lists.h"

using namespace regtest;
using qpx::MsgAnswer;

namespace {

bool bancosEContas(Ambiente& amb)
{
    const QList<std::pair<int, const char*>> bancos = {
        {1, "Banco do Brasil"}, {341, "Itaú Unibanco"}, {756, "Sicoob"}};
    for (const auto& [codigo, nome] : bancos)
        if (!amb.grava(QStringLiteral("Bancos"),
                       {{"Codigo", codigo}, {"Nome", QString::fromUtf8(nome)}}))
            return false;
    const QList<std::tuple<int, const char*, const char*, int>> contas = {
        {1, "12345-6", "Conta Movimento", 1},
        {1, "A-1", "Conta Cobrança", 341},
        {2, "55123-0", "Conta da Loja", 756}};
    for (const auto& [empresa, codigo, nome, banco] : contas)
        if (!amb.grava(QStringLiteral("Conta_Bancaria"), {{"Empresa", empresa},
                                                          {"Codigo", QLatin1String(codigo)},
                                                          {"Nome", QString::fromUtf8(nome)},
                                                          {"Banco", banco},
                                                          {"Agencia", "Centro"}}))
            return false;
    return true;
}

qpx::ui::DataCombo* lista(const Tela& t)
{
    return t.w->findChild<qpx::ui::DataCombo*>(QStringLiteral("dtcbo_banco"));
}

// Types a new account from the number on, choosing the bank by the first
// letters of its name (empty texts: the field left empty).
void digitaConta(Tela& t, const QString& numero, const QString& nome, const QString& banco,
                 const QString& agencia)
{
    for (const QString& texto : {numero, nome, banco, agencia}) {
        if (!texto.isEmpty()) t.digita(texto);
        t.tecla(Qt::Key_Return);
    }
}

// The bank register over the screen: the keys given are pressed in it, then
// Escape closes it. False when it could not be driven so.
bool noCadastroDeBancos(Tela& t, const std::function<void(QWidget*)>& teclas)
{
    bool abriu = false;
    const qpx::test::ModalWatch vigia(
        [](QWidget* w) { return QTest::qWaitForWindowActive(w, 1000); },
        [&](QWidget* w) {
            abriu = w->objectName() == QLatin1String("cadastro_banco");
            teclas(w);
            QTest::keyClick(w->windowHandle(), Qt::Key_Escape);
        });
    QAbstractButton* mais = t.cmd(QStringLiteral("cmd_mais_banco"));
    QTest::mouseClick(mais, Qt::LeftButton);
    if (vigia.gaveUp() || !abriu) return false;
    QApplication::setActiveWindow(t.w.get());
    if (!QTest::qWaitForWindowActive(t.w.get())) return false;
    QCoreApplication::processEvents();
    return true;
}

} // namespace

class TstContaBancaria : public QObject
{
    Q_OBJECT

  private slots:
    // Account numbers are taken as typed, letters, points and dashes too;
    // the bank is chosen in its list, Enter there goes on to the agency.
    void novaConta_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("numero");
        for (const QString& e : qpx::test::engines()) {
            QTest::addRow("%s: with a dash", qPrintable(e)) << e << "1234-5";
            QTest::addRow("%s: letters and points", qPrintable(e)) << e << "CC.001-X";
        }
    }
    void novaConta()
    {
        QFETCH(QString, engine);
        QFETCH(QString, numero);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(bancosEContas(amb));
        Tela t(QStringLiteral("cadastro_conta_bancaria"));
        ABRE(t);
        QCOMPARE(t.w->windowTitle(), QStringLiteral("Cadastro de Conta Bancária"));
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("A-1"));
        QCOMPARE(lista(t)->currentText(), QStringLiteral("Itaú Unibanco"));
        QCOMPARE(lista(t)->count(), 3);
        t.tecla(Qt::Key_F2);
        QCOMPARE(t.foco(), QStringLiteral("txt_codigo"));
        QCOMPARE(t.texto("txt_codigo"), QString());
        QCOMPARE(lista(t)->currentIndex(), -1);
        t.digita(numero);
        t.tecla(Qt::Key_Return);
        t.digita(QStringLiteral("Conta Aplicação"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.foco(), QStringLiteral("dtcbo_banco"));
        t.digita(QStringLiteral("S"));
        QCOMPARE(lista(t)->currentText(), QStringLiteral("Sicoob"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.foco(), QStringLiteral("txt_agencia"));
        t.digita(QStringLiteral("Taquaral"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.foco(), QStringLiteral("cmd_ok"));
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        auto e = qpx::makeEntity(db.db(), u"Conta_Bancaria");
        QVERIFY(e->Localiza({1, numero}));
        QCOMPARE(e->value(u"Banco").toInt(), 756);
        QCOMPARE(e->text(u"Agencia"), QStringLiteral("Taquaral"));
        QCOMPARE(t.texto("txt_codigo"), numero);
        QCOMPARE(t.cadastro()->codigoAtual().toString(), numero);
        QCOMPARE(t.habilitados(), kNavegando);
    }

    // Ok checks number, name, bank and agency in this order, the focus on
    // the one missing.
    void validacao_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("vazio");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        const QList<std::tuple<const char*, const char*, const char*>> casos = {
            {"no number", "Informe código da conta bancária.", "txt_codigo"},
            {"no name", "Informe o nome da conta bancária.", "txt_nome"},
            {"no bank", "Selecione o banco.", "dtcbo_banco"},
            {"no agency", "Informe o nome da agência.", "txt_agencia"},
        };
        for (const QString& e : qpx::test::engines())
            for (int i = 0; i < casos.size(); ++i)
                QTest::addRow("%s: %s", qPrintable(e), std::get<0>(casos[i]))
                    << e << i << QString::fromUtf8(std::get<1>(casos[i]))
                    << QString::fromLatin1(std::get<2>(casos[i]));
    }
    void validacao()
    {
        QFETCH(QString, engine);
        QFETCH(int, vazio);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(bancosEContas(amb));
        Tela t(QStringLiteral("cadastro_conta_bancaria"));
        ABRE(t);
        t.tecla(Qt::Key_F2);
        QStringList textos = {"777", "Conta Nova", "B", "Centro"};
        textos[vazio].clear();
        digitaConta(t, textos[0], textos[1], textos[2], textos[3]);
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.caixas.lastText(), mensagem);
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Atenção!"));
        QCOMPARE(t.foco(), foco);
        QCOMPARE(t.modo(), 1);
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Conta_Bancaria")), 3);
    }

    // A name in use in the company asks, and Yes stores the second account;
    // another company's name does not ask. A number in use is not checked on
    // leaving it: the insert refuses it.
    void nomeENumeroRepetidos_data() { qpx::test::addEngineRows(); }
    void nomeENumeroRepetidos()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(bancosEContas(amb));
        Tela t(QStringLiteral("cadastro_conta_bancaria"));
        ABRE(t);
        t.tecla(Qt::Key_F2);
        t.digita(QStringLiteral("2222-2"));
        t.tecla(Qt::Key_Return);
        amb.caixas.answer(MsgAnswer::Yes);
        t.digita(QStringLiteral("Conta Movimento"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(amb.caixas.lastText(),
                 QStringLiteral("Já existe conta bancaria cadastrada com este nome.\n\n"
                                "Deseja cadastrar assim mesmo?"));
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Duplicidade de Registro!"));
        QCOMPARE(t.foco(), QStringLiteral("dtcbo_banco"));
        t.digita(QStringLiteral("B"));
        t.tecla(Qt::Key_Return);
        t.digita(QStringLiteral("Centro"));
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Conta_Bancaria WHERE Empresa = 1 "
                                          "AND Nome = 'Conta Movimento'")),
                 2);

        amb.caixas.clear();
        t.tecla(Qt::Key_F2);
        t.digita(QStringLiteral("12345-6"));
        t.tecla(Qt::Key_Return);
        QVERIFY(amb.caixas.shown.isEmpty());
        t.digita(QStringLiteral("Conta da Loja"));
        t.tecla(Qt::Key_Return);
        // Letters typed into a list within the keyboard interval search
        // together: the "B" above is let go first.
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        t.digita(QStringLiteral("I"));
        t.tecla(Qt::Key_Return);
        t.digita(QStringLiteral("Centro"));
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Não foi possível incluir este registro!"));
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Erro de Verificação!"));
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Conta_Bancaria WHERE Empresa = 1 "
                                          "AND Codigo = '12345-6' AND Nome = 'Conta Movimento'")),
                 1);
    }

    // Altering keeps the number and may change the bank.
    void alteracao_data() { qpx::test::addEngineRows(); }
    void alteracao()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(bancosEContas(amb));
        Tela t(QStringLiteral("cadastro_conta_bancaria"));
        ABRE(t);
        t.tecla(Qt::Key_F3);
        QVERIFY(!t.txt(QStringLiteral("txt_codigo"))->isEnabled());
        QCOMPARE(t.foco(), QStringLiteral("txt_nome"));
        t.tecla(Qt::Key_Return);
        t.digita(QStringLiteral("B"));
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        auto e = qpx::makeEntity(db.db(), u"Conta_Bancaria");
        QVERIFY(e->Localiza({1, QStringLiteral("A-1")}));
        QCOMPARE(e->value(u"Banco").toInt(), 1);
        QCOMPARE(lista(t)->currentText(), QStringLiteral("Banco do Brasil"));
    }

    // A number of text ("A-1") is deleted like any other, after the
    // register's own question; the company's last account deleted leaves
    // only New and Leave.
    void exclusao_data() { qpx::test::addEngineRows(); }
    void exclusao()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(bancosEContas(amb));
        Tela t(QStringLiteral("cadastro_conta_bancaria"));
        ABRE(t);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("A-1"));
        t.tecla(Qt::Key_F4);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Deseja Realmente Excluir Este Registro?"));
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Exclusão de Registro!"));
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Conta_Bancaria")), 3);
        amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_F4);
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Conta_Bancaria WHERE Codigo = "
                                          "'A-1'")),
                 0);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("12345-6"));
        amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_F4);
        QCOMPARE(t.habilitados(), kTabelaVazia);
        QCOMPARE(t.texto("txt_codigo"), QString());
        QCOMPARE(lista(t)->currentIndex(), -1);
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Conta_Bancaria")), 1);
    }

    // "+..." opens the bank register over this screen; closing it comes back
    // here, still editing, with the focus on the agency. The list is read
    // again: the bank chosen before stays chosen, and a bank added there is
    // offered and chosen; the account is stored with it.
    void cadastroDeBancos_data() { qpx::test::addEngineRows(); }
    void cadastroDeBancos()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(bancosEContas(amb));
        Tela t(QStringLiteral("cadastro_conta_bancaria"));
        ABRE(t);
        QVERIFY(!t.cmd(QStringLiteral("cmd_mais_banco"))->isEnabled() ||
                !t.filho(QStringLiteral("frm_dados"))->isEnabled());
        t.tecla(Qt::Key_F2);
        digitaConta(t, QStringLiteral("3030-3"), QStringLiteral("Conta Nova"), QStringLiteral("I"),
                    {});
        QCOMPARE(lista(t)->currentText(), QStringLiteral("Itaú Unibanco"));

        // Looked at and closed: the choice stays.
        QVERIFY(noCadastroDeBancos(t, [](QWidget*) {}));
        QVERIFY(t.w->isVisible());
        QCOMPARE(t.modo(), 1);
        QCOMPARE(t.foco(), QStringLiteral("txt_agencia"));
        QCOMPARE(lista(t)->count(), 3);
        QCOMPARE(lista(t)->currentText(), QStringLiteral("Itaú Unibanco"));

        // A bank added there is chosen here.
        QVERIFY(noCadastroDeBancos(t, [](QWidget* w) {
            QTest::keyClick(w->windowHandle(), Qt::Key_F2);
            for (const QChar c : QStringLiteral("Banco Regional"))
                QTest::keyClick(w->windowHandle(), c.toLatin1());
            QTest::keyClick(w->windowHandle(), Qt::Key_F11);
        }));
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Bancos")), 4);
        QCOMPARE(lista(t)->count(), 4);
        QCOMPARE(lista(t)->currentText(), QStringLiteral("Banco Regional"));
        QCOMPARE(t.foco(), QStringLiteral("txt_agencia"));
        t.digita(QStringLiteral("Centro"));
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        auto e = qpx::makeEntity(db.db(), u"Conta_Bancaria");
        QVERIFY(e->Localiza({1, QStringLiteral("3030-3")}));
        QCOMPARE(e->value(u"Banco").toInt(), 757);
        QVERIFY(t.w->isVisible());
    }
};

QTEST_MAIN(TstContaBancaria)
#include "tst_conta_bancaria.moc"
