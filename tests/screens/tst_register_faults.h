#pragma once
// What the fault tests of the registers share: the screens they run over,
// the refusals a screen showed, every table as text to compare before and
// after a fault, a record typed again by key presses into a new one, and the
// one store action each form screen has.
#include "data/entities.h"
#include "rowvalues.h"
#include "tst_register_fixture.h"
#include "ui/campos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <functional>

namespace regtest {

// The screens of the screen table with a table of their own, in its order:
// the registers, or the form screens.
inline QStringList cadastros(bool formularios = false)
{
    QStringList out;
    for (const auto& t : qpx::screens::telas())
        if (t.cria && !t.tabela.isEmpty() && qpx::findTable(t.tabela) &&
            ehFormulario(t.programa) == formularios)
            out << QString::fromLatin1(t.programa);
    return out;
}

// A data table of one column, "programa": the registers or the form screens.
inline void linhasDeTelas(bool formularios = false)
{
    QTest::addColumn<QString>("programa");
    for (const QString& p : cadastros(formularios))
        QTest::newRow(qPrintable(p)) << p;
}

// The boxes shown that asked nothing (refusals and errors), each as
// "title|text|details".
inline QStringList recusas(const qpx::test::ScriptedMessages& caixas)
{
    QStringList out;
    for (const auto& m : caixas.shown)
        if (m.icon != qpx::MsgIcon::Question) out << m.title + u'|' + m.text + u'|' + m.details;
    return out;
}

// A refusal that carries the reason a killed server gives.
inline bool falaDoServidor(const QString& recusa)
{
    for (const char* razao : {"connect", "gone away", "lost connection"})
        if (recusa.contains(QLatin1String(razao), Qt::CaseInsensitive)) return true;
    return false;
}

// Every table of the program (but `alem`), row by row: what a refused store
// must leave as it was, whichever tables it touches, the audit trail
// included unless `comTrilha` is false (after a store that went through and
// added its rows).
inline QString fotografia(qpx::Database& db, const QString& alem = {}, bool comTrilha = true)
{
    QStringList out;
    for (const qpx::TableDecl& t : qpx::schemaTables()) {
        if (t.name == alem || (!comTrilha && t.appendOnly)) continue;
        QString erro;
        const auto linhas = qpx::test::storedRows(db, t, &erro);
        if (!erro.isEmpty()) return t.name + QStringLiteral(": ") + erro;
        for (auto it = linhas.begin(); it != linhas.end(); ++it)
            out << t.name + u' ' + it.value().join(u';');
    }
    return out.join(u'\n');
}

// A record as a register shows it, field by field, to be typed again into a
// new record of a screen in inclusion as a user types it: the digits of
// masked fields, amounts without their thousands points, lists moved to the
// same line, boxes and options chosen the same.
class Retrato
{
  public:
    explicit Retrato(const Tela& t)
    {
        using qpx::screens::Tipo;
        for (const auto& d : t.cadastro()->declaracao().campos) {
            Valor v{d.controle, d.tipo};
            QWidget* w = t.cadastro()->controle(d.controle);
            if (auto* e = qobject_cast<QLineEdit*>(w))
                v.texto = e->text();
            else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
                v.texto = m->toPlainText();
            else if (auto* c = qobject_cast<QComboBox*>(w))
                v.linha = c->currentIndex(), v.texto = c->currentText();
            else if (auto* b = qobject_cast<QCheckBox*>(w))
                v.linha = b->isChecked() ? 1 : 0;
            else if (auto* o = qobject_cast<qpx::ui::OptionPair*>(w))
                v.linha = o->chosen();
            else
                continue;
            switch (d.tipo) {
            case Tipo::Mascara:
            case Tipo::Data:
            case Tipo::Hora:
            case Tipo::MesAno:
            case Tipo::Conta:
            case Tipo::Telefone:
                v.texto.removeIf([](QChar c) { return !c.isLetterOrNumber(); });
                break;
            case Tipo::Numero:
            case Tipo::Valor:
            case Tipo::Preco:
                v.texto.remove(u'.');
                break;
            default:
                break;
            }
            m_valores << v;
        }
    }

    // Into the screen `t`, in inclusion: each field that takes input gets the
    // focus as a click gives it, then the keys.
    void digita(Tela& t) const
    {
        for (const Valor& v : m_valores) {
            QWidget* w = t.cadastro()->controle(v.controle);
            // A field on another page gets it once its page is turned to.
            if (!w || !w->isEnabled()) continue;
            if (auto* o = qobject_cast<qpx::ui::OptionPair*>(w)) {
                if (v.linha < 0 || o->chosen() == v.linha) continue;
                w = o->button(v.linha);
            }
            t.cadastro()->foca(w, Qt::MouseFocusReason);
            if (!w->isVisible() || QApplication::focusWidget() != w) continue;
            if (auto* e = qobject_cast<QLineEdit*>(w)) {
                if (e->isReadOnly()) continue;
                QTest::keyClick(t.w->windowHandle(), Qt::Key_A, Qt::ControlModifier);
                if (v.texto.isEmpty())
                    t.tecla(Qt::Key_Delete);
                else
                    t.digita(v.texto);
            } else if (qobject_cast<QPlainTextEdit*>(w)) {
                QTest::keyClick(t.w->windowHandle(), Qt::Key_A, Qt::ControlModifier);
                t.digita(v.texto);
            } else if (auto* c = qobject_cast<QComboBox*>(w)) {
                if (c->currentIndex() != v.linha && v.linha >= 0) escolheLinha(t, v.linha);
                // A list that opened on getting the focus closes as it is.
                if (QWidget* aberta = QApplication::activePopupWidget())
                    QTest::keyClick(aberta, Qt::Key_Escape);
            } else if (auto* b = qobject_cast<QCheckBox*>(w)) {
                if (b->isChecked() != (v.linha == 1)) t.tecla(Qt::Key_Space);
            } else if (qobject_cast<QRadioButton*>(w)) {
                t.tecla(Qt::Key_Space);
            }
        }
    }

  private:
    struct Valor
    {
        QString controle;
        qpx::screens::Tipo tipo;
        QString texto = {};
        int linha = -1;
    };

    // A list without typing moves with the arrow keys, in its open part when
    // it opened on getting the focus.
    static void escolheLinha(Tela& t, int linha)
    {
        const auto tecla = [&t](Qt::Key k) {
            if (QWidget* aberta = QApplication::activePopupWidget())
                QTest::keyClick(aberta, k);
            else
                t.tecla(k);
        };
        tecla(Qt::Key_Home);
        for (int i = 0; i < linha; ++i)
            tecla(Qt::Key_Down);
        if (QApplication::activePopupWidget()) tecla(Qt::Key_Return);
    }

    QList<Valor> m_valores;
};

// One store action of a form screen, done as a user does it (answering Yes
// to the question it asks), and whether its change is in the database.
struct PassoFormulario
{
    const char* nome;
    std::function<void(Tela&, qpx::test::ScriptedMessages&)> faz;
    std::function<bool(qpx::Database&)> feito;
};

// Chooses a program in one of the personal menu's trees: the tree clicked,
// the item reached with the arrow keys, Enter.
inline void escolheNaArvore(Tela& t, const char* arvore, const QString& item)
{
    auto* a = t.w->findChild<QTreeWidget*>(QLatin1String(arvore));
    a->setFocus(Qt::MouseFocusReason);
    t.tecla(Qt::Key_Home);
    for (int i = 0; i < 40 && a->currentItem() && a->currentItem()->text(0) != item; ++i)
        t.tecla(Qt::Key_Down);
    if (a->currentItem() && a->currentItem()->text(0) == item) t.tecla(Qt::Key_Return);
}

// What the form screens store, on the demo set (the hand-off user 1, company
// 1): the configuration's Ok with another number of periods typed; a program
// put into the personal menu and another taken out of it.
inline QList<PassoFormulario> passosDoFormulario(const QString& programa)
{
    using Caixas = qpx::test::ScriptedMessages;
    const auto entrada = [](qpx::Database& db, const char* menu) {
        return qpx::makeEntity(db, u"Menu")
            ->Localiza({1, QStringLiteral("CA"), QString::fromUtf8(menu)});
    };
    if (programa == QLatin1String("cadastro_configuracao"))
        return {{"Ok",
                 [](Tela& t, Caixas&) {
                     t.w->findChild<QLineEdit*>(QStringLiteral("txt_quantidade_periodo"))
                         ->setFocus(Qt::MouseFocusReason);
                     QTest::keyClick(t.w->windowHandle(), Qt::Key_A, Qt::ControlModifier);
                     t.digita(QStringLiteral("7"));
                     t.tecla(Qt::Key_F11);
                 },
                 [](qpx::Database& db) {
                     auto e = qpx::makeEntity(db, u"Configuracao");
                     return e->Localiza({1}) && e->value(u"Quantidade de Periodos").toInt() == 7;
                 }}};
    return {{"program put into the menu",
             [](Tela& t, Caixas& caixas) {
                 caixas.answer(qpx::MsgAnswer::Yes);
                 escolheNaArvore(t, "outline_programa", QStringLiteral("Fornecedores"));
             },
             [entrada](qpx::Database& db) { return entrada(db, "Fornecedores"); }},
            {"program taken out of the menu",
             [](Tela& t, Caixas& caixas) {
                 caixas.answer(qpx::MsgAnswer::Yes);
                 escolheNaArvore(t, "outline_menu", QStringLiteral("Clientes"));
             },
             [entrada](qpx::Database& db) { return !entrada(db, "Clientes"); }}};
}

} // namespace regtest
