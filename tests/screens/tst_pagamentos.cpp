// The tax-rate, credit-card and cash-composition registers as a user meets
// them: the code proposed, the fields' display forms, the checks on Ok and
// what is stored, on SQLite and on MariaDB.
#include "data/entity.h"
#include "services/money.h"
#include "tst_register_fixture.h"

#include <QLabel>

using namespace regtest;
using qpx::Money;

namespace {

bool grava(Ambiente& amb, const char* tabela, const QVariantMap& valores)
{
    if (amb.grava(QLatin1String(tabela), valores)) return true;
    qWarning("%s", qPrintable(amb.erro));
    return false;
}

Money valor(const char* texto)
{
    return Money::fromDecimalString(QString::fromLatin1(texto)).value_or(Money());
}

} // namespace

class TstPagamentos : public QObject
{
    Q_OBJECT

  private slots:
    // New proposes the next code and starts at the fiscal code; the rate
    // takes its display form on leaving, beside its "%", and is stored as typed.
    void aliquota_data() { qpx::test::addEngineRows(); }
    void aliquota()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        for (int c : {1, 2})
            QVERIFY(
                grava(amb, "Aliquota",
                      {{QStringLiteral("Codigo"), c},
                       {QStringLiteral("Codigo Fiscal"), QStringLiteral("T%1").arg(c)},
                       {QStringLiteral("Nome"), QStringLiteral("ICMS %1").arg(c)},
                       {QStringLiteral("Aliquota do Imposto"), QVariant::fromValue(valor("12"))}}));
        Tela t(QStringLiteral("cadastro_aliquota"));
        ABRE(t);
        QCOMPARE(t.w->windowTitle(), QStringLiteral("Cadastro de Alíquota"));
        QCOMPARE(t.texto("txt_aliquota"), QStringLiteral("12"));
        t.tecla(Qt::Key_F2);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("03"));
        QCOMPARE(t.foco(), QStringLiteral("txt_codigo_fiscal"));
        t.digita(QStringLiteral("T3"));
        t.tecla(Qt::Key_Return);
        t.digita(QStringLiteral("ICMS 17%"));
        t.tecla(Qt::Key_Return);
        // Empty, the rate is no number: nothing is stored.
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Tipos incompatíveis."));
        QCOMPARE(t.modo(), 1);
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Aliquota")), 2);
        t.cadastro()->foca(QStringLiteral("txt_aliquota"));
        t.digita(QStringLiteral("17"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.texto("txt_aliquota"), QStringLiteral("17,00"));
        QCOMPARE(t.w->findChild<QLabel*>("lbl_porcento")->text(), QStringLiteral("%"));
        QCOMPARE(t.foco(), QStringLiteral("cmd_ok"));
        amb.caixas.clear();
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        auto e = qpx::makeEntity(db.db(), u"Aliquota");
        QVERIFY(e->Localiza({QString(), 3}));
        QCOMPARE(e->money(u"Aliquota do Imposto"), valor("17"));
        QCOMPARE(e->text(u"Codigo Fiscal"), QStringLiteral("T3"));
        QCOMPARE(t.modelo()->text(2, 0), QStringLiteral("3"));

        // The code check and the name question in mode 1.
        t.tecla(Qt::Key_F2);
        t.tecla(Qt::Key_Tab, Qt::ShiftModifier);
        t.digita(QStringLiteral("1"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Já existe alíquota cadastrada com este "
                                                       "código.\n\nMude o código informado."));
    }

    // A rate of 0 is refused; days typed "05" show "5"; First and Last on no
    // card say nothing.
    void cartao_data() { qpx::test::addEngineRows(); }
    void cartao()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        Tela t(QStringLiteral("cadastro_cartao"));
        ABRE(t);
        t.tecla(Qt::Key_F7);
        t.tecla(Qt::Key_F10);
        QCOMPARE(amb.caixas.shown.size(), 0);
        t.tecla(Qt::Key_F2);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("01"));
        QCOMPARE(t.foco(), QStringLiteral("txt_nome"));
        t.digita(QStringLiteral("Visa"));
        t.tecla(Qt::Key_Return);
        t.digita(QStringLiteral("0"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.texto("txt_taxa_custo"), QStringLiteral("0,00"));
        t.digita(QStringLiteral("05"));
        t.tecla(Qt::Key_Return);
        QCOMPARE(t.texto("txt_dias_prazo"), QStringLiteral("5"));
        t.tecla(Qt::Key_F11);
        QCOMPARE(amb.caixas.lastText(), QStringLiteral("Informe o taxa de custo."));
        QCOMPARE(amb.caixas.lastTitle(), QStringLiteral("Atenção!"));
        QCOMPARE(t.foco(), QStringLiteral("txt_taxa_custo"));
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Cartao_Credito")), 0);
        t.digita(QStringLiteral("2,5"));
        amb.caixas.clear();
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        auto e = qpx::makeEntity(db.db(), u"Cartao_Credito");
        QVERIFY(e->Localiza({1}));
        QCOMPARE(e->money(u"Taxa de Custo"), valor("2.5"));
        QCOMPARE(e->integer(u"Dias de Prazo"), 5);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("01"));
        QCOMPARE(t.texto("txt_taxa_custo"), QStringLiteral("2,50"));
    }

    // New proposes the same text for code and order; the order may be
    // changed; two items of the same order are both stored, and active.
    void composicaoCaixa_data() { qpx::test::addEngineRows(); }
    void composicaoCaixa()
    {
        QFETCH(QString, engine);
        QPX_SCRATCH_DATABASE(db, engine);
        Ambiente amb(db);
        for (int c = 1; c <= 4; ++c)
            QVERIFY(grava(amb, "Composicao_Caixa",
                          {{QStringLiteral("Codigo"), c},
                           {QStringLiteral("Nome"), QStringLiteral("Item %1").arg(c)},
                           {QStringLiteral("Ordem"), c}}));
        Tela t(QStringLiteral("cadastro_composicao_caixa"));
        ABRE(t);
        t.tecla(Qt::Key_F2);
        QCOMPARE(t.texto("txt_codigo"), QStringLiteral("05"));
        QCOMPARE(t.texto("txt_ordem"), QStringLiteral("05"));
        QCOMPARE(t.foco(), QStringLiteral("txt_nome"));
        t.digita(QStringLiteral("Vale"));
        t.tecla(Qt::Key_Return);
        t.digita(QStringLiteral("2")); // the order selects its text on entry
        t.tecla(Qt::Key_Return);
        t.digita(QStringLiteral("VAL"));
        t.tecla(Qt::Key_F11);
        QVERIFY2(amb.caixas.shown.isEmpty(), qPrintable(amb.caixas.lastText()));
        auto e = qpx::makeEntity(db.db(), u"Composicao_Caixa");
        QVERIFY(e->Localiza({5}));
        QCOMPARE(e->integer(u"Ordem"), 2);
        QCOMPARE(e->flag(u"Ativo"), true);
        QCOMPARE(amb.conta(QStringLiteral("SELECT COUNT(*) FROM Composicao_Caixa WHERE Ordem = 2")),
                 2);
        // Listed in their order.
        QCOMPARE(t.modelo()->text(0, 2), QStringLiteral("1"));
        QCOMPARE(t.modelo()->text(4, 2), QStringLiteral("4"));

        // Altered, the flag stays as it was.
        QVERIFY(
            db.db().run(QStringLiteral("UPDATE Composicao_Caixa SET Ativo = ? WHERE Codigo = 5"),
                        {db.db().dialect().boolValue(false)}));
        t.tecla(Qt::Key_F3);
        t.tecla(Qt::Key_End);
        t.digita(QStringLiteral(" 2"));
        t.tecla(Qt::Key_F11);
        QVERIFY(e->Localiza({5}));
        QCOMPARE(e->text(u"Nome"), QStringLiteral("Vale 2"));
        QCOMPARE(e->flag(u"Ativo"), false);
    }
};

QTEST_MAIN(TstPagamentos)
#include "tst_pagamentos.moc"
