#pragma once
// A form screen: one set of values edited as a whole, not a register of
// records. No modes, grid, navigation, New or Delete; its fields are
// editable at all times and it has only the buttons it declares itself. It is
// built from the same declarations as a register (construcao.h), loads and
// activates as every screen does (ativacao.h), moves on with Enter and runs
// its own steps on entering and leaving a field.
#include "screens/framework/ativacao.h"
#include "screens/framework/campo.h"
#include "screens/framework/declaracao.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QTabWidget;

namespace qpx::screens {

struct FormularioDecl
{
    QString programa;    // screen and object name; names its title in the screen table
    QString titulo = {}; // empty: the screen table's
    int largura = 6135, altura = 4695;
    bool bordaFixa = false;
    PaginasDecl paginas;
    QList<QuadroDecl> quadros; // every field, label and control sits in one of them
    QList<RotuloDecl> rotulos;
    QStringList rotulosClicaveis; // the labels a click on which runs `rotuloClicado`
    QList<CampoDecl> campos;      // in the order Enter moves through them
    // Where Enter goes from the last field.
    QString aposUltimo = QStringLiteral("cmd_ok");
};

class Formulario : public QWidget
{
    Q_OBJECT
  public:
    explicit Formulario(FormularioDecl declaracao, QWidget* parent = nullptr);
    ~Formulario() override;

    const FormularioDecl& declaracao() const { return m_decl; }
    Campo* campo(const QString& controle) const;
    QWidget* controle(const QString& nome) const;
    // Puts the focus on a control, turning first to the tab page that holds it.
    void foca(QWidget* w, Qt::FocusReason motivo = Qt::OtherFocusReason);
    void foca(const QString& controle);
    // Runs a user action: a failed query is shown ("Erro de Consulta") and
    // nothing else changes.
    void executa(const std::function<void()>& acao);

  protected:
    virtual void Carrega(); // arrow pointer, centred, lists filled
    virtual void Ativacao() {}
    virtual void EncerraCadastro() {}
    virtual void entrouNoCampo(Campo&) {}
    // False puts the focus back on the field (after the step's own message).
    virtual bool saiuDoCampo(Campo&) { return true; }
    // A key the screen takes before its controls (function keys); true: taken.
    virtual bool teclaDaTela(QKeyEvent*) { return false; }
    // Where Enter moves from the field; empty: as declared.
    virtual QString destinoDoEnter(const Campo&) const { return {}; }
    virtual void rotuloClicado(const QString&) {}

    QTabWidget* paginas() const { return m_paginas; }

    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

  private:
    Campo* campoDoWidget(const QObject* obj) const;
    void focoMudou(QWidget* agora);
    bool enter(QObject* obj, QKeyEvent* e);

    FormularioDecl m_decl;
    ControleAtivacao m_controleAtivacao{this, [this] { executa([this] { Carrega(); }); },
                                        [this] { executa([this] { Ativacao(); }); }};
    QTabWidget* m_paginas = nullptr;
    std::vector<std::unique_ptr<Campo>> m_campos;
    Campo* m_campoComFoco = nullptr;
    bool m_encerrada = false;
};

} // namespace qpx::screens
