// Random conditions in every lookup, on each engine: a field and an operator
// picked by the arrows, then random text (quotes, SQL's own signs, wildcards,
// accented letters, over-long runs) searched with Enter. The lookup never
// crashes, answers with rows or the program's own message, and stays open
// and usable.
#include "screens/registry.h"
#include "tst_lookup_fixture.h"

#include <QRandomGenerator>

using namespace lookuptest;

namespace {

const QString kAlfabeto = QStringLiteral("aZ09 '\";--%_\\/*()=<>,.:çÇãé?!@#&[]{}|^~`$+");

QString lixo(QRandomGenerator& rng)
{
    QString s;
    const int n = rng.bounded(8) == 0 ? 300 : 1 + int(rng.bounded(20));
    for (int i = 0; i < n; ++i)
        s += kAlfabeto[int(rng.bounded(kAlfabeto.size()))];
    return s;
}

} // namespace

class TstLookupGarbage : public QObject
{
    Q_OBJECT

  private slots:
    void randomConditions_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("consulta");
        for (const QString& engine : qpx::test::engines())
            for (const auto& t : qpx::screens::telas())
                if (t.cria && t.tabela.isEmpty())
                    QTest::newRow(qPrintable(engine + u' ' + QLatin1String(t.programa)))
                        << engine << QString::fromLatin1(t.programa);
    }
    void randomConditions()
    {
        QFETCH(QString, engine);
        QFETCH(QString, consulta);
        LOOKUP_AMBIENTE(engine);
        Tela t(consulta);
        QVERIFY2(t.abre(), "the lookup did not open");
        amb.caixas.clear();
        QRandomGenerator rng(qHash(consulta) ^ 27);
        QComboBox* campos = t.cbo(QStringLiteral("cbo_campo"));
        QComboBox* operadores = t.cbo(QStringLiteral("cbo_operador"));
        QVERIFY(campos && operadores && campos->count() > 0 && operadores->count() > 0);
        int buscas = 0, mensagens = 0;
        for (int i = 0; i < 12; ++i) {
            const QString campo = campos->itemText(int(rng.bounded(campos->count())));
            const QString operador = operadores->itemText(int(rng.bounded(operadores->count())));
            const QString texto = lixo(rng);
            QVERIFY2(t.pesquisa(campo, operador, texto),
                     qPrintable(campo + u' ' + operador + u' ' + texto));
            QVERIFY(t.aberta());
            QVERIFY(t.linhas() >= 0);
            for (const auto& m : amb.caixas.shown)
                QVERIFY2(!m.text.trimmed().isEmpty(), "a message box without text");
            mensagens += int(amb.caixas.shown.size());
            amb.caixas.clear();
            ++buscas;
        }
        qInfo("%s: %d random searches, %d messages", qPrintable(consulta), buscas, mensagens);
    }
};

QTEST_MAIN(TstLookupGarbage)
#include "tst_lookup_garbage.moc"
