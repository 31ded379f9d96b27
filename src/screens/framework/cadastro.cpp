#include "screens/framework/cadastro.h"

#include "data/acesso.h"
#include "data/database.h"
#include "data/entities.h"
#include "screens/framework/gradecadastro.h"
#include "screens/framework/helpers.h"
#include "screens/lookup/consulta.h"
#include "screens/registry.h"
#include "services/format.h"
#include "services/globals.h"
#include "services/messages.h"
#include "services/numbers.h"
#include "ui/grid.h"
#include "ui/picturebutton.h"
#include "ui/textfield.h"
#include "ui/units.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

namespace qpx::screens {

namespace {

const QString kAlteradoPorOutra =
    QStringLiteral("Este registro foi alterado ou excluído por outra estação.");

bool tipoInteiro(ColumnKind k)
{
    return k == ColumnKind::Integer16 || k == ColumnKind::Integer32;
}

int modoComoConjunto(int modo)
{
    return modo == Cadastro::Incluindo   ? EmInclusao
           : modo == Cadastro::Alterando ? EmAlteracao
                                         : EmNavegacao;
}

void place(QWidget* w, const Retangulo& r)
{
    ui::place(w, r.esquerda, r.topo, r.largura, r.altura);
}

} // namespace

QList<TeclaDecl> teclasPadrao()
{
    return {
        {Qt::Key_F2, EmNavegacao, Acao::Novo},
        {Qt::Key_F3, EmNavegacao, Acao::Alterar},
        {Qt::Key_F4, EmNavegacao, Acao::Excluir, true},
        {Qt::Key_F5, EmNavegacao, Acao::Pesquisa},
        {Qt::Key_F7, EmNavegacao, Acao::Primeiro},
        {Qt::Key_F8, EmNavegacao, Acao::Anterior},
        {Qt::Key_F9, EmNavegacao, Acao::Proximo},
        {Qt::Key_F10, EmNavegacao, Acao::Ultimo},
        {Qt::Key_F11, EmEdicao, Acao::Confirma},
        {Qt::Key_F12, EmEdicao, Acao::Cancela},
        // Escape leaves the screen in every mode, discarding what was typed.
        {Qt::Key_Escape, EmTodos, Acao::Sai},
    };
}

Cadastro::Cadastro(CadastroDecl declaracao, QWidget* parent)
    : QWidget(parent), m_decl(std::move(declaracao))
{
    if (const Tela* t = telaDe(m_decl.programa)) {
        if (m_decl.titulo.isEmpty()) m_decl.titulo = t->titulo;
        if (m_decl.tabela.isEmpty()) m_decl.tabela = t->tabela;
    }
    if (m_decl.grade.tabela.isEmpty()) m_decl.grade.tabela = m_decl.tabela;
    montaTela();
    // Before any record is shown the key is its type's empty value.
    m_chaveAtual = {codigoDe(QString())};
    // The screen sees every key before its controls do.
    qApp->installEventFilter(this);
}

Cadastro::~Cadastro()
{
    qApp->removeEventFilter(this);
}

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
    if (auto* q = findChild<QWidget*>(quadro)) return q;
    return m_dados;
}

void Cadastro::montaLayout()
{
    if (!m_decl.paginas.titulos.isEmpty()) {
        m_paginas = new QTabWidget(this);
        m_paginas->setObjectName(m_decl.paginas.nome);
        place(m_paginas, m_decl.paginas.pos);
        for (const QString& t : m_decl.paginas.titulos)
            m_paginas->addTab(new QWidget(m_paginas), t);
    }
    for (const QuadroDecl& q : m_decl.quadros) {
        QWidget* pai = this;
        if (m_paginas && q.pagina >= 0 && q.pagina < m_paginas->count())
            pai = m_paginas->widget(q.pagina);
        auto* frame = new QGroupBox(q.titulo, pai);
        frame->setObjectName(q.nome);
        place(frame, q.pos);
        if (q.dados) {
            frame->setEnabled(false);
            m_quadrosDados << frame;
        }
    }
}

void Cadastro::montaTela()
{
    // First of all: the grid's first page is then read while the controls are made.
    std::unique_ptr<GradeCadastro::LeituraAntecipada> leitura;
    if (!m_decl.grade.colunas.isEmpty())
        leitura = GradeCadastro::leAntecipado(m_decl.grade, porEmpresa());
    ui::setupScreen(this, m_decl.programa, m_decl.titulo, m_decl.largura, m_decl.altura);

    m_dados = new QGroupBox(this);
    m_dados->setObjectName(QStringLiteral("frm_dados"));
    place(m_dados, m_decl.dados);
    // Fields take input only in modes 1 and 2.
    m_dados->setEnabled(false);
    m_quadrosDados << m_dados;
    montaLayout();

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
        if (Campo* k = campoDecl(c)) m_chaveCampos << k;
    for (qsizetype i = 1; i < qsizetype(m_campos.size()); ++i)
        setTabOrder(m_campos[i - 1]->widget(), m_campos[i]->widget());

    for (const GradeItensDecl& g : m_decl.gradesItens) {
        auto* t = new QTableWidget(0, int(g.colunas.size()), paiDe(g.quadro));
        t->setObjectName(g.nome);
        place(t, g.pos);
        QStringList titulos;
        for (int i = 0; i < g.colunas.size(); ++i) {
            titulos << g.colunas[i].titulo;
            t->setColumnWidth(i, ui::twipsToPixels(g.colunas[i].largura));
        }
        t->setHorizontalHeaderLabels(titulos);
        t->verticalHeader()->hide();
    }
    for (const ArvoreDecl& a : m_decl.arvores) {
        auto* t = new QTreeWidget(paiDe(a.quadro));
        t->setObjectName(a.nome);
        t->setHeaderHidden(true);
        place(t, a.pos);
    }

    if (!m_decl.grade.colunas.isEmpty()) {
        m_gradeCadastro = new GradeCadastro(
            m_decl.grade, porEmpresa(), m_decl.chave.colunasGrade, this,
            [this](const QStringList& textos) { executa([&] { linhaDaGrade(textos); }); });
        m_grade = m_gradeCadastro->view();
        m_modelo = m_gradeCadastro->modelo();
        m_gradeCadastro->adotaLeitura(std::move(leitura));
    }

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
    ui::place(criaBotao(m_move, "cmd_primeiro", "first", {},
                        QStringLiteral("Vai para o primeiro registro.")),
              120, 240, 375, 615);
    ui::place(criaBotao(m_move, "cmd_anterior", "previous", {},
                        QStringLiteral("Vai para o registro anterior.")),
              600, 240, 375, 615);
    ui::place(criaBotao(m_move, "cmd_proximo", "next", {},
                        QStringLiteral("Vai para o próximo registro.")),
              1200, 240, 375, 615);
    ui::place(
        criaBotao(m_move, "cmd_ultimo", "last", {}, QStringLiteral("Vai para o último registro.")),
        1680, 240, 375, 615);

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
        place(extra, e.pos);
        connect(extra, &QAbstractButton::clicked, this, [this, acao = e.acao] {
            if (acao) executa([this, acao] { acao(*this); });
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

// ---------------------------------------------------------------- controls

Campo* Cadastro::campoDecl(const QString& controle) const
{
    for (const auto& c : m_campos)
        if (c->nome() == controle) return c.get();
    return nullptr;
}

Campo* Cadastro::campoDeclPorPropriedade(const QString& propriedade) const
{
    for (const auto& c : m_campos)
        if (c->decl().propriedade.compare(propriedade, Qt::CaseInsensitive) == 0) return c.get();
    return nullptr;
}

Campo* Cadastro::campoDe(const QObject* obj) const
{
    for (const auto& c : m_campos)
        if (c->widget() == obj) return c.get();
    // The buttons of an option pair belong to the pair.
    for (const auto& c : m_campos)
        if (c->tipo() == Tipo::Opcao && obj && obj->parent() == c->widget()) return c.get();
    return nullptr;
}

QWidget* Cadastro::controle(const QString& nome) const
{
    if (Campo* c = campoDecl(nome)) return c->widget();
    return findChild<QWidget*>(nome);
}

ui::TextField* Cadastro::campo(const QString& controle) const
{
    Campo* c = campoDecl(controle);
    return c ? qobject_cast<ui::TextField*>(c->widget()) : nullptr;
}

QTableWidget* Cadastro::gradeItens(const QString& nome) const
{
    return findChild<QTableWidget*>(nome);
}

QTreeWidget* Cadastro::arvore(const QString& nome) const
{
    return findChild<QTreeWidget*>(nome);
}

ui::PictureButton* Cadastro::botao(const QString& controle) const
{
    return findChild<ui::PictureButton*>(controle);
}

namespace {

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

} // namespace

void Cadastro::foca(QWidget* w)
{
    if (!w) return;
    viraPaginas(w, this);
    w->setFocus();
}

void Cadastro::foca(const QString& nome)
{
    foca(controle(nome));
}

// ---------------------------------------------------------------- entity and key

const TableDecl& Cadastro::tabela()
{
    return entidade().table();
}

ColumnKind Cadastro::tipoDaColuna(const QString& propriedade)
{
    const ColumnDecl* c = tabela().column(propriedade);
    return c ? c->kind : ColumnKind::Text;
}

Entity& Cadastro::entidade()
{
    if (!m_entidade) {
        m_entidade = m_decl.entidade ? m_decl.entidade(acessoDados())
                                     : makeEntity(acessoDados(), m_decl.tabela);
        if (!m_entidade) qFatal("No entity object is declared for %s", qPrintable(m_decl.programa));
    }
    return *m_entidade;
}

bool Cadastro::porEmpresa() const
{
    if (m_entidade) return m_entidade->table().companyScoped;
    const TableDecl* t = findTable(m_decl.tabela);
    return t && t->companyScoped;
}

QVariantList Cadastro::escopo() const
{
    QVariantList out;
    if (porEmpresa()) out << int(globals().DadosChamada.Empresa);
    if (m_decl.chave.antes) out << m_decl.chave.antes();
    return out;
}

QVariantList Cadastro::chave(const QVariantList& partes) const
{
    return escopo() << partes;
}

QVariant Cadastro::codigoDe(const QString& texto) const
{
    Campo* c = m_chaveCampos.value(0);
    const TableDecl* t = m_entidade ? &m_entidade->table() : findTable(m_decl.tabela);
    const ColumnDecl* col = t && c ? t->column(c->decl().propriedade) : nullptr;
    if (!c || !col) return ValorNumerico(texto);
    return c->chaveDoTexto(texto, col->kind);
}

QVariantList Cadastro::chaveDosCampos() const
{
    QVariantList out;
    const TableDecl* t = m_entidade ? &m_entidade->table() : findTable(m_decl.tabela);
    for (Campo* c : m_chaveCampos) {
        const ColumnDecl* col = t ? t->column(c->decl().propriedade) : nullptr;
        const ColumnKind kind = col ? col->kind : ColumnKind::Integer16;
        if (c->tipo() == Tipo::Lista || c->tipo() == Tipo::ListaDados || c->tipo() == Tipo::Opcao) {
            try {
                out << c->valor(kind);
            } catch (const ErroConfirmacao&) {
                out << QVariant();
            }
        } else {
            out << c->chaveDoTexto(c->texto(), kind);
        }
    }
    return out;
}

// ---------------------------------------------------------------- life cycle

void Cadastro::executa(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const DbError& e) {
        erroDeConsulta(e.number, e.description);
    }
}

void Cadastro::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    m_controleAtivacao.aoMostrar();
}

bool Cadastro::event(QEvent* e)
{
    const bool voltando = e->type() == QEvent::WindowActivate && m_controleAtivacao.desativado();
    m_controleAtivacao.aoEvento(e);
    if (voltando && m_decl.reativaSeEmpresaMudou && !m_controleAtivacao.desativado() &&
        globals().DadosChamada.Empresa != m_empresaAtivada)
        executa([this] {
            PreencheGrade();
            Ativacao();
        });
    return QWidget::event(e);
}

void Cadastro::closeEvent(QCloseEvent* e)
{
    if (!m_encerrada) {
        m_encerrada = true;
        EncerraCadastro();
    }
    QWidget::closeEvent(e);
}

bool Cadastro::abreModal(const QString& programa)
{
    const Fabrica fabrica = fabricaDe(programa);
    QWidget* tela = fabrica ? fabrica() : nullptr;
    if (!tela) return false;
    tela->setAttribute(Qt::WA_DeleteOnClose);
    tela->setWindowModality(Qt::ApplicationModal);
    QEventLoop espera;
    connect(tela, &QObject::destroyed, &espera, &QEventLoop::quit);
    tela->show();
    espera.exec(QEventLoop::DialogExec);
    return true;
}

void Cadastro::Carrega()
{
    setCursor(Qt::ArrowCursor);
    CentralizaTela(this);
    for (const auto& c : m_campos) {
        QString erro;
        if (!c->carregaLista(&erro)) msgExclamation(erro, kErroConsulta);
    }
    // The activation follows and shows its own record: the grid's last one is
    // read only if it does not.
    m_carregando = true;
    PreencheGrade();
    m_carregando = false;
}

void Cadastro::ativacaoDaTela()
{
    executa([this] { Ativacao(); });
    if (m_gradeCadastro) executa([this] { m_gradeCadastro->mostraUltimaAdiada(); });
}

void Cadastro::Ativacao()
{
    m_empresaAtivada = globals().DadosChamada.Empresa;
    DesabilitaBotoes();
    if (entidade().Ultimo(escopo())) {
        if (m_gradeCadastro) m_gradeCadastro->esqueceUltimaAdiada();
        MostraRegistro();
        HabilitaBotoes();
    } else {
        if (m_gradeCadastro) m_gradeCadastro->mostraUltimaAdiada();
        botao(QStringLiteral("cmd_novo"))->setEnabled(true);
        botao(QStringLiteral("cmd_sair"))->setEnabled(true);
    }
    botao(QStringLiteral("cmd_novo"))->setFocus();
}

void Cadastro::EncerraCadastro()
{
    m_entidade.reset();
}

void Cadastro::estadoTabelaVazia()
{
    DesabilitaBotoes();
    botao(QStringLiteral("cmd_novo"))->setEnabled(true);
    botao(QStringLiteral("cmd_sair"))->setEnabled(true);
    botao(QStringLiteral("cmd_novo"))->setFocus();
}

// ---------------------------------------------------------------- the hooks

void Cadastro::LimpaCampos()
{
    for (const auto& c : m_campos)
        c->limpa();
}

void Cadastro::MostraRegistro()
{
    Entity& e = entidade();
    QVariantList partes;
    for (Campo* k : m_chaveCampos)
        partes << e.value(k->decl().propriedade);
    if (!partes.isEmpty()) m_chaveAtual = partes;
    for (const auto& c : m_campos) {
        const QString& p = c->decl().propriedade;
        if (p.isEmpty() || !e.table().column(p)) continue;
        const ColumnKind kind = tipoDaColuna(p);
        // The entity reads the zero date as a null date, which the field shows empty.
        c->mostra(kind == ColumnKind::Date ? QVariant(e.date(p)) : e.value(p), kind);
    }
    for (QWidget* q : m_quadrosDados)
        q->setEnabled(false);
}

void Cadastro::AtribuiCampos()
{
    Entity& e = entidade();
    // Every record this program stores belongs to the hand-off company.
    if (e.table().column(u"Empresa") && !campoDeclPorPropriedade(QStringLiteral("Empresa")) &&
        !e.setValue(u"Empresa", int(globals().DadosChamada.Empresa)))
        throw ErroConfirmacao{e.lastError()};
    for (const auto& c : m_campos) {
        const QString& p = c->decl().propriedade;
        if (p.isEmpty() || c->tipo() == Tipo::Rotulo || !e.table().column(p)) continue;
        // The key of a record being altered is the one it was read with.
        if (m_modo == Alterando && !c->widget()->isEnabled() && m_chaveCampos.contains(c.get()))
            continue;
        const QVariant valor = c->valor(tipoDaColuna(p));
        if (!e.setValue(p, valor))
            throw ErroConfirmacao{e.lastError().isEmpty() ? QStringLiteral("Tipos incompatíveis.")
                                                          : e.lastError(),
                                  c->nome()};
    }
}

void Cadastro::habilitaExtras()
{
    const int agora = modoComoConjunto(m_modo);
    for (const BotaoDecl& e : m_decl.botoesExtras)
        if (QWidget* b = findChild<QWidget*>(e.nome)) b->setEnabled(e.modos & agora);
    const bool editando = m_modo != Navegando;
    for (const GradeItensDecl& g : m_decl.gradesItens)
        if (QTableWidget* t = gradeItens(g.nome))
            t->setEditTriggers(editando ? QAbstractItemView::AllEditTriggers
                                        : QAbstractItemView::NoEditTriggers);
}

void Cadastro::DesabilitaBotoes()
{
    for (const char* nome : {"cmd_novo", "cmd_alterar", "cmd_excluir", "cmd_pesquisa", "cmd_sair"})
        if (auto* b = botao(QLatin1String(nome))) b->setEnabled(false);
    if (m_grade) m_grade->setEnabled(false);
    m_move->hide();
    botao(QStringLiteral("cmd_ok"))->hide();
    botao(QStringLiteral("cmd_cancelar"))->hide();
    habilitaExtras();
}

void Cadastro::HabilitaBotoes()
{
    for (const char* nome : {"cmd_novo", "cmd_excluir", "cmd_alterar", "cmd_pesquisa", "cmd_sair"})
        if (auto* b = botao(QLatin1String(nome))) b->setEnabled(true);
    if (m_grade) m_grade->setEnabled(true);
    botao(QStringLiteral("cmd_ok"))->hide();
    botao(QStringLiteral("cmd_cancelar"))->hide();
    m_move->show();
    for (Campo* k : m_chaveCampos)
        k->widget()->setEnabled(true);
    habilitaExtras();
}

void Cadastro::estadoDeEdicao()
{
    DesabilitaBotoes();
    botao(QStringLiteral("cmd_ok"))->show();
    botao(QStringLiteral("cmd_cancelar"))->show();
    for (QWidget* q : m_quadrosDados)
        q->setEnabled(true);
    if (m_modo == Alterando && m_decl.chave.travaAoAlterar)
        for (Campo* k : m_chaveCampos)
            k->widget()->setEnabled(false);
}

void Cadastro::PreparaInclusao()
{
    m_modo = Incluindo;
    DesabilitaBotoes();
    botao(QStringLiteral("cmd_novo"))->setEnabled(false);
    botao(QStringLiteral("cmd_ok"))->show();
    botao(QStringLiteral("cmd_cancelar"))->show();
    const ChaveDecl& k = m_decl.chave;
    Campo* ultimo = m_chaveCampos.isEmpty() ? nullptr : m_chaveCampos.last();
    if (!ultimo || k.proposta == Proposta::Nenhuma) return;
    if (k.proposta == Proposta::Propria) {
        if (k.propoe) ultimo->defineTexto(k.propoe(*this));
        return;
    }
    // The last key of the scope plus one; the whole number is shown even where
    // it has more digits than the field takes by typing.
    qint64 n = 0;
    Entity& e = entidade();
    if (e.Ultimo(escopo())) n = ValorNumerico(e.value(ultimo->decl().propriedade).toString());
    ultimo->defineTexto(Format(n + 1, k.padrao));
}

bool Cadastro::ValidaCampos()
{
    for (const ValidacaoDecl& v : m_decl.validacoes) {
        Campo* c = campoDecl(v.controle);
        if (!c && v.regra != Regra::Predicado) continue;
        bool passa = true;
        switch (v.regra) {
        case Regra::AcimaDeZero:
            passa = c->numero() > Money();
            break;
        case Regra::Preenchido:
            passa = !c->vazio();
            break;
        case Regra::UmDe:
            passa = v.aceitos.contains(c->texto(), Qt::CaseSensitive);
            break;
        case Regra::AoMenos:
            passa = c->numero() >= Money::fromInteger(v.minimo);
            break;
        case Regra::DataValida:
            passa = c->dataValida();
            break;
        case Regra::MascaraCompleta:
            passa = c->mascaraCompleta();
            break;
        case Regra::ItemEscolhido:
            passa = c->itemEscolhido();
            break;
        case Regra::Predicado:
            passa = !v.predicado || v.predicado(*this);
            break;
        }
        if (!passa) {
            // An empty message: the check has shown its own.
            if (!v.mensagem.isEmpty()) msgInformation(v.mensagem, kAtencao);
            foca(v.foco.isEmpty() ? v.controle : v.foco);
            return false;
        }
    }
    return true;
}

QString Cadastro::consultaGrade() const
{
    return m_gradeCadastro ? m_gradeCadastro->consulta() : QString();
}

void Cadastro::FormataGrade()
{
    if (m_gradeCadastro) m_gradeCadastro->formata();
}

void Cadastro::PreencheGrade()
{
    if (m_gradeCadastro) m_gradeCadastro->preenche(m_modo == Navegando, m_carregando);
}

void Cadastro::erroDeConsulta(int numero, const QString& descricao)
{
    msgExclamation(numero == kErroCondicaoInvalida ? QStringLiteral("Condição inválida.")
                                                   : descricao,
                   kErroConsulta);
}

void Cadastro::recusa(const QString& texto, const QString& titulo)
{
    Entity& e = entidade();
    QString mensagem = texto;
    if (e.changedElsewhere())
        mensagem += QStringLiteral("\n") + kAlteradoPorOutra;
    else if (!e.lastError().isEmpty())
        mensagem += QStringLiteral("\n") + e.lastError();
    msgInformation(mensagem, titulo);
}

void Cadastro::mostraAfresco()
{
    // Another station changed or deleted the record: what it holds now, or,
    // when it is gone, the table as a deletion leaves it.
    Entity& e = entidade();
    LimpaCampos();
    m_modo = Navegando;
    if (e.Localiza(chave(m_chaveAtual)) || e.Ultimo(escopo())) {
        MostraRegistro();
        HabilitaBotoes();
        PreencheGrade();
        botao(QStringLiteral("cmd_alterar"))->setFocus();
    } else {
        estadoTabelaVazia();
        PreencheGrade();
    }
}

void Cadastro::Pesquisa()
{
    const Tela* t = telaDe(m_decl.programa);
    if (!t || t->consulta.isEmpty()) return;
    // The lookup takes the activation; the guard keeps this screen as it is
    // when it comes back, chosen row or not.
    if (!lookup::abrePesquisa(t->consulta, this)) return;
    QVariantList partes;
    const TableDecl& tab = tabela();
    for (int i = 0; i < m_chaveCampos.size(); ++i) {
        const QString peca = PegaRetorno(m_decl.chave.retorno.value(i, i + 1));
        const ColumnDecl* col = tab.column(m_chaveCampos[i]->decl().propriedade);
        const ColumnKind kind = col ? col->kind : ColumnKind::Integer16;
        if (kind == ColumnKind::Integer32) {
            // 32-bit codes (customers, products) come back whole.
            bool ok = false;
            const int n = peca.trimmed().toInt(&ok);
            if (!ok) return;
            partes << n;
        } else if (tipoInteiro(kind)) {
            const std::optional<qint16> n = Inteiro16(peca);
            if (!n) return;
            partes << int(*n);
        } else {
            partes << m_chaveCampos[i]->chaveDoTexto(peca, kind);
        }
    }
    m_chaveAtual = partes;
    if (entidade().Localiza(chave(m_chaveAtual))) MostraRegistro();
}

// ---------------------------------------------------------------- the buttons

void Cadastro::novo()
{
    LimpaCampos();
    try {
        PreparaInclusao();
    } catch (const DbError&) {
        // The proposal could not be read: browsing goes on with the record
        // the entity holds, as if New had not been pressed.
        m_modo = Navegando;
        if (!entidade().currentKey().isEmpty()) {
            MostraRegistro();
            HabilitaBotoes();
        } else {
            estadoTabelaVazia();
        }
        throw;
    }
    for (QWidget* q : m_quadrosDados)
        q->setEnabled(true);
    foca(m_decl.focoInclusao);
}

void Cadastro::alterar()
{
    m_modo = Alterando;
    estadoDeEdicao();
    foca(m_decl.focoAlteracao);
}

void Cadastro::excluir()
{
    const QVariantList partes = chaveDosCampos();
    bool pode = false;
    if (m_decl.chave.podeExcluir) {
        pode = m_decl.chave.podeExcluir(*this);
    } else if (!m_chaveCampos.isEmpty()) {
        // Numeric keys above zero, text keys ("AA", "A-1") when not empty.
        pode = true;
        for (const QVariant& p : partes) {
            const bool vazia = p.typeId() == QMetaType::QDate     ? !p.toDate().isValid()
                               : p.typeId() == QMetaType::QString ? p.toString().trimmed().isEmpty()
                                                                  : p.toLongLong() <= 0;
            if (vazia) pode = false;
        }
    }
    if (!pode) return;
    const MensagensDecl& m = m_decl.mensagens;
    if (!msgAsk(m.perguntaExclusao, m.tituloExclusao)) return;
    Entity& e = entidade();
    if (!e.Exclui(chave(partes))) {
        recusa(m.naoExcluiu, m.tituloNaoExcluiu);
        if (e.changedElsewhere()) mostraAfresco();
        return;
    }
    LimpaCampos();
    if (e.Ultimo(escopo())) {
        MostraRegistro();
        HabilitaBotoes();
        PreencheGrade();
    } else {
        estadoTabelaVazia();
        PreencheGrade();
    }
}

void Cadastro::confirmaPassos(bool& gravou)
{
    Entity& e = entidade();
    const MensagensDecl& m = m_decl.mensagens;
    const QVariantList digitada = chaveDosCampos();
    if (m_modo == Incluindo) {
        AtribuiCampos();
        if (!AntesDeGravar()) return;
        gravou = true;
        if (e.Inclui()) {
            m_chaveAtual = digitada;
            DepoisDeGravar();
        } else {
            recusa(m.naoIncluiu, kErroVerificacao);
            // A server gone or slow, or a lock held elsewhere: what was typed
            // stays for the next Ok.
            if (e.database().lastFailureTransient()) {
                gravou = false;
                return;
            }
        }
    } else if (m_modo == Alterando) {
        AtribuiCampos();
        if (!AntesDeGravar()) return;
        gravou = true;
        if (GravaAlteracao(chave(m_chaveAtual))) {
            DepoisDeGravar();
        } else {
            recusa(m.naoAlterou, kErroVerificacao);
            if (e.changedElsewhere()) return mostraAfresco();
            if (e.database().lastFailureTransient()) {
                gravou = false;
                return;
            }
        }
    }
    // The grid is refilled before browsing resumes: the record stays the one
    // just stored rather than the grid's last row.
    const bool achou = e.Localiza(chave(m_chaveAtual));
    if (achou || m_decl.mostraSempre) {
        MostraRegistro();
        PreencheGrade();
    }
    m_modo = Navegando;
    botao(QStringLiteral("cmd_novo"))->setFocus();
}

void Cadastro::confirma()
{
    if (!ValidaCampos()) return;
    HabilitaBotoes();
    bool gravou = false;
    QString erro, campoComErro;
    try {
        confirmaPassos(gravou);
        if (!gravou && m_modo != Navegando) {
            // A question before storing answered No: the user goes on editing.
            estadoDeEdicao();
        }
        return;
    } catch (const ErroConfirmacao& e) {
        erro = e.descricao;
        campoComErro = e.controle;
    } catch (const DbError& e) {
        erro = e.description;
    }
    const MensagensDecl& m = m_decl.mensagens;
    if (m.erroConfirmacaoComExclamacao)
        msgExclamation(erro, m.tituloErroConfirmacao);
    else
        msgPlain(erro, m.tituloErroConfirmacao);
    if (m_modo == Navegando || gravou) {
        // The record was stored (or the mode already left): browsing it is.
        m_modo = Navegando;
        HabilitaBotoes();
        return;
    }
    // Nothing was stored: the user goes on editing, at the field at fault.
    estadoDeEdicao();
    if (!campoComErro.isEmpty())
        foca(campoComErro);
    else
        botao(QStringLiteral("cmd_ok"))->setFocus();
}

bool Cadastro::GravaAlteracao(const QVariantList& chave)
{
    return entidade().Altera(chave);
}

void Cadastro::cancela()
{
    // Read first: when the record cannot be read the user goes on editing.
    const bool achou = entidade().Localiza(chave(m_chaveAtual));
    LimpaCampos();
    m_modo = Navegando;
    if (achou || m_decl.mostraSempre) {
        MostraRegistro();
        HabilitaBotoes();
        botao(QStringLiteral("cmd_alterar"))->setFocus();
    } else {
        estadoTabelaVazia();
    }
}

void Cadastro::sai()
{
    close();
}

void Cadastro::primeiro()
{
    // Primeiro takes no company: the entity stays in the company it last read,
    // which is the hand-off company for every record this screen reads.
    if (entidade().Primeiro()) {
        MostraRegistro();
        botao(QStringLiteral("cmd_proximo"))->setFocus();
    } else {
        msgInformation(m_decl.mensagens.naoHaRegistro, kErroVerificacao);
    }
}

void Cadastro::anterior()
{
    if (entidade().Anterior()) {
        MostraRegistro();
    } else {
        msgInformation(QStringLiteral("Início de Arquivo."), kAtencao);
        botao(QStringLiteral("cmd_proximo"))->setFocus();
    }
}

void Cadastro::proximo()
{
    if (entidade().Proximo()) {
        MostraRegistro();
    } else {
        msgInformation(QStringLiteral("Fim de Arquivo."), kAtencao);
        botao(QStringLiteral("cmd_anterior"))->setFocus();
    }
}

void Cadastro::ultimo()
{
    if (entidade().Ultimo(escopo())) {
        MostraRegistro();
        botao(QStringLiteral("cmd_anterior"))->setFocus();
    } else {
        msgInformation(m_decl.mensagens.naoHaRegistro, kErroVerificacao);
    }
}

// ---------------------------------------------------------------- keys and fields

bool Cadastro::eventFilter(QObject* obj, QEvent* e)
{
    const QEvent::Type tipo = e->type();
    if (tipo != QEvent::KeyPress && tipo != QEvent::FocusOut && tipo != QEvent::FocusIn)
        return false;
    if (!obj->isWidgetType() || static_cast<QWidget*>(obj)->window() != this) return false;
    if (tipo == QEvent::FocusIn) {
        if (Campo* c = campoDe(obj)) c->entra();
        return false;
    }
    if (tipo == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(e);
        if (teclaDaTela(tecla)) return true;
        return teclaDoCampo(obj, tecla);
    }
    // Another window (a message, a lookup) taking the focus is not leaving the field.
    if (!focoPeloUsuario(e)) return false;
    if (Campo* c = campoDe(obj)) executa([this, c] { saidaDoCampo(c); });
    return false;
}

void Cadastro::age(Acao acao)
{
    switch (acao) {
    case Acao::Novo:
        return novo();
    case Acao::Alterar:
        return alterar();
    case Acao::Excluir:
        return excluir();
    case Acao::Pesquisa:
        return Pesquisa();
    case Acao::Primeiro:
        return primeiro();
    case Acao::Anterior:
        return anterior();
    case Acao::Proximo:
        return proximo();
    case Acao::Ultimo:
        return ultimo();
    case Acao::Confirma:
        return confirma();
    case Acao::Cancela:
        return cancela();
    case Acao::Sai:
        return sai();
    case Acao::Nada:
        return;
    }
}

bool Cadastro::teclaDaTela(QKeyEvent* e)
{
    const int agora = modoComoConjunto(m_modo);
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    for (const TeclaDecl& t : m_decl.teclas) {
        if (t.tecla != e->key() || !(t.modos & agora)) continue;
        if (t.semModificadores &&
            (mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
            continue;
        // The search key belongs to the screens that have a search button.
        if (t.acao == Acao::Pesquisa && !botao(QStringLiteral("cmd_pesquisa"))) continue;
        executa([this, a = t.acao] { age(a); });
        return true;
    }
    return false;
}

bool Cadastro::teclaDoCampo(QObject* obj, QKeyEvent* e)
{
    if (codigoTecla(e) != 13) return false;
    Campo* c = campoDe(obj);
    if (!c) return false;
    // Enter moves on: to the declared next control, else the next field, from
    // the last one to Ok.
    QString proximo = c->decl().x.desvio ? c->decl().x.desvio(*this) : QString();
    if (proximo.isEmpty()) proximo = c->decl().x.proximo;
    QWidget* destino = proximo.isEmpty() ? nullptr : controle(proximo);
    if (!destino) {
        for (size_t i = 0; i + 1 < m_campos.size(); ++i)
            if (m_campos[i].get() == c) destino = m_campos[i + 1]->widget();
    }
    if (!destino) destino = botao(QStringLiteral("cmd_ok"));
    viraPaginas(destino, this);
    destino->setFocus(Qt::TabFocusReason);
    return true;
}

void Cadastro::saidaDoCampo(Campo* c)
{
    QWidget* f = c->widget();
    // A field that is being disabled or hidden (a confirmation showing the
    // record) is not left by the user.
    if (m_modo == Navegando || !f->isEnabled() || !f->isVisible() || m_encerrada) return;
    c->reformata();
    if (c->decl().x.aoSair && !c->decl().x.aoSair(*this, *c)) {
        foca(f);
        return;
    }
    if (m_modo != Incluindo || c->vazio()) return;
    Entity& e = entidade();
    const ChaveDecl& k = m_decl.chave;
    if (!m_chaveCampos.isEmpty() && c == m_chaveCampos.last() && k.verifica) {
        const QVariantList partes = chaveDosCampos();
        if (k.verificaSoAcimaDeZero && partes.value(0).toLongLong() <= 0) return;
        if (e.Localiza(chave(partes))) {
            msgInformation(m_decl.codigoExiste + QStringLiteral("\n\nMude o código informado."),
                           kDuplicidade);
            foca(f);
        }
    } else if (c == m_nome) {
        if (e.ExisteNome(escopo(), c->texto()) &&
            !msgAsk(m_decl.nomeExiste + QStringLiteral("\n\nDeseja cadastrar assim mesmo?"),
                    kDuplicidade))
            foca(f);
    }
}

void Cadastro::linhaDaGrade(const QStringList& textos)
{
    if (m_modo != Navegando || textos.value(0).isEmpty()) return;
    QVariantList partes;
    const TableDecl& t = tabela();
    for (int i = 0; i < m_chaveCampos.size(); ++i) {
        const ColumnDecl* col = t.column(m_chaveCampos[i]->decl().propriedade);
        partes << m_chaveCampos[i]->chaveDoTexto(textos.value(i),
                                                 col ? col->kind : ColumnKind::Integer16);
    }
    // The key chosen becomes current once it could be read: a failed read
    // leaves the shown record the one Ok and Excluir act on.
    const bool achou = entidade().Localiza(chave(partes));
    m_chaveAtual = partes;
    if (achou) MostraRegistro();
}

} // namespace qpx::screens
