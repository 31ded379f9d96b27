// The register's screen built from its declaration: frames, tab pages, free
// labels, fields, grid and buttons, and the lookup of its controls by name.
#include "screens/framework/cadastro.h"

#include "screens/framework/gradecadastro.h"
#include "ui/grid.h"
#include "ui/picturebutton.h"
#include "ui/textfield.h"
#include "ui/units.h"

#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QTabWidget>

namespace qpx::screens {

namespace {

void place(QWidget* w, const Retangulo& r)
{
    ui::place(w, r.esquerda, r.topo, r.largura, r.altura);
}

Qt::Alignment alinhamentoDe(Alinhamento a)
{
    switch (a) {
    case Alinhamento::Centro:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case Alinhamento::Direita:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// A free label that runs a step of the register when clicked (the suite's
// clickable captions); a plain label otherwise.
class RotuloLivre : public QLabel
{
  public:
    RotuloLivre(const QString& texto, QWidget* pai, std::function<void()> aoClicar)
        : QLabel(texto, pai), m_aoClicar(std::move(aoClicar))
    {
        if (m_aoClicar) setCursor(Qt::PointingHandCursor);
    }

  protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        QLabel::mouseReleaseEvent(e);
        if (m_aoClicar && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            m_aoClicar();
    }

  private:
    std::function<void()> m_aoClicar;
};

// A control on a tab page that is not showing cannot take the focus: the
// pages that hold it come to the front first. (A page sits in the tab
// widget's stack, so the tab widget is its grandparent.)
void viraPaginas(QWidget* w, QWidget* tela)
{
    for (QWidget* p = w; p && p != tela; p = p->parentWidget()) {
        QWidget* pilha = p->parentWidget();
        auto* abas = pilha ? qobject_cast<QTabWidget*>(pilha->parentWidget()) : nullptr;
        if (abas && abas->indexOf(p) >= 0) abas->setCurrentWidget(p);
    }
}

void poeNegrito(QWidget* w)
{
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

} // namespace

ui::PictureButton* Cadastro::criaBotao(QWidget* pai, const char* nome, const char* figura,
                                       const QString& legenda, const QString& dica)
{
    auto* b = new ui::PictureButton(QLatin1String(figura), legenda, dica, pai);
    b->setObjectName(QLatin1String(nome));
    return b;
}

void Cadastro::liga(const char* nome, void (Cadastro::*acao)())
{
    connect(botao(QLatin1String(nome)), &QAbstractButton::clicked, this,
            [this, acao] { executa([this, acao] { (this->*acao)(); }); });
}

QWidget* Cadastro::paiDe(const QString& quadro) const
{
    if (quadro.isEmpty()) return m_dados;
    return findChild<QWidget*>(quadro);
}

void Cadastro::montaTela()
{
    // First of all: the grid's first page is then read while the controls are made.
    std::unique_ptr<GradeCadastro::LeituraAntecipada> leitura;
    if (!m_decl.grade.colunas.isEmpty())
        leitura = GradeCadastro::leAntecipado(m_decl.grade, porEmpresa());
    ui::setupScreen(this, m_decl.programa, m_decl.titulo, m_decl.largura, m_decl.altura);
    if (m_decl.bordaFixa)
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    montaPaginas();
    const int pagina = m_decl.paginas.paginaDados;
    m_dados = new QGroupBox(m_paginas && pagina >= 0 ? m_paginas->widget(pagina) : this);
    m_dados->setObjectName(m_decl.quadroDados);
    place(m_dados, m_decl.dados);
    // Fields take input only in modes 1 and 2.
    m_dados->setEnabled(false);
    m_quadros.append({m_dados, kEmEdicao});
    montaLayout();
    montaCampos();
    montaGradesItens();

    if (!m_decl.grade.colunas.isEmpty()) {
        m_gradeCadastro = new GradeCadastro(
            m_decl.grade, porEmpresa(), m_decl.chave.colunasGrade, this,
            [this](const QStringList& textos) { executa([&] { linhaDaGrade(textos); }); });
        m_grade = m_gradeCadastro->view();
        m_modelo = m_gradeCadastro->modelo();
        m_gradeCadastro->adotaLeitura(std::move(leitura));
    }
    montaBotoes();
}

void Cadastro::montaPaginas()
{
    if (m_decl.paginas.titulos.isEmpty()) return;
    m_paginas = new QTabWidget(this);
    m_paginas->setObjectName(m_decl.paginas.nome);
    place(m_paginas, m_decl.paginas.pos);
    for (const QString& t : m_decl.paginas.titulos)
        m_paginas->addTab(new QWidget(m_paginas), t);
}

void Cadastro::montaLayout()
{
    for (const QuadroDecl& q : m_decl.quadros) {
        QWidget* pai = q.pagina >= 0 ? m_paginas->widget(q.pagina) : this;
        auto* frame = new QGroupBox(q.titulo, pai);
        frame->setObjectName(q.nome);
        place(frame, q.pos);
        frame->setEnabled(q.modos.contem(Modo::Navegando));
        m_quadros.append({frame, q.modos});
    }
    for (const RotuloDecl& r : m_decl.rotulos) {
        std::function<void()> clique;
        if (r.aoClicar) clique = [this, f = r.aoClicar] { executa([this, &f] { f(*this); }); };
        auto* rotulo = new RotuloLivre(r.texto, paiDe(r.quadro), std::move(clique));
        rotulo->setObjectName(r.nome);
        rotulo->setAlignment(alinhamentoDe(r.alinhamento));
        if (r.negrito) {
            QFont f = rotulo->font();
            f.setBold(true);
            rotulo->setFont(f);
        }
        if (r.moldura) rotulo->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        place(rotulo, r.pos);
    }
}

void Cadastro::montaCampos()
{
    int n = 0;
    for (const CampoDecl& d : m_decl.campos) {
        QWidget* pai = paiDe(d.x.quadro);
        QLabel* rotulo = nullptr;
        if (!d.rotulo.isEmpty() && d.tipo != Tipo::Marca) {
            rotulo = new QLabel(d.rotulo, pai);
            rotulo->setObjectName(QStringLiteral("Label%1").arg(++n));
            place(rotulo, d.posRotulo);
        }
        auto campo = std::make_unique<Campo>(d, pai);
        place(campo->widget(), d.pos);
        if (rotulo) rotulo->setBuddy(campo->widget());
        if (d.controle == m_decl.campoNome) m_nome = campo.get();
        m_campos.push_back(std::move(campo));
    }
    for (const QString& c : m_decl.chave.campos)
        m_chaveCampos << campo(c);
    for (qsizetype i = 1; i < qsizetype(m_campos.size()); ++i)
        setTabOrder(m_campos[i - 1]->widget(), m_campos[i]->widget());
}

void Cadastro::montaBotoes()
{
    const BotoesDecl& b = m_decl.botoes;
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
        QWidget* pai = e.quadro.isEmpty() ? static_cast<QWidget*>(this) : paiDe(e.quadro);
        auto* extra = new ui::PictureButton(e.figura, e.legenda, e.dica, pai);
        extra->setObjectName(e.nome);
        if (e.negrito) poeNegrito(extra);
        place(extra, e.pos);
        connect(extra, &QAbstractButton::clicked, this, [this, acao = e.acao] {
            if (acao) executa([this, &acao] { acao(*this); });
        });
    }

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
    if (Campo* c = campo(nome)) return c->widget();
    return findChild<QWidget*>(nome);
}

ui::TextField* Cadastro::campoTexto(const QString& controle) const
{
    Campo* c = campo(controle);
    return c ? qobject_cast<ui::TextField*>(c->widget()) : nullptr;
}

ui::PictureButton* Cadastro::botao(const QString& controle) const
{
    return findChild<ui::PictureButton*>(controle);
}

void Cadastro::foca(QWidget* w, Qt::FocusReason motivo)
{
    if (!w) return;
    viraPaginas(w, this);
    w->setFocus(motivo);
}

void Cadastro::foca(const QString& nome)
{
    foca(controle(nome));
}

} // namespace qpx::screens
