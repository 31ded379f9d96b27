// The supplier register as a user meets it, on SQLite and on MariaDB: one
// company's suppliers only, the proposed code, a new supplier typed field by
// field (phones, a CNPJ with letters, the account and the code beside it),
// the order of the checks on Ok, a code already used refused when stored,
// and deletion.
#include "tst_pessoas_fixture.h"

using namespace regtest;
using namespace pessoastest;
using qpx::MsgAnswer;

namespace {

const QString kPrograma = QStringLiteral("cadastro_fornecedor");

QVariantMap fornecedor(int empresa, int codigo, const char* nome, int conta)
{
    return {{"Empresa", empresa},
            {"Codigo", codigo},
            {"Nome", QString::fromUtf8(nome)},
            {"Endereco", "Rod. Anhanguera, km 98"},
            {"Bairro", "Distrito Industrial"},
            {"Cidade", "Campinas"},
            {"UF", "SP"},
            {"CEP", "13.065-700"},
            {"Telefone", "1932581000"},
            {"CGC", "11.222.333/0001-81"},
            {"Codigo da Conta", conta},
            {"Conta Contabil", "21010001"}};
}

// Three accounts whose names sort otherwise than their codes; suppliers 5
// (its account 9 gone) and 27 of company 1, and 40 of company 2.
bool semeia(Ambiente& amb)
{
    const QList<QPair<QString, QVariantMap>> linhas = {
        {"Contas", {{"Codigo", 7}, {"Nome", "Combustíveis"}}},
        {"Contas", {{"Codigo", 2}, {"Nome", "Mercadorias"}}},
        {"Contas", {{"Codigo", 3}, {"Nome", "Serviços"}}},
        {"Fornecedor", fornecedor(1, 5, "Bebidas Vale", 9)},
        {"Fornecedor", fornecedor(1, 27, "Distribuidora Horizonte", 7)},
        {"Fornecedor", fornecedor(2, 40, "Lubrificantes Paulista", 2)},
    };
    for (const auto& [tabela, valores] : linhas)
        if (!amb.grava(tabela, valores)) return false;
    return true;
}

QComboBox* conta(const Tela& t)
{
    return t.w->findChild<QComboBox*>(QStringLiteral("cbo_conta"));
}

std::unique_ptr<qpx::Entity> gravado(Ambiente& amb, int empresa, int codigo)
{
    auto e = qpx::makeEntity(amb.banco.db(), QStringLiteral("Fornecedor"));
    if (!e->Localiza({empresa, codigo})) return nullptr;
    return e;
}

} // namespace

#define SEMEIA(amb) QVERIFY2(semeia(amb), qPrintable((amb).erro))

class TstFornecedor : public QObject
{
    Q_OBJECT

  private slots:
    // The proposal counts the hand-off company's suppliers only: the last
    // code plus one, "1" when the company has none.
    void proposta_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("proposto");
        for (const QString& e : qpx::test::engines()) {
            QTest::addRow("%s: after 27", qPrintable(e)) << e << 1 << "28";
            QTest::addRow("%s: after 40", qPrintable(e)) << e << 2 << "41";
            QTest::addRow("%s: none", qPrintable(e)) << e << 3 << "1";
        }
    }
    void proposta()
    {
        QFETCH(QString, engine);
        QFETCH(int, empresa);
        QFETCH(QString, proposto);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db, qint16(empresa));
        SEMEIA(amb);
        Tela t(kPrograma);
        ABRE(t);
        QCOMPARE(t.habilitados(), empresa == 3 ? kTabelaVazia : kNavegando);
        t.tecla(Qt::Key_F2);
        QCOMPARE(t.texto("txt_codigo"), proposto);
        QCOMPARE(foco(t), QStringLiteral("txt_nome"));
        QVERIFY(t.txt("txt_codigo")->isEnabled());
    }

    // A new supplier typed as a user does, Enter moving from field to field:
    // phones punctuated when left and stored bare, the CNPJ with letters
    // stored as shown and never checked, the chosen account's code beside
    // the list.
    void novo_data() { qpx::test::addEngineRows(); }
    void novo()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        SEMEIA(amb);
        Tela t(kPrograma);
        ABRE(t);
        t.tecla(Qt::Key_F2);
        QCOMPARE(visto(t, "lbl_conta"), QString());
        QCOMPARE(conta(t)->currentIndex(), -1);
        const QList<QPair<QString, QString>> digitados = {
            {"txt_nome", "Auto Peças Gama"},
            {"txt_endereco", "Rua Dois, 20"},
            {"txt_bairro", "Cambuí"},
            {"txt_cidade", "Campinas"},
            {"txt_uf", "SP"},
            {"msk_cep", "13024000"},
            {"txt_fone", "6133224455"},
            {"txt_fone2", ""},
            {"txt_fax", "33224455"},
            {"txt_vendedor", "Rui"},
            {"msk_cgc", "12abc34501de36"},
            {"txt_inscricao_estadual", "244123"},
        };
        for (const auto& [campo, texto] : digitados) {
            QCOMPARE(foco(t), campo);
            t.digita(texto);
            t.tecla(Qt::Key_Return);
        }
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        QCOMPARE(t.texto("txt_fone"), QStringLiteral("(613) 322-4455"));
        QCOMPARE(t.texto("txt_fax"), QStringLiteral("3322-4455"));
        QCOMPARE(visto(t, "msk_cgc"), QStringLiteral("12.ABC.345/01DE-36"));

        QCOMPARE(foco(t), QStringLiteral("cbo_conta"));
        // Enter in the account's popup chooses and moves on in one press.
        QVERIFY(escolheNoPopup(0));
        QCOMPARE(conta(t)->currentText(), QStringLiteral("Combustíveis"));
        QCOMPARE(visto(t, "lbl_conta"), QStringLiteral("07"));
        QCOMPARE(foco(t), QStringLiteral("txt_conta_contabil"));
        t.digita(QStringLiteral("2101x0002"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(foco(t), QStringLiteral("cmd_ok"));

        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        QCOMPARE(t.modo(), 0);
        auto e = gravado(amb, 1, 28);
        QVERIFY(e);
        QCOMPARE(e->text(u"Nome"), QStringLiteral("Auto Peças Gama"));
        QCOMPARE(e->text(u"CEP"), QStringLiteral("13.024-000"));
        QCOMPARE(e->text(u"Telefone"), QStringLiteral("6133224455"));
        QCOMPARE(e->text(u"Telefone 2"), QString());
        QCOMPARE(e->text(u"Fax"), QStringLiteral("33224455"));
        QCOMPARE(e->text(u"CGC"), QStringLiteral("12.ABC.345/01DE-36"));
        QCOMPARE(e->integer(u"Codigo da Conta"), 7);
        QCOMPARE(e->text(u"Conta Contabil"), QStringLiteral("21010002"));
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("28"));
        QCOMPARE(t.texto("txt_fone"), QStringLiteral("(613) 322-4455"));
        QCOMPARE(visto(t, "lbl_conta"), QStringLiteral("07"));
    }

    // The account of a supplier as shown: its code beside the list, or "**"
    // with nothing chosen when the account is gone; navigation stays in the
    // hand-off company.
    void contaENavegacao_data() { qpx::test::addEngineRows(); }
    void contaENavegacao()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        SEMEIA(amb);
        Tela t(kPrograma);
        ABRE(t);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("27"));
        QCOMPARE(conta(t)->currentText(), QStringLiteral("Combustíveis"));
        QCOMPARE(visto(t, "lbl_conta"), QStringLiteral("07"));
        QCOMPARE(t.texto("txt_fone"), QStringLiteral("(193) 258-1000"));
        t.tecla(Qt::Key_F7);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("5"));
        QCOMPARE(conta(t)->currentIndex(), -1);
        QCOMPARE(visto(t, "lbl_conta"), QStringLiteral("**"));
        t.tecla(Qt::Key_F9);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("27"));
        t.tecla(Qt::Key_F9);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Fim de Arquivo."));
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("27"));

        // Another station deletes account 7: the supplier shows none.
        QVERIFY(db.db().run(QStringLiteral("DELETE FROM Contas WHERE Codigo = 7")));
        t.tecla(Qt::Key_F8);
        t.tecla(Qt::Key_F9);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("27"));
        QCOMPARE(conta(t)->currentIndex(), -1);
        QCOMPARE(visto(t, "lbl_conta"), QStringLiteral("**"));
        t.tecla(Qt::Key_F2);
        QCOMPARE(visto(t, "lbl_conta"), QString());
    }

    // Ok checks the fields in their order and stops at the first one missing.
    void validacao_data() { qpx::test::addEngineRows(); }
    void validacao()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        SEMEIA(amb);
        Tela t(kPrograma);
        ABRE(t);
        t.tecla(Qt::Key_F2);
        t.cadastro()->foca(QStringLiteral("txt_codigo"));
        t.tecla(Qt::Key_Backspace);
        auto digita = [&t](const char* s) { return [&t, s] { t.digita(QString::fromUtf8(s)); }; };
        const QList<PassoValidacao> passos = {
            {"Informe o código do fornecedor.", "txt_codigo", digita("30")},
            {"Informe o nome do fornecedor.", "txt_nome", digita("Novo")},
            {"Informe o endereço.", "txt_endereco", digita("Rua")},
            {"Informe o bairro.", "txt_bairro", digita("Centro")},
            {"Informe a cidade.", "txt_cidade", digita("Campinas")},
            {"Informe a sígla do estado.", "txt_uf", digita("SP")},
            {"Informe o cep.", "msk_cep", digita("1")},
            {"Informe a conta.", "cbo_conta", [] { QVERIFY(escolheNoPopup(2)); }},
            {"Informe a conta contábil.", "txt_conta_contabil", digita("2101")},
        };
        confirmaCampoACampo(t, amb.caixas, passos);
        if (QTest::currentTestFailed()) return;
        amb.caixas.clear();
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        auto e = gravado(amb, 1, 30);
        QVERIFY(e);
        QCOMPARE(e->text(u"CEP"), QStringLiteral("1_.___-___"));
        QCOMPARE(e->integer(u"Codigo da Conta"), 3);
        QCOMPARE(e->integer(u"Empresa"), 1);
    }

    // A code the company already uses is not checked on leaving the code
    // field; storing it is refused.
    void codigoEmUso_data() { qpx::test::addEngineRows(); }
    void codigoEmUso()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        SEMEIA(amb);
        Tela t(kPrograma);
        ABRE(t);
        t.tecla(Qt::Key_F7);
        QVERIFY(t.texto("txt_codigo") != QStringLiteral("27"));
        t.tecla(Qt::Key_F2);
        t.cadastro()->foca(QStringLiteral("txt_codigo"));
        t.digita(QStringLiteral("27"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(foco(t), QStringLiteral("txt_nome"));
        for (const char* texto : {"Outro", "Rua", "Centro", "Campinas", "SP", "13024000"}) {
            t.digita(QString::fromUtf8(texto));
            t.tecla(Qt::Key_Return);
        }
        t.cadastro()->foca(QStringLiteral("cbo_conta"));
        QVERIFY(escolheNoPopup(1));
        t.cadastro()->foca(QStringLiteral("txt_conta_contabil"));
        t.digita(QStringLiteral("1"));
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.caixas.shown.size(), 1);
        QVERIFY2(amb.caixas.lastText().startsWith(
                     QStringLiteral("Não foi possível incluir este registro!")),
                 qPrintable(amb.caixas.lastText()));
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Erro de Verificação!"));
        QCOMPARE(gravado(amb, 1, 27)->text(u"Nome"), QStringLiteral("Distribuidora Horizonte"));
        QCOMPARE(t.modo(), 0);
        // The current code is the one typed: the stored supplier of that code shows.
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("27"));
        QCOMPARE(t.texto("txt_nome"), QStringLiteral("Distribuidora Horizonte"));
    }

    // F5 opens the supplier lookup; a search by a CNPJ issued with letters, as
    // stored, finds the supplier and brings it back to the register.
    void pesquisaPorCnpj_data() { qpx::test::addEngineRows(); }
    void pesquisaPorCnpj()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        SEMEIA(amb);
        QVariantMap letras = fornecedor(1, 6, "Manutenção Delta", 3);
        letras["CGC"] = "R7.T2Y.9WZ/0001-99";
        QVERIFY2(amb.grava("Fornecedor", letras), qPrintable(amb.erro));
        Tela t(kPrograma);
        ABRE(t);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("27"));
        const Achados achados = pesquisaPorF5(t, "CGC", "Igual", "R7.T2Y.9WZ/0001-99");
        QVERIFY2(achados.erro.isEmpty(), qPrintable(achados.erro));
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        QCOMPARE(achados.codigos, QStringList{"6"});
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("6"));
        QCOMPARE(visto(t, "msk_cgc"), QStringLiteral("R7.T2Y.9WZ/0001-99"));
        QCOMPARE(visto(t, "lbl_conta"), QStringLiteral("03"));
    }

    // Deleting asks in the register's words; the company's last supplier
    // deleted leaves only Novo and Sair, another company's untouched.
    void exclusao_data() { qpx::test::addEngineRows(); }
    void exclusao()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        SEMEIA(amb);
        Tela t(kPrograma);
        ABRE(t);
        t.tecla(Qt::Key_F4);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Deseja Realmente Excluir Este Registro?"));
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Exclusão de Registro!"));
        QVERIFY(gravado(amb, 1, 27));
        amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_F4);
        QVERIFY(!gravado(amb, 1, 27));
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("5"));
        amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_F4);
        QCOMPARE(t.habilitados(), kTabelaVazia);
        QCOMPARE(t.texto("txt_codigo"), QString());
        QCOMPARE(visto(t, "lbl_conta"), QString());
        QVERIFY(gravado(amb, 2, 40));
    }
};

QTEST_MAIN(TstFornecedor)
#include "tst_fornecedor.moc"
