// The payroll table register as a user meets it: the month key shown
// "mm/yyyy" and stored "yyyymm" (month 13 included), the month proposed, the
// offer to start from the shown table, the checks of the amounts and of the
// social-security bands, on SQLite and on MariaDB.
#include "data/entity.h"
#include "services/money.h"
#include "tst_register_fixture.h"
#include "ui/textfield.h"

using namespace regtest;
using qpx::Money;
using qpx::MsgAnswer;

namespace {

// The name the screen is opened by. The table it stores in has another name, Tabela_Folha, which
// the queries and the entity use directly.
const QString kFolha = QStringLiteral("cadastro_tabela_folha");

// Turns a literal with a decimal point, such as "1412.01", into an amount. Text that cannot be
// read gives a default Money instead of an error, so a mistyped literal only shows up in a later
// comparison.
Money m(const char* texto)
{
    return Money::fromDecimalString(QString::fromLatin1(texto)).value_or(Money());
}

// A table whose amounts pass every check.
bool tabela(Ambiente& amb, const QString& mesAno, const char* minimo = "1412")
{
    // The month key is given as stored, year first: "202401" is January 2024. It is repeated in
    // the first remark, so that a test can tell which table the fields came from.
    QVariantMap v{{QStringLiteral("Mes Ano"), mesAno},
                  {QStringLiteral("Salario Minimo"), QVariant::fromValue(m(minimo))},
                  {QStringLiteral("Cesta Basica"), QVariant::fromValue(m("750"))},
                  {QStringLiteral("Salario Familia 1"), QVariant::fromValue(m("62.04"))},
                  {QStringLiteral("Salario Familia Acima de"), QVariant::fromValue(m("1819.26"))},
                  {QStringLiteral("Salario Familia 2"), QVariant::fromValue(m("31.02"))},
                  {QStringLiteral("Observacao 1"), QStringLiteral("Tabela %1").arg(mesAno)}};
    // Start, end and percentage of each band. The figures meet the rules that validacao tests:
    // band 1 starts at 0, each later band starts above the end of the one before (1412.01 after
    // 1412), each end lies above its start, and the percentages rise.
    const char* faixas[4][3] = {{"0", "1412", "7.5"},
                                {"1412.01", "2666.68", "9"},
                                {"2666.69", "4000.03", "12"},
                                {"4000.04", "7786.02", "14"}};
    for (int f = 0; f < 4; ++f) {
        // The columns are numbered from 1 and the array from 0, so f = 0 fills "Valor Inicial 1",
        // "Valor Final 1" and "Percentual 1".
        const QString n = QString::number(f + 1);
        v.insert(QStringLiteral("Valor Inicial ") + n, QVariant::fromValue(m(faixas[f][0])));
        v.insert(QStringLiteral("Valor Final ") + n, QVariant::fromValue(m(faixas[f][1])));
        v.insert(QStringLiteral("Percentual ") + n, QVariant::fromValue(m(faixas[f][2])));
    }
    if (amb.grava(QStringLiteral("Tabela_Folha"), v)) return true;
    // The caller only sees false, so the reason is printed here for the test log.
    qWarning("%s", qPrintable(amb.erro));
    return false;
}

// The month field as shown, prompts included.
QString mes(const Tela& t)
{
    // Reads the text with the mask's prompts, so an empty month is "__/____" and not an empty
    // string.
    return t.w->findChild<qpx::ui::MaskedEdit*>(QStringLiteral("msk_data"))->maskedText();
}

} // namespace

// The tests prepare their tables with tabela(), open the screen and work it by keys. When a table
// exists the screen opens on the latest month, which several tests rely on without moving first.
class TstTabelaFolha : public QObject
{
    Q_OBJECT

  private slots:
    // New asks first whether to start from the shown table, then proposes
    // the month after the last table (the default date's without one).
    void proposta_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("ultima");
        QTest::addColumn<QString>("proposta");
        for (const QString& e : qpx::test::engines()) {
            // Without a table the month comes from the default date, which the test sets to 15
            // March 2024.
            QTest::addRow("%s: none", qPrintable(e)) << e << QString() << "03/2024";
            // December is followed by January of the next year, not by month 13: a thirteenth
            // month is accepted but has to be typed.
            QTest::addRow("%s: december", qPrintable(e)) << e << "200712"
                                                         << "01/2008";
            QTest::addRow("%s: february", qPrintable(e)) << e << "200802"
                                                         << "03/2008";
            // Adding one to the stored key would give 200814; after month 13 the year has to turn,
            // as it does after month 12.
            QTest::addRow("%s: month 13", qPrintable(e)) << e << "200813"
                                                         << "01/2009";
        }
    }
    void proposta()
    {
        QFETCH(QString, engine);
        QFETCH(QString, ultima);
        QFETCH(QString, proposta);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        qpx::globals().DadosChamada.DataDef = QDate(2024, 3, 15);
        if (!ultima.isEmpty()) {
            // An older table is stored as well, so the proposal has to follow from the latest one:
            // from 200001 it would be 02/2000.
            QVERIFY(tabela(amb, QStringLiteral("200001")));
            QVERIFY(tabela(amb, ultima));
        }
        Tela t(kFolha);
        ABRE(t);
        t.tecla(Qt::Key_F2);
        // The question is expected in every row, the one without a table included. No answer is
        // queued, as the month proposed does not depend on it.
        QCOMPARE(amb.caixas.shown.size(), 1);
        QCOMPARE(amb.caixas.lastText(),
                 QStringLiteral("Deseja aproveitar os dados deste registro?"));
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Aproveitamento de Dados!"));
        QCOMPARE(t.modo(), 1);
        QCOMPARE(t.habilitados(), kEditando);
        QCOMPARE(mes(t), proposta);
        // The proposed month is passed over and typing starts at the first amount.
        QCOMPARE(t.foco(), QStringLiteral("txt_salario_minimo"));
    }

    // Yes keeps every amount of the shown table and only the month changes;
    // No clears the fields before the month is proposed.
    void aproveitaDados_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("aproveita");
        for (const QString& e : qpx::test::engines()) {
            QTest::addRow("%s: yes", qPrintable(e)) << e << true;
            QTest::addRow("%s: no", qPrintable(e)) << e << false;
        }
    }
    // Both rows start from the same table, 01/2024, and expect the proposal 02/2024. They part
    // over the content of the other fields.
    void aproveitaDados()
    {
        QFETCH(QString, engine);
        QFETCH(bool, aproveita);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(tabela(amb, QStringLiteral("202401"), "1412"));
        Tela t(kFolha);
        ABRE(t);
        QCOMPARE(mes(t), QStringLiteral("01/2024"));
        QCOMPARE(t.texto("txt_salario_minimo"), QStringLiteral("1.412,00"));
        QCOMPARE(t.texto("txt_porcentagem_1"), QStringLiteral("7,50"));
        // Must be queued before F2, because the question is asked while that key is being handled.
        amb.caixas.answer(aproveita ? MsgAnswer::Yes : MsgAnswer::No);
        t.tecla(Qt::Key_F2);
        QCOMPARE(mes(t), QStringLiteral("02/2024"));
        if (!aproveita) {
            // A sample from each part of the screen: wage, end of the last band, its percentage
            // and a remark.
            for (const char* c :
                 {"txt_salario_minimo", "txt_valor_4_b", "txt_porcentagem_4", "txt_observacao_1"})
                QCOMPARE(t.texto(QLatin1String(c)), QString());
            // Leaving the new record brings the shown table back, its month included.
            t.tecla(Qt::Key_F12);
            QCOMPARE(mes(t), QStringLiteral("01/2024"));
            return;
        }
        QCOMPARE(t.texto("txt_salario_minimo"), QStringLiteral("1.412,00"));
        QCOMPARE(t.texto("txt_valor_4_b"), QStringLiteral("7.786,02"));
        QCOMPARE(t.texto("txt_observacao_1"), QStringLiteral("Tabela 202401"));
        // The focus is already on the wage after F2, and the typed figure replaces the old one.
        // The thousands point and the decimals appear only when Enter leaves the field.
        t.digita(QStringLiteral("1518"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.texto("txt_salario_minimo"), QStringLiteral("1.518,00"));
        QCOMPARE(t.foco(), QStringLiteral("txt_cesta_basica"));
        amb.caixas.clear();
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        QCOMPARE(t.modo(), 0);
        QCOMPARE(t.cadastro()->codigoAtual().toString(), QStringLiteral("202402"));
        // Read back from the database and not from the screen. The amounts that were not touched
        // have been through the fields as text, "1.412,01" for instance, and must come out as the
        // same value.
        auto e = qpx::makeEntity(db.db(), u"Tabela_Folha");
        QVERIFY(e->Localiza({QStringLiteral("202402")}));
        QCOMPARE(e->money(u"Salario Minimo"), m("1518"));
        QCOMPARE(e->money(u"Valor Inicial 2"), m("1412.01"));
        QCOMPARE(e->money(u"Percentual 4"), m("14"));
        // Still the remark of the first table, which shows that the new one was filled from it and
        // that the remarks are copied as they are.
        QCOMPARE(e->text(u"Observacao 1"), QStringLiteral("Tabela 202401"));
        QCOMPARE(mes(t), QStringLiteral("02/2024"));
    }

    // Month 13 is a month like any other: stored "yyyy13", shown "13/yyyy"
    // and found by the check of a month already used.
    void mes13_data() { qpx::test::addEngineRows(); }
    // Stores month 13 by typing it over the proposal, then tries to use the same month for a
    // second new table.
    void mes13()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(tabela(amb, QStringLiteral("200812")));
        Tela t(kFolha);
        ABRE(t);
        amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_F2);
        QCOMPARE(mes(t), QStringLiteral("01/2009"));
        // The mask supplies the slash, so only the digits are typed, month first. The record
        // stored from them has the year first: "200813".
        t.preenche(QStringLiteral("msk_data"), QStringLiteral("132008"));
        QCOMPARE(mes(t), QStringLiteral("13/2008"));
        amb.caixas.clear();
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Tabela_Folha WHERE ") +
                               db.db().dialect().id(u"Mes Ano") + QStringLiteral(" = ?"),
                           {QStringLiteral("200813")}),
                 1);
        QCOMPARE(mes(t), QStringLiteral("13/2008"));

        // Typed again while creating: refused at once, the focus stays.
        amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_F2);
        // Month 13 of 2008 is now the latest table, and the month after it is again 01/2009.
        QCOMPARE(mes(t), QStringLiteral("01/2009"));
        amb.caixas.clear();
        // No Ok is pressed here: filling in the field is enough to bring up the refusal.
        t.preenche(QStringLiteral("msk_data"), QStringLiteral("132008"));
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Já existe tabela da folha cadastrada nesta "
                                                       "data.\n\nMude a data informada."));
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Duplicidade de Registro!"));
        QCOMPARE(t.foco(), QStringLiteral("msk_data"));
        // A month not used goes on.
        amb.caixas.clear();
        t.preenche(QStringLiteral("msk_data"), QStringLiteral("132009"));
        QVERIFY(amb.caixas.shown.isEmpty());
    }

    // The checks of Ok, in their order, each on a table that passes all the
    // others: the month and year as characters, the amounts read as plain
    // numbers (a decimal comma ends the number), the bands compared as amounts
    // and quoted as shown.
    void validacao_data()
    {
        QTest::addColumn<QString>("engine");
        // A flat list read in pairs, since some cases need two fields changed to break just one
        // rule.
        QTest::addColumn<QStringList>("digitos"); // field, text, field, text...
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        for (const QString& e : qpx::test::engines()) {
            // Adds one case under the engine's name. The messages are read as UTF-8 for their
            // accents, and the last argument is the field that must have the focus after the
            // refusal.
            const auto linha = [&](const char* nome, QStringList d, const char* msg,
                                   const char* foco) {
                QTest::addRow("%s: %s", qPrintable(e), nome)
                    << e << d << QString::fromUtf8(msg) << QString::fromLatin1(foco);
            };
            const char* mes = "Informe o mês entre 01 a 13.";
            const char* ano = "Informe o ano entre 1998 a 2500.";
            // The months and years tried lie just outside the limits, 0 and 14 around 1 to 13,
            // 1997 and 2501 around 1998 to 2500.
            linha("month 00", {"msk_data", "002008"}, mes, "msk_data");
            linha("month 14", {"msk_data", "142008"}, mes, "msk_data");
            linha("year 1997", {"msk_data", "011997"}, ano, "msk_data");
            linha("year 2501", {"msk_data", "012501"}, ano, "msk_data");
            // Reading stops at the comma, so "0,50" counts as 0 and is taken as missing. The "0,9"
            // of the first percentage is refused for the same reason.
            linha("wage 0,50", {"txt_salario_minimo", "0,50"}, "Informe o valor do salário mínimo.",
                  "txt_salario_minimo");
            linha("basket empty", {"txt_cesta_basica", ""}, "Informe o valor da cesta básica.",
                  "txt_cesta_basica");
            linha("above 0", {"txt_acima_de", "0"},
                  "Informe o valor para cálculo do salário família.", "txt_acima_de");
            linha("band 1 start", {"txt_valor_1_a", "1,00"},
                  "O valor inicial da faixa 1 deve ser 0.", "txt_valor_1_a");
            linha("band 1 percent", {"txt_porcentagem_1", "0,9"},
                  "Informe a porcentagem da faixa 1.", "txt_porcentagem_1");
            // Equal is not enough: a band has to start above the end of the one before. The end of
            // band 1 is lowered too, so that both are 1000 and the message quotes that figure
            // instead of 1.412,00.
            linha("band 2 start", {"txt_valor_1_b", "1000", "txt_valor_2_a", "1000"},
                  "O valor inicial da faixa 2 deve ser maior que 1.000,00.", "txt_valor_2_a");
            // 2666,69 is the band's own start, so the end equals it and is refused.
            linha("band 3 end", {"txt_valor_3_b", "2666,69"},
                  "O valor final da faixa 3 deve ser maior que 2.666,69.", "txt_valor_3_b");
            // Band 3 goes down to 11, still above the 9 of band 2, so that only band 4 fails by
            // being equal. The space before the full stop belongs to this band's message alone and
            // is compared as well.
            linha("band 4 percent", {"txt_porcentagem_3", "11", "txt_porcentagem_4", "11"},
                  "A porcentagem da faixa 4 deve ser maior que 11,00 .", "txt_porcentagem_4");
            // Equal to the 9 of band 2, while band 4 with 14 stays above it.
            linha("band 3 percent", {"txt_porcentagem_3", "9"},
                  "A porcentagem da faixa 3 deve ser maior que 9,00.", "txt_porcentagem_3");
        }
    }
    void validacao()
    {
        QFETCH(QString, engine);
        QFETCH(QStringList, digitos);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(tabela(amb, QStringLiteral("202401")));
        Tela t(kFolha);
        ABRE(t);
        // Yes keeps the amounts of the valid table, so the pairs typed next are the only
        // difference, and the month is the unused 02/2024.
        amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_F2);
        for (qsizetype i = 0; i + 1 < digitos.size(); i += 2)
            t.preenche(digitos[i], digitos[i + 1]);
        // Drops the question of F2 and anything shown while the fields were filled. The single box
        // counted below is then the one from Ok, which stops at the first check that fails.
        amb.caixas.clear();
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.caixas.shown.size(), 1);
        QCOMPARE(amb.caixas.lastText(), mensagem);
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Atenção!"));
        QCOMPARE(t.foco(), foco);
        QCOMPARE(t.modo(), 1);
        // Only the prepared table is there; the refused one was not stored.
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Tabela_Folha")), 1);
    }

    // A period typed in a percentage is its decimal comma, and leaving keeps it.
    void porcentagemComPonto_data() { qpx::test::addEngineRows(); }
    // Runs on an empty table, where F2 leads to a new record without any amounts to copy.
    void porcentagemComPonto()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        Tela t(kFolha);
        ABRE(t);
        t.tecla(Qt::Key_F2);
        t.cadastro()->foca(QStringLiteral("txt_porcentagem_2"));
        t.digita(QStringLiteral("7.65"));
        QCOMPARE(t.texto("txt_porcentagem_2"), QStringLiteral("7,65"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.texto("txt_porcentagem_2"), QStringLiteral("7,65"));
        // Enter goes from the percentage of band 2 to the start of band 3, along the rows and not
        // down the percentages.
        QCOMPARE(t.foco(), QStringLiteral("txt_valor_3_a"));
        // The bands' Enter runs row by row, the last remark to Ok.
        t.cadastro()->foca(QStringLiteral("txt_observacao_3"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.foco(), QStringLiteral("cmd_ok"));
    }

    // The lookup hands the stored key back: a month-13 table is found and shown.
    void pesquisa_data() { qpx::test::addEngineRows(); }
    // Three tables are stored and the screen opens on the latest, 01/2009. Ending on 13/2008
    // therefore needs the lookup to have handed back the chosen key.
    void pesquisa()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        for (const char* k : {"200812", "200813", "200901"})
            QVERIFY(tabela(amb, QLatin1String(k)));
        Tela t(kFolha);
        ABRE(t);
        QCOMPARE(mes(t), QStringLiteral("01/2009"));
        QString vista;
        auto gradeDe = [](QWidget* w) { return w->findChild<qpx::ui::GridView*>("MSFlexGrid"); };
        // Set up before F5, since the lookup is a modal window and has to be worked while it is
        // open. The first function waits for a window whose grid has rows; the second picks the
        // row and confirms it with Enter.
        const qpx::test::ModalWatch vigia(
            [&](QWidget* w) { return gradeDe(w) && gradeDe(w)->model()->rowCount() > 0; },
            [&](QWidget* tela) {
                auto* grade = gradeDe(tela);
                vista = tela->objectName();
                QAbstractItemModel* m = grade->model();
                // The first column holds the key as stored, so the row is looked for by "200813"
                // and not by the "13/2008" that the register shows.
                for (int r = 0; r < m->rowCount(); ++r)
                    if (m->index(r, 0).data().toString() == QLatin1String("200813"))
                        grade->setCurrentIndex(m->index(r, 0));
                grade->setFocus();
                QTest::keyClick(grade, Qt::Key_Return);
            },
            qpx::test::ModalWatch::Repeat::Yes);
        t.tecla(Qt::Key_F5);
        QVERIFY(!vigia.gaveUp());
        QCOMPARE(vista, QStringLiteral("consulta_tabela_folha"));
        // Retried for a while, so the table chosen may also be loaded after the lookup has closed.
        QTRY_COMPARE(mes(t), QStringLiteral("13/2008"));
        QCOMPARE(t.texto("txt_observacao_1"), QStringLiteral("Tabela 200813"));
        QCOMPARE(t.cadastro()->codigoAtual().toString(), QStringLiteral("200813"));
    }

    // Delete asks its own question; the last table goes with the fields emptied.
    void exclusao_data() { qpx::test::addEngineRows(); }
    // Deletes two tables one after the other, to see both what is shown when another is left and
    // what remains when none is.
    void exclusao()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        QVERIFY(tabela(amb, QStringLiteral("202401")));
        QVERIFY(tabela(amb, QStringLiteral("202402")));
        Tela t(kFolha);
        ABRE(t);
        QCOMPARE(t.habilitados(), kNavegando);
        // An answer is queued for each F4, as each deletion asks again.
        amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_F4);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Deseja Realmente Excluir Este Registro?"));
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Exclusão de Registro!"));
        // The later table was shown and deleted, so the earlier one takes its place.
        QCOMPARE(mes(t), QStringLiteral("01/2024"));
        amb.caixas.answer(MsgAnswer::Yes);
        t.tecla(Qt::Key_F4);
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Tabela_Folha")), 0);
        // With no table left the month shows its bare prompts, and the controls are those of a
        // register opened on an empty table.
        QCOMPARE(mes(t), QStringLiteral("__/____"));
        QCOMPARE(t.texto("txt_salario_minimo"), QString());
        QCOMPARE(t.habilitados(), kTabelaVazia);
    }
};

QTEST_MAIN(TstTabelaFolha)
#include "tst_tabela_folha.moc"
