// The customer register as a user meets it, on SQLite and on MariaDB: the
// three lists and their item texts, a new customer typed field by field,
// the order of the checks on Ok, the telephone's two forms, CPF and CNPJ
// numbers (letters included) checked when their field is left, duplicates,
// deletion, and the lookup finding a customer by its CNPJ.
#include "tst_pessoas_fixture.h"

#include <QCheckBox>

using namespace regtest;
using namespace pessoastest;
using qpx::MsgAnswer;

namespace {

const QString kPrograma = QStringLiteral("cadastro_cliente");
const QString kVencimento1 =
    QStringLiteral("1 - Dia 01 a 10 V. 15  |  Dia 11 a 20 V. 25  |  Dia 21 a 31 V. 05");

QVariantMap cliente(int codigo, const char* razao, const char* cgc)
{
    return {{"Codigo", codigo},
            {"Razao Social", QString::fromUtf8(razao)},
            {"Endereco", "Rua Um, 10"},
            {"Bairro", "Centro"},
            {"Cidade", "Campinas"},
            {"UF", "SP"},
            {"CEP", "13.010-000"},
            {"Telefone", "1932223344"},
            {"CGC", QString::fromLatin1(cgc)},
            {"Codigo do Vencimento", 1},
            {"Codigo do Convenio", 3},
            {"Empresa", 2},
            {"Imprime Duplicata", false},
            {"Inativo", true}};
}

// Two due-date types, three agreements and two companies whose names sort
// otherwise than their codes (an accented initial among them); two customers
// with codes beyond 16 bits.
bool semeia(Ambiente& amb)
{
    const QList<QPair<QString, QVariantMap>> linhas = {
        {"Vencimento",
         {{"Codigo", 1},
          {"Dia 1 Inicial", 1},
          {"Dia 1 Final", 10},
          {"Dia 1 Vencimento", 15},
          {"Dia 2 Inicial", 11},
          {"Dia 2 Final", 20},
          {"Dia 2 Vencimento", 25},
          {"Dia 3 Inicial", 21},
          {"Dia 3 Final", 31},
          {"Dia 3 Vencimento", 5}}},
        {"Vencimento",
         {{"Codigo", 2},
          {"Dia 1 Inicial", 1},
          {"Dia 1 Final", 15},
          {"Dia 1 Vencimento", 20},
          {"Dia 2 Inicial", 16},
          {"Dia 2 Final", 31},
          {"Dia 2 Vencimento", 5}}},
        {"Convenio", {{"Codigo", 1}, {"Nome", "Prefeitura"}}},
        {"Convenio", {{"Codigo", 2}, {"Nome", "Empresa Zeta"}}},
        {"Convenio", {{"Codigo", 3}, {"Nome", "Águia Transportes"}}},
        {"Empresas", {{"Codigo", 1}, {"Nome", "Posto Central"}}},
        {"Empresas", {{"Codigo", 2}, {"Nome", "Loja Conveniência"}}},
        {"Cliente", cliente(40000, "Transportes Beta", "12.ABC.345/01DE-35")},
        {"Cliente", cliente(40010, "Zeca Lima", "11.222.333/0001-81")},
    };
    for (const auto& [tabela, valores] : linhas)
        if (!amb.grava(tabela, valores)) return false;
    return true;
}

QComboBox* lista(const Tela& t, const char* nome)
{
    return t.w->findChild<QComboBox*>(QLatin1String(nome));
}

QStringList itens(const Tela& t, const char* nome)
{
    QStringList out;
    for (int i = 0; i < lista(t, nome)->count(); ++i)
        out << lista(t, nome)->itemText(i);
    return out;
}

bool marcado(const Tela& t, const char* nome)
{
    return t.w->findChild<QCheckBox*>(QLatin1String(nome))->isChecked();
}

std::unique_ptr<qpx::Entity> gravado(Ambiente& amb, int codigo)
{
    auto e = qpx::makeEntity(amb.banco.db(), QStringLiteral("Cliente"));
    if (!e->Localiza({codigo})) return nullptr;
    return e;
}

} // namespace

#define SEMEIA(amb) QVERIFY2(semeia(amb), qPrintable((amb).erro))

class TstCliente : public QObject
{
    Q_OBJECT

  private slots:
    // The lists as loaded, the shown customer's items, and no item when the
    // stored code is gone: never in the list, or deleted by another station
    // after the list was filled (Ok then stops at the list).
    void listas_data() { qpx::test::addEngineRows(); }
    void listas()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        SEMEIA(amb);
        QVariantMap orfao = cliente(7, "Ana Orfa", "");
        orfao["Codigo do Vencimento"] = 9;
        orfao["Codigo do Convenio"] = 1;
        orfao["Empresa"] = 5;
        QVERIFY2(amb.grava("Cliente", orfao), qPrintable(amb.erro));
        Tela t(kPrograma);
        ABRE(t);

        QCOMPARE(
            itens(t, "cbo_vencimento"),
            (QStringList{kVencimento1,
                         "2 - Dia 01 a 15 V. 20  |  Dia 16 a 31 V. 05  |  Dia 00 a 00 V. 00"}));
        QCOMPARE(itens(t, "cbo_convenio"),
                 (QStringList{"Águia Transportes", "Empresa Zeta", "Prefeitura"}));
        QCOMPARE(itens(t, "cbo_empresa"), (QStringList{"Loja Conveniência", "Posto Central"}));

        // The last customer, every field as stored.
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("40010"));
        QCOMPARE(lista(t, "cbo_vencimento")->currentText(), kVencimento1);
        QCOMPARE(lista(t, "cbo_convenio")->currentText(), QStringLiteral("Águia Transportes"));
        QCOMPARE(lista(t, "cbo_empresa")->currentText(), QStringLiteral("Loja Conveniência"));
        QCOMPARE(t.texto("txt_telefone"), QStringLiteral("(193) 222-3344"));
        QCOMPARE(visto(t, "msk_cep"), QStringLiteral("13.010-000"));
        QCOMPARE(visto(t, "msk_cgc"), QStringLiteral("11.222.333/0001-81"));
        QCOMPARE(visto(t, "msk_cpf"), QStringLiteral("___.___.___-__"));
        QVERIFY(!marcado(t, "chk_imprime_duplicata"));
        QVERIFY(marcado(t, "chk_inativo"));

        // Codes that no list holds: nothing chosen, the agreement shown.
        t.tecla(Qt::Key_F7);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("7"));
        QCOMPARE(lista(t, "cbo_vencimento")->currentIndex(), -1);
        QCOMPARE(lista(t, "cbo_empresa")->currentIndex(), -1);
        QCOMPARE(lista(t, "cbo_convenio")->currentText(), QStringLiteral("Prefeitura"));

        // Another station deletes agreement 3: the list still holds it, the
        // customer shows none, and Ok after Alterar asks for one.
        QVERIFY(db.db().run(QStringLiteral("DELETE FROM Convenio WHERE Codigo = 3")));
        t.tecla(Qt::Key_F10);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("40010"));
        QCOMPARE(itens(t, "cbo_convenio").size(), 3);
        QCOMPARE(lista(t, "cbo_convenio")->currentIndex(), -1);
        QCOMPARE(lista(t, "cbo_vencimento")->currentText(), kVencimento1);
        t.tecla(Qt::Key_F3);
        QCOMPARE(foco(t), QStringLiteral("txt_razao_social"));
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Informe o convênio."));
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Atenção!"));
        QCOMPARE(foco(t), QStringLiteral("cbo_convenio"));
        QVERIFY(escolheNoPopup(1));
        QCOMPARE(foco(t), QStringLiteral("cbo_empresa"));
        QVERIFY(fechaPopup());
        QCOMPARE(t.modo(), 2);
    }

    // A new customer typed as a user does, Enter moving from field to field:
    // the proposed code, the defaults, the lists opening by themselves, the
    // telephone bare while edited and punctuated when left, and what is stored.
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
        QCOMPARE(t.modo(), 1);
        QCOMPARE(t.habilitados(), kEditando);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("40011"));
        QVERIFY(t.txt("txt_codigo")->isEnabled());
        QVERIFY(marcado(t, "chk_imprime_duplicata"));
        QVERIFY(!marcado(t, "chk_inativo"));
        for (const char* l : {"cbo_vencimento", "cbo_convenio", "cbo_empresa"})
            QCOMPARE(lista(t, l)->currentIndex(), -1);
        QCOMPARE(visto(t, "msk_cgc"), QStringLiteral("__.___.___/____-__"));
        QCOMPARE(foco(t), QStringLiteral("txt_razao_social"));

        auto digitaEmOrdem = [&t](const QList<QPair<QString, QString>>& campos) {
            for (const auto& [campo, texto] : campos) {
                if (foco(t) != campo) return campo + QStringLiteral(" has no focus");
                t.digita(texto);
                t.tecla(Qt::Key_Return);
            }
            return QString();
        };
        QString falha = digitaEmOrdem({{"txt_razao_social", "Auto Peças Gama"},
                                       {"txt_endereco", "Rua Dois, 20"},
                                       {"txt_bairro", "Cambuí"},
                                       {"txt_cidade", "Campinas"},
                                       {"txt_uf", "SP"},
                                       {"msk_cep", "13024000"},
                                       {"txt_telefone", "6135551234"}});
        QVERIFY2(falha.isEmpty(), qPrintable(falha));
        QCOMPARE(t.texto("txt_telefone"), QStringLiteral("(613) 555-1234"));
        // Entering the telephone again gives its digits back for editing.
        QTest::keyClick(t.w->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(foco(t), QStringLiteral("txt_telefone"));
        QCOMPARE(t.texto("txt_telefone"), QStringLiteral("6135551234"));
        t.tecla(Qt::Key_End);
        t.tecla(Qt::Key_Backspace);
        t.digita(QStringLiteral("5"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.texto("txt_telefone"), QStringLiteral("(613) 555-1235"));
        falha = digitaEmOrdem({{"msk_cpf", "52998224725"},
                               {"txt_identidade", "25.123.456-7"},
                               {"txt_orgao_emissor", "SSP/SP"},
                               {"msk_cgc", ""},
                               {"chk_imprime_duplicata", ""},
                               {"txtInscricaoEstadual", ""},
                               {"chk_inativo", ""}});
        QVERIFY2(falha.isEmpty(), qPrintable(falha));

        // Each list opens when entered; the choice is made in its popup, and
        // the Enter that makes it moves on in the same press.
        QCOMPARE(foco(t), QStringLiteral("cbo_vencimento"));
        QVERIFY(escolheNoPopup(0));
        QCOMPARE(foco(t), QStringLiteral("cbo_convenio"));
        QVERIFY(escolheNoPopup(2));
        QCOMPARE(foco(t), QStringLiteral("cbo_empresa"));
        QVERIFY(escolheNoPopup(0));
        QCOMPARE(foco(t), QStringLiteral("txtEmail"));
        t.digita(QStringLiteral("gama@pecas.com.br"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(foco(t), QStringLiteral("txtFormaPagamento"));
        t.digita(QStringLiteral("Boleto"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(foco(t), QStringLiteral("cmd_ok"));
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));

        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        QCOMPARE(t.modo(), 0);
        QCOMPARE(foco(t), QStringLiteral("cmd_novo"));
        auto e = gravado(amb, 40011);
        QVERIFY(e);
        QCOMPARE(e->text(u"Razao Social"), QStringLiteral("Auto Peças Gama"));
        QCOMPARE(e->text(u"CEP"), QStringLiteral("13.024-000"));
        QCOMPARE(e->text(u"Telefone"), QStringLiteral("6135551235"));
        QCOMPARE(e->text(u"CPF"), QStringLiteral("529.982.247-25"));
        QCOMPARE(e->text(u"CGC"), QString());
        QCOMPARE(e->integer(u"Codigo do Vencimento"), 1);
        QCOMPARE(e->integer(u"Codigo do Convenio"), 1);
        QCOMPARE(e->integer(u"Empresa"), 2);
        QVERIFY(e->flag(u"Imprime Duplicata"));
        QVERIFY(!e->flag(u"Inativo"));
        QCOMPARE(e->text(u"Forma de Pagamento"), QStringLiteral("Boleto"));
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("40011"));
        QCOMPARE(t.texto("txt_telefone"), QStringLiteral("(613) 555-1235"));
    }

    // Ok checks the fields in their order and stops at the first one missing,
    // with its message and the focus on it.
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
            {"Informe o código do cliente.", "txt_codigo", digita("0")},
            {"Informe o código do cliente.", "txt_codigo", digita("5")},
            {"Informe a razão social do cliente.", "txt_razao_social", digita("Nova")},
            {"Informe o endereço.", "txt_endereco", digita("Rua")},
            {"Informe o bairro.", "txt_bairro", digita("Centro")},
            {"Informe a cidade.", "txt_cidade", digita("Campinas")},
            {"Informe a sígla do estado.", "txt_uf", digita("SP")},
            // A CEP that reads below 1 from its start is no CEP.
            {"Informe o cep.", "msk_cep", digita("00")},
            {"Informe o cep.", "msk_cep",
             [&t] {
                 // Typed over from its first place.
                 t.tecla(Qt::Key_Home);
                 t.digita(QStringLiteral("13010000"));
             }},
            {"Informe o telefone.", "txt_telefone", digita("32223344")},
            // Each choice moves on to the next list, which opens: Escape
            // closes it before the next Ok, which then finds the focus there
            // already, and Alt+Down opens the list again.
            {"Informe o vencimento.", "cbo_vencimento",
             [] {
                 QVERIFY(escolheNoPopup(1));
                 QVERIFY(fechaPopup());
             }},
            {"Informe o convênio.", "cbo_convenio",
             [&t] {
                 t.tecla(Qt::Key_Down, Qt::AltModifier);
                 QVERIFY(escolheNoPopup(0));
                 QVERIFY(fechaPopup());
             }},
            {"Informe a empresa.", "cbo_empresa",
             [&t] {
                 t.tecla(Qt::Key_Down, Qt::AltModifier);
                 QVERIFY(escolheNoPopup(1));
             }},
        };
        confirmaCampoACampo(t, amb.caixas, passos);
        if (QTest::currentTestFailed()) return;
        amb.caixas.clear();
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        auto e = gravado(amb, 5);
        QVERIFY(e);
        QCOMPARE(e->text(u"Telefone"), QStringLiteral("32223344"));
        QCOMPARE(e->integer(u"Codigo do Vencimento"), 2);
        QCOMPARE(e->integer(u"Codigo do Convenio"), 3);
        QCOMPARE(e->integer(u"Empresa"), 1);
    }

    // CPF and CNPJ numbers typed into their fields and left with Enter: a
    // complete number with a wrong check digit keeps the focus with the
    // check's message; an incomplete one is not checked. The CNPJ takes
    // letters in its first twelve places, in upper case.
    void documentos_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QString>("mensagem");
        const QString cpf = QStringLiteral("msk_cpf"), cnpj = QStringLiteral("msk_cgc");
        const QString errado = QStringLiteral(" está com o dígito errado!\nO dígito correto é: ");
        struct Caso
        {
            const char* nome;
            QString campo, digitado, mostrado, mensagem;
        };
        const QList<Caso> casos = {
            {"CPF right", cpf, "52998224725", "529.982.247-25", ""},
            {"CPF wrong second digit", cpf, "52998224724", "529.982.247-24",
             "O CPF: 529.982.247-24" + errado + "\"25\""},
            {"CPF wrong first digit", cpf, "39053344715", "390.533.447-15",
             "O CPF: 390.533.447-15" + errado + "\"05\""},
            // The check digits of a repeated digit are right: the check passes.
            {"CPF all ones", cpf, "11111111111", "111.111.111-11", ""},
            {"CPF half typed", cpf, "52998", "529.98_.___-__", ""},
            {"CPF letters refused", cpf, "ab", "___.___.___-__", ""},
            {"CNPJ right", cnpj, "11222333000181", "11.222.333/0001-81", ""},
            {"CNPJ wrong", cnpj, "11222333000180", "11.222.333/0001-80",
             "O CNPJ: 11.222.333/0001-80" + errado + "\"81\""},
            {"CNPJ all zeros", cnpj, "00000000000000", "00.000.000/0000-00", ""},
            {"CNPJ letters, lower case", cnpj, "12abc34501de35", "12.ABC.345/01DE-35", ""},
            {"CNPJ letters, wrong", cnpj, "12ABC34501DE36", "12.ABC.345/01DE-36",
             "O CNPJ: 12.ABC.345/01DE-36" + errado + "\"35\""},
            {"CNPJ letters in check places", cnpj, "12ABC34501DEAB", "12.ABC.345/01DE-__", ""},
            {"CNPJ half typed", cnpj, "1122", "11.22_.___/____-__", ""},
        };
        for (const QString& e : qpx::test::engines())
            for (const Caso& c : casos)
                QTest::addRow("%s: %s", qPrintable(e), c.nome)
                    << e << c.campo << c.digitado << c.mostrado << c.mensagem;
    }
    void documentos()
    {
        QFETCH(QString, engine);
        QFETCH(QString, campo);
        QFETCH(QString, digitado);
        QFETCH(QString, mostrado);
        QFETCH(QString, mensagem);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        SEMEIA(amb);
        Tela t(kPrograma);
        ABRE(t);
        t.tecla(Qt::Key_F2);
        t.cadastro()->foca(campo);
        t.digita(digitado);
        QCOMPARE(visto(t, campo), mostrado);
        t.tecla(Qt::Key_Return);
        if (mensagem.isEmpty()) {
            QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
            QVERIFY(foco(t) != campo);
        } else {
            QCOMPARE(amb.caixas.shown.size(), 1);
            QCOMPARE(amb.caixas.lastText(), mensagem);
            QCOMPARE(amb.caixas.lastTitle(), campo == QLatin1String("msk_cpf")
                                                 ? QStringLiteral("Dígito de CPF Inválido!")
                                                 : QStringLiteral("Dígito de CGC Inválido!"));
            QCOMPARE(foco(t), campo);
            QCOMPARE(visto(t, campo), mostrado);
        }
    }

    // Ok pressed while still in a CPF or CNPJ field with a wrong number: the
    // field was never left, but the number is checked all the same and
    // nothing is stored.
    void okComDocumentoErrado_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitado");
        for (const QString& e : qpx::test::engines()) {
            QTest::addRow("%s: CPF", qPrintable(e)) << e << "msk_cpf"
                                                    << "52998224724";
            QTest::addRow("%s: CNPJ", qPrintable(e)) << e << "msk_cgc"
                                                     << "12ABC34501DE36";
        }
    }
    void okComDocumentoErrado()
    {
        QFETCH(QString, engine);
        QFETCH(QString, campo);
        QFETCH(QString, digitado);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        SEMEIA(amb);
        Tela t(kPrograma);
        ABRE(t);
        // Altering a complete customer: only the number changes.
        t.tecla(Qt::Key_F3);
        t.cadastro()->foca(campo);
        t.digita(digitado);
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.caixas.shown.size(), 1);
        QVERIFY(amb.caixas.lastTitle().startsWith(QStringLiteral("Dígito de")));
        QCOMPARE(t.modo(), 2);
        QCOMPARE(foco(t), campo);
        QCOMPARE(gravado(amb, 40010)->text(u"CGC"), QStringLiteral("11.222.333/0001-81"));
        QCOMPARE(gravado(amb, 40010)->text(u"CPF"), QString());
    }

    // Leaving the code of a new customer with a code in use, and the legal
    // name with a name in use, in the register's own words.
    void duplicidade_data() { qpx::test::addEngineRows(); }
    void duplicidade()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        SEMEIA(amb);
        Tela t(kPrograma);
        ABRE(t);
        t.tecla(Qt::Key_F2);
        t.cadastro()->foca(QStringLiteral("txt_codigo"));
        t.digita(QStringLiteral("40000"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(amb.caixas.lastText(),
                 QStringLiteral("Já existe cliente cadastrado com este código.\n\nMude o código "
                                "informado."));
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Duplicidade de Registro!"));
        QCOMPARE(foco(t), QStringLiteral("txt_codigo"));
        t.digita(QStringLiteral("12"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(foco(t), QStringLiteral("txt_razao_social"));
        amb.caixas.clear();
        t.digita(QStringLiteral("Zeca Lima"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(amb.caixas.lastText(),
                 QStringLiteral("Já existe cliente cadastrado com este nome.\n\nDeseja cadastrar "
                                "assim mesmo?"));
        QCOMPARE(amb.caixas.shown.last().buttons, qpx::MsgButtons::YesNo);
        QCOMPARE(foco(t), QStringLiteral("txt_razao_social"));
    }

    // Deleting asks in the register's words; the last customer deleted leaves
    // the fields empty and only Novo and Sair.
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
        QVERIFY(gravado(amb, 40010));
        amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_F4);
        QVERIFY(!gravado(amb, 40010));
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("40000"));
        QCOMPARE(t.habilitados(), kNavegando);
        amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_F4);
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Cliente")), 0);
        QCOMPARE(t.habilitados(), kTabelaVazia);
        QCOMPARE(foco(t), QStringLiteral("cmd_novo"));
        for (const char* c : {"txt_codigo", "txt_razao_social", "txt_telefone", "txtEmail"})
            QCOMPARE(t.texto(c), QString());
        QCOMPARE(visto(t, "msk_cgc"), QStringLiteral("__.___.___/____-__"));
        QCOMPARE(lista(t, "cbo_empresa")->currentIndex(), -1);
    }

    // F5 opens the customer lookup; a search by the CNPJ as stored, letters
    // and all, finds the customer, whose code (beyond 16 bits) comes back to
    // the register.
    void pesquisaPorCnpj_data() { qpx::test::addEngineRows(); }
    void pesquisaPorCnpj()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        SEMEIA(amb);
        Tela t(kPrograma);
        ABRE(t);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("40010"));

        const Achados achados = pesquisaPorF5(t, "CGC", "Igual", "12.ABC.345/01DE-35");
        QVERIFY2(achados.erro.isEmpty(), qPrintable(achados.erro));
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        QCOMPARE(achados.codigos, QStringList{"40000"});
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("40000"));
        QCOMPARE(visto(t, "msk_cgc"), QStringLiteral("12.ABC.345/01DE-35"));
        QCOMPARE(t.cadastro()->codigoAtual().toInt(), 40000);
    }

    // Alter and Cancel on an empty table: back to New and Leave, and the data
    // fields no longer take input.
    void cancelaSemClientes_data() { qpx::test::addEngineRows(); }
    void cancelaSemClientes()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        Tela t(kPrograma);
        ABRE(t);
        QCOMPARE(t.habilitados(), kTabelaVazia);
        t.tecla(Qt::Key_F3);
        QVERIFY(t.filho(QStringLiteral("frm_dados"))->isEnabled());
        t.tecla(Qt::Key_F12);
        QCOMPARE(t.habilitados(), kTabelaVazia);
        QVERIFY(!t.filho(QStringLiteral("frm_dados"))->isEnabled());
        QVERIFY(!t.txt(QStringLiteral("txt_razao_social"))->isEnabled());
    }
};

QTEST_MAIN(TstCliente)
#include "tst_cliente.moc"
