#pragma once
// What the register screen tests share: a scratch database installed as the
// run's data-access object, scripted message boxes, and a register screen
// opened as the launcher opens it, driven by key presses sent to its window.
#include "data/acesso.h"
#include "data/database.h"
#include "data/entities.h"
#include "modalwatch.h"
#include "screens/framework/cadastro.h"
#include "screens/registry.h"
#include "scriptedmessages.h"
#include "services/globals.h"
#include "testdb.h"
#include "ui/grid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>
#include <QWindow>
#include <memory>

namespace regtest {

using qpx::test::ScratchDatabase;

// The run as a register sees it: the database, company 1, scripted boxes.
struct Ambiente
{
    explicit Ambiente(ScratchDatabase& db, qint16 empresa = 1) : banco(db)
    {
        qpx::globals() = qpx::GlobalState{};
        qpx::globals().DadosChamada.Empresa = empresa;
        qpx::defineAcessoDados(&db.db());
        db.db().setAuditContext(qpx::test::testAuditContext(empresa));
    }
    ~Ambiente() { qpx::defineAcessoDados(nullptr); }

    // Stores a record through the register's entity object; false with the
    // reason in `erro` when refused.
    bool grava(const QString& tabela, const QVariantMap& valores)
    {
        auto e = qpx::makeEntity(banco.db(), tabela);
        for (auto it = valores.begin(); it != valores.end(); ++it)
            if (!e->setValue(it.key(), it.value())) {
                erro = e->lastError();
                return false;
            }
        if (!e->Inclui()) {
            erro = e->lastError();
            return false;
        }
        return true;
    }
    // Codes 1..n named "Nome 001".. in reverse alphabetical order of code, so
    // that key order and name order differ.
    bool bancos(const QList<int>& codigos)
    {
        for (int c : codigos)
            if (!grava(QStringLiteral("Bancos"),
                       {{QStringLiteral("Codigo"), c},
                        {QStringLiteral("Nome"), QStringLiteral("Banco %1").arg(1000 - c)}}))
                return false;
        return true;
    }
    int conta(const QString& sql, const QVariantList& valores = {})
    {
        auto q = banco.db().run(sql, valores);
        return q && q->next() ? q->value(0).toInt() : -1;
    }

    ScratchDatabase& banco;
    qpx::test::ScriptedMessages caixas;
    QString erro;
};

// A register screen, shown and active.
class Tela
{
  public:
    explicit Tela(const QString& programa)
    {
        const qpx::screens::Fabrica f = qpx::screens::fabricaDe(programa);
        if (f) w.reset(f());
    }
    explicit Tela(const qpx::screens::CadastroDecl& d) : w(new qpx::screens::Cadastro(d)) {}
    explicit Tela(QWidget* tela) : w(tela) {}

    bool abre()
    {
        if (!w) return false;
        w->show();
        QApplication::setActiveWindow(w.get());
        const bool ativa = QTest::qWaitForWindowActive(w.get());
        QCoreApplication::processEvents();
        return ativa;
    }
    qpx::screens::Cadastro* cadastro() const
    {
        return qobject_cast<qpx::screens::Cadastro*>(w.get());
    }
    int modo() const { return int(cadastro()->modo()); }

    QLineEdit* txt(const QString& nome) const { return w->findChild<QLineEdit*>(nome); }
    QString texto(const QString& nome) const { return txt(nome)->text(); }
    QAbstractButton* cmd(const QString& nome) const { return w->findChild<QAbstractButton*>(nome); }
    QWidget* filho(const QString& nome) const { return w->findChild<QWidget*>(nome); }
    qpx::ui::GridView* grade() const { return w->findChild<qpx::ui::GridView*>("MSFlexGrid"); }
    qpx::ui::GridModel* modelo() const { return grade()->gridModel(); }

    // Key presses arrive as the window system delivers them: to the window,
    // which gives them to the focused control.
    void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(w->windowHandle(), k, m);
    }
    void digita(const QString& s)
    {
        for (QChar c : s) {
            if (c.unicode() < 0x80)
                QTest::keyClick(w->windowHandle(), c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, w->windowHandle(), Qt::Key(c.toUpper().unicode()),
                                    QString(c), Qt::NoModifier);
        }
    }
    QString foco() const
    {
        QWidget* f = QApplication::focusWidget();
        return f ? f->objectName() : QString();
    }
    // The buttons a user can press now, by object name.
    QStringList habilitados() const
    {
        QStringList out;
        for (const char* n :
             {"cmd_novo", "cmd_alterar", "cmd_excluir", "cmd_sair", "cmd_primeiro", "cmd_anterior",
              "cmd_proximo", "cmd_ultimo", "cmd_ok", "cmd_cancelar"}) {
            QAbstractButton* b = cmd(QLatin1String(n));
            if (b && b->isVisibleTo(w.get()) && b->isEnabled()) out << QLatin1String(n);
        }
        return out;
    }
    // Types `texto` into a field reached as the user reaches it, over what it
    // held, and leaves it with Tab.
    void preenche(const QString& controle, const QString& texto)
    {
        cadastro()->foca(controle);
        tecla(Qt::Key_End);
        tecla(Qt::Key_Home, Qt::ShiftModifier);
        tecla(Qt::Key_Delete);
        digita(texto);
        tecla(Qt::Key_Tab);
    }
    void clicaLinha(int linha)
    {
        const QRect r = grade()->visualRect(modelo()->index(linha, 0));
        QTest::mouseClick(grade()->viewport(), Qt::LeftButton, {}, r.center());
    }

    std::unique_ptr<QWidget> w;
};

inline const QStringList kNavegando = {"cmd_novo",     "cmd_alterar",  "cmd_excluir", "cmd_sair",
                                       "cmd_primeiro", "cmd_anterior", "cmd_proximo", "cmd_ultimo"};
inline const QStringList kTabelaVazia = {"cmd_novo", "cmd_sair"};
// The screens of the screen table that are forms, not registers: one record
// always editable, or a menu editor; they have no modes to drive.
inline bool ehFormulario(const char* programa)
{
    return QByteArrayView(programa) == "cadastro_configuracao" ||
           QByteArrayView(programa) == "cadastro_menu";
}
inline const QStringList kEditando = {"cmd_ok", "cmd_cancelar"};

// Another register opened over this one, in which the user changes the company
// and leaves with Escape; false when it could not be driven so or this one
// did not become active again.
inline bool mudaEmpresaEmOutroCadastro(Tela& t, const QString& programa, int empresa)
{
    const qpx::test::ModalWatch vigia(
        [](QWidget* outra) { return QTest::qWaitForWindowActive(outra, 1000); },
        [empresa](QWidget* outra) {
            qpx::globals().DadosChamada.Empresa = empresa;
            QTest::keyClick(outra->windowHandle(), Qt::Key_Escape);
        },
        qpx::test::ModalWatch::Repeat::Yes);
    if (!qpx::screens::Cadastro::abreModal(programa) || vigia.gaveUp()) return false;
    QApplication::setActiveWindow(t.w.get());
    if (!QTest::qWaitForWindowActive(t.w.get())) return false;
    QCoreApplication::processEvents();
    return true;
}

} // namespace regtest

// Opens `tela` (a regtest::Tela) or ends the test.
#define ABRE(tela) QVERIFY2((tela).abre(), "the register screen did not open")
