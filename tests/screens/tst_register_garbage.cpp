// Random text typed into every field of every register, on each engine: a new
// record filled with letters, digits, quotes, SQL's own signs and accented
// letters, then Ok. The screen never crashes; the Ok either stores one record
// or is refused with a message, the table holds what it held plus at most
// that record, and every stored row still reads back. The form screens get
// the same text in every field, page after page, and their Ok.
#include "data/demo.h"
#include "data/entities.h"
#include "tst_register_faults.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>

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

// Random text into every field of the screen that takes it now, each given
// the focus as a click gives it, page after page (each tab clicked); how many
// fields took it.
int digitaLixo(Tela& tela, QRandomGenerator& rng)
{
    QSet<QLineEdit*> feitos;
    const auto pagina = [&] {
        for (QLineEdit* e : tela.w->findChildren<QLineEdit*>()) {
            if (feitos.contains(e) || !e->isVisible() || !e->isEnabled() || e->isReadOnly())
                continue;
            e->setFocus(Qt::MouseFocusReason);
            if (QApplication::focusWidget() != e) continue;
            QTest::keyClick(tela.w->windowHandle(), Qt::Key_A, Qt::ControlModifier);
            tela.digita(lixo(rng));
            feitos.insert(e);
        }
    };
    pagina();
    for (QTabWidget* abas : tela.w->findChildren<QTabWidget*>())
        for (int i = 0; i < abas->count(); ++i) {
            QTabBar* barra = abas->tabBar();
            QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
            pagina();
        }
    return int(feitos.size());
}

} // namespace

class TstRegisterGarbage : public QObject
{
    Q_OBJECT

    // A form screen: random text into every field, twice, each round
    // followed by the store action the screen has by key (the configuration's
    // Ok; the personal menu stores only from its trees, so its user code is
    // left with Tab). Ok either stores or says why; no other table changes.
    void lixoNoFormulario(ScratchDatabase& db, Ambiente& amb, const QString& programa)
    {
        qpx::globals().DadosChamada.Usuario = 1;
        Tela tela(programa);
        ABRE(tela);
        amb.caixas.clear();
        // The configuration's Ok may store what was typed, if it reads as
        // values; the rest, and every table of the personal menu, stays.
        const QString propria = programa == QLatin1String("cadastro_configuracao")
                                    ? QStringLiteral("Configuracao ")
                                    : QString();
        const auto outras = [&] {
            QStringList linhas = fotografia(db.db()).split(u'\n');
            if (!propria.isEmpty())
                linhas.removeIf([&](const QString& l) { return l.startsWith(propria); });
            return linhas;
        };
        const QStringList antes = outras();
        QRandomGenerator rng(qHash(programa) ^ 27);
        int campos = 0;
        for (int rodada = 0; rodada < 2; ++rodada) {
            campos += digitaLixo(tela, rng);
            amb.caixas.answer(qpx::MsgAnswer::Yes);
            tela.tecla(programa == QLatin1String("cadastro_configuracao") ? Qt::Key_F11
                                                                          : Qt::Key_Tab);
            for (const auto& m : amb.caixas.shown)
                QVERIFY2(!m.text.trimmed().isEmpty(), "a message box without text");
            amb.caixas.clear();
            amb.caixas.answers.clear();
        }
        qInfo("%s: %d fields typed into", qPrintable(programa), campos);
        QVERIFY(tela.w->isVisible());
        QCOMPARE(outras(), antes);
    }

  private slots:
    void randomTextInEveryField_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("programa");
        for (const QString& engine : qpx::test::engines())
            for (const QString& p : cadastros() + cadastros(true))
                QTest::newRow(qPrintable(engine + u' ' + p)) << engine << p;
    }
    void randomTextInEveryField()
    {
        QFETCH(QString, engine);
        QFETCH(QString, programa);
        QPX_SCRATCH_DATABASE(db, engine);
        QString erro;
        QVERIFY2(qpx::loadDemoData(db.db(), &erro), qPrintable(erro));
        Ambiente amb(db);
        if (ehFormulario(qPrintable(programa))) return lixoNoFormulario(db, amb, programa);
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
            campos += digitaLixo(tela, rng);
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
