// Random text typed into every field of every register, on each engine: a new
// record filled with letters, digits, quotes, SQL's own signs and accented
// letters, then Ok. The screen never crashes; the Ok either stores one record
// or is refused with a message, the table holds what it held plus at most
// that record, and every stored row still reads back.
#include "data/demo.h"
#include "data/entities.h"
#include "rowvalues.h"
#include "tst_register_fixture.h"

#include <QRandomGenerator>

using namespace regtest;

namespace {

const QString kAlfabeto = QStringLiteral("aZ09 '\";--%_\\/*()=<>,.:çÇãÁé?!@#&[]{}|^~`$");

QString lixo(QRandomGenerator& rng)
{
    QString s;
    const int n = 1 + int(rng.bounded(24));
    for (int i = 0; i < n; ++i)
        s += kAlfabeto[int(rng.bounded(kAlfabeto.size()))];
    return s;
}

} // namespace

class TstRegisterGarbage : public QObject
{
    Q_OBJECT

  private slots:
    void randomTextInEveryField_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("programa");
        for (const QString& engine : qpx::test::engines())
            for (const auto& t : qpx::screens::telas())
                if (t.cria && !t.tabela.isEmpty() && qpx::findTable(t.tabela) &&
                    !ehFormulario(t.programa))
                    QTest::newRow(qPrintable(engine + u' ' + QLatin1String(t.programa)))
                        << engine << QString::fromLatin1(t.programa);
    }
    void randomTextInEveryField()
    {
        QFETCH(QString, engine);
        QFETCH(QString, programa);
        QPX_SCRATCH_DATABASE(db, engine);
        QString erro;
        QVERIFY2(qpx::loadDemoData(db.db(), &erro), qPrintable(erro));
        Ambiente amb(db);
        const qpx::TableDecl& t = *qpx::findTable(qpx::screens::telaDe(programa)->tabela);
        const auto antes = qpx::test::storedRows(db.db(), t, &erro);
        QVERIFY2(erro.isEmpty(), qPrintable(erro));

        Tela tela(programa);
        ABRE(tela);
        amb.caixas.clear();
        QRandomGenerator rng(qHash(programa) ^ 27);
        int campos = 0;
        for (int rodada = 0; rodada < 2; ++rodada) {
            tela.tecla(Qt::Key_F2);
            if (tela.modo() != 1) {
                // A register that refuses new records here says why.
                QVERIFY(!amb.caixas.shown.isEmpty());
                break;
            }
            for (QLineEdit* e : tela.w->findChildren<QLineEdit*>()) {
                if (!e->isVisible() || !e->isEnabled() || e->isReadOnly()) continue;
                // Each field gets focus as a click gives it, then the text.
                e->setFocus(Qt::MouseFocusReason);
                if (QApplication::focusWidget() != e) continue;
                QTest::keyClick(tela.w->windowHandle(), Qt::Key_A, Qt::ControlModifier);
                tela.digita(lixo(rng));
                ++campos;
            }
            amb.caixas.answer(qpx::MsgAnswer::Yes);
            tela.tecla(Qt::Key_F11);
            if (tela.modo() != 0) {
                // Refused: the reason was shown; leave the new record.
                QVERIFY(!amb.caixas.shown.isEmpty());
                amb.caixas.answers = {qpx::MsgAnswer::Yes, qpx::MsgAnswer::Yes};
                tela.tecla(Qt::Key_F12);
                if (tela.modo() != 0) tela.tecla(Qt::Key_Escape);
            }
            for (const auto& m : amb.caixas.shown)
                QVERIFY2(!m.text.trimmed().isEmpty(), "a message box without text");
            amb.caixas.clear();
            amb.caixas.answers.clear();
        }
        const auto depois = qpx::test::storedRows(db.db(), t, &erro);
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        qInfo("%s: %d fields typed into; %lld records before, %lld after", qPrintable(programa),
              campos, qlonglong(antes.size()), qlonglong(depois.size()));
        QVERIFY(depois.size() >= antes.size());
        QVERIFY(depois.size() <= antes.size() + 2);
        // What was there is still there, unchanged.
        for (auto it = antes.begin(); it != antes.end(); ++it)
            QCOMPARE(depois.value(it.key()), it.value());
    }
};

QTEST_MAIN(TstRegisterGarbage)
#include "tst_register_garbage.moc"
