#pragma once
// What the customer and supplier register tests share beyond the register
// fixture: what a field shows, the lists that open by themselves, and a search
// in the register's lookup opened by F5.
#include "modalwatch.h"
#include "screens/lookup/consulta.h"
#include "tst_register_fixture.h"
#include "ui/textfield.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <functional>

namespace pessoastest {

using regtest::Tela;

// What a field shows: a masked one with its free places, a label its text.
inline QString visto(const Tela& t, const QString& nome)
{
    if (auto* m = t.w->findChild<qpx::ui::MaskedEdit*>(nome)) return m->maskedText();
    if (auto* l = t.w->findChild<QLabel*>(nome)) return l->text();
    return t.texto(nome);
}

// The control that has the focus in the register's window, also while a list
// shows its popup.
inline QString foco(const Tela& t)
{
    QWidget* f = t.w->focusWidget();
    return f ? f->objectName() : QString();
}

// Ok (F11) pressed before each field is filled, in the register's order: each
// press stops at the next field missing, with its message titled "Atenção!",
// the focus on it and the mode kept; then the step fills it.
struct PassoValidacao
{
    const char* mensagem;
    const char* campo;
    std::function<void()> preenche;
};

inline void confirmaCampoACampo(Tela& t, qpx::test::ScriptedMessages& caixas,
                                const QList<PassoValidacao>& passos)
{
    for (const PassoValidacao& passo : passos) {
        caixas.clear();
        t.tecla(Qt::Key_F11);
        QCOMPARE(caixas.shown.size(), 1);
        QCOMPARE(caixas.lastText(), QString::fromUtf8(passo.mensagem));
        QCOMPARE(caixas.lastTitle(), QStringLiteral("Atenção!"));
        QCOMPARE(foco(t), QLatin1String(passo.campo));
        QCOMPARE(t.modo(), 1);
        passo.preenche();
    }
}

// A list opened by itself on entry: the n-th item chosen in its popup, which
// has the keyboard while it is open. The Enter that chooses also moves on, as
// out of any field: true once the popup has closed and the focus left the list
// (a list it comes to may open in its turn).
inline bool escolheNoPopup(int n)
{
    if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; })) return false;
    const QPointer<QWidget> popup = QApplication::activePopupWidget();
    const QPointer<QWidget> lista = popup->parentWidget();
    QWindow* janela = popup->windowHandle();
    QTest::keyClick(janela, Qt::Key_Home);
    for (int i = 0; i < n; ++i)
        QTest::keyClick(janela, Qt::Key_Down);
    QTest::keyClick(janela, Qt::Key_Return);
    return QTest::qWaitFor(
        [&] { return (!popup || !popup->isVisible()) && lista && !lista->hasFocus(); });
}

// The popup of a list that opened as the focus came to it, closed with Escape,
// which closes the list alone: the register's keys then reach it again.
inline bool fechaPopup()
{
    if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; })) return false;
    QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_Escape);
    return QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; });
}

// F5 on the register, then in its lookup, by keys: the field and operator
// chosen with the arrows, the condition typed, Enter to search, Enter on the
// first row found. The first column of the rows found, or why nothing was.
struct Achados
{
    QStringList codigos;
    QString erro;
};

inline Achados pesquisaPorF5(Tela& t, const QString& campo, const QString& operador,
                             const QString& condicao)
{
    Achados out;
    auto condicaoDe = [](QWidget* w) {
        return w->findChild<QLineEdit*>(QStringLiteral("txt_condicao"));
    };
    const qpx::test::ModalWatch vigia(
        [&](QWidget* w) {
            // Its activation ends with the focus in the condition.
            return qobject_cast<qpx::lookup::Consulta*>(w) && condicaoDe(w) &&
                   QTest::qWaitForWindowActive(w, 1000) && condicaoDe(w)->hasFocus();
        },
        [&](QWidget* w) {
            auto* tela = qobject_cast<qpx::lookup::Consulta*>(w);
            auto* txt = condicaoDe(w);
            QPointer<qpx::lookup::Consulta> viva(tela);
            QWindow* janela = tela->windowHandle();
            auto escolhe = [&](const char* nome, const QString& item) {
                auto* lista = tela->findChild<QComboBox*>(QLatin1String(nome));
                lista->setFocus(Qt::TabFocusReason);
                QTest::keyClick(janela, Qt::Key_Home);
                for (int i = 0; i < lista->count() && lista->currentText() != item; ++i)
                    QTest::keyClick(janela, Qt::Key_Down);
                QTest::keyClick(janela, Qt::Key_Return);
                return lista->currentText() == item;
            };
            if (!escolhe("cbo_campo", campo) || !escolhe("cbo_operador", operador) ||
                !txt->hasFocus()) {
                out.erro = QStringLiteral("the condition could not be composed");
                QTest::keyClick(janela, Qt::Key_Escape);
                return;
            }
            QTest::keyClick(janela, Qt::Key_Backspace); // the text is selected: this empties it
            for (QChar c : condicao)
                QTest::keyClick(janela, c.toLatin1());
            QTest::keyClick(janela, Qt::Key_Return);
            auto* grade = tela->findChild<qpx::ui::GridView*>(QStringLiteral("MSFlexGrid"));
            for (int r = 0; r < grade->model()->rowCount(); ++r) {
                const QString c = grade->model()->index(r, 0).data().toString();
                if (!c.isEmpty()) out.codigos << c;
            }
            grade->setFocus();
            QTest::keyClick(grade, Qt::Key_Return);
            if (viva && viva->isVisible()) QTest::keyClick(janela, Qt::Key_Escape);
        });
    t.tecla(Qt::Key_F5);
    if (vigia.gaveUp())
        out.erro = QStringLiteral("the lookup did not get ready");
    else if (!QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }))
        out.erro = QStringLiteral("the lookup did not close");
    QApplication::setActiveWindow(t.w.get());
    QCoreApplication::processEvents();
    return out;
}

} // namespace pessoastest
