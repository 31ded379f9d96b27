// The register's screen built from its declaration: frames, tab pages, free
// labels, fields, grid and buttons, and the lookup of its controls by name.
#include "screens/framework/cadastro.h"

#include "screens/framework/construcao.h"
#include "screens/framework/gradecadastro.h"
#include "ui/grid.h"
#include "ui/picturebutton.h"
#include "ui/textfield.h"
#include "ui/units.h"

#include <QGroupBox>
#include <QTabWidget>

namespace qpx::screens {

// The parent widget owns the button. The object name matters as much as the picture: liga and
// botao find the button by it later.
ui::PictureButton* Cadastro::criaBotao(QWidget* pai, const char* nome, const char* figura,
                                       const QString& legenda, const QString& dica)
{
    auto* b = new ui::PictureButton(QLatin1String(figura), legenda, dica, pai);
    b->setObjectName(QLatin1String(nome));
    return b;
}

// Connects a button to a member function by the button's object name, so the button must already
// exist under this screen. The action runs inside executa, like the other handlers set up here,
// and is not called directly.
void Cadastro::liga(const char* nome, void (Cadastro::*acao)())
{
    connect(botao(QLatin1String(nome)), &QAbstractButton::clicked, this,
            [this, acao] { executa([this, acao] { (this->*acao)(); }); });
}

// An empty name stands for the data frame. Other names are searched among the screen's children,
// so a frame has to be built before anything that is placed in it, and an unknown name gives
// nullptr.
QWidget* Cadastro::paiDe(const QString& quadro) const
{
    if (quadro.isEmpty()) return m_dados;
    return findChild<QWidget*>(quadro);
}

void Cadastro::montaTela()
{
    // First of all: the grid's first page is then read while the controls are made.
    std::unique_ptr<GradeCadastro::LeituraAntecipada> leitura;
    // A register declared without grid columns has no grid, so nothing is read ahead; the same
    // test further down decides whether the grid is made.
    if (!m_decl.grade.colunas.isEmpty())
        leitura = GradeCadastro::leAntecipado(m_decl.grade, porEmpresa());
    ui::setupScreen(this, m_decl.programa, m_decl.titulo, m_decl.largura, m_decl.altura);
    // The listed hints leave out the minimise and maximise buttons. Qt hides a visible window when
    // its flags change, so they are set here, while the screen is being built.
    if (m_decl.bordaFixa)
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    // The order counts from here on: the data frame may sit on a tab page, declared frames may
    // too, and fields look up their frames by name through paiDe. Pages therefore come first, then
    // frames, then fields.
    montaPaginas();
    const int pagina = m_decl.paginas.paginaDados;
    m_dados = new QGroupBox(m_paginas && pagina >= 0 ? m_paginas->widget(pagina) : this);
    m_dados->setObjectName(m_decl.quadroDados);
    posiciona(m_dados, m_decl.dados);
    // Fields take input only in modes 1 and 2.
    m_dados->setEnabled(false);
    // The data frame joins the same list as the declared frames, each paired with the modes it
    // belongs to.
    m_quadros.append({m_dados, kEmEdicao});
    montaLayout();
    montaCampos();
    montaGradesItens();

    if (!m_decl.grade.colunas.isEmpty()) {
        // The grid hands over the texts of a row through the callback, which passes them to
        // linhaDaGrade inside executa. The view and model pointers kept afterwards come from this
        // object.
        m_gradeCadastro = new GradeCadastro(
            m_decl.grade, porEmpresa(), m_decl.chave.colunasGrade, this,
            [this](const QStringList& textos) { executa([&] { linhaDaGrade(textos); }); });
        m_grade = m_gradeCadastro->view();
        m_modelo = m_gradeCadastro->modelo();
        // Hands the read started at the top of this method to the grid; leitura holds nothing
        // after the move.
        m_gradeCadastro->adotaLeitura(std::move(leitura));
    }
    montaBotoes();
}

void Cadastro::montaPaginas()
{
    m_paginas = screens::montaPaginas(this, m_decl.paginas);
}

void Cadastro::montaLayout()
{
    for (const QuadroDecl& q : m_decl.quadros)
        m_quadros.append({montaQuadro(this, m_paginas, q), q.modos});
    for (const RotuloDecl& r : m_decl.rotulos) {
        std::function<void()> clique;
        // The handler is copied into the lambda, so the label's click does not depend on the
        // loop's reference. Without a handler, clique stays empty and montaRotulo receives an
        // empty function.
        if (r.aoClicar) clique = [this, f = r.aoClicar] { executa([this, &f] { f(*this); }); };
        montaRotulo(paiDe(r.quadro), r, std::move(clique));
    }
}

void Cadastro::montaCampos()
{
    m_campos = screens::montaCampos(m_decl.campos, [this](const QString& q) { return paiDe(q); });
    // m_campos owns the fields, while m_nome and the key fields below are plain pointers into it.
    // Replacing an entry of m_campos would leave them dangling.
    for (const auto& c : m_campos)
        if (c->nome() == m_decl.campoNome) m_nome = c.get();
    // Runs after m_campos is filled, because campo searches that list; the key fields keep the
    // order of the declaration.
    for (const QString& c : m_decl.chave.campos)
        m_chaveCampos << campo(c);
}

void Cadastro::montaBotoes()
{
    const BotoesDecl& b = m_decl.botoes;
    // The main buttons share one top and one size; only the left position comes from each
    // declaration.
    auto linha = [&](ui::PictureButton* botao, int esquerda) {
        ui::place(botao, esquerda, b.topo, 795, 855);
    };
    linha(criaBotao(this, "cmd_novo", "new", QStringLiteral("&Novo"),
                    QStringLiteral("Cria um novo registro.")),
          b.novo);
    linha(criaBotao(this, "cmd_alterar", "alter", QStringLiteral("&Alterar"),
                    QStringLiteral("Altera o registro atual.")),
          b.alterar);
    linha(criaBotao(this, "cmd_excluir", "delete", QStringLiteral("&Excluir"),
                    QStringLiteral("Exclui o registro atual.")),
          b.excluir);
    // A negative position means the register has no search button. The click is connected inside
    // the branch because liga would find no button otherwise.
    if (b.pesquisa >= 0) {
        linha(criaBotao(this, "cmd_pesquisa", "search", QStringLiteral("&Pesquisa"),
                        QStringLiteral("Pesquisa um registro específico.")),
              b.pesquisa);
        liga("cmd_pesquisa", &Cadastro::Pesquisa);
    }
    linha(criaBotao(this, "cmd_sair", "exit", QStringLiteral("&Sair"),
                    QStringLiteral("Sai e fecha esta janela.")),
          b.sair);

    m_move = new QGroupBox(this);
    m_move->setObjectName(QStringLiteral("frm_move"));
    ui::place(m_move, b.moveEsquerda, b.moveTopo, 2175, 975);
    struct Navegacao
    {
        const char* nome;
        const char* figura;
        int esquerda;
        const char* dica;
    };
    // These buttons are children of m_move, so their positions count from that frame and hiding it
    // hides all four.
    for (const Navegacao& n :
         {Navegacao{"cmd_primeiro", "first", 120, "Vai para o primeiro registro."},
          Navegacao{"cmd_anterior", "previous", 600, "Vai para o registro anterior."},
          Navegacao{"cmd_proximo", "next", 1200, "Vai para o próximo registro."},
          Navegacao{"cmd_ultimo", "last", 1680, "Vai para o último registro."}})
        ui::place(criaBotao(m_move, n.nome, n.figura, {}, QString::fromUtf8(n.dica)), n.esquerda,
                  240, 375, 615);

    auto* ok = criaBotao(this, "cmd_ok", "ok", QStringLiteral("&Ok"),
                         QStringLiteral("Confirma o registro atual."));
    linha(ok, b.ok);
    auto* cancelar = criaBotao(this, "cmd_cancelar", "cancel", QStringLiteral("&Cancelar"),
                               QStringLiteral("Cancela o registro atual."));
    linha(cancelar, b.cancelar);
    // Ok and Cancelar lie where the navigation frame is: one or the other shows.
    ok->hide();
    cancelar->hide();

    for (const BotaoDecl& e : m_decl.botoesExtras) {
        // Here an empty frame name means the screen itself, not the data frame as in paiDe. A
        // child of the data frame would be disabled along with it outside editing.
        QWidget* pai = e.quadro.isEmpty() ? static_cast<QWidget*>(this) : paiDe(e.quadro);
        auto* extra = new ui::PictureButton(e.figura, e.legenda, e.dica, pai);
        extra->setObjectName(e.nome);
        if (e.negrito) {
            QFont f = extra->font();
            f.setBold(true);
            extra->setFont(f);
        }
        posiciona(extra, e.pos);
        // The action is copied into the connection, and a button declared without one simply does
        // nothing when clicked.
        connect(extra, &QAbstractButton::clicked, this, [this, acao = e.acao] {
            if (acao) executa([this, &acao] { acao(*this); });
        });
    }

    // Connected only now because liga looks each button up by name, and all of them have been
    // created by this point.
    liga("cmd_novo", &Cadastro::novo);
    liga("cmd_alterar", &Cadastro::alterar);
    liga("cmd_excluir", &Cadastro::excluir);
    liga("cmd_sair", &Cadastro::sai);
    liga("cmd_primeiro", &Cadastro::primeiro);
    liga("cmd_anterior", &Cadastro::anterior);
    liga("cmd_proximo", &Cadastro::proximo);
    liga("cmd_ultimo", &Cadastro::ultimo);
    liga("cmd_ok", &Cadastro::confirma);
    liga("cmd_cancelar", &Cadastro::cancela);
    habilitaExtras();
}

// ---------------------------------------------------------------- controls by name

Campo* Cadastro::campo(const QString& controle) const
{
    // The name must match exactly, including case; the search by property in campoDeclaradoPara
    // ignores case instead.
    for (const auto& c : m_campos)
        if (c->nome() == controle) return c.get();
    return nullptr;
}

Campo* Cadastro::campoDeclaradoPara(const QString& propriedade) const
{
    for (const auto& c : m_campos)
        if (c->decl().propriedade.compare(propriedade, Qt::CaseInsensitive) == 0) return c.get();
    return nullptr;
}

QWidget* Cadastro::controle(const QString& nome) const
{
    // Declared fields come before other children, so a field's name leads to the widget it edits
    // with; buttons, frames and labels are then found by object name.
    if (Campo* c = campo(nome)) return c->widget();
    return findChild<QWidget*>(nome);
}

ui::TextField* Cadastro::campoTexto(const QString& controle) const
{
    Campo* c = campo(controle);
    // nullptr covers two cases: no such field, and a field whose widget is not a TextField, such
    // as a memo or a read-only label.
    return c ? qobject_cast<ui::TextField*>(c->widget()) : nullptr;
}

ui::PictureButton* Cadastro::botao(const QString& controle) const
{
    return findChild<ui::PictureButton*>(controle);
}

void Cadastro::foca(QWidget* w, Qt::FocusReason motivo)
{
    if (!w) return;
    // The pages are turned before the focus is set, since a widget on a hidden tab page cannot
    // take the keyboard until it is shown.
    viraPaginas(w, this);
    w->setFocus(motivo);
}

void Cadastro::foca(const QString& nome)
{
    // An unknown name ends as a null widget, which the other overload ignores.
    foca(controle(nome));
}

} // namespace qpx::screens
